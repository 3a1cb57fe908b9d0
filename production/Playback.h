#pragma once
// The producer's keyboard input: records collected into slices (the input-building operations), and
// the playback that sends them one slice at a time, each ended by the slice delimiter key whose
// arrival at the keyboard hook (or at the hook library, when engaged) proves that the client has
// consumed the slice before the next one goes. A watchdog on the hook library's heartbeat resends a
// lost delimiter once and gives up at the second stall.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Keyboard.h"
#include "platform/Layout.h"
#include "platform/Messages.h"
#include "production/KeySequenceDef.h"
#include "production/ProducerServices.h"

namespace tes {

// A new slice is opened when the last one holds this many records or more.
inline constexpr std::size_t kSliceLimit = 1000;
inline constexpr std::chrono::milliseconds kWatchdogPeriod{220};
inline constexpr std::chrono::milliseconds kHookLoopWatchdogPeriod{10000};
// The heartbeat is stale after this long.
inline constexpr std::uint32_t kStallMs = 200;
// lParam of the next-slice message the playback posts itself to send its first slice (the hooks
// post theirs with 0).
inline constexpr std::intptr_t kPlaybackStartTag = 1964;

using sliceT = std::vector<platform::InputEvent>;
using sliceTableT = std::vector<sliceT>;

// Where typed characters go: the client's layout, and whether characters of 128 or more are typed
// as Alt plus the numeric keypad (virtual machines, or no client context) instead of as Unicode.
struct typingTargetT {
    platform::LayoutId layout = 0;
    bool altNumpad = false;
};

enum class playbackFailureT {
    Stalled,         // the watchdog saw no heartbeat twice
    InjectionFailed  // the system did not take all the records of a slice
};

class Playback {
public:
    struct Services {
        platform::InputInjector& input;
        platform::Keyboard& keyboard;
        platform::Layouts& layouts;
        platform::MessageQueue& messages;
        PlaybackLibrary& library;
        ProducerHost& host;
    };
    using Completion = std::function<void()>;
    using FailureHandler = std::function<void(playbackFailureT)>;

    explicit Playback(Services services) : s_(services) {}
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Told after a playback was aborted by the watchdog or a failed injection.
    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // --- building input (each opens the first slice when the table is empty, after releasing the
    // modifiers the user holds and turning Caps Lock off)

    // The layout and the way of typing of the client the next records are for.
    void setTarget(const typingTargetT& target) { target_ = target; }
    const typingTargetT& target() const { return target_; }

    // One character of code page 1252.
    void appendCharacter(char c);
    // Program text character by character; a "&#x...;" reference is typed as its character.
    void appendString(std::string_view text);
    void appendBackspaces(int count);
    // A key combination whose items are all keyboard keys, repeated repeatCount times.
    void appendCombination(const keySequenceT& combination, int repeatCount);
    // A character as Unicode input (a surrogate pair above U+FFFF).
    void appendCodePoint(char32_t codePoint);
    // Empties the slice table and forgets the modifiers pressed (not while playing).
    void clearInput();

    bool hasInput() const { return !slices_.empty(); }
    const sliceTableT& slices() const { return slices_; }

    // --- playback

    // Sends the slices, then calls the completion action (also after an abort).
    void start(bool engageLibrary, std::uint32_t delimiterVk, Completion completion);
    // Waits until everything sent before has been consumed: one lone delimiter through the hook
    // library, then the completion action.
    void hookLoop(std::uint32_t delimiterVk, Completion completion);
    // WM_NEXT_SLICE.
    void onNextSlice(const platform::Message& message);
    // Timer 1.
    void onWatchdog();
    void stop();
    // Resets the typing context and stops; the completion action is still called.
    void abort();

    bool isPlaying() const { return playing_; }
    bool hookLibraryEngaged() const { return engaged_; }
    // A hotkey fired with Control held: the next playback presses Control again at its end.
    void requestControlRestore() { restoreControl_ = true; }

private:
    enum Modifier : std::size_t {
        MShift, MLShift, MRShift, MControl, MLControl, MRControl, MAlt, MLAlt, MRAlt, MLWin, MRWin, ModifierCount
    };
    static int modifierIndex(std::uint32_t vk);

    platform::InputEvent keyRecord(std::uint32_t vk, bool up, bool extended = false) const;
    void beginInput();
    void append(const platform::InputEvent& event);
    void appendKey(std::uint32_t vk, bool up, bool extended = false);
    void appendUnit(char16_t unit, bool up);
    void appendPlainCharacter(char c);
    void appendAltNumpad(unsigned char c);
    bool isDeadKeyCharacter(char c);
    void newSliceIfFull();
    void openSlice() { slices_.emplace_back(); }
    void sendNextSlice();
    void sendLoneDelimiter();
    void fail(playbackFailureT failure);

    Services s_;
    FailureHandler onFailure_;
    sliceTableT slices_;
    std::array<bool, ModifierCount> held_{};
    typingTargetT target_;

    bool playing_ = false;
    bool engaged_ = false;
    bool restoreControl_ = false;
    std::size_t nextSlice_ = 0;
    int stalls_ = 0;
    std::uintptr_t playbackId_ = 0;
    bool startPending_ = false;  // the playback's own first next-slice message is queued
    bool awaiting_ = false;      // a delimiter is on its way
    std::uint32_t delimiterVk_ = kDefaultSliceDelimiterVk;
    Completion completion_;
};

}  // namespace tes
