/*
 * Builds three keyboard layouts, us, us-intl and de, each as a table of key definitions plus a map
 * of dead-key compositions. A key definition holds a scan code, a virtual key, an extended flag,
 * four characters for the shift states normal, Shift, AltGr and Shift+AltGr, a dead-key bit mask
 * over those four columns and a Caps Lock flag. SimLayout answers each lookup by scanning its
 * table in order, so the first matching entry wins, and translate carries a pending accent in a
 * DeadKeyState that the caller owns; keyForChar works the other way, from a character to a key and
 * shift state. SimLayouts owns the layouts, records which layout each thread uses and keeps one
 * dead-key state per layout for the program's own translations.
 */
#include "platform/sim/SimLayouts.h"

#include <algorithm>

namespace tes::platform::sim {
namespace {

using Combos = std::map<std::pair<char32_t, char32_t>, char32_t>;

// Columns are normal, Shift, AltGr and Shift+AltGr; bit n of deadMask marks column n as a dead
// key, and caps lets Caps Lock swap the first two columns.
SimKeyDef key(std::uint32_t scan, std::uint32_t vk, char32_t normal, char32_t shift, char32_t altGr = 0,
              char32_t shiftAltGr = 0, std::uint8_t deadMask = 0, bool caps = false) {
    return SimKeyDef{scan, vk, false, {normal, shift, altGr, shiftAltGr}, deadMask, caps};
}
// The virtual key is the upper-case letter's code. Example: letter(0x1E, 'A') gives virtual key
// 0x41, normal 'a', Shift 'A', with Caps Lock applying.
SimKeyDef letter(std::uint32_t scan, char upper, char32_t altGr = 0, char32_t shiftAltGr = 0) {
    return key(scan, static_cast<std::uint32_t>(upper), static_cast<char32_t>(upper - 'A' + 'a'),
               static_cast<char32_t>(upper), altGr, shiftAltGr, 0, true);
}
// The same character sits in the normal and Shift columns and none in the AltGr columns, so Shift
// changes nothing and Caps Lock does not apply.
SimKeyDef special(std::uint32_t scan, std::uint32_t vk, bool extended, char32_t ch = 0) {
    return SimKeyDef{scan, vk, extended, {ch, ch, 0, 0}, 0, false};
}

// Keys every layout has, after its own character keys (so that main-row digits win over the keypad).
void appendCommonKeys(std::vector<SimKeyDef>& keys, char32_t decimal) {
    // Several scan codes appear twice (0x1D, 0x38, 0x45, 0x53 and the keypad digits against the
    // navigation keys), told apart only by the extended flag; because ScanToVk takes the first
    // entry, scan 0x47 maps to Home rather than keypad 7.
    const SimKeyDef common[] = {
        special(0x01, vk::Escape, false, 0x1B), special(0x0E, vk::Back, false, 0x08),
        special(0x0F, vk::Tab, false, 0x09), special(0x1C, vk::Return, false, 0x0D),
        special(0x39, vk::Space, false, U' '), special(0x1D, vk::LControl, false),
        special(0x2A, vk::LShift, false), special(0x36, vk::RShift, false),
        special(0x38, vk::LMenu, false), special(0x3A, vk::Capital, false),
        special(0x45, vk::NumLock, true), special(0x46, vk::Scroll, false),
        special(0x45, vk::Pause, false), special(0x47, vk::Home, true), special(0x48, vk::Up, true),
        special(0x49, vk::Prior, true), special(0x4B, vk::Left, true), special(0x4D, vk::Right, true),
        special(0x4F, vk::End, true), special(0x50, vk::Down, true), special(0x51, vk::Next, true),
        special(0x52, vk::Insert, true), special(0x53, vk::Delete, true), special(0x5B, vk::LWin, true),
        special(0x5C, vk::RWin, true), special(0x5D, vk::Apps, true), special(0x1D, vk::RControl, true),
        special(0x38, vk::RMenu, true), special(0x37, vk::Snapshot, true),
        special(0x35, vk::Divide, true, U'/'), special(0x37, vk::Multiply, false, U'*'),
        special(0x4A, vk::Subtract, false, U'-'), special(0x4E, vk::Add, false, U'+'),
        special(0x53, vk::Decimal, false, decimal), special(0x52, vk::Numpad0, false, U'0'),
        special(0x4F, vk::Numpad0 + 1, false, U'1'), special(0x50, vk::Numpad0 + 2, false, U'2'),
        special(0x51, vk::Numpad0 + 3, false, U'3'), special(0x4B, vk::Numpad0 + 4, false, U'4'),
        special(0x4C, vk::Numpad0 + 5, false, U'5'), special(0x4D, vk::Numpad0 + 6, false, U'6'),
        special(0x47, vk::Numpad0 + 7, false, U'7'), special(0x48, vk::Numpad0 + 8, false, U'8'),
        special(0x49, vk::Numpad0 + 9, false, U'9'), special(0x20, vk::VolumeMute, true),
        special(0x2E, vk::VolumeMute + 1, true), special(0x30, vk::VolumeMute + 2, true),
        special(0x19, vk::VolumeMute + 3, true), special(0x10, vk::VolumeMute + 4, true),
        special(0x24, vk::VolumeMute + 5, true), special(0x22, vk::VolumeMute + 6, true),
        special(0x6A, vk::BrowserBack, true), special(0x6C, vk::LaunchMail, true),
    };
    keys.insert(keys.end(), std::begin(common), std::end(common));
    // F1 to F10 take scan codes 0x3B to 0x44; F11 and F12 take 0x57 and 0x58.
    for (std::uint32_t n = 0; n < 10; ++n) keys.push_back(special(0x3B + n, vk::F1 + n, false));
    keys.push_back(special(0x57, vk::F1 + 10, false));
    keys.push_back(special(0x58, vk::F1 + 11, false));
    // F13 to F24 get scan code 0, which ScanToVk never matches and VkToScan reports as 0.
    for (std::uint32_t n = 12; n < 24; ++n) keys.push_back(special(0, vk::F1 + n, false));
}

// Adds the compositions of one dead key: base letters (lower case; upper case derived) and the
// composed lower-case letters, in the same order; the dead key then Space gives the accent alone.
void addDeadKey(Combos& combos, char32_t dead, std::u32string_view bases, std::u32string_view lower,
                std::u32string_view upper) {
    // The upper-case base is derived by moving from 'a' to 'A', so the bases must be ASCII
    // lower-case letters. Example: for '`' the base 'E' maps to upper[1], 'È'.
    for (std::size_t i = 0; i < bases.size(); ++i) {
        combos[{dead, bases[i]}] = lower[i];
        combos[{dead, bases[i] - U'a' + U'A'}] = upper[i];
    }
    // Dead key then Space gives the accent alone; decompose skips these pairs.
    combos[{dead, U' '}] = dead;
}

std::vector<SimKeyDef> usKeys() {
    return {
        key(0x29, vk::Oem3, U'`', U'~'), key(0x02, '1', U'1', U'!'), key(0x03, '2', U'2', U'@'),
        key(0x04, '3', U'3', U'#'), key(0x05, '4', U'4', U'$'), key(0x06, '5', U'5', U'%'),
        key(0x07, '6', U'6', U'^'), key(0x08, '7', U'7', U'&'), key(0x09, '8', U'8', U'*'),
        key(0x0A, '9', U'9', U'('), key(0x0B, '0', U'0', U')'), key(0x0C, vk::OemMinus, U'-', U'_'),
        key(0x0D, vk::OemPlus, U'=', U'+'), letter(0x10, 'Q'), letter(0x11, 'W'), letter(0x12, 'E'),
        letter(0x13, 'R'), letter(0x14, 'T'), letter(0x15, 'Y'), letter(0x16, 'U'), letter(0x17, 'I'),
        letter(0x18, 'O'), letter(0x19, 'P'), key(0x1A, vk::Oem4, U'[', U'{'),
        key(0x1B, vk::Oem6, U']', U'}'), key(0x2B, vk::Oem5, U'\\', U'|'), letter(0x1E, 'A'),
        letter(0x1F, 'S'), letter(0x20, 'D'), letter(0x21, 'F'), letter(0x22, 'G'), letter(0x23, 'H'),
        letter(0x24, 'J'), letter(0x25, 'K'), letter(0x26, 'L'), key(0x27, vk::Oem1, U';', U':'),
        key(0x28, vk::Oem7, U'\'', U'"'), letter(0x2C, 'Z'), letter(0x2D, 'X'), letter(0x2E, 'C'),
        letter(0x2F, 'V'), letter(0x30, 'B'), letter(0x31, 'N'), letter(0x32, 'M'),
        key(0x33, vk::OemComma, U',', U'<'), key(0x34, vk::OemPeriod, U'.', U'>'),
        key(0x35, vk::Oem2, U'/', U'?'), key(0x56, vk::Oem102, U'\\', U'|'),
    };
}

// us has no compositions and no AltGr, so translate gives nothing for Ctrl+Alt and keyForChar
// searches only the normal and Shift columns.
std::unique_ptr<SimLayout> makeUs() {
    auto keys = usKeys();
    appendCommonKeys(keys, U'.');
    return std::make_unique<SimLayout>(kLayoutUs, "us", std::move(keys), Combos{}, false);
}

std::unique_ptr<SimLayout> makeUsIntl() {
    // These are the mask bits for the normal column (bit 0) and the Shift column (bit 1).
    constexpr std::uint8_t deadNormal = 1, deadShift = 2;
    std::vector<SimKeyDef> keys = {
        key(0x29, vk::Oem3, U'`', U'~', 0, 0, deadNormal | deadShift),
        key(0x02, '1', U'1', U'!', U'¡', U'¹'), key(0x03, '2', U'2', U'@', U'²'),
        key(0x04, '3', U'3', U'#', U'³'), key(0x05, '4', U'4', U'$', U'¤', U'£'),
        key(0x06, '5', U'5', U'%', U'€'), key(0x07, '6', U'6', U'^', U'¼', 0, deadShift),
        key(0x08, '7', U'7', U'&', U'½'), key(0x09, '8', U'8', U'*', U'¾'),
        key(0x0A, '9', U'9', U'(', U'‘'), key(0x0B, '0', U'0', U')', U'’'),
        key(0x0C, vk::OemMinus, U'-', U'_', U'¥'), key(0x0D, vk::OemPlus, U'=', U'+', U'×', U'÷'),
        letter(0x10, 'Q', U'ä', U'Ä'), letter(0x11, 'W', U'å', U'Å'), letter(0x12, 'E', U'é', U'É'),
        letter(0x13, 'R', U'®'), letter(0x14, 'T', U'þ', U'Þ'), letter(0x15, 'Y', U'ü', U'Ü'),
        letter(0x16, 'U', U'ú', U'Ú'), letter(0x17, 'I', U'í', U'Í'), letter(0x18, 'O', U'ó', U'Ó'),
        letter(0x19, 'P', U'ö', U'Ö'), key(0x1A, vk::Oem4, U'[', U'{', U'«'),
        key(0x1B, vk::Oem6, U']', U'}', U'»'), key(0x2B, vk::Oem5, U'\\', U'|', U'¬', U'¦'),
        letter(0x1E, 'A', U'á', U'Á'), letter(0x1F, 'S', U'ß', U'§'), letter(0x20, 'D', U'ð', U'Ð'),
        letter(0x21, 'F'), letter(0x22, 'G'), letter(0x23, 'H'), letter(0x24, 'J'), letter(0x25, 'K'),
        letter(0x26, 'L', U'ø', U'Ø'), key(0x27, vk::Oem1, U';', U':', U'¶', U'°'),
        key(0x28, vk::Oem7, U'\'', U'"', U'´', U'¨', deadNormal | deadShift),
        letter(0x2C, 'Z', U'æ', U'Æ'), letter(0x2D, 'X'), letter(0x2E, 'C', U'©', U'¢'),
        letter(0x2F, 'V'), letter(0x30, 'B'), letter(0x31, 'N', U'ñ', U'Ñ'), letter(0x32, 'M', U'µ'),
        key(0x33, vk::OemComma, U',', U'<', U'ç', U'Ç'), key(0x34, vk::OemPeriod, U'.', U'>'),
        key(0x35, vk::Oem2, U'/', U'?', U'¿'), key(0x56, vk::Oem102, U'\\', U'|'),
    };
    appendCommonKeys(keys, U'.');
    Combos combos;
    // Compositions are keyed by the character a dead key produces: ' and " from the quote key, `
    // and ~ from the key left of 1, ^ from Shift+6.
    addDeadKey(combos, U'\'', U"aeiouyc", U"áéíóúýç", U"ÁÉÍÓÚÝÇ");
    addDeadKey(combos, U'`', U"aeiou", U"àèìòù", U"ÀÈÌÒÙ");
    addDeadKey(combos, U'^', U"aeiou", U"âêîôû", U"ÂÊÎÔÛ");
    addDeadKey(combos, U'~', U"aon", U"ãõñ", U"ÃÕÑ");
    addDeadKey(combos, U'"', U"aeiouy", U"äëïöüÿ", U"ÄËÏÖÜŸ");
    return std::make_unique<SimLayout>(kLayoutUsIntl, "us-intl", std::move(keys), std::move(combos), true);
}

std::unique_ptr<SimLayout> makeDe() {
    // Here the key left of 1 is dead only unshifted, so '°' types at once, while the key right of
    // 0 is dead in both columns.
    constexpr std::uint8_t deadNormal = 1, deadShift = 2;
    std::vector<SimKeyDef> keys = {
        key(0x29, vk::Oem5, U'^', U'°', 0, 0, deadNormal), key(0x02, '1', U'1', U'!'),
        key(0x03, '2', U'2', U'"', U'²'), key(0x04, '3', U'3', U'§', U'³'), key(0x05, '4', U'4', U'$'),
        key(0x06, '5', U'5', U'%'), key(0x07, '6', U'6', U'&'), key(0x08, '7', U'7', U'/', U'{'),
        key(0x09, '8', U'8', U'(', U'['), key(0x0A, '9', U'9', U')', U']'),
        key(0x0B, '0', U'0', U'=', U'}'), key(0x0C, vk::Oem4, U'ß', U'?', U'\\'),
        key(0x0D, vk::Oem6, U'´', U'`', 0, 0, deadNormal | deadShift), letter(0x10, 'Q', U'@'),
        letter(0x11, 'W'), letter(0x12, 'E', U'€'), letter(0x13, 'R'), letter(0x14, 'T'),
        letter(0x15, 'Z'), letter(0x16, 'U'), letter(0x17, 'I'), letter(0x18, 'O'), letter(0x19, 'P'),
        key(0x1A, vk::Oem1, U'ü', U'Ü', 0, 0, 0, true), key(0x1B, vk::OemPlus, U'+', U'*', U'~'),
        letter(0x1E, 'A'), letter(0x1F, 'S'), letter(0x20, 'D'), letter(0x21, 'F'), letter(0x22, 'G'),
        letter(0x23, 'H'), letter(0x24, 'J'), letter(0x25, 'K'), letter(0x26, 'L'),
        key(0x27, vk::Oem3, U'ö', U'Ö', 0, 0, 0, true), key(0x28, vk::Oem7, U'ä', U'Ä', 0, 0, 0, true),
        key(0x2B, vk::Oem2, U'#', U'\''), key(0x56, vk::Oem102, U'<', U'>', U'|'), letter(0x2C, 'Y'),
        letter(0x2D, 'X'), letter(0x2E, 'C'), letter(0x2F, 'V'), letter(0x30, 'B'), letter(0x31, 'N'),
        letter(0x32, 'M', U'µ'), key(0x33, vk::OemComma, U',', U';'), key(0x34, vk::OemPeriod, U'.', U':'),
        key(0x35, vk::OemMinus, U'-', U'_'),
    };
    // de puts a comma on the keypad's decimal key.
    appendCommonKeys(keys, U',');
    Combos combos;
    addDeadKey(combos, U'^', U"aeiou", U"âêîôû", U"ÂÊÎÔÛ");
    addDeadKey(combos, U'´', U"aeiouy", U"áéíóúý", U"ÁÉÍÓÚÝ");
    addDeadKey(combos, U'`', U"aeiou", U"àèìòù", U"ÀÈÌÒÙ");
    return std::make_unique<SimLayout>(kLayoutDe, "de", std::move(keys), std::move(combos), true);
}

// A modifier counts as down when the generic code or either side's code has the down bit.
bool isDown(const KeyboardState& state, std::uint32_t generic, std::uint32_t left, std::uint32_t right) {
    return ((state[generic] | state[left] | state[right]) & kKeyDownBit) != 0;
}

// ScanToVk reports modifiers by their generic code; ScanToVkEx keeps the side.
std::uint32_t genericModifier(std::uint32_t vk) {
    switch (vk) {
        case vk::LShift: case vk::RShift: return vk::Shift;
        case vk::LControl: case vk::RControl: return vk::Control;
        case vk::LMenu: case vk::RMenu: return vk::Menu;
        default: return vk;
    }
}

}  // namespace

SimLayout::SimLayout(LayoutId id, std::string name, std::vector<SimKeyDef> keys, Combos combinations,
                     bool hasAltGr)
    : id_(id), name_(std::move(name)), keys_(std::move(keys)), combinations_(std::move(combinations)),
      hasAltGr_(hasAltGr) {}

const SimKeyDef* SimLayout::findByVk(std::uint32_t vk) const {
    // Generic modifier codes stand for the left key.
    if (vk == vk::Shift) vk = vk::LShift;
    if (vk == vk::Control) vk = vk::LControl;
    if (vk == vk::Menu) vk = vk::LMenu;
    auto it = std::find_if(keys_.begin(), keys_.end(), [vk](const SimKeyDef& k) { return k.vk == vk; });
    return it == keys_.end() ? nullptr : &*it;
}

bool SimLayout::isExtendedKey(std::uint32_t vk) const {
    const SimKeyDef* k = findByVk(vk);
    return k != nullptr && k->extended;
}

std::optional<char32_t> SimLayout::combine(char32_t dead, char32_t base) const {
    auto it = combinations_.find({dead, base});
    if (it == combinations_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::pair<char32_t, char32_t>> SimLayout::decompose(char32_t ch) const {
    // The first composition yielding ch is returned. Example on us-intl: 'é' decomposes to ('\'',
    // 'e').
    for (const auto& [pair, composed] : combinations_) {
        if (composed == ch && pair.second != U' ') return pair;
    }
    return std::nullopt;
}

bool SimLayout::isDeadChar(char32_t ch) const {
    for (const SimKeyDef& k : keys_) {
        for (std::size_t col = 0; col < 4; ++col) {
            // True when any column holding ch is marked dead; on de, '^' is a dead character but
            // '°' is not.
            if (k.chars[col] == ch && (k.deadMask & (1u << col)) != 0) return true;
        }
    }
    return false;
}

KeyTranslation SimLayout::translate(std::uint32_t vk, std::uint32_t scanCode, const KeyboardState& state,
                                    DeadKeyState& dead) const {
    // A Unicode character sent as input carries its character in the event, not through the layout.
    if (vk == vk::Packet) return {};
    const SimKeyDef* k = findByVk(vk);
    if (k == nullptr) return {};
    // A key-up is marked by a bit in the scan code; up events report the character without reading
    // or changing the pending accent.
    const bool up = (scanCode & kScanKeyUpBit) != 0;
    const bool shift = isDown(state, vk::Shift, vk::LShift, vk::RShift);
    const bool ctrl = isDown(state, vk::Control, vk::LControl, vk::RControl);
    const bool alt = isDown(state, vk::Menu, vk::LMenu, vk::RMenu);
    const bool capsOn = (state[vk::Capital] & kKeyToggledBit) != 0;

    char32_t c = 0;
    bool isDeadKey = false;
    // Ctrl with Alt is AltGr, giving the AltGr columns only on layouts that have it, with Shift
    // picking column 3. Ctrl alone gives control characters, e.g. Ctrl+A is 0x41 - 0x40 = 0x01,
    // and an empty translation for other keys.
    if (ctrl && alt) {
        if (!hasAltGr_) return {};
        const std::size_t col = shift ? 3 : 2;
        c = k->chars[col];
        isDeadKey = (k->deadMask & (1u << col)) != 0;
    } else if (ctrl) {
        // Control characters, as a terminal or an edit control receives them.
        if (vk >= 'A' && vk <= 'Z') c = static_cast<char32_t>(vk - 0x40);
        else if (vk == vk::Back) c = 0x7F;
        else if (vk == vk::Return) c = 0x0A;
        else if (vk == vk::Space) c = U' ';
        else if (vk == vk::Escape) c = 0x1B;
        else return {};
    } else {
        // Alt alone does not change the character (menus receive it as a system character).
        bool shifted = shift;
        // Caps Lock flips Shift only on keys marked for it. Example on de: Caps Lock with the ü
        // key gives 'Ü', and with Shift as well gives 'ü'.
        if (capsOn && k->capsLock) shifted = !shifted;
        const std::size_t col = shifted ? 1 : 0;
        c = k->chars[col];
        isDeadKey = (k->deadMask & (1u << col)) != 0;
    }
    // An empty column gives an empty translation, as for AltGr on a key with no AltGr character.
    if (c == 0) return {};

    KeyTranslation result;
    if (up) {
        result.count = isDeadKey ? -1 : 1;
        result.chars[0] = c;
        return result;
    }
    // A pending accent is used up by the next key-down that gives a character, even another dead
    // key. Example on us-intl: ' then e gives 'é'; ' then x gives a count of 2, "'" and 'x'.
    if (dead.pending != 0) {
        const char32_t accent = dead.pending;
        dead.pending = 0;
        if (auto composed = combine(accent, c)) {
            result.count = 1;
            result.chars[0] = *composed;
        } else {
            result.count = 2;
            result.chars = {accent, c};
        }
        return result;
    }
    // Otherwise a dead key stores its accent and reports a count of -1 with the accent in
    // chars[0].
    if (isDeadKey) {
        dead.pending = c;
        result.count = -1;
        result.chars[0] = c;
        return result;
    }
    result.count = 1;
    result.chars[0] = c;
    return result;
}

int SimLayout::keyForChar(char32_t ch) const {
    if (ch == 0) return -1;
    // The result holds the shift state from bit 8 up and the virtual key in the low byte; LF is
    // typed as Ctrl+Return, which translate turns into 0x0A.
    if (ch == 0x0A) return (shiftstate::Ctrl << 8) | static_cast<int>(vk::Return);
    static constexpr int kColumnShiftState[4] = {0, shiftstate::Shift, shiftstate::Ctrl | shiftstate::Alt,
                                                 shiftstate::Shift | shiftstate::Ctrl | shiftstate::Alt};
    // Columns are searched from the least shifted and keys in table order, so the first key
    // holding ch in the lowest column wins; dead-key characters can be returned too.
    for (std::size_t col = 0; col < 4; ++col) {
        if (col >= 2 && !hasAltGr_) break;
        for (const SimKeyDef& k : keys_) {
            if (k.chars[col] == ch) return (kColumnShiftState[col] << 8) | static_cast<int>(k.vk);
        }
    }
    // Codes 1 to 26 not found on any key are typed as Ctrl+letter, e.g. 3 becomes Ctrl+C; 8, 9 and
    // 13 are found earlier on Back, Tab and Return.
    if (ch >= 1 && ch <= 26) return (shiftstate::Ctrl << 8) | static_cast<int>('A' + ch - 1);
    return -1;
}

std::uint32_t SimLayout::mapVirtualKey(std::uint32_t code, MapType type) const {
    switch (type) {
        case MapType::VkToScan: {
            const SimKeyDef* k = findByVk(code);
            // Only the low byte of the scan code is returned.
            return k == nullptr ? 0 : (k->scan & 0xFF);
        }
        case MapType::ScanToVk:
        case MapType::ScanToVkEx: {
            for (const SimKeyDef& k : keys_) {
                // Scan code 0 never matches, so F13 to F24 cannot be reached by scan code.
                if (k.scan == code && k.scan != 0) {
                    return type == MapType::ScanToVk ? genericModifier(k.vk) : k.vk;
                }
            }
            return 0;
        }
        case MapType::VkToChar: {
            const SimKeyDef* k = findByVk(code);
            if (k == nullptr || k->chars[0] == 0) return 0;
            char32_t c = k->chars[0];
            // Keys with Caps Lock report their Shift character, the upper-case letter for letters;
            // the top bit marks a dead key, judged by the normal column only.
            if (k->capsLock && k->chars[1] != 0) c = k->chars[1];
            const bool dead = (k->deadMask & 1u) != 0;
            return static_cast<std::uint32_t>(c) | (dead ? 0x80000000u : 0u);
        }
    }
    return 0;
}

// The layouts are kept in the order us, us-intl, de, and find and findByName return the first
// match.
SimLayouts::SimLayouts() {
    layouts_.push_back(makeUs());
    layouts_.push_back(makeUsIntl());
    layouts_.push_back(makeDe());
}

const SimLayout* SimLayouts::find(LayoutId id) const {
    for (const auto& l : layouts_) {
        if (l->id() == id) return l.get();
    }
    return nullptr;
}

const SimLayout* SimLayouts::findByName(std::string_view name) const {
    for (const auto& l : layouts_) {
        if (l->name() == name) return l.get();
    }
    return nullptr;
}

void SimLayouts::setThreadLayout(ThreadId thread, LayoutId layout) { threadLayouts_[thread] = layout; }

LayoutId SimLayouts::layoutOfThread(ThreadId thread) const {
    auto it = threadLayouts_.find(thread);
    // A thread with no recorded layout gets id 0.
    return it == threadLayouts_.end() ? 0 : it->second;
}

std::string SimLayouts::layoutName(LayoutId layout) const {
    const SimLayout* l = find(layout);
    return l == nullptr ? std::string() : l->name();
}

KeyTranslation SimLayouts::translate(LayoutId layout, std::uint32_t vk, std::uint32_t scanCode,
                                     const KeyboardState& state) {
    const SimLayout* l = find(layout);
    if (l == nullptr) return {};
    // The program's translations share one dead-key state per layout, created on first use, so a
    // pending accent stays with its layout until a translation on that layout uses it or
    // clearDeadKey drops it.
    return l->translate(vk, scanCode, state, programDeadKeys_[layout]);
}

void SimLayouts::clearDeadKey(LayoutId layout) { programDeadKeys_.erase(layout); }

int SimLayouts::keyForChar(LayoutId layout, char32_t ch) const {
    const SimLayout* l = find(layout);
    // An unknown layout gives -1 here and 0 from mapVirtualKey.
    return l == nullptr ? -1 : l->keyForChar(ch);
}

std::uint32_t SimLayouts::mapVirtualKey(LayoutId layout, std::uint32_t code, MapType type) const {
    const SimLayout* l = find(layout);
    return l == nullptr ? 0 : l->mapVirtualKey(code, type);
}

}  // namespace tes::platform::sim
