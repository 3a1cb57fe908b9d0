/*
 * Tests the recent lists, the active and viewed glossary sets and the remembered folders, all kept
 * in the main settings file of the configuration made active in SetUp. Paths inside the user
 * folder are stored relative to it and come back as full paths. Lists are newest first, and each
 * has its own capacity. These functions read the active configuration instead of taking one, so
 * TearDown resets it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/IniText.h"
#include "settings/SettingsLists.h"
#include "settings/TesConfig.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

class SettingsListsTest : public ::testing::Test {
protected:
    // The temporary folder itself is the user folder. The settings file starts empty, so each test
    // begins with no lists.
    void SetUp() override {
        user_ = tmp_.str();
        fs::create_directories(user_ + "/Glossary");
        fs::create_directories(user_ + "/Settings");
        tessaryConfigT config = computeConfig({user_, "", "", false}, configEnvironmentT{});
        setActiveConfig(config);
        file_ = config.mainSettingsFile;
        writeBytes(file_, "");
    }
    void TearDown() override { resetConfigForTests(); }

    // Full path of a glossary file by index; for example, 3 gives user_/Glossary/g3.xglo.
    std::string glossary(int i) const { return user_ + "/Glossary/g" + std::to_string(i) + ".xglo"; }

    tempFolderT tmp_;
    std::string user_;
    std::string file_;
};

TEST_F(SettingsListsTest, PushMovesAnEntryToTheFrontWithoutDuplicating) {
    ASSERT_TRUE(pushRecent(recentListT::ActiveGlossaries, glossary(1)));
    ASSERT_TRUE(pushRecent(recentListT::ActiveGlossaries, glossary(2)));
    // The same file spelled with a ../ detour is matched after normalization and moved to the
    // front rather than added, so the list stays g1, g2. Keys are numbered from Glossary0, and
    // values are stored relative.
    ASSERT_TRUE(pushRecent(recentListT::ActiveGlossaries, user_ + "/Glossary/../Glossary/g1.xglo"));
    EXPECT_EQ(readRecentList(recentListT::ActiveGlossaries), (std::vector<std::string>{glossary(1), glossary(2)}));
    EXPECT_EQ(readBytes(file_), "[Recent Active Glossaries]\r\nGlossary0=Glossary/g1.xglo\r\nGlossary1=Glossary/g2.xglo\r\n");
}

TEST_F(SettingsListsTest, AFullListDropsItsOldestEntry) {
    // 17 pushes into a list capped at 16: g0, the oldest, falls off, leaving g16 first and g1
    // last.
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(pushRecent(recentListT::ExpansionTargets, glossary(i)));
    const std::vector<std::string> list = readRecentList(recentListT::ExpansionTargets);
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list.front(), glossary(16));
    EXPECT_EQ(list.back(), glossary(1));
}

TEST_F(SettingsListsTest, SearchTermsKeepEightAndCompareWithoutCase) {
    // After ten pushes the list holds term 9 down to term 2. TERM 5 matches term 5 without case,
    // so that entry is removed and the new spelling goes first, giving TERM 5, term 9, term 8,
    // term 7, term 6, term 4, term 3, term 2.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(pushRecent(recentListT::SearchTerms, std::string("term ") + std::to_string(i)));
    ASSERT_TRUE(pushRecent(recentListT::SearchTerms, "TERM 5"));
    const std::vector<std::string> terms = readRecentList(recentListT::SearchTerms);
    ASSERT_EQ(terms.size(), 8u);
    EXPECT_EQ(terms[0], "TERM 5");
    EXPECT_EQ(terms[1], "term 9");
    EXPECT_EQ(iniTextT(readBytes(file_)).read("Recent Search Terms", "Term0"), "TERM 5");
}

TEST_F(SettingsListsTest, ReadingStopsAtTheFirstGap) {
    // The empty Glossary1 ends the list, so Glossary2 is never read; the relative a.xglo resolves
    // against the user folder.
    writeBytes(file_, "[Recent Viewed Glossaries]\r\nGlossary0=a.xglo\r\nGlossary1=\r\nGlossary2=c.xglo\r\n");
    EXPECT_EQ(readRecentList(recentListT::ViewedGlossaries), (std::vector<std::string>{user_ + "/a.xglo"}));
}

TEST_F(SettingsListsTest, RemoveWritesOnlyWhenPresent) {
    ASSERT_TRUE(pushRecent(recentListT::TypoTargets, glossary(1)));
    ASSERT_TRUE(pushRecent(recentListT::TypoTargets, glossary(2)));
    const std::string before = readBytes(file_);
    // Removing an absent entry still returns true and leaves the file's bytes as they were.
    EXPECT_TRUE(removeRecent(recentListT::TypoTargets, glossary(3)));
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_TRUE(removeRecent(recentListT::TypoTargets, glossary(2)));
    EXPECT_EQ(readRecentList(recentListT::TypoTargets), (std::vector<std::string>{glossary(1)}));
}

TEST_F(SettingsListsTest, TargetListsByGlossaryType) {
    // Types 0 and 10 have no target list, while 1, 5 and 9 each map to their own section.
    EXPECT_FALSE(recentTargetsOfType(0).has_value());
    EXPECT_FALSE(recentTargetsOfType(10).has_value());
    EXPECT_EQ(recentListInfo(*recentTargetsOfType(1)).section, "Recent Hotkey Glossary Targets");
    EXPECT_EQ(recentListInfo(*recentTargetsOfType(5)).section, "Recent Singles Glossary Targets");
    EXPECT_EQ(recentListInfo(*recentTargetsOfType(9)).section, "Recent Expansion Glossary Targets");
}

TEST_F(SettingsListsTest, ActiveGlossaries) {
    // The current file is written first as Current, then each file as GlossaryN. The file inside
    // the user folder becomes relative; the one outside stays absolute.
    ASSERT_TRUE(writeActiveGlossaries({glossary(1), "/elsewhere/x.xglo"}, glossary(1)));
    EXPECT_EQ(readBytes(file_),
              "[Active Glossaries]\r\nCurrent=Glossary/g1.xglo\r\nGlossary0=Glossary/g1.xglo\r\nGlossary1=/elsewhere/x.xglo\r\n");
    const activeGlossariesSettingT read = readActiveGlossaries();
    EXPECT_EQ(read.files, (std::vector<std::string>{glossary(1), "/elsewhere/x.xglo"}));
    EXPECT_EQ(read.current, glossary(1));
    // Writing again replaces the whole section; no current, no "Current" key.
    ASSERT_TRUE(writeActiveGlossaries({}, ""));
    EXPECT_TRUE(readActiveGlossaries().files.empty());
    EXPECT_EQ(readActiveGlossaries().current, "");
}

TEST_F(SettingsListsTest, ViewedGlossariesSkipFilesThatAreGone) {
    writeBytes(glossary(1), "");
    // g2 was never created, so reading drops it; g1 exists, though empty, and stays.
    ASSERT_TRUE(writeViewedGlossaries({glossary(1), glossary(2)}));
    EXPECT_EQ(readViewedGlossaries(), (std::vector<std::string>{glossary(1)}));
}

TEST_F(SettingsListsTest, DirectoriesRememberedPerType) {
    // Types 0 and 5 share the generic key, while 9 and 7 have their own; the key for type 1 is the
    // hotkey key read further down.
    EXPECT_EQ(glossaryDirectoryKey(0), "Glossary Directory");
    EXPECT_EQ(glossaryDirectoryKey(5), "Glossary Directory");
    EXPECT_EQ(glossaryDirectoryKey(9), "Words n Phrases Glossary Directory");
    EXPECT_EQ(glossaryDirectoryKey(7), "Typo Glossary Directory");

    // The type's subfolder is the default only when it exists.
    EXPECT_EQ(defaultGlossaryFolder(1), user_ + "/Glossary");
    fs::create_directory(user_ + "/Glossary/#Hotkeys");
    EXPECT_EQ(defaultGlossaryFolder(1), user_ + "/Glossary/#Hotkeys");
    EXPECT_EQ(initialGlossaryDirectory(1), user_ + "/Glossary/#Hotkeys");

    fs::create_directory(user_ + "/mine");
    // Stores the folder of the given file, relative to the user folder, so the value is mine.
    ASSERT_TRUE(rememberDirectoryOf(glossaryDirectoryKey(1), user_ + "/mine/h.xglo"));
    EXPECT_EQ(iniTextT(readBytes(file_)).read("Directories", "Hotkey Glossary Directory"), "mine");
    EXPECT_EQ(initialGlossaryDirectory(1), user_ + "/mine");
    // A remembered folder that is gone gives way to the default.
    fs::remove(user_ + "/mine");
    EXPECT_EQ(initialGlossaryDirectory(1), user_ + "/Glossary/#Hotkeys");
    // Nothing is stored under the configs key, so the fallback passed in is returned.
    EXPECT_EQ(initialDirectory(configsDirectoryKey, user_ + "/Configs"), user_ + "/Configs");
}

TEST_F(SettingsListsTest, SaveDialogsStartAtTheProposedFileOrTheRememberedFolder) {
    // With a proposed file, the name is g3.xglo, and the folder is user_/Glossary, which is both
    // that file's folder and the fallback given.
    const saveDialogStartT proposed = saveDialogStart(glossaryDirectoryKey(9), user_ + "/Glossary", glossary(3), "xglo");
    EXPECT_EQ(proposed.folder, user_ + "/Glossary");
    EXPECT_EQ(proposed.fileName, "g3.xglo");
    fs::create_directory(user_ + "/saved");
    ASSERT_TRUE(rememberDirectory(glossaryDirectoryKey(9), user_ + "/saved"));
    // With no proposed file, the remembered folder is used over the fallback, and the name is a
    // pattern built from the extension: *.xglo.
    const saveDialogStartT fresh = saveDialogStart(glossaryDirectoryKey(9), user_ + "/Glossary", "", "xglo");
    EXPECT_EQ(fresh.folder, user_ + "/saved");
    EXPECT_EQ(fresh.fileName, "*.xglo");
}

}  // namespace
}  // namespace tes
