/*
 * Turns a hotkey key name into a virtual key plus modifier flags by wrapping it in braces and
 * parsing it as one key token. Character keys go through the caller's layout callback.
 * hotkeyKeysOf applies this to a list and keeps each key once.
 */
#include "engine/hotkeys/HotkeyKeys.h"

#include <algorithm>
#include <string>

#include "base/Text.h"
#include "production/KeyDef.h"
#include "production/KeyParse.h"

namespace tes::engine {

namespace {

// The one character of program text (a byte or a numeric reference).
std::optional<char32_t> singleCharacter(std::string_view text) {
    // A single byte is read as Windows-1252.
    if (text.size() == 1) return cp1252ToUnicode(text.front());
    // A numeric reference counts only when it spans the whole text.
    if (const auto ref = parseNumericRef(text, 0); ref && ref->length == text.size()) return ref->codePoint;
    return std::nullopt;
}

}  // namespace

std::optional<HotkeyKey> hotkeyKeyOf(std::string_view keyName, const KeyForChar& keyForChar) {
    const std::string braced = "{" + std::string(keyName) + "}";
    const auto token = parseKeyToken(braced, 0);
    // Rejects a name that does not parse, leaves text after the token, or is not a keyboard key,
    // such as "not a key".
    if (!token || token->tokenEnd != braced.size() || token->keyClass() != KeyClass::Keyboard) return std::nullopt;
    HotkeyKey key;
    int others = 0;
    for (const keyDefT* item : token->items) {
        switch (item->kind) {
        case CONTROL_KEY: key.ctrl = true; continue;
        case ALT_KEY: key.alt = true; continue;
        case WINDOWS_KEY: key.win = true; continue;
        case SHIFT_KEY: key.shift = true; continue;
        default: break;
        }
        // Counts the items that are not modifiers; exactly one is required, so "Ctrl" alone, with
        // zero, fails.
        ++others;
        if (item->kind == CHARACTER_KEY) {
            const std::optional<char32_t> character = singleCharacter(token->content());
            // With no callback, or no key for the character on this layout, the name gives no key.
            const int typed = character && keyForChar ? keyForChar(*character) : -1;
            if (typed < 0) return std::nullopt;
            // Only the low byte holds the virtual key.
            key.vk = static_cast<std::uint32_t>(typed) & 0xFFu;
        } else {
            key.vk = item->virtualKey;  // 0 for the lone-modifier names
        }
    }
    // vk 0 also rejects the lone-modifier names.
    if (others != 1 || key.vk == 0) return std::nullopt;
    return key;
}

std::vector<HotkeyKey> hotkeyKeysOf(const std::vector<std::string>& keyNames, const KeyForChar& keyForChar) {
    std::vector<HotkeyKey> keys;
    for (const std::string& name : keyNames)
        if (const auto key = hotkeyKeyOf(name, keyForChar)) keys.push_back(*key);
    std::sort(keys.begin(), keys.end());
    // Sorting by the defaulted ordering puts equal keys side by side for unique. So "Ctrl 1",
    // "LoneLeftShift", "Ctrl 1" and "F1" give two keys.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

}  // namespace tes::engine
