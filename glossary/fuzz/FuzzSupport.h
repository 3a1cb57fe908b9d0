#pragma once
// What the glossary fuzz targets share: a prompt that answers every question Yes, so that reading
// goes on to the end, and a private temporary folder made once per process.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "glossary/GlossaryEnv.h"

namespace tes::fuzzing {

class yesPrompt : public glossaryPromptT {
public:
    void showError(const glossaryMessageT&) override {}
    bool askYesNo(const glossaryMessageT&) override { return true; }
};

// A new folder (mode 0700) under the temporary folder, its name starting with the prefix.
inline std::filesystem::path makePrivateFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

}  // namespace tes::fuzzing
