// The client configurator (offscreen): every control writes its key at once; Cancel puts back only
// the keys the dialog changed; the panels follow "Use Tessary"; the preference tabs open by their
// shortcuts; a stored value no list offers is shown as it is; the defaults dialog writes what changed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "host/clientcfg/tests/ClientConfigFixture.h"
#include "host/gui/ClientConfigForm.h"
#include "settings/IniText.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "base/testing/QtTestApp.h"

namespace tes::host {
namespace {

using testing::readBytes;
using testing::writeBytes;

// Each test starts from an empty main settings file in the fixture's folder, made the active
// configuration, and from default options; the destructor undoes both, so no test sees the
// settings or options another left behind.
class ClientConfigFormTest : public testing::clientConfigFixture {
protected:
    ClientConfigFormTest() {
        // An empty file holds no [Default Client Config] keys, so the form falls back on the
        // defaults; one test relies on this to find "Use Tessary" off.
        writeBytes(mainSettings, "");
        tessaryConfigT active;
        active.userFolder = folder.str();
        active.mainSettingsFile = mainSettings;
        setActiveConfig(active);
        mutableOptions() = tessaryOptionsT{};
    }
    ~ClientConfigFormTest() override {
        resetConfigForTests();
        mutableOptions() = tessaryOptionsT{};
    }

    // The form gets two callbacks: one counts each time the client is looked at again, the other
    // counts saves of the defaults dialog. The tests read `changes` and `defaultsSaved` to check
    // how often each ran. It is shown so that visibility checks on its children mean something.
    std::unique_ptr<ClientConfigForm> open() {
        take();
        auto form = std::make_unique<ClientConfigForm>(config, [this] { ++changes; }, [this] { ++defaultsSaved; });
        form->show();
        return form;
    }
    // Matches the whole label text. When no box has that text, the test is marked failed and null
    // comes back.
    static QCheckBox* check(QWidget& form, const char* text) {
        for (QCheckBox* box : form.findChildren<QCheckBox*>())
            if (box->text() == QString::fromUtf8(text)) return box;
        ADD_FAILURE() << "no check box " << text;
        return nullptr;
    }
    // Loads the file again on each call, so it sees what the form has written to disk so far. It
    // gives nullopt when the section or key is absent.
    std::optional<std::string> stored(const std::string& file, const std::string& section, const std::string& key) const {
        return loadIniText(file).read(section, key);
    }

    std::string mainSettings = folder / "Settings/Tessary.ini";
    int changes = 0;
    int defaultsSaved = 0;
};

TEST_F(ClientConfigFormTest, CancelPutsBackOnlyWhatTheDialogChanged) {
    writeBytes(userPref, "[Writer.exe]\r\nUseTessary=Y\r\nNbStationLines=4\r\n[Helper.exe]\r\nActivateLinking=Y\r\n");
    auto form = open();
    ASSERT_EQ(form->windowTitle(), "Client Configurator");
    // Written at once, and the client looked at again after each change.
    check(*form, "Suspend linking")->click();
    // The click is written to the file at once, before either OK or Cancel.
    EXPECT_EQ(stored(userPref, "Helper.exe", "ActivateLinking"), "N");
    check(*form, "Tessary follows application automatically")->click();
    EXPECT_EQ(stored(userPref, "Writer.exe", "PositionTessaryManually"), "Y");
    EXPECT_EQ(changes, 2);
    // Meanwhile the user resizes the station: another part of the program writes the same file.
    ASSERT_TRUE(config.setInteger(clientKeyIdT::NbStationLines, 9));

    form->reject();
    EXPECT_FALSE(form->isVisible());
    // Two clicks made two calls, and Cancel makes the third.
    EXPECT_EQ(changes, 3);  // the client is looked at once more, with the old values
    EXPECT_EQ(stored(userPref, "Helper.exe", "ActivateLinking"), "Y");
    // A key the dialog added, and that was absent before, is removed outright rather than set to
    // N.
    EXPECT_EQ(stored(userPref, "Writer.exe", "PositionTessaryManually"), std::nullopt);
    EXPECT_EQ(stored(userPref, "Writer.exe", "NbStationLines"), "9");
    // The copies made at opening hold the files as they were then.
    EXPECT_EQ(readBytes(folder / "Settings/UserPref.old"),
              "[Writer.exe]\r\nUseTessary=Y\r\nNbStationLines=4\r\n[Helper.exe]\r\nActivateLinking=Y\r\n");
}

TEST_F(ClientConfigFormTest, OkKeepsTheChangesAndThePanelsFollowTheSwitches) {
    auto form = open();
    QCheckBox* use = check(*form, "Use Tessary with this application");
    QCheckBox* dock = check(*form, "Dock to current window:");
    const auto panels = form->findChildren<QGroupBox*>();
    ASSERT_EQ(panels.size(), 3);
    ASSERT_FALSE(use->isChecked());  // [Default Client Config] "Use Tessary" is N here
    // Each of the three panels stays hidden while "Use Tessary" is off.
    for (QGroupBox* panel : panels) EXPECT_FALSE(panel->isVisible()) << panel->title().toStdString();
    use->click();
    EXPECT_EQ(stored(userPref, "Writer.exe", "UseTessary"), "Y");
    for (QGroupBox* panel : panels) EXPECT_TRUE(panel->isVisible()) << panel->title().toStdString();
    // Docking can be chosen only while automatic following is off; the next click turns following
    // on and disables it.
    EXPECT_TRUE(dock->isEnabled());
    check(*form, "Tessary follows application automatically")->click();
    EXPECT_FALSE(dock->isEnabled());
    form->accept();
    EXPECT_EQ(stored(userPref, "Writer.exe", "PositionTessaryManually"), "Y");
    EXPECT_EQ(stored(userPref, "Writer.exe", "UseTessary"), "Y");
}

TEST_F(ClientConfigFormTest, ThePreferenceTabsOpenByTheirShortcuts) {
    auto form = open();
    auto* tabs = form->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isVisible());
    // Window shortcuts only reach an active window, so the test waits for activation before it
    // sends keys.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Ctrl+Alt+U shows the hidden tabs on the first page, and Ctrl+Shift+T then switches to the
    // second.
    QTest::keyClick(form.get(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(ClientConfigFormTest, AThresholdNoListOffersIsShownAsStoredAndNotWritten) {
    writeBytes(userPref, "[Helper.exe]\r\nCopyPasteLevel=100000\r\n");
    auto form = open();
    form->showUserPreferences();
    QComboBox* threshold = nullptr;
    for (QComboBox* box : form->findChildren<QComboBox*>())
        if (box->findData(65536) >= 0) threshold = box;
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->currentText(), "100000");
    // 100000 is not among the offered values. It is added as an extra item, and being larger than
    // 65536 it goes last.
    EXPECT_EQ(threshold->currentIndex(), threshold->count() - 1);  // in order, after 65536
    form->reject();
    // The file is byte-for-byte as written. Showing the odd value did not rewrite it, and neither
    // did Cancel.
    EXPECT_EQ(readBytes(userPref), "[Helper.exe]\r\nCopyPasteLevel=100000\r\n");
}

TEST_F(ClientConfigFormTest, TheDefaultsDialogWritesOnlyWhatTheUserChanged) {
    auto form = open();
    // runDialog stands in for running the modal dialog: the test edits the controls and returns
    // the dialog's result code. Controls are found by object names equal to their labels.
    form->runDialog = [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Client Application Default Configuration");
        auto* alignment = dialog.findChild<QComboBox*>("Station alignment:");
        EXPECT_NE(alignment, nullptr);
        if (alignment != nullptr) alignment->setCurrentIndex(alignment->findText("Right middle"));
        auto* lines = dialog.findChild<QSpinBox*>("Glossary table lines:");
        EXPECT_NE(lines, nullptr);
        if (lines != nullptr) lines->setValue(12);
        // The table orders are offered in words.
        auto* order = dialog.findChild<QComboBox*>("Station table order:");
        EXPECT_NE(order, nullptr);
        EXPECT_EQ(order != nullptr ? order->itemText(4) : QString(), "Glossary, Phrase, Word");
        return static_cast<int>(QDialog::Accepted);
    };
    form->openDefaults();
    EXPECT_EQ(defaultsSaved, 1);
    const iniTextT ini = loadIniText(mainSettings);
    // The chosen "Right middle" is stored as the number 8.
    EXPECT_EQ(ini.read("Default Client Config", "Station alignment"), "8");
    EXPECT_EQ(ini.read("Default Client Config", "Nb glossary table Lines"), "12");
    // Exactly two keys: fields the user left alone are not written.
    EXPECT_EQ(ini.keyNames("Default Client Config").size(), 2u);
    // The in-memory options follow the file.
    EXPECT_EQ(options().defaultClientConfig.stationAlignment, 8);

    // Cancelled: nothing written.
    form->runDialog = [](QDialog& dialog) {
        if (auto* lines = dialog.findChild<QSpinBox*>("Station lines:")) lines->setValue(3);
        return static_cast<int>(QDialog::Rejected);
    };
    form->openDefaults();
    // A rejected dialog neither calls the save callback nor writes the changed value.
    EXPECT_EQ(defaultsSaved, 1);
    EXPECT_EQ(loadIniText(mainSettings).read("Default Client Config", "Nb station Lines"), std::nullopt);
}

}  // namespace
}  // namespace tes::host
