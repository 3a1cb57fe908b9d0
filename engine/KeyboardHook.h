#pragma once
// The program's low-level keyboard hook: every key of the desktop passes through onKey. It keeps the
// producer's keys and the keys typed during a production apart, classifies the window that has the
// keyboard, grants the capabilities the client allows, and tries in a fixed order the lone-modifier,
// named-key (hotkeys, key recording), special-key and character rules, deciding what is swallowed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/EngineServices.h"
#include "engine/KeyRules.h"
#include "engine/TypingEngine.h"
#include "platform/Input.h"
#include "platform/Keyboard.h"
#include "platform/Layout.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

namespace tes::engine {

// Extra information of the keys the program injects or replays.
namespace extrainfo {
inline constexpr std::uintptr_t ControlTap = 0x1047F5C;  // the hook's own Control taps
inline constexpr std::uintptr_t Produced = 1964;         // every key the producer sends
inline constexpr std::uintptr_t Replayed = 1940;         // keys typed during a production, replayed
inline constexpr std::uintptr_t ReplayedSeen = 1943;     // how the hook marks a replayed key it handles
}  // namespace extrainfo

// The platform services the hook uses.
struct HookPlatform {
    platform::Keyboard& keyboard;
    platform::Layouts& layouts;
    platform::InputInjector& input;
    platform::Windows& windows;
    platform::MessageQueue& messages;

    static HookPlatform from(const platform::Platform& p) {
        return {p.keyboard, p.layouts, p.input, p.windows, p.messages};
    }
};

// The low-level record of the event being handled, as the hook saw it.
struct KeySnapshot {
    std::uint32_t message = 0;
    bool keyDown = false;
    std::uint32_t vk = 0;
    std::uint32_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
    bool extended = false;
    std::uint32_t playbackFlags = 0;  // 1 extended + 2 key up: the flags of a replayed key
};

enum class HookInstall { Installed, LowLevelHookFailed, LibraryHookFailed };

// Key name and translated characters (program text) of a key.
using KeyRecorder = std::function<void(std::string_view keyName, std::string_view chars)>;
using KeyListener = KeyRecorder;

class KeyboardHook {
public:
    KeyboardHook(HookPlatform platform, TypingEngine& engine, EngineServices& services);
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

    // Installs the low-level hook, then the hook library's keyboard hook, suspended at once.
    HookInstall install();
    // Removes the low-level hook and uninstalls the library's keyboard hook.
    void uninstall();
    // Removes and installs the low-level hook again, so that it is called first (on every
    // foreground change). False when it could not be installed again.
    bool reinstall();
    bool installed() const { return hookId_ != 0; }

    // The hook acts only while enabled (from the main window's creation to its closing).
    void setEnabled(bool enabled) { enabled_.store(enabled); }
    bool enabled() const { return enabled_.load(); }

    // The Record Key dialog: named keys typed in the program's own windows, key downs or key ups.
    void setKeyRecorder(KeyRecorder recorder, bool wantsKeyDown);
    void clearKeyRecorder() { recorder_ = nullptr; }
    // The long-form editor recording keys typed in a client: every key down there.
    void setKeyListener(KeyListener listener) { listener_ = std::move(listener); }
    void clearKeyListener() { listener_ = nullptr; }

    // The hook procedure.
    platform::HookResult onKey(const platform::KeyEvent& event);

    // What the last event looked like (the producer reads Caps Lock from the keyboard state).
    const KeySnapshot& snapshot() const { return snapshot_; }
    const platform::KeyboardState& keyboardState() const { return state_; }
    bool capsLockWasOn() const { return state_[platform::vk::Capital] != 0; }
    WindowKind windowKind() const { return kind_; }
    platform::WindowId focusWindow() const { return focus_; }
    std::uint8_t capabilities() const { return bits_; }
    // The hotkey kinds (capability bits) that fire in the foreground window now.
    std::uint8_t hotkeyKindsNow();
    const std::string& keyName() const { return keyName_; }
    bool deadKeyPending() const { return deadKeyPending_; }

private:
    struct RuleResult {
        bool handled = false;
        bool swallow = false;
    };

    platform::HookResult handleKey(const platform::KeyEvent& event);
    platform::HookResult duringProduction();
    void classifyWindow();
    platform::WindowId clientFocus(platform::WindowId foreground) const;
    std::uint8_t computeCapabilities() const;
    bool interpret();
    void readModifierState();
    platform::LayoutId eventLayout() const;
    char layoutCharacter() const;

    RuleResult loneModifierRule();
    RuleResult namedKeyRule();
    RuleResult specialKeyRule();
    RuleResult characterRule();

    void controlTap();
    void traceKey();
    void resetTypingContext() { engine_.resetTypingContext(); }

    HookPlatform platform_;
    TypingEngine& engine_;
    EngineServices& services_;
    platform::HookId hookId_ = 0;
    bool libraryInstalled_ = false;
    std::atomic<bool> enabled_{false};

    KeyRecorder recorder_;
    bool recorderWantsKeyDown_ = true;
    KeyListener listener_;

    // Per event.
    KeySnapshot snapshot_;
    WindowKind kind_ = WindowKind::None;
    platform::WindowId foreground_ = platform::kNoWindow;
    platform::WindowId focus_ = platform::kNoWindow;
    std::uint8_t bits_ = 0;
    platform::KeyboardState state_{};
    Modifiers held_;
    std::string keyName_;
    std::string chars_;

    // Across events.
    std::uint32_t lastKeyDownVk_ = 0;
    bool deadKeyPending_ = false;
    bool lastCharacterSwallowed_ = false;
};

}  // namespace tes::engine
