/*
 * Maps characters to upper or lower case in tiers: ASCII by arithmetic, characters with a code
 * page 1252 byte through the 1252 tables, and other BMP characters by round-tripping through
 * base's text casing. The text functions map each UTF-16 unit on its own, so the output is always
 * as long as the input.
 */
#include "richtext/CaseMap.h"

#include "base/Case.h"
#include "base/Text.h"

namespace tes {
namespace {

char32_t mapChar(char32_t c, bool toUpper) {
    if (c < 0x80) {
        if (toUpper && c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (!toUpper && c >= 'A' && c <= 'Z') return c - 'A' + 'a';
        return c;
    }
    if (const auto byte = unicodeTo1252(c)) {
        const char mapped = toUpper ? upper1252(*byte) : lower1252(*byte);
        // A byte that its table leaves unchanged returns c itself rather than a converted copy.
        return mapped == *byte ? c : cp1252ToUnicode(mapped);
    }
    // Astral characters and surrogates stay unchanged, since the result must fit in one UTF-16
    // unit.
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return c;
    // Other characters go through a reference of program text, whose case base knows.
    std::string reference;
    appendUnicode(reference, c);
    const std::string mapped = toUpper ? upperText(reference) : lowerText(reference);
    if (mapped == reference) return c;
    const std::u16string units = toUtf16(mapped);
    // A mapping to more than one unit would change the text's length, so c is kept.
    return units.size() == 1 ? units.front() : c;
}

template <typename Map>
std::u16string mapText(std::u16string_view text, Map map) {
    std::u16string out(text);
    for (char16_t& unit : out) unit = static_cast<char16_t>(map(unit));
    return out;
}

}  // namespace

char32_t upperChar(char32_t c) { return mapChar(c, true); }
char32_t lowerChar(char32_t c) { return mapChar(c, false); }
bool isUpperChar(char32_t c) { return lowerChar(c) != c; }
bool isLowerChar(char32_t c) { return upperChar(c) != c || c == 0xDF || c == 0xB5; }

char32_t toggleChar(char32_t c) {
    const char32_t lower = lowerChar(c);
    return lower != c ? lower : upperChar(c);
}

std::u16string upperText16(std::u16string_view text) { return mapText(text, upperChar); }
std::u16string lowerText16(std::u16string_view text) { return mapText(text, lowerChar); }
std::u16string toggleText16(std::u16string_view text) { return mapText(text, toggleChar); }

}  // namespace tes
