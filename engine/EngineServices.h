#pragma once
// What the keyboard hook and the typing context call into without owning it: the per-character
// decisions (expansion, spacing, capitalization, typos), the hotkeys, the suggestion engine, the
// producer, the facts about the current client and the trace. Each is a small interface with a
// trivial default (DefaultServices.h), so the hook runs before those parts exist and they plug in
// later without changes to it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/AdviceInfo.h"
#include "platform/Types.h"

namespace tes::engine {

class TypingCtxt;
class HookLibrary;

// Who has the keyboard.
enum class WindowKind : std::uint8_t {
    None = 0,         // no foreground window
    OwnWindow = 1,    // a window of the program in which assistance is off
    OwnAssisted = 2,  // the add-entry and edit-entry dialogs when typing into them is allowed
    Client = 3,       // a window of another process
};

// Capability bits of one key event.
namespace capability {
inline constexpr std::uint8_t KeyNames = 0x01;
inline constexpr std::uint8_t Characters = 0x02;
inline constexpr std::uint8_t KeyRecording = 0x04;
inline constexpr std::uint8_t ToggleFocusHotkeys = 0x08;
inline constexpr std::uint8_t ToggleLinkingHotkeys = 0x10;
inline constexpr std::uint8_t OtherHotkeys = 0x20;
inline constexpr std::uint8_t AnyHotkeys = 0x38;
inline constexpr std::uint8_t SpecialKeys = 0x40;
inline constexpr std::uint8_t TypingContext = 0x80;
}  // namespace capability

// One typed character: a Windows-1252 byte, or a character only a "&#x...;" reference carries.
struct TypedChar {
    char byte = 0;     // 0 when the character has no byte
    std::string text;  // the character as program text

    static TypedChar fromByte(char c) { return {c, std::string(1, c)}; }
    static TypedChar fromUnicode(char32_t codePoint);
    bool is(char c) const { return byte == c && c != 0; }
};

// What one typed character (or one expansion) does: the composed output and the facts the typing
// context update needs. Filled by TypingDecisions (steps up to composition); read by the finish step.
struct KeyProduction {
    TypedChar typed;         // empty for an expansion that no key started
    int backspaces = 0;      // composed output: characters to erase...
    std::string text;        // ...then this production text (command language)
    bool produced = false;   // the output goes to the producer (an expansion, an automatic capital,
                             // pending spaces removed or added); else it only updates the context
    bool expanding = false;  // an expansion was started for this key
    bool hotkey = false;     // that expansion is a hotkey's (expansion kind 5)
    bool wordCompletion = false;    // CompleteLastWord met
    bool resetAfter = false;        // ResetTypingContext (NoCapitalization) met
    bool contextUnchanged = false;  // DeclareTypingContextUnchanged met
    bool deferredRefresh = false;   // the production acts on the highlighted suggestion
    bool stoppedAtPick = false;     // the production stopped at a pick command
    char capital = 0;               // automatic capital that replaces the typed letter (0: none)
    int spacesToAdd = 0;            // becomes the context's pending spaces
    bool fromOutside = false;       // another program's text (the API's Expand): it never launches
    adviceInfoT advice;
};

// Steps 1 to 5 of processing a typed character: per-key state, short-form candidate, dispatch on the
// trigger class (expansion, spacing and capitalization, typo check) and composition of the output.
class TypingDecisions {
public:
    virtual ~TypingDecisions() = default;
    virtual KeyProduction processCharacter(const TypedChar& typed, const TypingCtxt& context) = 0;
};

// The hotkeys glossary.
class HotkeyLookup {
public:
    virtual ~HotkeyLookup() = default;
    // The capability bit of the hotkey with this key name (ToggleFocusHotkeys, ToggleLinkingHotkeys
    // or OtherHotkeys), or 0 when there is none.
    virtual std::uint8_t hotkeyKind(std::string_view keyName) = 0;
    // Expands the hotkey's long form from scratch (expansion kind 5, nothing erased).
    virtual void expandHotkey(std::string_view keyName) = 0;
};

// The suggestion engine.
class SuggestionSink {
public:
    virtual ~SuggestionSink() = default;
    virtual void advise(const adviceInfoT& advice) = 0;  // the record of the current key
    virtual void refresh() = 0;                          // recompute and show the two lists
    virtual void clear() = 0;                            // nothing to suggest
};

// The producer, as far as the keyboard hook and the typing engine use it.
class ProducerPort {
public:
    virtual ~ProducerPort() = default;
    virtual bool isProducing() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool hookLibraryEngaged() const = 0;
    // A key the user typed during a production, replayed when it ends. flags: 1 extended, 2 key up.
    virtual void recordTypedKey(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) = 0;
    // The replay goes out as input and comes back through the hook some time later. A key the user
    // types before all of it has come back belongs behind it: true when the key was taken for that
    // (it goes out when the replay is through), false when no replay is on its way.
    virtual bool holdBehindReplay(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) = 0;
    // A replayed key has been through the hook (every one of them comes back, even when swallowed).
    virtual void replayedKeySeen() = 0;
    virtual void startProduction(int backspaces, std::string_view text) = 0;
    // A production of another program's text, which may not launch programs.
    virtual void startOutsideProduction(int backspaces, std::string_view text) { startProduction(backspaces, text); }
    // A hotkey fired with Control held: the playback presses Control again at its end.
    virtual void controlWasHeld() = 0;
    // Runs the action once when the running production ends normally.
    virtual void deferUntilProductionEnds(std::function<void()> action) = 0;
};

// Facts about the program's windows, the current client and the settings (client tracking, client
// configuration, settings), and the client tracking's keyboard trigger.
class ClientFacts {
public:
    virtual ~ClientFacts() = default;
    virtual platform::WindowId mainWindow() const = 0;
    // One of the program's modal operations (a modal dialog) is running.
    virtual bool modalOperationRunning() const = 0;
    // The add-entry or edit-entry dialog with its "Allow Use in ..." setting on.
    virtual bool assistanceAllowedIn(platform::WindowId ownWindow) const = 0;

    virtual bool useTessary() const = 0;        // "UseTessary" of the current client
    virtual bool ignoredProgram() const = 0;
    virtual bool excludedWindow() const = 0;
    virtual bool activateLinking() const = 0;   // "ActivateLinking"
    virtual bool bypassOtherHooks() const = 0;  // "BypassOtherHooks"
    // The GUI thread of the client the program is linked to (its keyboard layout types); 0: none.
    virtual platform::ThreadId clientThread() const = 0;

    virtual bool enableHotkeys() const = 0;            // [Usage] "Enable hotkeys"
    virtual std::uint32_t sliceDelimiterVk() const = 0;  // "Slice delimiter VK"

    // Re-evaluation of change type 3 (keyboard) by the client tracking; may reset the typing context.
    virtual void keyboardTrigger(WindowKind kind, platform::WindowId foreground, platform::WindowId focus) = 0;
};

// Trace events (code, two numbers); never blocks.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void emit(std::uint32_t code, std::uintptr_t w, std::intptr_t l) = 0;
};

namespace tracecode {
inline constexpr std::uint32_t KeyboardLowLevelHook = 0x8064;
inline constexpr std::uint32_t ResetExpanderContext = 0x832A;
inline constexpr std::uint32_t SuspendKeyboardHook = 0x80D2;
inline constexpr std::uint32_t ActivateKeyboardHook = 0x80DC;
}  // namespace tracecode

// The services the engine uses. Every pointer is set (to a trivial default until the owner of the
// real one plugs it in) and must outlive the engine objects that read it.
struct EngineServices {
    EngineServices();

    ClientFacts* client;
    ProducerPort* producer;
    TypingDecisions* decisions;
    HotkeyLookup* hotkeys;
    SuggestionSink* suggestions;
    TraceSink* trace;
    HookLibrary* hookLibrary;
};

}  // namespace tes::engine
