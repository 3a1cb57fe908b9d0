#pragma once
// UTF-8 encoding and decoding of single characters, shared by every boundary that speaks UTF-8
// (program text conversion, the HTML side, the API's wire text, clipboard formats).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

// Appends one code point as UTF-8. A surrogate or a number above U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// Decodes the character at pos (pos < text.size()) and advances pos. An invalid sequence (overlong
// form, surrogate, above U+10FFFF, cut short) gives nullopt and consumes its longest valid
// beginning, at least one byte, so that decoding goes on with the next possible start.
std::optional<char32_t> tryDecodeUtf8(std::string_view text, std::size_t& pos);

// As tryDecodeUtf8, with U+FFFD for an invalid sequence.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace tes
