#pragma once
// The decision tables of the keyboard hook, as pure functions: the capability bits a window grants,
// the lone-modifier names, and what the special-key rule does with a key.
#include <cstdint>
#include <string_view>

#include "engine/EngineServices.h"

namespace tes::engine {

struct CapabilityInputs {
    WindowKind kind = WindowKind::None;
    bool keyRecorder = false;        // a key-recording dialog listens
    bool keyListener = false;        // the long-form editor records keys typed in a client
    bool enableHotkeys = false;      // [Usage] "Enable hotkeys"
    bool mainWindowInFront = false;  // the program's main window is the foreground window
    bool ignored = false;            // the client is an ignored program
    bool excluded = false;           // the client is an excluded system window
    bool useTessary = false;         // "UseTessary"
    bool linking = false;            // "ActivateLinking"
};

std::uint8_t capabilityBits(const CapabilityInputs& in);

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool win = false;
};

// Shift, Control, Alt (generic, left, right) and the two Windows keys.
bool isModifierKey(std::uint32_t vk);
// Alt and Windows keys: releasing them alone would open the menu bar or the Start menu.
bool opensMenuOnRelease(std::uint32_t vk);
// The name of a modifier released alone, when no modifier of another group is held; empty otherwise.
std::string_view loneModifierName(std::uint32_t vk, const Modifiers& held);

// Keys a key-recording dialog lets act as usual: Tab, Enter, Escape, Space, paging and arrows.
bool isDialogNavigationKey(std::uint32_t vk);

enum class SpecialKeyAction : std::uint8_t {
    NotHandled,           // the key goes on to the character rule
    NoEffect,             // handled: passes, the typing context is untouched
    ResetOnKeyDown,       // handled: the typing context is reset on the key down
    ResetOnDownAndUp,     // handled: reset on the key down and on the key up
    ModifiedKey,          // handled: a key with Ctrl or Alt (not both) or Win: reset on the key down,
                          // and a pending dead key is dropped
};

SpecialKeyAction specialKeyAction(std::uint32_t vk, const Modifiers& held);

}  // namespace tes::engine
