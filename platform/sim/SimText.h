#pragma once
// Conversions between the simulated desktop's Unicode characters and program text. The other
// character forms (UTF-8, UTF-16, Windows-1252 payloads) are the platform's (platform/Clipboard.h).
#include <string>
#include <string_view>

#include "platform/Clipboard.h"

namespace tes::platform::sim {

std::u32string programToU32(std::string_view program);
std::string u32ToProgram(std::u32string_view text);

}  // namespace tes::platform::sim
