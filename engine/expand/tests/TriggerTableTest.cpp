// The trigger table: which characters are word markers, phrase markers and phrase expanders.
#include <gtest/gtest.h>

#include "engine/expand/TriggerTable.h"

namespace tes::engine {
namespace {

// Builds expansion options with only the three trigger-key strings set, so each test sees the
// effect of these strings alone while every other option keeps its default.
expansionOptionsT keys(std::string word, std::string phrase, std::string expanders) {
    expansionOptionsT expansion;
    expansion.wordMarkerKeys = std::move(word);
    expansion.phraseMarkersKeys = std::move(phrase);
    expansion.phraseExpandersKeys = std::move(expanders);
    return expansion;
}

// A default options record marks ']' and '[' as word markers and ';' as a phrase marker, with no
// expanders; the other characters keep their shared classes.
TEST(TriggerTable, ShippedDefaultsMarkBracketsAndSemicolon) {
    const TriggerTable table{expansionOptionsT{}};
    EXPECT_EQ(table.classOf(']'), charclass::WordMarker);
    EXPECT_EQ(table.classOf('['), charclass::WordMarker);
    EXPECT_EQ(table.classOf(';'), charclass::PhraseMarker);
    EXPECT_EQ(table.classOf(','), charclass::Punctuation);
    EXPECT_EQ(table.classOf(' '), charclass::Space);
    EXPECT_EQ(table.classOf('a'), charclass::Letter);
    EXPECT_FALSE(table.phraseExpandersPresent());
}

TEST(TriggerTable, WithoutOptionsEveryClassIsTheSharedOne) {
    const TriggerTable table;
    // The loop goes through int so that all 256 byte values are checked, including those that are
    // negative when char is signed.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(table.classOf(static_cast<char>(c)), charClass(static_cast<char>(c)));
}

TEST(TriggerTable, WordMarkerWinsOverPhraseMarkerWhichWinsOverExpander) {
    // ',' is in all three strings and '.' is in the last two, so the table keeps the highest
    // class: ',' becomes a word marker, '.' a phrase marker and only '!' an expander.
    const TriggerTable table{keys(",", ",.", ",.!")};
    EXPECT_EQ(table.classOf(','), charclass::WordMarker);
    EXPECT_EQ(table.classOf('.'), charclass::PhraseMarker);
    EXPECT_EQ(table.classOf('!'), charclass::PhraseExpander);
    EXPECT_TRUE(table.phraseExpandersPresent());
}

TEST(TriggerTable, OnlyTheTwentySixCandidatesCanBeTriggers) {
    EXPECT_EQ(kTriggerCandidates.size(), 26u);
    // Listed characters that are not among the 26 candidates keep their shared class. Because none
    // of "@%^" is a candidate, the table reports no phrase expanders at all.
    const TriggerTable table{keys("a1-", "_~", "@%^")};
    EXPECT_EQ(table.classOf('a'), charclass::Letter);
    EXPECT_EQ(table.classOf('1'), charclass::Digit);
    EXPECT_EQ(table.classOf('-'), charclass::Hyphen);
    EXPECT_EQ(table.classOf('_'), charclass::Underscore);
    EXPECT_EQ(table.classOf('@'), charclass::Other);
    EXPECT_FALSE(table.phraseExpandersPresent());
}

TEST(TriggerTable, SpaceEnterAndTabExpandWhenSwitchedOn) {
    // Space, '\r' and Tab become phrase expanders through their own flags even with all three
    // strings empty; '\n' is not covered by enterExpands and stays Space.
    expansionOptionsT expansion = keys("", "", "");
    expansion.spaceExpands = true;
    expansion.enterExpands = true;
    expansion.tabExpands = true;
    const TriggerTable table{expansion};
    EXPECT_EQ(table.classOf(' '), charclass::PhraseExpander);
    EXPECT_EQ(table.classOf('\r'), charclass::PhraseExpander);
    EXPECT_EQ(table.classOf('\t'), charclass::PhraseExpander);
    EXPECT_EQ(table.classOf('\n'), charclass::Space);
    EXPECT_TRUE(table.phraseExpandersPresent());
}

TEST(TriggerTable, SettingStringsAreWrittenBackInCandidateOrderWithoutOverlap) {
    EXPECT_EQ(normalizedTriggerKeys(keys("][", ";", "")), (TriggerKeyStrings{"[]", ";", ""}));
    // Duplicates go, non-candidates go, each string is put in candidate order, and a character
    // already claimed by a higher string is dropped from the lower ones. So "=]]x" gives "]=",
    // "];," loses ']' and gives ",;", and "=,?" loses '=' and ',' and gives "?".
    EXPECT_EQ(normalizedTriggerKeys(keys("=]]x", "];,", "=,?")), (TriggerKeyStrings{"]=", ",;", "?"}));
}

TEST(TriggerTable, OptionsComeFromTheSettingsRecord) {
    tessaryOptionsT settings;
    settings.expansion.wordMarkerKeys = "/";
    settings.spacing.spacesAfterDot = 1;
    settings.capitalization.capsAfterTab = true;
    // The spacing and capitalization sections are copied along with the expansion one; one field
    // of each is checked.
    const ExpanderOptions options = expanderOptionsFrom(settings);
    EXPECT_EQ(options.expansion.wordMarkerKeys, "/");
    EXPECT_EQ(options.spacing.spacesAfterDot, 1);
    EXPECT_TRUE(options.capitalization.capsAfterTab);
}

}  // namespace
}  // namespace tes::engine
