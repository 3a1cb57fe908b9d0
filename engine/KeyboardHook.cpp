/*
 * Handles every low-level key event. onKey wraps handleKey and, once a replayed key has been
 * handled, tells the producer about it. handleKey copies the event into snapshot_ and either lets
 * the producer hold the key behind a replay or, during a production, routes it to
 * duringProduction. Otherwise it classifies the foreground window, computes the capability bits
 * and runs interpret. interpret reads the modifier state once, then tries the lone-modifier,
 * named-key, special-key and character rules in that order; the first rule that reports handled
 * decides the swallow. The per-event fields are overwritten on each call, while lastKeyDownVk_,
 * deadKeyPending_ and lastCharacterSwallowed_ carry state from one event to the next.
 */
#include "engine/KeyboardHook.h"

#include <array>
#include <span>
#include <utility>

#include "base/Text.h"
#include "engine/HookLibrary.h"
#include "production/KeyDef.h"

namespace tes::engine {

namespace vk = platform::vk;
using platform::HookResult;

namespace {

// Punctuation keys are named by the character the client's layout gives them.
bool isLayoutNamedKey(std::uint32_t key) {
    // True for the virtual keys in the two Oem ranges and for Oem102. For every other key
    // layoutCharacter returns 0, so only these keys can carry a layout character in their name.
    return (key >= vk::Oem1 && key <= vk::Oem3) || (key >= vk::Oem4 && key <= vk::Oem8) || key == vk::Oem102;
}

// Scan code given to both events of controlTap's synthetic Control pair.
constexpr std::uint32_t kControlScanCode = 0x1D;

}  // namespace

// Holds references only, and the installed callback captures this. The platform services, the
// engine and the services must therefore outlive the hook.
KeyboardHook::KeyboardHook(HookPlatform platform, TypingEngine& engine, EngineServices& services)
    : platform_(platform), engine_(engine), services_(services) {}

// Only the low-level hook is removed here; the library keyboard hook is removed only by
// uninstall().
KeyboardHook::~KeyboardHook() {
    if (hookId_ != 0) platform_.keyboard.uninstallHook(hookId_);
}

HookInstall KeyboardHook::install() {
    // A repeated call keeps the existing hook id. Once the library hook is in, a repeated call
    // returns Installed without touching the library again.
    if (hookId_ == 0) hookId_ = platform_.keyboard.installHook([this](const platform::KeyEvent& e) { return onKey(e); });
    // A hook id of 0 means the platform did not install the hook.
    if (hookId_ == 0) return HookInstall::LowLevelHookFailed;
    if (!libraryInstalled_) {
        // If this step fails, the low-level hook stays installed, and a later install() repeats
        // only the library step.
        if (!services_.hookLibrary->InstallKeyboardHook()) return HookInstall::LibraryHookFailed;
        libraryInstalled_ = true;
        services_.hookLibrary->SuspendKeyboardHook();
    }
    return HookInstall::Installed;
}

// Both markers are reset, so a second call does nothing further and install() starts over from
// scratch.
void KeyboardHook::uninstall() {
    if (hookId_ != 0) platform_.keyboard.uninstallHook(hookId_);
    hookId_ = 0;
    if (libraryInstalled_) services_.hookLibrary->UninstallKeyboardHook();
    libraryInstalled_ = false;
}

// Unlike install(), this touches only the low-level hook. On failure hookId_ is 0, so installed()
// then reports false.
bool KeyboardHook::reinstall() {
    if (hookId_ != 0) platform_.keyboard.uninstallHook(hookId_);
    hookId_ = platform_.keyboard.installHook([this](const platform::KeyEvent& e) { return onKey(e); });
    return hookId_ != 0;
}

// wantsKeyDown selects whether interpret reports key downs (true) or key ups (false) to the
// recorder.
void KeyboardHook::setKeyRecorder(KeyRecorder recorder, bool wantsKeyDown) {
    recorder_ = std::move(recorder);
    recorderWantsKeyDown_ = wantsKeyDown;
}

HookResult KeyboardHook::onKey(const platform::KeyEvent& event) {
    // Read from the raw event rather than from the snapshot, because handleKey may rewrite
    // snapshot_.extraInfo to ReplayedSeen.
    const bool replayed = event.isInjected() && event.extraInfo == extrainfo::Replayed;
    const HookResult result = handleKey(event);
    // Only once the replayed key has been handled (it may have begun a production) may the keys
    // held behind the replay go on.
    if (replayed) services_.producer->replayedKeySeen();
    return result;
}

HookResult KeyboardHook::handleKey(const platform::KeyEvent& event) {
    // While the hook is disabled the snapshot is left untouched and the key goes on.
    if (!enabled()) return HookResult::Pass;
    // The hook's own Control taps go straight to their window.
    if (event.isInjected() && event.extraInfo == extrainfo::ControlTap) return HookResult::Deliver;

    // snapshot_ is overwritten for every enabled event except the ControlTap ones, and the rules
    // below read only the snapshot.
    snapshot_.message = event.message;
    snapshot_.keyDown = event.isKeyDown();
    snapshot_.vk = event.vk;
    snapshot_.scanCode = event.scanCode;
    snapshot_.flags = event.flags;
    snapshot_.time = event.time;
    snapshot_.extraInfo = event.extraInfo;
    snapshot_.extended = event.isExtended();
    // Example: an extended key up gives 2 + 1 = 3, and a plain key down gives 0.
    snapshot_.playbackFlags = ((event.flags & platform::keyflag::Up) ? 2u : 0u) + (snapshot_.extended ? 1u : 0u);

    ProducerPort& producer = *services_.producer;
    // An Escape down during a production is never held behind a replay. It therefore reaches
    // duringProduction, which posts the abort.
    const bool abortKey = snapshot_.keyDown && snapshot_.vk == vk::Escape && producer.isProducing();
    // Injected keys are never held. For physical keys a true answer from holdBehindReplay swallows
    // the key here.
    if (!event.isInjected() && !abortKey &&
        producer.holdBehindReplay(snapshot_.vk, snapshot_.scanCode, snapshot_.playbackFlags)) {
        return HookResult::Swallow;
    }
    if (producer.isProducing()) return duringProduction();

    // Window kind and capabilities are recomputed on every event outside a production, so a
    // foreground change takes effect on the next key.
    classifyWindow();
    services_.client->keyboardTrigger(kind_, foreground_, focus_);
    bits_ = computeCapabilities();
    if (bits_ & capability::TypingContext) {
        // Only the snapshot is changed, so the trace records ReplayedSeen for this key.
        if (snapshot_.extraInfo == extrainfo::Replayed) snapshot_.extraInfo = extrainfo::ReplayedSeen;
        traceKey();
    }
    if (interpret()) return HookResult::Swallow;
    return services_.client->bypassOtherHooks() ? HookResult::Deliver : HookResult::Pass;
}

// There are three cases. The producer's own keys pass on while it plays. An Escape down posts an
// abort. Every other key, key ups included, goes to recordTypedKey and is swallowed.
HookResult KeyboardHook::duringProduction() {
    traceKey();
    ProducerPort& producer = *services_.producer;
    if (producer.isPlaying() && snapshot_.extraInfo == extrainfo::Produced) {
        services_.hookLibrary->Heartbeat();
        // The delimiter proves the client consumed the slice; the library reports it when engaged.
        if (snapshot_.vk == services_.client->sliceDelimiterVk() && !producer.hookLibraryEngaged()) {
            // The delimiter is swallowed, and the next slice is requested by a posted message
            // instead of from inside the hook callback.
            platform_.messages.post({platform::WM_NEXT_SLICE, 0, 0});
            return HookResult::Swallow;
        }
        return HookResult::Deliver;
    }
    if (snapshot_.keyDown && snapshot_.vk == vk::Escape) {
        platform_.messages.post({platform::WM_ABORT_PRODUCTION, 0, 0});
        return HookResult::Swallow;
    }
    producer.recordTypedKey(snapshot_.vk, snapshot_.scanCode, snapshot_.playbackFlags);
    return HookResult::Swallow;
}

// There are four outcomes: no foreground window gives None; a window of another process gives
// Client; an own window where no modal operation runs and assistance is allowed gives OwnAssisted;
// any other own window gives OwnWindow, with the focus taken from the current thread.
void KeyboardHook::classifyWindow() {
    platform::Windows& windows = platform_.windows;
    foreground_ = windows.foregroundWindow();
    if (foreground_ == platform::kNoWindow) {
        kind_ = WindowKind::None;
        focus_ = platform::kNoWindow;
        return;
    }
    if (windows.processOf(foreground_) != windows.currentProcess()) {
        kind_ = WindowKind::Client;
        focus_ = clientFocus(foreground_);
        return;
    }
    const ClientFacts& client = *services_.client;
    if (!client.modalOperationRunning() && client.assistanceAllowedIn(foreground_)) {
        kind_ = WindowKind::OwnAssisted;
        focus_ = clientFocus(foreground_);
    } else {
        kind_ = WindowKind::OwnWindow;
        focus_ = windows.focusWindowOfThread(windows.currentThread());
    }
}

// Asks the foreground window's thread for its focus. It falls back to the foreground window itself
// when that thread has no focus or the focus belongs to the hook's own thread.
platform::WindowId KeyboardHook::clientFocus(platform::WindowId foreground) const {
    platform::Windows& windows = platform_.windows;
    const platform::WindowId focus = windows.focusWindowOfThread(windows.threadOf(foreground));
    if (focus == platform::kNoWindow || windows.threadOf(focus) == windows.currentThread()) return foreground;
    return focus;
}

// Reclassifies the window outside any key event. This overwrites the kind_, foreground_ and focus_
// of the last event, but leaves bits_ unchanged.
std::uint8_t KeyboardHook::hotkeyKindsNow() {
    if (!enabled()) return 0;
    classifyWindow();
    return computeCapabilities() & capability::AnyHotkeys;
}

// Only the inputs that matter for the window kind are filled. OwnWindow adds whether the main
// window is in front, Client and OwnAssisted add the client's program and window settings, and
// None adds neither; capabilityBits then combines them.
std::uint8_t KeyboardHook::computeCapabilities() const {
    const ClientFacts& client = *services_.client;
    CapabilityInputs in;
    in.kind = kind_;
    in.keyRecorder = static_cast<bool>(recorder_);
    in.keyListener = static_cast<bool>(listener_);
    in.enableHotkeys = client.enableHotkeys();
    if (kind_ == WindowKind::OwnWindow) {
        in.mainWindowInFront = foreground_ == client.mainWindow();
    } else if (kind_ != WindowKind::None) {
        in.ignored = client.ignoredProgram();
        in.excluded = client.excludedWindow();
        in.useTessary = client.useTessary();
        in.linking = client.activateLinking();
    }
    return capabilityBits(in);
}

// The outputs are cleared first, so a rule that sets nothing reports an empty name and no
// characters. With no capability bits no rule runs and the key is not swallowed.
bool KeyboardHook::interpret() {
    keyName_.clear();
    chars_.clear();
    if (bits_ == 0) return false;
    // Only downs are recorded. A modifier release therefore matches only when no other key went
    // down after that modifier.
    if (snapshot_.keyDown) lastKeyDownVk_ = snapshot_.vk;
    readModifierState();

    // The first rule that reports handled ends the chain, and its swallow flag becomes the result.
    RuleResult result = loneModifierRule();
    if (!result.handled) result = namedKeyRule();
    if (!result.handled) result = specialKeyRule();
    if (!result.handled) result = characterRule();

    // The recorder hears OwnWindow keys only when the event direction matches
    // recorderWantsKeyDown_ and a rule produced a name. The listener hears every Client key down,
    // even one without a name.
    if (kind_ == WindowKind::OwnWindow && recorder_ && recorderWantsKeyDown_ == snapshot_.keyDown &&
        !keyName_.empty()) {
        const KeyRecorder recorder = recorder_;  // the dialog may clear it while being told
        recorder(keyName_, chars_);
    } else if (kind_ == WindowKind::Client && snapshot_.keyDown && listener_) {
        // Copied for the same reason as the recorder above.
        const KeyListener listener = listener_;
        listener(keyName_, chars_);
    }
    return result.swallow;
}

// Shift, Control and Alt are replaced by their live state reduced to the down bit, and Caps Lock
// by its toggle alone, so translation sees exactly these. Win is read separately and is never
// stored in state_.
void KeyboardHook::readModifierState() {
    platform::Keyboard& keyboard = platform_.keyboard;
    state_ = keyboard.keyboardState();
    for (std::uint32_t key : {vk::Shift, vk::Control, vk::Menu})
        state_[key] = keyboard.isKeyDown(key) ? platform::kKeyDownBit : 0;
    state_[vk::Capital] = keyboard.isToggled(vk::Capital) ? 1 : 0;
    held_.shift = (state_[vk::Shift] & platform::kKeyDownBit) != 0;
    held_.ctrl = (state_[vk::Control] & platform::kKeyDownBit) != 0;
    held_.alt = (state_[vk::Menu] & platform::kKeyDownBit) != 0;
    held_.win = keyboard.isKeyDown(vk::LWin) || keyboard.isKeyDown(vk::RWin);
}

// Own windows use this thread's layout. Other windows use the client's thread when the client
// names one, and otherwise the thread of the focus window.
platform::LayoutId KeyboardHook::eventLayout() const {
    platform::Windows& windows = platform_.windows;
    platform::ThreadId thread = 0;
    if (kind_ == WindowKind::OwnWindow) {
        thread = windows.currentThread();
    } else {
        thread = services_.client->clientThread();
        if (thread == 0) thread = windows.threadOf(focus_);
    }
    return platform_.layouts.layoutOfThread(thread);
}

char KeyboardHook::layoutCharacter() const {
    if (!isLayoutNamedKey(snapshot_.vk)) return 0;
    const std::uint32_t mapped =
        platform_.layouts.mapVirtualKey(eventLayout(), snapshot_.vk, platform::MapType::VkToChar) & 0x7FFFFFFFu;
    const auto byte = unicodeTo1252(static_cast<char32_t>(mapped));
    // Only bytes above 32 count; anything else, including a failed conversion, gives 0, meaning no
    // layout character.
    return byte && static_cast<unsigned char>(*byte) > 32 ? *byte : 0;
}

// This rule claims every modifier key, as handled but not swallowed, so modifiers never reach the
// later rules. Example: pressing and releasing Shift makes the up match lastKeyDownVk_ and the
// hotkey check runs. With Shift down, A, Shift up, the up does not match.
KeyboardHook::RuleResult KeyboardHook::loneModifierRule() {
    const std::uint32_t key = snapshot_.vk;
    if (!isModifierKey(key)) return {};
    // Acts only on the release of the key pressed last, so that nothing came in between.
    if ((bits_ & capability::KeyNames) && !snapshot_.keyDown && key == lastKeyDownVk_) {
        keyName_ = loneModifierName(key, held_);
        if (!keyName_.empty() && (bits_ & capability::AnyHotkeys)) {
            HotkeyLookup& hotkeys = *services_.hotkeys;
            if (hotkeys.hotkeyKind(keyName_) & bits_) {
                // In this case a synthetic Control pair is sent before the expansion; its events
                // carry ControlTap, and handleKey delivers them at once.
                if (opensMenuOnRelease(key)) controlTap();
                hotkeys.expandHotkey(keyName_);
            }
        }
    }
    return {true, false};
}

// An empty name passes the key on to the special-key rule. With KeyRecording, any key except a
// dialog navigation key is swallowed. Otherwise a name whose hotkey kind intersects bits_ is
// swallowed on both down and up but expanded only on the down.
KeyboardHook::RuleResult KeyboardHook::namedKeyRule() {
    if (!(bits_ & capability::KeyNames)) return {};
    const KeyModifiers modifiers{held_.ctrl, held_.alt, held_.win, held_.shift};
    keyName_ = keyCombinationName(static_cast<int>(snapshot_.vk), snapshot_.extended, modifiers, layoutCharacter());
    if (keyName_.empty()) return {};

    if ((bits_ & capability::KeyRecording) && !isDialogNavigationKey(snapshot_.vk)) {
        if (held_.win && !held_.ctrl) controlTap();
        return {true, true};
    }
    if (bits_ & capability::AnyHotkeys) {
        HotkeyLookup& hotkeys = *services_.hotkeys;
        if (hotkeys.hotkeyKind(keyName_) & bits_) {
            if (snapshot_.keyDown) {
                if (held_.alt && !held_.ctrl) controlTap();
                // If Alt and Win are both held without Ctrl, two Control pairs are sent.
                if (held_.win && !held_.ctrl) controlTap();
                if (held_.ctrl) services_.producer->controlWasHeld();
                const std::string name = keyName_;  // the expansion may run keys through the hook
                hotkeys.expandHotkey(name);
            }
            return {true, true};
        }
    }
    return {};
}

// Every action except NotHandled ends the chain without swallowing. The actions differ only in
// when the typing context is reset; ModifiedKey also clears a pending dead key from the layout.
KeyboardHook::RuleResult KeyboardHook::specialKeyRule() {
    if (!(bits_ & capability::SpecialKeys)) return {};
    switch (specialKeyAction(snapshot_.vk, held_)) {
        case SpecialKeyAction::NotHandled:
            return {};
        case SpecialKeyAction::NoEffect:
            break;
        case SpecialKeyAction::ResetOnKeyDown:
            if (snapshot_.keyDown) resetTypingContext();
            break;
        case SpecialKeyAction::ResetOnDownAndUp:
            resetTypingContext();
            break;
        case SpecialKeyAction::ModifiedKey:
            if (deadKeyPending_) {
                deadKeyPending_ = false;
                platform_.layouts.clearDeadKey(eventLayout());
            }
            if (snapshot_.keyDown) resetTypingContext();
            break;
    }
    return {true, false};
}

KeyboardHook::RuleResult KeyboardHook::characterRule() {
    if (!(bits_ & capability::Characters)) return {};
    // A release is translated with the key-up bit set in the scan code.
    const std::uint32_t scan = snapshot_.scanCode | (snapshot_.keyDown ? 0u : platform::kScanKeyUpBit);
    const platform::KeyTranslation t = platform_.layouts.translate(eventLayout(), snapshot_.vk, scan, state_);
    // A count of 0, or a leading NUL, ends the chain unswallowed. A negative count is a dead key
    // and goes on below.
    if (t.count == 0 || (t.count > 0 && t.chars[0] == 0)) return {true, false};

    const bool feedsContext = (bits_ & capability::TypingContext) != 0;
    std::array<TypedChar, 2> typed;
    // Negative counts give 0 and counts above 2 are cut to 2, so typed is never overrun. Example:
    // a count of 3 keeps 2 characters, and a count of -1 keeps none.
    const std::size_t count = t.count > 0 ? static_cast<std::size_t>(t.count > 2 ? 2 : t.count) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        typed[i] = TypedChar::fromUnicode(t.chars[i]);
        chars_ += typed[i].text;
    }

    if (!deadKeyPending_) {
        if (t.count > 0) {
            if (!feedsContext) return {};
            // Only key downs reach the engine. The key up reuses the down's decision through
            // lastCharacterSwallowed_, so down and up are swallowed alike.
            if (snapshot_.keyDown) lastCharacterSwallowed_ = engine_.processCharacter(typed[0]);
            return {true, lastCharacterSwallowed_};
        }
        // A dead key: the program composes the character itself, so the client must not see the
        // accent. Where nothing can be composed the client keeps its own dead key.
        chars_.clear();
        if (!feedsContext) return {};
        // Only the down sets the flag; the dead key's own up then goes through the pending branch
        // below and is swallowed there.
        if (snapshot_.keyDown) deadKeyPending_ = true;
        return {true, true};
    }

    if (!feedsContext) {
        // The capabilities changed since the dead key: the key is the client's again.
        if (snapshot_.keyDown) deadKeyPending_ = false;
        return {};
    }
    // The first character down after the dead key hands every translated character to the engine
    // at once. Key ups, and a repeated dead key (negative count), stay swallowed while the dead
    // key is pending.
    if (snapshot_.keyDown && t.count > 0) {
        engine_.processDeadKeyCharacters(std::span<const TypedChar>(typed.data(), count));
        deadKeyPending_ = false;
        lastCharacterSwallowed_ = true;
    }
    return {true, true};
}

// Sends both Control events in a single sendInput call. Both are tagged ControlTap, so handleKey
// delivers them without running any rule.
void KeyboardHook::controlTap() {
    const std::array<platform::InputEvent, 2> tap{
        platform::InputEvent::key(static_cast<std::uint16_t>(vk::Control), kControlScanCode, false,
                                  extrainfo::ControlTap),
        platform::InputEvent::key(static_cast<std::uint16_t>(vk::Control), kControlScanCode, true,
                                  extrainfo::ControlTap)};
    platform_.input.sendInput(tap);
}

void KeyboardHook::traceKey() {
    // w packs the message into bits 0 to 15, the vk into bits 16 to 23 and the flags into bits 24
    // to 31. l packs the scan code into bits 0 to 15 and extraInfo into bits 16 to 31; higher bits
    // of each value are dropped.
    const std::uintptr_t w = (snapshot_.message & 0xFFFFu) | ((snapshot_.vk & 0xFFu) << 16) |
                             ((snapshot_.flags & 0xFFu) << 24);
    const auto l = static_cast<std::intptr_t>((snapshot_.scanCode & 0xFFFFu) | ((snapshot_.extraInfo & 0xFFFFu) << 16));
    services_.trace->emit(tracecode::KeyboardLowLevelHook, w, l);
}

}  // namespace tes::engine
