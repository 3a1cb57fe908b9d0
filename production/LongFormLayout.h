#pragma once
// What the long-form editor computes from the text it shows, without Qt: the token
// spans it colours and protects, the canonical one-token-per-line layout (Prettify) and the coloured
// HTML of a selection (one of the three copy formats).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "production/KeyDef.h"

namespace tes {

// How a token is coloured.
enum class tokenColorT : std::uint8_t {
    None,          // no class, line breaks: the control's default
    String,        // plain text
    HardwareKey,   // a keyboard key, one key
    CompoundKey,   // a keyboard key with modifiers or several keys
    Meta,          // a command (its content: MetaData)
    MetaData,
    DateTime,      // a date-time token (its content: DateTimeData)
    DateTimeData,
    Directive,
    Wrap,
};

// One token of a long form, in byte offsets of the program text it was parsed from.
struct tokenSpanT {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t contentStart = 0;  // a command with content: its content; else start..start
    std::size_t contentEnd = 0;
    KeyClass keyClass = KeyClass::None;
    tokenColorT color = tokenColorT::None;
    tokenColorT contentColor = tokenColorT::None;
    bool withContent = false;  // a single command with content (coloured in three parts)
    bool richContent = false;  // PasteRichText: its content keeps its own formatting
    std::uint8_t kind = 0;
    // Tokens of classes 0, 1, 4, 5 and 6 may not be cut; plain text and keyboard keys may.
    bool isProtected() const {
        return keyClass != KeyClass::String && keyClass != KeyClass::Keyboard;
    }
};

// Every token of the text, in order (line breaks are made LF by the caller).
std::vector<tokenSpanT> longFormSpans(std::string_view text);

// The canonical layout (Prettify): one token per line, runs of white space at the ends
// of text turned into keys, equal neighbouring keys merged, adjacent texts joined with {Wrap}.
std::string prettifyLongForm(std::string_view longForm);

// Font and colours of the HTML rendering ([Viewer] settings; colours as 0x00BBGGRR).
struct longFormStyleT {
    std::string fontName = "Arial";
    int fontSize = 10;
    bool bold = false;
    std::uint32_t stringKey = 0x000000;
    std::uint32_t hardwareKey = 0xFF0000;
    std::uint32_t compoundKey = 0x800080;
    std::uint32_t metaKey = 0x008080;
    std::uint32_t metaKeyData = 0x595900;
    std::uint32_t dateTimeKey = 0x008000;
    std::uint32_t dateTimeKeyData = 0x008000;
    std::uint32_t directiveKey = 0x808080;
    std::uint32_t wrapKey = 0xE4CCB8;

    std::uint32_t colorOf(tokenColorT color) const;
};

// The coloured HTML of a long form (program text) as the editor renders a copied selection. Every
// text that reaches the HTML is escaped, key tokens included ("<Tab>" stays visible).
std::string longFormHtml(std::string_view longForm, const longFormStyleT& style);
// UTF-8, then & " ' < > as references.
std::string escapeHtmlText(std::string_view programText);

}  // namespace tes
