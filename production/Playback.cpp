/*
 * Builds the producer's input records into slices and plays them one slice at a time. The append
 * operations turn characters, code points, backspaces and key combinations into key or Unicode
 * records. The first append calls beginInput, which releases held modifiers and Caps Lock; held_
 * then tracks the modifiers pressed so combinations can release them. start adds a restoring
 * slice, drops empty slices and posts itself a tagged WM_NEXT_SLICE. Each returned delimiter,
 * reported through onNextSlice, sends the next slice, and running out calls stop, which runs the
 * completion. playbackId_, startPending_ and awaiting_ filter stale messages, while watchdog
 * stalls and injection failures end a playback through fail.
 */
#include "production/Playback.h"

#include <algorithm>

#include "base/Text.h"
#include "platform/VirtualKeys.h"
#include "production/KeyDef.h"

namespace tes {

namespace vk = platform::vk;
using platform::InputEvent;

namespace {

// Keys whose records carry the extended flag whatever their scan code says.
bool isExtendedKey(std::uint32_t key) {
    // This list is checked in addition to the scan code and the caller's flag; keyRecord sets the
    // extended flag if any of the three says so.
    return (key >= 33 && key <= 40) || (key >= 44 && key <= 46) || (key >= 91 && key <= 93) || key == 144 ||
           key == 145 || key == vk::RShift || key == vk::RControl || key == vk::RMenu;
}

// The order matches the Modifier enum, so modifierIndex returns a key's held_ slot and
// kModifierKeys[m] maps a slot back to its key.
constexpr std::array<std::uint32_t, 11> kModifierKeys = {vk::Shift,   vk::LShift, vk::RShift, vk::Control,
                                                         vk::LControl, vk::RControl, vk::Menu,  vk::LMenu,
                                                         vk::RMenu,   vk::LWin,   vk::RWin};

// The keys released before the first input of a playback, in that order.
constexpr std::array<std::uint32_t, 8> kReleasedFirst = {vk::LMenu, vk::RMenu,  vk::LControl, vk::RControl,
                                                         vk::LShift, vk::RShift, vk::LWin,     vk::RWin};

// These are the UTF-16 surrogate ranges, which appendString uses to join a pair of references into
// one code point.
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Returns -1 for any key that is not a modifier; appendCombination uses this to decide whether a
// key is released at once.
int Playback::modifierIndex(std::uint32_t key) {
    const auto it = std::find(kModifierKeys.begin(), kModifierKeys.end(), key);
    return it == kModifierKeys.end() ? -1 : static_cast<int>(it - kModifierKeys.begin());
}

InputEvent Playback::keyRecord(std::uint32_t key, bool up, bool extended) const {
    // The scan code comes from the target layout. Only its low byte goes into the record, and a
    // non-zero high byte marks the key extended.
    const std::uint32_t scan = s_.layouts.mapVirtualKey(target_.layout, key, platform::MapType::VkToScan);
    const bool ext = extended || (scan & 0xFF00) != 0 || isExtendedKey(key);
    return InputEvent::key(static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(scan & 0xFF), up,
                           producerextra::Produced, ext);
}

// Release before the first input: the modifiers the user holds would change what the keys type,
// and Caps Lock would change the case of letters (the restoring events at the end undo both).
void Playback::beginInput() {
    // Runs once per table, from the first append. It releases only the left and right keys found
    // down, then clears every held_ slot, since nothing this table pressed is down yet.
    openSlice();
    for (std::uint32_t key : kReleasedFirst) {
        if (s_.keyboard.isKeyDown(key)) slices_.back().push_back(keyRecord(key, true));
    }
    held_.fill(false);
    // Caps Lock is turned off by a press and release, which toggles it; start adds the matching
    // toggle to the restore slice when the host reports it was on.
    if (s_.keyboard.isToggled(vk::Capital)) {
        slices_.back().push_back(keyRecord(vk::Capital, false));
        slices_.back().push_back(keyRecord(vk::Capital, true));
    }
}

void Playback::append(const InputEvent& event) {
    // Opens the table lazily, so any append to an empty table first gets the release records.
    if (slices_.empty()) beginInput();
    slices_.back().push_back(event);
}

void Playback::appendKey(std::uint32_t key, bool up, bool extended) {
    append(keyRecord(key, up, extended));
    // A key-down sets the modifier's slot and a key-up clears it; appendCombination releases
    // whatever is still set.
    if (const int m = modifierIndex(key); m >= 0) held_[static_cast<std::size_t>(m)] = !up;
}

void Playback::appendUnit(char16_t unit, bool up) { append(InputEvent::unicode(unit, up, producerextra::Produced)); }

void Playback::newSliceIfFull() {
    // Checked only after a whole character, code point, backspace run or repetition. Those records
    // therefore never split across slices, and a slice may pass kSliceLimit by a few records.
    if (!slices_.empty() && slices_.back().size() >= kSliceLimit) openSlice();
}

void Playback::clearInput() {
    // While playing, the slices are being sent by index, so clearing them is refused.
    if (playing_) return;
    slices_.clear();
    held_.fill(false);
}

bool Playback::isDeadKeyCharacter(char c) {
    // keyForChar gives the virtual key in the low byte and the shift state above it; a negative
    // result means no key types the character.
    const int key = s_.layouts.keyForChar(target_.layout, static_cast<unsigned char>(c));
    if (key < 0) return false;
    const auto keyVk = static_cast<std::uint32_t>(key & 0xFF);
    const int shift = key >> 8;
    platform::KeyboardState state{};
    // Each needed modifier is marked down in both its generic and its left slot of the state
    // passed to translate.
    auto press = [&state](std::uint32_t generic, std::uint32_t left) {
        state[generic] = platform::kKeyDownBit;
        state[left] = platform::kKeyDownBit;
    };
    if ((shift & platform::shiftstate::Shift) != 0) press(vk::Shift, vk::LShift);
    if ((shift & platform::shiftstate::Ctrl) != 0) press(vk::Control, vk::LControl);
    if ((shift & platform::shiftstate::Alt) != 0) press(vk::Menu, vk::LMenu);
    const std::uint32_t scan = s_.layouts.mapVirtualKey(target_.layout, keyVk, platform::MapType::VkToScan);
    const platform::KeyTranslation t = s_.layouts.translate(target_.layout, keyVk, scan, state);
    s_.layouts.clearDeadKey(target_.layout);
    // A negative count from translate is taken as a dead key.
    return t.count < 0;
}

void Playback::appendPlainCharacter(char c) {
    // LF and VT are typed as CR.
    if (c == '\n' || c == '\v') c = '\r';
    const int key = s_.layouts.keyForChar(target_.layout, static_cast<unsigned char>(c));
    if (key < 0) {
        // No key types it on this layout: the character itself.
        appendUnit(static_cast<char16_t>(static_cast<unsigned char>(c)), false);
        appendUnit(static_cast<char16_t>(static_cast<unsigned char>(c)), true);
        return;
    }
    const auto keyVk = static_cast<std::uint32_t>(key & 0xFF);
    const int shift = key >> 8;
    std::vector<std::uint32_t> modifiers;
    if ((shift & platform::shiftstate::Shift) != 0) modifiers.push_back(vk::Shift);
    if ((shift & platform::shiftstate::Ctrl) != 0) modifiers.push_back(vk::Control);
    if ((shift & platform::shiftstate::Alt) != 0) modifiers.push_back(vk::Menu);
    // Modifiers go down in the order Shift, Control, Alt and come up in reverse. For Shift with
    // Alt, the records are Shift, Menu, key down, key up, Menu up, Shift up.
    for (std::uint32_t m : modifiers) appendKey(m, false);
    appendKey(keyVk, false);
    appendKey(keyVk, true);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) appendKey(*it, true);
}

void Playback::appendAltNumpad(unsigned char c) {
    appendKey(vk::Menu, false);
    appendKey(vk::Numpad0, false);
    appendKey(vk::Numpad0, true);
    // Types a leading Numpad0, then the three decimal digits: byte 233 types 0, 2, 3, 3 while Alt
    // is held.
    for (const int digit : {c / 100, (c / 10) % 10, c % 10}) {
        appendKey(vk::Numpad0 + static_cast<std::uint32_t>(digit), false);
        appendKey(vk::Numpad0 + static_cast<std::uint32_t>(digit), true);
    }
    appendKey(vk::Menu, true);
}

void Playback::appendCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    static constexpr std::string_view kAccents = "\"'^`~";
    // Only the five accent characters are probed for a dead key. The Space after a dead key makes
    // it produce the accent alone.
    if (kAccents.find(c) != std::string_view::npos && isDeadKeyCharacter(c)) {
        // A dead key alone gives its accent with the Space that follows.
        appendPlainCharacter(c);
        appendPlainCharacter(' ');
    } else if (byte < 128) {
        appendPlainCharacter(c);
    } else if (target_.altNumpad) {
        appendAltNumpad(byte);
    } else {
        const char32_t ch = cp1252ToUnicode(c);
        appendUnit(static_cast<char16_t>(ch), false);
        appendUnit(static_cast<char16_t>(ch), true);
    }
    newSliceIfFull();
}

void Playback::appendString(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '&') {
            // An '&' that does not start a numeric reference falls through and is typed as itself.
            if (const auto ref = parseNumericRef(text, pos)) {
                char32_t cp = ref->codePoint;
                std::size_t length = ref->length;
                // A character above U+FFFF is carried as two references, one per UTF-16 unit.
                if (isHighSurrogate(cp) && pos + length < text.size()) {
                    if (const auto low = parseNumericRef(text, pos + length); low && isLowSurrogate(low->codePoint)) {
                        // A high surrogate followed by a low one joins into one code point: D83D
                        // and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Otherwise the
                        // first code point is used alone.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low->codePoint - 0xDC00);
                        length += low->length;
                    }
                }
                // A code point that code page 1252 holds is typed through the layout like any
                // character; any other goes as Unicode input.
                if (const auto byte = unicodeTo1252(cp))
                    appendCharacter(*byte);
                else
                    appendCodePoint(cp);
                pos += length;
                continue;
            }
        }
        appendCharacter(text[pos]);
        ++pos;
    }
}

void Playback::appendCodePoint(char32_t codePoint) {
    // Zero and values beyond the Unicode range add nothing.
    if (codePoint == 0 || codePoint > 0x10FFFF) return;
    if (codePoint > 0xFFFF) {
        // Both units go down before either comes up. 0x1F600 gives v 0xF600, high 0xD83D and low
        // 0xDE00.
        const char32_t v = codePoint - 0x10000;
        const auto high = static_cast<char16_t>(0xD800 + (v >> 10));
        const auto low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        appendUnit(high, false);
        appendUnit(low, false);
        appendUnit(high, true);
        appendUnit(low, true);
    } else {
        appendUnit(static_cast<char16_t>(codePoint), false);
        appendUnit(static_cast<char16_t>(codePoint), true);
    }
    newSliceIfFull();
}

// A count of zero or less adds nothing, and the whole run shares one slice check at the end.
void Playback::appendBackspaces(int count) {
    for (int i = 0; i < count; ++i) {
        appendKey(vk::Back, false);
        appendKey(vk::Back, true);
    }
    newSliceIfFull();
}

void Playback::appendCombination(const keySequenceT& combination, int repeatCount) {
    // A combination always starts in a slice of its own, and the openSlice at the end keeps what
    // follows out of it; start discards the empty slices this leaves.
    if (slices_.empty()) beginInput();
    if (!slices_.back().empty()) openSlice();
    for (int r = 0; r < repeatCount; ++r) {
        for (const keyDefT* item : combination.items) {
            if (item->kind == CHARACTER_KEY) {
                const std::string_view content = combination.content();
                if (content.empty()) continue;
                // A character item types the first byte of the token's content, and an item with
                // empty content is skipped.
                char c = content.front();
                // The modifiers held decide the case, not the character.
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 128)
                    appendPlainCharacter(c);
                else if (target_.altNumpad)
                    appendAltNumpad(byte);
                else {
                    appendUnit(static_cast<char16_t>(cp1252ToUnicode(c)), false);
                    appendUnit(static_cast<char16_t>(cp1252ToUnicode(c)), true);
                }
                continue;
            }
            const std::uint32_t key = item->virtualKey;
            if (key == 0) continue;  // a lone-modifier name types nothing
            appendKey(key, false, item->extended);
            // Non-modifier keys are released at once, while modifiers stay down in held_ until the
            // loop below releases them. For {Ctrl c 3}, each of the three rounds is Control down,
            // c down and up, Control up.
            if (modifierIndex(key) < 0) appendKey(key, true, item->extended);
        }
        for (std::size_t m = 0; m < ModifierCount; ++m) {
            if (held_[m]) appendKey(kModifierKeys[m], true);
        }
        newSliceIfFull();
    }
    openSlice();
}

// --------------------------------------------------------------------------------------- playback

void Playback::start(bool engageLibrary, std::uint32_t delimiterVk, Completion completion) {
    if (playing_) return;
    s_.host.trace(producertrace::BeginPlayback, 0, 0);
    // The restoring events: what the release before the first input took away.
    openSlice();
    // The restore slice is the last slice. It re-toggles Caps Lock when the host says it was on
    // and presses again any left or right Shift found down. Control is pressed only after
    // requestControlRestore, which this consumes.
    sliceT& restore = slices_.back();
    if (s_.host.capsLockWasOn()) {
        restore.push_back(keyRecord(vk::Capital, false));
        restore.push_back(keyRecord(vk::Capital, true));
    }
    for (std::uint32_t key : {vk::LShift, vk::RShift}) {
        if (s_.keyboard.isKeyDown(key)) restore.push_back(keyRecord(key, false));
    }
    if (restoreControl_) {
        for (std::uint32_t key : {vk::LControl, vk::RControl}) {
            if (s_.keyboard.isKeyDown(key)) restore.push_back(keyRecord(key, false));
        }
        restoreControl_ = false;
    }
    // Removes empty slices, such as the one appendCombination leaves open or a restore slice with
    // nothing in it. With no slices left, the first sendNextSlice stops at once and the completion
    // runs.
    std::erase_if(slices_, [](const sliceT& slice) { return slice.empty(); });

    engaged_ = engageLibrary;
    if (engaged_) s_.library.activateKeyboardHook();
    playing_ = true;
    nextSlice_ = 0;
    stalls_ = 0;
    // A new id for each playback lets onNextSlice tell this playback's start message from one left
    // by an earlier playback.
    ++playbackId_;
    delimiterVk_ = validSliceDelimiter(delimiterVk);
    completion_ = std::move(completion);
    s_.messages.setTimer(producertimer::Watchdog, kWatchdogPeriod);
    s_.library.heartbeat();
    startPending_ = true;
    awaiting_ = false;
    // The first slice is sent from the message loop, not from here; the id goes in wParam and the
    // tag in lParam.
    s_.messages.post({platform::WM_NEXT_SLICE, playbackId_, kPlaybackStartTag});
}

void Playback::hookLoop(std::uint32_t delimiterVk, Completion completion) {
    if (playing_) return;
    completion_ = std::move(completion);
    engaged_ = true;
    s_.library.activateKeyboardHook();
    playing_ = true;
    // hookLoop has no slices: when the lone delimiter returns, sendNextSlice finds none and stops,
    // which runs the completion.
    slices_.clear();
    nextSlice_ = 0;
    stalls_ = 0;
    ++playbackId_;
    delimiterVk_ = validSliceDelimiter(delimiterVk);
    s_.messages.setTimer(producertimer::Watchdog, kHookLoopWatchdogPeriod);
    s_.library.heartbeat();
    startPending_ = false;
    sendLoneDelimiter();
}

void Playback::onNextSlice(const platform::Message& message) {
    if (!playing_) return;
    // Hooks post with lParam 0, so any lParam other than the tag counts as a returned delimiter.
    if (message.lParam == kPlaybackStartTag) {
        // Only this playback's own start: one left from an earlier playback must not send a slice.
        if (!startPending_ || message.wParam != playbackId_) return;
        startPending_ = false;
        sendNextSlice();
        return;
    }
    // A delimiter came back. One that nothing waits for (sent again by the watchdog, or left from an
    // aborted playback) sends nothing.
    if (!awaiting_) return;
    awaiting_ = false;
    sendNextSlice();
}

void Playback::sendNextSlice() {
    if (nextSlice_ >= slices_.size()) {
        stop();
        return;
    }
    sliceT& slice = slices_[nextSlice_++];
    // Each slice ends with the delimiter's key-up record. awaiting_ is set before sending so that
    // its return is accepted. If the system takes fewer records than the slice holds, the playback
    // fails.
    slice.push_back(keyRecord(delimiterVk_, true));
    awaiting_ = true;
    const std::size_t sent = s_.input.sendInput(slice);
    if (sent < slice.size()) fail(playbackFailureT::InjectionFailed);
}

void Playback::sendLoneDelimiter() {
    const InputEvent delimiter = keyRecord(delimiterVk_, true);
    awaiting_ = true;
    if (s_.input.sendInput(std::span<const InputEvent>(&delimiter, 1)) < 1) fail(playbackFailureT::InjectionFailed);
}

void Playback::onWatchdog() {
    if (!playing_) {
        s_.messages.killTimer(producertimer::Watchdog);
        return;
    }
    if (s_.library.sinceLastHeartbeat() < kStallMs) return;
    // A fresh heartbeat leaves stalls_ unchanged, so the count covers stale ticks across the whole
    // playback: the first resends the delimiter and the second fails with Stalled.
    ++stalls_;
    if (stalls_ == 1) {
        // The delimiter may have been lost on its way: once more.
        const InputEvent delimiter = keyRecord(delimiterVk_, true);
        if (s_.input.sendInput(std::span<const InputEvent>(&delimiter, 1)) < 1)
            fail(playbackFailureT::InjectionFailed);
        return;
    }
    fail(playbackFailureT::Stalled);
}

void Playback::stop() {
    s_.messages.killTimer(producertimer::Watchdog);
    if (engaged_) s_.library.suspendKeyboardHook();
    engaged_ = false;
    slices_.clear();
    held_.fill(false);
    const bool wasPlaying = playing_;
    playing_ = false;
    startPending_ = false;
    awaiting_ = false;
    // Confirmations already queued belong to this playback.
    s_.messages.removePending(platform::WM_NEXT_SLICE);
    if (wasPlaying) s_.host.trace(producertrace::EndPlayback, 0, 0);
    // The completion is moved out and cleared before it runs, so a completion that starts a new
    // playback keeps that playback's own completion_.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion();
}

void Playback::abort() {
    s_.host.trace(producertrace::AbortPlayback, 0, 0);
    s_.host.resetTypingContext();
    stop();
}

void Playback::fail(playbackFailureT failure) {
    // abort runs the completion before the failure handler is told.
    abort();
    if (onFailure_) onFailure_(failure);
}

}  // namespace tes
