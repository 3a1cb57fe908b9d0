/*
 * Checks XkbLayouts, a Windows-style keyboard interface over xkb keymaps, against what the Windows
 * calls answer: translation with modifiers and Caps Lock, dead keys that stay pending between
 * presses, the reverse lookup from character to key, the four directions of mapVirtualKey, and one
 * layout per xkb group. The fixture builds a keymap from layout and variant names, wraps it in
 * XkbLayouts and keeps the id of the active layout. press and release first ask the same object
 * for the key's scan code, so every translation also goes through the scan-code map. A
 * KeyTranslation count of 0 means no character, 1 or 2 means that many characters, and -1 means a
 * dead key with its accent in the first slot.
 */
#include "platform/x11/XkbLayouts.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {
namespace {

// The names are passed in xkb's rules, model, layout, variant, options order, with evdev rules, a
// pc105 model and no options; the fixture treats a null keymap as a failed test.
std::shared_ptr<const XkbKeymap> keymapOf(const std::string& layout, const std::string& variant = {}) {
    return XkbKeymap::fromNames({"evdev", "pc105", layout, variant, ""});
}

// Keyboard states: which modifiers are down, Caps Lock on or off.
struct Mods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps = false;
};

// Both the generic and the left-hand entry are set, so a check of either one sees the modifier
// down. Caps Lock is marked toggled rather than down because its lock state is what counts. In
// these tables Ctrl and Alt together stand for AltGr.
KeyboardState stateOf(Mods m) {
    KeyboardState st{};
    if (m.shift) st[vk::Shift] = st[vk::LShift] = kKeyDownBit;
    if (m.ctrl) st[vk::Control] = st[vk::LControl] = kKeyDownBit;
    if (m.alt) st[vk::Menu] = st[vk::LMenu] = kKeyDownBit;
    if (m.caps) st[vk::Capital] = kKeyToggledBit;
    return st;
}

// The absolute count is used so that a dead key (count -1) yields its accent, and a count of 0
// yields an empty string; at most two characters are read.
std::u32string text(const KeyTranslation& t) {
    std::u32string s;
    for (int i = 0; i < std::abs(t.count) && i < 2; ++i) s.push_back(t.chars[i]);
    return s;
}

class XkbLayoutsTest : public ::testing::Test {
protected:
    // Each call replaces the previous layouts object, so one test can move from layout to layout.
    // The id is the layout of the active group, asked for through a thread, as a caller would ask.
    void use(const std::string& layout, const std::string& variant = {}) {
        auto keymap = keymapOf(layout, variant);
        ASSERT_NE(keymap, nullptr) << layout << " " << variant;
        layouts = std::make_unique<XkbLayouts>(keymap, "en_US.UTF-8");
        id = layouts->layoutOfThread(1);
    }
    // The scan code comes from the layout under test, so translate receives a matching pair; a key
    // with no scan code passes 0.
    KeyTranslation press(std::uint32_t key, Mods m = {}) {
        return layouts->translate(id, key, layouts->mapVirtualKey(id, key, MapType::VkToScan), stateOf(m));
    }
    // The same scan code with kScanKeyUpBit set marks a release. A release still reports the key's
    // characters but must leave a pending dead key as it was.
    KeyTranslation release(std::uint32_t key, Mods m = {}) {
        return layouts->translate(id, key, layouts->mapVirtualKey(id, key, MapType::VkToScan) | kScanKeyUpBit,
                                  stateOf(m));
    }
    // Rebuilt on each call to use.
    std::unique_ptr<XkbLayouts> layouts;
    // The layout that press, release and the tests query.
    LayoutId id = 0;
};

// One row: the key, the modifiers, the expected count and the characters text() should give, which
// is empty when the count is 0.
struct TranslateCase {
    std::uint32_t vk;
    Mods mods;
    int count;
    std::u32string chars;
};

TEST_F(XkbLayoutsTest, UsKeysTranslateAsWindowsDoes) {
    use("us");
    EXPECT_EQ(layouts->layoutName(id), "us");
    // Caps Lock changes letters only, and Shift with Caps gives lower case. Control keys give
    // ASCII control codes: Ctrl+[ gives ESC, Ctrl+Backspace gives DEL and Ctrl+Return gives a line
    // feed. Ctrl with a digit, and keys without a character, give 0.
    const TranslateCase cases[] = {
        {'A', {}, 1, U"a"},
        {'A', {.shift = true}, 1, U"A"},
        {'A', {.caps = true}, 1, U"A"},
        {'A', {.shift = true, .caps = true}, 1, U"a"},
        {'1', {}, 1, U"1"},
        {'1', {.shift = true}, 1, U"!"},
        {'1', {.caps = true}, 1, U"1"},
        {vk::Oem1, {}, 1, U";"},
        {vk::Oem7, {.shift = true}, 1, U"\""},
        {vk::Oem3, {}, 1, U"`"},
        {vk::Space, {}, 1, U" "},
        {vk::Return, {}, 1, U"\r"},
        {vk::Tab, {}, 1, U"\t"},
        {vk::Back, {}, 1, U"\b"},
        {vk::Escape, {}, 1, U"\x1b"},
        {vk::Numpad0 + 5, {}, 1, U"5"},
        {vk::Multiply, {}, 1, U"*"},
        {vk::Delete, {}, 0, U""},
        {vk::Left, {}, 0, U""},
        {vk::F1 + 4, {}, 0, U""},
        {vk::LShift, {}, 0, U""},
        {'A', {.ctrl = true}, 1, U"\x01"},
        {'Z', {.shift = true, .ctrl = true}, 1, U"\x1a"},
        {vk::Oem4, {.ctrl = true}, 1, U"\x1b"},
        {vk::Back, {.ctrl = true}, 1, U"\x7f"},
        {vk::Return, {.ctrl = true}, 1, U"\n"},
        {'1', {.ctrl = true}, 0, U""},
        {'A', {.alt = true}, 1, U"a"},                // Alt alone does not change the character
        {'Q', {.ctrl = true, .alt = true}, 0, U""},  // no AltGr on the US layout
        {vk::Packet, {}, 0, U""},
    };
    // Every row is checked even after a failure, and the hex key in the message identifies the
    // failing row.
    for (const auto& c : cases) {
        KeyTranslation t = press(c.vk, c.mods);
        EXPECT_EQ(t.count, c.count) << "vk 0x" << std::hex << c.vk;
        EXPECT_EQ(text(t), c.chars) << "vk 0x" << std::hex << c.vk;
    }
}

TEST_F(XkbLayoutsTest, UsInternationalDeadKeysCombineThroughCompose) {
    use("us", "intl");
    // The name joins the layout and its variant with a hyphen.
    EXPECT_EQ(layouts->layoutName(id), "us-intl");

    // Dead acute, then e: the composed letter.
    KeyTranslation dead = press(vk::Oem7);
    // Nothing is typed yet; the count of -1 only announces the spacing accent.
    EXPECT_EQ(dead.count, -1);
    EXPECT_EQ(dead.chars[0], U'\'');
    KeyTranslation e = press('E');
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.chars[0], U'é');

    // The pending state is used up: the next e is plain.
    EXPECT_EQ(text(press('E')), U"e");

    // A key that does not combine gives the accent and its own character.
    EXPECT_EQ(press(vk::Oem7).count, -1);
    // Acute does not combine with x, so the accent and the letter come out together in one
    // translation, with a count of 2.
    KeyTranslation x = press('X');
    EXPECT_EQ(x.count, 2);
    EXPECT_EQ(text(x), U"'x");

    // Dead key and space: the accent alone.
    EXPECT_EQ(press(vk::Oem7).count, -1);
    // Space after a dead key gives the spacing accent by itself.
    KeyTranslation space = press(vk::Space);
    EXPECT_EQ(space.count, 1);
    EXPECT_EQ(space.chars[0], U'\'');

    // Shifted dead diaeresis with a shifted letter.
    KeyTranslation diaeresis = press(vk::Oem7, {.shift = true});
    EXPECT_EQ(diaeresis.count, -1);
    EXPECT_EQ(diaeresis.chars[0], U'"');
    EXPECT_EQ(text(press('U', {.shift = true})), U"Ü");

    // AltGr characters.
    EXPECT_EQ(text(press('5', {.ctrl = true, .alt = true})), U"€");
    EXPECT_EQ(text(press('E', {.ctrl = true, .alt = true})), U"é");
}

TEST_F(XkbLayoutsTest, KeyUpNeverChangesThePendingDeadKey) {
    use("us", "intl");
    EXPECT_EQ(press(vk::Oem3).count, -1);        // dead grave
    EXPECT_EQ(release(vk::Oem3).count, -1);
    EXPECT_EQ(text(release('A')), U"a");         // an up of another key does not use it up
    EXPECT_EQ(text(press('A')), U"à");
    EXPECT_EQ(press(vk::Oem3).count, -1);
    // A modifier press gives count 0 and does not use up the grave, so the Shift+A that follows
    // still combines into À.
    EXPECT_EQ(press(vk::LShift).count, 0);       // keys without characters leave it pending
    EXPECT_EQ(text(press('A', {.shift = true})), U"À");
}

TEST_F(XkbLayoutsTest, ClearDeadKeyForgetsThePendingAccent) {
    use("us", "intl");
    EXPECT_EQ(press(vk::Oem7).count, -1);
    // The accent is dropped without being produced, so the next key translates as though no dead
    // key had been pressed.
    layouts->clearDeadKey(id);
    EXPECT_EQ(text(press('E')), U"e");
}

TEST_F(XkbLayoutsTest, TwoDeadKeysGiveWhatComposeGives) {
    use("us", "intl");
    EXPECT_EQ(press(vk::Oem7).count, -1);
    // A second press of the same dead key is not pending again: the compose result is the
    // standalone acute U+00B4, with a count of 1.
    KeyTranslation twice = press(vk::Oem7);
    EXPECT_EQ(twice.count, 1);
    EXPECT_EQ(twice.chars[0], U'´');
}

TEST_F(XkbLayoutsTest, GermanLayoutKeys) {
    use("de");
    EXPECT_EQ(layouts->layoutName(id), "de");
    // On de, Y and Z are swapped and the umlauts sit on OEM keys. Caps Lock capitalizes an umlaut
    // key. Ctrl+Alt on a key with no third level gives nothing; it does not fall back to the plain
    // character.
    const TranslateCase cases[] = {
        {'Z', {}, 1, U"z"},
        {'Y', {}, 1, U"y"},
        {vk::Oem1, {}, 1, U"ü"},
        {vk::Oem3, {}, 1, U"ö"},
        {vk::Oem7, {.shift = true}, 1, U"Ä"},
        {vk::Oem4, {}, 1, U"ß"},
        {vk::Oem2, {}, 1, U"#"},
        {vk::Oem102, {}, 1, U"<"},
        {vk::OemPlus, {}, 1, U"+"},
        {'Q', {.ctrl = true, .alt = true}, 1, U"@"},
        {'E', {.ctrl = true, .alt = true}, 1, U"€"},
        {vk::Return, {.ctrl = true, .alt = true}, 0, U""},  // no AltGr level on that key
        {'A', {.ctrl = true, .alt = true}, 1, U"æ"},
        {vk::Oem1, {.caps = true}, 1, U"Ü"},
    };
    for (const auto& c : cases) {
        KeyTranslation t = press(c.vk, c.mods);
        EXPECT_EQ(t.count, c.count) << "vk 0x" << std::hex << c.vk;
        EXPECT_EQ(text(t), c.chars) << "vk 0x" << std::hex << c.vk;
    }
    // On de, the circumflex key and Oem6 (acute) are dead keys.
    KeyTranslation circumflex = press(vk::Oem5);
    EXPECT_EQ(circumflex.count, -1);
    EXPECT_EQ(circumflex.chars[0], U'^');
    EXPECT_EQ(text(press('A')), U"â");
    EXPECT_EQ(press(vk::Oem6).count, -1);  // dead acute
    EXPECT_EQ(text(press('O', {.shift = true})), U"Ó");
}

// The expected value has VkKeyScan's form: the virtual key in the low byte, the shift state in the
// next byte, and -1 when no key of the layout types the character.
struct ReverseCase {
    char32_t ch;
    int expected;
};

TEST_F(XkbLayoutsTest, KeyForCharAnswersLikeVkKeyScan) {
    use("us");
    // For example, '!' on us is '1' with Shift, which is 0x31 | (Shift << 8); a line feed needs
    // Ctrl+Return, and 0x01 needs Ctrl+A.
    const ReverseCase us[] = {
        {U'a', 'A'},
        {U'A', 'A' | (shiftstate::Shift << 8)},
        {U'1', '1'},
        {U'!', '1' | (shiftstate::Shift << 8)},
        {U';', static_cast<int>(vk::Oem1)},
        {U'~', static_cast<int>(vk::Oem3) | (shiftstate::Shift << 8)},
        {U' ', static_cast<int>(vk::Space)},
        {U'\r', static_cast<int>(vk::Return)},
        {U'\n', static_cast<int>(vk::Return) | (shiftstate::Ctrl << 8)},
        {U'\t', static_cast<int>(vk::Tab)},
        {U'\b', static_cast<int>(vk::Back)},
        {0x01, 'A' | (shiftstate::Ctrl << 8)},
        {U'é', -1},
        {U'€', -1},
        {U'α', -1},
    };
    for (const auto& c : us) EXPECT_EQ(layouts->keyForChar(id, c.ch), c.expected) << "char " << static_cast<std::uint32_t>(c.ch);

    use("us", "intl");
    // AltGr is reported as both the Ctrl and the Alt bit in the high byte.
    const int altGr = (shiftstate::Ctrl | shiftstate::Alt) << 8;
    // On us-intl the apostrophe and the quote map to the dead key itself.
    const ReverseCase intl[] = {
        {U'\'', static_cast<int>(vk::Oem7)},  // the dead key, as on Windows
        {U'"', static_cast<int>(vk::Oem7) | (shiftstate::Shift << 8)},
        {U'é', 'E' | altGr},
        {U'€', '5' | altGr},
        {U'a', 'A'},
    };
    for (const auto& c : intl) EXPECT_EQ(layouts->keyForChar(id, c.ch), c.expected) << "char " << static_cast<std::uint32_t>(c.ch);

    use("de");
    const ReverseCase de[] = {
        {U'z', 'Z'},
        {U'@', 'Q' | altGr},
        {U'ß', static_cast<int>(vk::Oem4)},
        {U'ü', static_cast<int>(vk::Oem1)},
        {U'^', static_cast<int>(vk::Oem5)},
        {U'<', static_cast<int>(vk::Oem102)},
        {U'>', static_cast<int>(vk::Oem102) | (shiftstate::Shift << 8)},
    };
    for (const auto& c : de) EXPECT_EQ(layouts->keyForChar(id, c.ch), c.expected) << "char " << static_cast<std::uint32_t>(c.ch);
}

TEST_F(XkbLayoutsTest, MapVirtualKeyAnswersAllFourWays) {
    use("us");
    // Scan codes here are set-1 codes. The generic Shift maps to the left Shift's 0x2A, and a
    // virtual key the layout does not have gives 0.
    EXPECT_EQ(layouts->mapVirtualKey(id, 'A', MapType::VkToScan), 0x1Eu);
    EXPECT_EQ(layouts->mapVirtualKey(id, vk::Shift, MapType::VkToScan), 0x2Au);
    EXPECT_EQ(layouts->mapVirtualKey(id, vk::RShift, MapType::VkToScan), 0x36u);
    EXPECT_EQ(layouts->mapVirtualKey(id, vk::Left, MapType::VkToScan), 0x4Bu);
    EXPECT_EQ(layouts->mapVirtualKey(id, 0xFC, MapType::VkToScan), 0u);
    EXPECT_EQ(layouts->mapVirtualKey(id, 0x2A, MapType::ScanToVk), vk::Shift);
    // ScanToVk folds both Shifts to the generic key, while ScanToVkEx keeps the side. An 0xE0
    // prefix marks an extended key, so 0xE01D is the right Control.
    EXPECT_EQ(layouts->mapVirtualKey(id, 0x36, MapType::ScanToVk), vk::Shift);
    EXPECT_EQ(layouts->mapVirtualKey(id, 0x36, MapType::ScanToVkEx), vk::RShift);
    EXPECT_EQ(layouts->mapVirtualKey(id, 0x1D, MapType::ScanToVkEx), vk::LControl);
    EXPECT_EQ(layouts->mapVirtualKey(id, 0xE01D, MapType::ScanToVkEx), vk::RControl);
    EXPECT_EQ(layouts->mapVirtualKey(id, 0x1E, MapType::ScanToVk), static_cast<std::uint32_t>('A'));
    // VkToChar gives a letter key's unshifted character in upper case, as Windows does, and gives
    // 0 for keys without a character.
    EXPECT_EQ(layouts->mapVirtualKey(id, 'A', MapType::VkToChar), static_cast<std::uint32_t>('A'));
    EXPECT_EQ(layouts->mapVirtualKey(id, vk::Oem1, MapType::VkToChar), static_cast<std::uint32_t>(';'));
    EXPECT_EQ(layouts->mapVirtualKey(id, vk::Left, MapType::VkToChar), 0u);

    use("us", "intl");
    // For a dead key, the top bit 0x80000000 is set over the accent character.
    EXPECT_EQ(layouts->mapVirtualKey(id, vk::Oem7, MapType::VkToChar), 0x80000000u | U'\'');
}

TEST_F(XkbLayoutsTest, EveryGroupIsALayout) {
    // Two groups with an empty variant each. layoutOfGroup is static, so a layout id depends only
    // on the group index.
    auto keymap = keymapOf("us,de", ",");
    ASSERT_NE(keymap, nullptr);
    XkbLayouts l(keymap, "en_US.UTF-8");
    LayoutId us = XkbLayouts::layoutOfGroup(0);
    LayoutId de = XkbLayouts::layoutOfGroup(1);
    EXPECT_EQ(l.layoutOfThread(7), us);
    EXPECT_EQ(l.layoutName(us), "us");
    EXPECT_EQ(l.layoutName(de), "de");
    // There is no third group, so its name is empty.
    EXPECT_EQ(l.layoutName(XkbLayouts::layoutOfGroup(2)), "");
    l.setActiveGroup(1);
    // setActiveGroup changes which layout a thread reports.
    EXPECT_EQ(l.layoutOfThread(7), de);
    KeyboardState none{};
    // The scan code passed is 0, and the translation still works from the virtual key alone.
    KeyTranslation y = l.translate(de, 'Y', 0, none);
    EXPECT_EQ(y.count, 1);
    EXPECT_EQ(y.chars[0], U'y');
    // Both an id for a group the keymap lacks and id 0 translate to nothing.
    EXPECT_EQ(l.translate(XkbLayouts::layoutOfGroup(3), 'A', 0, none).count, 0);
    EXPECT_EQ(l.translate(0, 'A', 0, none).count, 0);
}

TEST(XkbKeymapTest, SparesAndModifierMasks) {
    auto keymap = keymapOf("de");
    ASSERT_NE(keymap, nullptr);
    // On de, the level-three modifier has a mask of its own, separate from Alt.
    EXPECT_NE(keymap->masks().shift, 0u);
    EXPECT_NE(keymap->masks().levelThree, 0u);
    EXPECT_NE(keymap->masks().numLock, 0u);
    EXPECT_NE(keymap->masks().levelThree, keymap->masks().alt);
    EXPECT_FALSE(keymap->unusedKeycodes().empty());
    // Each spare keycode is within X's 8..255 range and has no keysyms at level 0 of group 0.
    for (std::uint32_t kc : keymap->unusedKeycodes()) {
        EXPECT_GE(kc, 8u);
        EXPECT_LE(kc, 255u);
        EXPECT_TRUE(keymap->keysymsAtLevel(kc, 0, 0).empty());
    }
    // Keypad keys give digits only with Num Lock.
    std::optional<std::uint32_t> kp5 = keymap->keycodeForVk(vk::Numpad0 + 5, 0);
    ASSERT_TRUE(kp5.has_value());
    // The third argument of keyInfo gives the Num Lock state: with it, keypad 5 is Numpad5;
    // without it, the key is Clear.
    EXPECT_EQ(keymap->keyInfo(*kp5, 0, true).vk, vk::Numpad0 + 5);
    EXPECT_EQ(keymap->keyInfo(*kp5, 0, false).vk, vk::Clear);
    // Navigation and Enter come from the main keys.
    std::optional<std::uint32_t> home = keymap->keycodeForVk(vk::Home, 0);
    ASSERT_TRUE(home.has_value());
    EXPECT_FALSE(keymap->isKeypadKey(*home, 0));
    // The Home found by keycodeForVk is the main-block key, not the keypad one, so it has scan
    // 0x47 with the extended flag set.
    EXPECT_EQ(keymap->keyInfo(*home, 0, true).scan, 0x47u);
    EXPECT_TRUE(keymap->keyInfo(*home, 0, true).extended);
}

}  // namespace
}  // namespace tes::platform::x11
