// The text tests of automatic spacing and capitalization on the context line.
#include <gtest/gtest.h>

#include "engine/expand/SpacingRules.h"

namespace tes::engine {
namespace {

// A character, the context line before it, and the number of spaces expected after it.
struct RuleCase {
    char32_t c;
    const char* lineBefore;
    int expected;
};

class SpacingRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SpacingRule, GivesTheSpacesAfterTheCharacter) {
    const RuleCase& t = GetParam();
    EXPECT_EQ(spacingRule(t.c, t.lineBefore, 7, spacingOptionsT{}, true), t.expected)
        << "after [" << t.lineBefore << "]";
}

// A dot gets 2 spaces after a plain word, a digit or an empty line. It gets 1 after a known
// capitalized abbreviation or a single capital letter, since "mr" and "Mrx" get 2. It gets 0
// inside an address, an e-mail or a path. A colon gets 0 after "http".
INSTANTIATE_TEST_SUITE_P(Defaults, SpacingRule,
                         ::testing::Values(RuleCase{'.', "word", 2}, RuleCase{'.', "Mr", 1}, RuleCase{'.', "see Mrs", 1},
                                           RuleCase{'.', "and etc", 1}, RuleCase{'.', "mr", 2},
                                           RuleCase{'.', "Mrx", 2}, RuleCase{'.', "plan A", 1},
                                           RuleCase{'.', "3", 2}, RuleCase{'.', "at www", 0},
                                           RuleCase{'.', "me@home", 0}, RuleCase{'.', "c:\\dir", 0},
                                           RuleCase{'.', "", 2}, RuleCase{',', "a", 1}, RuleCase{';', "a", 1},
                                           RuleCase{':', "Note", 1}, RuleCase{':', "http", 0},
                                           RuleCase{'!', "wow", 2}, RuleCase{'?', "why", 2},
                                           RuleCase{'a', "x", 7}, RuleCase{')', "x", 7}, RuleCase{0x3A9, "x", 7},
                                           RuleCase{' ', "x", 0}, RuleCase{'\r', "x", 0}, RuleCase{0, "x", 0},
                                           RuleCase{160, "x", 0}));

// The counts come from spacingOptionsT, and 0 is a valid count. When the last argument is false
// every character gets 0, even a letter with a passed count.
TEST(SpacingRuleSettings, CountsComeFromTheSettingsAndNothingWhenInactive) {
    spacingOptionsT spacing;
    spacing.spacesAfterDot = 1;
    spacing.spacesAfterComma = 3;
    spacing.spacesAfterExclam = 0;
    EXPECT_EQ(spacingRule('.', "word", 1, spacing, true), 1);
    EXPECT_EQ(spacingRule(',', "word", 1, spacing, true), 3);
    EXPECT_EQ(spacingRule('!', "word", 1, spacing, true), 0);
    EXPECT_EQ(spacingRule('.', "word", 1, spacing, false), 0);
    EXPECT_EQ(spacingRule('a', "word", 1, spacing, false), 0);
}

// Tab ends a token but "\xA0" does not. A word keeps "-", "_" and digits, stops at "(", and is
// empty after trailing punctuation. "WWW" alone is not an address, while "ftp.site" and "d:/x"
// are.
TEST(TextTests, TokensWordsAndAddresses) {
    EXPECT_EQ(lastToken("see www.x.org"), "www.x.org");
    EXPECT_EQ(lastToken("word "), "");
    EXPECT_EQ(lastToken("a\tb\xA0" "c"), "b\xA0" "c");
    EXPECT_EQ(lastWord("(hello"), "hello");
    EXPECT_EQ(lastWord("x-ray_1"), "x-ray_1");
    EXPECT_EQ(lastWord("hello."), "");
    EXPECT_TRUE(looksLikeAddress("ftp.site"));
    EXPECT_TRUE(looksLikeAddress("d:/x"));
    EXPECT_FALSE(looksLikeAddress("WWW"));
    EXPECT_TRUE(isSingleLetter("Z"));
    EXPECT_FALSE(isSingleLetter("\xE9"));
    EXPECT_FALSE(isAbbreviation("Drs"));
}

// Trailing spaces are ignored, and a part may contain a digit after its letter. A number, bare
// dots, a missing final dot and an empty line all fail.
TEST(TextTests, DottedAbbreviations) {
    EXPECT_TRUE(endsWithDottedAbbreviation("e.g."));
    EXPECT_TRUE(endsWithDottedAbbreviation("see i.e.  "));
    EXPECT_TRUE(endsWithDottedAbbreviation("x.y2."));
    EXPECT_FALSE(endsWithDottedAbbreviation("word."));
    EXPECT_FALSE(endsWithDottedAbbreviation("3.5."));
    EXPECT_FALSE(endsWithDottedAbbreviation(".."));
    EXPECT_FALSE(endsWithDottedAbbreviation("e.g"));
    EXPECT_FALSE(endsWithDottedAbbreviation(""));
}

struct SentenceCase {
    const char* line;
    bool capital;
};

class StartsSentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(StartsSentence, WithShippedSwitches) {
    // capitalizationOptionsT{} gives the default switches, under which Enter and colon start a
    // sentence and Tab does not.
    EXPECT_EQ(startsSentence(GetParam().line, capitalizationOptionsT{}), GetParam().capital)
        << "[" << GetParam().line << "]";
}

INSTANTIATE_TEST_SUITE_P(Defaults, StartsSentence,
                         ::testing::Values(SentenceCase{"Hello. ", true}, SentenceCase{"Hello.  ", true},
                                           SentenceCase{"Hello.", true}, SentenceCase{"Wow!  ", true},
                                           SentenceCase{"Why?", true}, SentenceCase{"Hello, ", false},
                                           SentenceCase{"see cf. ", false}, SentenceCase{"a vs. ", false},
                                           SentenceCase{"for e.g.  ", false}, SentenceCase{"at www.", false},
                                           SentenceCase{"at www. ", true}, SentenceCase{"\r", true},
                                           SentenceCase{"\r  ", true}, SentenceCase{"\t", false},
                                           SentenceCase{"Note: ", true}, SentenceCase{"", false},
                                           SentenceCase{"   ", false}, SentenceCase{"word ", false}));

// Each switch decides its own case. "\n" is controlled by the Enter switch, and a sentence-ending
// dot still counts when all three switches differ from the defaults.
TEST(StartsSentenceSwitches, EnterTabAndColonFollowTheirSettings) {
    capitalizationOptionsT caps;
    caps.capsAfterEnter = false;
    caps.capsAfterTab = true;
    caps.capsAfterColon = false;
    EXPECT_FALSE(startsSentence("\r", caps));
    EXPECT_FALSE(startsSentence("\n", caps));
    EXPECT_TRUE(startsSentence("\t ", caps));
    EXPECT_FALSE(startsSentence("Note: ", caps));
    EXPECT_TRUE(startsSentence("End. ", caps));
}

}  // namespace
}  // namespace tes::engine
