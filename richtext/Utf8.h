#pragma once
// UTF-8 decoding for the HTML side, which keeps bytes it cannot decode as they are (encoding is
// base/Utf8.h's appendUtf8).
#include <cstddef>
#include <string>
#include <string_view>

namespace tes::utf8 {

// Decodes the character at pos and advances pos. Returns false (pos advanced by one byte) for a byte
// that starts no valid sequence.
bool decode(std::string_view s, std::size_t& pos, char32_t& out);
// Appends a code point to UTF-16 text (a pair above U+FFFF).
void appendUtf16(std::u16string& out, char32_t c);

}  // namespace tes::utf8
