/*
 * Checks the simulated "us", "de" and "us-intl" keyboard layouts looked up by name in SimLayouts.
 * The tests cover translation of a virtual key under a keyboard state, dead-key composition
 * carried in a caller-owned DeadKeyState, reverse lookup from a character to a key and modifier
 * state, and virtual-key and scan-code mapping. Each translate call returns a KeyTranslation whose
 * count is 0 for no character, -1 for a key that went dead, or the number of characters in chars.
 * The last test goes through the Layouts interface, which addresses layouts by handle and keeps
 * one pending dead key per layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimLayouts.h"

namespace tes::platform::sim {
namespace {

struct Mods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps = false;
};

// Builds a state the way translate reads it: the generic key and one side-specific key both get
// the down bit (right Alt for alt), while Caps Lock is marked toggled, not down.
KeyboardState stateWith(Mods m) {
    KeyboardState s{};
    if (m.shift) s[vk::Shift] = s[vk::LShift] = kKeyDownBit;
    if (m.ctrl) s[vk::Control] = s[vk::LControl] = kKeyDownBit;
    if (m.alt) s[vk::Menu] = s[vk::RMenu] = kKeyDownBit;
    if (m.caps) s[vk::Capital] = kKeyToggledBit;
    return s;
}

class LayoutTest : public ::testing::Test {
protected:
    const SimLayout& layout(const char* name) {
        const SimLayout* l = layouts_.findByName(name);
        EXPECT_NE(l, nullptr) << name;
        return *l;
    }
    SimLayouts layouts_;
};

struct CharCase {
    const char* layout;
    std::uint32_t vk;
    Mods mods;
    char32_t expected;  // 0: no character
};

TEST_F(LayoutTest, SingleKeysTranslateByLayoutAndModifiers) {
    // Covers Shift and Caps Lock cancelling on letters but not digits, Ctrl+letter giving control
    // codes, Ctrl+Alt acting as AltGr only where a layout defines it, de's swapped Z and Y, and
    // keys with no character.
    const CharCase cases[] = {
        {"us", 'A', {}, U'a'},
        {"us", 'A', {.shift = true}, U'A'},
        {"us", 'A', {.caps = true}, U'A'},
        {"us", 'A', {.shift = true, .caps = true}, U'a'},
        {"us", '1', {.caps = true}, U'1'},  // Caps Lock leaves digits alone
        {"us", '2', {.shift = true}, U'@'},
        {"us", vk::Oem7, {}, U'\''},
        {"us", 'Q', {.ctrl = true, .alt = true}, 0},  // no AltGr on US
        {"us", 'A', {.ctrl = true}, 0x01},
        {"us", 'F', {.alt = true}, U'f'},  // Alt alone does not change the character
        {"us", vk::Return, {}, 0x0D},
        {"us", vk::Back, {}, 0x08},
        {"us", vk::Numpad0 + 5, {}, U'5'},
        {"us", vk::Left, {}, 0},
        {"us", vk::LShift, {}, 0},
        {"de", 'Z', {}, U'z'},
        {"de", 'Y', {}, U'y'},
        {"de", vk::Oem3, {}, U'ö'},
        {"de", vk::Oem3, {.caps = true}, U'Ö'},
        {"de", vk::Oem4, {}, U'ß'},
        {"de", vk::Oem4, {.caps = true}, U'ß'},
        {"de", 'Q', {.ctrl = true, .alt = true}, U'@'},
        {"de", 'E', {.ctrl = true, .alt = true}, U'€'},
        {"de", '7', {.ctrl = true, .alt = true}, U'{'},
        {"de", '0', {.ctrl = true, .alt = true}, U'}'},
        {"de", '8', {.ctrl = true, .alt = true}, U'['},
        {"de", '9', {.ctrl = true, .alt = true}, U']'},
        {"de", vk::Oem4, {.ctrl = true, .alt = true}, U'\\'},
        {"de", vk::OemPlus, {.ctrl = true, .alt = true}, U'~'},
        {"de", vk::Oem102, {.ctrl = true, .alt = true}, U'|'},
        {"de", vk::Decimal, {}, U','},
        {"us-intl", 'E', {.ctrl = true, .alt = true}, U'é'},
        {"us-intl", 'N', {.shift = true, .ctrl = true, .alt = true}, U'Ñ'},
    };
    for (const CharCase& c : cases) {
        DeadKeyState dead;
        // A fresh DeadKeyState for each case means no earlier key can compose with this one.
        const KeyTranslation t = layout(c.layout).translate(c.vk, 0, stateWith(c.mods), dead);
        SCOPED_TRACE(std::string(c.layout) + " vk " + std::to_string(c.vk));
        // Expected 0 requires count 0, so a key that turned dead (-1) also fails here.
        if (c.expected == 0) {
            EXPECT_EQ(t.count, 0);
        } else {
            ASSERT_EQ(t.count, 1);
            EXPECT_EQ(t.chars[0], c.expected);
        }
    }
}

struct Stroke {
    std::uint32_t vk;
    Mods mods;
};

struct DeadCase {
    const char* layout;
    std::vector<Stroke> strokes;  // key-downs; the last one's result is checked
    int count;
    std::u32string chars;
};

TEST_F(LayoutTest, DeadKeysComposeOrGiveBothCharacters) {
    const Mods shift{.shift = true};
    // Outcomes checked: a base key that composes gives one character, one that does not gives the
    // accent then the key (count 2), and Space or the same dead key again gives the accent alone
    // or twice.
    const DeadCase cases[] = {
        {"us-intl", {{vk::Oem7, {}}, {'E', {}}}, 1, U"é"},
        {"us-intl", {{vk::Oem7, {}}, {'E', shift}}, 1, U"É"},
        {"us-intl", {{vk::Oem7, {}}, {'C', {}}}, 1, U"ç"},
        {"us-intl", {{vk::Oem7, {}}, {'Q', {}}}, 2, U"'q"},
        {"us-intl", {{vk::Oem7, {}}, {vk::Space, {}}}, 1, U"'"},
        {"us-intl", {{vk::Oem7, shift}, {'U', {}}}, 1, U"ü"},
        {"us-intl", {{vk::Oem3, shift}, {'N', {}}}, 1, U"ñ"},
        {"us-intl", {{vk::Oem3, {}}, {'A', {}}}, 1, U"à"},
        {"us-intl", {{'6', shift}, {'O', {}}}, 1, U"ô"},
        {"us-intl", {{vk::Oem7, {}}, {vk::Oem7, {}}}, 2, U"''"},
        {"de", {{vk::Oem6, {}}, {'E', {}}}, 1, U"é"},
        {"de", {{vk::Oem6, {}}, {'Q', {}}}, 2, U"´q"},
        {"de", {{vk::Oem6, {}}, {vk::Space, {}}}, 1, U"´"},
        {"de", {{vk::Oem6, shift}, {'A', {}}}, 1, U"à"},
        {"de", {{vk::Oem5, {}}, {vk::Oem5, {}}}, 2, U"^^"},
        {"de", {{vk::Oem5, {}}, {'U', shift}}, 1, U"Û"},
    };
    for (const DeadCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " case with " + std::to_string(c.strokes.size()) + " keys");
        // One DeadKeyState carries the pending accent across the strokes, and each earlier stroke
        // must report -1.
        DeadKeyState dead;
        KeyTranslation t;
        for (std::size_t i = 0; i < c.strokes.size(); ++i) {
            t = layout(c.layout).translate(c.strokes[i].vk, 0, stateWith(c.strokes[i].mods), dead);
            if (i + 1 < c.strokes.size()) {
                EXPECT_EQ(t.count, -1) << "key " << i << " should be dead";
            }
        }
        ASSERT_EQ(t.count, c.count);
        EXPECT_EQ(std::u32string(t.chars.data(), static_cast<std::size_t>(c.count)), c.chars);
        // Whatever the outcome, composed or not, the pending dead key must be cleared.
        EXPECT_EQ(dead.pending, 0u);
    }
}

TEST_F(LayoutTest, KeyUpTranslatesWithoutTouchingThePendingDeadKey) {
    const SimLayout& de = layout("de");
    DeadKeyState dead;
    EXPECT_EQ(de.translate(vk::Oem6, 0x0D, {}, dead).count, -1);
    // The dead key's own release still reads as a dead key and leaves it pending.
    EXPECT_EQ(de.translate(vk::Oem6, 0x0D | kScanKeyUpBit, {}, dead).count, -1);
    // A release of another key gives its character alone.
    const KeyTranslation up = de.translate('E', 0x12 | kScanKeyUpBit, {}, dead);
    EXPECT_EQ(up.count, 1);
    EXPECT_EQ(up.chars[0], U'e');
    // The release of E gave plain 'e' without consuming the accent, so this key-down of E still
    // composes to é.
    const KeyTranslation down = de.translate('E', 0x12, {}, dead);
    ASSERT_EQ(down.count, 1);
    EXPECT_EQ(down.chars[0], U'é');
}

TEST_F(LayoutTest, KeysWithoutCharactersKeepThePendingDeadKey) {
    const SimLayout& intl = layout("us-intl");
    DeadKeyState dead;
    EXPECT_EQ(intl.translate(vk::Oem7, 0, {}, dead).count, -1);
    // A modifier key gives no character (count 0) and leaves the accent pending, so the shifted A
    // after it composes to Á.
    EXPECT_EQ(intl.translate(vk::LShift, 0, stateWith({.shift = true}), dead).count, 0);
    const KeyTranslation t = intl.translate('A', 0, stateWith({.shift = true}), dead);
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(t.chars[0], U'Á');
}

TEST_F(LayoutTest, ReverseLookUpGivesKeyAndShiftState) {
    // expected holds the key code in the low byte and the modifiers above it: 0x100 for Shift ('A'
    // and '@' on us), 0x600 for Ctrl+Alt ('@' on de), 0x700 for all three, and -1 when no key
    // types the character.
    struct Case {
        const char* layout;
        char32_t ch;
        int expected;
    } cases[] = {
        {"us", U'a', 'A'},
        {"us", U'A', 0x100 | 'A'},
        {"us", U'@', 0x100 | '2'},
        {"us", U' ', vk::Space},
        {"us", U'\r', vk::Return},
        {"us", U'\t', vk::Tab},
        {"us", U'7', '7'},  // the main row, not the keypad
        {"us", U'é', -1},
        {"de", U'z', 'Z'},
        {"de", U'@', 0x600 | 'Q'},
        {"de", U'ä', vk::Oem7},
        {"de", U'´', vk::Oem6},
        {"us-intl", U'\'', vk::Oem7},
        {"us-intl", U'é', 0x600 | 'E'},
        {"us-intl", U'Ä', 0x700 | 'Q'},
    };
    // '7' must come back as the main-row key even though Numpad 7 also types it.
    for (const Case& c : cases) {
        EXPECT_EQ(layout(c.layout).keyForChar(c.ch), c.expected)
            << c.layout << " U+" << std::hex << static_cast<std::uint32_t>(c.ch);
    }
}

TEST_F(LayoutTest, MapVirtualKeyConvertsBothWays) {
    // VkToScan and ScanToVk follow each layout's key positions, so de's Z and scan 0x2C differ
    // from us; ScanToVkEx tells right Shift apart from the generic Shift.
    EXPECT_EQ(layout("us").mapVirtualKey('A', MapType::VkToScan), 0x1Eu);
    EXPECT_EQ(layout("de").mapVirtualKey('Z', MapType::VkToScan), 0x15u);
    EXPECT_EQ(layout("us").mapVirtualKey(vk::Shift, MapType::VkToScan), 0x2Au);
    EXPECT_EQ(layout("us").mapVirtualKey(vk::Right, MapType::VkToScan), 0x4Du);
    EXPECT_EQ(layout("us").mapVirtualKey(0x36, MapType::ScanToVk), vk::Shift);
    EXPECT_EQ(layout("us").mapVirtualKey(0x36, MapType::ScanToVkEx), vk::RShift);
    EXPECT_EQ(layout("de").mapVirtualKey(0x2C, MapType::ScanToVk), static_cast<std::uint32_t>('Y'));
    // VkToChar gives 'A' for the A key, sets the top bit on a dead key's character, and gives 0
    // for keys without a character; an unknown key maps to scan 0.
    EXPECT_EQ(layout("us").mapVirtualKey('A', MapType::VkToChar), static_cast<std::uint32_t>('A'));
    EXPECT_EQ(layout("us-intl").mapVirtualKey(vk::Oem7, MapType::VkToChar), 0x80000027u);
    EXPECT_EQ(layout("us").mapVirtualKey(vk::F1, MapType::VkToChar), 0u);
    EXPECT_EQ(layout("us").mapVirtualKey(0xFF, MapType::VkToScan), 0u);
}

TEST_F(LayoutTest, ServiceKeepsTheProgramsDeadKeyPerLayout) {
    // The service is reached through its Layouts base, where the pending dead key lives inside the
    // service and not with the caller.
    Layouts& service = layouts_;
    EXPECT_EQ(service.layoutName(kLayoutDe), "de");
    // An unknown handle has an empty name, translates to count 0 and has no key for any character
    // (-1).
    EXPECT_EQ(service.layoutName(12345), "");
    EXPECT_EQ(service.translate(kLayoutDe, vk::Oem6, 0x0D, {}).count, -1);
    // Another layout's keys do not see it.
    EXPECT_EQ(service.translate(kLayoutUs, 'E', 0x12, {}).chars[0], U'e');
    EXPECT_EQ(service.translate(kLayoutDe, 'E', 0x12, {}).chars[0], U'é');
    EXPECT_EQ(service.translate(kLayoutDe, vk::Oem6, 0x0D, {}).count, -1);
    // clearDeadKey drops the accent set on the line above, so the next E on de is plain again.
    service.clearDeadKey(kLayoutDe);
    EXPECT_EQ(service.translate(kLayoutDe, 'E', 0x12, {}).chars[0], U'e');
    EXPECT_EQ(service.translate(999, 'E', 0x12, {}).count, 0);
    EXPECT_EQ(service.keyForChar(999, U'a'), -1);
}

}  // namespace
}  // namespace tes::platform::sim
