#pragma once
// What the producer uses without owning it: the facts about the current client and how it takes
// text (client configuration), the settings it reads, the hook library's playback calls, the typing
// context it resets, the program's modal dialogs, and the commands of long forms (run by the command
// modules). Each is a small interface with a trivial default, so the producer runs headless in tests
// and the host plugs in the real ones.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Layout.h"
#include "platform/Types.h"

namespace tes {

struct keySequenceT;

// Extra information of the keys the program injects: every key of a production, and the keys the
// user typed during a production when they are replayed at its end.
namespace producerextra {
inline constexpr std::uintptr_t Produced = 1964;
inline constexpr std::uintptr_t Replayed = 1940;
}  // namespace producerextra

// The main window's timers that pace a production.
namespace producertimer {
inline constexpr std::uintptr_t Watchdog = 1;
inline constexpr std::uintptr_t Pause = 3;
}  // namespace producertimer

// Trace events of the production (code, W, L).
namespace producertrace {
inline constexpr std::uint32_t ProducedKey = 0x800A;     // a step runs: kind, sub-kind
inline constexpr std::uint32_t BeginPlayback = 0x831F;
inline constexpr std::uint32_t AbortPlayback = 0x8320;
inline constexpr std::uint32_t EndPlayback = 0x8321;
inline constexpr std::uint32_t ClipboardTimeout = 0x8366;  // the time waited
inline constexpr std::uint32_t ClipboardChange = 0x8367;   // old and new sequence numbers
inline constexpr std::uint32_t Chrono = 0x8384;            // slot, elapsed milliseconds
inline constexpr std::uint32_t ProducerChronoSlot = 11;
}  // namespace producertrace

// How the current client takes text: the per-application configuration and the client windows.
// Without a client context every value is its default.
struct clientDeliveryT {
    bool hasClientContext = false;
    std::string executableName;  // of the client (program text)
    platform::WindowId topWindow = platform::kNoWindow;
    platform::WindowId focusWindow = platform::kNoWindow;
    platform::ProcessId focusProcess = 0;
    platform::ThreadId thread = 0;  // the client thread whose layout types
    bool applicationFrameHost = false;
    bool packagedApplication = false;

    int copyPasteLevel = 64;
    bool smartPaste = false;
    int sendOneByOneMethod = 1;
    int postTabMethod = 1;
    int postReturnMethod = 1;
    int postOtherCharacterMethod = 1;
    int pasteMethod = 1;
    int throttle = 0;  // milliseconds
    int tabCommandId = 0;
    int returnCommandId = 0;
    int copyCommandId = 0;
    int selectAllCommandId = 0;
    int leftCommandId = 0;
    int selectAllMethod = 1;
    int copySelectionMethod = 1;
    int leftArrowMethod = 1;
};

// The settings of section "Technical" the producer reads at each step.
struct producerSettingsT {
    std::uint32_t sliceDelimiterVk = 252;  // values outside 1..254 read as 252
    int slowKeyThrottle = 40;
    bool showAddEntryModally = false;
    bool showEditEntryModally = false;
    bool showDeleteEntryModally = false;
};

inline constexpr std::uint32_t kDefaultSliceDelimiterVk = 252;
inline std::uint32_t validSliceDelimiter(long long vk) {
    return vk >= 1 && vk <= 254 ? static_cast<std::uint32_t>(vk) : kDefaultSliceDelimiterVk;
}

// The rest of the program as the producer sees it.
class ProducerHost {
public:
    virtual ~ProducerHost() = default;
    virtual clientDeliveryT client() const { return {}; }
    virtual producerSettingsT settings() const { return {}; }
    // Caps Lock was on when the keyboard hook saw the user's last key.
    virtual bool capsLockWasOn() const { return false; }
    virtual void resetTypingContext() {}
    // A modal dialog of the program is open; bring it to the front.
    virtual bool modalDialogOpen() const { return false; }
    virtual void bringModalDialogToFront() {}
    // Waits until the client (its focus window) has handled the input sent to it; at most the time-out.
    virtual void waitForInputIdle(platform::WindowId /*focusWindow*/, std::chrono::milliseconds) {}
    // From the first step of a production to its end (every pause and wait included) the keys the
    // user types reach only the program, which replays them afterwards: where the keyboard hook
    // cannot keep a key from the client (the X11 desktop), the desktop holds the keyboard.
    virtual void holdKeyboard(bool /*on*/) {}
    virtual void trace(std::uint32_t, std::uintptr_t, std::intptr_t) {}
    // The productivity statistics: a token of a long form is played, backspaces are played.
    virtual void tokenPlayed(const keySequenceT&) {}
    virtual void backspacesPlayed(int) {}
};

// The hook library's calls around a playback.
class PlaybackLibrary {
public:
    virtual ~PlaybackLibrary() = default;
    virtual void activateKeyboardHook() {}
    virtual void suspendKeyboardHook() {}
    virtual void heartbeat() {}
    virtual std::uint32_t sinceLastHeartbeat() const { return 0; }
};

class ProductionSteps;

// What a command step did.
enum class commandResultT {
    Continue,   // the producer posts the next step
    Scheduled,  // the command schedules the next step itself (a pause, a dialog's loop)
    Ended,      // the command ended the production
};

// The commands of long forms that are not input (dialogs, launching, glossary actions, windows):
// run as one production step each, after the input before them has been delivered.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    virtual commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                               ProductionSteps& steps) = 0;
};

// Runs nothing: every command is passed over.
class NoCommands final : public CommandRunner {
public:
    commandResultT run(std::uint8_t, std::uint8_t, const std::optional<std::string>&, ProductionSteps&) override {
        return commandResultT::Continue;
    }
};

// What a command step may do with the running production.
class ProductionSteps {
public:
    virtual ~ProductionSteps() = default;
    // Pushes a step: it runs before the steps pushed earlier.
    virtual void pushStep(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text) = 0;
    // Posts the next step (for commands that returned Scheduled).
    virtual void postNextStep() = 0;
    // Appends one character as Unicode input to the pending input.
    virtual void appendCodePoint(char32_t codePoint) = 0;
    // Pauses the production for that long, then goes on (0: at once). Returns Scheduled.
    virtual commandResultT pause(std::chrono::milliseconds duration) = 0;
    // Shows the message in the "Expansion Aborted" box and ends the production. Returns Ended.
    // (AbortExpansion: the long form itself asks to end there.)
    virtual commandResultT fail(std::string_view message) = 0;
    // A command that fails: the message is shown in the "Expansion Aborted" box and only the command
    // ends; the production goes on with its next step once the box is closed. Returns
    // Continue, or Ended when the production was ended meanwhile (Escape).
    virtual commandResultT report(std::string_view message) { return fail(message); }
    // The current client and settings, as the steps read them.
    virtual clientDeliveryT client() const = 0;
    virtual producerSettingsT settings() const = 0;
};

}  // namespace tes
