/*
 * Writes parsed tokens back as long-form text and resolves their content. keySequenceT reads its
 * span and items from the source text. canonicalText dispatches on the key class to the
 * combination layout or to writeCommand. normalizeKeyCombination wraps a text in braces, parses it
 * with parseKeyToken and rebuilds it with writeCombination. resolveVariableReferences and
 * toLfLineBreaks are single passes over a string, used by resolvedContent and writeCommand.
 */
#include "production/KeySequenceDef.h"

#include <algorithm>

#include "base/Case.h"
#include "production/KeyParse.h"

namespace tes {
namespace {

bool isReferenceNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// The modifiers held by a combination's items, whatever side they name.
KeyModifiers modifiersOf(const keySequenceT& token) {
    KeyModifiers m;
    for (const keyDefT* item : token.items) {
        switch (item->kind) {
        case CONTROL_KEY: m.ctrl = true; break;
        case ALT_KEY: m.alt = true; break;
        case WINDOWS_KEY: m.win = true; break;
        case SHIFT_KEY: m.shift = true; break;
        default: break;
        }
    }
    return m;
}

// Modifiers come out in one fixed order whatever order the source used, each followed by a space,
// and Win is always written as WinL.
void appendModifiers(std::string& out, KeyModifiers m) {
    if (m.ctrl) out += "Ctrl ";
    if (m.alt) out += "Alt ";
    if (m.win) out += "WinL ";
    if (m.shift) out += "Shift ";
}

}  // namespace

KeyClass keySequenceT::keyClass() const {
    if (items.empty()) return KeyClass::None;
    if (items.size() == 1) return items.front()->keyClass();
    for (const keyDefT* item : items)
        if (item->keyClass() != KeyClass::Keyboard) return KeyClass::None;
    return KeyClass::Keyboard;
}

std::string keySequenceT::resolvedContent(const VariableLookup& lookup) const {
    return resolveVariableReferences(content(), lookup);
}

keyArgsT keySequenceT::arguments() const {
    // Only meta-class commands carry arguments.
    if (keyClass() != KeyClass::Meta) return {};
    return commandArguments(first(), content());
}

std::string keySequenceT::formattedContent() const {
    // Pretty-printing needs a name that takes named arguments and content that parses completely
    // into a non-empty list; otherwise the content is kept verbatim.
    if (keyClass() == KeyClass::Meta && first().namedArguments) {
        const keyArgsT args = keyArgsT::parse(content());
        if (args.complete() && !args.empty()) return args.writePretty();
    }
    return std::string(content());
}

std::string keySequenceT::canonicalText() const {
    switch (keyClass()) {
    case KeyClass::Keyboard: {
        std::string out = "{";
        // Items [Shift, Ctrl, K] with a count of 2 become "{Ctrl Shift K 2}": modifiers first,
        // then the other items, then the count, each followed by a space whose last one is turned
        // into the closing brace.
        appendModifiers(out, modifiersOf(*this));
        for (const keyDefT* item : items) {
            if (isModifierKey(*item)) continue;
            // A character key writes the character it holds, not its record's name.
            if (item->kind == CHARACTER_KEY)
                out += content();
            else
                out += item->name;
            out += ' ';
        }
        // Keeps a count of 0: "{Backspace 0}" produces nothing, "{Backspace}" one.
        if (repeatCount != 1) {
            out += std::to_string(std::max(repeatCount, 0));
            out += ' ';
        }
        out.back() = '}';
        return out;
    }
    case KeyClass::Meta: return writeCommand(first().name, formattedContent());
    case KeyClass::DateTime:
    case KeyClass::Directive: return writeCommand(first().name, content());
    case KeyClass::None:
    case KeyClass::LineBreak:
    case KeyClass::String: break;
    }
    // Text, line breaks and unclassified tokens are written back as their source span.
    return std::string(sourceText());
}

std::string writeKey(std::string_view name, int count) {
    std::string out = "{";
    out += name;
    if (count != 1) {
        out += ' ';
        // A count of -3 is written as "{name 0}".
        out += std::to_string(std::max(count, 0));
    }
    out += '}';
    return out;
}

std::string writeCommand(std::string_view name, std::string_view content) {
    const keyDefT* def = findKeyName(name);
    const bool takesContent = def != nullptr && def->takesContent;
    std::string out = "{";
    out += name;
    out += '}';
    // A name that takes no content and has empty content gets the short form, left without
    // line-break conversion.
    if (content.empty() && !takesContent) return out;
    out += content;
    out += "{/";
    out += name;
    out += '}';
    return toLfLineBreaks(out);
}

std::string writeCombination(KeyModifiers modifiers, std::string_view keyName) {
    if (keyName.empty()) return {};
    // Shift alone with one character just types that character, so no combination is written.
    if (keyName.size() == 1 && !modifiers.ctrl && !modifiers.alt && !modifiers.win) return {};
    std::string out = "{";
    appendModifiers(out, modifiers);
    out += keyName;
    out += '}';
    return out;
}

std::string normalizeKeyCombination(std::string_view text) {
    std::string braced = "{";
    braced += text;
    braced += '}';
    // The braces let the token parser read the text; the token must use the whole string, be all
    // keyboard keys and have a repeat count of 1.
    const auto token = parseKeyToken(braced, 0);
    if (!token || token->tokenEnd != braced.size() || token->keyClass() != KeyClass::Keyboard ||
        token->repeatCount != 1)
        return {};
    const KeyModifiers modifiers = modifiersOf(*token);
    std::string keyName;
    int others = 0;
    for (const keyDefT* item : token->items) {
        if (isModifierKey(*item)) continue;
        ++others;
        // A character is lowered with lower1252, so a trailing X becomes x, while key names keep
        // the table's spelling.
        if (item->kind == CHARACTER_KEY)
            keyName = std::string(1, lower1252(token->content().front()));
        else
            keyName = std::string(item->name);
        // A lone-modifier name stands alone.
        if (item->kind == LONE_MODIFIER_KEY && token->items.size() != 1) return {};
    }
    if (others != 1) return {};
    std::string written = writeCombination(modifiers, keyName);
    if (written.empty()) return {};
    // Dropping the first and last characters removes the braces that writeCombination added.
    return written.substr(1, written.size() - 2);
}

std::string resolveVariableReferences(std::string_view text, const VariableLookup& lookup) {
    std::size_t at = text.find("$(");
    if (at == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    // With x giving "1", "a$(x)b" becomes "a1b": the "a" before the reference is appended, then
    // the value, and copied moves past ")" so the "b" is appended at the end.
    while (at != std::string_view::npos) {
        std::size_t end = at + 2;
        while (end < text.size() && isReferenceNameChar(text[end])) ++end;
        // A reference needs a name of at least one character, a closing parenthesis and a set
        // lookup; a lookup that returns nothing also leaves the reference as written.
        if (end > at + 2 && end < text.size() && text[end] == ')' && lookup) {
            if (auto value = lookup(text.substr(at + 2, end - at - 2))) {
                out.append(text.substr(copied, at - copied));
                out += *value;
                copied = end + 1;
                at = text.find("$(", copied);
                continue;
            }
        }
        // Unknown: keep the "$" and go on after it.
        at = text.find("$(", at + 1);
    }
    out.append(text.substr(copied));
    return out;
}

std::string toLfLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // A CR LF pair consumes both characters for a single LF.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tes
