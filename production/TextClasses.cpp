/*
 * Classifies UTF-16 text into characters, words and lines for the transformations. charAt and
 * charBefore read a surrogate pair as one code point; findWords and findLines walk the text
 * through them and return half-open ranges of unit positions into that same text. isWordChar
 * answers ASCII directly and looks everything else up in a table of inclusive ranges.
 */
#include "production/TextClasses.h"

#include <algorithm>
#include <array>

namespace tes::text {
namespace {

// An inclusive range of code points: both first and last belong to it.
struct CodeRange {
    char32_t first;
    char32_t last;
};

// isWordChar searches this table with upper_bound, so its entries must be sorted by first and must
// not overlap.
constexpr CodeRange kWordRanges[] = {
#include "production/WordCharacterRanges.inc"
};

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool isWordChar(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // upper_bound finds the first range that starts after c, so only the range just before it can
    // hold c. With ranges {10,20} and {30,40}, c = 25 lands before {30,40}, and 25 > 20 gives
    // false.
    const auto it = std::upper_bound(std::begin(kWordRanges), std::end(kWordRanges), c,
                                     [](char32_t value, const CodeRange& r) { return value < r.first; });
    return it != std::begin(kWordRanges) && c <= std::prev(it)->last;
}

char32_t charAt(std::u16string_view text, std::size_t pos, std::size_t& length) {
    const char16_t u = text[pos];
    if (isHighSurrogate(u) && pos + 1 < text.size() && isLowSurrogate(text[pos + 1])) {
        length = 2;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(text[pos + 1]) - 0xDC00);
    }
    length = 1;
    return u;
}

char32_t charBefore(std::u16string_view text, std::size_t pos, std::size_t& length) {
    // A low surrogate without its high surrogate before it is read alone, as one unit.
    if (pos >= 2 && isLowSurrogate(text[pos - 1]) && isHighSurrogate(text[pos - 2])) return charAt(text, pos - 2, length);
    return charAt(text, pos - 1, length);
}

std::vector<TextRange> findWords(std::u16string_view text, bool joinApostrophes) {
    std::vector<TextRange> words;
    std::size_t pos = 0;
    std::size_t length = 0;
    while (pos < text.size()) {
        // Non-word characters are skipped by their full length, so a surrogate pair is never
        // split.
        if (!isWordChar(charAt(text, pos, length))) {
            pos += length;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size()) {
            const char32_t c = charAt(text, pos, length);
            if (isWordChar(c)) {
                pos += length;
                continue;
            }
            std::size_t next = 0;
            // An apostrophe joins only when a word character follows it: "don't" is {0,5}, but
            // "dogs' " is {0,4}.
            if (joinApostrophes && isApostrophe(c) && pos + length < text.size() &&
                isWordChar(charAt(text, pos + length, next))) {
                pos += length + next;
                continue;
            }
            break;
        }
        words.push_back({start, pos});
    }
    return words;
}

std::vector<TextRange> findLines(std::u16string_view text) {
    std::vector<TextRange> lines;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        // Only CR and VT end lines, checked unit by unit; two ends in a row give an empty line, so
        // "a\r\rb" has {0,1}, {2,2} and {3,4}.
        if (!isLineEnd(text[pos])) continue;
        lines.push_back({start, pos});
        start = pos + 1;
    }
    // Text after the last line end is a final line; when the text ends with a line end, no line is
    // added.
    if (start < text.size()) lines.push_back({start, text.size()});
    return lines;
}

}  // namespace tes::text
