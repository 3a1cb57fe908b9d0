#pragma once
// The system-wide keyboard as the typing engine sees it: the record of a low-level key event, the
// chain of low-level hooks that see every key before any window does, and the key states.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/VirtualKeys.h"

namespace tes::platform {

// Window messages that a key event stands for.
namespace keymsg {
inline constexpr std::uint32_t KeyDown = 0x100;
inline constexpr std::uint32_t KeyUp = 0x101;
inline constexpr std::uint32_t SysKeyDown = 0x104;  // with Alt (and without Ctrl), or F10
inline constexpr std::uint32_t SysKeyUp = 0x105;
}  // namespace keymsg

// Bits of KeyEvent::flags.
namespace keyflag {
inline constexpr std::uint32_t Extended = 0x01;
inline constexpr std::uint32_t Injected = 0x10;
inline constexpr std::uint32_t AltDown = 0x20;
inline constexpr std::uint32_t Up = 0x80;
}  // namespace keyflag

// One low-level key event (the fields of a low-level keyboard hook record).
struct KeyEvent {
    std::uint32_t message = keymsg::KeyDown;
    std::uint32_t vk = 0;        // virtual key; vk::Packet for a Unicode character sent as input
    std::uint32_t scanCode = 0;  // for vk::Packet: the UTF-16 unit
    std::uint32_t flags = 0;
    std::uint32_t time = 0;      // milliseconds of the platform clock
    std::uintptr_t extraInfo = 0;

    bool isKeyDown() const { return message == keymsg::KeyDown || message == keymsg::SysKeyDown; }
    bool isKeyUp() const { return !isKeyDown(); }
    bool isExtended() const { return (flags & keyflag::Extended) != 0; }
    bool isInjected() const { return (flags & keyflag::Injected) != 0; }
};

// What a hook procedure does with an event.
enum class HookResult {
    Pass,     // call the next hook; with none left the key goes on to its window
    Deliver,  // skip the remaining hooks: the key goes to its window at once
    Swallow,  // the key ends here: no other hook and no window sees it
};

using HookProc = std::function<HookResult(const KeyEvent&)>;
using HookId = std::uint32_t;  // 0: not installed

// 256 bytes indexed by virtual key: bit 0x80 down, bit 0x01 toggled (meaningful for Caps Lock,
// Num Lock and Scroll Lock).
using KeyboardState = std::array<std::uint8_t, 256>;

inline constexpr std::uint8_t kKeyDownBit = 0x80;
inline constexpr std::uint8_t kKeyToggledBit = 0x01;

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // Hooks run newest first, on the program's main thread, before the key states change. A hook
    // is removed and installed again to become the first one.
    virtual HookId installHook(HookProc proc) = 0;
    virtual void uninstallHook(HookId id) = 0;

    // The keyboard state as the system holds it for this program's thread.
    virtual KeyboardState keyboardState() const = 0;
    // Whether the key is physically down now (generic and side-specific modifier codes both work).
    virtual bool isKeyDown(std::uint32_t vk) const = 0;
    // Whether a lock key (Caps Lock, Num Lock, Scroll Lock) is on.
    virtual bool isToggled(std::uint32_t vk) const = 0;
};

}  // namespace tes::platform
