#pragma once
// A temporary user folder made the active configuration, glossary files written as another editor
// would, and a user interface whose answers a test scripts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileList.h"
#include "base/testing/SourceTree.h"
#include "glossary/pool/GlossaryPool.h"
#include "settings/ConfigMessages.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"

namespace tes::testing {

namespace fs = std::filesystem;

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A glossary file as another editor saved it: every line is checked when it is read.
inline std::string xglo(const std::string& type, const std::vector<std::string>& body) {
    std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary type=\"" +
                      type + "\" timestamp=\"12/10/2020 5:44:22 PM\" >\r\n\r\n";
    for (const std::string& line : body) out += line + "\r\n";
    out += "\r\n</glossary>\r\n";
    return out;
}

// Entries "short=long" as data lines inside an entries section.
inline std::string xgloEntries(const std::string& type, const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::vector<std::string>& includes = {}) {
    std::vector<std::string> body = includes;
    body.push_back("<entries>");
    for (const auto& [s, l] : entries) body.push_back("<data short=\"" + s + "\" long=\"" + l + "\" />");
    body.push_back("</entries>");
    return xglo(type, body);
}

inline std::vector<std::string> entriesOf(const glossaryT& glossary) {
    std::vector<std::string> out;
    for (const pairT* p : glossary.pairs.items()) out.push_back(std::string(p->shortForm()) + "=" + p->longForm());
    return out;
}

// Records what the pool shows and answers its questions from a script (No when the script is used up).
class scriptedUi : public glossaryPoolUiT {
public:
    struct shownT {
        std::string kind;  // "error", "question", "warning"
        std::string caption;
        std::string text;
    };
    std::vector<shownT> shown;
    std::deque<bool> answers;
    std::vector<std::string> startupTexts;  // what the start-up window showed, in order
    bool startupVisible = false;
    int busyDepth = 0;
    int busyTimes = 0;

    void showError(const glossaryMessageT& m) override { shown.push_back({"error", m.caption, m.text}); }
    bool askYesNo(const glossaryMessageT& m) override {
        shown.push_back({"question", m.caption, m.text});
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showWarning(const glossaryMessageT& m) override { shown.push_back({"warning", m.caption, m.text}); }
    void showStartupWindow(std::string_view text) override {
        startupVisible = true;
        startupTexts.emplace_back(text);
    }
    void setStartupText(std::string_view text) override {
        if (startupVisible) startupTexts.emplace_back(text);
    }
    void hideStartupWindow() override { startupVisible = false; }
    void setBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) ++busyTimes;
    }

    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.caption);
        return out;
    }
};

// A fresh user folder (Glossary, Settings, Configs, Temp and the settings files), the active
// configuration while the test runs. With the shipped data it starts as a new user's copy.
class userFolderFixture : public ::testing::Test {
protected:
    explicit userFolderFixture(bool shippedData = false) {
        std::string pattern = (fs::temp_directory_path() / "tes-pool-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        user = fs::canonical(pattern).string();
        clearPathCache();
        if (shippedData) fs::copy(testing::sourceTree() / "data", user, fs::copy_options::recursive);
        for (const char* sub : {"Glossary", "Settings", "Configs", "Temp"}) fs::create_directories(user + "/" + sub);
        config = computeConfig({user, "", "", false}, configEnvironmentT{});
        for (const std::string& f : {config.mainSettingsFile, config.userPreferencesFile, config.technicalPreferencesFile})
            if (!fs::exists(f)) writeFile(f, "");
        setActiveConfig(config);
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string& text) {
            configMessages.push_back(caption + ": " + text);
        });
        resetIniSaveReports();
    }
    ~userFolderFixture() override {
        setConfigMessageSink(nullptr);
        resetConfigForTests();
        std::error_code ec;
        fs::remove_all(user, ec);
        clearPathCache();
    }

    // Default settings of this user folder: no phrase expanders, prime included, continuations on.
    poolSettingsT settings() const {
        poolSettingsT s;
        s.folders = glossaryFoldersT::of(config);
        return s;
    }
    std::string glossary(const std::string& name) const { return user + "/Glossary/" + name; }
    std::string writeGlossary(const std::string& name, const std::string& bytes) const {
        writeFile(glossary(name), bytes);
        return glossary(name);
    }
    std::string writeWnp(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const {
        return writeGlossary(name, xgloEntries("W_N_P_GLOSSARY_TYPE", entries));
    }
    std::string settingsText() const { return readFile(config.mainSettingsFile); }

    std::string user;
    tessaryConfigT config;
    std::vector<std::string> configMessages;
};

// Runs the test from another working folder and comes back.
class workingFolder {
public:
    explicit workingFolder(const std::string& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~workingFolder() { fs::current_path(previous_); }
    workingFolder(const workingFolder&) = delete;
    workingFolder& operator=(const workingFolder&) = delete;

private:
    fs::path previous_;
};

}  // namespace tes::testing
