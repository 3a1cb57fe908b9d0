/*
 * Tests single-character case mapping and its UTF-16 text forms on pairs of lower- and upper-case
 * code points, on characters with no single partner, and on a character outside the BMP, all of
 * which must pass through unchanged when they have no mapping.
 */
#include "richtext/CaseMap.h"

#include <gtest/gtest.h>

namespace tes {
namespace {

TEST(CaseMapTest, FollowsTheProgramsTables) {
    const struct {
        char32_t lower, upper;
    } pairs[] = {{U'a', U'A'}, {0xE9, 0xC9}, {0xFF, 0x178}, {0x161, 0x160}, {0x153, 0x152}, {0x3B1, 0x391}};
    for (const auto& p : pairs) {
        EXPECT_EQ(upperChar(p.lower), p.upper);
        EXPECT_EQ(lowerChar(p.upper), p.lower);
        EXPECT_TRUE(isLowerChar(p.lower));
        EXPECT_TRUE(isUpperChar(p.upper));
        // toggleChar swaps case in either direction, so each pair maps both ways.
        EXPECT_EQ(toggleChar(p.lower), p.upper);
        EXPECT_EQ(toggleChar(p.upper), p.lower);
    }
    // Characters without a single upper-case partner stay.
    EXPECT_EQ(upperChar(0xDF), 0xDFu);
    EXPECT_TRUE(isLowerChar(0xDF));
    EXPECT_EQ(upperChar(U'1'), U'1');
    EXPECT_EQ(toggleChar(U'-'), U'-');
    EXPECT_EQ(upperChar(0x1F600), 0x1F600u);
}

TEST(CaseMapTest, Utf16TextKeepsItsLength) {
    // The result keeps one output code unit for each input code unit, even for the character
    // outside the BMP.
    EXPECT_EQ(upperText16(u"caf\u00E9 \u00DF \U0001F600 x"), u"CAF\u00C9 \u00DF \U0001F600 X");
    EXPECT_EQ(lowerText16(u"\u00C9T\u00C9"), u"\u00E9t\u00E9");
    EXPECT_EQ(toggleText16(u"Hello"), u"hELLO");
}

}  // namespace
}  // namespace tes
