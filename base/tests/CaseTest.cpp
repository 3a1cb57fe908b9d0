/*
 * Checks the byte-level case helpers: foldChar and foldText, which map letters to plain lowercase
 * ASCII; the paired upper1252 and lower1252 with their predicates; upperText and lowerText on text
 * that mixes bytes with numeric character references; and the ASCII-only comparison. The tables
 * list bytes as ints and pass them through b, so high bytes can be written as numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/AsciiCase.h"
#include "base/Case.h"

namespace tes {
namespace {

// Turns a byte value from 0 to 255 into a char, so tables can list high bytes as plain numbers
// whatever the signedness of char.
constexpr char b(int value) { return static_cast<char>(value); }

struct FoldCase {
    int byte;
    char folded;
};

// Each entry is a byte and the single byte it folds to.
constexpr FoldCase foldCases[] = {
    {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'5', '5'}, {'-', '-'},
    {192, 'a'}, {198, 'a'}, {224, 'a'}, {230, 'a'}, {199, 'c'}, {231, 'c'},
    {200, 'e'}, {203, 'e'}, {232, 'e'}, {235, 'e'}, {204, 'i'}, {207, 'i'}, {236, 'i'}, {239, 'i'},
    {208, 'd'}, {240, 'd'}, {209, 'n'}, {241, 'n'},
    {210, 'o'}, {214, 'o'}, {216, 'o'}, {242, 'o'}, {246, 'o'}, {248, 'o'},
    {217, 'u'}, {220, 'u'}, {249, 'u'}, {252, 'u'},
    {221, 'y'}, {253, 'y'}, {255, 'y'}, {159, 'y'}, {222, 'p'}, {254, 'p'},
    {223, 's'}, {138, 's'}, {154, 's'}, {140, 'o'}, {156, 'o'}, {142, 'z'}, {158, 'z'},
    // Bytes outside the letters stay themselves.
    {215, b(215)}, {247, b(247)}, {181, b(181)}, {160, b(160)}, {128, b(128)}, {191, b(191)},
};

TEST(Fold, Table) {
    for (const auto& c : foldCases) EXPECT_EQ(foldChar(b(c.byte)), c.folded) << "byte " << c.byte;
}

TEST(Fold, Text) {
    // Split literals keep a hex escape from taking the next letter as another digit. Each byte
    // folds to one byte, so the 16 input bytes give 16 output bytes.
    EXPECT_EQ(foldText("\xC9t\xE9 Stra\xDF" "e \x8C" "uvre"), "ete strase ouvre");
    EXPECT_EQ(foldText(""), "");
    // A NUL inside the text neither ends it nor changes; the letter after it is still folded.
    EXPECT_EQ(foldText(std::string("a\0B", 3)), std::string("a\0b", 3));
}

struct CasePair {
    int upper;
    int lower;
};

// Each entry is an upper-case byte and its lower-case partner.
constexpr CasePair casePairs[] = {
    {'A', 'a'}, {'Z', 'z'}, {192, 224}, {201, 233}, {214, 246}, {216, 248}, {222, 254},
    {138, 154}, {140, 156}, {142, 158}, {159, 255},
};

TEST(Case1252, Pairs) {
    // Both directions are checked, and converting a byte that already has the target case must
    // leave it unchanged.
    for (const auto& p : casePairs) {
        SCOPED_TRACE(p.upper);
        EXPECT_EQ(lower1252(b(p.upper)), b(p.lower));
        EXPECT_EQ(upper1252(b(p.lower)), b(p.upper));
        EXPECT_EQ(upper1252(b(p.upper)), b(p.upper));
        EXPECT_EQ(lower1252(b(p.lower)), b(p.lower));
        EXPECT_TRUE(isUpper1252(b(p.upper)));
        EXPECT_TRUE(isLower1252(b(p.lower)));
        EXPECT_FALSE(isLower1252(b(p.upper)));
        EXPECT_FALSE(isUpper1252(b(p.lower)));
    }
}

TEST(Case1252, BytesWithoutPartner) {
    // × ÷ are no letters; ß and µ have no single-byte upper case; ƒ (131) neither.
    for (int c : {215, 247, 223, 181, 131, int{'1'}, int{'@'}, int{'['}, int{'`'}, int{'{'}, 160, 170, 186}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(upper1252(b(c)), b(c));
        EXPECT_EQ(lower1252(b(c)), b(c));
        EXPECT_FALSE(isUpper1252(b(c)));
    }
    // Lower-case letters with no upper partner still count as lower case.
    EXPECT_TRUE(isLower1252(b(223)));
    EXPECT_TRUE(isLower1252(b(181)));
    EXPECT_FALSE(isLower1252(b(215)));
}

// Wherever a mapping changes a byte, converting back must return the original, so the two tables
// are inverses on their letters.
TEST(Case1252, EveryByteRoundTrips) {
    for (int c = 0; c < 256; ++c) {
        if (isUpper1252(b(c))) {
            EXPECT_EQ(upper1252(lower1252(b(c))), b(c)) << c;
        }
        if (upper1252(b(c)) != b(c)) {
            EXPECT_EQ(lower1252(upper1252(b(c))), b(c)) << c;
        }
    }
}

struct TextCase {
    const char* text;
    const char* upper;
    const char* lower;
};

// Each row is the input, then its upper and lower forms. A changed reference is written as
// upper-case hex, and one whose result has a byte becomes that byte. In the last rows "&#x;" is
// not a reference, so its x is upper-cased like any other byte.
const TextCase textCases[] = {
    {"", "", ""},
    {"Hello W\xF6rld", "HELLO W\xD6RLD", "hello w\xF6rld"},
    {"stra\xDF" "e \xB5m \xD7", "STRA\xDF" "E \xB5M \xD7", "stra\xDF" "e \xB5m \xD7"},
    {"\x9F\xFF\x8A\x9A", "\x9F\x9F\x8A\x8A", "\xFF\xFF\x9A\x9A"},
    // Greek and Cyrillic letters as references; the reference's "x" and digits keep their spelling
    // when nothing changes.
    {"&#x3B1;&#x391;", "&#x391;&#x391;", "&#x3B1;&#x3B1;"},
    {"&#x3b1;", "&#x391;", "&#x3b1;"},
    {"&#945;", "&#x391;", "&#945;"},
    {"&#x3C2;", "&#x3A3;", "&#x3C2;"},
    {"&#x430;&#x401;", "&#x410;&#x401;", "&#x430;&#x451;"},
    {"&#x101;&#x130;&#x131;", "&#x100;&#x130;I", "&#x101;i&#x131;"},
    {"&#x17F;", "S", "&#x17F;"},
    {"&#x1E9E;", "&#x1E9E;", "\xDF"},
    {"&#x1EA1;", "&#x1EA0;", "&#x1EA1;"},
    {"&#x259;&#x18F;", "&#x18F;&#x18F;", "&#x259;&#x259;"},
    {"&#x1C5;", "&#x1C4;", "&#x1C6;"},
    // A reference to a character that has a byte follows the byte tables.
    {"&#xe9;", "\xC9", "&#xe9;"},
    {"&#x178;", "&#x178;", "\xFF"},
    // No case: kept exactly.
    {"&#x2122;&#x4E2D;&#xD83D;&#xDE00;&#x1F600;", "&#x2122;&#x4E2D;&#xD83D;&#xDE00;&#x1F600;",
     "&#x2122;&#x4E2D;&#xD83D;&#xDE00;&#x1F600;"},
    // Not references: ordinary bytes.
    {"&#x;a", "&#X;A", "&#x;a"},
    {"&amp;", "&AMP;", "&amp;"},
};

TEST(CaseText, UpperAndLower) {
    for (const auto& c : textCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(upperText(c.text), c.upper);
        EXPECT_EQ(lowerText(c.text), c.lower);
    }
}

// Only A-Z and a-z fold: the neighbours of the letter ranges and accented letters stay distinct.
TEST(AsciiCase, OnlyAsciiLettersFold) {
    EXPECT_TRUE(equalsIgnoreAsciiCase("Shell", "sHELL"));
    EXPECT_TRUE(equalsIgnoreAsciiCase("", ""));
    EXPECT_FALSE(equalsIgnoreAsciiCase("ab", "abc"));
    EXPECT_FALSE(equalsIgnoreAsciiCase("@[", "`{"));
    // Two high bytes that differ only as the 1252 functions would treat them stay unequal here.
    EXPECT_FALSE(equalsIgnoreAsciiCase("\xC9", "\xE9"));
}

}  // namespace
}  // namespace tes
