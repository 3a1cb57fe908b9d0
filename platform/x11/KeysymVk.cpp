#include "platform/x11/KeysymVk.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {

namespace {

struct KeysymVk {
    std::uint32_t keysym;
    std::uint32_t vk;
    bool extended;
};

// Keysyms that name their key whatever the layout. Letters, digits, keypad digits and function
// keys are ranges handled in code.
constexpr KeysymVk kKeysymTable[] = {
    {XKB_KEY_BackSpace, vk::Back, false},
    {XKB_KEY_Tab, vk::Tab, false},
    {XKB_KEY_ISO_Left_Tab, vk::Tab, false},
    {XKB_KEY_Clear, vk::Clear, false},
    {XKB_KEY_Return, vk::Return, false},
    {XKB_KEY_Pause, vk::Pause, false},
    {XKB_KEY_Break, vk::Pause, false},
    {XKB_KEY_Scroll_Lock, vk::Scroll, false},
    {XKB_KEY_Sys_Req, vk::Snapshot, true},
    {XKB_KEY_Print, vk::Snapshot, true},
    {XKB_KEY_Escape, vk::Escape, false},
    {XKB_KEY_space, vk::Space, false},
    {XKB_KEY_Home, vk::Home, true},
    {XKB_KEY_Left, vk::Left, true},
    {XKB_KEY_Up, vk::Up, true},
    {XKB_KEY_Right, vk::Right, true},
    {XKB_KEY_Down, vk::Down, true},
    {XKB_KEY_Prior, vk::Prior, true},
    {XKB_KEY_Next, vk::Next, true},
    {XKB_KEY_End, vk::End, true},
    {XKB_KEY_Insert, vk::Insert, true},
    {XKB_KEY_Delete, vk::Delete, true},
    {XKB_KEY_Select, vk::Select, true},
    {XKB_KEY_Execute, vk::Execute, true},
    {XKB_KEY_Help, vk::Help, true},
    {XKB_KEY_Menu, vk::Apps, true},
    {XKB_KEY_Num_Lock, vk::NumLock, true},
    {XKB_KEY_Caps_Lock, vk::Capital, false},
    {XKB_KEY_Shift_L, vk::LShift, false},
    {XKB_KEY_Shift_R, vk::RShift, false},
    {XKB_KEY_Control_L, vk::LControl, false},
    {XKB_KEY_Control_R, vk::RControl, true},
    {XKB_KEY_Alt_L, vk::LMenu, false},
    {XKB_KEY_Meta_L, vk::LMenu, false},
    {XKB_KEY_Alt_R, vk::RMenu, true},
    {XKB_KEY_Meta_R, vk::RMenu, true},
    {XKB_KEY_ISO_Level3_Shift, vk::RMenu, true},  // AltGr
    {XKB_KEY_Mode_switch, vk::RMenu, true},
    {XKB_KEY_Super_L, vk::LWin, true},
    {XKB_KEY_Super_R, vk::RWin, true},
    {XKB_KEY_Hyper_L, vk::LWin, true},
    {XKB_KEY_Hyper_R, vk::RWin, true},
    // Keypad: the digits and their Num Lock off forms.
    {XKB_KEY_KP_Enter, vk::Return, true},
    {XKB_KEY_KP_Divide, vk::Divide, true},
    {XKB_KEY_KP_Multiply, vk::Multiply, false},
    {XKB_KEY_KP_Add, vk::Add, false},
    {XKB_KEY_KP_Subtract, vk::Subtract, false},
    {XKB_KEY_KP_Decimal, vk::Decimal, false},
    {XKB_KEY_KP_Separator, vk::Decimal, false},
    {XKB_KEY_KP_Home, vk::Home, false},
    {XKB_KEY_KP_Left, vk::Left, false},
    {XKB_KEY_KP_Up, vk::Up, false},
    {XKB_KEY_KP_Right, vk::Right, false},
    {XKB_KEY_KP_Down, vk::Down, false},
    {XKB_KEY_KP_Prior, vk::Prior, false},
    {XKB_KEY_KP_Next, vk::Next, false},
    {XKB_KEY_KP_End, vk::End, false},
    {XKB_KEY_KP_Begin, vk::Clear, false},
    {XKB_KEY_KP_Insert, vk::Insert, false},
    {XKB_KEY_KP_Delete, vk::Delete, false},
    // Punctuation of the US keys (unshifted).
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
    // Keys the German layout has where the US one has others.
    {XKB_KEY_less, vk::Oem102, false},
    {XKB_KEY_plus, vk::OemPlus, false},
    {XKB_KEY_numbersign, vk::Oem2, false},
    {XKB_KEY_ssharp, vk::Oem4, false},
    {XKB_KEY_udiaeresis, vk::Oem1, false},
    {XKB_KEY_odiaeresis, vk::Oem3, false},
    {XKB_KEY_adiaeresis, vk::Oem7, false},
    {XKB_KEY_asciicircum, vk::Oem5, false},
    {XKB_KEY_dead_circumflex, vk::Oem5, false},
    // Browser, volume, media and launch keys.
    {XKB_KEY_XF86Back, 0xA6, true},
    {XKB_KEY_XF86Forward, 0xA7, true},
    {XKB_KEY_XF86Refresh, 0xA8, true},
    {XKB_KEY_XF86Reload, 0xA8, true},
    {XKB_KEY_XF86Stop, 0xA9, true},
    {XKB_KEY_XF86Search, 0xAA, true},
    {XKB_KEY_XF86Favorites, 0xAB, true},
    {XKB_KEY_XF86HomePage, 0xAC, true},
    {XKB_KEY_XF86AudioMute, 0xAD, true},
    {XKB_KEY_XF86AudioLowerVolume, 0xAE, true},
    {XKB_KEY_XF86AudioRaiseVolume, 0xAF, true},
    {XKB_KEY_XF86AudioNext, 0xB0, true},
    {XKB_KEY_XF86AudioPrev, 0xB1, true},
    {XKB_KEY_XF86AudioStop, 0xB2, true},
    {XKB_KEY_XF86AudioPlay, 0xB3, true},
    {XKB_KEY_XF86AudioPause, 0xB3, true},
    {XKB_KEY_XF86Mail, 0xB4, true},
    {XKB_KEY_XF86AudioMedia, 0xB5, true},
    {XKB_KEY_XF86Tools, 0xB5, true},
    {XKB_KEY_XF86MyComputer, 0xB6, true},
    {XKB_KEY_XF86Explorer, 0xB6, true},
    {XKB_KEY_XF86Launch0, 0xB6, true},
    {XKB_KEY_XF86Calculator, 0xB7, true},
    {XKB_KEY_XF86Launch1, 0xB7, true},
};

// Per evdev code (0..255): the US virtual key and whether it is extended.
struct EvdevKey {
    std::uint32_t code;
    std::uint32_t vk;
    std::uint32_t scan;  // set-1 scan code without the E0 prefix
    bool extended;       // E0-prefixed scan code, extended key
};

constexpr EvdevKey kEvdevTable[] = {
    {1, vk::Escape, 0x01, false},
    {2, '1', 0x02, false}, {3, '2', 0x03, false}, {4, '3', 0x04, false}, {5, '4', 0x05, false},
    {6, '5', 0x06, false}, {7, '6', 0x07, false}, {8, '7', 0x08, false}, {9, '8', 0x09, false},
    {10, '9', 0x0A, false}, {11, '0', 0x0B, false},
    {12, vk::OemMinus, 0x0C, false}, {13, vk::OemPlus, 0x0D, false},
    {14, vk::Back, 0x0E, false}, {15, vk::Tab, 0x0F, false},
    {16, 'Q', 0x10, false}, {17, 'W', 0x11, false}, {18, 'E', 0x12, false}, {19, 'R', 0x13, false},
    {20, 'T', 0x14, false}, {21, 'Y', 0x15, false}, {22, 'U', 0x16, false}, {23, 'I', 0x17, false},
    {24, 'O', 0x18, false}, {25, 'P', 0x19, false},
    {26, vk::Oem4, 0x1A, false}, {27, vk::Oem6, 0x1B, false},
    {28, vk::Return, 0x1C, false}, {29, vk::LControl, 0x1D, false},
    {30, 'A', 0x1E, false}, {31, 'S', 0x1F, false}, {32, 'D', 0x20, false}, {33, 'F', 0x21, false},
    {34, 'G', 0x22, false}, {35, 'H', 0x23, false}, {36, 'J', 0x24, false}, {37, 'K', 0x25, false},
    {38, 'L', 0x26, false},
    {39, vk::Oem1, 0x27, false}, {40, vk::Oem7, 0x28, false}, {41, vk::Oem3, 0x29, false},
    {42, vk::LShift, 0x2A, false}, {43, vk::Oem5, 0x2B, false},
    {44, 'Z', 0x2C, false}, {45, 'X', 0x2D, false}, {46, 'C', 0x2E, false}, {47, 'V', 0x2F, false},
    {48, 'B', 0x30, false}, {49, 'N', 0x31, false}, {50, 'M', 0x32, false},
    {51, vk::OemComma, 0x33, false}, {52, vk::OemPeriod, 0x34, false}, {53, vk::Oem2, 0x35, false},
    {54, vk::RShift, 0x36, false}, {55, vk::Multiply, 0x37, false}, {56, vk::LMenu, 0x38, false},
    {57, vk::Space, 0x39, false}, {58, vk::Capital, 0x3A, false},
    {59, vk::F1, 0x3B, false}, {60, vk::F1 + 1, 0x3C, false}, {61, vk::F1 + 2, 0x3D, false},
    {62, vk::F1 + 3, 0x3E, false}, {63, vk::F1 + 4, 0x3F, false}, {64, vk::F1 + 5, 0x40, false},
    {65, vk::F1 + 6, 0x41, false}, {66, vk::F1 + 7, 0x42, false}, {67, vk::F1 + 8, 0x43, false},
    {68, vk::F1 + 9, 0x44, false},
    {69, vk::NumLock, 0x45, true}, {70, vk::Scroll, 0x46, false},
    {71, vk::Numpad0 + 7, 0x47, false}, {72, vk::Numpad0 + 8, 0x48, false},
    {73, vk::Numpad0 + 9, 0x49, false}, {74, vk::Subtract, 0x4A, false},
    {75, vk::Numpad0 + 4, 0x4B, false}, {76, vk::Numpad0 + 5, 0x4C, false},
    {77, vk::Numpad0 + 6, 0x4D, false}, {78, vk::Add, 0x4E, false},
    {79, vk::Numpad0 + 1, 0x4F, false}, {80, vk::Numpad0 + 2, 0x50, false},
    {81, vk::Numpad0 + 3, 0x51, false}, {82, vk::Numpad0, 0x52, false},
    {83, vk::Decimal, 0x53, false},
    {86, vk::Oem102, 0x56, false}, {87, vk::F1 + 10, 0x57, false}, {88, vk::F1 + 11, 0x58, false},
    {96, vk::Return, 0x1C, true}, {97, vk::RControl, 0x1D, true}, {98, vk::Divide, 0x35, true},
    {99, vk::Snapshot, 0x37, true}, {100, vk::RMenu, 0x38, true},
    {102, vk::Home, 0x47, true}, {103, vk::Up, 0x48, true}, {104, vk::Prior, 0x49, true},
    {105, vk::Left, 0x4B, true}, {106, vk::Right, 0x4D, true}, {107, vk::End, 0x4F, true},
    {108, vk::Down, 0x50, true}, {109, vk::Next, 0x51, true}, {110, vk::Insert, 0x52, true},
    {111, vk::Delete, 0x53, true},
    {113, 0xAD, 0x20, true}, {114, 0xAE, 0x2E, true}, {115, 0xAF, 0x30, true},
    {119, vk::Pause, 0x45, false},
    {125, vk::LWin, 0x5B, true}, {126, vk::RWin, 0x5C, true}, {127, vk::Apps, 0x5D, true},
    {128, 0xA9, 0x68, true},
    {140, 0xB7, 0x21, true},
    {155, 0xB4, 0x6C, true}, {156, 0xAB, 0x66, true}, {157, 0xB6, 0x6B, true},
    {158, 0xA6, 0x6A, true}, {159, 0xA7, 0x69, true},
    {163, 0xB0, 0x19, true}, {164, 0xB3, 0x22, true}, {165, 0xB1, 0x10, true}, {166, 0xB2, 0x24, true},
    {172, 0xAC, 0x32, true}, {173, 0xA8, 0x67, true},
    {183, vk::F1 + 12, 0x64, false}, {184, vk::F1 + 13, 0x65, false}, {185, vk::F1 + 14, 0x66, false},
    {186, vk::F1 + 15, 0x67, false}, {187, vk::F1 + 16, 0x68, false}, {188, vk::F1 + 17, 0x69, false},
    {189, vk::F1 + 18, 0x6A, false}, {190, vk::F1 + 19, 0x6B, false}, {191, vk::F1 + 20, 0x6C, false},
    {192, vk::F1 + 21, 0x6D, false}, {193, vk::F1 + 22, 0x6E, false}, {194, vk::F24, 0x76, false},
    {217, 0xAA, 0x65, true}, {226, 0xB5, 0x6D, true},
};

const EvdevKey* findEvdev(std::uint32_t code) {
    for (const auto& k : kEvdevTable) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

struct DeadChar {
    std::uint32_t keysym;
    char32_t spacing;
};

constexpr DeadChar kDeadChars[] = {
    {XKB_KEY_dead_grave, U'`'},          {XKB_KEY_dead_acute, U'\u00B4'},
    {XKB_KEY_dead_circumflex, U'^'},     {XKB_KEY_dead_tilde, U'~'},
    {XKB_KEY_dead_macron, U'\u00AF'},    {XKB_KEY_dead_breve, U'\u02D8'},
    {XKB_KEY_dead_abovedot, U'\u02D9'},  {XKB_KEY_dead_diaeresis, U'\u00A8'},
    {XKB_KEY_dead_abovering, U'\u02DA'}, {XKB_KEY_dead_doubleacute, U'\u02DD'},
    {XKB_KEY_dead_caron, U'\u02C7'},     {XKB_KEY_dead_cedilla, U'\u00B8'},
    {XKB_KEY_dead_ogonek, U'\u02DB'},    {XKB_KEY_dead_iota, U'\u037A'},
    {XKB_KEY_dead_belowdot, U'.'},       {XKB_KEY_dead_hook, U'?'},
    {XKB_KEY_dead_horn, U'\u031B'},      {XKB_KEY_dead_stroke, U'/'},
    {XKB_KEY_dead_doublegrave, U'\u02F5'}, {XKB_KEY_dead_greek, U'\u00B5'},
};

}  // namespace

VkCode vkForKeysym(std::uint32_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return {'A' + (keysym - XKB_KEY_a), false};
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return {'A' + (keysym - XKB_KEY_A), false};
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return {'0' + (keysym - XKB_KEY_0), false};
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) return {vk::Numpad0 + (keysym - XKB_KEY_KP_0), false};
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return {vk::F1 + (keysym - XKB_KEY_F1), false};
    for (const auto& e : kKeysymTable) {
        if (e.keysym == keysym) return {e.vk, e.extended};
    }
    return {};
}

VkCode usVkForEvdev(std::uint32_t evdevCode) {
    const EvdevKey* k = findEvdev(evdevCode);
    if (k == nullptr) return {};
    return {k->vk, k->extended};
}

VkCode vkForKey(std::uint32_t baseKeysym, std::uint32_t evdevCode) {
    // The digit row gives the digits on every Latin layout, whatever its keys type unshifted.
    if (evdevCode >= 2 && evdevCode <= 11) return usVkForEvdev(evdevCode);
    // The German acute accent sits where the US layout has "=", and is named by the accent.
    if (baseKeysym == XKB_KEY_dead_acute && evdevCode == 13) return {vk::Oem6, false};
    VkCode byKeysym = vkForKeysym(baseKeysym);
    if (byKeysym.vk != 0) return byKeysym;
    return usVkForEvdev(evdevCode);
}

ScanCode scanForEvdev(std::uint32_t evdevCode) {
    const EvdevKey* k = findEvdev(evdevCode);
    if (k == nullptr) return {};
    return {k->scan, k->extended};
}

std::optional<std::uint32_t> evdevForScan(ScanCode scan) {
    if (scan.scan == 0) return std::nullopt;
    // Num Lock is reported extended and Pause plain, both with scan code 0x45; accept either.
    for (const auto& k : kEvdevTable) {
        if (k.scan == scan.scan && k.extended == scan.extended) return k.code;
    }
    for (const auto& k : kEvdevTable) {
        if (k.scan == scan.scan) return k.code;
    }
    return std::nullopt;
}

bool isKeypadKeysym(std::uint32_t keysym) {
    return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_9;
}

bool isDeadKeysym(std::uint32_t keysym) {
    return keysym >= XKB_KEY_dead_grave && keysym <= 0xfe93;
}

char32_t deadKeySpacingChar(std::uint32_t keysym) {
    for (const auto& d : kDeadChars) {
        if (d.keysym == keysym) return d.spacing;
    }
    return 0;
}

bool isModifierVk(std::uint32_t key) {
    switch (key) {
        case vk::Shift: case vk::Control: case vk::Menu:
        case vk::LShift: case vk::RShift: case vk::LControl: case vk::RControl:
        case vk::LMenu: case vk::RMenu: case vk::LWin: case vk::RWin:
            return true;
        default:
            return false;
    }
}

}  // namespace tes::platform::x11
