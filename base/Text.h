#pragma once
// Program text: single-byte Windows-1252 strings in which a character that has no byte is carried as
// a numeric reference "&#x" + upper-case hexadecimal + ";". These functions convert such text to and
// from UTF-16 and UTF-8 at the program's boundaries (X11, Qt, file names, the API wire text).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

// A numeric reference starting at pos: "&#" then decimal digits, or "x", "X" or "$" then hexadecimal
// digits, then ";". Returns the code point and the reference's length in bytes.
struct NumericRef {
    char32_t codePoint;
    std::size_t length;
};
std::optional<NumericRef> parseNumericRef(std::string_view text, std::size_t pos);

// Appends one Unicode character to program text: its Windows-1252 byte when it has one, otherwise its
// reference (a character above U+FFFF as two references, one per UTF-16 unit).
void appendUnicode(std::string& out, char32_t codePoint);

// The Windows-1252 byte of a code point, if any (0x80 is U+20AC, and so on).
std::optional<char> unicodeTo1252(char32_t codePoint);
char32_t cp1252ToUnicode(char byte);

std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);
std::string toUtf8(std::string_view text);
// Invalid UTF-8 sequences become U+FFFD (a reference), never lost input bytes of the rest.
std::string fromUtf8(std::string_view utf8);

// Number of characters of program text: a reference counts as one.
std::size_t characterCount(std::string_view text);
// Byte length of the character that starts at pos (a reference's full length, else 1).
std::size_t characterLength(std::string_view text, std::size_t pos);

// Names such as program file names compared with A-Z and a-z taken as the same.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without the spaces, tabs and line breaks at its ends.
std::string_view trimAsciiSpace(std::string_view text);

}  // namespace tes
