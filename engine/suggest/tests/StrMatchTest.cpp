/*
 * Pins down the matching primitives the suggest searches rank with: rank bits, subsequence and
 * prefix matching, the text a word or pick row is matched on, and the masks that screen
 * candidates. A rank gives each matched position a bit, from position 0 in bit 62 down to position
 * 62 in bit 0. Earlier matches therefore outweigh later ones, and bit 63 stays clear. Matching
 * folds case and accents, and a character reference counts as one position that matches nothing
 * typed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/suggest/StrMatch.h"
#include "glossary/PairDef.h"

namespace tes::engine {
namespace {

// ORs together the rank bit of each listed position.
constexpr rankT bits(std::initializer_list<int> positions) {
    rankT r = 0;
    for (int p : positions) r |= rankBit(static_cast<std::size_t>(p));
    return r;
}

TEST(RankTest, PrefixRankSetsTheHighestBits) {
    EXPECT_EQ(prefixRank(0), 0u);
    EXPECT_EQ(prefixRank(1), rankT{1} << 62);
    EXPECT_EQ(prefixRank(3), bits({0, 1, 2}));
    EXPECT_EQ(prefixRank(63), (rankT{1} << 63) - 1);
    EXPECT_EQ(prefixRank(100), prefixRank(63));  // positions beyond 62 set nothing
    EXPECT_EQ(rankBit(62), 1u);
    // Position 63 and beyond set no bit, which keeps bit 63 clear for every real rank.
    EXPECT_EQ(rankBit(63), 0u);
    // Carried entries rank below every real rank.
    EXPECT_LT(signedRank(carriedRank), signedRank(0));
    EXPECT_GT(signedRank(prefixRank(63)), 0);
}

struct subsequenceCase {
    const char* candidate;
    const char* typed;
    bool matches;
    rankT rank;
};

class SubsequenceTest : public ::testing::TestWithParam<subsequenceCase> {};

TEST_P(SubsequenceTest, RanksTheMatchedPositions) {
    const subsequenceCase& c = GetParam();
    const auto rank = subsequenceRank(c.candidate, c.typed);
    // has_value separates a match with rank 0 from no match.
    ASSERT_EQ(rank.has_value(), c.matches);
    if (c.matches) {
        EXPECT_EQ(*rank, c.rank);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubsequenceTest,
    ::testing::Values(subsequenceCase{"abd", "abd", true, bits({0, 1, 2})},
                      subsequenceCase{"abcd", "abd", true, bits({0, 1, 3})},
                      subsequenceCase{"axbxd", "abd", true, bits({0, 2, 4})},
                      subsequenceCase{"abc", "abd", false, 0},
                      subsequenceCase{"ba", "ab", false, 0},  // order counts
                      subsequenceCase{"Abd", "abd", true, bits({0, 1, 2})},
                      // folded: É is e, ß is s
                      subsequenceCase{"\xC9t\xDF", "ets", true, bits({0, 1, 2})},
                      // a reference is one character and matches nothing typed
                      subsequenceCase{"&#x3A9;ab", "ab", true, bits({1, 2})},
                      subsequenceCase{"&#x3A9;", "x", false, 0},
                      // a lone "&" is an ordinary character
                      subsequenceCase{"&ab", "ab", true, bits({1, 2})},
                      subsequenceCase{"anything", "", true, 0}));

TEST(SubsequenceTest, MatchesBeyondPosition62SetNoBit) {
    const std::string candidate = std::string(70, 'x') + "a";
    const auto rank = subsequenceRank(candidate, "a");
    ASSERT_TRUE(rank.has_value());
    // The a at position 70 lies past bit 0, so the match holds with rank 0.
    EXPECT_EQ(*rank, 0u);
}

TEST(SubsequenceTest, GreedyMatchGivesThePrefixRankForAPrefix) {
    // Matching takes the earliest positions, t 0, h 1 and a 2, which equal prefixRank(3).
    EXPECT_EQ(subsequenceRank("thanks", "tha"), prefixRank(3));
}

struct prefixCase {
    const char* candidate;
    const char* typed;
    // How many leading characters to compare; comparison stops early at the end of the typed text.
    std::size_t n;
    bool expected;
};

class PrefixTest : public ::testing::TestWithParam<prefixCase> {};

TEST_P(PrefixTest, ComparesTheFirstCharactersFolded) {
    const prefixCase& c = GetParam();
    EXPECT_EQ(prefixMatch(c.candidate, c.typed, c.n), c.expected) << c.candidate << " / " << c.typed << " / " << c.n;
}

// A reference never equals a typed character, and an empty typed text matches any candidate.
INSTANTIATE_TEST_SUITE_P(Table, PrefixTest,
                         ::testing::Values(prefixCase{"abcd", "abd", 2, true}, prefixCase{"abcd", "abd", 3, false},
                                           prefixCase{"abd", "abd", 9, true},  // n past the typed length
                                           prefixCase{"ab", "abd", 9, false},  // candidate runs out
                                           prefixCase{"Thanks", "th", 2, true},
                                           prefixCase{"\xE9t\xE9", "ete", 3, true},
                                           prefixCase{"&#x41;b", "ab", 1, false}, prefixCase{"x", "", 1, true}));

TEST(WordTextTest, StartsAtTheLetterPosition) {
    const pairT word("a", "(apple)", nullptr, 0);
    EXPECT_EQ(wordText(word), "apple)");
    const pairT noLetter("q", "xyz", nullptr, 0);
    // xyz holds no q, so the word text is empty.
    EXPECT_EQ(wordText(noLetter), "");
    const pairT pick("p", "{SetVariable}x{/SetVariable}", "\"Picked\" file", 0);
    // pickText reads the third field from its first word character, skipping the opening quote.
    EXPECT_EQ(pickText(pick), "Picked\" file");
}

TEST(MaskTest, CoversEveryTypedCharacter) {
    const charMaskT typed = textMask("abd");
    EXPECT_TRUE(maskCovers(textMask("xaybzd"), typed));
    EXPECT_TRUE(maskCovers(textMask("D\xC0" "B"), typed));  // folded: d, a, b
    EXPECT_FALSE(maskCovers(textMask("abc"), typed));
    // Non-letters have mask bits too.
    EXPECT_TRUE(maskCovers(textMask("a-b_9"), textMask("-_9")));
    EXPECT_FALSE(maskCovers(textMask("&#x62;a"), textMask("b")));  // the reference holds no "b"
}

TEST(MaskTest, OrderMasksHoldThePairsInOrder) {
    // Every typed pair is found in order in a text that holds typed as a subsequence.
    for (const char* text : {"abd", "xaybzd", "abcdabcd", "dcba-abd", "a&#x3A9;bd"})
        EXPECT_TRUE(maskCovers(orderMask(text), orderMask("abd"))) << text;
    // dba holds no a before b.
    EXPECT_FALSE(maskCovers(orderMask("dba"), orderMask("abd")));
    EXPECT_TRUE(maskCovers(orderMask(std::string(25, 'q')), orderMask("abd")));  // too long: every bit
    // A single character forms no pair, so its mask is empty and covered by anything.
    EXPECT_EQ(orderMask("a"), 0u);
}

}  // namespace
}  // namespace tes::engine
