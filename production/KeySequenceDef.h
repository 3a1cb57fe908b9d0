#pragma once
// A token of the long-form command language (`keySequenceT`) and the writers that put keys and
// commands back into long-form text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes {

// A repeat count above this is read as this: a key combination is never played more often.
inline constexpr int kMaxRepeatCount = 10000;

// Value of a variable by name, or nothing when there is no such variable.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// One token: a run of text, a line break, a key combination or a command. It points into the text it
// was read from, which must outlive it (the parser keeps its own copy of the text).
struct keySequenceT {
    std::vector<const keyDefT*> items;  // references into the key table (or the parser-only records)
    int repeatCount = 1;
    std::size_t tokenStart = 0;  // token span in the source text
    std::size_t tokenEnd = 0;
    std::size_t contentStart = 0;  // command content, CHARACTER_KEY character or TEXT_KEY text
    std::size_t contentLength = 0;
    std::string_view source;  // the whole source text

    // Class of the only item; several items give Keyboard when all are keyboard keys, else None.
    KeyClass keyClass() const;
    const keyDefT& first() const { return *items.front(); }
    std::uint8_t kind() const { return items.empty() ? 0 : items.front()->kind; }
    std::uint8_t subKind() const { return items.empty() ? 0 : items.front()->subKind; }

    std::string_view sourceText() const { return source.substr(tokenStart, tokenEnd - tokenStart); }
    std::string_view content() const { return source.substr(contentStart, contentLength); }
    // The content with every variable reference "$(name)" replaced.
    std::string resolvedContent(const VariableLookup& lookup) const;
    // Named arguments of a command's content (empty for other tokens).
    keyArgsT arguments() const;
    // The content of a command with named arguments pretty-printed when it is wholly such a list;
    // otherwise the content as it stands.
    std::string formattedContent() const;
    // The token written back: text and line breaks as they stand, key combinations with normalised
    // modifiers, commands with the writer (arguments pretty-printed).
    std::string canonicalText() const;
};

// "{" name "}" or "{" name " " count "}" for a count other than 1 (a negative count counts as 0).
std::string writeKey(std::string_view name, int count = 1);

// "{" name "}" for a command without content; otherwise "{" name "}" content "{/" name "}". A name
// that takes content always gets its closing tag, so an empty content reads back as the same
// command. Every line break of the result (CR LF or CR) becomes LF.
std::string writeCommand(std::string_view name, std::string_view content = {});

// The modifiers "Ctrl", "Alt", "WinL", "Shift" as set, then the key name, inside write key. Empty for
// an empty name and for a one-character name without Ctrl, Alt or Win (that is plain text).
std::string writeCombination(KeyModifiers modifiers, std::string_view keyName);

// The key-name normalizer of hotkey short forms: the text read as one key combination (without
// braces) and written back as the keyboard hook names keys ("ctrl shift X" gives "Ctrl Shift x").
// Empty when the text is not one combination of modifiers and one other key or character, or when
// that combination would be plain text.
std::string normalizeKeyCombination(std::string_view text);

// Replaces "$(" name ")" (name of ASCII letters, digits, hyphens and underscores) by the variable's
// value; a reference to an unknown or empty name stays as written.
std::string resolveVariableReferences(std::string_view text, const VariableLookup& lookup);

// CR LF and lone CR become LF.
std::string toLfLineBreaks(std::string_view text);

}  // namespace tes
