// The migration of a previous-version user folder: what it converts and copies, and the backup of
// every file it replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/FileList.h"
#include "settings/IniUtils.h"
#include "tools/import/Tes7_importer.h"
#include "tools/migration/Migration.h"
#include "tools/migration/PreviousVersion.h"

namespace tes::migration {
namespace {

namespace fs = std::filesystem;

// Keeps each warning as "caption: text" so a test can compare the exact list, captions included.
class recordingPrompt : public import::importPromptT {
public:
    void warning(const std::string& caption, const std::string& text) override { warnings.push_back(caption + ": " + text); }
    std::vector<std::string> warnings;
};

// Each test gets a fresh tree: an old folder laid out like the previous version's, and a user
// folder that already holds files the migration must replace.
class migrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = (fs::temp_directory_path() / "tes-migration-test").string();
        // Cleared first so files left by an earlier aborted run cannot change what the migration
        // finds.
        fs::remove_all(root_);
        old_ = root_ + "/old";
        user_ = root_ + "/user";
        for (const char* folder : {"/old/Glossary/Sub", "/old/Settings", "/user/Glossary/#Hotkeys", "/user/Settings"})
            fs::create_directories(root_ + folder);
        clearPathCache();
        // The config and context use the normalized user folder, so their paths compare equal to
        // the normalized paths in the report.
        config_.userFolder = normalizePath(user_);
        config_.glossaryFolder = config_.userFolder + "/Glossary";
        config_.settingsFolder = config_.userFolder + "/Settings";
        config_.mainSettingsFile = config_.settingsFolder + "/Tessary.ini";
        config_.userPreferencesFile = config_.settingsFolder + "/UserPref.ini";
        context_.userFolder = config_.userFolder;
        // Lines end in "\r\n" as in a Windows-written file; ActiveGlossary1 names gone.glo, which
        // is never created, to check that the active list closes the gap, and Current repeats
        // ActiveGlossary2.
        oldIni_ = write("old/Tessary.ini",
                        "[Directories]\r\nProgram Directory=" + old_ +
                            "\r\n[Active Glossaries]\r\nSingles=" + old_ + "/Glossary/singles.glo\r\n"
                            "ActiveGlossary0=" + old_ + "/Glossary/medical.glo\r\nActiveGlossary1=" + old_ +
                            "/Glossary/gone.glo\r\nActiveGlossary2=" + old_ + "/Glossary/Sub/legal.glo\r\nCurrent=" + old_ +
                            "/Glossary/Sub/legal.glo\r\n"
                            "[Advisory]\r\nAdvisory Color=16777215\r\nPhrase units=20\r\nAdvisory Font Name=Arial\r\n"
                            "[Layout]\r\nAdvisories order=WGP\r\nLowerLayoutX=12\r\n"
                            "[Special Keys]\r\nChange Glossary Key=2\r\n[Search History]\r\nSearchTerm0=alpha\r\nSearchTerm1=beta\r\n");
        write("old/Glossary/medical.glo", "[Words]\nbp blood pressure\n");
        write("old/Glossary/Sub/legal.glo", "[Words]\nlaw the law\n");
        // No settings key names picklist.glo; it is converted only because it lies in the old
        // glossary folder.
        write("old/Glossary/picklist.glo", "[Words]\ncolors red¶green\n");
        write("old/Glossary/singles.glo", "[Words]\nsi single\n");
        // The old preferences turn on AutomaticDocking for gedit and name a glossary by its old
        // absolute path, while the user's own file has only an xterm section.
        write("old/Settings/userPref.ini", "[gedit]\r\nAutomaticDocking=Y\r\nGlossary=" + old_ + "/Glossary/medical.glo\r\n");
        // What the user already has: the migration replaces it, each after its copy.
        write("user/Glossary/#Picks.xglo", "my picks");
        write("user/Glossary/medical.xglo", "my medical");
        write("user/Settings/Tessary.ini", "[Active Glossaries]\r\nGlossary0=Glossary/mine.xglo\r\n[Usage]\r\nTes On Top=Y\r\n");
        write("user/Settings/UserPref.ini", "[xterm]\r\nEnableDocking=N\r\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = root_ + "/" + name;
        // Binary mode keeps the bytes as given, so "\r\n" is not translated.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& file) {
        // Read in binary so whole-file byte comparisons hold.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string root_, old_, user_, oldIni_;
    tessaryConfigT config_;
    glossaryContextT context_;
    recordingPrompt prompt_;
};

TEST_F(migrationTest, glossariesAndSettingsMoveAndEveryReplacedFileIsBackedUp) {
    std::vector<std::string> progress;
    // Records each old file passed to the progress callback.
    migrationT migration({oldIni_, old_}, config_, context_, &prompt_,
                         [&](const std::string& file) { progress.push_back(file); });
    const migrationReportT report = migration.run();
    // On failure the report text shows how far the run got.
    ASSERT_TRUE(report.ok) << reportText(report);
    EXPECT_TRUE(prompt_.warnings.empty());
    const std::string glossaries = config_.glossaryFolder;
    const std::string o = normalizePath(old_) + "/Glossary/";
    // The test pins the exact conversion order: picklist and singles first, then Sub/legal, with
    // medical last.
    EXPECT_EQ(report.converted, (std::vector<std::string>{o + "picklist.glo", o + "singles.glo", o + "Sub/legal.glo",
                                                          o + "medical.glo"}));
    // The callback sees the same files in the same order as report.converted.
    EXPECT_EQ(progress, report.converted);

    // The specials take the place of the new ones; the others keep their place.
    EXPECT_NE(read(glossaries + "/#Picks.xglo").find("PICK_GLOSSARY_TYPE"), std::string::npos);
    // The singles.glo named by the old Singles key ends up in #Singles.xglo.
    EXPECT_NE(read(glossaries + "/#Singles.xglo").find("\"si\""), std::string::npos);
    EXPECT_NE(read(glossaries + "/medical.xglo").find("blood pressure"), std::string::npos);
    EXPECT_NE(read(glossaries + "/Sub/legal.xglo").find("the law"), std::string::npos);

    // Every file replaced is in the dated backup folder with what it held.
    std::map<std::string, std::string> copies(report.backedUp.begin(), report.backedUp.end());
    // Each copy holds the replaced file's bytes from before the run, e.g. "my picks".
    ASSERT_TRUE(copies.contains(glossaries + "/#Picks.xglo"));
    EXPECT_EQ(read(copies[glossaries + "/#Picks.xglo"]), "my picks");
    EXPECT_EQ(read(copies[glossaries + "/medical.xglo"]), "my medical");
    EXPECT_NE(read(copies[config_.mainSettingsFile]).find("mine.xglo"), std::string::npos);
    EXPECT_NE(read(copies[config_.userPreferencesFile]).find("xterm"), std::string::npos);
    // Every copy lies inside the one dated backup folder; kept stays empty because each backup
    // succeeded.
    for (const auto& [file, copy] : report.backedUp) EXPECT_TRUE(copy.starts_with(report.backupFolder + "/")) << copy;
    EXPECT_TRUE(report.kept.empty());

    const iniTextT ini = loadIniText(config_.mainSettingsFile);
    const auto value = [&](const char* section, const char* key) { return ini.read(section, key).value_or("(none)"); };
    // The active list: the missing file leaves no gap.
    EXPECT_EQ(value("Active Glossaries", "Glossary0"), "Glossary/medical.xglo");
    // With gone.glo skipped, legal takes index 1 and no Glossary2 follows; the user's old
    // Glossary0=mine.xglo is overwritten, and paths take the relative "Glossary/..." form.
    EXPECT_EQ(value("Active Glossaries", "Glossary1"), "Glossary/Sub/legal.xglo");
    EXPECT_EQ(value("Active Glossaries", "Glossary2"), "(none)");
    EXPECT_EQ(value("Active Glossaries", "Current"), "Glossary/Sub/legal.xglo");
    EXPECT_EQ(value("Usage", "Tes On Top"), "Y");  // not in the old file: kept
    // Old Advisory, Layout and Search History keys reappear under new sections and names: the font
    // name as is, Advisory Color 16777215 as "#FFFFFF" for both row colors, LowerLayoutX as
    // TessaryX and SearchTerm1 as Term1.
    EXPECT_EQ(value("Station", "Station Font Name"), "Arial");
    EXPECT_EQ(value("Station", "Expansion Even Row Color"), "#FFFFFF");
    EXPECT_EQ(value("Station", "Skipped Short Chars Color Even Row"), "#000000");
    EXPECT_EQ(value("Station", "Expansion Odd Row Color"), "#FFFFFF");
    // The expected values correspond to Phrase units=20 and Advisories order=WGP in the old file.
    EXPECT_EQ(value("Station", "Expansion Short Column width"), "40");
    EXPECT_EQ(value("Default Client Config", "Station table order"), "4");
    EXPECT_EQ(value("Layout", "TessaryX"), "12");
    EXPECT_EQ(value("Recent Search Terms", "Term1"), "beta");
    // The default markers: "[" and "]" mark words, ";" phrases, nothing expands phrases.
    EXPECT_EQ(value("Expansion", "Word Marker Keys"), "[]");
    EXPECT_EQ(value("Expansion", "Phrase Markers Keys"), ";");
    EXPECT_EQ(value("Expansion", "Phrase Expanders Keys"), "");
    // The flag that migrationDone reads is set, and the old folder is recorded in normalized form.
    EXPECT_EQ(value("Migration", "Migrated"), "Y");
    EXPECT_EQ(value("Migration", "Migrated user folder"), normalizePath(old_));

    // Change Glossary Key 2: neither switch-glossary hotkey glossary is included.
    const std::string hotkeys = read(glossaries + "/#Hotkeys.xglo");
    EXPECT_NE(hotkeys.find("reset_typing_context_with_shift_space.xglo"), std::string::npos) << hotkeys;
    EXPECT_EQ(hotkeys.find("switch_glossary_with"), std::string::npos) << hotkeys;
    EXPECT_NE(hotkeys.find("switch_focus_with_control_slash.xglo"), std::string::npos) << hotkeys;

    const iniTextT prefs = loadIniText(config_.userPreferencesFile);
    // AutomaticDocking becomes EnableDocking within gedit, and the glossary path takes the same
    // "Glossary/..." form as the main settings; the user's xterm section is not checked here.
    EXPECT_EQ(prefs.read("gedit", "EnableDocking").value_or(""), "Y");
    EXPECT_FALSE(prefs.read("gedit", "AutomaticDocking").has_value());
    EXPECT_EQ(prefs.read("gedit", "Glossary").value_or(""), "Glossary/medical.xglo");
}

// A missing old folder fails the run and leaves the main settings file byte-identical; the second
// run lacks both folders yet warns only about Glossary, so that folder is checked first.
TEST_F(migrationTest, aMissingOldFolderWarnsAndChangesNothing) {
    const std::string before = read(config_.mainSettingsFile);
    fs::remove_all(old_ + "/Settings");
    const migrationReportT report = migrationT({oldIni_, old_}, config_, context_, &prompt_).run();
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(prompt_.warnings, std::vector<std::string>{"Missing Settings Folder: " + normalizePath(old_) + "/Settings"});
    EXPECT_EQ(read(config_.mainSettingsFile), before);
    prompt_.warnings.clear();
    fs::remove_all(old_ + "/Glossary");
    EXPECT_FALSE(migrationT({oldIni_, old_}, config_, context_, &prompt_).run().ok);
    EXPECT_EQ(prompt_.warnings, std::vector<std::string>{"Missing Glossary Folder: " + normalizePath(old_) + "/Glossary"});
}

// Uses a prefix under the test root instead of the real environment's.
TEST_F(migrationTest, thePreviousVersionIsFoundInItsWinePrefixAndTheOfferEndsOnceDeclined) {
    const std::string prefix = normalizePath(root_ + "/wine");
    // Nothing is found until the settings file exists in the prefix's Windows folder.
    EXPECT_EQ(findPreviousVersion(prefix), std::nullopt);
    fs::create_directories(prefix + "/drive_c/windows");
    write("wine/drive_c/windows/Tessary.ini", "[Directories]\r\nProgram Directory=C:\\Program Files\\Tessary\r\n");
    const std::optional<previousVersionT> found = findPreviousVersion(prefix);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->settingsFile, prefix + "/drive_c/windows/Tessary.ini");
    // The Windows Program Directory maps into the prefix's drive_c, with backslashes turned into
    // slashes.
    EXPECT_EQ(found->folder, prefix + "/drive_c/Program Files/Tessary");
    // Another drive letter maps to its own drive folder, and a path already of this system comes
    // back unchanged.
    EXPECT_EQ(import::previousVersionPath("D:\\Lists\\a.glo", found->settingsFile), prefix + "/drive_d/Lists/a.glo");
    EXPECT_EQ(import::previousVersionPath("/srv/a.glo", old_ + "/Tessary.ini"), "/srv/a.glo");

    // The fixture's main settings file has no Migration section, so the offer is open; declining
    // sets the flag and keeps everything else, such as mine.xglo.
    EXPECT_FALSE(migrationDone(config_.mainSettingsFile));
    ASSERT_TRUE(declineMigration(config_.mainSettingsFile));
    EXPECT_TRUE(migrationDone(config_.mainSettingsFile));
    EXPECT_NE(read(config_.mainSettingsFile).find("mine.xglo"), std::string::npos);  // nothing else changed
}

}  // namespace
}  // namespace tes::migration
