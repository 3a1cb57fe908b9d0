#pragma once
// Conversions between the simulated desktop's Unicode characters and the program's text forms.
#include <string>
#include <string_view>

namespace tes::platform::sim {

std::u32string utf16ToU32(std::u16string_view text);  // unpaired surrogates become U+FFFD
std::u16string u32ToUtf16(std::u32string_view text);
std::string u32ToAnsi(std::u32string_view text);       // Windows-1252, '?' for what it lacks
std::u32string programToU32(std::string_view program);
std::string u32ToProgram(std::u32string_view text);
std::u32string utf8ToU32(std::string_view utf8);
std::string u32ToUtf8(std::u32string_view text);

}  // namespace tes::platform::sim
