// The migration dialog: the folder check, the migration on its worker with the report at the end,
// and the offer declined for good.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "base/FileList.h"
#include "base/testing/QtTestApp.h"
#include "tools/gui/MigrationForm.h"

namespace tes::migration {
namespace {

namespace fs = std::filesystem;

// Each test builds a previous installation under old, with its ini file and one old-format
// glossary. It also builds a user folder whose config points at its Glossary and Settings
// subfolders.
class migrationFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = (fs::temp_directory_path() / "tes-migration-form").string();
        fs::remove_all(root_);
        for (const char* folder : {"/old/Glossary", "/old/Settings", "/user/Glossary", "/user/Settings"})
            fs::create_directories(root_ + folder);
        clearPathCache();
        config_.userFolder = normalizePath(root_ + "/user");
        config_.glossaryFolder = config_.userFolder + "/Glossary";
        config_.settingsFolder = config_.userFolder + "/Settings";
        config_.mainSettingsFile = config_.settingsFolder + "/Tessary.ini";
        config_.userPreferencesFile = config_.settingsFolder + "/UserPref.ini";
        context_.userFolder = config_.userFolder;
        previous_.settingsFile = write("old/Tessary.ini", "[Usage]\r\nTes On Top=Y\r\n");
        previous_.folder = normalizePath(root_ + "/old");
        write("old/Glossary/medical.glo", "[Words]\nbp blood pressure\n");
        // The main settings file exists but is empty; the migration backs it up, as the report
        // check below expects.
        write("user/Settings/Tessary.ini", "");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ + "/" + name, std::ios::binary) << bytes;
        return root_ + "/" + name;
    }
    // Warnings and reports are recorded instead of shown in message boxes, so no modal box blocks
    // the test.
    void script(TMigrationForm& form) {
        form.showWarning = [this](const std::string& caption, const std::string& text) { warnings_.push_back(caption + ": " + text); };
        form.showReport = [this](const std::string& text) { reports_.push_back(text); };
    }

    std::string root_;
    tessaryConfigT config_;
    glossaryContextT context_;
    previousVersionT previous_;
    std::vector<std::string> warnings_;
    std::vector<std::string> reports_;
};

TEST_F(migrationFormTest, okMigratesOnTheWorkerAndShowsTheReport) {
    TMigrationForm form(previous_, config_, context_);
    script(form);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tessary Migration"));
    EXPECT_EQ(form.statusLine().text(),
              QStringLiteral(" If you want to import your settings and your glossaries, click OK, otherwise Cancel."));
#ifdef TES_SCREENSHOT_DIR
    fs::create_directories(TES_SCREENSHOT_DIR);
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/migration-dialog.png")));
#endif
    form.startMigration();
    // startMigration returns at once; acceptance comes from finish, queued by the worker and
    // delivered while qWaitFor runs the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.result() == QDialog::Accepted; }, 20000));
    EXPECT_TRUE(warnings_.empty());
    ASSERT_EQ(reports_.size(), 1u);
    // The report names each converted source and each backed-up file by its full path.
    EXPECT_NE(reports_[0].find("converted: " + previous_.folder + "/Glossary/medical.glo"), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[0].find("backed up: " + config_.mainSettingsFile), std::string::npos) << reports_[0];
    // medical.glo arrives in the user Glossary folder as medical.xglo.
    EXPECT_TRUE(fs::exists(config_.glossaryFolder + "/medical.xglo"));
    EXPECT_TRUE(migrationDone(config_.mainSettingsFile));
}

TEST_F(migrationFormTest, aMissingFolderIsReportedAndDecliningEndsTheOffer) {
    // With the folder empty, the check fails before any worker starts.
    previous_.folder.clear();
    TMigrationForm form(previous_, config_, context_);
    script(form);
    // Nothing clicks a Change button here, so this picker is never called.
    form.pickFolder = [this]() -> std::optional<std::string> { return root_ + "/nowhere"; };
    form.startMigration();
    EXPECT_EQ(warnings_, std::vector<std::string>{"Tessary Folder Not Found: Please click on change to select the "
                                                  "Tessary folder\r\nof your previous installation."});
    // No thread was started, so running() is false.
    EXPECT_FALSE(form.running());
    form.declineForGood();
    // declineForGood ends in reject, which closes the dialog because nothing runs.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(migrationDone(config_.mainSettingsFile));
    // Declining converts nothing.
    EXPECT_FALSE(fs::exists(config_.glossaryFolder + "/medical.xglo"));
}

}  // namespace
}  // namespace tes::migration
