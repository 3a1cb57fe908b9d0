#pragma once
// The physical key behind a hotkey's key name, for the desktops where a hotkey must be registered
// to reach only this program (X11 grabs the key). Lone-modifier names need no registration: the
// release of a modifier is seen anyway and is never swallowed.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes::engine {

struct HotkeyKey {
    std::uint32_t vk = 0;
    bool ctrl = false;
    bool alt = false;
    bool win = false;
    bool shift = false;

    auto operator<=>(const HotkeyKey&) const = default;
};

// The key that types a character on the current layout: low byte virtual key, -1 when none.
using KeyForChar = std::function<int(char32_t)>;

// The key of one key name ("Ctrl Alt k", "Shift F5", "Ctrl /"); none for a lone-modifier name and
// for text that is not one key with modifiers.
std::optional<HotkeyKey> hotkeyKeyOf(std::string_view keyName, const KeyForChar& keyForChar);

// The keys of a list of key names, sorted and each once.
std::vector<HotkeyKey> hotkeyKeysOf(const std::vector<std::string>& keyNames, const KeyForChar& keyForChar);

}  // namespace tes::engine
