/*
 * Tests the program's text form: bytes in the 1252 code page, with characters that have no byte
 * written as numeric references such as "&#x3B1;". It covers parsing one reference at a position,
 * the byte to code point maps, appending a code point in canonical form, converting whole texts to
 * and from UTF-8 and UTF-16, and counting characters where one reference counts as one. The
 * conversion tables also check that output converts back to exactly the input text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Text.h"

namespace tes {
namespace {

struct RefCase {
    const char* text;
    std::size_t pos;
    std::optional<char32_t> codePoint;  // nullopt: no reference there
    std::size_t length;
};

// Decimal and hex with x, X or $ are accepted, with leading zeros, up to a ';'. No digits, no ';',
// a bad digit, a sign or a space give no reference, as does a position not at '&' or past the end.
const RefCase refCases[] = {
    {"&#65;", 0, U'A', 5},
    {"&#x41;", 0, U'A', 6},
    {"&#X41;", 0, U'A', 6},
    {"&#$41;", 0, U'A', 6},
    {"&#x3b1;", 0, 0x3B1, 7},
    {"&#x0003B1;", 0, 0x3B1, 10},
    {"&#x1F600;", 0, 0x1F600, 9},
    {"&#0;", 0, 0, 4},
    {"ab&#233;cd", 2, 0xE9, 6},
    {"&#x41;", 1, std::nullopt, 0},
    {"&#;", 0, std::nullopt, 0},
    {"&#x;", 0, std::nullopt, 0},
    {"&#$;", 0, std::nullopt, 0},
    {"&#12", 0, std::nullopt, 0},
    {"&#x4G;", 0, std::nullopt, 0},
    {"&#1a;", 0, std::nullopt, 0},
    {"&#-1;", 0, std::nullopt, 0},
    {"&# 1;", 0, std::nullopt, 0},
    {"&x41;", 0, std::nullopt, 0},
    {"&#", 0, std::nullopt, 0},
    {"&", 0, std::nullopt, 0},
    {"", 0, std::nullopt, 0},
    {"&#65;", 9, std::nullopt, 0},
};

TEST(NumericRef, Parse) {
    for (const auto& c : refCases) {
        SCOPED_TRACE(c.text);
        const auto ref = parseNumericRef(c.text, c.pos);
        ASSERT_EQ(ref.has_value(), c.codePoint.has_value());
        if (ref) {
            EXPECT_EQ(ref->codePoint, *c.codePoint);
            EXPECT_EQ(ref->length, c.length);
        }
    }
}

TEST(NumericRef, HugeNumbersParseButAreOutOfRange) {
    // Digits beyond any code point still form a reference of the full length; its value is above
    // U+10FFFF, and conversion writes the replacement character.
    for (const char* text : {"&#99999999999999999999999;", "&#x110000;", "&#xFFFFFFFFFFFF;"}) {
        SCOPED_TRACE(text);
        const auto ref = parseNumericRef(text, 0);
        ASSERT_TRUE(ref);
        EXPECT_GT(ref->codePoint, char32_t{0x10FFFF});
        EXPECT_EQ(ref->length, std::string_view(text).size());
        EXPECT_EQ(toUtf8(text), "\xEF\xBF\xBD");
        EXPECT_EQ(toUtf16(text), u"\uFFFD");
    }
}

TEST(NumericRef, NeverReadsPastTheView) {
    // Every prefix of a reference, in a buffer of exactly that size.
    const std::string full = "&#x1F600;";
    for (std::size_t n = 0; n < full.size(); ++n) {
        // The copy ends the bytes exactly at the buffer's end, with no terminating NUL after them,
        // so a read past the view cannot find a stop by chance.
        const std::vector<char> buffer(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(parseNumericRef(std::string_view(buffer.data(), buffer.size()), 0)) << n;
    }
}

TEST(Cp1252, HighBytesFollowTheCodePage) {
    EXPECT_EQ(cp1252ToUnicode('\x80'), char32_t{0x20AC});
    EXPECT_EQ(cp1252ToUnicode('\x99'), char32_t{0x2122});
    EXPECT_EQ(cp1252ToUnicode('\x9F'), char32_t{0x178});
    // Byte 0x81 has no character in the code page and stands for the same number.
    EXPECT_EQ(cp1252ToUnicode('\x81'), char32_t{0x81});
    EXPECT_EQ(cp1252ToUnicode('\xE9'), char32_t{0xE9});
    EXPECT_EQ(unicodeTo1252(0x20AC), '\x80');
    EXPECT_EQ(unicodeTo1252(0x153), '\x9C');
    EXPECT_EQ(unicodeTo1252(0x9D), '\x9D');
    EXPECT_FALSE(unicodeTo1252(0x80));  // byte 0x80 is the euro sign
    EXPECT_FALSE(unicodeTo1252(0x9C));
    EXPECT_FALSE(unicodeTo1252(0x3B1));
    // Every byte maps to a code point and back to itself.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(unicodeTo1252(cp1252ToUnicode(static_cast<char>(byte))), static_cast<char>(byte)) << byte;
}

struct AppendCase {
    char32_t codePoint;
    const char* text;
};

// A code point with a byte becomes that byte; others become an upper-case hex reference. Above
// U+FFFF a surrogate pair is written: 0x1F600 - 0x10000 = 0xF600, high 0xD800 + (0xF600 >> 10) =
// 0xD83D, low 0xDC00 + (0xF600 & 0x3FF) = 0xDE00. A value above U+10FFFF becomes U+FFFD.
const AppendCase appendCases[] = {
    {U'A', "A"},
    {0xE9, "\xE9"},
    {0x20AC, "\x80"},
    {0x2122, "\x99"},
    {0x8D, "\x8D"},
    {0x80, "&#x80;"},
    {0x100, "&#x100;"},
    {0x3B1, "&#x3B1;"},
    {0xFFFD, "&#xFFFD;"},
    {0x1F600, "&#xD83D;&#xDE00;"},
    {0x10FFFF, "&#xDBFF;&#xDFFF;"},
    {0x110000, "&#xFFFD;"},
};

TEST(AppendUnicode, ByteOrReference) {
    for (const auto& c : appendCases) {
        std::string out = "x";
        appendUnicode(out, c.codePoint);
        EXPECT_EQ(out, std::string("x") + c.text) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

struct ConversionCase {
    // The text must be canonical so that converting back gives it exactly.
    const char* text;  // program text, canonical
    const char* utf8;
    std::u16string utf16;
};

const ConversionCase conversionCases[] = {
    {"", "", u""},
    {"plain text", "plain text", u"plain text"},
    {"caf\xE9 \xFC" "ber", "caf\xC3\xA9 \xC3\xBC" "ber", u"caf\u00E9 \u00FCber"},
    {"5 \x80 \x99", "5 \xE2\x82\xAC \xE2\x84\xA2", u"5 \u20AC \u2122"},
    {"\x81\x9D", "\xC2\x81\xC2\x9D", u"\u0081\u009D"},
    {"&#x3B1;&#x3B2;", "\xCE\xB1\xCE\xB2", u"\u03B1\u03B2"},
    {"&#xD83D;&#xDE00;!", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
    {"&#x80;", "\xC2\x80", u"\u0080"},
    {"a & b &#; &#x; &#12", "a & b &#; &#x; &#12", u"a & b &#; &#x; &#12"},
};

TEST(Conversion, ToAndFrom) {
    for (const auto& c : conversionCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toUtf8(c.text), c.utf8);
        EXPECT_EQ(toUtf16(c.text), c.utf16);
        EXPECT_EQ(fromUtf8(c.utf8), c.text);
        EXPECT_EQ(fromUtf16(c.utf16), c.text);
    }
}

TEST(Conversion, OtherReferenceSpellingsAreRead) {
    EXPECT_EQ(toUtf8("&#233;&#x3b1;&#X3B1;&#$3B1;&#128512;"),
              "\xC3\xA9\xCE\xB1\xCE\xB1\xCE\xB1\xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf16("&#128512;"), u"\U0001F600");
    // Coming back, the canonical form is written.
    EXPECT_EQ(fromUtf8(toUtf8("&#233;&#x3b1;")), "\xE9&#x3B1;");
}

TEST(Conversion, SurrogatesInUtf8Output) {
    // In UTF-8 each lone, reversed or separated surrogate becomes one replacement character; only
    // an adjacent high-then-low pair joins.
    EXPECT_EQ(toUtf8("&#xD800;"), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8("&#xDE00;x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(toUtf8("&#xDE00;&#xD83D;"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8("&#xD83D;a&#xDE00;"), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
    // UTF-16 carries the units as they are.
    EXPECT_EQ(toUtf16("&#xD800;"), u"\xD800");
    EXPECT_EQ(fromUtf16(u"\xD800x"), "&#xD800;x");
    EXPECT_EQ(fromUtf16(u"\xDC00\xD800"), "&#xDC00;&#xD800;");
}

struct InvalidUtf8Case {
    const char* utf8;
    const char* text;
};

// Decoding rejects a bad sequence and resumes at the next byte, so an overlong two-byte form gives
// two replacements and a cut sequence gives one before the byte that stopped it.
const InvalidUtf8Case invalidUtf8Cases[] = {
    {"\xFF", "&#xFFFD;"},
    {"a\xC3", "a&#xFFFD;"},
    {"\xC3" "a", "&#xFFFD;a"},
    {"\xC0\xAF", "&#xFFFD;&#xFFFD;"},                   // overlong
    {"\xE0\x80\x80", "&#xFFFD;&#xFFFD;&#xFFFD;"},        // overlong
    {"\xED\xA0\x80", "&#xFFFD;&#xFFFD;&#xFFFD;"},        // surrogate
    {"\xF4\x90\x80\x80", "&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;"},  // above U+10FFFF
    {"\xE2\x82" "x\xE2\x82\xAC", "&#xFFFD;x\x80"},      // truncated, then a valid euro sign
    {"\x80\xBF", "&#xFFFD;&#xFFFD;"},
};

TEST(Conversion, InvalidUtf8BecomesReplacementAndDecodingGoesOn) {
    for (const auto& c : invalidUtf8Cases) EXPECT_EQ(fromUtf8(c.utf8), c.text) << c.text;
}

TEST(Conversion, EveryByteRoundTrips) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
    EXPECT_EQ(fromUtf16(toUtf16(all)), all);
    // 256 units: every byte maps to a single UTF-16 unit.
    EXPECT_EQ(toUtf16(all).size(), 256u);
}

struct CountCase {
    const char* text;
    std::size_t count;
};

// "&&#65;" is 2: a lone '&', then one reference; "&#x;" and "&#12" are not references, so each
// byte counts.
const CountCase countCases[] = {
    {"", 0}, {"abc", 3}, {"a&#x3B1;b", 3}, {"&#xD83D;&#xDE00;", 2}, {"&#x;", 4}, {"&#12", 4}, {"&&#65;", 2},
};

TEST(Characters, CountAndLength) {
    for (const auto& c : countCases) EXPECT_EQ(characterCount(c.text), c.count) << c.text;
    const std::string_view text = "a&#x3B1;&";
    // The length of the character at a position: 1 for a byte, 7 for the reference, 1 for the lone
    // '&' at the end, 0 at the end of the text.
    EXPECT_EQ(characterLength(text, 0), 1u);
    EXPECT_EQ(characterLength(text, 1), 7u);
    EXPECT_EQ(characterLength(text, 8), 1u);
    EXPECT_EQ(characterLength(text, 9), 0u);
}

}  // namespace
}  // namespace tes
