/*
 * Tests two functions. settingsFileState sorts a settings file into usable, garbage or unreadable.
 * checkSettingsFiles checks the main, user-preferences and technical-preferences files of a
 * computed configuration. In these tests usable files are left alone, and a garbage file is moved
 * aside under a .bad name and replaced by its shipped copy from a data folder when one exists.
 * Otherwise defaults are used, and each problem shows one message through the config message sink,
 * which the fixture collects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/ConfigMessages.h"
#include "settings/SettingsCheck.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

// Text whose keys sit under a section is usable, and so is empty or comment-only text; a key line
// before any section, or binary bytes, make the file garbage.
TEST(SettingsCheckTest, StatesOfASettingsFile) {
    tempFolderT tmp;
    const struct {
        const char* what;
        std::string bytes;
        settingsFileStateT expected;
    } cases[] = {
        {"settings", "[Usage]\r\nTes On Top=N\r\n", settingsFileStateT::Usable},
        {"a section without keys", "[Active Glossaries]\r\n", settingsFileStateT::Usable},
        {"empty", "", settingsFileStateT::Usable},
        {"comments and blank lines", "; nothing yet\r\n\r\n   \r\n", settingsFileStateT::Usable},
        {"text without a section", "Dear John,\nkey=value\n", settingsFileStateT::Garbage},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), settingsFileStateT::Garbage},
    };
    for (const auto& c : cases) {
        const std::string file = tmp / "Tessary.ini";
        writeBytes(file, c.bytes);
        EXPECT_EQ(settingsFileState(file), c.expected) << c.what;
    }
    // A missing file counts as usable here; its absence is left to validation.
    EXPECT_EQ(settingsFileState(tmp / "missing.ini"), settingsFileStateT::Usable) << "missing: validation tells";
    fs::create_directories(tmp / "folder.ini");
    std::string why;
    // A directory cannot be read as a file, and the optional out-parameter receives a non-empty
    // reason.
    EXPECT_EQ(settingsFileState(tmp / "folder.ini", &why), settingsFileStateT::Unreadable);
    EXPECT_FALSE(why.empty());
}

class SettingsCheckFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder holds the shipped copies: the main and user-preference files under
        // Settings/, the technical file at the data root.
        writeBytes(tmp_ / "data/Settings/Tessary.ini", "[Active Glossaries]\r\nGlossary0=English.xglo\r\n");
        writeBytes(tmp_ / "data/Settings/UserPref.ini", "[tessary]\r\nUseTessary=N\r\n");
        writeBytes(tmp_ / "data/TechPref.ini", "[xterm]\r\nPasteMethod=2\r\n");
        // computeConfig derives all three file paths from the user folder tmp_/user. Each file is
        // then given usable content; the technical one is left empty.
        config_ = computeConfig({tmp_ / "user", "", "", false}, configEnvironmentT{});
        writeBytes(config_.mainSettingsFile, "[Usage]\r\nTes On Top=N\r\n");
        writeBytes(config_.userPreferencesFile, "[gedit]\r\nUseTessary=Y\r\n");
        writeBytes(config_.technicalPreferencesFile, "");
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string& text) {
            captions_.push_back(caption);
            texts_.push_back(text);
        });
    }
    // Clears the sink so that it no longer points into this fixture after the test.
    void TearDown() override { setConfigMessageSink(nullptr); }

    tempFolderT tmp_;
    tessaryConfigT config_;
    std::vector<std::string> captions_;
    std::vector<std::string> texts_;
};

TEST_F(SettingsCheckFiles, UsableFilesAreLeftAloneSilently) {
    // true means every file was usable.
    EXPECT_TRUE(checkSettingsFiles(config_, tmp_ / "data"));
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(readBytes(config_.mainSettingsFile), "[Usage]\r\nTes On Top=N\r\n");
}

TEST_F(SettingsCheckFiles, AGarbageFileIsKeptAsideAndTheShippedOneUsedInstead) {
    writeBytes(config_.mainSettingsFile, "garbage garbage\n");
    // Since .bad is taken, the garbage goes to the next free name, .bad2, and the older file stays
    // untouched.
    writeBytes(config_.mainSettingsFile + ".bad", "an older one");
    EXPECT_FALSE(checkSettingsFiles(config_, tmp_ / "data"));
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_EQ(captions_[0], "Settings File Not Usable");
    // The message names the file with a CRLF after it, the .bad2 name it was moved to, and that
    // the shipped settings replaced it.
    EXPECT_NE(texts_[0].find(config_.mainSettingsFile + "\r\n"), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find(config_.mainSettingsFile + ".bad2"), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find("shipped settings"), std::string::npos) << texts_[0];
    EXPECT_EQ(readBytes(config_.mainSettingsFile), readBytes(tmp_ / "data/Settings/Tessary.ini"));
    EXPECT_EQ(readBytes(config_.mainSettingsFile + ".bad2"), "garbage garbage\n");
    EXPECT_EQ(readBytes(config_.mainSettingsFile + ".bad"), "an older one");
}

TEST_F(SettingsCheckFiles, WithoutAShippedCopyTheDefaultsAreUsedAndTheFileKept) {
    writeBytes(config_.userPreferencesFile, "garbage");
    // With the shipped copy gone, nothing can replace the garbage. The file is kept as it is and
    // the message says default settings are used.
    fs::remove(tmp_ / "data/Settings/UserPref.ini");
    EXPECT_FALSE(checkSettingsFiles(config_, tmp_ / "data"));
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_NE(texts_[0].find(config_.userPreferencesFile), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find("default settings are used"), std::string::npos) << texts_[0];
    EXPECT_EQ(readBytes(config_.userPreferencesFile), "garbage");
}

TEST_F(SettingsCheckFiles, AnUnreadableFileIsNamedWithWhy) {
    // A folder in the file's place (no permission bits: the tests may run as root).
    fs::remove(config_.technicalPreferencesFile);
    // The message carries the reason after "cannot be read: " and says defaults are used.
    fs::create_directories(config_.technicalPreferencesFile);
    EXPECT_FALSE(checkSettingsFiles(config_, tmp_ / "data"));
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_NE(texts_[0].find(config_.technicalPreferencesFile), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find("cannot be read: "), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find("default settings"), std::string::npos) << texts_[0];
}

}  // namespace
}  // namespace tes
