#pragma once
// The text of documents that need another program: PDF (pdftotext), DOCX (docx2txt), ODT (odt2txt),
// DOC (catdoc) and XLS (xls2csv). Each runs without a shell, the document path as one argument,
// with a time limit and its output bounded; what it printed is decoded as plain text.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tes::compiler {

inline constexpr std::size_t maxExtractedBytes = std::size_t{256} << 20;
inline constexpr std::chrono::seconds extractionTimeLimit{60};

// The file name's extension in lower case, empty when it has none.
std::string lowerExtension(const std::string& fileName);

// The program and arguments that print a document's text, by its extension; nothing for a document
// read directly (text, RTF, HTML).
std::optional<std::vector<std::string>> extractorCommand(const std::string& fileName);

struct extractionT {
    bool ok = false;
    std::string output;  // at most the limit
    std::string error;   // why it failed
};
// Runs the command and collects its standard output; the process is killed at the time limit or
// once the output passes the limit (the output is then cut there).
extractionT runExtractor(const std::vector<std::string>& command, std::size_t maxBytes = maxExtractedBytes,
                         std::chrono::milliseconds timeLimit = extractionTimeLimit);

}  // namespace tes::compiler
