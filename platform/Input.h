#pragma once
// Synthetic keyboard input. Injected events go through the keyboard hooks like typed ones (with the
// injected flag and their extra information) and then reach the focus window.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tes::platform {

// Bits of InputEvent::flags.
namespace keyeventf {
inline constexpr std::uint32_t ExtendedKey = 0x01;
inline constexpr std::uint32_t KeyUp = 0x02;
inline constexpr std::uint32_t Unicode = 0x04;   // scanCode holds a UTF-16 unit, vk is 0
inline constexpr std::uint32_t ScanCode = 0x08;  // the virtual key comes from scanCode
}  // namespace keyeventf

struct InputEvent {
    std::uint16_t vk = 0;
    std::uint16_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;  // 0: the system's time
    std::uintptr_t extraInfo = 0;

    static InputEvent key(std::uint16_t vk, std::uint16_t scanCode, bool up, std::uintptr_t extraInfo,
                          bool extended = false) {
        return {vk, scanCode,
                (up ? keyeventf::KeyUp : 0u) | (extended ? keyeventf::ExtendedKey : 0u), 0, extraInfo};
    }
    static InputEvent unicode(char16_t unit, bool up, std::uintptr_t extraInfo) {
        return {0, static_cast<std::uint16_t>(unit), keyeventf::Unicode | (up ? keyeventf::KeyUp : 0u), 0,
                extraInfo};
    }
    bool isKeyUp() const { return (flags & keyeventf::KeyUp) != 0; }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputInjector {
public:
    virtual ~InputInjector() = default;
    // Queues the events in order; returns how many were accepted. They are processed later, from
    // the message loop, never inside this call.
    virtual std::size_t sendInput(std::span<const InputEvent> events) = 0;
    // Takes back, in order, the events with this extra information that sendInput accepted and that
    // have not gone on to the desktop yet (they never will). Desktops that pass input on at once
    // have none.
    virtual std::vector<InputEvent> withdrawPending(std::uintptr_t /*extraInfo*/) { return {}; }
    // Whether Alt held with the keypad digits of a character's code types that character (a Windows
    // input method). Where it does not, characters go through the keyboard's own way of typing
    // characters its layout lacks.
    virtual bool typesAltKeypadCodes() const { return true; }
};

}  // namespace tes::platform
