#pragma once
// RTF reading and writing over the rich-document model.
//
// The reader takes RTF from other programs (the clipboard, glossary files) and so never trusts it:
// group nesting is bounded, every count read from the input is checked, binary data is skipped without
// reading past the end, and truncated or garbled input gives whatever text was read up to the damage.
#include <string>
#include <string_view>

#include "richtext/RichDocument.h"

namespace tes {

struct RtfReadResult {
    RichDocument document;
    // The input began with "{\rtf"; otherwise the document holds the input as plain program text.
    bool isRtf = false;
    // The outermost group was closed: the input was not cut short.
    bool complete = false;
};

// True when text begins with "{\rtf" (letters in any case).
bool looksLikeRtf(std::string_view text);

// Reads RTF. Text is decoded as code page 1252 whatever \ansicpg says (other code pages give the
// same characters as 1252 would, never a failure); \uN characters are kept exactly. A trailing \par
// closes the last paragraph and does not open an empty one.
RtfReadResult readRtf(std::string_view rtf);

// The text of RTF with line ends made CR LF (non-RTF input is taken as plain program text).
std::u16string rtfToPlainText(std::string_view rtf);

struct RtfWriteOptions {
    // Font \f0, the default font, used for text whose format names no font.
    std::u16string defaultFontName = u"Arial";
};

// Writes the document as RTF that word processors read: {\rtf1\ansi\ansicpg1252\deff0 with font and
// colour tables; 7-bit ASCII only (other characters as \'hh in code page 1252 or as \uN?).
std::string writeRtf(const RichDocument& document, const RtfWriteOptions& options = {});

}  // namespace tes
