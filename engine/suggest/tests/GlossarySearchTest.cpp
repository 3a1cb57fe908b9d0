/*
 * Exercises the suggest searches addWords, addPhrases, addSingles and refineInto on small
 * glossaries from the test helpers. Each test checks which entries reach a rankedPairListT, in
 * what order, and with what rank, kind and flags. Each search appends to a list that starts empty
 * with the typed text as its key, and takes a searchIndexT that builds per-glossary tables on
 * demand. A seeded random test compares addWords and addPhrases with plainWords and plainPhrases,
 * single passes in glossary order that fix the expected result. Refinement tests run one search
 * first and then narrow its list for a longer typed string.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "engine/suggest/GlossarySearch.h"
#include "engine/suggest/tests/TestGlossaries.h"

namespace tes::engine {
namespace {

using test::testEntry;
using test::shortForms;
using test::texts;
using strings = std::vector<std::string>;

// Every list in these tests starts empty with the typed text as its key; refineInto sets the key
// itself, as RefineTest checks.
rankedPairListT keyed(std::string_view key) {
    rankedPairListT list;
    list.key = key;
    return list;
}

// --- words ---------------------------------------------------------------------------------------

class WordSearchTest : public ::testing::Test {
protected:
    // Words sit under their one-letter short form; "t" mixes case, a parenthesized form and an
    // accented form, and the two-letter "th" entry is a phrase that word search leaves out.
    std::unique_ptr<glossaryT> g = test::wordsAndPhrases({
        {"t", "the"}, {"t", "The"}, {"t", "then"}, {"t", "thanks"}, {"t", "to"}, {"t", "tooth"}, {"t", "tenth"},
        {"t", "(that)"}, {"t", "th\xE9"},  // thé: folds to "the" but sorts before it
        {"a", "another"}, {"th", "thanks a lot"},
    });
    // Shared by all searches of a test; tableFor builds the per-glossary table and rebuilds it
    // when the glossary grows, as SearchMasksFollowTheGlossary shows.
    searchIndexT index;
};

TEST_F(WordSearchTest, PrefixMatchesFirstThenSubsequences) {
    rankedPairListT list = keyed("th");
    addWords(*g, "th", false, index, list);
    // Prefix matches in glossary order (equal rank, equal short forms), then the other words of the
    // letter as subsequences: "tenth" and "tooth" both match the h at position 4.
    EXPECT_EQ(texts(list), (strings{"thanks", "(that)", "th\xE9", "the", "The", "then", "tenth", "tooth"}));
    EXPECT_EQ(list.entries[0].kind, rowkind::Word);
    EXPECT_EQ(list.entries[0].rank, prefixRank(2));
    // tenth matches t at 0 and h at 4, so it gets bits 0 and 4; prefixRank(2) sets bits 0 and 1
    // and so ranks every prefix match above it.
    EXPECT_EQ(list.entries[6].rank, rankBit(0) | rankBit(4));
}

TEST_F(WordSearchTest, PrefixOnlyTakesNoSubsequences) {
    rankedPairListT list = keyed("the");
    addWords(*g, "the", true, index, list);
    // With prefix-only set, words lacking the folded prefix "the" stay out, so thanks, (that) and
    // every subsequence match drop.
    EXPECT_EQ(texts(list), (strings{"th\xE9", "the", "The", "then"}));
}

TEST_F(WordSearchTest, TheWordTextBeginsAtTheLetter) {
    rankedPairListT list = keyed("tha");
    addWords(*g, "tha", false, index, list);
    // wordText of "(that)" starts at the t, so it is a prefix match; no other t-word holds an a
    // after its h.
    EXPECT_EQ(texts(list), (strings{"thanks", "(that)"}));
}

TEST_F(WordSearchTest, AFullListStopsTheSearch) {
    std::vector<testEntry> entries;
    for (int i = 0; i < 150; ++i) entries.push_back({"w", "wa" + std::to_string(1000 + i)});
    entries.push_back({"w", "wxa"});  // a subsequence match that a full list leaves out
    auto big = test::wordsAndPhrases(entries);
    rankedPairListT list = keyed("wa");
    addWords(*big, "wa", false, index, list);
    // The 150 prefix matches overflow the list; the last one kept, wa1127, is the 128th in
    // glossary order, and wxa is absent.
    EXPECT_EQ(list.size(), listCapacity);
    EXPECT_EQ(texts(list).back(), "wa1127");
}

// --- phrases -------------------------------------------------------------------------------------

struct phraseCase {
    const char* typed;
    // Number of leading typed characters a short form must match exactly before the rest is
    // matched as a subsequence; a typed text no longer than this gets prefix matches only.
    int threshold;
    bool prefixOnly;
    strings expected;
};

class PhraseSearchTest : public ::testing::TestWithParam<phraseCase> {
protected:
    // Short forms place a, b and d at different positions so that prefix and subsequence ranks
    // differ; the one-character "a" is a word.
    std::unique_ptr<glossaryT> g = test::wordsAndPhrases({
        {"a", "a"}, {"ab", "ab"}, {"abcd", "a b c d"}, {"abdx", "a b d x"}, {"abd", "a b d"}, {"axbd", "a x b d"},
        {"bad", "b a d"}, {"ac", "a c"}, {"acbd", "a c b d"},
    });
    searchIndexT index;
};

TEST_P(PhraseSearchTest, FixesTheFirstCharactersAndMatchesTheRestAsASubsequence) {
    const phraseCase& c = GetParam();
    rankedPairListT list = keyed(c.typed);
    addPhrases(*g, c.typed, c.threshold, c.prefixOnly, index, list);
    // Comparing short forms checks list order as well as membership.
    EXPECT_EQ(shortForms(list), c.expected);
}

// In the "bd" case only short forms starting with the fixed b are tried, and bad matches b at 0
// and d at 2.
INSTANTIATE_TEST_SUITE_P(
    Table, PhraseSearchTest,
    ::testing::Values(
        // Threshold 2: "ab" fixed; abd (0,1,2) before abdx (same rank, longer), then abcd (0,1,3).
        phraseCase{"abd", 2, false, {"abd", "abdx", "abcd"}},
        // Threshold 1: only "a" fixed, so axbd (0,2,3) and acbd (0,2,3) come in after abcd.
        phraseCase{"abd", 1, false, {"abd", "abdx", "abcd", "acbd", "axbd"}},
        // w not longer than the threshold: prefix matches only.
        phraseCase{"abd", 3, false, {"abd", "abdx"}}, phraseCase{"abd", 1, true, {"abd", "abdx"}},
        // The one-character short form "a" is a word, never a phrase.
        // ("ab" itself expands to what is typed.) Shorter short forms first at equal rank.
        phraseCase{"ab", 1, false, {"abd", "abcd", "abdx", "acbd", "axbd"}},
        phraseCase{"bd", 1, false, {"bad"}}, phraseCase{"zz", 1, false, {}}));

TEST(PhraseSearchKindTest, ShieldEntriesHaveTheirOwnKind) {
    // The entry with 1 in its fourth field is the shield; both entries share the short form ty.
    auto g = test::wordsAndPhrases({{"ty", "thank you"}, {"ty", "ty", "", 1}}, true);
    searchIndexT index;
    rankedPairListT list = keyed("ty");
    addPhrases(*g, "ty", 1, false, index, list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.entries[0].kind, rowkind::Phrase);
    EXPECT_EQ(list.entries[1].kind, rowkind::ShieldPhrase);  // kept although it expands to what is typed
    // Each entry records the glossary it came from.
    EXPECT_EQ(list.entries[0].glossary, g.get());
}

TEST(PhraseSearchKindTest, ShortFormAndLongFormEqualToTheTypedWordIsLeftOut) {
    auto g = test::wordsAndPhrases({{"ok", "ok"}, {"ok", "okay"}});
    searchIndexT index;
    rankedPairListT list = keyed("ok");
    addPhrases(*g, "ok", 1, false, index, list);
    // The ok-to-ok entry expands to what is typed and is left out, so the single row is the okay
    // entry, which texts shows as ok.
    EXPECT_EQ(texts(list), (strings{"ok"}));
    EXPECT_EQ(list.entries[0].pair->longView(), "okay");
}

TEST(PhraseSearchKindTest, SubsequencesStillCompeteAfterAFullPrefixRun) {
    std::vector<testEntry> entries;
    // These 140 prefix matches for "ab", plus abz, already exceed listCapacity.
    for (int i = 0; i < 140; ++i) entries.push_back({"ab" + std::to_string(100000 + i), "x"});
    entries.push_back({"abz", "short prefix match past the run"});
    entries.push_back({"axb", "subsequence"});
    auto g = test::wordsAndPhrases(entries);
    searchIndexT index;
    rankedPairListT list = keyed("ab");
    addPhrases(*g, "ab", 1, false, index, list);
    EXPECT_EQ(list.size(), listCapacity);
    EXPECT_EQ(shortForms(list).front(), "abz");  // equal rank, shorter: first
    // axb matches a at 0 and b at 2, a rank below the full run of prefix matches, so it is crowded
    // out.
    for (const listEntryT& e : list.entries) EXPECT_NE(e.pair->shortView(), "axb");
}

TEST(PhraseSearchKindTest, SearchMasksFollowTheGlossary) {
    auto g = test::wordsAndPhrases({{"ab", "a b"}});
    searchIndexT index;
    // One pair, one mask; adding a pair makes the next tableFor rebuild, and the search then finds
    // axb as a subsequence.
    EXPECT_EQ(index.tableFor(*g).masks.size(), 1u);
    g->pairs.addPair(true, "axb", "a x b", "", 0);
    EXPECT_EQ(index.tableFor(*g).masks.size(), 2u);  // rebuilt: the collection grew
    rankedPairListT list = keyed("ab");
    addPhrases(*g, "ab", 1, false, index, list);
    EXPECT_EQ(shortForms(list), (strings{"ab", "axb"}));
}

// None of the three searches adds anything for a glossary without a type.
TEST(PhraseSearchKindTest, AGlossaryWithoutOrderIsPassedOver) {
    glossaryT unsorted;  // no type: no comparison
    unsorted.pairs.appendPair("ab", "a b", "", 0);
    searchIndexT index;
    rankedPairListT list = keyed("ab");
    addPhrases(unsorted, "ab", 1, false, index, list);
    addWords(unsorted, "ab", false, index, list);
    addSingles(unsorted, 'a', 3, singlesTargetT::WordList, false, list);
    EXPECT_TRUE(list.empty());
}

// --- the searches against a plain pass over the glossary -----------------------------------------

// The searches as one pass in glossary order would make them, without bounds or shells.
void plainWords(const glossaryT& g, std::string_view w, rankedPairListT& list) {
    // Words are the entries whose short form is the single first typed character, kept in glossary
    // order.
    std::vector<const pairT*> words;
    for (const pairT* p : g.pairs.items())
        if (p->shortView().size() == 1 && p->shortView().front() == w.front()) words.push_back(p);
    // Marks prefix matches so the subsequence pass does not add them twice.
    std::vector<bool> taken(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Folded prefix test on the text from the word's letter onward, as in
        // TheWordTextBeginsAtTheLetter.
        if (!startsWithFolded(wordText(*words[i]), w)) continue;
        taken[i] = true;
        list.insert(listEntryT::make(words[i], rowkind::Word, prefixRank(w.size()), 0, &g));
        // A full list after a prefix match ends the whole search, subsequence pass included.
        if (list.full()) return;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (taken[i]) continue;
        // subsequenceRank yields no value when w is not a subsequence; every word not taken is
        // tried.
        if (const auto rank = subsequenceRank(wordText(*words[i]), w))
            list.insert(listEntryT::make(words[i], rowkind::Word, *rank, 0, &g));
    }
}

// t is the threshold: how many leading characters a short form must share exactly with w in the
// subsequence pass.
void plainPhrases(const glossaryT& g, std::string_view w, std::size_t t, rankedPairListT& list) {
    const auto& items = g.pairs.items();
    std::vector<bool> taken(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view s = items[i]->shortView();
        // One-character short forms are words, and the prefix test here is exact, not folded.
        if (s.size() < 2 || !s.starts_with(w)) continue;
        // A full list ends only this prefix pass; subsequence candidates still go to insert
        // afterwards.
        if (list.full()) break;
        taken[i] = true;
        list.insert(listEntryT::make(items[i], rowkind::Phrase, prefixRank(w.size()), 0, &g));
    }
    // When w is no longer than t, all of w is fixed, so only prefix matches count.
    if (w.size() <= t) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view s = items[i]->shortView();
        // For w "abd" and t 2, a candidate must start with "ab": abcd qualifies, axbd does not.
        if (s.size() < 2 || taken[i] || !s.starts_with(w.substr(0, t))) continue;
        if (const auto rank = subsequenceRank(s, w))
            list.insert(listEntryT::make(items[i], rowkind::Phrase, *rank, 0, &g));
    }
}

// Pointer and rank per row, so the comparison checks the same pairs in the same order with the
// same ranks.
std::vector<std::pair<const pairT*, rankT>> rows(const rankedPairListT& list) {
    std::vector<std::pair<const pairT*, rankT>> out;
    for (const listEntryT& e : list.entries) out.emplace_back(e.pair, e.rank);
    return out;
}

TEST(SearchEquivalenceTest, WordsAndPhrasesMatchAPlainPassInGlossaryOrder) {
    // Few letters, so that lists fill and many entries tie.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> letter(0, 4);
    std::uniform_int_distribution<int> length(2, 7);
    auto randomText = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += static_cast<char>('a' + letter(rng));
        return text;
    };
    std::vector<testEntry> entries;
    // Each round adds a word and a phrase, and every fifth round duplicates that phrase, giving
    // far more than listCapacity entries per first letter.
    for (int i = 0; i < 3000; ++i) {
        std::string word = randomText(length(rng));
        if (i % 7 == 0) word[0] = static_cast<char>(word[0] - 32);  // capitals sort among their words
        if (i % 11 == 0) word = "(" + word;                         // the letter further in
        // The word's short form is its first letter in lower case, taken after a leading
        // parenthesis.
        entries.push_back({std::string(1, static_cast<char>(std::tolower(word[word[0] == '(' ? 1 : 0]))), word});
        entries.push_back({randomText(length(rng)), "phrase"});
        if (i % 5 == 0) entries.push_back(entries.back());  // duplicates
    }
    auto g = test::wordsAndPhrases(entries);
    searchIndexT index;
    for (int trial = 0; trial < 400; ++trial) {
        // Typed length cycles through 2 to 5 and the threshold through 1 to 3, so thresholds meet
        // texts shorter than, equal to and longer than themselves.
        const std::string w = randomText(2 + trial % 4);
        const int t = 1 + trial % 3;
        SCOPED_TRACE(w + " threshold " + std::to_string(t));
        rankedPairListT got = keyed(w), want = keyed(w);
        addWords(*g, w, false, index, got);
        plainWords(*g, w, want);
        EXPECT_EQ(rows(got), rows(want));
        got = keyed(w);
        want = keyed(w);
        addPhrases(*g, w, t, false, index, got);
        plainPhrases(*g, w, static_cast<std::size_t>(t), want);
        EXPECT_EQ(rows(got), rows(want));
    }
}

// --- singles -------------------------------------------------------------------------------------

struct singlesCase {
    char typed;
    // Most entries the search may add; 0 adds none.
    int limit;
    singlesTargetT target;
    bool inPhraseTable;
    strings expected;  // long forms
};

class SinglesTest : public ::testing::TestWithParam<singlesCase> {
protected:
    // The letter i holds an uppercase I, a lowercase i and longer words; the digit 2 holds only
    // words.
    std::unique_ptr<glossaryT> singles = test::makeGlossary(
        glossaryTypeT::SINGLES_GLOSSARY_TYPE,
        {{"i", "I"}, {"i", "i"}, {"i", "information"}, {"i", "into"}, {"i", "it"}, {"2", "two"}, {"2", "second"}});
};

TEST_P(SinglesTest, TakesTheClassesOfItsTableUpToTheLimit) {
    const singlesCase& c = GetParam();
    rankedPairListT list;
    addSingles(*singles, c.typed, c.limit, c.target, c.inPhraseTable, list);
    strings got;
    for (const listEntryT& e : list.entries) {
        got.emplace_back(e.pair->longView());
        EXPECT_EQ(e.kind, rowkind::Single);
        // Every single row has kind Single and rank 0, whatever its position.
        EXPECT_EQ(e.rank, 0u);
    }
    EXPECT_EQ(got, c.expected);
}

using T = singlesTargetT;
INSTANTIATE_TEST_SUITE_P(Table, SinglesTest,
                         ::testing::Values(singlesCase{'i', 3, T::WordList, false, {"I", "information", "into"}},
                                           singlesCase{'i', 9, T::WordList, false, {"I", "information", "into", "it"}},
                                           singlesCase{'i', 3, T::PhraseList, false, {"i"}},
                                           singlesCase{'i', 3, T::WordList, true, {}},
                                           singlesCase{'i', 2, T::PhraseList, true, {"I", "i"}},
                                           singlesCase{'2', 3, T::WordList, true, {"two", "second"}},
                                           singlesCase{'2', 3, T::PhraseList, false, {}},
                                           singlesCase{'i', 0, T::WordList, false, {}},
                                           singlesCase{'q', 3, T::WordList, false, {}}));

// --- refinement ----------------------------------------------------------------------------------

class RefineTest : public ::testing::Test {
protected:
    // Three words, three phrases and one shield phrase under "thz", built with the second argument
    // true as in the shield test.
    std::unique_ptr<glossaryT> g = test::wordsAndPhrases({
        {"t", "thanks"}, {"t", "tooth"}, {"t", "then"},           // words
        {"thx", "thanks"}, {"tihx", "this x"}, {"tx", "t x"},     // phrases
        {"thz", "shield", "", 1},                                 // shield phrase
    }, true);
    searchIndexT index;

    // Runs a word search for w, or a phrase search with threshold 1.
    rankedPairListT listFor(std::string_view w, bool words) {
        rankedPairListT list = keyed(w);
        if (words)
            addWords(*g, w, false, index, list);
        else
            addPhrases(*g, w, 1, false, index, list);
        return list;
    }
};

TEST_F(RefineTest, KeepsWordsThatStillMatchWithTheirNewRank) {
    const rankedPairListT before = listFor("th", true);
    EXPECT_EQ(texts(before), (strings{"thanks", "then", "tooth"}));
    rankedPairListT after;
    // The arguments after the typed text are the threshold, whether every entry may be refined
    // rather than only those flagged KeptByRefinement, and prefix-only.
    refineInto(before, after, "tha", 1, true, false);
    EXPECT_EQ(after.key, "tha");
    EXPECT_EQ(texts(after), (strings{"thanks"}));
    refineInto(before, after, "tth", 1, true, false);
    EXPECT_EQ(texts(after), (strings{"tooth"}));
    refineInto(before, after, "thn", 1, true, false);
    EXPECT_EQ(texts(after), (strings{"thanks", "then"}));
    // thn in thanks gives t at 0, h at 1 and n at 3, so the two prefix bits plus bit 3; then
    // matches at the same positions.
    EXPECT_EQ(after.entries[0].rank, prefixRank(2) | rankBit(3));
    EXPECT_NE(after.entries[0].flags & rowflag::KeptByRefinement, 0u);
    refineInto(before, after, "thn", 1, true, true);  // prefix-only
    EXPECT_TRUE(after.empty());
}

TEST_F(RefineTest, PhrasesKeepTheFixedCharactersAndShieldsTheirPrefix) {
    const rankedPairListT before = listFor("th", false);
    EXPECT_EQ(shortForms(before), (strings{"thx", "thz", "tihx"}));
    rankedPairListT after;
    refineInto(before, after, "thx", 1, true, false);
    // With one fixed character, tihx still matches t, h and x; thz has no x.
    EXPECT_EQ(shortForms(after), (strings{"thx", "tihx"}));
    refineInto(before, after, "thx", 2, true, false);  // "th" fixed now
    // tihx starts with ti, not the fixed th.
    EXPECT_EQ(shortForms(after), (strings{"thx"}));
    refineInto(before, after, "thz", 1, true, false);
    EXPECT_EQ(shortForms(after), (strings{"thz"}));
    // The shield keeps its kind through refinement.
    EXPECT_EQ(after.entries[0].kind, rowkind::ShieldPhrase);
}

TEST_F(RefineTest, OnlyEntriesKeptBeforeUnlessAllAreRefined) {
    rankedPairListT before = listFor("th", false);
    before.entries[2].flags |= rowflag::KeptByRefinement;  // tihx
    rankedPairListT after;
    // Only tihx carries the flag, so thx, which also matches, is dropped.
    refineInto(before, after, "thx", 1, false, false);
    EXPECT_EQ(shortForms(after), (strings{"tihx"}));
}

TEST_F(RefineTest, SinglesContinuationsAndDigitModeListsGoAway) {
    rankedPairListT before = listFor("th", false);
    before.entries[0].kind = rowkind::Single;
    before.entries[1].kind = rowkind::Continuation;
    rankedPairListT after;
    refineInto(before, after, "thx", 1, true, false);
    EXPECT_EQ(shortForms(after), (strings{"tihx"}));
    before.digitMode = true;
    before.extended = true;
    refineInto(before, after, "thx", 1, true, false);
    // A digit-mode list yields nothing; the digit-mode flag is cleared while extended carries
    // over.
    EXPECT_TRUE(after.empty());
    EXPECT_FALSE(after.digitMode);
    EXPECT_TRUE(after.extended);
}

TEST_F(RefineTest, PickRowsMatchTheirDisplayTextFromItsFirstWordCharacter) {
    auto picks = test::makeGlossary(glossaryTypeT::PICK_GLOSSARY_TYPE,
                                    {{"colors", "red"}, {"colors", "{x}", "\"Green\""}, {"colors", "blue"}});
    rankedPairListT before;
    before.extended = true;
    for (const pairT* p : picks->pairs.items()) before.insert(listEntryT::make(p, rowkind::PickEntry, 0, 0, picks.get()));
    rankedPairListT after;
    refineInto(before, after, "g", 1, true, false);
    // g is matched folded against Green, from its first word character past the quote.
    EXPECT_EQ(texts(after), (strings{"\"Green\""}));
    refineInto(before, after, "re", 1, true, false);
    EXPECT_EQ(texts(after), (strings{"red"}));
    refineInto(before, after, "bu", 1, true, false);  // subsequence: b-l-u-e
    EXPECT_EQ(texts(after), (strings{"blue"}));
    refineInto(before, after, "bu", 1, true, true);
    // bu is no prefix of blue, so prefix-only drops it.
    EXPECT_TRUE(after.empty());
}

}  // namespace
}  // namespace tes::engine
