/*
 * Converts program text (single Windows-1252 bytes, with numeric references for other characters)
 * to and from UTF-16 and UTF-8, and measures it in characters. parseNumericRef is the one reader
 * of references. toUtf16, toUtf8 and characterLength call it at each '&', and treat the '&' as a
 * plain byte when it fails. References are written only by appendReference, in upper-case hex, so
 * text produced here parses back the same way. Characters above U+FFFF travel as two references,
 * one per UTF-16 unit, and toUtf8 joins such a pair into one code point.
 */
#include "base/Text.h"

#include <array>
#include <cstdint>

#include "base/Utf8.h"

namespace tes {
namespace {

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control character of the same value, both ways.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char32_t replacementChar = 0xFFFD;
constexpr char32_t maxCodePoint = 0x10FFFF;
// Larger numbers in a reference all read as this one, which no conversion accepts.
constexpr char32_t outOfRange = 0x110000;

constexpr bool isHighSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t cp) { return cp >= 0xDC00 && cp <= 0xDFFF; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Collects hex digits least significant first, then writes them reversed. The do-while gives 0 one
// digit ("&#x0;"), and eight digits cover any 32-bit value. Example: 0xFFFD gives "&#xFFFD;".
void appendReference(std::string& out, char32_t unit) {
    static constexpr char digits[] = "0123456789ABCDEF";
    char buffer[8];
    int n = 0;
    do {
        buffer[n++] = digits[unit & 0xF];
        unit >>= 4;
    } while (unit != 0);
    out.append("&#x");
    while (n > 0) out.push_back(buffer[--n]);
    out.push_back(';');
}

}  // namespace

std::optional<NumericRef> parseNumericRef(std::string_view text, std::size_t pos) {
    // A reference needs at least four bytes, as in "&#9;". The size test therefore also keeps
    // text[pos + 1] and the read of text[pos + 2] below inside the text.
    if (pos >= text.size() || text.size() - pos < 4 || text[pos] != '&' || text[pos + 1] != '#')
        return std::nullopt;
    std::size_t i = pos + 2;
    const bool hex = text[i] == 'x' || text[i] == 'X' || text[i] == '$';
    if (hex) ++i;
    const std::size_t digitsStart = i;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? hexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        // Saturating keeps the uint32 from overflowing. The largest value reached before this
        // check is 0x110000 * 16 + 15, and each further digit starts again from 0x110000. A
        // reference with many digits still parses, with a code point no conversion accepts.
        if (value > maxCodePoint) value = outOfRange;  // saturate; stays invalid
    }
    // No digits (as in "&#x;") or no ';' after them means no reference. Example: "&#x41;" at pos 0
    // stops at i = 5 on the ';', giving U+0041 and length 6.
    if (i == digitsStart || i >= text.size() || text[i] != ';') return std::nullopt;
    return NumericRef{static_cast<char32_t>(value), i + 1 - pos};
}

std::optional<char> unicodeTo1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) return static_cast<char>(cp);
    // Code points 0x80-0x9F other than the five undefined bytes fall below this range and get no
    // byte. U+0080 is therefore written as a reference, not as byte 0x80. The bounds also spare
    // the linear scan for most code points.
    if (cp < 0x0152 || cp > 0x2122) return std::nullopt;  // outside the table's range
    for (std::size_t i = 0; i < cp1252High.size(); ++i)
        if (cp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// Bytes 0x80-0x9F follow the real code page (0x80 is the euro sign), not the UTF-16 unit of the same
// value: text typed or pasted as "€" or "™" must come back as that character.
char32_t cp1252ToUnicode(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80 && b <= 0x9F) return cp1252High[b - 0x80];
    return b;
}

void appendUnicode(std::string& out, char32_t codePoint) {
    if (const auto byte = unicodeTo1252(codePoint)) {
        out.push_back(*byte);
    } else if (codePoint > 0xFFFF && codePoint <= maxCodePoint) {
        const char32_t v = codePoint - 0x10000;
        // Example: U+1F600 gives v = 0xF600, so "&#xD83D;" then "&#xDE00;".
        appendReference(out, 0xD800 + (v >> 10));
        appendReference(out, 0xDC00 + (v & 0x3FF));
    } else if (codePoint > maxCodePoint) {
        appendReference(out, replacementChar);
    } else {
        // A BMP character without a byte, a lone surrogate included, becomes one reference.
        appendReference(out, codePoint);
    }
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const auto ref = parseNumericRef(text, i)) {
                const char32_t cp = ref->codePoint;
                if (cp <= 0xFFFF) {
                    out.push_back(static_cast<char16_t>(cp));  // surrogate halves travel as units
                } else if (cp <= maxCodePoint) {
                    const char32_t v = cp - 0x10000;
                    out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
                    out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
                } else {
                    // An out-of-range reference becomes U+FFFD rather than being cut to 16 bits.
                    out.push_back(static_cast<char16_t>(replacementChar));
                }
                i += ref->length;
                continue;
            }
        }
        // A '&' that starts no valid reference arrives here as a plain byte.
        out.push_back(static_cast<char16_t>(cp1252ToUnicode(text[i])));
        ++i;
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // A surrogate without its partner goes to appendUnicode, which writes it as a single
        // reference, so nothing is dropped.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // A pair is written as its two references (appendUnicode splits it again).
            appendReference(out, unit);
            appendReference(out, text[++i]);
        } else {
            appendUnicode(out, unit);
        }
    }
    return out;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    // Leaves some room for growth, since bytes 0x80-0xFF take two or three UTF-8 bytes.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 && b != '&') {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (b == '&') {
            if (const auto ref = parseNumericRef(text, i)) {
                char32_t cp = ref->codePoint;
                i += ref->length;
                if (isHighSurrogate(cp)) {
                    // A high-surrogate reference followed directly by a low one is joined:
                    // "&#xD83D;&#xDE00;" gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Otherwise
                    // i stays before the next reference, and that reference is converted on its
                    // own.
                    const auto low = parseNumericRef(text, i);
                    if (low && isLowSurrogate(low->codePoint)) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low->codePoint - 0xDC00);
                        i += low->length;
                    }
                }
                appendUtf8(out, cp);  // lone surrogates and numbers out of range become U+FFFD
                continue;
            }
        }
        appendUtf8(out, cp1252ToUnicode(text[i]));
        ++i;
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // decodeUtf8 advances i past the sequence (or past its valid beginning when it is
        // invalid). appendUnicode then stores the character as a byte or as a reference.
        appendUnicode(out, decodeUtf8(utf8, i));
    }
    return out;
}

std::size_t characterLength(std::string_view text, std::size_t pos) {
    // Gives 0 only at or past the end. Inside the text it is at least 1, which lets characterCount
    // always move forward.
    if (pos >= text.size()) return 0;
    if (text[pos] == '&')
        if (const auto ref = parseNumericRef(text, pos)) return ref->length;
    return 1;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Only A-Z fold; accented bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    // Example: "a&#x3A9;b" counts 3, and "a&b" also counts 3, because a '&' without a valid
    // reference is one byte.
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) ++count;
    return count;
}

std::string_view trimAsciiSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    // Empty or all-space text gives an empty view. Otherwise the result points into text and is
    // valid only while text is.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace tes
