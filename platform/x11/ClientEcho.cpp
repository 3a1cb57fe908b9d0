#include "platform/x11/ClientEcho.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace tes::platform::x11 {

namespace {

constexpr std::uint32_t kCoreModifierBits = 0xFF;
constexpr std::uint32_t kCoreGroupShift = 13;

bool printableChar(char32_t c) { return c >= 0x20 && c != 0x7F && c < 0x110000; }

EchoResult resultOf(const std::u32string& chars, bool commandMods) {
    EchoResult r;
    r.chars = static_cast<int>(chars.size());
    r.printable = !chars.empty() && !commandMods;
    for (char32_t c : chars) r.printable = r.printable && printableChar(c);
    return r;
}

}  // namespace

ClientEcho::ClientEcho(std::shared_ptr<const XkbKeymap> keymap, xkb_compose_table* compose)
    : keymap_(std::move(keymap)) {
    if (compose != nullptr) compose_ = xkb_compose_state_new(compose, XKB_COMPOSE_STATE_NO_FLAGS);
}

ClientEcho::~ClientEcho() {
    if (compose_ != nullptr) xkb_compose_state_unref(compose_);
}

void ClientEcho::reset() {
    if (compose_ != nullptr) xkb_compose_state_reset(compose_);
}

EchoResult ClientEcho::feed(std::uint32_t keycode, bool press, std::uint32_t coreState) {
    if (!press || !keymap_) return {};
    if (keymap_->modifiersOfKey(keycode) != 0) return {};  // modifiers do not touch a sequence
    const ModMasks& m = keymap_->masks();
    const std::uint32_t mods = coreState & kCoreModifierBits;
    const int group = static_cast<int>((coreState >> kCoreGroupShift) & 3);
    const bool commandMods = (mods & (m.control | m.alt | m.super)) != 0;
    std::uint32_t sym = keymap_->keysym(keycode, group, mods, 0);
    if (sym == XKB_KEY_NoSymbol) return {};

    std::u32string chars;
    if (compose_ != nullptr && xkb_compose_state_feed(compose_, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_)) {
            case XKB_COMPOSE_COMPOSING:
                return {};
            case XKB_COMPOSE_COMPOSED: {
                char buf[64] = {};
                xkb_compose_state_get_utf8(compose_, buf, sizeof buf);
                xkb_compose_state_reset(compose_);
                return resultOf(decodeUtf8(buf), commandMods);
            }
            case XKB_COMPOSE_CANCELLED:
                // Clients drop the key that broke a sequence.
                xkb_compose_state_reset(compose_);
                return {};
            case XKB_COMPOSE_NOTHING:
                break;
        }
    }
    char32_t c = xkb_keysym_to_utf32(sym);
    if (c == 0) return {};
    if ((mods & m.control) != 0 && c >= 0x40 && c < 0x80) c &= 0x1F;  // Ctrl makes control characters
    chars.push_back(c);
    return resultOf(chars, commandMods);
}

EchoResult ClientEcho::feedCharacter(char32_t ch) {
    reset();
    return resultOf(std::u32string(1, ch), false);
}

}  // namespace tes::platform::x11
