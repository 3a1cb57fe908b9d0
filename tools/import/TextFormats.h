#pragma once
// Helpers of the line-based readers.
#include <string>
#include <string_view>

namespace tes::import {

// The text without spaces and tabs at its ends.
std::string_view trimBlanks(std::string_view text);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
// Every occurrence of the pattern, found ignoring ASCII case, replaced.
std::string replaceAllIgnoringCase(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace tes::import
