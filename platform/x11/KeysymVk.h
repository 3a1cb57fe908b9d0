#pragma once
// How X11 keys map to the program's key codes: the Windows virtual key of a key (from its keysym,
// else from its position on a US keyboard), the Windows scan code of an evdev key code and back,
// and the spacing forms of dead keys. Pure tables: no display needed.
#include <cstdint>
#include <optional>

namespace tes::platform::x11 {

struct VkCode {
    std::uint32_t vk = 0;  // 0: none
    bool extended = false;
    friend bool operator==(const VkCode&, const VkCode&) = default;
};

struct ScanCode {
    std::uint32_t scan = 0;  // 0: none
    bool extended = false;   // an 0xE0-prefixed code
    friend bool operator==(const ScanCode&, const ScanCode&) = default;
};

// X key codes are evdev codes plus 8.
inline constexpr std::uint32_t kEvdevOffset = 8;

// The virtual key a keysym stands for by itself: letters, digits, keypad, function, navigation,
// editing, modifier, lock, media and browser keys, and the punctuation keysyms that sit unshifted
// on a key of the US (or German) layout. {0} when the keysym alone does not decide.
VkCode vkForKeysym(std::uint32_t keysym);

// The virtual key of the key at this position on a US keyboard.
VkCode usVkForEvdev(std::uint32_t evdevCode);

// The virtual key of a key whose unshifted keysym is baseKeysym: the keysym decides where it can,
// the position otherwise. The digit row always gives the digits, whatever it types.
VkCode vkForKey(std::uint32_t baseKeysym, std::uint32_t evdevCode);

// Windows scan code (set 1) of an evdev key code, and back.
ScanCode scanForEvdev(std::uint32_t evdevCode);
std::optional<std::uint32_t> evdevForScan(ScanCode scan);

// Keypad keysyms (KP_*): their virtual key depends on Num Lock.
bool isKeypadKeysym(std::uint32_t keysym);
bool isDeadKeysym(std::uint32_t keysym);
// The character a dead key shows on its own (dead_acute: U+00B4); 0 when unknown.
char32_t deadKeySpacingChar(std::uint32_t keysym);

// Whether a virtual key is a modifier (Shift, Control, Alt, Windows keys, generic or sided).
bool isModifierVk(std::uint32_t vk);

}  // namespace tes::platform::x11
