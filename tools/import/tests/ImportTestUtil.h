/*
 * Gives each test a fresh folder under the temp directory, named after the test and removed before
 * and after it, plus an import environment whose warnings go to a recordingPrompt and whose short
 * forms come from shortFormComputerT rules. SetUp must run before any other helper, since write,
 * path and entriesOf all build on folder_. write and path place files in that folder, readText
 * reads a file back byte for byte, and entriesOf loads a written glossary and flattens its pairs
 * to strings that tests compare with expected lists.
 */
#pragma once
// A private folder per test, the import environment of the tests and the entries of a written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glossary/GlossaryParse_xglo.h"
#include "glossary/maint/ShortFormRules.h"
#include "tools/import/Converter.h"

namespace tes::import::testing {

// Records the warnings.
class recordingPrompt : public importPromptT {
public:
    // Caption and text are joined with a newline, so a test states each warning as one string,
    // e.g. "Importer\nUnknown foreign source".
    void warning(const std::string& caption, const std::string& text) override {
        warnings.push_back(caption + "\n" + text);
    }
    std::vector<std::string> warnings;
};

class importTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps each test's folder apart, and the remove_all that follows clears
        // whatever an earlier run of the same test left there.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tes-import-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        env_.prompt = &prompt_;
        env_.glossary.userFolder = folder_.string();
        // The second argument of compute is passed empty, and rules_ is built with two callbacks
        // that return nullptr, so the short forms depend only on the long form.
        env_.shortFormOf = [this](std::string_view longForm) { return rules_.compute(longForm, {}).shortForm; };
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder_ / name).string();
        // Binary mode writes the fixture bytes unchanged, with no line-ending translation, which
        // the binary formats and byte-exact expectations need.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string readText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // "short|long" or "short|long|display" in collection order; empty when the file cannot be loaded.
    std::vector<std::string> entriesOf(const std::string& file) const {
        glossaryT glossary(file);
        glossaryContextT context;
        context.userFolder = folder_.string();
        // A failed load gives the single marker "(not loaded)" rather than an empty list, so a
        // missing or broken file never matches an expected empty list.
        if (!loadGlossary(glossary, context)) return {"(not loaded)"};
        std::vector<std::string> out;
        for (const pairT* p : glossary.pairs.items()) {
            std::string e = std::string(p->shortView()) + "|" + std::string(p->longView());
            // The third field is added only when the pair has a display form; otherwise the entry
            // stays "short|long".
            if (p->displayForm() != nullptr) e += "|" + std::string(p->displayView());
            out.push_back(e);
        }
        return out;
    }

    std::filesystem::path folder_;
    recordingPrompt prompt_;
    importEnvironmentT env_;
    shortFormComputerT rules_{[] { return nullptr; }, [] { return nullptr; }};
};

}  // namespace tes::import::testing
