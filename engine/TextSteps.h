#pragma once
// Stepping through program text by whole characters from its end: a "&#x...;" reference is one
// character, so erasing never leaves half a reference behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace tes::engine {

// Start of the last character of a non-empty text (its size when empty).
std::size_t lastCharacterStart(std::string_view text);

// Removes up to n characters from the end; returns how many were removed.
std::size_t eraseTrailingCharacters(std::string& text, std::size_t n);

}  // namespace tes::engine
