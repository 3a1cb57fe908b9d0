#pragma once
// Character classes of the Windows-1252 bytes, shared by the typing engine, the tokenizer and the
// short-form rules. The numbers are part of the design (the engine's trigger table extends them).
#include <array>
#include <cstdint>

namespace tes {

using ByteTable = std::array<std::uint8_t, 256>;

namespace charclass {
inline constexpr std::uint8_t Letter = 0;       // ASCII letters
inline constexpr std::uint8_t Accented = 1;     // accented letters
inline constexpr std::uint8_t Digit = 2;
inline constexpr std::uint8_t Hyphen = 4;
inline constexpr std::uint8_t Underscore = 5;
inline constexpr std::uint8_t Punctuation = 7;  // sentence punctuation ! , . : ; ?
inline constexpr std::uint8_t Closing = 8;      // closing quotes and brackets
inline constexpr std::uint8_t Space = 9;        // tab, LF, CR, space
inline constexpr std::uint8_t Other = 10;       // everything else, NBSP included
// Classes the typing engine gives expander keys in its trigger table.
inline constexpr std::uint8_t WordMarker = 11;
inline constexpr std::uint8_t PhraseMarker = 12;
inline constexpr std::uint8_t PhraseExpander = 13;
}  // namespace charclass

// The 256-entry class table, built once.
const ByteTable& charClassTable();

inline std::uint8_t charClass(char c) { return charClassTable()[static_cast<unsigned char>(c)]; }

// '0' to '9' only (no locale).
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Class 3 or less.
inline bool isLetterOrDigit(char c) { return charClass(c) <= 3; }
// Class 6 or less.
inline bool isWordChar(char c) { return charClass(c) <= 6; }

// A fresh copy of the class table for the typing engine, which marks its expander keys in it.
ByteTable makeTriggerTable();

}  // namespace tes
