#include "platform/sim/SimText.h"

#include "base/Text.h"

namespace tes::platform::sim {

std::u32string programToU32(std::string_view program) { return utf16ToU32(toUtf16(program)); }

std::string u32ToProgram(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) appendUnicode(out, c);
    return out;
}

}  // namespace tes::platform::sim
