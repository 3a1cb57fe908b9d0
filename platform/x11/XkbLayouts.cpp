#include "platform/x11/XkbLayouts.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {

namespace {

bool down(const KeyboardState& st, std::uint32_t key) { return (st[key & 0xFF] & kKeyDownBit) != 0; }

// Characters a key translation may give: printable ones and the control characters of Backspace,
// Tab, Enter and Escape (as the Windows translation gives them). Delete's 0x7F is not one.
bool translatable(char32_t c) {
    return c == 0x08 || c == 0x09 || c == 0x0D || c == 0x1B || (c >= 0x20 && c != 0x7F && c < 0x110000);
}

KeyTranslation one(char32_t c) {
    KeyTranslation t;
    t.count = 1;
    t.chars[0] = c;
    return t;
}

}  // namespace

std::string composeLocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') {
            std::string v = value;
            if (v == "C" || v == "POSIX") break;
            return v;
        }
    }
    return "en_US.UTF-8";
}

XkbLayouts::XkbLayouts(std::shared_ptr<const XkbKeymap> keymap, const std::string& composeLocale)
    : keymap_(std::move(keymap)), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    if (context_ != nullptr) {
        std::string locale = composeLocale.empty() ? composeLocaleFromEnvironment() : composeLocale;
        compose_ = xkb_compose_table_new_from_locale(context_, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (compose_ == nullptr) {
            compose_ = xkb_compose_table_new_from_locale(context_, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
        }
    }
}

XkbLayouts::~XkbLayouts() {
    if (compose_ != nullptr) xkb_compose_table_unref(compose_);
    if (context_ != nullptr) xkb_context_unref(context_);
}

void XkbLayouts::setKeymap(std::shared_ptr<const XkbKeymap> keymap) {
    keymap_ = std::move(keymap);
    pendingDead_.clear();
    keyForCharCache_.clear();
    if (keymap_ && activeGroup_ >= keymap_->groupCount()) activeGroup_ = 0;
}

void XkbLayouts::setActiveGroup(int group) {
    if (keymap_ && group >= 0 && group < keymap_->groupCount()) activeGroup_ = group;
}

int XkbLayouts::groupOfLayout(LayoutId layout) const {
    if (!keymap_ || layout < kFirstLayoutId) return -1;
    auto group = static_cast<int>(layout - kFirstLayoutId);
    return group < keymap_->groupCount() ? group : -1;
}

std::u32string XkbLayouts::compose(std::uint32_t deadKeysym, std::uint32_t keysym) const {
    if (compose_ == nullptr) return {};
    xkb_compose_state* state = xkb_compose_state_new(compose_, XKB_COMPOSE_STATE_NO_FLAGS);
    if (state == nullptr) return {};
    xkb_compose_state_feed(state, deadKeysym);
    xkb_compose_state_feed(state, keysym);
    std::u32string result;
    if (xkb_compose_state_get_status(state) == XKB_COMPOSE_COMPOSED) {
        char buf[64] = {};
        xkb_compose_state_get_utf8(state, buf, sizeof buf);
        result = decodeUtf8(buf);
        if (result.empty()) {
            char32_t c = xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(state));
            if (c != 0) result.push_back(c);
        }
    }
    xkb_compose_state_unref(state);
    return result;
}

char32_t XkbLayouts::spacingForm(std::uint32_t deadKeysym) const {
    std::u32string alone = compose(deadKeysym, XKB_KEY_space);
    if (alone.size() == 1 && translatable(alone[0])) return alone[0];
    return deadKeySpacingChar(deadKeysym);
}

LayoutId XkbLayouts::layoutOfThread(ThreadId) const {
    // The X server has one keymap for every client: all windows type with its active group.
    return keymap_ ? layoutOfGroup(activeGroup_) : 0;
}

std::string XkbLayouts::layoutName(LayoutId layout) const {
    int group = groupOfLayout(layout);
    return group < 0 ? std::string() : keymap_->groupName(group);
}

std::uint32_t XkbLayouts::keycodeFor(std::uint32_t vkCode, std::uint32_t scan, int group) const {
    std::optional<std::uint32_t> kc = keymap_->keycodeForVk(vkCode, group, false, scan & 0xFF);
    return kc.value_or(0);
}

KeyTranslation XkbLayouts::translate(LayoutId layout, std::uint32_t vkCode, std::uint32_t scanCode,
                                     const KeyboardState& st) {
    int group = groupOfLayout(layout);
    // A Unicode character sent as input carries its character in the event, not through the layout.
    if (group < 0 || vkCode == vk::Packet) return {};
    const bool up = (scanCode & kScanKeyUpBit) != 0;
    const bool shift = down(st, vk::Shift) || down(st, vk::LShift) || down(st, vk::RShift);
    const bool ctrl = down(st, vk::Control) || down(st, vk::LControl) || down(st, vk::RControl);
    const bool alt = down(st, vk::Menu) || down(st, vk::LMenu) || down(st, vk::RMenu);
    const bool caps = (st[vk::Capital] & kKeyToggledBit) != 0;
    const ModMasks& m = keymap_->masks();

    std::uint32_t kc = keycodeFor(vkCode, scanCode, group);
    if (kc == 0) return {};

    bool numpad = vkCode >= vk::Numpad0 && vkCode <= vk::Divide;
    std::uint32_t locked = (caps ? m.lock : 0) | (numpad ? m.numLock : 0);

    if (ctrl && !alt) {
        // Control characters, as the Windows translation gives them.
        if (vkCode >= 'A' && vkCode <= 'Z') return one(static_cast<char32_t>(vkCode - 'A' + 1));
        if (vkCode == vk::Back) return one(0x7F);
        if (vkCode == vk::Return) return one(0x0A);
        if (vkCode == vk::Space) return one(U' ');
        if (vkCode == vk::Escape) return one(0x1B);
        char32_t plain = xkb_keysym_to_utf32(keymap_->keysym(kc, group, 0, 0));
        if (plain == U'[') return one(0x1B);
        if (plain == U'\\') return one(0x1C);
        if (plain == U']') return one(0x1D);
        return {};
    }

    std::uint32_t depressed = shift ? m.shift : 0;
    if (ctrl && alt) {
        if (m.levelThree == 0) return {};
        depressed |= m.levelThree;
        // A key without a third level types nothing with AltGr.
        if (keymap_->level(kc, group, depressed, locked) < 2) return {};
    }
    std::uint32_t sym = keymap_->keysym(kc, group, depressed, locked);
    if (sym == XKB_KEY_NoSymbol) return {};

    if (up) {
        // A key-up names the key's own character and leaves the pending dead key alone.
        if (isDeadKeysym(sym)) {
            KeyTranslation t;
            t.count = -1;
            t.chars[0] = spacingForm(sym);
            return t;
        }
        char32_t c = xkb_keysym_to_utf32(sym);
        return translatable(c) ? one(c) : KeyTranslation{};
    }

    auto pendingIt = pendingDead_.find(layout);
    const bool pending = pendingIt != pendingDead_.end();

    if (isDeadKeysym(sym)) {
        if (!pending) {
            pendingDead_[layout] = sym;
            KeyTranslation t;
            t.count = -1;
            t.chars[0] = spacingForm(sym);
            return t;
        }
        std::uint32_t first = pendingIt->second;
        pendingDead_.erase(pendingIt);
        std::u32string composed = compose(first, sym);
        if (!composed.empty()) return one(composed[0]);
        KeyTranslation t;
        t.count = 2;
        t.chars = {spacingForm(first), spacingForm(sym)};
        return t;
    }

    char32_t ch = xkb_keysym_to_utf32(sym);
    if (!translatable(ch)) return {};  // a key without a character leaves a dead key pending
    if (!pending) return one(ch);

    std::uint32_t first = pendingIt->second;
    pendingDead_.erase(pendingIt);
    std::u32string composed = compose(first, sym);
    if (composed.size() == 1 && translatable(composed[0])) return one(composed[0]);
    KeyTranslation t;
    t.count = 2;
    t.chars = {spacingForm(first), ch};
    return t;
}

void XkbLayouts::clearDeadKey(LayoutId layout) { pendingDead_.erase(layout); }

int XkbLayouts::keyForChar(LayoutId layout, char32_t ch) const {
    int group = groupOfLayout(layout);
    if (group < 0) return -1;
    switch (ch) {
        case 0x08: return static_cast<int>(vk::Back);
        case 0x09: return static_cast<int>(vk::Tab);
        case 0x0D: return static_cast<int>(vk::Return);
        case 0x0A: return static_cast<int>(vk::Return) | (shiftstate::Ctrl << 8);
        case 0x1B: return static_cast<int>(vk::Escape);
        case 0x20: return static_cast<int>(vk::Space);
        default: break;
    }
    if (ch >= 0x01 && ch <= 0x1A) return static_cast<int>('A' + ch - 1) | (shiftstate::Ctrl << 8);
    auto cached = keyForCharCache_.find({layout, ch});
    if (cached != keyForCharCache_.end()) return cached->second;
    if (keyForCharCache_.size() > 4096) keyForCharCache_.clear();
    int& answer = keyForCharCache_[{layout, ch}];
    answer = -1;

    std::optional<CharKey> best = keymap_->keyForChar(ch, group);
    // A dead key whose spacing form is the character (the apostrophe of US-International) answers
    // when it needs fewer modifiers, as the Windows look-up does.
    for (std::uint32_t kc = keymap_->minKeycode(); kc <= keymap_->maxKeycode(); ++kc) {
        for (std::uint32_t lvl = 0; lvl < 4; ++lvl) {
            std::vector<std::uint32_t> syms = keymap_->keysymsAtLevel(kc, group, lvl);
            if (syms.size() != 1 || !isDeadKeysym(syms[0]) || spacingForm(syms[0]) != ch) continue;
            std::optional<CharKey> dead = keymap_->keyForKeysym(syms[0], group);
            if (dead && (!best || dead->shiftState() < best->shiftState())) best = dead;
        }
    }
    if (!best) return -1;
    KeyInfo info = keymap_->keyInfo(best->keycode, group, true);
    if (info.vk == 0 || info.vk > 0xFF) return -1;
    answer = static_cast<int>(info.vk) | (best->shiftState() << 8);
    return answer;
}

std::uint32_t XkbLayouts::mapVirtualKey(LayoutId layout, std::uint32_t code, MapType type) const {
    int group = groupOfLayout(layout);
    if (group < 0) return 0;
    switch (type) {
        case MapType::VkToScan: {
            std::optional<std::uint32_t> kc = keymap_->keycodeForVk(code, group);
            return kc ? keymap_->keyInfo(*kc, group, true).scan : 0;
        }
        case MapType::ScanToVk:
        case MapType::ScanToVkEx: {
            bool extended = (code & 0xFF00) == 0xE000 || (code & 0xFF00) == 0xE100;
            std::optional<std::uint32_t> kc = keymap_->keycodeForScan({code & 0xFF, extended});
            if (!kc) return 0;
            std::uint32_t v = keymap_->keyInfo(*kc, group, true).vk;
            if (type == MapType::ScanToVk) {
                if (v == vk::LShift || v == vk::RShift) return vk::Shift;
                if (v == vk::LControl || v == vk::RControl) return vk::Control;
                if (v == vk::LMenu || v == vk::RMenu) return vk::Menu;
            }
            return v;
        }
        case MapType::VkToChar: {
            if (code >= 'A' && code <= 'Z') return code;
            std::optional<std::uint32_t> kc = keymap_->keycodeForVk(code, group);
            if (!kc) return 0;
            std::uint32_t sym = keymap_->keysym(*kc, group, 0, code >= vk::Numpad0 && code <= vk::Divide
                                                                  ? keymap_->masks().numLock
                                                                  : 0);
            if (isDeadKeysym(sym)) return 0x80000000u | spacingForm(sym);
            char32_t c = xkb_keysym_to_utf32(sym);
            return translatable(c) ? static_cast<std::uint32_t>(c) : 0;
        }
    }
    return 0;
}

}  // namespace tes::platform::x11
