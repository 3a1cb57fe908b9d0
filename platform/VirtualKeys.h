#pragma once
// Windows virtual-key codes: the program's key codes on every platform. Letters and digits are their
// upper-case ASCII codes ('A', '0').
#include <cstdint>

namespace tes::platform::vk {

inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Clear = 0x0C;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Menu = 0x12;  // Alt
inline constexpr std::uint32_t Pause = 0x13;
inline constexpr std::uint32_t Capital = 0x14;  // Caps Lock
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t Prior = 0x21;  // Page Up
inline constexpr std::uint32_t Next = 0x22;   // Page Down
inline constexpr std::uint32_t End = 0x23;
inline constexpr std::uint32_t Home = 0x24;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
inline constexpr std::uint32_t Select = 0x29;
inline constexpr std::uint32_t Print = 0x2A;
inline constexpr std::uint32_t Execute = 0x2B;
inline constexpr std::uint32_t Snapshot = 0x2C;  // Print Screen
inline constexpr std::uint32_t Insert = 0x2D;
inline constexpr std::uint32_t Delete = 0x2E;
inline constexpr std::uint32_t Help = 0x2F;
inline constexpr std::uint32_t LWin = 0x5B;
inline constexpr std::uint32_t RWin = 0x5C;
inline constexpr std::uint32_t Apps = 0x5D;
inline constexpr std::uint32_t Numpad0 = 0x60;  // Numpad0 + n for digit n
inline constexpr std::uint32_t Multiply = 0x6A;
inline constexpr std::uint32_t Add = 0x6B;
inline constexpr std::uint32_t Separator = 0x6C;
inline constexpr std::uint32_t Subtract = 0x6D;
inline constexpr std::uint32_t Decimal = 0x6E;
inline constexpr std::uint32_t Divide = 0x6F;
inline constexpr std::uint32_t F1 = 0x70;  // F1 + n - 1 for Fn, up to F24 (0x87)
inline constexpr std::uint32_t F24 = 0x87;
inline constexpr std::uint32_t NumLock = 0x90;
inline constexpr std::uint32_t Scroll = 0x91;
inline constexpr std::uint32_t LShift = 0xA0;
inline constexpr std::uint32_t RShift = 0xA1;
inline constexpr std::uint32_t LControl = 0xA2;
inline constexpr std::uint32_t RControl = 0xA3;
inline constexpr std::uint32_t LMenu = 0xA4;
inline constexpr std::uint32_t RMenu = 0xA5;  // right Alt; AltGr on layouts that have it
inline constexpr std::uint32_t BrowserBack = 0xA6;    // browser keys 0xA6..0xAC
inline constexpr std::uint32_t VolumeMute = 0xAD;     // volume and media keys 0xAD..0xB3
inline constexpr std::uint32_t LaunchMail = 0xB4;     // launch keys 0xB4..0xB7
inline constexpr std::uint32_t Oem1 = 0xBA;           // US ;:   German Ü
inline constexpr std::uint32_t OemPlus = 0xBB;
inline constexpr std::uint32_t OemComma = 0xBC;
inline constexpr std::uint32_t OemMinus = 0xBD;
inline constexpr std::uint32_t OemPeriod = 0xBE;
inline constexpr std::uint32_t Oem2 = 0xBF;           // US /?   German #'
inline constexpr std::uint32_t Oem3 = 0xC0;           // US `~   German Ö
inline constexpr std::uint32_t Oem4 = 0xDB;           // US [{   German ß?
inline constexpr std::uint32_t Oem5 = 0xDC;           // US \|   German ^°
inline constexpr std::uint32_t Oem6 = 0xDD;           // US ]}   German ´`
inline constexpr std::uint32_t Oem7 = 0xDE;           // US '"   German Ä
inline constexpr std::uint32_t Oem8 = 0xDF;
inline constexpr std::uint32_t Oem102 = 0xE2;         // the extra key left of Z (German <>|)
inline constexpr std::uint32_t Packet = 0xE7;         // a Unicode character sent as input
inline constexpr std::uint32_t Zoom = 0xFB;

}  // namespace tes::platform::vk
