#pragma once
// Turning the program's synthetic input (Windows-style input events) into X key events for XTest,
// and recognising those events when the capture sees them again.
//
//   - A virtual key is pressed on its key code. An event without a key (a virtual key the keymap
//     lacks, such as the slice delimiter, or a key-up of a key that is not down) becomes a tap of
//     the null key: a key code without symbols that no client reacts to, so that the hooks still see
//     it in order.
//   - A character is typed on the key that has it, with Shift or AltGr pressed around it as needed
//     (and those the program itself holds released around it); a character the layout lacks is typed
//     on a spare key code that is given the character's keysym for a while.
//   - A key that another device holds down (the user's Space while a production started on its
//     key-down types a space) would have its press dropped by X: its character goes on a spare key
//     code too, released with the program's key-up or when the user lets go of the key.
//   - Ctrl+Alt sent by the program in front of a key that has an AltGr character types that character
//     (Windows treats Ctrl+Alt as AltGr; X does not).
//   - Every X event carries the records the hooks are to see when it comes back (the program's events
//     exactly as sent: virtual key, scan code, extended, up, extra information); modifier presses of
//     our own making carry none.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "platform/Input.h"
#include "platform/x11/XkbKeymap.h"

struct xkb_state;

namespace tes::platform::x11 {

// A key event whose return through the capture proves that every event before it has been seen:
// input that waits for that (Input), or the user's keys held back behind keys of ours (UserKeys).
enum class FenceKind { NoFence, Input, UserKeys };

// What the hooks are told about one synthetic event; message and flags are derived when it is
// delivered, from the key states of that moment.
struct KeyReport {
    std::uint32_t vk = 0;
    std::uint32_t scanCode = 0;
    bool extended = false;
    bool up = false;
    std::uint32_t time = 0;  // 0: the platform clock at delivery
    std::uintptr_t extraInfo = 0;
    friend bool operator==(const KeyReport&, const KeyReport&) = default;
};

struct PlannedKey {
    std::uint32_t keycode = 0;
    bool press = true;
    std::uint32_t remapKeysym = 0;  // before the event: give this spare key code this keysym
    std::vector<KeyReport> reports;
    bool internal = false;   // of our own making: not reported, not part of the program's key state
    bool droppable = false;  // the server may drop it (a press of a key already down, a release of a
                             // key held by another device)
    FenceKind fence = FenceKind::NoFence;
};

// Key codes without symbols: the first is the null key, the others carry missing characters.
class SpareKeys {
public:
    explicit SpareKeys(std::vector<std::uint32_t> keycodes = {});
    // The key codes to take from those without symbols: the highest, at most count of them, and
    // never the lowest `reserve`: other programs that type characters the keymap lacks (xdotool,
    // input tools) borrow the lowest free key code for a moment, and one of ours would be remapped
    // under our feet (a typed 9 arrived on our spare and was lost).
    static std::vector<std::uint32_t> choose(const std::vector<std::uint32_t>& unused, std::size_t count,
                                             std::size_t reserve);

    std::uint32_t nullKey() const { return nullKey_; }
    bool isSpare(std::uint32_t keycode) const;
    std::size_t capacity() const { return slots_.size(); }

    struct Use {
        std::uint32_t keycode = 0;
        bool remap = false;  // the key code must be given the keysym first
    };
    // A cooldown that never ends: only a spare with the keysym already, or without any, is taken.
    static constexpr std::uint64_t kNeverReuse = ~std::uint64_t{0} / 4;
    // A spare key code for keysym: the one that already has it, else the least recently used one.
    // None when there are no spares, or when every spare that could be reused was used less than
    // cooldownMs ago (clients may not have looked its symbol up yet).
    std::optional<Use> acquire(std::uint32_t keysym, std::uint64_t nowMs, std::uint64_t cooldownMs);
    // The keysym a spare currently carries (0: none).
    std::uint32_t keysymOf(std::uint32_t keycode) const;
    // Spares idle for idleMs or more that carry a keysym: they are forgotten here and the caller
    // gives them their empty mapping back.
    std::vector<std::uint32_t> takeIdle(std::uint64_t nowMs, std::uint64_t idleMs);
    // The spares takeIdle would take, left as they are.
    std::vector<std::uint32_t> idle(std::uint64_t nowMs, std::uint64_t idleMs) const;
    // A key went out on the spare at nowMs: it is idle from then on.
    void markUsed(std::uint32_t keycode, std::uint64_t nowMs);
    std::vector<std::uint32_t> takeAll();
    bool anyMapped() const;
    // When the next spare becomes reusable (for a caller that must wait); 0 when one is free now.
    std::uint64_t nextFreeAt() const;

private:
    struct Slot {
        std::uint32_t keycode = 0;
        std::uint32_t keysym = 0;
        std::uint64_t lastUse = 0;
    };
    std::uint32_t nullKey_ = 0;
    std::vector<Slot> slots_;
};

class InjectionPlanner {
public:
    explicit InjectionPlanner(std::shared_ptr<const XkbKeymap> keymap);
    ~InjectionPlanner();
    InjectionPlanner(const InjectionPlanner&) = delete;
    InjectionPlanner& operator=(const InjectionPlanner&) = delete;

    void setKeymap(std::shared_ptr<const XkbKeymap> keymap);
    const std::shared_ptr<const XkbKeymap>& keymap() const { return keymap_; }

    // The server state predicted after everything planned so far: key events that were not planned
    // here (the user's) are observed; the server's own state replaces the prediction when nothing
    // of ours is in flight.
    void observe(std::uint32_t keycode, bool press);
    void resync(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    std::uint32_t depressedMods() const;
    std::uint32_t lockedMods() const;
    int group() const;
    bool isDown(std::uint32_t keycode) const;  // by us or by another
    bool ownsDown(std::uint32_t keycode) const { return ownDown_.count(keycode) != 0; }
    bool othersHold(std::uint32_t keycode) const { return userDown_.count(keycode) != 0; }
    // Whether a modifier (Shift, Ctrl, Alt, AltGr, the Windows key) is held by someone else.
    bool othersHoldModifiers() const;

    struct Plan {
        std::vector<PlannedKey> keys;
        std::size_t consumed = 0;  // events planned; the rest waits for a spare to cool down
    };
    // Plans the events in order. Planning stops at a character that needs a spare when every spare
    // was used less than spareCooldownMs ago; the caller plans the rest later. A character for
    // which there are no spares at all is planned on the null key (the hooks still see it).
    Plan plan(std::span<const InputEvent> events, SpareKeys& spares, std::uint64_t nowMs,
              std::uint64_t spareCooldownMs);

    // What the hooks are told about an event (the report its planned keys carry).
    KeyReport reportOf(const InputEvent& e) const;
    // The key code a virtual-key or scan-code event names, if the keymap has it.
    std::optional<std::uint32_t> keycodeOf(const InputEvent& e) const;
    // The user let go of a key while a press of ours of it, with no release of ours behind it (a key
    // replayed while the user still held it), still waits to be planned: that press is released at
    // once, since the release it was to be followed by has passed (a key left down on our device
    // would swallow the user's next press of it). A new press of the user's cancels it.
    void tapNextPress(std::uint32_t keycode) { tapNextPress_.insert(keycode); }

    // Plans n taps of Backspace (internal): taking back characters a client already received.
    std::vector<PlannedKey> planBackspaces(int n);
    // Plans a tap of a key code (internal): a key the hooks let pass that must now reach the client.
    std::vector<PlannedKey> planTap(std::uint32_t keycode);
    // Plans a tap (internal) of the symbol of a key the user pressed, on a spare key code: a press of
    // the key itself would be dropped while its device holds it, and once released, the user's
    // release could be taken for the tap's. Only a spare that carries
    // the symbol already or none at all serves: remapping one a client may not have read yet is worth
    // less than the tap at the key's release. Empty when the key has no symbol or no spare serves.
    // typedWithMods: the modifier state the key was typed with. The user may have let go of them
    // by now: the symbol is the one they gave, and Control, Alt and Super they held (with Shift, for
    // such a shortcut) are pressed around the tap again, so a shortcut stays one.
    std::vector<PlannedKey> planSpareTap(std::uint32_t keycode, std::uint32_t typedWithMods, SpareKeys& spares,
                                         std::uint64_t nowMs);
    // Plans the release of a key this program holds, when the user lets go of it (internal, droppable).
    std::vector<PlannedKey> planRelease(std::uint32_t keycode);
    // The user let go of a key whose character the program typed on a spare while the user held
    // it: that spare is released too (internal), so that it never stays down.
    std::vector<PlannedKey> planStandInRelease(std::uint32_t keycode);
    // Plans a key event on the null key carrying reports (when nothing else can carry them).
    std::vector<PlannedKey> planNullTap(std::vector<KeyReport> reports, std::uint32_t nullKey);

private:
    struct Builder;
    friend struct Builder;
    void apply(const PlannedKey& key);
    std::uint32_t modsOfKeycode(std::uint32_t keycode) const;

    std::shared_ptr<const XkbKeymap> keymap_;
    xkb_state* predicted_ = nullptr;
    std::set<std::uint32_t> ownDown_;   // key codes this program pressed and has not released
    std::set<std::uint32_t> userDown_;  // key codes seen pressed by others
    char16_t pendingHigh_ = 0;          // a high surrogate waiting for its low half
    std::deque<std::pair<char16_t, std::uint32_t>> charKeys_;  // unit -> key code pressed for it
    std::map<std::uint32_t, std::uint32_t> vkOnSpare_;  // key code held by another -> spare typed instead
    std::set<std::uint32_t> tapNextPress_;  // key codes whose next press of ours is released at once
    mutable std::map<std::uint32_t, std::uint32_t> modsCache_;
};

// The program's X events on their way: matched against what the capture sees, in order.
class ExpectedKeys {
public:
    struct Entry {
        std::uint32_t keycode = 0;
        bool press = true;
        std::vector<KeyReport> reports;
        bool internal = false;
        bool droppable = false;
        FenceKind fence = FenceKind::NoFence;
        std::uint64_t sentAt = 0;
    };
    struct Match {
        bool own = false;
        Entry entry;                        // the matched entry (when own)
        std::vector<KeyReport> skippedReports;  // reports of entries the server dropped, in order
        std::vector<std::uint32_t> pressesOnHeldKeys;  // dropped presses of keys held elsewhere
    };
    // Whether a key is held by another sender on the same device (a press of it is then dropped).
    using HeldElsewhere = std::function<bool(std::uint32_t keycode)>;

    void push(Entry entry) { entries_.push_back(std::move(entry)); }
    // Whether a captured event is one of ours: the oldest entry, possibly after entries that did
    // not come (droppable ones, or any sent staleMs or more ago). Those are given up and their
    // reports come first.
    // A press of a key held elsewhere (heldElsewhere) may have been dropped as well: a sender on the
    // same device held it when ours came.
    // certainlyOurs: the event can be no one else's (the keyboard is held, so every other key comes
    // through the grab): any entries before the one it matches did not come.
    Match match(std::uint32_t keycode, bool press, std::uint64_t nowMs = 0, std::uint64_t staleMs = ~std::uint64_t{0} / 2,
                const HeldElsewhere& heldElsewhere = nullptr, bool certainlyOurs = false);
    // Entries without an X event (nothing could carry their reports) at the head: taken off.
    std::vector<KeyReport> takeLeadingEventless();
    // Entries older than maxAgeMs are given up (a safety net: the server lost them); returns their
    // reports in order.
    // Given-up entries are still recognised as ours (without reports) for ghostMs, so that a late
    // arrival is never taken for the user's key.
    std::vector<KeyReport> expire(std::uint64_t nowMs, std::uint64_t maxAgeMs, std::uint64_t ghostMs = 5000);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The oldest entry on its way (none: nothing is).
    const Entry* oldest() const { return entries_.empty() ? nullptr : &entries_.front(); }
    // Whether an entry on its way still has reports for the hooks.
    bool carriesReports() const;
    void clear() {
        entries_.clear();
        ghosts_.clear();
    }

private:
    std::deque<Entry> entries_;
    std::deque<Entry> ghosts_;  // sentAt holds the time they were given up
};

}  // namespace tes::platform::x11
