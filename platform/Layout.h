#pragma once
// Keyboard layouts: turning a key into characters the way the system does for the layout of a given
// window thread, dead keys included, and the reverse look-ups used to type a character.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Keyboard.h"
#include "platform/Types.h"

namespace tes::platform {

using LayoutId = std::uint32_t;  // a layout handle; 0: none

// Result of translating one key. count: -1 dead key (chars[0] holds its spacing form, and the layout
// remembers it for the next key), 0 no character, 1 or 2 characters (2 when a pending dead key did
// not combine: the accent, then the key's own character).
struct KeyTranslation {
    int count = 0;
    std::array<char32_t, 2> chars{};
};

// Shift-state bits of a reverse look-up (high byte of the look-up's result).
namespace shiftstate {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;  // Ctrl + Alt together: AltGr
}  // namespace shiftstate

enum class MapType {
    VkToScan = 0,     // scan code of a virtual key (generic modifiers give the left key's)
    ScanToVk = 1,     // virtual key of a scan code (modifiers as generic codes)
    VkToChar = 2,     // unshifted character, upper case for letters; bit 31 set for a dead key
    ScanToVkEx = 3,   // as ScanToVk, with left and right modifiers told apart
};

// Scan codes passed to translate() carry this bit on a key-up; a key-up translates like a key-down
// but never changes the pending dead key.
inline constexpr std::uint32_t kScanKeyUpBit = 0x8000;

class Layouts {
public:
    virtual ~Layouts() = default;

    // The layout a window thread types with; 0 when the thread is unknown.
    virtual LayoutId layoutOfThread(ThreadId thread) const = 0;
    // Short name ("us", "us-intl", "de", or the system's own name); empty when unknown.
    virtual std::string layoutName(LayoutId layout) const = 0;

    // Translates a key with the given keyboard state (Shift, Control, Alt down bits and the Caps
    // Lock toggle bit are read). The pending dead key is kept per layout on the caller's side.
    // Ctrl with Alt is AltGr; Ctrl alone gives control characters for letters; vk::Packet gives
    // nothing (its character travels in the event's scan code).
    virtual KeyTranslation translate(LayoutId layout, std::uint32_t vk, std::uint32_t scanCode,
                                     const KeyboardState& state) = 0;
    // Forgets a pending dead key.
    virtual void clearDeadKey(LayoutId layout) = 0;

    // The key that types a character: low byte virtual key, high byte shiftstate bits; -1 when the
    // layout has no key for it.
    virtual int keyForChar(LayoutId layout, char32_t ch) const = 0;
    virtual std::uint32_t mapVirtualKey(LayoutId layout, std::uint32_t code, MapType type) const = 0;
};

}  // namespace tes::platform
