/*
 * Exercises the glossary's entry pairs and the collection that holds them: positions derived from
 * a long form, the word-and-phrase, standard and text orderings, sorted lookup and bounds,
 * insertion, deletion, modification and moves, duplicate removal, the attached clause index, the
 * include list and glossary naming. A bare collection with no comparison throws, so most tests
 * work on a glossaryT whose type is set first. They append entries unsorted through fill and then
 * sort, so each result shows the order that type imposes. The hooks on pairCollectionT are static,
 * so every test that sets one clears it again before it ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "glossary/GlossaryDef.h"

namespace tes {
namespace {

using enum glossaryTypeT;

// One row for fill: the display form defaults to empty and the include index to 0, the glossary's
// own entries, so most rows give only a short and a long form.
struct entry {
    const char* shortForm;
    const char* longForm;
    const char* displayForm = "";
    int includeIndex = 0;
};

// Appends in the given order and never sorts, so each test decides when sort runs;
// FindByLongFormAddress relies on this append order for its indices.
void fill(pairCollectionT& c, const std::vector<entry>& entries) {
    for (const entry& e : entries) c.appendPair(e.shortForm, e.longForm, e.displayForm, e.includeIndex);
}

// Long forms in collection order, the usual way these tests compare a resulting order with an
// expected list.
std::vector<std::string> longForms(const pairCollectionT& c) {
    std::vector<std::string> out;
    for (const pairT* p : c.items()) out.emplace_back(p->longForm());
    return out;
}

// letterPosition is the first case-insensitive match of the short form's first letter in the long
// form, or the long form's length when there is none ("none" gives 4, "..." gives 3).
// wordTextStart is the first word character of the display form when one is set, else of the long
// form. For "x"/"text" with display '"  shown', the letter sits at 2, and the quote and two spaces
// put the word start at 3.
TEST(PairT, DerivedValues) {
    const struct {
        const char* shortForm;
        const char* longForm;
        const char* displayForm;
        std::size_t letterPosition;
        std::size_t wordTextStart;
    } cases[] = {
        {"t", "The", nullptr, 0, 0},
        {"a", "(apple)", nullptr, 1, 1},
        {"e", "\xC9t\xE9", nullptr, 0, 0},  // accented capital folds to the letter
        {"z", "none", nullptr, 4, 0},
        {"x", "text", "\"  shown", 2, 3},
        {"q", "...", nullptr, 3, 3},
    };
    for (const auto& c : cases) {
        const pairT p(c.shortForm, c.longForm, c.displayForm, 0);
        EXPECT_EQ(p.letterPosition(), c.letterPosition) << c.longForm;
        EXPECT_EQ(p.wordTextStart(), c.wordTextStart) << c.longForm;
    }
    const pairT withDisplay("s", "long", "shown", 0);
    EXPECT_STREQ(withDisplay.displayText(), "shown");
}

// In this type the single-letter short forms count as words and "th" as a phrase, so thanks sorts
// last; among the words, "the" comes before "The" as the lower-case variant, and both come before
// "to".
TEST(PairComparisons, WordsSortBeforePhrasesAndLowerCaseVariantFirst) {
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, {{"th", "thanks"}, {"t", "to"}, {"t", "The"}, {"t", "the"}});
    g.pairs.sort();
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"the", "The", "to", "thanks"}));
    EXPECT_EQ(g.wordCount(), 3);
    EXPECT_EQ(g.phraseCount(), 1);
    EXPECT_EQ(g.entryCount(), 4);
}

// The third argument of compareWordsAndPhrases is what it returns on a tie; passing 0 makes
// EXPECT_LT demand a strict order between every pair of neighbours.
TEST(PairComparisons, SingleLetterOrderTable) {
    // Each row must sort strictly before the next one.
    const std::vector<entry> ordered = {
        {"-", "dash"},
        {"a", "\xC1pple"},  // folds like "apple"; the greater raw word comes first
        {"a", "apple"},
        {"a", "Apple"},
        {"a", "(apple)"},  // the word from its letter on is "apple)"
        {"a", "apples"},
        {"b", "bee"},
        {"aa", "phrase"},
        {"ab", "phrase"},
    };
    // Reversed input forces sort to really reorder; already-ordered input would pass even if sort
    // did nothing.
    std::vector<entry> reversed(ordered.rbegin(), ordered.rend());
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, reversed);
    g.pairs.sort();
    for (int i = 0; i + 1 < g.pairs.count(); ++i) {
        EXPECT_LT(compareWordsAndPhrases(g.pairs.at(i), g.pairs.at(i + 1), 0), 0)
            << g.pairs.at(i)->longForm() << " / " << g.pairs.at(i + 1)->longForm();
    }
}

// Sorted, the words of "t" run tab, (table), The, thin, to, and the phrase thanks sits at 5. A
// prefix key lands on the first word whose text, from its letter on and ignoring case, is not less
// than the prefix. "th" finds The; "tz" passes every word and stops at 5, before the phrase.
TEST(PairComparisons, PrefixKeyFindsFirstWordWithThatPrefix) {
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, {{"t", "to"}, {"t", "thin"}, {"t", "The"}, {"t", "(table)"}, {"t", "tab"}, {"th", "thanks"}});
    g.pairs.sort();
    const int i = g.pairs.lowerBound("t", "th", anyIncludeIndex);
    ASSERT_LT(i, g.pairs.count());
    EXPECT_STREQ(g.pairs.at(i)->longForm(), "The");
    const int j = g.pairs.lowerBound("t", "ta", anyIncludeIndex);
    EXPECT_STREQ(g.pairs.at(j)->longForm(), "tab");
    EXPECT_STREQ(g.pairs.at(j + 1)->longForm(), "(table)");  // the word starts at its letter
    EXPECT_EQ(g.pairs.lowerBound("t", "tz", anyIncludeIndex), 5);  // after the words of t
}

// Orders by short form as unsigned bytes, then by include index; a null pair sorts first.
TEST(PairComparisons, StandardOrderShortFormThenFile) {
    const pairT a("abc", "x", nullptr, 0), b("abc", "y", nullptr, 1), c("abd", "z", nullptr, 0);
    const pairT any("abc", nullptr, nullptr, anyIncludeIndex);
    EXPECT_EQ(compareStandard(&a, &b, 0), -1);
    EXPECT_EQ(compareStandard(&b, &c, 0), -1);
    // any carries anyIncludeIndex and a null long form, so it ties with a, and the supplied 7
    // comes back unchanged.
    EXPECT_EQ(compareStandard(&a, &any, 7), 7);
    EXPECT_EQ(compareStandard(nullptr, &a, 0), -1);
    const pairT high("\xE9", "x", nullptr, 0), low("z", "x", nullptr, 0);
    EXPECT_EQ(compareStandard(&low, &high, 0), -1);  // bytes compare unsigned
}

// Compares the display text, which is the display form when set and the long form otherwise,
// ignoring ASCII case: c shows "APPLE", which ties with "apple", so the tie value 5 is returned.
TEST(PairComparisons, TextOrderIgnoresAsciiCase) {
    const pairT a("a", "apple", nullptr, 0), b("b", "Banana", nullptr, 0), c("c", "x", "APPLE", 0);
    EXPECT_EQ(compareText(&a, &b, 0), -1);
    EXPECT_EQ(compareText(&a, &c, 5), 5);
}

// Include index 0 sorts before 1 within one short form. findShort with anyIncludeIndex hits the
// first of the run. On a miss it still sets index, to the insertion point: 0 for "si", which is
// less than "sig", and 2, the end, for "zzz".
TEST(PairCollection, OwnEntryBeforeIncludeListedAfterIt) {
    glossaryT g;
    g.setType(SNIPPET_GLOSSARY_TYPE);
    fill(g.pairs, {{"sig", "from include", "", 1}, {"sig", "own", "", 0}});
    g.pairs.sort();
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"own", "from include"}));
    int index = -1;
    ASSERT_TRUE(g.pairs.findShort("sig", anyIncludeIndex, index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(g.pairs.findShort("sig", 1, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(g.pairs.findShort("si", anyIncludeIndex, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(g.pairs.findShort("zzz", anyIncludeIndex, index));
    EXPECT_EQ(index, 2);
}

// The three "colors" entries keep their append order red, green, blue after sort, while "a" and
// "b" move ahead of them.
TEST(PairCollection, SortIsStable) {
    glossaryT g;
    g.setType(PICK_GLOSSARY_TYPE);
    fill(g.pairs, {{"colors", "red"}, {"b", "1"}, {"colors", "green"}, {"colors", "blue"}, {"a", "0"}});
    g.pairs.sort();
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"0", "1", "red", "green", "blue"}));
}

// The run of "b" occupies 1..3. lowerBound gives its first index and upperBound the one past it
// (4). A key below every entry gives 0 and one above every entry gives count (5).
TEST(PairCollection, BoundsAroundARun) {
    glossaryT g;
    g.setType(TYPO_GLOSSARY_TYPE);
    fill(g.pairs, {{"a", "1"}, {"b", "2"}, {"b", "3"}, {"b", "4"}, {"c", "5"}});
    g.pairs.sort();
    const pairT key("b", nullptr, nullptr, 0);
    EXPECT_EQ(g.pairs.lowerBound(key), 1);
    EXPECT_EQ(g.pairs.upperBound(key), 4);
    EXPECT_EQ(g.pairs.lowerBound(pairT("0", nullptr, nullptr, 0)), 0);
    EXPECT_EQ(g.pairs.lowerBound(pairT("d", nullptr, nullptr, 0)), 5);
}

// With true, addPair inserts in sorted position after entries that compare equal, and current
// follows the new entry. An empty short form is refused and the count stays at 3.
TEST(PairCollection, AddSortedInsertsAfterEqualEntries) {
    glossaryT g;
    g.setType(PICK_GLOSSARY_TYPE);
    ASSERT_TRUE(g.pairs.addPair(true, "b", "first", "", 0));
    ASSERT_TRUE(g.pairs.addPair(true, "a", "x", "", 0));
    ASSERT_TRUE(g.pairs.addPair(true, "b", "second", "", 0));
    EXPECT_EQ(g.pairs.current(), 2);
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"x", "first", "second"}));
    EXPECT_FALSE(g.pairs.addPair(true, "", "refused", "", 0));
    EXPECT_EQ(g.pairs.count(), 3);
}

// The empty display form is stored as null, and displayText falls back to the long form; findPair
// still matches when given "" for the display form.
TEST(PairCollection, EmptyDisplayFormIsStoredAsNone) {
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    ASSERT_TRUE(g.pairs.addPair(true, "brb", "be right back", "", 0));
    const pairT* p = g.pairs.currentPair();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->displayForm(), nullptr);
    EXPECT_STREQ(p->displayText(), "be right back");
    int index = -1;
    EXPECT_TRUE(g.pairs.findPair("brb", "be right back", "", 0, index));
}

// A collection never given a comparison throws std::logic_error from both bound search and sort,
// with these exact messages.
TEST(PairCollection, ComparisonMustBeSet) {
    pairCollectionT c;
    c.appendPair("a", "b", "", 0);
    try {
        c.lowerBound(pairT("a", nullptr, nullptr, 0));
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ComparePairs undefined");
    }
    try {
        c.sort();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "QuickCompare undefined");
    }
}

// Delete and modify match all four fields. A failed delete leaves current at -1, and a successful
// one leaves it at the removed position (1). The long form hook receives each long form the
// collection lets go: "two" from the delete and "three" from the modify, but nothing from the
// failed modify.
TEST(PairCollection, DeleteAndModifyFindTheExactEntry) {
    glossaryT g;
    g.setType(PICK_GLOSSARY_TYPE);
    fill(g.pairs, {{"p", "one"}, {"p", "two", "2"}, {"p", "three"}});
    g.pairs.sort();
    std::vector<std::string> released;
    pairCollectionT::setLongFormHook([&released](const char* lf) { released.emplace_back(lf); });

    EXPECT_FALSE(g.pairs.deletePair("p", "two", "", 0));  // display form differs
    EXPECT_EQ(g.pairs.current(), -1);
    EXPECT_TRUE(g.pairs.deletePair("p", "two", "2", 0));
    EXPECT_EQ(g.pairs.current(), 1);
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"one", "three"}));

    // Key fields first, then the new long form and display form.
    EXPECT_TRUE(g.pairs.modifyPair("p", "three", "", 0, "3", "drei"));
    EXPECT_STREQ(g.pairs.at(1)->longForm(), "3");
    EXPECT_STREQ(g.pairs.at(1)->displayForm(), "drei");
    EXPECT_FALSE(g.pairs.modifyPair("p", "missing", "", 0, "x", ""));
    EXPECT_EQ(released, (std::vector<std::string>{"two", "three"}));
    pairCollectionT::setLongFormHook({});
}

// Moves act only among entries with the same short form: Top and Bottom go to the ends of that
// run, Up and Down swap with a neighbour in it, and current follows the moved entry. A lone entry
// such as "a" at 0 cannot move, and an unknown short form moves nothing.
TEST(PairCollection, MoveWithinRunOnly) {
    glossaryT g;
    g.setType(PICK_GLOSSARY_TYPE);
    fill(g.pairs, {{"a", "solo"}, {"b", "1"}, {"b", "2"}, {"b", "3"}, {"c", "other"}});
    g.pairs.sort();
    // Above "b 1" is "a": a different short form, nothing moves.
    EXPECT_FALSE(g.pairs.movePair(moveDirectionT::Up, "b", "1", "", 0));
    EXPECT_FALSE(g.pairs.canMoveUp(1));
    EXPECT_TRUE(g.pairs.canMoveDown(1));
    EXPECT_FALSE(g.pairs.canMove(0));
    EXPECT_TRUE(g.pairs.movePair(moveDirectionT::Bottom, "b", "1", "", 0));
    EXPECT_EQ(g.pairs.current(), 3);
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"solo", "2", "3", "1", "other"}));
    EXPECT_TRUE(g.pairs.movePair(moveDirectionT::Up, "b", "1", "", 0));
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"solo", "2", "1", "3", "other"}));
    EXPECT_TRUE(g.pairs.movePair(moveDirectionT::Top, "b", "3", "", 0));
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"solo", "3", "2", "1", "other"}));
    EXPECT_FALSE(g.pairs.movePair(moveDirectionT::Down, "zz", "1", "", 0));
}

// Snippets collapse entries that share a short form and include index to the first, leaving
// list/a, list/a from include 1 and other/a. Picks drop only entries equal in every field, so the
// second plain list/a goes even though b sorts between them, while the variants with a display
// form or another include index stay.
TEST(PairCollection, RemoveDuplicatesStrictAndByShortForm) {
    const std::vector<entry> entries = {
        {"list", "a"}, {"list", "b"}, {"list", "a"}, {"list", "a", "shown"}, {"list", "a", "", 1}, {"other", "a"},
    };
    {
        glossaryT snippets;
        snippets.setType(SNIPPET_GLOSSARY_TYPE);
        fill(snippets.pairs, entries);
        snippets.pairs.sort();
        snippets.pairs.removeDuplicates(removesDuplicatesStrictly(SNIPPET_GLOSSARY_TYPE));
        EXPECT_EQ(longForms(snippets.pairs), (std::vector<std::string>{"a", "a", "a"}));
        EXPECT_EQ(snippets.pairs.at(1)->includeIndex(), 1);
    }
    {
        glossaryT picks;
        picks.setType(PICK_GLOSSARY_TYPE);
        fill(picks.pairs, entries);
        picks.pairs.sort();
        picks.pairs.removeDuplicates(removesDuplicatesStrictly(PICK_GLOSSARY_TYPE));
        ASSERT_EQ(picks.pairs.count(), 5);
        EXPECT_EQ(longForms(picks.pairs), (std::vector<std::string>{"a", "b", "a", "a", "a"}));
        EXPECT_STREQ(picks.pairs.at(2)->displayForm(), "shown");
    }
}

// sortByText orders by display text ignoring case. "Alpha" and "gamma", shown as "ALPHA", tie and
// stay in append order, and beta comes last; resetTags then zeroes every tag.
TEST(PairCollection, SortByTextAndTags) {
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, {{"x", "beta"}, {"y", "Alpha"}, {"z", "gamma", "ALPHA"}});
    g.pairs.sortByText();
    EXPECT_EQ(longForms(g.pairs), (std::vector<std::string>{"Alpha", "gamma", "beta"}));
    g.pairs.resetTags();
    for (const pairT* p : g.pairs.items()) EXPECT_EQ(p->tag, 0u);
}

// Matching is by address, not text. Any pointer into a stored long form's bytes, terminator
// included, maps to its index, and an equal string stored elsewhere gives -1.
TEST(PairCollection, FindByLongFormAddress) {
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, {{"ab", "first"}, {"cd", "second"}});
    const char* second = g.pairs.at(1)->longForm();
    EXPECT_EQ(g.pairs.findByLongFormAddress(second), 1);
    EXPECT_EQ(g.pairs.findByLongFormAddress(second + 6), 1);  // the terminating zero belongs to it
    EXPECT_EQ(g.pairs.findByLongFormAddress(g.pairs.at(0)->longForm() + 2), 0);
    const char other[] = "second";
    EXPECT_EQ(g.pairs.findByLongFormAddress(other), -1);
}

// The clear hook runs while the entries are still present (it sees 2). Afterwards the collection
// is empty and current is -1.
TEST(PairCollection, ClearHookSeesTheEntries) {
    int seen = -1;
    pairCollectionT::setClearHook([&seen](pairCollectionT& c) { seen = c.count(); });
    {
        glossaryT g;
        g.setType(W_N_P_GLOSSARY_TYPE);
        fill(g.pairs, {{"ab", "x"}, {"cd", "y"}});
        g.clear();
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(g.pairs.count(), 0);
        EXPECT_EQ(g.pairs.current(), -1);
    }
    pairCollectionT::setClearHook({});
}

// Once attached, the clause index follows addPair, modifyPair and deletePair without a rebuild.
// The added long form brings 2 clauses (3 becomes 5). Modifying to "short" leaves only those 2, so
// "short" contributes none, and deleting the other entry leaves 0.
TEST(PairCollection, AttachedClauseIndexFollowsChanges) {
    glossaryT g;
    g.setType(W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, {{"ab", "one two three four five."}});
    g.buildClauses({2, 4});
    g.sortClauses();
    g.attachClauses();
    EXPECT_EQ(g.clauseCount(), 3);
    ASSERT_TRUE(g.pairs.addPair(true, "cd", "alpha beta gamma delta", "", 0));
    EXPECT_EQ(g.clauseCount(), 5);
    ASSERT_TRUE(g.pairs.modifyPair("ab", "one two three four five.", "", 0, "short", ""));
    EXPECT_EQ(g.clauseCount(), 2);
    ASSERT_TRUE(g.pairs.deletePair("cd", "alpha beta gamma delta", "", 0));
    EXPECT_EQ(g.clauseCount(), 0);
}

// After move(0, 2) the include sits at 2 with its color. The entry added with 0, now at index 0,
// is deleted, so no shell is left and shellName is empty.
TEST(IncludeList, ShellAndMoves) {
    includeListT list;
    list.add("/tmp/inc1.xglo", 1, false, false, 1);
    list.add("/tmp/shell.xglo", 0, false, false, 2);
    list.add("/tmp/shell.xglo", 1, false, false, 3);  // a file may be shell and include at once
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(list.hasOneShell());
    EXPECT_EQ(list.shellName(), "/tmp/shell.xglo");
    list.move(0, 2);
    EXPECT_EQ(list.path(2), "/tmp/inc1.xglo");
    EXPECT_EQ(list.item(2).color, 1u);
    list.deleteAt(0);
    EXPECT_FALSE(list.hasOneShell());
    EXPECT_EQ(list.shellName(), "");
}

// The display name drops the folder and extension and capitalizes the first letter. ownIndex stays
// -1 until the glossary's own file joins the hierarchy, after the shields file, at 1; that own
// entry does not raise the include count. The two addToIncludesOnly calls raise the count by one
// only.
TEST(Glossary, DisplayNameAndOwnIndex) {
    glossaryT g("/tmp/some folder/medical terms.xglo");
    EXPECT_EQ(g.displayName(), "Medical terms");
    EXPECT_EQ(g.ownIndex(), -1);
    g.addToHierarchy("/tmp/shields.xglo", 2, true, false, 0);
    g.addToHierarchy(g.fileName, 0, false, false, 0);
    EXPECT_EQ(g.ownIndex(), 1);
    EXPECT_EQ(g.includes.count(), 1);
    g.addToIncludesOnly("/tmp/missing.xglo", 1, 5);
    g.addToIncludesOnly("/tmp/deep.xglo", 2, 5);
    EXPECT_EQ(g.includes.count(), 2);
    EXPECT_TRUE(g.isReadOnly());  // no such file
}

// 23 seconds read back as 22 once stored.
TEST(Glossary, TimestampAtFileTimePrecision) {
    glossaryT g;
    g.setTimestamp(toDateTime({2026, 12, 10, 17, 44, 23}));
    EXPECT_EQ(toCivil(g.timestamp()).second, 22);
}

}  // namespace
}  // namespace tes
