// RTF from outside must never crash the reader nor make it read past the end of its input: every test
// here reads the input from a buffer of exactly its size, so that the address sanitizer sees any
// overrun.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "richtext/Rtf.h"

namespace tes {
namespace {

// A copy of the input in a heap block of exactly its size.
RtfReadResult readExact(const std::string& rtf) {
    // No terminator follows the copy, so a read one byte past the view lands outside the block,
    // where the address sanitizer reports it; an empty input gives a zero-size block.
    const auto buffer = std::make_unique<char[]>(rtf.size());
    std::copy(rtf.begin(), rtf.end(), buffer.get());
    return readRtf(std::string_view(buffer.get(), rtf.size()));
}

const std::string kSample =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1 Courier;}})"
    R"({\colortbl ;\red255\green0\blue0;}{\*\generator x}\uc1\pard\f0\fs20 )"
    R"(Hello {\b bold \u8364?\'e9}{\pict\bin4 {}\}}\par{\object{\*\objdata 01}{\result r}})"
    R"(\trowd a\cell b\cell\row {\field{\*\fldinst x}{\fldrslt y}}\uc2\u20013??end\par})";

TEST(RtfRobustnessTest, EveryPrefixIsReadWithoutHarm) {
    ASSERT_TRUE(readExact(kSample).complete);
    // Each cut point n from 0 to size−1 is read on its own, so the input ends at every place it
    // can: inside control words, hex escapes, binary runs and groups.
    for (std::size_t n = 0; n < kSample.size(); ++n) {
        const RtfReadResult result = readExact(kSample.substr(0, n));
        EXPECT_FALSE(result.isRtf && result.complete) << n;  // short prefixes are not even RTF
    }
}

TEST(RtfRobustnessTest, MutatedInputIsReadWithoutHarm) {
    std::mt19937 random(20240607);
    const std::string alphabet = "{}\\'*0123456789abcdefu- ;\r\n\xE9";
    for (int round = 0; round < 3000; ++round) {
        std::string rtf = kSample;
        // Each round makes one to eight edits. Each edit is a replacement, a deletion of 1 to 4
        // bytes or an insertion, using characters that mean something to RTF plus one high byte.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % rtf.size();
            switch (random() % 3) {
                case 0: rtf[at] = alphabet[random() % alphabet.size()]; break;
                case 1: rtf.erase(at, 1 + random() % 4); break;
                default:
                    rtf.insert(rtf.begin() + static_cast<std::ptrdiff_t>(at), alphabet[random() % alphabet.size()]);
                    break;
            }
            // An edit can erase the whole string, and the next pick of a position would then take
            // a modulo of zero.
            if (rtf.empty()) rtf.push_back('{');
        }
        readExact(rtf);
    }
}

TEST(RtfRobustnessTest, RandomBytesAfterTheSignature) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::string rtf = "{\\rtf1 ";
        const std::size_t length = random() % 400;
        // Any byte value, NUL and bytes above 0x7F included, follows the signature, so the reader
        // gets past its header check.
        for (std::size_t i = 0; i < length; ++i) rtf.push_back(static_cast<char>(random() & 0xFF));
        readExact(rtf);
    }
}

struct HostileCase {
    const char* name;
    std::string rtf;
    std::u16string text;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class RtfHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(RtfHostileTest, GivesTheTextReadSoFar) { EXPECT_EQ(readExact(GetParam().rtf).document.text(), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Cases, RtfHostileTest, ::testing::Values(
    HostileCase{"HugeBinaryCount", R"({\rtf1 a\bin999999999999 bc})", u"a"},
    HostileCase{"NegativeBinaryCount", R"({\rtf1 a\bin-5 bc})", u"abc"},
    HostileCase{"BinaryAtTheEnd", R"({\rtf1 a\bin)", u"a"},
    HostileCase{"HugeParameter", R"({\rtf1\fs99999999999999999999 a\u99999999999?b})", u"a\uFFFDb"},
    HostileCase{"HugeUnicodeSkip", R"({\rtf1\uc2147483647\u233 abc{d}})", u"\u00E9d"},
    HostileCase{"NegativeUnicodeSkip", R"({\rtf1\uc-4\u233 abc})", u"\u00E9abc"},
    HostileCase{"CutInsideHex", R"({\rtf1 a\'e)", u"ae"},
    HostileCase{"CutAfterBackslash", "{\\rtf1 a\\", u"a"},
    HostileCase{"CutInsideWord", R"({\rtf1 a\pa)", u"a"},
    HostileCase{"TooManyClosingBraces", R"({\rtf1 a}}}}b)", u"a"},
    HostileCase{"NullBytes", std::string("{\\rtf1 a\0b\\'00c}", 16), u"abc"},
    HostileCase{"LongControlWord", "{\\rtf1 a\\" + std::string(10000, 'x') + " b}", u"ab"},
    HostileCase{"ColourTableFlood", "{\\rtf1{\\colortbl" + std::string(100000, ';') + "}x}", u"x"},
    HostileCase{"UnclosedFontTable", R"({\rtf1{\fonttbl{\f0 Arial;}x)", u""}));

TEST(RtfRobustnessTest, VeryDeepNestingNeedsNoStack) {
    // 200000 nested groups surround x. The read must still finish complete, with the text starting
    // with a and ending with b.
    std::string rtf = "{\\rtf1 a";
    rtf.append(200000, '{');
    rtf += "x";
    rtf.append(200000, '}');
    rtf += "b}";
    const RtfReadResult result = readExact(rtf);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.document.text().front(), u'a');
    EXPECT_EQ(result.document.text().back(), u'b');
}

}  // namespace
}  // namespace tes
