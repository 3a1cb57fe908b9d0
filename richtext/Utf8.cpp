#include "richtext/Utf8.h"

#include "base/Utf8.h"

namespace tes::utf8 {

bool decode(std::string_view s, std::size_t& pos, char32_t& out) {
    const std::size_t start = pos;
    if (const auto c = tryDecodeUtf8(s, pos)) {
        out = *c;
        return true;
    }
    // One byte at a time, so that each byte of a broken sequence is kept (or replaced) on its own.
    pos = start + 1;
    return false;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c <= 0xFFFF) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        const char32_t v = c - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
}

}  // namespace tes::utf8
