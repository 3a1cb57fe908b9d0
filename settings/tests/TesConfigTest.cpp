/*
 * Covers command-line parsing, the documents-folder lookup and the configuration lifecycle.
 * computeConfig derives every path from switches and an environment, validateConfig checks them in
 * a fixed order, and applyConfig validates, creates missing subfolders, reports through the
 * message sink and publishes to the key store. ConfigTest gives each test its own temp tree, a
 * simulated key store and a sink that records every caption and text. It resets global
 * configuration state both before installing these and after detaching them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/ConfigMessages.h"
#include "settings/KeyStore.h"
#include "settings/TesConfig.h"
#include "settings/tests/TempFolder.h"
#include "platform/posix/PosixKeyStore.h"
#include "platform/sim/SimStores.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

// The cases show that switch names ignore case and the first /user= wins over a later one. Only
// the exact "/admin" sets admin, so "/administrator", "/admin=1" and "admin" without a slash are
// ignored. An empty /user= value leaves the field empty.
TEST(CommandLineTest, Switches) {
    const struct {
        std::vector<std::string> arguments;
        commandLineT expected;
    } cases[] = {
        {{}, {}},
        {{"/user=/home/a/T"}, {"/home/a/T", "", "", false}},
        {{"/USER=/x", "/user=/y"}, {"/x", "", "", false}},
        {{"/Settings=/s", "/INI=/s/my.ini", "/ADMIN"}, {"", "/s", "/s/my.ini", true}},
        {{"/administrator", "/admin=1", "admin"}, {}},
        {{"/user="}, {}},
    };
    for (const auto& c : cases) {
        const commandLineT got = parseCommandLine(c.arguments);
        EXPECT_EQ(got.userFolder, c.expected.userFolder);
        EXPECT_EQ(got.settingsFolder, c.expected.settingsFolder);
        EXPECT_EQ(got.iniFile, c.expected.iniFile);
        EXPECT_EQ(got.admin, c.expected.admin);
    }
}

// With home /home/a, "$HOME/Dokumente" becomes /home/a/Dokumente, and comment lines and other keys
// are skipped. A trailing \r is dropped and a bare $HOME gives the home folder. A relative value,
// "$HOMEX" or empty input gives an empty result.
TEST(UserDirsTest, DocumentsFolder) {
    EXPECT_EQ(documentsFolderFromUserDirs("# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                                          "/home/a"),
              "/home/a/Dokumente");
    EXPECT_EQ(documentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=\"/data/docs\"\r\n", "/home/a"), "/data/docs");
    EXPECT_EQ(documentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/a"), "/home/a");
    EXPECT_EQ(documentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=\"relative\"", "/home/a"), "");
    EXPECT_EQ(documentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=\"$HOMEX/d\"", "/home/a"), "");
    EXPECT_EQ(documentsFolderFromUserDirs("", "/home/a"), "");
}

class ConfigTest : public ::testing::Test {
protected:
    // Only the program and documents folders are created, so no user folder exists until a test
    // makes one.
    void SetUp() override {
        env_.programFolder = tmp_ / "build/bin";
        env_.homeFolder = tmp_ / "home";
        env_.configHome = tmp_ / "home/.config";
        env_.documentsFolder = tmp_ / "home/Documents";
        env_.dataFolder = tmp_ / "data";
        fs::create_directories(env_.programFolder);
        fs::create_directories(env_.documentsFolder);
        // Resetting before installing the environment, store and sink keeps state from an earlier
        // test from leaking in.
        resetConfigForTests();
        setConfigEnvironment(env_);
        setConfigKeyStore(&store_);
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string& text) {
            captions_.push_back(caption);
            texts_.push_back(text);
        });
    }
    // The sink captures this, so it is detached before the fixture is destroyed.
    void TearDown() override {
        setConfigMessageSink(nullptr);
        setConfigKeyStore(nullptr);
        resetConfigForTests();
    }

    // A complete user folder.
    void makeUserFolder(const std::string& user) {
        // Creates all four subfolders and all three files, so a folder made here passes every
        // check of validateConfig.
        for (const char* sub : {"Glossary", "Settings", "Configs", "Temp"}) fs::create_directories(user + "/" + sub);
        writeBytes(user + "/TechPref.ini", "");
        writeBytes(user + "/Settings/Tessary.ini", "");
        writeBytes(user + "/Settings/UserPref.ini", "");
    }

    tempFolderT tmp_;
    configEnvironmentT env_;
    // This is the default store for each test. Tests that install a local store set it back to
    // null before that store goes out of scope.
    platform::sim::SimKeyStore store_;
    std::vector<std::string> captions_;
    std::vector<std::string> texts_;
};

TEST_F(ConfigTest, TheEightPaths) {
    // All eight paths come from the /user= value with fixed sub-names; no other switch or
    // environment field takes part.
    const tessaryConfigT c = computeConfig(commandLineT{tmp_ / "u", "", "", false}, env_);
    const std::string u = tmp_ / "u";
    EXPECT_EQ(c.userFolder, u);
    EXPECT_EQ(c.glossaryFolder, u + "/Glossary");
    EXPECT_EQ(c.settingsFolder, u + "/Settings");
    EXPECT_EQ(c.configsFolder, u + "/Configs");
    EXPECT_EQ(c.tempFolder, u + "/Temp");
    EXPECT_EQ(c.technicalPreferencesFile, u + "/TechPref.ini");
    EXPECT_EQ(c.mainSettingsFile, u + "/Settings/Tessary.ini");
    EXPECT_EQ(c.userPreferencesFile, u + "/Settings/UserPref.ini");
}

TEST_F(ConfigTest, LocatingTheUserFolder) {
    // "/user=" wins over "/settings="; "/settings=" names the settings folder, whose parent is used.
    EXPECT_EQ(computeConfig({tmp_ / "u", tmp_ / "x/Settings", "", false}, env_).userFolder, tmp_ / "u");
    // Both forms give the same result, because the trailing slash on "x/MySettings/" does not
    // change which parent is used.
    EXPECT_EQ(computeConfig({"", tmp_ / "x/MySettings", "", false}, env_).userFolder, tmp_ / "x");
    EXPECT_EQ(computeConfig({"", tmp_ / "x/MySettings/", "", false}, env_).userFolder, tmp_ / "x");
    // Run from a build tree: the parent of the program folder.
    EXPECT_EQ(computeConfig({}, env_).userFolder, tmp_ / "build");
    // Installed: TessaryWNP in the documents folder.
    configEnvironmentT installed = env_;
    installed.installed = true;
    EXPECT_EQ(computeConfig({}, installed).userFolder, tmp_ / "home/Documents/TessaryWNP");
    // "/ini=" replaces only the main settings file.
    const tessaryConfigT c = computeConfig({"", "", tmp_ / "a/../my.ini", false}, env_);
    EXPECT_EQ(c.mainSettingsFile, tmp_ / "my.ini");
    EXPECT_EQ(c.userPreferencesFile, tmp_ / "build/Settings/UserPref.ini");
}

// validateConfig returns the code of the first failing check. Each step creates exactly the item
// that check wants, so the next call moves on to the following code, and after all eight it
// returns ConfigOk.
TEST_F(ConfigTest, ValidationCodesComeInOrder) {
    const std::string u = tmp_ / "u";
    const tessaryConfigT c = computeConfig({u, "", "", false}, env_);
    const struct {
        int expected;
        std::string create;  // what makes that check pass next
        bool folder;
    } steps[] = {
        {UserFolderMissing, u, true},
        {GlossaryFolderMissing, u + "/Glossary", true},
        {SettingsFolderMissing, u + "/Settings", true},
        {ConfigsFolderMissing, u + "/Configs", true},
        {TempFolderMissing, u + "/Temp", true},
        {TechnicalPreferencesMissing, u + "/TechPref.ini", false},
        {MainSettingsFileMissing, u + "/Settings/Tessary.ini", false},
        {UserPreferencesMissing, u + "/Settings/UserPref.ini", false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(validateConfig(c), step.expected);
        if (step.folder) fs::create_directory(step.create);
        else writeBytes(step.create, "");
    }
    // A folder is created where the file belongs.
    EXPECT_EQ(validateConfig(c), ConfigOk);
    // A folder where a file belongs does not count as the file.
    fs::remove(u + "/TechPref.ini");
    fs::create_directory(u + "/TechPref.ini");
    EXPECT_EQ(validateConfig(c), TechnicalPreferencesMissing);
}

// One message is shown. Its text lists the user folder and ini file, each line ending in \r\n. No
// configuration becomes active.
TEST_F(ConfigTest, AnInvalidConfigurationIsShownInWordsAndNeverApplied) {
    const std::string u = tmp_ / "u";
    EXPECT_FALSE(applyConfig({u, "", "", false}));
    EXPECT_FALSE(hasActiveConfig());
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_EQ(captions_[0], "Invalid Configuration");
    // A user folder that does not exist is never created: the switch may name the wrong place.
    EXPECT_EQ(texts_[0], "Error 2010 for config:\r\n\r\nuser folder: " + u + "\r\nini file:    " + u +
                             "/Settings/Tessary.ini\r\n\r\nThe user folder does not exist:\r\n        " + u);
    EXPECT_FALSE(fs::exists(u));
    // The store still has no user folder, so nothing was published for the rejected configuration.
    EXPECT_EQ(readRegisteredConfig(store_).userFolder, "");
}

TEST_F(ConfigTest, ACopyOfTheShippedDataGetsItsMissingSubfolders) {
    // Version control keeps no empty folders: the copy has no Temp (nor, here, Configs).
    const std::string u = tmp_ / "u";
    // The copy is built by removing both subfolders from a complete user folder. applyConfig then
    // creates them without any message.
    makeUserFolder(u);
    fs::remove_all(u + "/Temp");
    fs::remove_all(u + "/Configs");
    ASSERT_TRUE(applyConfig({u, "", "", false}));
    EXPECT_TRUE(captions_.empty());
    EXPECT_TRUE(fs::is_directory(u + "/Temp"));
    EXPECT_TRUE(fs::is_directory(u + "/Configs"));
}

TEST_F(ConfigTest, EachErrorNamesWhatIsMissingAndWhere) {
    const std::string u = tmp_ / "u";
    const tessaryConfigT c = computeConfig({u, "", "", false}, env_);
    const struct {
        int code;
        std::string start;
    } cases[] = {
        {GlossaryFolderMissing, "The glossary folder does not exist:\r\n        " + u + "/Glossary"},
        {TempFolderMissing, "The temp folder does not exist:\r\n        " + u + "/Temp"},
        {TechnicalPreferencesMissing, "The technical preferences file does not exist:\r\n        " + u +
                                          "/TechPref.ini\r\n\r\nA fresh copy of the file is in the program's data "
                                          "folder:\r\n        /usr/share/tessary"},
        {UserPreferencesMissing, "The user preferences file does not exist:\r\n        " + u + "/Settings/UserPref.ini"},
    };
    // Only the prefix is compared, so text after the path is allowed. For the technical
    // preferences file, the data folder passed in is named as the source of a fresh copy. The code
    // labels any failing case.
    for (const auto& item : cases)
        EXPECT_TRUE(describeConfigError(item.code, c, "/usr/share/tessary").starts_with(item.start)) << item.code;

    // A sub-folder that cannot be created: the box says why.
    fs::create_directories(u);
    // A regular file at Temp makes creating the folder fail. The text then carries the 2050
    // header, the missing-folder sentence and "It could not be created:" with the path and a
    // reason.
    writeBytes(u + "/Temp", "a file where the folder belongs");
    EXPECT_FALSE(applyConfig({u, "", "", false}));
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_NE(texts_[0].find("Error 2050 for config:"), std::string::npos);
    EXPECT_NE(texts_[0].find("The temp folder does not exist:\r\n        " + u + "/Temp"), std::string::npos);
    EXPECT_NE(texts_[0].find("It could not be created: " + u + "/Temp: "), std::string::npos);
}

TEST_F(ConfigTest, ApplyingPublishesTheConfigurationInTheKeyStore) {
    // A file-backed store under the temp tree replaces the simulated one. It is a local, so it is
    // detached at the end.
    platform::posix::PosixKeyStore store(tmp_.path() / "config/tessary/keystore");
    setConfigKeyStore(&store);
    const std::string u = tmp_ / "u";
    makeUserFolder(u);
    ASSERT_TRUE(applyConfig({u, "", "", false}));
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(userFolder(), u);
    EXPECT_EQ(mainSettingsFile(), u + "/Settings/Tessary.ini");
    EXPECT_EQ(glossaryFolder(), u + "/Glossary");

    // What TesGenDates finds, through its own view of the same store.
    const platform::posix::PosixKeyStore reader(tmp_.path() / "config/tessary/keystore");
    registeredConfigT registered = readRegisteredConfig(reader);
    EXPECT_EQ(registered.userFolder, u);
    EXPECT_EQ(registered.iniFile, u + "/Settings/Tessary.ini");
    // The user folder is also stored under a raw key built from "v", productMajorVersion() and
    // "_user_foldername".
    EXPECT_EQ(reader.read(std::string("v") + productMajorVersion() + "_user_foldername"), u);

    // Applying another configuration replaces both values.
    const std::string v = tmp_ / "v";
    makeUserFolder(v);
    writeBytes(v + "/alt.ini", "");
    // A second apply with a custom ini file overwrites both registered values and does not add to
    // them.
    ASSERT_TRUE(applyConfig({v, "", v + "/alt.ini", false}));
    registered = readRegisteredConfig(reader);
    EXPECT_EQ(registered.iniFile, v + "/alt.ini");
    EXPECT_EQ(registered.userFolder, v);
    setConfigKeyStore(nullptr);
}

// When every store write fails, applyConfig still succeeds and shows no message; only the store
// stays empty.
TEST_F(ConfigTest, KeyStoreFailuresAreSilent) {
    platform::sim::SimKeyStore store;
    store.failWrites(true);
    setConfigKeyStore(&store);
    const std::string u = tmp_ / "u";
    makeUserFolder(u);
    EXPECT_TRUE(applyConfig({u, "", "", false}));
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(readRegisteredConfig(store).userFolder, "");
    setConfigKeyStore(nullptr);
}

// The copy keeps the comment line and the \r\n endings of the source.
TEST_F(ConfigTest, ACopyOfTheSettingsFileIsByteForByte) {
    const std::string u = tmp_ / "u";
    makeUserFolder(u);
    writeBytes(u + "/Settings/Tessary.ini", "; mine\r\n[Usage]\r\nTes On Top=Y\r\n");
    ASSERT_TRUE(applyConfig({u, "", "", false}));
    ASSERT_TRUE(saveMainSettingsCopy(u + "/Configs/copy.ini"));
    EXPECT_EQ(readBytes(u + "/Configs/copy.ini"), readBytes(u + "/Settings/Tessary.ini"));
    // Saving onto an existing folder path fails and shows exactly one "Settings Not Saved"
    // message.
    EXPECT_FALSE(saveMainSettingsCopy(u + "/Configs"));
    EXPECT_EQ(captions_, (std::vector<std::string>{"Settings Not Saved"}));
}

}  // namespace
}  // namespace tes
