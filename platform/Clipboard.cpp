/*
 * Converts text between the clipboard's payload forms, UTF-16 little-endian bytes, UTF-8 and
 * Windows-1252, with UTF-32 as the common middle form. Each composed conversion at the end decodes
 * its input to a u32string and then encodes that. Broken input becomes U+FFFD one unit or byte at
 * a time, and characters Windows-1252 lacks become '?'.
 */
#include "platform/Clipboard.h"

#include "base/Text.h"
#include "base/Utf8.h"

namespace tes::platform {

// Each unit becomes two bytes, low byte first: U+20AC gives AC 20.
std::string utf16ToClipBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::u16string clipBytesToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // An odd trailing byte is not a whole unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[i]);
        auto hi = static_cast<unsigned char>(bytes[i + 1]);
        // The second byte is the high half: AC 20 gives 0x20AC.
        text.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

std::u32string utf16ToU32(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A high surrogate followed by a low one forms a single character. D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is skipped.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A lone surrogate of either kind becomes one U+FFFD, and the next unit is decoded
            // normally.
            out.push_back(0xFFFD);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

std::u16string u32ToUtf16(std::u32string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // Splits the character's value above 0x10000 into ten-bit halves: 0x1F600 leaves
            // 0xF600, which gives D800+0x3D = D83D and DC00+0x200 = DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // A value above U+10FFFF or a surrogate value cannot be encoded as UTF-16 and becomes
            // U+FFFD.
            out.push_back(0xFFFD);
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Direct UTF-8 coding: the program's "&#x...;" references are not involved, so a client's text that
// contains "&#65;" stays as typed.
std::u32string utf8ToU32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        if (const auto c = tryDecodeUtf8(utf8, i)) {
            out.push_back(*c);
        } else {
            // Whatever the failed decode did to i, decoding resumes one byte after the start, so
            // each bad byte yields one U+FFFD and the valid text after it survives.
            out.push_back(0xFFFD);
            i = start + 1;
        }
    }
    return out;
}

std::string u32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

std::string u32ToAnsi(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        const auto b = unicodeTo1252(c);
        // A character with no Windows-1252 byte becomes '?'.
        out.push_back(b ? *b : '?');
    }
    return out;
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char b : ansi) appendUtf8(out, cp1252ToUnicode(b));
    return out;
}

std::string utf8ToAnsi(std::string_view utf8) { return u32ToAnsi(utf8ToU32(utf8)); }

std::string utf16leToUtf8(std::string_view bytes) { return u32ToUtf8(utf16ToU32(clipBytesToUtf16(bytes))); }

std::string utf8ToUtf16le(std::string_view utf8) { return utf16ToClipBytes(u32ToUtf16(utf8ToU32(utf8))); }

}  // namespace tes::platform
