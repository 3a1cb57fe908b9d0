#include "base/Case.h"

#include <array>
#include <optional>
#include <span>

#include "base/Text.h"

namespace tes {
namespace {

constexpr ByteTable buildFoldTable() {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<std::uint8_t>(c - 'A' + 'a');
    auto set = [&t](int first, int last, char to) {
        for (int c = first; c <= last; ++c) t[c] = static_cast<std::uint8_t>(to);
    };
    set(192, 198, 'a');
    set(224, 230, 'a');
    set(199, 199, 'c');
    set(231, 231, 'c');
    set(200, 203, 'e');
    set(232, 235, 'e');
    set(204, 207, 'i');
    set(236, 239, 'i');
    set(208, 208, 'd');
    set(240, 240, 'd');
    set(209, 209, 'n');
    set(241, 241, 'n');
    set(210, 214, 'o');
    set(216, 216, 'o');
    set(242, 246, 'o');
    set(248, 248, 'o');
    set(217, 220, 'u');
    set(249, 252, 'u');
    for (int c : {221, 253, 255, 159}) t[c] = 'y';
    set(222, 222, 'p');
    set(254, 254, 'p');
    for (int c : {223, 138, 154}) t[c] = 's';
    for (int c : {140, 156}) t[c] = 'o';
    for (int c : {142, 158}) t[c] = 'z';
    return t;
}

struct CaseTables {
    ByteTable upper{};
    ByteTable lower{};
};

constexpr CaseTables buildCaseTables() {
    CaseTables t;
    for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<std::uint8_t>(c);
    auto pair = [&t](int up, int low) {
        t.lower[up] = static_cast<std::uint8_t>(low);
        t.upper[low] = static_cast<std::uint8_t>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 192; c <= 222; ++c)
        if (c != 215) pair(c, c + 32);  // × and ÷ are no letters
    pair(138, 154);                     // Š š
    pair(140, 156);                     // Œ œ
    pair(142, 158);                     // Ž ž
    pair(159, 255);                     // Ÿ ÿ
    return t;
}

constexpr ByteTable foldBytes = buildFoldTable();
constexpr CaseTables caseBytes = buildCaseTables();

inline char mapByte(const ByteTable& table, char c) {
    return static_cast<char>(table[static_cast<unsigned char>(c)]);
}

// Simple (one to one) case mapping of the code points a reference can carry. Ranges are either a
// block of upper-case letters whose lower cases lie `delta` further, or alternating upper/lower
// pairs starting with an upper case letter.
struct CaseRange {
    char32_t first;
    char32_t last;
    int delta;  // lower = upper + delta
    bool alternating;
};

constexpr CaseRange caseRanges[] = {
    // Latin Extended-A
    {0x0100, 0x012F, 1, true},
    {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true},
    {0x014A, 0x0177, 1, true},
    {0x0179, 0x017E, 1, true},
    // Latin Extended-B
    {0x0181, 0x0181, 0x0253 - 0x0181, false},
    {0x0182, 0x0185, 1, true},
    {0x0186, 0x0186, 0x0254 - 0x0186, false},
    {0x0187, 0x0187, 1, false},
    {0x0189, 0x018A, 0x0256 - 0x0189, false},
    {0x018B, 0x018B, 1, false},
    {0x018E, 0x018E, 0x01DD - 0x018E, false},
    {0x018F, 0x018F, 0x0259 - 0x018F, false},
    {0x0190, 0x0190, 0x025B - 0x0190, false},
    {0x0191, 0x0191, 1, false},
    {0x0193, 0x0193, 0x0260 - 0x0193, false},
    {0x0194, 0x0194, 0x0263 - 0x0194, false},
    {0x0196, 0x0196, 0x0269 - 0x0196, false},
    {0x0197, 0x0197, 0x0268 - 0x0197, false},
    {0x0198, 0x0198, 1, false},
    {0x019C, 0x019C, 0x026F - 0x019C, false},
    {0x019D, 0x019D, 0x0272 - 0x019D, false},
    {0x019F, 0x019F, 0x0275 - 0x019F, false},
    {0x01A0, 0x01A5, 1, true},
    {0x01A7, 0x01A7, 1, false},
    {0x01A9, 0x01A9, 0x0283 - 0x01A9, false},
    {0x01AC, 0x01AC, 1, false},
    {0x01AE, 0x01AE, 0x0288 - 0x01AE, false},
    {0x01AF, 0x01AF, 1, false},
    {0x01B1, 0x01B2, 0x028A - 0x01B1, false},
    {0x01B3, 0x01B6, 1, true},
    {0x01B7, 0x01B7, 0x0292 - 0x01B7, false},
    {0x01B8, 0x01B8, 1, false},
    {0x01BC, 0x01BC, 1, false},
    {0x01C4, 0x01C4, 2, false},  // DŽ dž (the title case Dž is handled apart)
    {0x01C7, 0x01C7, 2, false},
    {0x01CA, 0x01CA, 2, false},
    {0x01CD, 0x01DC, 1, true},
    {0x01DE, 0x01EF, 1, true},
    {0x01F1, 0x01F1, 2, false},
    {0x01F4, 0x01F4, 1, false},
    {0x01F8, 0x021F, 1, true},
    {0x0222, 0x0233, 1, true},
    // Greek
    {0x0386, 0x0386, 0x03AC - 0x0386, false},
    {0x0388, 0x038A, 0x03AD - 0x0388, false},
    {0x038C, 0x038C, 0x03CC - 0x038C, false},
    {0x038E, 0x038F, 0x03CD - 0x038E, false},
    {0x0391, 0x03A1, 0x20, false},
    {0x03A3, 0x03AB, 0x20, false},
    {0x03D8, 0x03EF, 1, true},
    // Cyrillic
    {0x0400, 0x040F, 0x50, false},
    {0x0410, 0x042F, 0x20, false},
    {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},
    {0x04C0, 0x04C0, 0x0F, false},
    {0x04C1, 0x04CE, 1, true},
    {0x04D0, 0x052F, 1, true},
    // Armenian
    {0x0531, 0x0556, 0x30, false},
    // Latin Extended Additional (Vietnamese among others)
    {0x1E00, 0x1E95, 1, true},
    {0x1EA0, 0x1EFF, 1, true},
    // Full-width Latin letters
    {0xFF21, 0xFF3A, 0x20, false},
};

// Mappings that go one way only.
struct OneWay {
    char32_t from;
    char32_t to;
};
constexpr OneWay upperOnly[] = {
    {0x0131, 'I'},     // dotless i
    {0x017F, 'S'},     // long s
    {0x01C5, 0x01C4},  // title case digraphs
    {0x01C6, 0x01C4},
    {0x01C8, 0x01C7},
    {0x01C9, 0x01C7},
    {0x01CB, 0x01CA},
    {0x01CC, 0x01CA},
    {0x01F2, 0x01F1},
    {0x01F3, 0x01F1},
    {0x03C2, 0x03A3},  // final sigma
};
constexpr OneWay lowerOnly[] = {
    {0x0130, 'i'},     // capital I with dot
    {0x01C5, 0x01C6},
    {0x01C8, 0x01C9},
    {0x01CB, 0x01CC},
    {0x01F2, 0x01F3},
    {0x1E9E, 0x00DF},  // capital sharp s
};

char32_t mapCodePoint(char32_t cp, bool toUpper) {
    // Characters with a byte follow the byte tables, so that text reads the same either way.
    if (const auto byte = unicodeTo1252(cp)) {
        const char mapped = toUpper ? upper1252(*byte) : lower1252(*byte);
        return mapped == *byte ? cp : cp1252ToUnicode(mapped);
    }
    for (const OneWay& m : toUpper ? std::span<const OneWay>(upperOnly) : std::span<const OneWay>(lowerOnly))
        if (m.from == cp) return m.to;
    for (const CaseRange& r : caseRanges) {
        if (toUpper) {
            const char32_t lowFirst = r.first + static_cast<char32_t>(r.delta);
            const char32_t lowLast = r.last + static_cast<char32_t>(r.delta);
            if (r.alternating) {
                if (cp >= r.first && cp <= r.last && (cp - r.first) % 2 == 1) return cp - 1;
            } else if (cp >= lowFirst && cp <= lowLast) {
                return cp - static_cast<char32_t>(r.delta);
            }
        } else if (cp >= r.first && cp <= r.last) {
            if (!r.alternating) return cp + static_cast<char32_t>(r.delta);
            if ((cp - r.first) % 2 == 0) return cp + 1;
        }
    }
    return cp;
}

std::string changeCase(std::string_view text, bool toUpper) {
    const ByteTable& table = toUpper ? caseBytes.upper : caseBytes.lower;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const auto ref = parseNumericRef(text, i)) {
                const char32_t mapped = mapCodePoint(ref->codePoint, toUpper);
                if (mapped == ref->codePoint)
                    out.append(text.substr(i, ref->length));  // unchanged, spelling kept
                else
                    appendUnicode(out, mapped);
                i += ref->length;
                continue;
            }
        }
        out.push_back(mapByte(table, text[i]));
        ++i;
    }
    return out;
}

}  // namespace

const ByteTable& foldTable() { return foldBytes; }

std::string foldText(std::string_view text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = mapByte(foldBytes, text[i]);
    return out;
}

std::string foldedWordCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char folded = foldChar(c);
        const auto cls = charClass(folded);
        if (cls == charclass::Letter || cls == charclass::Digit || cls == charclass::Hyphen ||
            cls == charclass::Underscore)
            out.push_back(folded);
    }
    return out;
}

char upper1252(char c) { return mapByte(caseBytes.upper, c); }
char lower1252(char c) { return mapByte(caseBytes.lower, c); }
bool isUpper1252(char c) { return lower1252(c) != c; }
// ß and µ are lower-case letters without a single-byte upper case.
bool isLower1252(char c) {
    return upper1252(c) != c || c == static_cast<char>(223) || c == static_cast<char>(181);
}

std::string upperText(std::string_view text) { return changeCase(text, true); }
std::string lowerText(std::string_view text) { return changeCase(text, false); }

}  // namespace tes
