#pragma once
// The text of a document for the compiler, as program text (Windows-1252 with references).
#include <string>
#include <string_view>

namespace tes::compiler {

// Plain text as its bytes say: UTF-8 (with or without its mark) or UTF-16 after its byte-order mark,
// every character kept (those beyond Windows-1252 as references); anything else read as Windows-1252.
std::string decodeText(std::string_view bytes);

// The text of a file by its extension: PDF, DOCX, ODT, DOC and XLS through their extractors, RTF and
// HTML through their readers, every other file as plain text. Empty when the file cannot be read.
std::string documentText(const std::string& fileName);

}  // namespace tes::compiler
