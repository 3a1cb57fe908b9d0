/*
 * Turns ShortCut long forms into command-language text, with one function per file layout.
 * translateShortCutBiosKeys copies bytes through and writes three control bytes as named keys. It
 * reads a zero byte as the prefix of an extended code, which biosKey turns into a key combination.
 * translateShortCutVirtualKeys reads bytes as virtual keys: prefix bytes set modifiers for the
 * next key only, and each key becomes either a plain character or a named combination. Both
 * functions build combinations through writeCombination and keyNameOf.
 */
#include "tools/import/ShortCut_translator.h"

#include <cstdint>

#include "production/KeyDef.h"
#include "production/KeySequenceDef.h"
#include "tools/import/TextFormats.h"

namespace tes::import {
namespace {

// Virtual-key code of F1; functionKey's arithmetic takes F2 to F12 as the codes that follow it.
constexpr int vkF1 = 112;

std::string combination(KeyModifiers modifiers, int virtualKey) {
    return writeCombination(modifiers, keyNameOf(virtualKey, false));
}
std::string combination(KeyModifiers modifiers, char character) {
    return writeCombination(modifiers, std::string(1, character));
}

// Function keys F1 to F12 from the codes of F1 to F10 and those of F11 and F12.
int functionKey(std::uint8_t code, std::uint8_t f1, std::uint8_t f11) {
    // functionKey(61, 59, 133) gives 114, which is F3, and functionKey(134, 59, 133) gives 123,
    // which is F12. A code outside both ranges gives 0, which the callers' if-initializers read as
    // no match.
    if (code >= f1 && code < f1 + 10) return vkF1 + (code - f1);
    if (code == f11 || code == f11 + 1) return vkF1 + 10 + (code - f11);
    return 0;
}

// The key combination of an extended BIOS key code, empty for codes without one.
std::string biosKey(std::uint8_t code) {
    static constexpr std::string_view row1 = "qwertyuiop[]";
    static constexpr std::string_view row2 = "asdfghjkl;'`";
    static constexpr std::string_view row3 = "\\zxcvbnm,./";
    static constexpr std::string_view digitRow = "1234567890-=";
    const KeyModifiers none{};
    const KeyModifiers alt{.alt = true};
    const KeyModifiers ctrl{.ctrl = true};
    const KeyModifiers shift{.shift = true};
    // Each key row is indexed from its first code: 16 gives Alt q, 30 gives Alt a and 120 gives
    // Alt 1.
    if (code >= 16 && code <= 27) return combination(alt, row1[code - 16]);
    if (code >= 30 && code <= 41) return combination(alt, row2[code - 30]);
    if (code >= 43 && code <= 53) return combination(alt, row3[code - 43]);
    if (code >= 120 && code <= 131) return combination(alt, digitRow[code - 120]);
    // Four banks of function keys (plain, Shift, Ctrl and Alt), each with its own F1 and F11
    // codes.
    if (const int f = functionKey(code, 59, 133)) return combination(none, f);
    if (const int f = functionKey(code, 84, 135)) return combination(shift, f);
    if (const int f = functionKey(code, 94, 137)) return combination(ctrl, f);
    if (const int f = functionKey(code, 104, 139)) return combination(alt, f);
    switch (code) {
    case 71: return combination(none, 36);   // Home
    case 72: return combination(none, 38);   // Up
    case 73: return combination(none, 33);   // PageUp
    case 75: return combination(none, 37);   // Left
    case 77: return combination(none, 39);   // Right
    case 79: return combination(none, 35);   // End
    case 80: return combination(none, 40);   // Down
    case 81: return combination(none, 34);   // PageDown
    case 82: return combination(none, 45);   // Insert
    case 83: return combination(none, 46);   // Delete
    case 115: return combination(ctrl, 37);  // Left
    case 116: return combination(ctrl, 39);  // Right
    case 117: return combination(ctrl, 35);  // End
    case 118: return combination(ctrl, 34);  // PageDown
    case 119: return combination(ctrl, 36);  // Home
    case 132: return combination(ctrl, 33);  // PageUp
    // A code without a combination gives an empty string, so that key is dropped.
    default: return {};
    }
}

// The US-layout character of a punctuation key, plain and shifted.
char usPunctuation(std::uint8_t code, bool shifted) {
    static constexpr struct {
        std::uint8_t code;
        char plain;
        char shifted;
    } keys[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'},
                {191, '/', '?'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}};
    // Only the ten listed codes count as punctuation; 0 tells the caller to try other kinds of
    // key.
    for (const auto& key : keys)
        if (key.code == code) return shifted ? key.shifted : key.plain;
    return 0;
}

}  // namespace

std::string translateShortCutBiosKeys(std::string_view longForm) {
    std::string out;
    for (std::size_t i = 0; i < longForm.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(longForm[i]);
        switch (byte) {
        case 8: out += "{Backspace}"; break;
        case 22: out += "{Ctrl V}"; break;
        case 27: out += "{Escape}"; break;
        // A zero byte introduces an extended code in the next byte, and both bytes are consumed; a
        // zero at the very end is dropped.
        case 0:
            if (i + 1 < longForm.size()) out += biosKey(static_cast<std::uint8_t>(longForm[++i]));
            break;
        // Every other byte, including other control bytes, is copied unchanged.
        default: out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

std::string translateShortCutVirtualKeys(std::string_view longForm) {
    std::string out;
    KeyModifiers modifiers;
    for (const char c : longForm) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
        // Prefix bytes add modifiers and write nothing; 7 sets Ctrl and Alt together.
        case 2: modifiers.shift = true; continue;
        case 3: modifiers.ctrl = true; continue;
        case 4: modifiers.alt = true; continue;
        case 7: modifiers.ctrl = modifiers.alt = true; continue;
        default: break;
        }
        const bool ctrlOrAlt = modifiers.ctrl || modifiers.alt;
        const bool anyModifier = ctrlOrAlt || modifiers.shift;
        const bool shiftAlone = modifiers.shift && !ctrlOrAlt;
        std::string keyName;  // a named key
        char character = 0;   // or a character
        // Tab, Enter and Space stay characters unless a modifier is set; with one, they become
        // named keys.
        if (byte == 9 || byte == 13 || byte == 32) {
            if (anyModifier)
                keyName = keyNameOf(byte, false);
            else
                character = static_cast<char>(byte);
        } else if (byte >= '0' && byte <= '9') {
            // A digit with Ctrl or Alt becomes a key name. With Shift alone it becomes the US
            // shifted symbol, so Shift with '2' gives '@'.
            if (ctrlOrAlt)
                keyName = std::string(1, static_cast<char>(byte));
            else
                character = shiftAlone ? ")!@#$%^&*("[byte - '0'] : static_cast<char>(byte);
        } else if (byte >= 'A' && byte <= 'Z') {
            // Letters arrive in upper case. Shift alone keeps them upper and no modifier lowers
            // them. Ctrl or Alt makes a lower-case key name that is written with all set
            // modifiers, Shift included.
            if (ctrlOrAlt)
                keyName = std::string(1, static_cast<char>(byte - 'A' + 'a'));
            else
                character = shiftAlone ? static_cast<char>(byte) : static_cast<char>(byte - 'A' + 'a');
        } else if (const char punctuation = usPunctuation(byte, modifiers.shift)) {
            character = punctuation;
            if (ctrlOrAlt) {
                out += combination({.ctrl = modifiers.ctrl, .alt = modifiers.alt}, punctuation);
                character = 0;
            }
        } else {
            // Any other byte is looked up as a named key; an empty name writes nothing.
            keyName = keyNameOf(byte, false);
        }
        if (!keyName.empty())
            out += writeCombination(modifiers, keyName);
        else if (character != 0)
            out.push_back(character);
        // Modifiers apply to one key only.
        modifiers = {};
    }
    // Any "{PG DN}" or "{PG UP}" in the result, in any case, is rewritten to the PageDown and
    // PageUp names.
    out = replaceAllIgnoringCase(out, "{PG DN}", "{PageDown}");
    return replaceAllIgnoringCase(out, "{PG UP}", "{PageUp}");
}

}  // namespace tes::import
