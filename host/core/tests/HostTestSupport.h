#pragma once
// A user folder for a test: a copy of the shipped data folder in a temporary folder, with settings
// and glossaries added, removed at the end.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

#include "base/Text.h"
#include "base/Xml.h"
#include "settings/FirstUse.h"
#include "settings/TesConfig.h"

namespace tes::host::testing {

class TestUserFolder {
public:
    TestUserFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tes-host-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        copyReportT report;
        copyMissingFiles(configEnvironment().dataFolder, fromUtf8(path_.string()), report);
    }
    ~TestUserFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestUserFolder(const TestUserFolder&) = delete;
    TestUserFolder& operator=(const TestUserFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Appends lines (UTF-8) to a settings file of the folder ("Settings/UserPref.ini", "TechPref.ini").
    void append(const std::string& file, const std::string& text) {
        std::ofstream out(path_ / file, std::ios::app | std::ios::binary);
        out << "\n" << text << "\n";
    }

    // Writes a words-and-phrases glossary into the Glossary folder; forms are program text.
    std::string writeGlossary(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
            "<glossary type=\"W_N_P_GLOSSARY_TYPE\" timestamp=\"6/1/2025 12:00:00 PM\" >\n<entries>\n";
        for (const auto& [shortForm, longForm] : entries)
            text += "<data short=\"" + xmlEscape(shortForm) + "\" long=\"" + xmlEscape(longForm) +
                    "\" />\n";
        text += "</entries>\n</glossary>\n";
        const std::filesystem::path file = path_ / "Glossary" / (name + ".xglo");
        std::ofstream out(file, std::ios::binary);
        out << text;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace tes::host::testing
