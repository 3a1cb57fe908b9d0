#include "platform/x11/Injection.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {

namespace {

// A symbol whose key a spare can stand in for: a character, or a key that edits text (Enter typed
// while the user still holds Enter).
bool typesOnASpare(std::uint32_t sym) {
    switch (sym) {
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
        case XKB_KEY_Tab:
        case XKB_KEY_BackSpace:
        case XKB_KEY_Delete:
        case XKB_KEY_Escape: return true;
        default: return sym != 0 && xkb_keysym_to_utf32(sym) >= 0x20;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SpareKeys

SpareKeys::SpareKeys(std::vector<std::uint32_t> keycodes) {
    if (keycodes.empty()) return;
    nullKey_ = keycodes.front();
    for (std::size_t i = 1; i < keycodes.size(); ++i) slots_.push_back({keycodes[i], 0, 0});
}

std::vector<std::uint32_t> SpareKeys::choose(const std::vector<std::uint32_t>& unused, std::size_t count,
                                              std::size_t reserve) {
    std::vector<std::uint32_t> sorted = unused;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t available = sorted.size() > reserve ? sorted.size() - reserve : 0;
    std::vector<std::uint32_t> chosen;
    for (auto it = sorted.rbegin(); it != sorted.rend() && chosen.size() < std::min(count, available); ++it) {
        chosen.push_back(*it);
    }
    return chosen;
}

bool SpareKeys::isSpare(std::uint32_t keycode) const {
    if (keycode != 0 && keycode == nullKey_) return true;
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.keycode == keycode; });
}

std::optional<SpareKeys::Use> SpareKeys::acquire(std::uint32_t keysym, std::uint64_t nowMs,
                                                 std::uint64_t cooldownMs) {
    for (Slot& s : slots_) {
        if (s.keysym == keysym && keysym != 0) {
            s.lastUse = nowMs;
            return Use{s.keycode, false};
        }
    }
    Slot* pick = nullptr;
    for (Slot& s : slots_) {
        if (s.keysym == 0) {
            pick = &s;
            break;
        }
        if (s.lastUse + cooldownMs <= nowMs && (pick == nullptr || s.lastUse < pick->lastUse)) pick = &s;
    }
    if (pick == nullptr) return std::nullopt;
    pick->keysym = keysym;
    pick->lastUse = nowMs;
    return Use{pick->keycode, true};
}

std::uint32_t SpareKeys::keysymOf(std::uint32_t keycode) const {
    for (const Slot& s : slots_) {
        if (s.keycode == keycode) return s.keysym;
    }
    return 0;
}

std::vector<std::uint32_t> SpareKeys::takeIdle(std::uint64_t nowMs, std::uint64_t idleMs) {
    std::vector<std::uint32_t> taken = idle(nowMs, idleMs);
    for (Slot& s : slots_) {
        if (std::find(taken.begin(), taken.end(), s.keycode) != taken.end()) s.keysym = 0;
    }
    return taken;
}

std::vector<std::uint32_t> SpareKeys::idle(std::uint64_t nowMs, std::uint64_t idleMs) const {
    std::vector<std::uint32_t> idle;
    for (const Slot& s : slots_) {
        if (s.keysym != 0 && s.lastUse + idleMs <= nowMs) idle.push_back(s.keycode);
    }
    return idle;
}

void SpareKeys::markUsed(std::uint32_t keycode, std::uint64_t nowMs) {
    for (Slot& s : slots_) {
        if (s.keycode == keycode) s.lastUse = std::max(s.lastUse, nowMs);
    }
}

std::vector<std::uint32_t> SpareKeys::takeAll() { return takeIdle(~std::uint64_t{0} / 2, 0); }

bool SpareKeys::anyMapped() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.keysym != 0; });
}

std::uint64_t SpareKeys::nextFreeAt() const {
    std::uint64_t earliest = ~std::uint64_t{0};
    for (const Slot& s : slots_) {
        if (s.keysym == 0) return 0;
        earliest = std::min(earliest, s.lastUse);
    }
    return slots_.empty() ? 0 : earliest;
}

// ---------------------------------------------------------------------------------------------
// InjectionPlanner

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

struct InjectionPlanner::Builder {
    InjectionPlanner& planner;
    std::uint32_t nullKey = 0;
    std::vector<PlannedKey> out;
    std::vector<KeyReport> pending;  // reports waiting for the next X event

    void emit(std::uint32_t keycode, bool press, bool internal, bool droppable = false, std::uint32_t remap = 0) {
        PlannedKey key;
        key.keycode = keycode;
        key.press = press;
        key.remapKeysym = remap;
        key.reports = std::move(pending);
        pending.clear();
        key.internal = internal && key.reports.empty();
        // A key another device holds too may be pressed or let go there first: X then drops ours.
        key.droppable = droppable || (!press && planner.userDown_.count(keycode) != 0);
        planner.apply(key);
        out.push_back(std::move(key));
    }
    // A tap of the null key; the waiting reports ride on the press or on the release.
    void nullTap(bool reportsOnPress) {
        if (nullKey == 0) {
            // Nothing can carry them: an entry without an X event, delivered in its turn.
            PlannedKey key;
            key.reports = std::move(pending);
            pending.clear();
            out.push_back(std::move(key));
            return;
        }
        if (reportsOnPress) {
            emit(nullKey, true, false);
            emit(nullKey, false, true);
        } else {
            std::vector<KeyReport> carried = std::move(pending);
            pending.clear();
            emit(nullKey, true, true);
            pending = std::move(carried);
            emit(nullKey, false, false);
        }
    }
    void flush() {
        if (!pending.empty()) nullTap(true);
        // The server may drop a last event; a tap of the null key behind it shows that it did.
        if (!out.empty() && out.back().droppable && nullKey != 0) nullTap(true);
    }
};

InjectionPlanner::InjectionPlanner(std::shared_ptr<const XkbKeymap> keymap) { setKeymap(std::move(keymap)); }

InjectionPlanner::~InjectionPlanner() {
    if (predicted_ != nullptr) xkb_state_unref(predicted_);
}

void InjectionPlanner::setKeymap(std::shared_ptr<const XkbKeymap> keymap) {
    std::uint32_t locked = lockedMods();
    std::uint32_t grp = static_cast<std::uint32_t>(group());
    if (predicted_ != nullptr) {
        xkb_state_unref(predicted_);
        predicted_ = nullptr;
    }
    keymap_ = std::move(keymap);
    modsCache_.clear();
    if (!keymap_) return;
    predicted_ = xkb_state_new(keymap_->get());
    if (predicted_ == nullptr) return;
    // Key codes stay what they were: the keys held now are still held.
    xkb_state_update_mask(predicted_, 0, 0, locked, 0, 0, grp);
    for (std::uint32_t kc : ownDown_) xkb_state_update_key(predicted_, kc, XKB_KEY_DOWN);
    for (std::uint32_t kc : userDown_) xkb_state_update_key(predicted_, kc, XKB_KEY_DOWN);
}

void InjectionPlanner::observe(std::uint32_t keycode, bool press) {
    if (predicted_ != nullptr) xkb_state_update_key(predicted_, keycode, press ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (press) {
        userDown_.insert(keycode);
        tapNextPress_.erase(keycode);  // a waiting press of ours goes on a stand-in again
    } else {
        userDown_.erase(keycode);
    }
}

void InjectionPlanner::resync(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                              std::uint32_t grp) {
    if (predicted_ != nullptr) xkb_state_update_mask(predicted_, depressed, latched, locked, 0, 0, grp);
}

std::uint32_t InjectionPlanner::depressedMods() const {
    return predicted_ == nullptr ? 0 : xkb_state_serialize_mods(predicted_, XKB_STATE_MODS_DEPRESSED);
}

std::optional<std::uint32_t> InjectionPlanner::keycodeOf(const InputEvent& e) const {
    if (!keymap_) return std::nullopt;
    const bool extended = (e.flags & keyeventf::ExtendedKey) != 0;
    if ((e.flags & keyeventf::ScanCode) != 0) {
        return keymap_->keycodeForScan({static_cast<std::uint32_t>(e.scanCode & 0xFF), extended});
    }
    return keymap_->keycodeForVk(e.vk, group(), extended, e.scanCode & 0xFF);
}

KeyReport InjectionPlanner::reportOf(const InputEvent& e) const {
    const bool up = e.isKeyUp();
    if ((e.flags & keyeventf::Unicode) != 0) return {vk::Packet, e.scanCode, false, up, e.time, e.extraInfo};
    const bool extended = (e.flags & keyeventf::ExtendedKey) != 0;
    std::uint32_t vkCode = e.vk;
    if ((e.flags & keyeventf::ScanCode) != 0) {
        const std::optional<std::uint32_t> found = keycodeOf(e);
        vkCode = found ? keymap_->keyInfo(*found, group(), (lockedMods() & keymap_->masks().numLock) != 0).vk : 0;
    }
    return {vkCode, e.scanCode, extended, up, e.time, e.extraInfo};
}

std::uint32_t InjectionPlanner::lockedMods() const {
    return predicted_ == nullptr ? 0 : xkb_state_serialize_mods(predicted_, XKB_STATE_MODS_LOCKED);
}

int InjectionPlanner::group() const {
    return predicted_ == nullptr ? 0 : static_cast<int>(xkb_state_serialize_layout(predicted_, XKB_STATE_LAYOUT_EFFECTIVE));
}

bool InjectionPlanner::isDown(std::uint32_t keycode) const {
    return ownDown_.count(keycode) != 0 || userDown_.count(keycode) != 0;
}

bool InjectionPlanner::othersHoldModifiers() const {
    if (!keymap_) return false;
    const ModMasks& m = keymap_->masks();
    const std::uint32_t bits = m.shift | m.control | m.alt | m.super | m.levelThree;
    return std::any_of(userDown_.begin(), userDown_.end(),
                       [&](std::uint32_t kc) { return (modsOfKeycode(kc) & bits) != 0; });
}

std::uint32_t InjectionPlanner::modsOfKeycode(std::uint32_t keycode) const {
    auto it = modsCache_.find(keycode);
    if (it != modsCache_.end()) return it->second;
    std::uint32_t mods = keymap_ ? keymap_->modifiersOfKey(keycode) : 0;
    modsCache_[keycode] = mods;
    return mods;
}

void InjectionPlanner::apply(const PlannedKey& key) {
    if (key.keycode == 0) return;
    if (predicted_ != nullptr) xkb_state_update_key(predicted_, key.keycode, key.press ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (key.press) {
        ownDown_.insert(key.keycode);
    } else {
        ownDown_.erase(key.keycode);
    }
}

InjectionPlanner::Plan InjectionPlanner::plan(std::span<const InputEvent> events, SpareKeys& spares,
                                              std::uint64_t nowMs, std::uint64_t spareCooldownMs) {
    Plan result;
    Builder b{*this, spares.nullKey(), {}, {}};
    if (!keymap_) {
        for (const InputEvent& e : events) {
            b.pending.push_back({e.vk, e.scanCode, (e.flags & keyeventf::ExtendedKey) != 0, e.isKeyUp(), e.time,
                                 e.extraInfo});
        }
        b.flush();
        result.keys = std::move(b.out);
        result.consumed = events.size();
        return result;
    }
    const ModMasks& masks = keymap_->masks();
    const std::uint32_t modifierBits = masks.shift | masks.levelThree | masks.control | masks.alt | masks.super;

    // Own modifier keys that set any of the bits.
    auto ownModifierKeys = [&](std::uint32_t bits) {
        std::vector<std::uint32_t> keys;
        for (std::uint32_t kc : ownDown_) {
            if ((modsOfKeycode(kc) & bits) != 0) keys.push_back(kc);
        }
        return keys;
    };
    std::optional<std::uint32_t> shiftKey = keymap_->keycodeOfModifierKeysym(XKB_KEY_Shift_L);
    std::optional<std::uint32_t> levelThreeKey = keymap_->keycodeOfModifierKeysym(XKB_KEY_ISO_Level3_Shift);

    // Presses key with exactly the wanted Shift/AltGr modifiers: our own modifier keys that set
    // other modifier bits are released around the press, the wanted ones pressed. Modifiers held by
    // the user stay (X cannot lift another device's keys).
    auto pressWithMods = [&](std::uint32_t keycode, std::uint32_t wanted) {
        std::vector<std::uint32_t> released;
        for (std::uint32_t kc : ownModifierKeys(modifierBits & ~wanted)) released.push_back(kc);
        std::vector<KeyReport> carried = std::move(b.pending);
        b.pending.clear();
        for (std::uint32_t kc : released) b.emit(kc, false, true);
        std::vector<std::uint32_t> pressed;
        std::uint32_t have = depressedMods();
        if ((wanted & masks.shift) != 0 && (have & masks.shift) == 0 && shiftKey) pressed.push_back(*shiftKey);
        if ((wanted & masks.levelThree) != 0 && (have & masks.levelThree) == 0 && levelThreeKey) {
            pressed.push_back(*levelThreeKey);
        }
        for (std::uint32_t kc : pressed) b.emit(kc, true, true);
        if (ownDown_.count(keycode) != 0) b.emit(keycode, false, true);  // a repeat: X drops a second press
        b.pending = std::move(carried);
        b.emit(keycode, true, false, userDown_.count(keycode) != 0);
        for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) b.emit(*it, false, true);
        for (std::uint32_t kc : released) b.emit(kc, true, true);
    };

    // The modifiers (Shift and AltGr only) with which a key types ch given what others hold.
    auto modsForChar = [&](std::uint32_t keycode, char32_t ch) -> std::optional<std::uint32_t> {
        std::uint32_t own = 0;
        for (std::uint32_t kc : ownDown_) own |= modsOfKeycode(kc);
        const std::uint32_t fixed = depressedMods() & ~own;
        const std::uint32_t locked = lockedMods();
        const std::uint32_t candidates[] = {0, masks.shift, masks.levelThree, masks.shift | masks.levelThree};
        for (std::uint32_t m : candidates) {
            if (m == masks.levelThree && masks.levelThree == 0 && m != 0) continue;
            if ((m & masks.levelThree) != 0 && !levelThreeKey) continue;
            std::uint32_t sym = keymap_->keysym(keycode, group(), fixed | m, locked);
            if (sym != 0 && xkb_keysym_to_utf32(sym) == ch) return m;
        }
        return std::nullopt;
    };

    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        const bool up = e.isKeyUp();

        if ((e.flags & keyeventf::Unicode) != 0) {
            const auto unit = static_cast<char16_t>(e.scanCode);
            const KeyReport report = reportOf(e);
            if (up) {
                b.pending.push_back(report);
                auto it = std::find_if(charKeys_.begin(), charKeys_.end(), [&](const auto& p) { return p.first == unit; });
                if (it != charKeys_.end()) {
                    std::uint32_t kc = it->second;
                    charKeys_.erase(it);
                    b.emit(kc, false, false);
                }
                continue;
            }
            if (isHighSurrogate(unit)) {
                pendingHigh_ = unit;
                b.pending.push_back(report);
                continue;
            }
            char32_t ch = unit;
            if (isLowSurrogate(unit) && pendingHigh_ != 0) {
                ch = 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00);
            }
            pendingHigh_ = 0;
            std::uint32_t typedOn = 0;  // the key code the character is typed on
            std::uint32_t spareRemap = 0;
            std::optional<CharKey> key = keymap_->keyForChar(ch, group());
            std::optional<std::uint32_t> mods;
            if (key && !spares.isSpare(key->keycode)) mods = modsForChar(key->keycode, ch);
            if (key && mods) {
                b.pending.push_back(report);
                pressWithMods(key->keycode, *mods);
                typedOn = key->keycode;
            } else {
                std::uint32_t keysym = xkb_utf32_to_keysym(ch);
                std::optional<SpareKeys::Use> use;
                if (keysym != 0 && spares.capacity() > 0) {
                    use = spares.acquire(keysym, nowMs, spareCooldownMs);
                    if (!use) {
                        // Every spare was used a moment ago: the rest waits.
                        b.flush();
                        result.keys = std::move(b.out);
                        result.consumed = i;
                        return result;
                    }
                }
                b.pending.push_back(report);
                if (use) {
                    spareRemap = use->remap ? keysym : 0;
                    b.emit(use->keycode, true, false, false, spareRemap);
                    typedOn = use->keycode;
                } else {
                    b.nullTap(true);  // no way to type it; the hooks still see it
                }
            }
            if (typedOn != 0) charKeys_.emplace_back(unit, typedOn);
            if (charKeys_.size() > 64) charKeys_.pop_front();
            continue;
        }

        // A virtual key, or a scan code naming one.
        const KeyReport report = reportOf(e);
        const std::uint32_t vkCode = report.vk;
        const std::optional<std::uint32_t> found = keycodeOf(e);
        const std::uint32_t keycode = found && !spares.isSpare(*found) ? *found : 0;
        b.pending.push_back(report);
        if (keycode == 0) {
            b.nullTap(!up);
            continue;
        }
        if (up) {
            if (auto spare = vkOnSpare_.find(keycode); spare != vkOnSpare_.end()) {
                const std::uint32_t kc = spare->second;
                vkOnSpare_.erase(spare);
                b.emit(kc, false, false);
                continue;
            }
            if (ownDown_.count(keycode) != 0) {
                b.emit(keycode, false, false);
            } else {
                // Not pressed by us: X keeps it down (or it is not down at all); the hooks see it.
                b.nullTap(false);
            }
            continue;
        }
        // Pressed again while our stand-in for it is down (a replay of the key swallowed and
        // replayed once more after a production): a repeat on the stand-in, as for our own keys.
        if (auto standIn = vkOnSpare_.find(keycode); standIn != vkOnSpare_.end()) {
            std::vector<KeyReport> carried = std::move(b.pending);
            b.pending.clear();
            b.emit(standIn->second, false, true);
            b.pending = std::move(carried);
            b.emit(standIn->second, true, false);
            continue;
        }
        // A key another device holds down: X would drop our press of it (the user's Space still down
        // when a production typed on its key-down types a space). Its character goes on a spare.
        if (userDown_.count(keycode) != 0 && !isModifierVk(vkCode) && spares.capacity() > 0) {
            const std::uint32_t sym = keymap_->keysym(keycode, group(), depressedMods(), lockedMods());
            if (typesOnASpare(sym)) {
                std::optional<SpareKeys::Use> use = spares.acquire(sym, nowMs, spareCooldownMs);
                if (!use) {
                    b.pending.pop_back();
                    b.flush();
                    result.keys = std::move(b.out);
                    result.consumed = i;
                    return result;
                }
                b.emit(use->keycode, true, false, false, use->remap ? sym : 0);
                vkOnSpare_[keycode] = use->keycode;
                continue;
            }
        }
        // Ctrl+Alt of our own in front of a key with an AltGr character: AltGr, as Windows has it.
        std::uint32_t ownMods = 0;
        for (std::uint32_t kc : ownDown_) ownMods |= modsOfKeycode(kc);
        const bool ctrlAlt = masks.control != 0 && masks.alt != 0 && (ownMods & masks.control) != 0 &&
                             (ownMods & masks.alt) != 0;
        if (ctrlAlt && masks.levelThree != 0 && levelThreeKey && !isModifierVk(vkCode)) {
            std::uint32_t shift = depressedMods() & masks.shift;
            std::uint32_t sym = keymap_->keysym(keycode, group(), shift | masks.levelThree, lockedMods());
            if (sym != 0 && keymap_->level(keycode, group(), shift | masks.levelThree, lockedMods()) >= 2) {
                pressWithMods(keycode, shift | masks.levelThree);
                continue;
            }
        }
        if (ownDown_.count(keycode) != 0) {
            std::vector<KeyReport> carried = std::move(b.pending);
            b.pending.clear();
            b.emit(keycode, false, true);  // a repeat: X drops a second press of a key it has down
            b.pending = std::move(carried);
        }
        b.emit(keycode, true, false, userDown_.count(keycode) != 0);
        if (tapNextPress_.erase(keycode) != 0) b.emit(keycode, false, true);
    }
    b.flush();
    result.keys = std::move(b.out);
    result.consumed = events.size();
    return result;
}

std::vector<PlannedKey> InjectionPlanner::planStandInRelease(std::uint32_t keycode) {
    auto it = vkOnSpare_.find(keycode);
    if (it == vkOnSpare_.end()) return {};
    const std::uint32_t spare = it->second;
    vkOnSpare_.erase(it);
    return planRelease(spare);
}

std::vector<PlannedKey> InjectionPlanner::planBackspaces(int n) {
    Builder b{*this, 0, {}, {}};
    if (!keymap_ || n <= 0) return {};
    std::optional<std::uint32_t> kc = keymap_->keycodeForVk(vk::Back, group());
    if (!kc) return {};
    for (int i = 0; i < n; ++i) {
        b.emit(*kc, true, true);
        b.emit(*kc, false, true);
    }
    return std::move(b.out);
}

std::vector<PlannedKey> InjectionPlanner::planTap(std::uint32_t keycode) {
    Builder b{*this, 0, {}, {}};
    if (ownDown_.count(keycode) != 0) b.emit(keycode, false, true);
    b.emit(keycode, true, true);
    b.emit(keycode, false, true);
    return std::move(b.out);
}

std::vector<PlannedKey> InjectionPlanner::planSpareTap(std::uint32_t keycode, std::uint32_t typedWithMods,
                                                      SpareKeys& spares, std::uint64_t nowMs) {
    if (!keymap_) return {};
    const ModMasks& masks = keymap_->masks();
    // The state the key came with counts our own modifiers too (a shortcut's Control of ours still
    // down when the user's next key came): only those of the user's keys down with it count.
    std::uint32_t usersModifiers = 0;
    for (std::uint32_t kc : userDown_) usersModifiers |= keymap_->modifiersOfKey(kc);
    const std::uint32_t held = typedWithMods & 0xFFu & ~(masks.lock | masks.numLock) & usersModifiers;  // not the group
    const std::uint32_t sym = keymap_->keysym(keycode, group(), held, lockedMods());
    if (sym == 0) return {};
    std::optional<SpareKeys::Use> use = spares.acquire(sym, nowMs, SpareKeys::kNeverReuse);
    if (!use) return {};
    // The tap goes out after the capture has shown the key, when the user may have let go of the
    // shortcut's modifiers already (the server handles the tap with the modifiers down then): they
    // are pressed again around it, on keys the user does not hold (the user's release of a key lets
    // it go for every sender).
    std::uint32_t shortcut = held & (masks.control | masks.alt | masks.super);
    if (shortcut != 0) shortcut |= held & masks.shift;
    struct ModifierKeys {
        std::uint32_t mask;
        std::uint32_t keysyms[2];
    };
    const ModifierKeys modifierKeys[] = {{masks.control, {XKB_KEY_Control_L, XKB_KEY_Control_R}},
                                         {masks.alt, {XKB_KEY_Alt_L, XKB_KEY_Alt_R}},
                                         {masks.super, {XKB_KEY_Super_L, XKB_KEY_Super_R}},
                                         {masks.shift, {XKB_KEY_Shift_L, XKB_KEY_Shift_R}}};
    std::vector<std::uint32_t> pressed;
    for (const ModifierKeys& m : modifierKeys) {
        if (m.mask == 0 || (shortcut & m.mask) != m.mask) continue;
        for (std::uint32_t keysym : m.keysyms) {
            const std::optional<std::uint32_t> kc = keymap_->keycodeOfModifierKeysym(keysym);
            if (!kc || userDown_.count(*kc) != 0 || ownDown_.count(*kc) != 0) continue;
            pressed.push_back(*kc);
            break;
        }
    }
    Builder b{*this, 0, {}, {}};
    for (std::uint32_t kc : pressed) b.emit(kc, true, true);
    b.emit(use->keycode, true, true, false, use->remap ? sym : 0);
    b.emit(use->keycode, false, true);
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) b.emit(*it, false, true);
    return std::move(b.out);
}

std::vector<PlannedKey> InjectionPlanner::planRelease(std::uint32_t keycode) {
    Builder b{*this, 0, {}, {}};
    // The user's release of the key may have let it go for us too (one device, or our press of it
    // was dropped while the user held it): X then drops ours.
    if (ownDown_.count(keycode) != 0) b.emit(keycode, false, true, true);
    return std::move(b.out);
}

std::vector<PlannedKey> InjectionPlanner::planNullTap(std::vector<KeyReport> reports, std::uint32_t nullKey) {
    Builder b{*this, nullKey, {}, std::move(reports)};
    b.nullTap(true);
    return std::move(b.out);
}

// ---------------------------------------------------------------------------------------------
// ExpectedKeys

ExpectedKeys::Match ExpectedKeys::match(std::uint32_t keycode, bool press, std::uint64_t nowMs, std::uint64_t staleMs,
                                        const HeldElsewhere& heldElsewhere, bool certainlyOurs) {
    Match m;
    std::size_t i = 0;
    // Entries that may have been dropped (droppable ones, presses of keys held elsewhere, and any
    // that should have come back long ago) may be skipped; the first one that cannot be must match.
    for (; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.keycode == keycode && e.press == press) break;
        const bool stale = e.sentAt + staleMs <= nowMs;
        const bool held = e.press && heldElsewhere && heldElsewhere(e.keycode);
        if (!e.droppable && !stale && !held && e.keycode != 0 && !certainlyOurs) {
            i = entries_.size();
            break;
        }
    }
    if (i < entries_.size()) {
        for (std::size_t k = 0; k < i; ++k) {
            for (const KeyReport& r : entries_[k].reports) m.skippedReports.push_back(r);
            const Entry& e = entries_[k];
            if (e.press && !e.droppable && heldElsewhere && heldElsewhere(e.keycode)) m.pressesOnHeldKeys.push_back(e.keycode);
        }
        m.own = true;
        m.entry = std::move(entries_[i]);
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return m;
    }
    auto ghost = std::find_if(ghosts_.begin(), ghosts_.end(),
                              [&](const Entry& e) { return e.keycode == keycode && e.press == press; });
    if (ghost != ghosts_.end()) {
        m.own = true;
        m.entry = std::move(*ghost);
        m.entry.reports.clear();
        ghosts_.erase(ghost);
    }
    return m;
}

bool ExpectedKeys::carriesReports() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.reports.empty(); });
}

std::vector<KeyReport> ExpectedKeys::takeLeadingEventless() {
    std::vector<KeyReport> reports;
    while (!entries_.empty() && entries_.front().keycode == 0) {
        for (const KeyReport& r : entries_.front().reports) reports.push_back(r);
        entries_.pop_front();
    }
    return reports;
}

std::vector<KeyReport> ExpectedKeys::expire(std::uint64_t nowMs, std::uint64_t maxAgeMs, std::uint64_t ghostMs) {
    std::vector<KeyReport> reports;
    while (!ghosts_.empty() && ghosts_.front().sentAt + ghostMs <= nowMs) ghosts_.pop_front();
    while (!entries_.empty() && entries_.front().sentAt + maxAgeMs <= nowMs) {
        Entry e = std::move(entries_.front());
        entries_.pop_front();
        for (const KeyReport& r : e.reports) reports.push_back(r);
        e.reports.clear();
        e.sentAt = nowMs;
        if (e.keycode != 0) ghosts_.push_back(std::move(e));
    }
    return reports;
}

}  // namespace tes::platform::x11
