/*
 * Encodes one code point as UTF-8 and decodes one character under strict UTF-8 rules, rejecting
 * overlong forms, surrogates and values above U+10FFFF. decodeUtf8 only adds U+FFFD for a rejected
 * sequence.
 */
#include "base/Utf8.h"

namespace tes {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<char32_t> tryDecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // pos must be below s.size(). The lead byte is consumed before any check, so a bad lead moves
    // on by exactly one byte.
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t cp = 0;
    // Only the second byte's range depends on the lead; the other continuation bytes are always
    // 0x80-0xBF.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < more; ++k) {
        if (pos >= s.size()) return std::nullopt;
        const unsigned char b = byte(pos);
        // On a bad or missing continuation byte, pos stays on it so decoding restarts there.
        // Example: E2 82 41 consumes E2 82, returns nullopt, and 41 is read next.
        if (k == 0 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    return tryDecodeUtf8(text, pos).value_or(char32_t{0xFFFD});
}

}  // namespace tes
