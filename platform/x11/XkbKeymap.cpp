#include "platform/x11/XkbKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {

namespace {

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    return parts;
}

// The real modifiers a key's action sets while it is held (or locks, after a press and release).
std::uint32_t modsOfKey(xkb_keymap* keymap, std::optional<std::uint32_t> keycode, bool locking) {
    if (!keycode) return 0;
    xkb_state* state = xkb_state_new(keymap);
    if (state == nullptr) return 0;
    xkb_state_update_key(state, *keycode, XKB_KEY_DOWN);
    std::uint32_t mods = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
    if (locking) {
        xkb_state_update_key(state, *keycode, XKB_KEY_UP);
        mods = xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED);
    }
    xkb_state_unref(state);
    return mods;
}

std::uint32_t realMod(xkb_keymap* keymap, const char* name) {
    xkb_mod_index_t idx = xkb_keymap_mod_get_index(keymap, name);
    return idx == XKB_MOD_INVALID ? 0 : (1u << idx);
}

}  // namespace

std::u32string decodeUtf8(const char* text) {
    std::u32string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        unsigned char c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            ++p;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            ++p;
            continue;
        }
        out.push_back(cp);
        p += extra + 1;
    }
    return out;
}

std::vector<std::string> groupShortNames(const KeymapNames& names) {
    std::vector<std::string> layouts = splitCommas(names.layout);
    std::vector<std::string> variants = splitCommas(names.variant);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        std::string name = layouts[i];
        if (i < variants.size() && !variants[i].empty() && !name.empty()) name += "-" + variants[i];
        result.push_back(name);
    }
    return result;
}

XkbKeymap::XkbKeymap(xkb_keymap* keymap, KeymapNames names)
    : keymap_(keymap), scratch_(xkb_state_new(keymap)), names_(std::move(names)) {
    groupCount_ = static_cast<int>(std::min<xkb_layout_index_t>(xkb_keymap_num_layouts(keymap_), kMaxGroups));
    minKeycode_ = xkb_keymap_min_keycode(keymap_);
    maxKeycode_ = std::min<std::uint32_t>(xkb_keymap_max_keycode(keymap_), 255);
    masks_.shift = realMod(keymap_, XKB_MOD_NAME_SHIFT);
    masks_.lock = realMod(keymap_, XKB_MOD_NAME_CAPS);
    masks_.control = realMod(keymap_, XKB_MOD_NAME_CTRL);
    masks_.alt = modsOfKey(keymap_, keycodeOfModifierKeysym(XKB_KEY_Alt_L), false);
    if (masks_.alt == 0) masks_.alt = realMod(keymap_, XKB_MOD_NAME_ALT);
    masks_.numLock = modsOfKey(keymap_, keycodeOfModifierKeysym(XKB_KEY_Num_Lock), true);
    masks_.levelThree = modsOfKey(keymap_, keycodeOfModifierKeysym(XKB_KEY_ISO_Level3_Shift), false);
    masks_.super = modsOfKey(keymap_, keycodeOfModifierKeysym(XKB_KEY_Super_L), false);
    buildTables();
}

XkbKeymap::~XkbKeymap() {
    if (scratch_ != nullptr) xkb_state_unref(scratch_);
    xkb_keymap_unref(keymap_);
}

std::shared_ptr<const XkbKeymap> XkbKeymap::fromNames(const KeymapNames& names) {
    xkb_context* ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (ctx == nullptr) return nullptr;
    xkb_rule_names rmlvo{};
    auto field = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    rmlvo.rules = field(names.rules);
    rmlvo.model = field(names.model);
    rmlvo.layout = field(names.layout);
    rmlvo.variant = field(names.variant);
    rmlvo.options = field(names.options);
    xkb_keymap* keymap = xkb_keymap_new_from_names(ctx, &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(ctx);  // the keymap holds its own reference
    if (keymap == nullptr) return nullptr;
    return std::make_shared<XkbKeymap>(keymap, names);
}

std::string XkbKeymap::groupName(int group) const {
    if (group < 0 || group >= groupCount_) return {};
    std::vector<std::string> shortNames = groupShortNames(names_);
    if (static_cast<std::size_t>(group) < shortNames.size() && !shortNames[group].empty()) return shortNames[group];
    const char* name = xkb_keymap_layout_get_name(keymap_, static_cast<xkb_layout_index_t>(group));
    return name != nullptr ? name : std::string();
}

void XkbKeymap::buildTables() {
    std::size_t count = maxKeycode_ + 1;
    for (int g = 0; g < groupCount_; ++g) {
        info_[g].assign(count, {});
        keypad_[g].assign(count, false);
        for (std::uint32_t kc = minKeycode_; kc <= maxKeycode_; ++kc) {
            std::vector<std::uint32_t> base = keysymsAtLevel(kc, g, 0);
            std::uint32_t baseSym = base.empty() ? 0 : base.front();
            std::uint32_t evdev = kc >= kEvdevOffset ? kc - kEvdevOffset : 0;
            ScanCode scan = scanForEvdev(evdev);
            bool keypad = isKeypadKeysym(baseSym);
            keypad_[g][kc] = keypad;
            for (int numLock = 0; numLock < 2; ++numLock) {
                std::uint32_t sym = baseSym;
                if (keypad && numLock != 0 && masks_.numLock != 0) sym = keysym(kc, g, 0, masks_.numLock);
                VkCode code = keypad ? vkForKeysym(sym) : vkForKey(sym, evdev);
                if (code.vk == 0 && keypad) code = usVkForEvdev(evdev);
                KeyInfo info{code.vk, code.extended, scan.scan};
                // The extended flag follows the physical key where the scan table knows it.
                if (scan.scan != 0) info.extended = scan.extended;
                info_[g][kc][numLock] = info;
            }
        }
    }
    for (std::uint32_t kc = std::max<std::uint32_t>(minKeycode_, 8); kc <= maxKeycode_; ++kc) {
        bool any = false;
        xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, kc);
        for (xkb_layout_index_t g = 0; g < layouts && !any; ++g) {
            xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, kc, g);
            for (xkb_level_index_t l = 0; l < levels && !any; ++l) {
                const xkb_keysym_t* syms = nullptr;
                any = xkb_keymap_key_get_syms_by_level(keymap_, kc, g, l, &syms) > 0;
            }
        }
        if (!any) unused_.push_back(kc);
    }
}

KeyInfo XkbKeymap::keyInfo(std::uint32_t keycode, int group, bool numLock) const {
    if (group < 0 || group >= groupCount_ || keycode < minKeycode_ || keycode > maxKeycode_) {
        if (keycode >= kEvdevOffset) {
            VkCode code = usVkForEvdev(keycode - kEvdevOffset);
            ScanCode scan = scanForEvdev(keycode - kEvdevOffset);
            return {code.vk, code.extended, scan.scan};
        }
        return {};
    }
    return info_[group][keycode][numLock ? 1 : 0];
}

bool XkbKeymap::isKeypadKey(std::uint32_t keycode, int group) const {
    if (group < 0 || group >= groupCount_ || keycode < minKeycode_ || keycode > maxKeycode_) return false;
    return keypad_[group][keycode];
}

std::uint32_t XkbKeymap::keysym(std::uint32_t keycode, int group, std::uint32_t depressed,
                                std::uint32_t locked) const {
    if (scratch_ == nullptr) return 0;
    xkb_state_update_mask(scratch_, depressed, 0, locked, 0, 0, static_cast<xkb_layout_index_t>(std::max(group, 0)));
    return xkb_state_key_get_one_sym(scratch_, keycode);
}

std::uint32_t XkbKeymap::level(std::uint32_t keycode, int group, std::uint32_t depressed,
                               std::uint32_t locked) const {
    if (scratch_ == nullptr) return 0;
    auto layout = static_cast<xkb_layout_index_t>(std::max(group, 0));
    xkb_state_update_mask(scratch_, depressed, 0, locked, 0, 0, layout);
    xkb_layout_index_t effective = xkb_state_key_get_layout(scratch_, keycode);
    if (effective == XKB_LAYOUT_INVALID) return 0;
    return xkb_state_key_get_level(scratch_, keycode, effective);
}

std::vector<std::uint32_t> XkbKeymap::keysymsAtLevel(std::uint32_t keycode, int group, std::uint32_t lvl) const {
    std::vector<std::uint32_t> result;
    xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, keycode);
    if (layouts == 0) return result;
    // Keys with fewer groups wrap, as the server does.
    auto g = static_cast<xkb_layout_index_t>(std::max(group, 0)) % layouts;
    const xkb_keysym_t* syms = nullptr;
    int n = xkb_keymap_key_get_syms_by_level(keymap_, keycode, g, lvl, &syms);
    for (int i = 0; i < n; ++i) result.push_back(syms[i]);
    return result;
}

std::optional<std::uint32_t> XkbKeymap::keycodeForVk(std::uint32_t vkCode, int group, bool extended,
                                                     std::uint32_t scanHint) const {
    if (group < 0 || group >= groupCount_) return std::nullopt;
    switch (vkCode) {  // generic modifiers: the left key, or the right one when extended
        case vk::Shift: vkCode = vk::LShift; break;
        case vk::Control: vkCode = extended ? vk::RControl : vk::LControl; break;
        case vk::Menu: vkCode = extended ? vk::RMenu : vk::LMenu; break;
        default: break;
    }
    std::optional<std::uint32_t> best;
    int bestScore = -1;
    for (std::uint32_t kc = minKeycode_; kc <= maxKeycode_; ++kc) {
        for (int numLock = 1; numLock >= 0; --numLock) {
            const KeyInfo& info = info_[group][kc][numLock];
            if (info.vk != vkCode) continue;
            bool keypad = keypad_[group][kc];
            bool numpadVk = vkCode >= vk::Numpad0 && vkCode <= vk::Divide;
            int score = 0;
            if (scanHint != 0 && info.scan == scanHint) score += 1;
            if (info.extended == extended) score += 2;
            // Keypad digits and operators from the keypad with Num Lock on; everything else (Home,
            // Delete, Enter) from the main keys, which type the same whatever Num Lock says.
            if (numpadVk ? (keypad && numLock == 1) : !keypad) score += 4;
            if (score > bestScore) {
                bestScore = score;
                best = kc;
            }
        }
    }
    return best;
}

std::optional<std::uint32_t> XkbKeymap::keycodeForScan(ScanCode scan) const {
    std::optional<std::uint32_t> evdev = evdevForScan(scan);
    if (!evdev) return std::nullopt;
    std::uint32_t kc = *evdev + kEvdevOffset;
    if (kc < minKeycode_ || kc > maxKeycode_) return std::nullopt;
    return kc;
}

std::optional<CharKey> XkbKeymap::levelToCharKey(std::uint32_t keycode, int group, std::uint32_t lvl) const {
    xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, keycode);
    if (layouts == 0) return std::nullopt;
    auto g = static_cast<xkb_layout_index_t>(std::max(group, 0)) % layouts;
    std::array<xkb_mod_mask_t, 8> masks{};
    std::size_t n = xkb_keymap_key_get_mods_for_level(keymap_, keycode, g, lvl, masks.data(), masks.size());
    if (n == 0 && lvl == 0) return CharKey{keycode, false, false};
    std::optional<CharKey> best;
    for (std::size_t i = 0; i < n; ++i) {
        xkb_mod_mask_t m = masks[i];
        if ((m & ~(masks_.shift | masks_.levelThree)) != 0) continue;  // needs Caps or Num Lock
        if ((m & masks_.levelThree) != 0 && masks_.levelThree == 0) continue;
        CharKey key{keycode, (m & masks_.shift) != 0, (m & masks_.levelThree) != 0};
        if (!best || key.shiftState() < best->shiftState()) best = key;
    }
    return best;
}

std::optional<CharKey> XkbKeymap::keyForKeysym(std::uint32_t sym, int group) const {
    if (group < 0 || group >= groupCount_ || sym == 0) return std::nullopt;
    std::optional<CharKey> best;
    bool bestKeypad = true;
    for (std::uint32_t kc = minKeycode_; kc <= maxKeycode_; ++kc) {
        xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, kc);
        if (layouts == 0) continue;
        auto g = static_cast<xkb_layout_index_t>(group) % layouts;
        xkb_level_index_t levels = std::min<xkb_level_index_t>(xkb_keymap_num_levels_for_key(keymap_, kc, g), 4);
        for (xkb_level_index_t l = 0; l < levels; ++l) {
            std::vector<std::uint32_t> syms = keysymsAtLevel(kc, group, l);
            if (syms.size() != 1 || syms.front() != sym) continue;
            std::optional<CharKey> key = levelToCharKey(kc, group, l);
            if (!key) continue;
            bool keypad = keypad_[group][kc];
            if (!best || (bestKeypad && !keypad) ||
                (keypad == bestKeypad && key->shiftState() < best->shiftState())) {
                best = key;
                bestKeypad = keypad;
            }
        }
    }
    return best;
}

std::optional<CharKey> XkbKeymap::keyForChar(char32_t ch, int group) const {
    if (group < 0 || group >= groupCount_ || ch == 0) return std::nullopt;
    auto cached = charCache_.find({group, ch});
    if (cached != charCache_.end()) return cached->second;
    std::optional<CharKey> best;
    for (std::uint32_t kc = minKeycode_; kc <= maxKeycode_; ++kc) {
        if (keypad_[group][kc]) continue;
        xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, kc);
        if (layouts == 0) continue;
        auto g = static_cast<xkb_layout_index_t>(group) % layouts;
        xkb_level_index_t levels = std::min<xkb_level_index_t>(xkb_keymap_num_levels_for_key(keymap_, kc, g), 4);
        for (xkb_level_index_t l = 0; l < levels; ++l) {
            std::vector<std::uint32_t> syms = keysymsAtLevel(kc, group, l);
            if (syms.size() != 1 || isDeadKeysym(syms.front())) continue;
            if (xkb_keysym_to_utf32(syms.front()) != ch) continue;
            std::optional<CharKey> key = levelToCharKey(kc, group, l);
            if (key && (!best || key->shiftState() < best->shiftState())) best = key;
        }
    }
    if (charCache_.size() > 4096) charCache_.clear();
    charCache_[{group, ch}] = best;
    return best;
}

std::uint32_t XkbKeymap::modifiersOfKey(std::uint32_t keycode) const {
    return modsOfKey(keymap_, keycode, false);
}

std::optional<std::uint32_t> XkbKeymap::keycodeOfModifierKeysym(std::uint32_t sym) const {
    for (std::uint32_t kc = minKeycode_; kc <= maxKeycode_; ++kc) {
        xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, kc);
        for (xkb_layout_index_t g = 0; g < layouts; ++g) {
            const xkb_keysym_t* syms = nullptr;
            int n = xkb_keymap_key_get_syms_by_level(keymap_, kc, g, 0, &syms);
            if (n == 1 && syms[0] == sym) return kc;
        }
    }
    return std::nullopt;
}

}  // namespace tes::platform::x11
