/*
 * Tests the UTF-8 decoder in its two forms, tryDecodeUtf8, which yields nullopt for a bad
 * sequence, and decodeUtf8, which yields U+FFFD instead, plus the encoder appendUtf8. Both
 * decoders must advance pos by the same count, so each table row checks one consumed value against
 * both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/Utf8.h"

namespace tes {
namespace {

// name becomes the instance's test name through the lambda below.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::optional<char32_t> codePoint;  // nullopt: invalid sequence
    std::size_t consumed;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

// An invalid sequence consumes its longest valid beginning, never a byte that could start the next.
TEST_P(Utf8Decode, OneCharacter) {
    const DecodeCase& c = GetParam();
    std::size_t pos = 0;
    EXPECT_EQ(tryDecodeUtf8(c.bytes, pos), c.codePoint);
    EXPECT_EQ(pos, c.consumed);
    pos = 0;
    EXPECT_EQ(decodeUtf8(c.bytes, pos), c.codePoint.value_or(U'\uFFFD'));
    EXPECT_EQ(pos, c.consumed);
}

// "CutByAscii" consumes 3, leaving 'z' for the next call; overlong, surrogate and too-large forms
// are rejected at the lead byte, so they consume 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    testing::Values(DecodeCase{"Ascii", "Az", U'A', 1}, DecodeCase{"TwoBytes", "\xC3\xA9z", U'\u00E9', 2},
                    DecodeCase{"ThreeBytes", "\xE2\x82\xAC", U'\u20AC', 3},
                    DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
                    DecodeCase{"ReplacementCharItself", "\xEF\xBF\xBD", U'\uFFFD', 3},
                    DecodeCase{"LoneContinuation", "\x80z", std::nullopt, 1},
                    DecodeCase{"OverlongLead", "\xC0\xAF", std::nullopt, 1},
                    DecodeCase{"OverlongThree", "\xE0\x80\x80", std::nullopt, 1},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", std::nullopt, 1},
                    DecodeCase{"AboveMax", "\xF4\x90\x80\x80", std::nullopt, 1},
                    DecodeCase{"LeadF5", "\xF5\x80", std::nullopt, 1},
                    DecodeCase{"CutShort", "\xE2\x82", std::nullopt, 2},
                    DecodeCase{"CutByAscii", "\xF0\x9F\x98z", std::nullopt, 3}),
    [](const testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// Surrogates and values above U+10FFFF are written as the replacement character's three bytes.
TEST(Utf8Encode, EachLengthAndInvalidNumbers) {
    const struct {
        char32_t codePoint;
        std::string_view bytes;
    } cases[] = {{U'A', "A"},
                 {0xE9, "\xC3\xA9"},
                 {0x20AC, "\xE2\x82\xAC"},
                 {0x1F600, "\xF0\x9F\x98\x80"},
                 {0xD800, "\xEF\xBF\xBD"},
                 {0x110000, "\xEF\xBF\xBD"}};
    for (const auto& c : cases) {
        std::string out = "x";
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + std::string(c.bytes)) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

}  // namespace
}  // namespace tes
