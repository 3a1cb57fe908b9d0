// The expander behind the typing engine: what a typed short form and an expander key produce, the
// expander-key rules, automatic spacing and capitals per typed character, typo corrections and the
// expansions started without a key.
#include "engine/expand/tests/ExpanderFixture.h"

namespace tes::engine {
namespace {

using test::ExpanderFixture;
using test::Production;

// ---------------------------------------------------------------- composition

struct ComposeCase {
    // The short form as typed. Its capitals decide the case of the long form, so "thx", "Thx" and
    // "THX" give three different results for the same entry.
    const char* typed;
    const char* longForm;
    std::uint32_t flags;
    bool capsLock;
    // How many characters the production erases before its text. Only the part of the typed short
    // form that differs from the long form is erased.
    int backspaces;
    const char* text;
    const char* client;
};

// Each table row runs the same sequence in a fresh fixture, so no state carries from one row to
// the next.
class Composition : public ExpanderFixture, public ::testing::WithParamInterface<ComposeCase> {};

// The row is set after the short form is typed and before the marker key. Example: "thx" to
// "thanks" keeps "th", erases the "x" with 1 backspace, and produces "anks" plus the automatic
// space. With Caps Lock on, or with a case flag, all 3 typed characters are erased and the whole
// long form is produced again.
TEST_P(Composition, ShortFormThenWordMarker) {
    const ComposeCase& c = GetParam();
    type(c.typed);
    highlights.word = row(entry(c.typed, c.longForm), expansionkind::Word, c.flags);
    locks.capsLock = c.capsLock;
    // type() returns true when the engine swallows the key instead of letting it reach the client.
    EXPECT_TRUE(type("]")) << "the marker is swallowed";
    // A Production holds the backspace count, then the text that follows it.
    EXPECT_EQ(lastProduction(), (Production{c.backspaces, c.text}));
    EXPECT_EQ(clientText, c.client);
}

// "mr" to "Mr." erases 2, because "m" and "M" differ. "Ab" to "&#x3B1;bc" erases both typed
// characters and gives the reference the capital form "&#x391;". "e.g." gets one space and "et
// cetera." gets two. {NoSpacing}, a trailing {Enter} and a long form made only of a command get no
// space. The {Enter} lies outside the String block and reaches the client as "\r".
INSTANTIATE_TEST_SUITE_P(
    Table, Composition,
    ::testing::Values(
        ComposeCase{"thx", "thanks", 0, false, 1, "{String}anks {/String}", "thanks "},
        ComposeCase{"Thx", "thanks", 0, false, 1, "{String}anks {/String}", "Thanks "},
        ComposeCase{"THX", "thanks", 0, false, 1, "{String}ANKS {/String}", "THANKS "},
        ComposeCase{"thx", "thanks", 0, true, 3, "{String}THANKS {/String}", "THANKS "},
        ComposeCase{"thx", "thanks", entryflag::Capitalize, false, 3, "{String}Thanks {/String}", "Thanks "},
        ComposeCase{"thx", "thanks", entryflag::AllCapitals, false, 3, "{String}THANKS {/String}", "THANKS "},
        ComposeCase{"thx", "thx", 0, false, 0, "{String} {/String}", "thx "},
        // A long form that begins with a command is never capitalized; with no content it can be in capitals.
        ComposeCase{"Pst", "{Paste}pasted", 0, false, 3, "{Paste}pasted{String} {/String}", "{Paste}pasted "},
        ComposeCase{"PST", "{Paste}pasted", 0, false, 3, "{Paste}PASTED{String} {/String}", "{Paste}PASTED "},
        // A command with content keeps every letter as it is.
        ComposeCase{"SIG", "{PasteText}best{/PasteText}", 0, false, 3, "{PasteText}best{/PasteText}{String} {/String}",
                    "best "},
        // The case of a "&#x...;" character is carried as that character.
        ComposeCase{"Ab", "&#x3B1;bc", 0, false, 2, "{String}&#x391;bc {/String}", "&#x391;bc "},
        ComposeCase{"AB", "&#x3B1;bc", 0, false, 2, "{String}&#x391;BC {/String}", "&#x391;BC "},
        // Spaces after the production: the spacing rule on its last character.
        ComposeCase{"eg", "e.g.", 0, false, 1, "{String}.g. {/String}", "e.g. "},
        ComposeCase{"etc", "et cetera.", 0, false, 1, "{String} cetera.  {/String}", "et cetera.  "},
        ComposeCase{"mr", "Mr.", 0, false, 2, "{String}Mr. {/String}", "Mr. "},
        ComposeCase{"ns", "no space{NoSpacing}", 0, false, 1, "{String}o space{/String}", "no space"},
        ComposeCase{"sal", "Hi{Enter}", 0, false, 3, "{String}Hi{/String}{Enter}", "Hi\r"},
        ComposeCase{"cc", "{Ctrl c}", 0, false, 2, "{Ctrl c}", "{Ctrl c}"}));

// The typed word is a reference plus "b", so it is two characters. A typo correction therefore
// erases it with 2 backspaces, even though its text is much longer.
TEST_F(ExpanderFixture, ErasingCountsCharactersSoAReferenceIsOneBackspace) {
    // Typo entries are keyed by the typed word itself, so the key here is the reference text, not
    // the character.
    typos.entries["&#x3B1;b"] = &entry("&#x3B1;b", "ab");
    typeChar(TypedChar::fromUnicode(0x3B1));
    type("b");
    EXPECT_EQ(clientText, "&#x3B1;b");
    // The space ends the word, which is what starts the typo check.
    EXPECT_TRUE(type(" "));
    EXPECT_EQ(lastProduction(), (Production{2, "{String}ab {/String}"}));
    EXPECT_EQ(clientText, "ab ");
}

// ---------------------------------------------------------------- expander keys

TEST_F(ExpanderFixture, WordMarkerTakesTheWordTableThenThePhraseTable) {
    // The "]" marker finds the word row. Once that row is cleared, the "[" marker falls back to
    // the phrase row, and each production gets its own automatic space.
    highlights.word = row(entry("ab", "word entry"));
    highlights.phrase = row(entry("ab", "phrase entry"), expansionkind::Phrase);
    type("ab]");
    EXPECT_EQ(clientText, "word entry ");
    highlights.word.reset();
    type("ab[");
    EXPECT_EQ(clientText, "word entry phrase entry ");
}

// ";" takes the phrase row first. After that row is cleared, it uses the word row.
TEST_F(ExpanderFixture, PhraseMarkerTakesThePhraseTableThenTheWordTable) {
    highlights.word = row(entry("ab", "word entry"));
    highlights.phrase = row(entry("ab", "phrase entry"), expansionkind::Phrase);
    type("ab;");
    EXPECT_EQ(clientText, "phrase entry ");
    highlights.phrase.reset();
    type("ab;");
    EXPECT_EQ(clientText, "phrase entry word entry ");
}

// With no row highlighted, each marker acts as the plain character it is. "]" passes through
// unswallowed. ";" is swallowed only so that it can be produced again with its automatic space.
TEST_F(ExpanderFixture, MarkerWithNothingHighlightedIsItsBaseClass) {
    EXPECT_FALSE(type("thx]")) << "a closing character passes";
    EXPECT_EQ(clientText, "thx]");
    EXPECT_TRUE(type(";")) << "punctuation gets its automatic space";
    EXPECT_EQ(clientText, "thx]; ");
}

// ";" appears in both the word-marker and the phrase-marker strings, and the word-marker role
// wins. setOptions must follow the edits to the options.
TEST_F(ExpanderFixture, ListedInTwoStringsTheWordMarkerWins) {
    options.expansion.wordMarkerKeys = ";";
    options.expansion.phraseMarkersKeys = ";";
    setOptions(options);
    highlights.word = row(entry("ab", "word entry"));
    highlights.phrase = row(entry("ab", "phrase entry"), expansionkind::Phrase);
    type("ab;");
    EXPECT_EQ(clientText, "word entry ");
}

class PhraseExpander : public ExpanderFixture {
protected:
    // "," is listed only as a phrase-expander key, so it expands from the phrase table alone.
    PhraseExpander() {
        options.expansion.phraseExpandersKeys = ",";
        setOptions(options);
    }
};

// The key is produced again after the text. "btw," erases "tw" (2 backspaces), writes "y the way"
// and then puts the comma back with its automatic space.
TEST_F(PhraseExpander, TakesOnlyThePhraseTableAndTypesTheKeyAgain) {
    highlights.word = row(entry("btw", "word entry"));
    type("btw,");
    EXPECT_EQ(clientText, "btw, ") << "a word entry alone does not expand";
    highlights.phrase = row(entry("btw", "by the way"), expansionkind::Phrase);
    EXPECT_TRUE(type("btw,"));
    EXPECT_EQ(lastProduction(), (Production{2, "{String}y the way, {/String}"}));
    EXPECT_EQ(clientText, "btw, by the way, ");
}

// A phrase whose long form equals what was typed erases nothing. Only the key and its space are
// produced.
TEST_F(PhraseExpander, NeverExpandsAWordIntoItself) {
    highlights.phrase = row(entry("the", "the"), expansionkind::Phrase);
    type("the,");
    EXPECT_EQ(clientText, "the, ");
    EXPECT_EQ(lastProduction(), (Production{0, "{String}, {/String}"}));
}

// The space after the expansion follows the spacing rule for the last produced character. After
// "y" that is one space; after "the end." it is two. Once the phrase row is cleared, Space is
// plain white space, and the "x" after the sentence end is capitalized.
TEST_F(ExpanderFixture, SpaceExpandsAndTheSpaceComesFromTheSpacingRule) {
    options.expansion.spaceExpands = true;
    setOptions(options);
    highlights.phrase = row(entry("btw", "by the way"), expansionkind::Phrase);
    EXPECT_TRUE(type("btw "));
    EXPECT_EQ(lastProduction(), (Production{2, "{String}y the way {/String}"}));
    highlights.phrase = row(entry("eot", "the end."), expansionkind::Phrase);
    type("eot ");
    EXPECT_EQ(clientText, "by the way the end.  ");

    highlights.phrase.reset();
    type("x ");
    EXPECT_EQ(clientText, "by the way the end.  X ") << "nothing highlighted: Space is white space";
}

// With automatic spacing off, an expanding Space still leaves one space. A long form ending in
// {Enter} gets none, because it already ends in white space.
TEST_F(ExpanderFixture, SpaceThatExpandsStillGivesOneSpaceWithoutAutomaticSpacing) {
    options.expansion.spaceExpands = true;
    options.spacing.autoSpaces = false;
    setOptions(options);
    highlights.phrase = row(entry("btw", "by the way"), expansionkind::Phrase);
    type("btw ");
    EXPECT_EQ(clientText, "by the way ");
    highlights.phrase = row(entry("nl", "line{Enter}"), expansionkind::Phrase);
    type("nl ");
    EXPECT_EQ(clientText, "by the way line\r") << "nothing after white space";
}

// The Enter that triggered the expansion is produced again at the end of the text, as "\n".
TEST_F(ExpanderFixture, EnterThatExpandsIsTypedAgain) {
    options.expansion.enterExpands = true;
    setOptions(options);
    highlights.phrase = row(entry("btw", "by the way"), expansionkind::Phrase);
    EXPECT_TRUE(type("btw\r"));
    EXPECT_EQ(lastProduction(), (Production{2, "{String}y the way\n{/String}"}));
}

// The word marker adds its space only through automatic spacing, so turning that off leaves "anks"
// bare.
TEST_F(ExpanderFixture, WordMarkerWithoutAutomaticSpacingAddsNoSpace) {
    options.spacing.autoSpaces = false;
    setOptions(options);
    highlights.word = row(entry("thx", "thanks"));
    type("thx]");
    EXPECT_EQ(lastProduction(), (Production{1, "{String}anks{/String}"}));
}

// ---------------------------------------------------------------- automatic spacing and capitals

struct TypingCase {
    // The keys sent one by one through type(), including control characters such as "\r".
    const char* keys;
    // The full text the client holds after every key has been played.
    const char* client;
};

class SpacingAndCapitals : public ExpanderFixture, public ::testing::WithParamInterface<TypingCase> {};

// The fixture's default options are used unchanged.
TEST_P(SpacingAndCapitals, WithShippedSettings) {
    type(GetParam().keys);
    EXPECT_EQ(clientText, GetParam().client);
}

// A dot after a digit loses its spaces when a digit follows ("3.5"). "a.5" keeps one space,
// because a single letter gets one. Letters after ".", "!" or "?" are capitalized. A following
// comma, closing parenthesis, typed space, or a dash after ":" or ";" replaces the pending spaces.
// Addresses get none. "\xE9" after a sentence end becomes "\xC9", while "\xDF" stays as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, SpacingAndCapitals,
    ::testing::Values(TypingCase{"word.", "word.  "}, TypingCase{"Mr.", "Mr. "}, TypingCase{"Mrs.", "Mrs. "},
                      TypingCase{"plan A.", "plan A. "}, TypingCase{"3.5", "3.5"}, TypingCase{"1,5", "1,5"},
                      TypingCase{"a.5", "a. 5"},
                      TypingCase{"Hello.world", "Hello.  World"}, TypingCase{"Hi!there", "Hi!  There"},
                      TypingCase{"Why?so", "Why?  So"}, TypingCase{"Hi,there", "Hi, there"},
                      TypingCase{"word.,", "word., "}, TypingCase{"note:-", "note:-"}, TypingCase{"a;-", "a;-"},
                      TypingCase{"a,-", "a, -"}, TypingCase{"see www.x", "see www.x"},
                      TypingCase{"at http:/x", "at http:/x"}, TypingCase{"word. ", "word. "},
                      TypingCase{"word.)", "word.)"}, TypingCase{"a vs.b", "a vs. b"},
                      TypingCase{"Dr.smith", "Dr. Smith"}, TypingCase{"x: y", "x: Y"},
                      TypingCase{"hi\rthere", "hi\rThere"}, TypingCase{"hi\tthere", "hi\tthere"},
                      TypingCase{"hello", "hello"}, TypingCase{"end.\xDF", "end.  \xDF"},
                      TypingCase{"end.\xE9t\xE9", "end.  \xC9t\xE9"}, TypingCase{"end.\n", "end.  \n"}));

// With automatic spacing off, neither key is swallowed and nothing is produced. Automatic capitals
// still apply, so "x" is swallowed and produced as "X".
TEST_F(ExpanderFixture, WithoutAutoSpacesNothingIsAddedRemovedOrSwallowedForSpacing) {
    options.spacing.autoSpaces = false;
    setOptions(options);
    EXPECT_FALSE(type("word."));
    EXPECT_FALSE(type(" "));
    EXPECT_TRUE(producer.productions.empty());
    EXPECT_TRUE(type("x")) << "capitals do not depend on spacing";
    EXPECT_EQ(clientText, "word. X");
}

// A client that refuses spacing is treated like the setting being off, so no pending spaces are
// kept.
TEST_F(ExpanderFixture, ClientWithSpacingOffIsLikeAutoSpacesOff) {
    client.spacing = false;
    type("word.,x");
    EXPECT_EQ(clientText, "word.,x");
    EXPECT_EQ(engine.context().pendingSpaces(), 0);
}

// Each switch alone can stop automatic capitals: the setting in the first half, the client's caps
// flag in the second. Spacing goes on regardless, which is why two spaces still follow each dot.
TEST_F(ExpanderFixture, CapitalsFollowTheSettingAndTheClient) {
    options.capitalization.autoCapitals = false;
    setOptions(options);
    type("Hello.world");
    EXPECT_EQ(clientText, "Hello.  world");

    options.capitalization.autoCapitals = true;
    setOptions(options);
    client.caps = false;
    type(" again.x");
    EXPECT_EQ(clientText, "Hello.  world again.  x");
}

// By default a letter after "\r" is capitalized, as the typing table shows; this switch turns that
// off.
TEST_F(ExpanderFixture, CapsAfterEnterFollowsItsSetting) {
    options.capitalization.capsAfterEnter = false;
    setOptions(options);
    type("hi\rthere");
    EXPECT_EQ(clientText, "hi\rthere");
}

// The capital is produced with no backspaces. It also replaces the typed letter in the context, so
// later letters extend "Word".
TEST_F(ExpanderFixture, AutomaticCapitalGoesIntoTheCurrentWord) {
    EXPECT_TRUE(type("end.w"));
    EXPECT_EQ(lastProduction(), (Production{0, "{String}W{/String}"}));
    type("ord");
    EXPECT_EQ(engine.context().word(), "Word");
    EXPECT_EQ(engine.context().line(), "end.  Word");
}

// Only the spaces produced by the last key are pending. The comma erases the 2 after the dot and
// leaves 1 of its own. A letter keeps the spaces, so it leaves 0 pending.
TEST_F(ExpanderFixture, PendingSpacesAreTheSpacesOfTheLastKey) {
    type("word.");
    EXPECT_EQ(engine.context().pendingSpaces(), 2);
    EXPECT_EQ(lastProduction(), (Production{0, "{String}.  {/String}"}));
    type(",");
    EXPECT_EQ(lastProduction(), (Production{2, "{String}, {/String}"}));
    EXPECT_EQ(engine.context().pendingSpaces(), 1);
    type("x");
    EXPECT_EQ(engine.context().pendingSpaces(), 0);
}

// A production that ends in a dotted abbreviation gets one space, and the next letter stays small.
TEST_F(ExpanderFixture, AfterAProductionEndingWithADottedAbbreviationOneSpaceAndNoCapital) {
    highlights.word = row(entry("eg", "for e.g."));
    type("eg]x");
    EXPECT_EQ(clientText, "for e.g. x");
}

// {ResetTypingContext} clears the suggestions, so no capital follows. The second expansion lacks
// the directive, and there its "x" is capitalized.
TEST_F(ExpanderFixture, ResetAfterTheProductionMeansNoCapitalNext) {
    highlights.word = row(entry("end", "The end.{ResetTypingContext}"));
    type("end]x");
    EXPECT_EQ(clientText, "The end.  x");
    EXPECT_GE(suggestions.clears, 1);

    highlights.word = row(entry("end", "The end."));
    type(" end]x");
    EXPECT_EQ(clientText, "The end.  x The end.  X");
}

// ---------------------------------------------------------------- typo corrections

TEST_F(ExpanderFixture, TypoCorrectionCarriesCaseAndRetypesTheKey) {
    // One entry is registered under all three spellings. The case of each spelling is carried onto
    // "the", and the key that ended the word is produced again after it.
    typos.entries["teh"] = &entry("teh", "the");
    typos.entries["Teh"] = typos.entries["teh"];
    typos.entries["TEH"] = typos.entries["teh"];
    EXPECT_TRUE(type("teh "));
    EXPECT_EQ(lastProduction(), (Production{2, "{String}he {/String}"}));
    type("Teh,");
    EXPECT_EQ(lastProduction(), (Production{2, "{String}he, {/String}"}));
    type("TEH.");
    EXPECT_EQ(clientText, "the The, THE.  ");
}

// Only a character that ends the word runs the typo check. Backspaces don't run it either. A
// marker that starts an expansion takes the key first, so the check never runs for it.
TEST_F(ExpanderFixture, TypoCheckWaitsForACharacterThatEndsTheWord) {
    typos.entries["teh"] = &entry("teh", "the");
    type("tehx");
    EXPECT_EQ(typos.checks, 0) << "letters and digits never end a word";
    type("\b\b");
    EXPECT_EQ(typos.checks, 0);
    highlights.word = row(entry("te", "tea"));
    type("]");
    EXPECT_EQ(typos.checks, 0) << "an expansion already started for this key";
}

// ---------------------------------------------------------------- expansions without a key

TEST_F(ExpanderFixture, HotkeyExpandsWithoutErasing) {
    type("abc");
    // With false as the first argument nothing typed is erased. A production made only of a
    // command leaves no pending space.
    EXPECT_TRUE(expander.expandEntry(false, entry("Ctrl Shift h", "{Ctrl c}"), expansionkind::Hotkey, 0, nullptr));
    // playLast() replays the latest production into the client text and the context.
    playLast();
    EXPECT_EQ(lastProduction(), (Production{0, "{Ctrl c}"}));
    EXPECT_EQ(engine.context().pendingSpaces(), 0);

    // A text hotkey gets one pending space, and the comma typed next replaces it.
    EXPECT_TRUE(expander.expandEntry(false, entry("F2", "Best regards"), expansionkind::Hotkey, 0, nullptr));
    playLast();
    EXPECT_EQ(lastProduction(), (Production{0, "{String}Best regards {/String}"}));
    EXPECT_EQ(engine.context().pendingSpaces(), 1);
    type(",");
    EXPECT_EQ(clientText, "abc{Ctrl c}Best regards, ") << "the comma takes the place of the automatic space";
}

TEST_F(ExpanderFixture, TableClickErasesTheTypedWord) {
    type("Thx");
    // true erases the typed word. "Thx" loses only "x" (1 backspace), and its capital carries over
    // to give "Thanks ". The trailing space leaves the current word empty.
    EXPECT_TRUE(expander.expandEntry(true, entry("thx", "thanks"), expansionkind::Word, 0, nullptr));
    playLast();
    EXPECT_EQ(lastProduction(), (Production{1, "{String}anks {/String}"}));
    EXPECT_EQ(clientText, "Thanks ");
    EXPECT_EQ(engine.context().line(), "Thanks ");
    EXPECT_EQ(engine.context().word(), "");
}

TEST_F(ExpanderFixture, ExpandTextAndResume) {
    // expandText produces the text as given, with its automatic space and no backspaces.
    EXPECT_TRUE(expander.expandText("abc"));
    EXPECT_EQ(lastProduction(), (Production{0, "{String}abc {/String}"}));

    // {Stop} produces "A" and keeps "B" on the resume stack. resume() produces it later with its
    // own space.
    highlights.word = row(entry("ab", "A{Stop}B"));
    type("ab]");
    EXPECT_EQ(lastProduction(), (Production{2, "{String}A {/String}"}));
    EXPECT_TRUE(expander.resume());
    EXPECT_EQ(lastProduction(), (Production{0, "{String}B {/String}"}));
    const std::size_t productions = producer.productions.size();
    // An empty stack makes resume() return false and adds no production.
    EXPECT_FALSE(expander.resume()) << "an empty stack produces nothing";
    EXPECT_EQ(producer.productions.size(), productions);
}

// ---------------------------------------------------------------- advice

TEST_F(ExpanderFixture, AdviceOfATypedCharacterAndOfBackspace) {
    // Each typed character is reported with InitialFlags; the backspace advice names the character
    // it erased.
    type("ab");
    EXPECT_EQ(suggestions.advised.back().kind, advice::TypedCharacter);
    EXPECT_EQ(suggestions.advised.back().typedChar, "b");
    EXPECT_EQ(suggestions.advised.back().flags, advice::InitialFlags);
    type("\b");
    EXPECT_EQ(suggestions.advised.back().kind, advice::Backspace);
    EXPECT_EQ(suggestions.advised.back().erasedChar, "b");
}

// The long form starts with a pick, so nothing is produced and a pick list is advised instead. A
// leading capital in "Col" sets TypedCapital.
TEST_F(ExpanderFixture, PickFirstCarriesTheTypedCaseToThePickedEntry) {
    highlights.word = row(entry("col", "{QuickPick}red\ngreen{/QuickPick}"));
    type("Col]");
    adviceInfoT advice = suggestions.advised.back();
    EXPECT_EQ(advice.kind, advice::ShowPickList);
    EXPECT_EQ(advice.pickSubKind, subkind::QuickPick);
    EXPECT_EQ(advice.pickArgument, "red\ngreen");
    EXPECT_EQ(advice.flags, advice::InitialFlags | advice::TypedCapital);

    // "COL" also sets TypedAllCapitals. Text after the pick (" car") adds ResumeOrTextFollows.
    highlights.word = row(entry("col", "{QuickPick}red{/QuickPick} car"));
    type("COL]");
    advice = suggestions.advised.back();
    EXPECT_EQ(advice.flags,
              advice::InitialFlags | advice::TypedCapital | advice::TypedAllCapitals | advice::ResumeOrTextFollows);
}

TEST_F(ExpanderFixture, CompleteLastWordAsksForAFullPrefixOnlyRecompute) {
    // {CompleteLastWord} keeps "inf" (0 backspaces) and adds no space. It asks the suggestions for
    // a full recompute limited to the prefix, which is the whole word "information".
    highlights.word = row(entry("inf", "information{CompleteLastWord}"));
    type("inf]");
    EXPECT_EQ(lastProduction(), (Production{0, "{String}ormation{/String}"})) << "no spaces after it";
    EXPECT_TRUE(suggestions.advised.back().fullRecompute);
    EXPECT_TRUE(suggestions.advised.back().prefixOnly);
    EXPECT_EQ(engine.context().word(), "information");
}

}  // namespace
}  // namespace tes::engine
