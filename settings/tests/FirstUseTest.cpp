/*
 * Tests preparing a user folder for first use, which copies a shipped data folder into it without
 * overwriting anything. SetUp builds a small data folder of five files in a temporary folder and
 * marks the program as installed. It also collects each message's caption and text. Each test then
 * runs prepareForFirstUse or copyMissingFiles and checks the copied bytes, the counts, the
 * messages shown and that computeConfig then validates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/ConfigMessages.h"
#include "settings/FirstUse.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

class FirstUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(tmp_ / "data/TechPref.ini", "tech");
        writeBytes(tmp_ / "data/Settings/Tessary.ini", "shipped settings");
        writeBytes(tmp_ / "data/Settings/UserPref.ini", "user prefs");
        writeBytes(tmp_ / "data/Glossary/English.xglo", "starter");
        writeBytes(tmp_ / "data/Configs/Default.wizini", "look");
        env_.installed = true;
        env_.documentsFolder = tmp_ / "Documents";
        env_.dataFolder = tmp_ / "data";
        env_.programFolder = tmp_ / "prefix/bin";
        fs::create_directories(env_.documentsFolder);
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string& text) {
            captions_.push_back(caption);
            texts_.push_back(text);
        });
    }
    void TearDown() override { setConfigMessageSink(nullptr); }

    // The user folder used when no switch names one.
    std::string user() const { return tmp_ / "Documents/TessaryWNP"; }

    tempFolderT tmp_;
    configEnvironmentT env_;
    std::vector<std::string> captions_;
    std::vector<std::string> texts_;
};

TEST_F(FirstUseTest, ANewUserFolderGetsEverythingAndAValidConfiguration) {
    // An empty switch set selects the default user folder.
    ASSERT_TRUE(prepareForFirstUse({}, env_));
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(readBytes(user() + "/Settings/Tessary.ini"), "shipped settings");
    EXPECT_EQ(readBytes(user() + "/Glossary/English.xglo"), "starter");
    EXPECT_EQ(validateConfig(computeConfig({}, env_)), ConfigOk);
}

TEST_F(FirstUseTest, ExistingFilesAreNeverOverwritten) {
    writeBytes(user() + "/Settings/Tessary.ini", "the user's own settings");
    writeBytes(user() + "/Glossary/Mine.xglo", "mine");
    copyReportT report;
    ASSERT_TRUE(copyMissingFiles(env_.dataFolder, user(), report));
    // One of the five shipped files already existed and is counted as kept; the other four are
    // copied. The user's extra file is not counted.
    EXPECT_EQ(report.kept, 1);
    EXPECT_EQ(report.copied, 4);
    EXPECT_EQ(readBytes(user() + "/Settings/Tessary.ini"), "the user's own settings");
    EXPECT_EQ(readBytes(user() + "/Glossary/Mine.xglo"), "mine");
    EXPECT_EQ(readBytes(user() + "/Settings/UserPref.ini"), "user prefs");
    // The copy also creates a Temp folder.
    EXPECT_TRUE(fs::is_directory(user() + "/Temp"));

    // A second run copies nothing.
    copyReportT again;
    ASSERT_TRUE(copyMissingFiles(env_.dataFolder, user(), again));
    EXPECT_EQ(again.copied, 0);
    // All five shipped files now exist, so all count as kept.
    EXPECT_EQ(again.kept, 5);
}

TEST_F(FirstUseTest, AFailedCopyIntoAnExistingFolderIsReported) {
    // A file where the shipped data has a folder: nothing below it can be copied.
    writeBytes(user() + "/Glossary", "in the way");
    EXPECT_FALSE(prepareForFirstUse({}, env_));
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_EQ(captions_[0], "Copy Missing Files Failed");
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the message naming both folders.
    EXPECT_EQ(texts_[0].rfind("Failed to copy missing files\r\n\r\n        " + env_.dataFolder + "\r\nto:\r\n        " + user(), 0),
              0u);
    // What could be copied was.
    EXPECT_EQ(readBytes(user() + "/Settings/UserPref.ini"), "user prefs");
    // The blocking file is left as it was.
    EXPECT_EQ(readBytes(user() + "/Glossary"), "in the way");
}

TEST_F(FirstUseTest, AFailedFirstCopyIsReported) {
    env_.dataFolder = tmp_ / "no data here";
    EXPECT_FALSE(prepareForFirstUse({}, env_));
    ASSERT_EQ(captions_.size(), 1u);
    // When the data folder itself is missing, the caption differs from a failed copy into an
    // existing folder.
    EXPECT_EQ(captions_[0], "Prepare for First Use Failed");
    EXPECT_EQ(texts_[0].rfind("Failed to copy Tessary user folder\r\n\r\n        " + env_.dataFolder, 0), 0u);
}

TEST_F(FirstUseTest, RunFromTheBuildTreeFillsTheParentOfTheProgramFolder) {
    env_.installed = false;
    // When the program is not installed, the user folder is the parent of the program folder:
    // prefix/bin gives prefix.
    ASSERT_TRUE(prepareForFirstUse({}, env_));
    EXPECT_EQ(readBytes(tmp_ / "prefix/Settings/Tessary.ini"), "shipped settings");
    EXPECT_EQ(validateConfig(computeConfig({}, env_)), ConfigOk);
}

// A folder named on the command line is filled as the default one is: new, empty or partial, whether
// "/user=" names it or "/settings=" names its settings folder.
TEST_F(FirstUseTest, AUserFolderFromAnySourceIsFilledWithWhatItLacks) {
    // The switches are given in the order user folder, settings folder, ini file, admin flag.
    // userFolder is where the files should land.
    struct caseT {
        const char* name;
        commandLineT switches;
        const char* userFolder;  // below the test's folder
        bool existsEmpty;
    };
    const std::string base = tmp_.path().string();
    const caseT cases[] = {
        {"a new folder by /user=", {base + "/new", "", "", false}, "new", false},
        {"an empty folder by /user=", {base + "/empty", "", "", false}, "empty", true},
        {"a new settings folder by /settings=", {"", base + "/other/Settings", "", false}, "other", false},
        {"the default folder", {}, "Documents/TessaryWNP", false},
    };
    // All cases share one fixture, so captions_ must stay empty across the whole sequence.
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the empty-folder case creates its folder beforehand; the others start with no
        // folder.
        if (c.existsEmpty) fs::create_directories(tmp_ / c.userFolder);
        ASSERT_TRUE(prepareForFirstUse(c.switches, env_));
        EXPECT_TRUE(captions_.empty());
        const std::string folder = tmp_ / c.userFolder;
        EXPECT_EQ(readBytes(folder + "/Settings/Tessary.ini"), "shipped settings");
        EXPECT_EQ(readBytes(folder + "/TechPref.ini"), "tech");
        EXPECT_EQ(validateConfig(computeConfig(c.switches, env_)), ConfigOk);
    }

    // A partial folder keeps what it has and gets the rest.
    fs::remove(tmp_ / "new/TechPref.ini");
    writeBytes(tmp_ / "new/Settings/Tessary.ini", "the user's own settings");
    ASSERT_TRUE(prepareForFirstUse(cases[0].switches, env_));
    EXPECT_EQ(readBytes(tmp_ / "new/TechPref.ini"), "tech");
    EXPECT_EQ(readBytes(tmp_ / "new/Settings/Tessary.ini"), "the user's own settings");
}

TEST_F(FirstUseTest, AFolderThatCannotBeMadeSaysWhy) {
    writeBytes(tmp_ / "a file", "not a folder");
    // The requested user folder lies below a regular file, so it cannot be created.
    EXPECT_FALSE(prepareForFirstUse({tmp_ / "a file/user", "", "", false}, env_));
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_EQ(captions_[0], "Prepare for First Use Failed");
    // The message names the path and includes the system's reason.
    EXPECT_NE(texts_[0].find(tmp_ / "a file/user"), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find("Not a directory"), std::string::npos) << texts_[0];
}

TEST_F(FirstUseTest, AUserFolderInsideTheDataFolderIsNotCopiedIntoItself) {
    const std::string inside = tmp_ / "data/Glossary/user";
    // The user folder lies inside the shipped Glossary folder, which it is filled from.
    ASSERT_TRUE(prepareForFirstUse({inside, "", "", false}, env_));
    EXPECT_EQ(readBytes(inside + "/Glossary/English.xglo"), "starter");
    // The copy does not descend into the user folder it is writing, so there is no nested copy of
    // it.
    EXPECT_FALSE(fs::exists(inside + "/Glossary/user"));
}

}  // namespace
}  // namespace tes
