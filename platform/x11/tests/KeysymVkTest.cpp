/*
 * Tests the keyboard translation used on X11: keysyms to Windows virtual keys with their extended
 * flag, key positions to virtual keys when the keysym alone cannot decide, evdev codes to scan
 * codes and back, and the dead-key and keypad helpers. Each table case is checked on its own, and
 * a failing expectation names its keysym or evdev code. A virtual key of 0 means no key was found.
 */
#include "platform/x11/KeysymVk.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {
namespace {

// One expected mapping: the virtual key and extended flag that vkForKeysym must give this keysym,
// with vk 0 for a keysym that names no key by itself.
struct KeysymCase {
    std::uint32_t keysym;
    std::uint32_t vk;
    bool extended;
};

// Letters map to their uppercase character whatever their case, so XKB_KEY_a gives 'A'. Keypad
// Enter and Divide are extended, unlike Return; keypad navigation keys are not, while the separate
// navigation block is. Accented, Cyrillic and dead keysyms give 0 and are left to vkForKey.
TEST(KeysymVk, KeysymsNameTheirKeys) {
    const KeysymCase cases[] = {
        {XKB_KEY_a, 'A', false},
        {XKB_KEY_Z, 'Z', false},
        {XKB_KEY_0, '0', false},
        {XKB_KEY_9, '9', false},
        {XKB_KEY_KP_7, vk::Numpad0 + 7, false},
        {XKB_KEY_KP_Enter, vk::Return, true},
        {XKB_KEY_KP_Divide, vk::Divide, true},
        {XKB_KEY_KP_Home, vk::Home, false},
        {XKB_KEY_KP_Delete, vk::Delete, false},
        {XKB_KEY_KP_Separator, vk::Decimal, false},
        {XKB_KEY_F1, vk::F1, false},
        {XKB_KEY_F12, vk::F1 + 11, false},
        {XKB_KEY_F24, vk::F24, false},
        {XKB_KEY_Home, vk::Home, true},
        {XKB_KEY_Next, vk::Next, true},
        {XKB_KEY_Left, vk::Left, true},
        {XKB_KEY_Insert, vk::Insert, true},
        {XKB_KEY_Delete, vk::Delete, true},
        {XKB_KEY_Return, vk::Return, false},
        {XKB_KEY_ISO_Left_Tab, vk::Tab, false},
        {XKB_KEY_BackSpace, vk::Back, false},
        {XKB_KEY_Escape, vk::Escape, false},
        {XKB_KEY_space, vk::Space, false},
        {XKB_KEY_Print, vk::Snapshot, true},
        {XKB_KEY_Pause, vk::Pause, false},
        {XKB_KEY_Num_Lock, vk::NumLock, true},
        {XKB_KEY_Caps_Lock, vk::Capital, false},
        {XKB_KEY_Scroll_Lock, vk::Scroll, false},
        {XKB_KEY_Shift_L, vk::LShift, false},
        {XKB_KEY_Shift_R, vk::RShift, false},
        {XKB_KEY_Control_L, vk::LControl, false},
        {XKB_KEY_Control_R, vk::RControl, true},
        {XKB_KEY_Alt_L, vk::LMenu, false},
        {XKB_KEY_Alt_R, vk::RMenu, true},
        {XKB_KEY_ISO_Level3_Shift, vk::RMenu, true},
        {XKB_KEY_Super_L, vk::LWin, true},
        {XKB_KEY_Super_R, vk::RWin, true},
        {XKB_KEY_Menu, vk::Apps, true},
        {XKB_KEY_grave, vk::Oem3, false},
        {XKB_KEY_minus, vk::OemMinus, false},
        {XKB_KEY_equal, vk::OemPlus, false},
        {XKB_KEY_bracketleft, vk::Oem4, false},
        {XKB_KEY_bracketright, vk::Oem6, false},
        {XKB_KEY_backslash, vk::Oem5, false},
        {XKB_KEY_semicolon, vk::Oem1, false},
        {XKB_KEY_apostrophe, vk::Oem7, false},
        {XKB_KEY_comma, vk::OemComma, false},
        {XKB_KEY_period, vk::OemPeriod, false},
        {XKB_KEY_slash, vk::Oem2, false},
        {XKB_KEY_less, vk::Oem102, false},
        {XKB_KEY_ssharp, vk::Oem4, false},
        {XKB_KEY_udiaeresis, vk::Oem1, false},
        {XKB_KEY_odiaeresis, vk::Oem3, false},
        {XKB_KEY_adiaeresis, vk::Oem7, false},
        {XKB_KEY_numbersign, vk::Oem2, false},
        {XKB_KEY_XF86Back, vk::BrowserBack, true},
        {XKB_KEY_XF86HomePage, 0xAC, true},
        {XKB_KEY_XF86AudioMute, vk::VolumeMute, true},
        {XKB_KEY_XF86AudioPlay, 0xB3, true},
        {XKB_KEY_XF86Mail, vk::LaunchMail, true},
        {XKB_KEY_XF86Calculator, 0xB7, true},
        // Keysyms that do not decide by themselves.
        {XKB_KEY_eacute, 0, false},
        {XKB_KEY_Cyrillic_a, 0, false},
        {XKB_KEY_dead_acute, 0, false},
    };
    // Both fields are compared, so a right key with a wrong extended flag still fails.
    for (const auto& c : cases) {
        VkCode got = vkForKeysym(c.keysym);
        EXPECT_EQ(got.vk, c.vk) << std::hex << "keysym 0x" << c.keysym;
        EXPECT_EQ(got.extended, c.extended) << std::hex << "keysym 0x" << c.keysym;
    }
}

// A key as vkForKey sees it: its keysym (0 for none) and its evdev position, with the virtual key
// expected from the two.
struct KeyCase {
    std::uint32_t baseKeysym;
    std::uint32_t evdev;
    std::uint32_t vk;
};

// As the cases show, a keysym that names a key decides, even away from its US position, except on
// the digit row, where the position wins over it. A keysym naming nothing, or 0, falls back to the
// US key at the position, and a position with no key gives 0.
TEST(KeysymVk, KeysFallBackToTheirUsPosition) {
    const KeyCase cases[] = {
        {XKB_KEY_eacute, 3, '2'},              // French digit row
        {XKB_KEY_ampersand, 2, '1'},
        {XKB_KEY_apostrophe, 5, '4'},          // the digit row wins over the keysym
        {XKB_KEY_Cyrillic_a, 33, 'F'},         // Russian: the US letter of the position
        {XKB_KEY_a, 16, 'A'},                  // French A at the US Q position: the letter
        {XKB_KEY_z, 21, 'Z'},                  // German Z at the US Y position
        {XKB_KEY_dead_acute, 40, vk::Oem7},    // US-International apostrophe key
        {XKB_KEY_dead_acute, 13, vk::Oem6},    // German accent key
        {XKB_KEY_dead_grave, 41, vk::Oem3},
        {XKB_KEY_dead_circumflex, 41, vk::Oem5},  // German ^ key
        {XKB_KEY_less, 86, vk::Oem102},
        {XKB_KEY_Multi_key, 100, vk::RMenu},   // unknown keysym: the position
        {0, 1, vk::Escape},
        {0, 84, 0},                            // no key there
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vkForKey(c.baseKeysym, c.evdev).vk, c.vk) << std::hex << c.baseKeysym << " at " << std::dec << c.evdev;
    }
}

// An evdev code and the scan code with extended flag it must map to; scan 0 stands for no scan
// code.
struct ScanCase {
    std::uint32_t evdev;
    ScanCode scan;
};

// The extended flag tells apart codes sharing a number, such as 0x1C plain and 0x1C extended.
TEST(KeysymVk, ScanCodesMatchWindowsSetOne) {
    const ScanCase cases[] = {
        {1, {0x01, false}},  {2, {0x02, false}},   {14, {0x0E, false}},  {28, {0x1C, false}},
        {29, {0x1D, false}}, {30, {0x1E, false}},  {42, {0x2A, false}},  {54, {0x36, false}},
        {57, {0x39, false}}, {58, {0x3A, false}},  {69, {0x45, true}},   {71, {0x47, false}},
        {83, {0x53, false}}, {86, {0x56, false}},  {87, {0x57, false}},  {96, {0x1C, true}},
        {97, {0x1D, true}},  {98, {0x35, true}},   {99, {0x37, true}},   {100, {0x38, true}},
        {102, {0x47, true}}, {105, {0x4B, true}},  {111, {0x53, true}},  {119, {0x45, false}},
        {125, {0x5B, true}}, {127, {0x5D, true}},  {183, {0x64, false}}, {194, {0x76, false}},
        {84, {0, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanForEvdev(c.evdev), c.scan) << "evdev " << c.evdev;
        // Only real scan codes are mapped back, and each must give back the evdev it came from, so
        // no two cases share a scan code.
        if (c.scan.scan != 0) {
            EXPECT_EQ(evdevForScan(c.scan), c.evdev) << "evdev " << c.evdev;
        }
    }
    // Scan 0, or a code no key in the table has, gives no evdev at all rather than 0.
    EXPECT_FALSE(evdevForScan({0, false}).has_value());
    EXPECT_FALSE(evdevForScan({0x7F, false}).has_value());
}

// Dead keysyms are told from their spacing forms: XKB_KEY_acute is not dead. deadKeySpacingChar
// gives the character a dead key types alone, and 0 for a key that is not dead.
TEST(KeysymVk, DeadKeysAndTheirSpacingForms) {
    EXPECT_TRUE(isDeadKeysym(XKB_KEY_dead_acute));
    EXPECT_TRUE(isDeadKeysym(XKB_KEY_dead_greek));
    EXPECT_FALSE(isDeadKeysym(XKB_KEY_acute));
    EXPECT_FALSE(isDeadKeysym(XKB_KEY_a));
    EXPECT_EQ(deadKeySpacingChar(XKB_KEY_dead_acute), U'\u00B4');
    EXPECT_EQ(deadKeySpacingChar(XKB_KEY_dead_circumflex), U'^');
    EXPECT_EQ(deadKeySpacingChar(XKB_KEY_dead_diaeresis), U'\u00A8');
    EXPECT_EQ(deadKeySpacingChar(XKB_KEY_a), 0u);
    // Only the keypad keysym counts as keypad; the digit on the main row does not.
    EXPECT_TRUE(isKeypadKeysym(XKB_KEY_KP_5));
    EXPECT_TRUE(isKeypadKeysym(XKB_KEY_KP_Enter));
    EXPECT_FALSE(isKeypadKeysym(XKB_KEY_5));
}

}  // namespace
}  // namespace tes::platform::x11
