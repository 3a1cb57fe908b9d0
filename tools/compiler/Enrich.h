#pragma once
// Enrichment from the clipboard: the filters an EnrichGlossary command asks for, the checks of the
// target and the input, and the clipboard's text as the file the compiler reads for as long as the
// job runs.
#include <optional>
#include <string>
#include <string_view>

#include "settings/TesOptions.h"

namespace tes::compiler {

// The command's arguments "minFrequencyWords", "minLenWords", "maxLenWords", "maxAllowedCharKind",
// "minFrequencyPhrases", "minLenPhrases", "maxLenPhrases"; a missing one has the clipboard panel's
// default.
compilationSettingsT enrichSettings(std::string_view arguments);

struct enrichProblemT {
    std::string caption;
    std::string text;
};
// Why the target cannot be enriched from that clipboard text, if it cannot: a read-only target, a
// target that is not a words-and-phrases glossary, or no text.
std::optional<enrichProblemT> enrichProblem(const std::string& targetFile, std::string_view clipboardText);

// "clipboardText.txt" in the folder, holding the text while the object lives; removed after.
class clipboardTextFileT {
public:
    clipboardTextFileT(const std::string& tempFolder, std::string_view text);
    ~clipboardTextFileT();
    clipboardTextFileT(const clipboardTextFileT&) = delete;
    clipboardTextFileT& operator=(const clipboardTextFileT&) = delete;

    const std::string& path() const { return path_; }
    bool written() const { return written_; }

private:
    std::string path_;
    bool written_ = false;
};

}  // namespace tes::compiler
