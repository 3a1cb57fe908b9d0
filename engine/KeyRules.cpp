/*
 * Pure decision tables for the keyboard hook. Window facts map to capability bits, modifier keys
 * are classified and named when released alone, and each virtual key with its held modifiers maps
 * to what it does to the typing context. Nothing here keeps state.
 */
#include "engine/KeyRules.h"

#include "platform/VirtualKeys.h"

namespace tes::engine {

namespace vk = platform::vk;

std::uint8_t capabilityBits(const CapabilityInputs& in) {
    using namespace capability;
    std::uint8_t bits = 0;
    switch (in.kind) {
        case WindowKind::OwnWindow:
            // A key-recording dialog gets key names and recording in any own window. Hotkeys there
            // need the main window in front.
            if (in.keyRecorder) bits |= KeyNames | KeyRecording;
            if (in.enableHotkeys && in.mainWindowInFront) bits |= KeyNames | AnyHotkeys;
            break;
        case WindowKind::OwnAssisted:
        case WindowKind::Client:
            // The key listener applies to Client only, not OwnAssisted. It is granted before the
            // check below, so it holds even for ignored or excluded clients.
            if (in.kind == WindowKind::Client && in.keyListener) bits |= KeyNames | Characters;
            if (in.ignored || in.excluded || !in.useTessary) break;
            // Without linking only the two toggle hotkeys are granted. With linking, a Client with
            // every setting on gets 0x01|0x38|0x40|0x02|0x80 = 0xFB: all bits but KeyRecording.
            if (in.enableHotkeys)
                bits |= in.linking ? (KeyNames | AnyHotkeys | SpecialKeys)
                                   : (KeyNames | ToggleFocusHotkeys | ToggleLinkingHotkeys);
            // Whatever feeds the typing context must also be able to reset it, or navigation and
            // shortcuts would leave it describing text the caret has left.
            if (in.linking) bits |= Characters | TypingContext | SpecialKeys;
            break;
        case WindowKind::None:
            break;
    }
    return bits;
}

// Relies on the contiguous Windows codes for generic Shift–Alt and left/right Shift–Alt.
bool isModifierKey(std::uint32_t key) {
    return (key >= vk::Shift && key <= vk::Menu) || key == vk::LWin || key == vk::RWin ||
           (key >= vk::LShift && key <= vk::RMenu);
}

bool opensMenuOnRelease(std::uint32_t key) {
    return key == vk::Menu || key == vk::LMenu || key == vk::RMenu || key == vk::LWin || key == vk::RWin;
}

std::string_view loneModifierName(std::uint32_t key, const Modifiers& held) {
    switch (key) {
        case vk::Shift:
        case vk::LShift:
        case vk::RShift:
            if (held.ctrl || held.alt || held.win) return {};
            // Generic and left keys share the Left name. A held modifier of the same group never
            // blocks the name.
            return key == vk::RShift ? "LoneRightShift" : "LoneLeftShift";
        case vk::Control:
        case vk::LControl:
        case vk::RControl:
            if (held.shift || held.alt || held.win) return {};
            return key == vk::RControl ? "LoneRightControl" : "LoneLeftControl";
        case vk::Menu:
        case vk::LMenu:
        case vk::RMenu:
            if (held.shift || held.ctrl || held.win) return {};
            return key == vk::RMenu ? "LoneRightAlt" : "LoneLeftAlt";
        case vk::LWin:
        case vk::RWin:
            if (held.shift || held.ctrl || held.alt) return {};
            return key == vk::RWin ? "LoneRightWin" : "LoneLeftWin";
        default:
            return {};
    }
}

bool isDialogNavigationKey(std::uint32_t key) {
    // The Space–Down range covers Space, paging, End, Home and the arrows.
    return key == vk::Tab || key == vk::Return || key == vk::Escape || (key >= vk::Space && key <= vk::Down);
}

namespace {

// Keys that never change the text before the caret.
bool isInertKey(std::uint32_t key) {
    // The media range ends at its literal code.
    return key == vk::Pause || key == vk::Capital || (key >= vk::Select && key <= vk::Help) ||
           key == vk::Apps || (key >= vk::F1 && key <= vk::F24) || key == vk::NumLock || key == vk::Scroll ||
           (key >= vk::VolumeMute && key <= 0xB3);
}

// Keys that move the caret or leave the text: Escape, paging and arrows, browser and launch keys.
bool isNavigationKey(std::uint32_t key) {
    return key == vk::Escape || (key >= vk::Prior && key <= vk::Down) || (key >= vk::BrowserBack && key <= 0xAC) ||
           (key >= vk::LaunchMail && key <= 0xB7);
}

}  // namespace

// Checks run in order and the first match wins. For example, Ctrl+Backspace resets before the
// inert test. Shift+Return resets on down and up, while Win+Return falls to ModifiedKey.
SpecialKeyAction specialKeyAction(std::uint32_t key, const Modifiers& held) {
    const bool anyModifier = held.shift || held.ctrl || held.alt || held.win;
    if (key == vk::Back && (held.ctrl || held.alt)) return SpecialKeyAction::ResetOnKeyDown;
    if (isInertKey(key)) return SpecialKeyAction::NoEffect;
    // Tab with Alt or Win passes untouched. With only Shift or Ctrl it resets twice. Plain Tab is
    // not a navigation key and ends NotHandled.
    if (key == vk::Tab && anyModifier)
        return held.alt || held.win ? SpecialKeyAction::NoEffect : SpecialKeyAction::ResetOnDownAndUp;
    if (key == vk::Return && (held.shift || held.ctrl || held.alt)) return SpecialKeyAction::ResetOnDownAndUp;
    if (isNavigationKey(key)) return SpecialKeyAction::ResetOnKeyDown;
    if ((key == 'B' || key == 'I' || key == 'U') && held.ctrl && !held.shift && !held.alt && !held.win)
        return SpecialKeyAction::NoEffect;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9 && (held.shift || held.ctrl || held.alt))
        return SpecialKeyAction::ResetOnDownAndUp;
    // Ctrl+E is ModifiedKey, but Ctrl+Alt+E and Shift+E fall through as characters.
    if ((held.ctrl && !held.alt) || (held.alt && !held.ctrl) || held.win) return SpecialKeyAction::ModifiedKey;
    return SpecialKeyAction::NotHandled;  // AltGr (Ctrl+Alt without Win) and plain keys type characters
}

}  // namespace tes::engine
