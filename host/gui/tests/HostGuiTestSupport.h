#pragma once
// What the host's widget tests share: one QApplication for the program, and a main settings file
// of their own in a temporary user folder, read into the options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/testing/QtTestApp.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "settings/tests/TempFolder.h"

namespace tes::host::guitest {

// Saves a picture of a window under TESSARY_SCREENSHOTS (when set), for a look at it.
inline void saveScreenshot(QWidget& window, const std::string& name) {
    const char* folder = std::getenv("TESSARY_SCREENSHOTS");
    if (folder == nullptr) return;
    std::filesystem::create_directories(folder);
    window.adjustSize();
    const std::string file = std::string(folder) + "/" + name + ".png";
    EXPECT_TRUE(window.grab().save(QString::fromStdString(file))) << file;
}

// A main settings file with the given text, active for the test.
class settingsFileTest : public ::testing::Test {
protected:
    void useSettings(const std::string& text) {
        file_ = tmp_ / "Tessary.ini";
        testing::writeBytes(file_, text);
        tessaryConfigT config;
        config.userFolder = tmp_.str();
        config.mainSettingsFile = file_;
        setActiveConfig(config);
        resetIniSaveReports();
        readAllOptions();
    }
    void SetUp() override { useSettings(""); }
    void TearDown() override {
        resetConfigForTests();
        resetIniSaveReports();
    }
    // A key as the file holds it now (nullopt when it is not there).
    std::optional<std::string> stored(std::string_view section, std::string_view key) const {
        return loadIniText(file_).read(section, key);
    }

    testing::tempFolderT tmp_;
    std::string file_;
};

}  // namespace tes::host::guitest
