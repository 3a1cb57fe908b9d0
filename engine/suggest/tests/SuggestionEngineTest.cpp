// The suggestion engine driven through the typing engine, key by key, with small in-memory glossaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DefaultServices.h"
#include "engine/TypingEngine.h"
#include "engine/suggest/SuggestionEngine.h"
#include "engine/suggest/tests/TestGlossaries.h"
#include "production/KeyDef.h"

namespace tes::engine {
namespace {

using test::testEntry;
using strings = std::vector<std::string>;

// Keeps every trace event the suggestion engine emits, in order and never cleared, so a test can
// read the last one after a key.
class countingTrace final : public TraceSink {
public:
    struct event {
        std::uint32_t code;
        std::uintptr_t w;
        std::intptr_t l;
    };
    // Filled by emit; EachRefreshReportsTheListSizes reads its back entry.
    std::vector<event> events;
    void emit(std::uint32_t code, std::uintptr_t w, std::intptr_t l) override { events.push_back({code, w, l}); }
};

// The current glossary. The entries under t and h supply the word rows: after "th" the prefix
// matches are thanks, that, the, think, this and through, and together matches by subsequence,
// seven in all. The longer short forms are phrases: abd and acbd split prefix from subsequence
// matches for "ab", ok expands to itself, and 12 is all digits.
std::vector<testEntry> scenarioEntries() {
    return {
        {"t", "the"},   {"t", "that"},   {"t", "this"},    {"t", "thanks"}, {"t", "think"}, {"t", "through"},
        {"t", "to"},    {"t", "today"},  {"t", "together"}, {"h", "hello"}, {"h", "help"},
        {"thx", "thanks"}, {"tia", "thanks in advance"}, {"ty", "thank you"}, {"t1x", "test one"},
        {"abd", "a b d"}, {"acbd", "a c b d"}, {"ok", "ok"}, {"12", "twelve"},
    };
}

// The singles. t has two (to, and t itself), a has a and an, and 1 has one, so one-letter and
// digit-only words are served from here.
std::vector<testEntry> singlesEntries() {
    return {{"t", "to"}, {"t", "t"}, {"a", "a"}, {"a", "an"}, {"s", "so"}, {"1", "one"}};
}

// Five rows per table: "th" shows five of its seven words on the first page, and PageDown moves
// the offset by five.
suggestOptionsT scenarioOptions() {
    suggestOptionsT o;
    o.wordTableRows = 5;
    o.phraseTableRows = 5;
    return o;
}

class SuggestionScenario : public ::testing::Test {
protected:
    // services.suggestions lets the typing engine reach suggest on each key, and the trace
    // collects whatever suggest emits.
    SuggestionScenario() {
        glossaries.current = current.get();
        glossaries.singles = singles.get();
        services.suggestions = &suggest;
        suggest.setTrace(&trace);
    }

    // Each byte is one keystroke through the typing engine, so "\b" acts as Backspace and a string
    // updates the lists once per character.
    void type(std::string_view keys) {
        for (const char c : keys) engine.processCharacter(TypedChar::fromByte(c));
    }
    void backspace() { type("\b"); }

    // What each table shows: word rows by their long form, phrase rows by their short form (the long
    // form where there is none).
    static strings shown(const expansionListT& list, bool phrase) {
        strings out;
        for (int i = 0; i < list.rowCount(); ++i) {
            const rowViewT row = list.row(i);
            out.emplace_back(phrase && !row.shortForm.empty() ? row.shortForm : row.longForm);
        }
        return out;
    }
    strings words() const { return shown(suggest.wordList(), false); }
    strings phrases() const { return shown(suggest.phraseList(), true); }
    std::string highlighted(suggestionTableT table) const {
        const listEntryT* e = suggest.highlightedEntry(table);
        // "-" stands for no highlight, so expectations stay plain strings.
        return e == nullptr ? "-" : std::string(e->pair->displayText());
    }

    std::unique_ptr<glossaryT> current = test::wordsAndPhrases(scenarioEntries());
    std::unique_ptr<glossaryT> singles = test::makeGlossary(glossaryTypeT::SINGLES_GLOSSARY_TYPE, singlesEntries());
    FixedSuggestionGlossaries glossaries;
    countingTrace trace;
    EngineServices services;
    // Must stay declared before suggest: members are built in declaration order, and suggest's
    // initializer uses engine.context().
    TypingEngine engine{services};
    SuggestionEngine suggest{engine.context(), glossaries, scenarioOptions()};
};

// --- the lists after each key ---------------------------------------------------------------------

struct keyStep {
    // The keys are typed on top of everything earlier steps typed. The highlight fields are row
    // indexes in the visible page, -1 when nothing is highlighted.
    std::string keys;
    strings words;
    int wordHighlight;
    strings phrases;
    int phraseHighlight;
};

// The parameter is one whole sequence of steps run in a single fixture, so the steps share the
// line and the list history.
class KeyByKeyTest : public SuggestionScenario, public ::testing::WithParamInterface<std::vector<keyStep>> {};

TEST_P(KeyByKeyTest, ListsAndHighlightAfterEachKey) {
    int step = 0;
    for (const keyStep& s : GetParam()) {
        type(s.keys);
        // Traced after typing, so a failure names the step and the line including that step's
        // keys.
        SCOPED_TRACE("step " + std::to_string(step++) + " after \"" + engine.context().line() + "\"");
        EXPECT_EQ(words(), s.words);
        EXPECT_EQ(suggest.wordList().highlightedRow(), s.wordHighlight);
        EXPECT_EQ(phrases(), s.phrases);
        EXPECT_EQ(suggest.phraseList().highlightedRow(), s.phraseHighlight);
    }
}

// Worked case for the digit steps: before "3" the list is thanks, that, the, think, this, through,
// together. Digit 3 picks the third row, so the page starts at the and runs to together, while the
// one-row phrase list has no third row.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, KeyByKeyTest,
    ::testing::Values(
        // One letter: singles only (the word list takes the class-2 single, the phrase list the one
        // that expands to itself). Two letters: words by prefix, then by subsequence; phrases likewise.
        std::vector<keyStep>{
            {"t", {"to"}, 0, {"t"}, 0},
            {"h", {"thanks", "that", "the", "think", "this"}, 0, {"thx"}, 0},
            {"x", {}, -1, {"thx"}, 0},
            {" ", {}, -1, {}, -1},
        },
        // A digit that nothing matches brings the list back from its row on; Backspace restores
        // the list before it. In the phrase list the digit selects a row that does not exist: the
        // list stays empty and nothing is highlighted.
        std::vector<keyStep>{
            {"th", {"thanks", "that", "the", "think", "this"}, 0, {"thx"}, 0},
            {"3", {"the", "think", "this", "through", "together"}, 0, {}, -1},
            {"\b", {"thanks", "that", "the", "think", "this"}, 0, {"thx"}, 0},
        },
        // A digit that something matches: the matches first, then the list before it from the
        // digit's row on.
        std::vector<keyStep>{
            {"t", {"to"}, 0, {"t"}, 0},
            {"1", {"to"}, 0, {"t1x", "t"}, 0},
        },
        // An entry whose short and long form are the typed word is no suggestion.
        std::vector<keyStep>{
            {"ok", {}, -1, {}, -1},
        },
        // Backspace after the word was ended recomputes it from the line.
        std::vector<keyStep>{
            {"hel", {"hello", "help"}, 0, {}, -1},
            {" ", {}, -1, {}, -1},
            {"\b", {"hello", "help"}, 0, {}, -1},
            {"\b", {"hello", "help"}, 0, {}, -1},
        }));

// --- digits ---------------------------------------------------------------------------------------

TEST_F(SuggestionScenario, ADigitSelectsARowCountedFromTheOffset) {
    // Digits count rows from 1 and from the current offset: "3" on the unscrolled "th" list gives
    // offset 2. The key stays "th" because the digit is not part of it.
    type("th");
    type("3");
    const expansionListT& words = suggest.wordList();
    EXPECT_TRUE(words.digitMode());
    EXPECT_EQ(words.offset(), 2);
    EXPECT_EQ(words.key(), "th");
    EXPECT_EQ(highlighted(suggestionTableT::Word), "the");
    EXPECT_EQ(words.row(0).coloured, colouredCellT::None);  // no colouring in digit mode
    // A further digit moves on from there: 2 is one more row.
    type("2");
    // A second digit adds its row count less one to the offset: 2 + (2 - 1) = 3, the row of think.
    EXPECT_EQ(words.offset(), 3);
    EXPECT_EQ(highlighted(suggestionTableT::Word), "think");
    // Each Backspace undoes one digit: offset 3 back to 2, then to 0 with digit mode left.
    backspace();
    EXPECT_EQ(words.offset(), 2);
    backspace();
    EXPECT_EQ(words.offset(), 0);
    EXPECT_FALSE(words.digitMode());
}

TEST_F(SuggestionScenario, ADigitPastTheEndSelectsNothing) {
    type("th");
    ASSERT_EQ(suggest.wordList().size(), 7);
    // Digit 9 would start at offset 8 in a seven-entry list. The page empties, the offset falls
    // back to 0, and neither table has a highlighted entry.
    type("9");  // row 8 of 7 entries
    EXPECT_EQ(suggest.wordList().size(), 0);
    EXPECT_EQ(suggest.wordList().offset(), 0);
    EXPECT_EQ(suggest.highlightedEntry(suggestionTableT::Word), nullptr);
    EXPECT_EQ(suggest.highlightedEntry(suggestionTableT::Phrase), nullptr);
    // The last row itself can still be selected.
    backspace();
    type("7");
    EXPECT_EQ(highlighted(suggestionTableT::Word), "together");
    EXPECT_EQ(suggest.wordList().rowCount(), 1);
}

TEST_F(SuggestionScenario, CarriedRowsAreMarked) {
    // After "t" the phrase list held only the single t; "t1" matches t1x and carries t from row 0
    // behind it.
    type("t1");
    const rankedPairListT& list = suggest.phraseList().list();
    ASSERT_EQ(list.size(), 2);
    // The carried row is told apart by its flag and its fixed rank, and it gets no colouring.
    EXPECT_EQ(list.entries[1].flags & rowflag::CarriedByDigit, rowflag::CarriedByDigit);
    EXPECT_EQ(list.entries[1].rank, carriedRank);
    EXPECT_EQ(suggest.phraseList().row(1).coloured, colouredCellT::None);
}

// --- Backspace ------------------------------------------------------------------------------------

TEST_F(SuggestionScenario, BackspaceRestoresTheExactList) {
    type("th");
    // With five rows per page, PageDown from offset 0 lands on 5, showing through and together.
    suggest.navigate(suggestionTableT::Word, navigationT::PageDown);
    ASSERT_EQ(suggest.wordList().offset(), 5);
    const std::vector<listEntryT> before = suggest.wordList().list().entries;
    // "thr" keeps through (prefix) and together (subsequence), both on one page.
    type("r");
    EXPECT_EQ(words(), (strings{"through", "together"}));
    // Backspace brings back the earlier list itself: the scrolled offset 5, and the same pair
    // pointer and rank at each index.
    backspace();
    EXPECT_EQ(suggest.wordList().offset(), 5);
    EXPECT_EQ(words(), (strings{"through", "together"}));
    ASSERT_EQ(suggest.wordList().list().entries.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(suggest.wordList().list().entries[i].pair, before[i].pair);
        EXPECT_EQ(suggest.wordList().list().entries[i].rank, before[i].rank);
    }
}

TEST_F(SuggestionScenario, BackspaceWithoutHistoryRecomputes) {
    // Typing "tho" and then two Backspaces walks back through the history to "t".
    type("tho");
    backspace();
    backspace();  // "t": the history still holds t, th
    EXPECT_EQ(words(), (strings{"to"}));
    // The third Backspace leaves an empty word: both lists are empty and the history depth is 0.
    backspace();  // empty word: nothing below the "t" list
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(phrases().empty());
    EXPECT_EQ(suggest.wordList().historyDepth(), 0);
}

// --- settings -------------------------------------------------------------------------------------

TEST_F(SuggestionScenario, WordsWaitForTheMinimumLetters) {
    // With a three-letter minimum, "th" gives no words. "tha" gives thanks and that, the only long
    // forms holding t, h, a in order.
    suggestOptionsT o = scenarioOptions();
    o.minLettersForWordSuggestion = 3;
    suggest.setOptions(o);
    type("th");
    EXPECT_TRUE(words().empty());
    type("a");
    EXPECT_EQ(words(), (strings{"thanks", "that"}));
}

TEST_F(SuggestionScenario, AHiddenWordTableGetsNoWords) {
    // With the word table hidden and given no rows, the one-letter single is still kept and
    // highlighted, but two letters bring no word entries.
    suggestOptionsT o = scenarioOptions();
    o.wordTableVisible = false;
    o.wordTableRows = 0;
    suggest.setOptions(o);
    type("t");
    EXPECT_EQ(suggest.wordList().size(), 1);  // the single is still there for a word marker
    EXPECT_EQ(highlighted(suggestionTableT::Word), "to");
    type("h");
    EXPECT_EQ(suggest.wordList().size(), 0);
}

TEST_F(SuggestionScenario, APhraseTableWithoutRowsTakesPrefixMatchesOnly) {
    // With no phrase rows only prefix matches are taken: "ab" gets abd but not acbd. Once the rows
    // are set back to five, refreshAdvice recomputes and adds acbd as a subsequence match.
    suggestOptionsT o = scenarioOptions();
    o.phraseTableRows = 0;
    suggest.setOptions(o);
    type("ab");
    EXPECT_EQ(test::shortForms(suggest.phraseList().list()), (strings{"abd"}));
    suggest.setTableRows(5, 5);
    suggest.refreshAdvice();
    EXPECT_EQ(test::shortForms(suggest.phraseList().list()), (strings{"abd", "acbd"}));
}

TEST_F(SuggestionScenario, DisplaySinglesInThePhraseTable) {
    // With singles shown in the phrase table, "a" leaves the word list empty and shows both
    // singles by their short form a.
    suggestOptionsT o = scenarioOptions();
    o.displaySinglesInPhraseTable = true;
    suggest.setOptions(o);
    type("a");
    EXPECT_EQ(words(), strings{});
    EXPECT_EQ(phrases(), (strings{"a", "a"}));  // "a" itself, and "an" by its short form
}

// --- highlight rules ------------------------------------------------------------------------------

class PhraseExpanderScenario : public SuggestionScenario {
protected:
    // Every test of this fixture runs with phraseExpandersPresent, which ties the phrase highlight
    // to a fully typed short form.
    PhraseExpanderScenario() {
        suggestOptionsT o = scenarioOptions();
        o.phraseExpandersPresent = true;
        suggest.setOptions(o);
    }
};

TEST_F(PhraseExpanderScenario, APhraseStaysHighlightedOnlyWhenItsShortFormIsTyped) {
    // "th" shows thx without a highlight; "thx" completes it and highlights its long form. After "
    // t" the single t is highlighted though nothing was completed.
    type("th");
    EXPECT_EQ(phrases(), (strings{"thx"}));
    EXPECT_EQ(suggest.phraseList().highlightedRow(), -1);
    EXPECT_EQ(highlighted(suggestionTableT::Word), "thanks");  // the word table is not concerned
    type("x");
    EXPECT_EQ(highlighted(suggestionTableT::Phrase), "thanks");
    // Singles and other kinds keep the highlight.
    type(" t");
    EXPECT_EQ(highlighted(suggestionTableT::Phrase), "t");
}

TEST_F(PhraseExpanderScenario, NoHighlightForALetterAfterAnApostrophe) {
    // After "it's" the word is the letter after the apostrophe: the single so is shown but not
    // highlighted. The same letter after a space is highlighted.
    type("it's");
    EXPECT_EQ(words(), (strings{"so"}));
    EXPECT_EQ(suggest.wordList().highlightedRow(), -1);
    type(" s");
    EXPECT_EQ(highlighted(suggestionTableT::Word), "so");
}

TEST_F(PhraseExpanderScenario, NoPhraseHighlightForDigitsOnly) {
    // "1" highlights the single one in the word table. "12" types the phrase's short form in full,
    // yet the phrase stays unhighlighted because the word has only digits.
    type("1");
    EXPECT_EQ(words(), (strings{"one"}));
    EXPECT_EQ(highlighted(suggestionTableT::Word), "one");
    type("2");  // the phrase "12" is typed completely, but the word is digits only
    EXPECT_EQ(phrases(), (strings{"12"}));
    EXPECT_EQ(suggest.phraseList().highlightedRow(), -1);
}

TEST_F(PhraseExpanderScenario, DigitModeKeepsTheSelectedPhrase) {
    // Neither abd nor acbd is complete, so there is no highlight. Digit 2 selects acbd, and digit
    // mode highlights it regardless.
    type("ab");  // abd, acbd: neither typed completely
    EXPECT_EQ(suggest.phraseList().highlightedRow(), -1);
    type("2");
    EXPECT_TRUE(suggest.phraseList().digitMode());
    EXPECT_EQ(highlighted(suggestionTableT::Phrase), "a c b d");
}

TEST_F(SuggestionScenario, WithoutPhraseExpandersTheFirstRowIsAlwaysHighlighted) {
    // Without phrase expanders the one phrase row, thx, is highlighted and shows its long form.
    type("th");
    EXPECT_EQ(highlighted(suggestionTableT::Phrase), "thanks");
}

// --- navigation, RefreshAdvice, glossary changes ---------------------------------------------------

TEST_F(SuggestionScenario, NavigationMovesBothTables) {
    // Next moves from thanks to that, and the one-row phrase list wraps onto its only row. Two
    // Previous steps go to thanks, then wrap to this, the last of the five visible rows, not to
    // together further down.
    type("th");
    suggest.navigateBoth(navigationT::Next);
    EXPECT_EQ(highlighted(suggestionTableT::Word), "that");
    EXPECT_EQ(highlighted(suggestionTableT::Phrase), "thanks");  // one row: wraps onto itself
    suggest.navigateBoth(navigationT::Previous);
    suggest.navigateBoth(navigationT::Previous);
    EXPECT_EQ(highlighted(suggestionTableT::Word), "this");
    // highlightRow takes a page row, so 2 is the. The phrase table has no row 1, so that call
    // returns false.
    EXPECT_TRUE(suggest.highlightRow(suggestionTableT::Word, 2));
    EXPECT_EQ(highlighted(suggestionTableT::Word), "the");
    EXPECT_FALSE(suggest.highlightRow(suggestionTableT::Phrase, 1));
}

TEST_F(SuggestionScenario, RefreshAdviceKeepsTheHighlightedEntry) {
    type("th");
    // thaw sorts between that and the. After refreshAdvice, think has moved from row 3 to row 4
    // and is still highlighted.
    suggest.highlightRow(suggestionTableT::Word, 3);  // think
    current->pairs.addPair(true, "t", "thaw", "", 0);
    suggest.refreshAdvice();
    EXPECT_EQ(words(), (strings{"thanks", "that", "thaw", "the", "think"}));
    EXPECT_EQ(highlighted(suggestionTableT::Word), "think");
    EXPECT_EQ(suggest.wordList().highlightedRow(), 4);
    // An entry further down is brought into view.
    suggest.navigate(suggestionTableT::Word, navigationT::PageDown);
    suggest.highlightRow(suggestionTableT::Word, 2);  // together
    suggest.refreshAdvice();
    EXPECT_EQ(highlighted(suggestionTableT::Word), "together");
    EXPECT_EQ(suggest.wordList().offset(), 3);
    EXPECT_EQ(suggest.wordList().highlightedRow(), 4);
}

TEST_F(SuggestionScenario, AChangedGlossaryLeavesTheLists) {
    type("th");
    // glossaryChanged empties both lists, the highlight and the history.
    suggest.glossaryChanged(*current);
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(phrases().empty());
    EXPECT_EQ(suggest.highlightedEntry(suggestionTableT::Word), nullptr);
    // Backspace cannot bring the old rows back: the history was forgotten.
    type("a");
    backspace();
    EXPECT_EQ(words(), (strings{"thanks", "that", "the", "think", "this"}));
}

TEST_F(SuggestionScenario, AResetEmptiesBothLists) {
    // resetTypingContext on the typing engine reaches the suggestion engine and clears the lists
    // and the history in both tables.
    type("th");
    engine.resetTypingContext();
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(phrases().empty());
    EXPECT_EQ(suggest.wordList().historyDepth(), 0);
    EXPECT_EQ(suggest.phraseList().historyDepth(), 0);
}

TEST_F(SuggestionScenario, EachRefreshReportsTheListSizes) {
    type("th");
    // There is at least one event per key. The last, after "th", carries the word list size (7) in
    // w and the phrase list size (1, thx) in l.
    ASSERT_GE(trace.events.size(), 2u);
    EXPECT_EQ(trace.events.back().code, tracecode::ExpansionListStats);
    EXPECT_EQ(trace.events.back().w, 7u);
    EXPECT_EQ(trace.events.back().l, 1);
}

// --- pick lists and continuations ------------------------------------------------------------------

class fakePicks final : public PickListBuilder {
public:
    explicit fakePicks(const glossaryT& picks) : picks_(picks) {}
    int builds = 0;
    // Each build counts itself and fills the phrase list with every pick pair; only PickExpansion
    // also puts them in the word list.
    void build(const adviceInfoT& advice, rankedPairListT& wordList, rankedPairListT& phraseList) override {
        ++builds;
        for (const pairT* p : picks_.pairs.items()) {
            phraseList.insert(listEntryT::make(p, rowkind::PickEntry, 0, rowflag::KeptByRefinement, &picks_));
            if (advice.pickSubKind == subkind::PickExpansion)
                wordList.insert(listEntryT::make(p, rowkind::PickEntry, 0, rowflag::KeptByRefinement, &picks_));
        }
    }

private:
    const glossaryT& picks_;
};

class PickScenario : public SuggestionScenario {
protected:
    PickScenario() { suggest.setPickListBuilder(&builder); }
    // Hands the engine a ShowPickList advice of the given sub-kind; refresh then builds the lists
    // through the fake builder.
    void showPick(std::uint8_t subKind) {
        adviceInfoT a;
        a.kind = advice::ShowPickList;
        a.pickSubKind = subKind;
        suggest.advise(a);
        suggest.refresh();
    }
    std::unique_ptr<glossaryT> picks = test::makeGlossary(
        glossaryTypeT::PICK_GLOSSARY_TYPE, {{"colors", "red"}, {"colors", "green"}, {"colors", "grey"}});
    fakePicks builder{*picks};
};

// Typing refines the pick rows: g keeps green and grey, ge keeps both, and gey keeps grey. Two
// Backspaces give back the "g" list.
TEST_F(PickScenario, APickListShowsAndIsRefinedByTyping) {
    showPick(subkind::Pick);
    EXPECT_EQ(phrases(), (strings{"red", "green", "grey"}));
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(suggest.phraseList().list().extended);
    type("g");
    EXPECT_EQ(phrases(), (strings{"green", "grey"}));
    type("e");
    EXPECT_EQ(phrases(), (strings{"green", "grey"}));
    type("y");
    EXPECT_EQ(phrases(), (strings{"grey"}));
    backspace();
    backspace();
    EXPECT_EQ(phrases(), (strings{"green", "grey"}));
}

TEST_F(PickScenario, PickExpansionFillsBothTables) {
    showPick(subkind::PickExpansion);
    EXPECT_EQ(words(), (strings{"red", "green", "grey"}));
}

TEST_F(PickScenario, RefreshAdviceBuildsThePickAgainButEmptiesAQuickPick) {
    // refreshAdvice builds a plain pick again (builds 2, three rows). A quick pick is built once
    // by showPick (builds 3); refreshAdvice does not build it again and leaves the phrase list
    // empty.
    showPick(subkind::Pick);
    suggest.refreshAdvice();
    EXPECT_EQ(builder.builds, 2);
    EXPECT_EQ(phrases().size(), 3u);
    showPick(subkind::QuickPick);
    suggest.refreshAdvice();
    EXPECT_EQ(builder.builds, 3);
    EXPECT_TRUE(phrases().empty());
}

class fakeContinuations final : public ContinuationSource {
public:
    struct call {
        std::string word;
        std::string line;
    };
    std::vector<call> calls;
    // The one row every call inserts. Its short form is empty, so shown() displays it by its long
    // form.
    pairT row{"", "goes on", nullptr, 0};
    // Records each word and context line passed in, then adds the fixed row to the phrase list.
    void suggest(std::string_view word, std::string_view contextLine, const glossaryT* current, int,
                 rankedPairListT& phraseList) override {
        calls.push_back({std::string(word), std::string(contextLine)});
        phraseList.insert(listEntryT::make(&row, rowkind::Continuation, 0, 0, current));
    }
};

TEST_F(SuggestionScenario, ContinuationsAfterAWordAndUponItsInitial) {
    fakeContinuations continuations;
    suggest.setContinuations(&continuations);
    // "to " makes two calls: one for the initial t when it was typed, and one after the space with
    // an empty word and the whole line.
    type("to ");
    ASSERT_EQ(continuations.calls.size(), 2u);
    EXPECT_EQ(continuations.calls[0].word, "t");  // upon the initial
    EXPECT_EQ(continuations.calls[1].word, "");   // after the word
    EXPECT_EQ(continuations.calls[1].line, "to ");
    EXPECT_EQ(phrases(), (strings{"goes on"}));
    // t after the space refines upon its initial again (the third call); the single t comes before
    // the continuation row.
    type("t");
    ASSERT_EQ(continuations.calls.size(), 3u);
    EXPECT_EQ(continuations.calls[2].word, "t");
    EXPECT_EQ(phrases(), (strings{"t", "goes on"}));
    type("h");  // refined away with the singles
    EXPECT_EQ(phrases(), (strings{"thx"}));

    suggestOptionsT o = scenarioOptions();
    // With refinement upon the initial off, " t" calls only once, after the space. With
    // continuations off, a further space makes no call.
    o.refineContinuationsUponInitial = false;
    suggest.setOptions(o);
    type(" t");
    EXPECT_EQ(continuations.calls.size(), 4u);  // after the space only
    o.suggestContinuations = false;
    suggest.setOptions(o);
    type(" ");
    EXPECT_EQ(continuations.calls.size(), 4u);
}

TEST_F(SuggestionScenario, AVeryLongWordAndItsBackspacesStayCheap) {
    // A word of 300 t's matches nothing. The 299 Backspaces leave "t", which is searched again and
    // gives to, and "h" then gives the five th words.
    type(std::string(300, 't'));
    EXPECT_TRUE(words().empty());
    for (int i = 0; i < 299; ++i) backspace();  // past the history's depth: recomputed
    EXPECT_EQ(words(), (strings{"to"}));
    type("h");
    EXPECT_EQ(words(), (strings{"thanks", "that", "the", "think", "this"}));
}

// --- a larger list ----------------------------------------------------------------------------------

TEST(SuggestionCapacityTest, ListsNeverHoldMoreThan128Entries) {
    // Each i adds a word (short form w, long forms wa1000 to wa1399) and a phrase whose short form
    // is that same text. So "wa1" matches all 400 in both tables, more than a list holds.
    std::vector<testEntry> entries;
    for (int i = 0; i < 400; ++i) {
        entries.push_back({"w", "wa" + std::to_string(1000 + i)});
        entries.push_back({"wa" + std::to_string(1000 + i), "phrase " + std::to_string(i)});
    }
    auto g = test::wordsAndPhrases(entries);
    FixedSuggestionGlossaries glossaries;
    glossaries.current = g.get();
    EngineServices services;
    TypingEngine engine{services};
    SuggestionEngine suggest{engine.context(), glossaries, scenarioOptions()};
    // Wired after construction here; no key is typed before this line.
    services.suggestions = &suggest;
    for (const char c : std::string("wa1")) engine.processCharacter(TypedChar::fromByte(c));
    // Both lists stop at listCapacity.
    EXPECT_EQ(suggest.wordList().size(), listCapacity);
    EXPECT_EQ(suggest.phraseList().size(), listCapacity);
    // "wa10": the lists were full, so the glossary is searched again rather than refined: the 100
    // prefix matches first, then subsequences up to the capacity.
    engine.processCharacter(TypedChar::fromByte('0'));
    // "wa10" prefix-matches exactly wa1000 to wa1099. Indices 0 to 99 share the top prefix rank,
    // and index 100 is the first, lower-ranked subsequence match.
    for (const expansionListT* list : {&suggest.wordList(), &suggest.phraseList()}) {
        ASSERT_EQ(list->size(), listCapacity);
        EXPECT_EQ(list->list().entries[99].rank, prefixRank(4));
        EXPECT_LT(list->list().entries[100].rank, prefixRank(4));
    }
}

}  // namespace
}  // namespace tes::engine
