/*
 * Checks suggestOptionsFrom, which copies advice, expansion and continuation settings out of
 * tessaryOptionsT and derives the word and phrase table row counts from the current client's
 * station layout. It also checks phraseExpandersConfigured, whose result the derived options carry
 * as phraseExpandersPresent.
 */
#include <gtest/gtest.h>

#include "engine/suggest/SuggestOptions.h"
#include "settings/TesOptions.h"

namespace tes::engine {
namespace {

TEST(SuggestOptionsTest, TakesTheAdviceExpansionAndContinuationKeys) {
    tessaryOptionsT o;
    o.advice.nbSingleLines = 5;
    o.advice.displaySinglesInPhraseTable = true;
    o.advice.minLettersForWordSuggestion = 4;
    o.expansion.wildcardsThreshold = 3;
    o.continuations.suggestContinuations = false;
    o.continuations.refineUponInitial = false;
    const suggestOptionsT s = suggestOptionsFrom(o);
    EXPECT_EQ(s.nbSingleLines, 5);
    EXPECT_TRUE(s.displaySinglesInPhraseTable);
    EXPECT_EQ(s.minLettersForWordSuggestion, 4);
    EXPECT_EQ(s.wildcardsThreshold, 3);
    EXPECT_FALSE(s.suggestContinuations);
    // refineUponInitial reaches the options under the name refineContinuationsUponInitial.
    EXPECT_FALSE(s.refineContinuationsUponInitial);
}

struct rowsCase {
    int alignment;
    bool wordVisible;
    bool phraseVisible;
    int wordRows;
    int phraseRows;
};

class TableRowsTest : public ::testing::TestWithParam<rowsCase> {};

TEST_P(TableRowsTest, FollowTheStationLayoutOfTheCurrentClient) {
    tessaryOptionsT o;
    clientConfigValuesT& c = o.currentClientConfig;
    c.stationAlignment = GetParam().alignment;
    c.wordTableVisible = GetParam().wordVisible;
    c.phraseTableVisible = GetParam().phraseVisible;
    // Distinct line counts show which one each table takes: 4 when the tables share the station
    // lines, otherwise each table's own count.
    c.nbStationLines = 4;
    c.nbWordTableLines = 7;
    c.nbPhraseTableLines = 9;
    const suggestOptionsT s = suggestOptionsFrom(o);
    EXPECT_EQ(s.wordTableVisible, GetParam().wordVisible);
    EXPECT_EQ(s.wordTableRows, GetParam().wordRows);
    EXPECT_EQ(s.phraseTableRows, GetParam().phraseRows);
}

// Alignments 2 and 13 give both tables the station's 4 lines, while 3 and 12 give 7 and 9; a
// hidden table gets 0 whatever the layout.
INSTANTIATE_TEST_SUITE_P(Table, TableRowsTest,
                         ::testing::Values(rowsCase{2, true, true, 4, 4},    // bottom: side by side
                                           rowsCase{13, true, true, 4, 4},
                                           rowsCase{3, true, true, 7, 9},    // left: stacked
                                           rowsCase{12, true, true, 7, 9},
                                           rowsCase{2, false, true, 0, 4},   // hidden tables show no rows
                                           rowsCase{4, true, false, 7, 0}));

struct expanderCase {
    const char* wordMarkers;
    const char* phraseMarkers;
    const char* phraseExpanders;
    bool space;
    bool expected;
};

class PhraseExpandersTest : public ::testing::TestWithParam<expanderCase> {};

TEST_P(PhraseExpandersTest, ExistWhenACharacterKeepsTheExpanderClass) {
    tessaryOptionsT o;
    o.expansion.wordMarkerKeys = GetParam().wordMarkers;
    o.expansion.phraseMarkersKeys = GetParam().phraseMarkers;
    o.expansion.phraseExpandersKeys = GetParam().phraseExpanders;
    o.expansion.spaceExpands = GetParam().space;
    // Both calls must agree for every row.
    EXPECT_EQ(phraseExpandersConfigured(o), GetParam().expected);
    EXPECT_EQ(suggestOptionsFrom(o).phraseExpandersPresent, GetParam().expected);
}

// A phrase expander counts only if it is neither a word marker nor a phrase marker and is a
// trigger character; a space that expands counts on its own.
INSTANTIATE_TEST_SUITE_P(Table, PhraseExpandersTest,
                         ::testing::Values(expanderCase{"][", ";", "", false, false},
                                           expanderCase{"][", ";", ".", false, true},
                                           expanderCase{"][", ";", ";]", false, false},  // claimed by the markers
                                           expanderCase{"][", ";", "a", false, false},   // not a trigger character
                                           expanderCase{"][", ";", "", true, true}));

}  // namespace
}  // namespace tes::engine
