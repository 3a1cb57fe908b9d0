/*
 * Tests of rankedPairListT (ordering, duplicate and self-expansion rules, capacity), of
 * expansionListT's table view (paging, navigation, row clicks, Backspace history, row removal), of
 * shortFormAnatomy's split of a short form, and of which cell a row colours. Pairs come from
 * pairStore, whose deques keep each string and pair at a fixed address while more are added, so
 * the lists can hold raw pointers to them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/suggest/ExpansionListDef.h"
#include "engine/suggest/tests/TestGlossaries.h"
#include "glossary/PairDef.h"

namespace tes::engine {
namespace {

using test::shortForms;

// Pairs that live as long as the test (the list only refers to them).
class pairStore {
public:
    // An empty display text gives the pair a null display pointer rather than an empty string.
    const pairT* add(const std::string& shortForm, const std::string& longForm, const std::string& display = {}) {
        texts_.push_back(shortForm);
        const char* s = texts_.back().c_str();
        texts_.push_back(longForm);
        const char* l = texts_.back().c_str();
        const char* d = nullptr;
        if (!display.empty()) {
            texts_.push_back(display);
            d = texts_.back().c_str();
        }
        pairs_.emplace_back(s, l, d, 0);
        return &pairs_.back();
    }

private:
    std::deque<std::string> texts_;
    std::deque<pairT> pairs_;
};

listEntryT phrase(const pairT* p, rankT rank, std::uint32_t flags = 0) {
    // Builds a phrase row with no glossary, so every row these tests make is of kind Phrase unless
    // changed afterward.
    return listEntryT::make(p, rowkind::Phrase, rank, flags, nullptr);
}

class RankedListTest : public ::testing::Test {
protected:
    pairStore store;
    rankedPairListT list;
};

// Expected order: "pin" is pinned, "qq" has the best rank (5 bits), and "abc" beats "abxx" and
// "abyy" by being shorter, while those two keep arrival order. "abcde" has the lower 2-bit rank
// and "zz" is unranked.
TEST_F(RankedListTest, OrdersByPinnedThenRankThenShortFormLengthThenArrival) {
    const rankT high = prefixRank(3);
    const rankT low = prefixRank(2);
    list.insert(phrase(store.add("abcde", "1"), low));
    list.insert(phrase(store.add("abxx", "2"), high));
    list.insert(phrase(store.add("abc", "3"), high));
    list.insert(phrase(store.add("abyy", "4"), high));                         // same rank and length: after abxx
    list.insert(phrase(store.add("zz", "5"), 0));                              // unranked: at the end
    list.insert(phrase(store.add("pin", "6"), low, rowflag::Pinned));          // pinned: first
    list.insert(phrase(store.add("qq", "7"), prefixRank(5)));                  // best rank, not pinned
    EXPECT_EQ(shortForms(list), (std::vector<std::string>{"pin", "qq", "abc", "abxx", "abyy", "abcde", "zz"}));
}

// "c" is ranked and goes first, while the carried "a" and the unranked "b" follow in arrival
// order.
TEST_F(RankedListTest, UnrankedAndCarriedEntriesGoToTheEnd) {
    list.insert(phrase(store.add("a", "1"), carriedRank));
    list.insert(phrase(store.add("b", "2"), 0));
    list.insert(phrase(store.add("c", "3"), prefixRank(1)));
    EXPECT_EQ(shortForms(list), (std::vector<std::string>{"c", "a", "b"}));
}

// The twin matches p in short and long form at the same rank and is refused, "above" differs in
// long form, and the twin at rank 1 is kept, which makes 3 entries. The carried twin is refused
// because it duplicates entries already listed.
TEST_F(RankedListTest, DropsADuplicateOnlyAtTheSameRank) {
    const pairT* p = store.add("ab", "about");
    const pairT* twin = store.add("ab", "about");  // another entry with the same forms
    const pairT* other = store.add("ab", "above");
    EXPECT_TRUE(list.insert(phrase(p, prefixRank(2))));
    EXPECT_FALSE(list.insert(phrase(twin, prefixRank(2))));
    EXPECT_TRUE(list.insert(phrase(other, prefixRank(2))));
    EXPECT_TRUE(list.insert(phrase(twin, prefixRank(1))));  // another rank: kept
    EXPECT_EQ(list.size(), 3);
    // A carried entry is compared with everything before it.
    EXPECT_FALSE(list.insert(phrase(twin, carriedRank)));
    // Same short and long form but another display form is no duplicate.
    EXPECT_TRUE(list.insert(phrase(store.add("ab", "about", "About"), prefixRank(2))));
}

// With key "thx", a Phrase or Word entry that expands to "thx" is refused, while a real expansion
// is kept. A Single is exempt, and so is a key ending in a digit.
TEST_F(RankedListTest, AnEntryThatExpandsToWhatIsTypedIsNoSuggestion) {
    list.key = "thx";
    EXPECT_FALSE(list.insert(phrase(store.add("thx", "thx"), prefixRank(3))));
    EXPECT_FALSE(list.insert(listEntryT::make(store.add("thx", "thx"), rowkind::Word, prefixRank(3), 0, nullptr)));
    EXPECT_TRUE(list.insert(phrase(store.add("thx", "thanks"), prefixRank(3))));
    // Singles are not subject to the rule.
    EXPECT_TRUE(list.insert(listEntryT::make(store.add("thx", "thx"), rowkind::Single, 0, 0, nullptr)));
    // A final digit may select a row, so the entry stays.
    list.key = "a1";
    EXPECT_TRUE(list.insert(phrase(store.add("a1", "a1"), prefixRank(2))));
}

// The 200 short forms "ab1000" to "ab1199" share one rank and length, so arrival decides and
// "ab1127", the 128th, is the last kept.
TEST_F(RankedListTest, HoldsAtMostItsCapacity) {
    for (int i = 0; i < 200; ++i)
        list.insert(phrase(store.add("ab" + std::to_string(1000 + i), "x"), prefixRank(2)));
    EXPECT_EQ(list.size(), listCapacity);
    EXPECT_TRUE(list.full());
    EXPECT_EQ(list.entries.back().pair->shortView(), "ab1127");
    // A worse entry finds no place; a better one pushes the last out.
    EXPECT_FALSE(list.wouldPlace(prefixRank(1), 2));
    EXPECT_FALSE(list.insert(phrase(store.add("a", "x"), prefixRank(1))));
    EXPECT_FALSE(list.insert(phrase(store.add("ab9999", "x"), prefixRank(2))));  // equal: goes after them all
    EXPECT_TRUE(list.wouldPlace(prefixRank(2), 3));
    // "abc" takes the first place and pushes "ab1127" out, so "ab1126" becomes the last entry.
    EXPECT_TRUE(list.insert(phrase(store.add("abc", "x"), prefixRank(2))));
    EXPECT_EQ(list.size(), listCapacity);
    EXPECT_EQ(list.entries.front().pair->shortView(), "abc");
    EXPECT_EQ(list.entries.back().pair->shortView(), "ab1126");

    rankedPairListT pick;
    pick.extended = true;
    // An extended list stops at extendedListCapacity however many entries arrive.
    for (int i = 0; i < 5000; ++i) pick.insert(phrase(store.add("p", std::to_string(i)), 0));
    EXPECT_EQ(pick.size(), extendedListCapacity);
}

// A list of n phrases "e1" ... "en" shown in a table of `rows` rows.
class TableTest : public ::testing::Test {
protected:
    // Every entry gets rank 0 and a short form of the same length up to 9, so the list keeps the
    // order e1, e2 and so on.
    void fill(int n, int rows) {
        list.current().reset();
        list.current().key = "e";
        for (int i = 1; i <= n; ++i)
            list.current().insert(phrase(store.add("e" + std::to_string(i), "entry " + std::to_string(i)), 0));
        list.setTableRows(rows);
        list.highlightFirst();
    }
    std::string highlightedShort() const {
        const listEntryT* e = list.highlighted();
        return e ? std::string(e->pair->shortView()) : "-";
    }

    pairStore store;
    expansionListT list;
};

// With 8 entries and 3 rows, two PageDowns reach offset 6, which shows 2 rows. PageUp goes back a
// page at a time and stops at 0.
TEST_F(TableTest, ShowsTheRowsFromTheOffset) {
    fill(8, 3);
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.row(0).shortForm, "e1");
    EXPECT_EQ(list.row(0).longForm, "entry 1");
    EXPECT_TRUE(list.row(0).highlighted);
    EXPECT_EQ(list.row(3).entry, nullptr);  // past the rows shown
    list.navigate(navigationT::PageDown);
    list.navigate(navigationT::PageDown);
    EXPECT_EQ(list.offset(), 6);
    EXPECT_EQ(list.rowCount(), 2);
    list.navigate(navigationT::PageDown);  // no more than a table's rows remain: stays
    EXPECT_EQ(list.offset(), 6);
    list.navigate(navigationT::PageUp);
    EXPECT_EQ(list.offset(), 3);
    list.navigate(navigationT::PageUp);
    list.navigate(navigationT::PageUp);
    EXPECT_EQ(list.offset(), 0);
}

struct moveCase {
    std::vector<navigationT> moves;
    const char* highlighted;
};

class NavigationTest : public TableTest, public ::testing::WithParamInterface<moveCase> {};

TEST_P(NavigationTest, MovesTheHighlightWithinTheVisibleRows) {
    fill(5, 3);
    for (const navigationT m : GetParam().moves) list.navigate(m);
    EXPECT_EQ(highlightedShort(), GetParam().highlighted);
}

using N = navigationT;
// Next and Previous wrap within the visible rows: three Nexts from e1 return to e1, and Previous
// from e1 goes to e3. PageDown keeps the highlighted row index, clamped to the last row shown, so
// the highlight lands on e5 in both PageDown cases. On the second page only e4 and e5 are shown,
// so two Nexts from e4 wrap back to e4.
INSTANTIATE_TEST_SUITE_P(Table, NavigationTest,
                         ::testing::Values(moveCase{{N::Next}, "e2"}, moveCase{{N::Next, N::Next, N::Next}, "e1"},
                                           moveCase{{N::Previous}, "e3"}, moveCase{{N::Previous, N::Previous}, "e2"},
                                           moveCase{{N::Next, N::PageDown}, "e5"},  // row 1 of e4, e5
                                           moveCase{{N::Next, N::Next, N::PageDown}, "e5"},  // clamped to the last row
                                           moveCase{{N::PageDown, N::Next, N::Next}, "e4"},  // wraps in 2 rows
                                           moveCase{{N::PageDown, N::PageUp}, "e1"}));

// An empty list has no highlight, reports row -1 and refuses clicks.
TEST_F(TableTest, NothingToNavigateInAnEmptyTable) {
    fill(0, 3);
    EXPECT_EQ(list.highlighted(), nullptr);
    list.navigate(navigationT::Next);
    list.navigate(navigationT::Previous);
    EXPECT_EQ(list.highlighted(), nullptr);
    EXPECT_EQ(list.highlightedRow(), -1);
    EXPECT_FALSE(list.highlightRow(0));
}

// The highlight does not depend on visible rows; a table with 0 rows still has a highlighted first
// entry.
TEST_F(TableTest, ATableWithoutRowsStillHighlightsItsFirstEntry) {
    fill(3, 0);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(highlightedShort(), "e1");
}

// With 3 rows shown, row 3 is refused and the earlier highlight stays.
TEST_F(TableTest, HighlightRowRefusesRowsNotShown) {
    fill(5, 3);
    EXPECT_TRUE(list.highlightRow(2));
    EXPECT_EQ(highlightedShort(), "e3");
    EXPECT_FALSE(list.highlightRow(3));
    EXPECT_EQ(highlightedShort(), "e3");
}

// The pop discards the top level and restores the one below, including its offset 0 and digitMode
// false.
TEST_F(TableTest, HistoryRestoresTheListExactly) {
    fill(5, 3);
    list.pushHistory();
    list.current().offset = 2;
    list.current().digitMode = true;
    list.pushHistory();
    list.current().reset();
    EXPECT_TRUE(list.popHistory());
    EXPECT_EQ(list.offset(), 0);
    EXPECT_FALSE(list.digitMode());
    EXPECT_EQ(list.size(), 5);
    EXPECT_FALSE(list.popHistory());  // one list left: nothing below it
}

// Once the maximum depth is reached, the oldest levels are dropped and the newest kept.
TEST_F(TableTest, HistoryKeepsTheNewestLevels) {
    fill(1, 3);
    for (int i = 0; i < expansionListT::maxHistoryDepth + 10; ++i) {
        list.current().key = std::to_string(i);
        list.pushHistory();
    }
    EXPECT_EQ(list.historyDepth(), expansionListT::maxHistoryDepth);
    EXPECT_EQ(list.historyTop().key, std::to_string(expansionListT::maxHistoryDepth + 9));
    EXPECT_TRUE(list.popHistory());
    EXPECT_EQ(list.key(), std::to_string(expansionListT::maxHistoryDepth + 8));
}

// Paging after a push shows up in the top history level, so a Backspace restores the page that was
// shown.
TEST_F(TableTest, PagingIsRememberedForBackspace) {
    fill(8, 3);
    list.pushHistory();
    list.navigate(navigationT::PageDown);
    EXPECT_EQ(list.historyTop().offset, 3);
}

// After a removal the same pair stays highlighted even though its index changed. Removing every
// row leaves no highlight and offset 0.
TEST_F(TableTest, RemovingRowsKeepsTheHighlightedEntry) {
    fill(5, 3);
    list.navigate(navigationT::Next);  // e2
    const pairT* second = list.highlighted()->pair;
    list.removeRows([](const listEntryT& e) { return e.pair->shortView() == "e1"; });
    EXPECT_EQ(list.size(), 4);
    ASSERT_NE(list.highlighted(), nullptr);
    EXPECT_EQ(list.highlighted()->pair, second);
    list.removeRows([](const listEntryT&) { return true; });
    EXPECT_EQ(list.highlighted(), nullptr);
    EXPECT_EQ(list.offset(), 0);
}

struct anatomyCase {
    const char* text;
    const char* key;
    std::vector<std::pair<std::string, pieceKindT>> pieces;
};

class AnatomyTest : public ::testing::TestWithParam<anatomyCase> {};

TEST_P(AnatomyTest, SplitsTypedSkippedAndRemainingCharacters) {
    const anatomyCase& c = GetParam();
    std::vector<std::pair<std::string, pieceKindT>> got;
    for (const pieceT& p : shortFormAnatomy(c.text, c.key)) got.emplace_back(std::string(p.text), p.kind);
    EXPECT_EQ(got, c.pieces);
}

using P = pieceKindT;
// Matching ignores case ("Th" for "th"), and leading unmatched characters are Skipped. A "&#x...;"
// reference is skipped as one piece, typed characters past the text's end add nothing, and an
// empty key leaves the whole text Remaining.
INSTANTIATE_TEST_SUITE_P(
    Table, AnatomyTest,
    ::testing::Values(anatomyCase{"abcd", "abd", {{"ab", P::Typed}, {"c", P::Skipped}, {"d", P::Typed}}},
                      anatomyCase{"abdxy", "ab", {{"ab", P::Typed}, {"dxy", P::Remaining}}},
                      anatomyCase{"Thanks", "th", {{"Th", P::Typed}, {"anks", P::Remaining}}},
                      anatomyCase{"(apple)", "ap", {{"(", P::Skipped}, {"ap", P::Typed}, {"ple)", P::Remaining}}},
                      anatomyCase{"&#x3A9;a", "a", {{"&#x3A9;", P::Skipped}, {"a", P::Typed}}},
                      anatomyCase{"ab", "abc", {{"ab", P::Typed}}},
                      anatomyCase{"ab", "", {{"ab", P::Remaining}}}));

// Phrase rows colour their short form and Word rows their long form. A row carried by a digit
// colours nothing, and in digit mode no row is coloured at all.
TEST_F(TableTest, ColoursPhraseShortFormsAndWordLongForms) {
    fill(2, 3);
    list.current().key = "e1";
    EXPECT_EQ(list.row(0).coloured, colouredCellT::ShortForm);
    const anatomyT pieces = list.rowAnatomy(0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, "e1");
    list.current().entries[1].kind = rowkind::Word;
    EXPECT_EQ(list.row(1).coloured, colouredCellT::LongForm);
    list.current().entries[1].flags |= rowflag::CarriedByDigit;
    EXPECT_EQ(list.row(1).coloured, colouredCellT::None);
    list.current().digitMode = true;
    EXPECT_EQ(list.row(0).coloured, colouredCellT::None);
}

// Continuation and pick rows show an empty short form but keep their long form.
TEST_F(TableTest, ContinuationAndPickRowsShowNoShortForm) {
    fill(2, 3);
    list.current().entries[0].kind = rowkind::Continuation;
    list.current().entries[1].kind = rowkind::PickEntry;
    EXPECT_EQ(list.row(0).shortForm, "");
    EXPECT_EQ(list.row(1).shortForm, "");
    EXPECT_EQ(list.row(1).longForm, "entry 2");
}

}  // namespace
}  // namespace tes::engine
