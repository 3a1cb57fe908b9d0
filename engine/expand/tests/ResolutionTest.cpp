// The facts gathered while a long form is resolved, DeletePreviousWord, and the resume stack.
#include <gtest/gtest.h>

#include "engine/expand/PassThroughResolution.h"
#include "glossary/GlossaryDef.h"

namespace tes::engine {
namespace {

// The collector is seeded with the line before the production, and the facts of one resolve are
// returned. The pass keeps its resume stack between calls, so tests that reuse one pass see
// earlier stops.
ProductionFacts resolve(PassThroughResolution& pass, std::string_view longForm, std::string line = "",
                        bool continueFlag = false, std::size_t typedLength = 0) {
    ProductionCollector collector(line);
    pass.resolve({longForm, nullptr, continueFlag, line, typedLength}, collector);
    return collector.take();
}

// 0 stands for an item that ends in no character, such as a key combination or a wait. Directives
// such as {Stop} and {NoSpacing} leave the last character unchanged.
TEST(ProductionFacts, LastProducedCharacterPerItem) {
    struct Case {
        const char* longForm;
        char32_t last;
    };
    const Case cases[] = {
        {"hello", 'o'},
        {"hello{Enter}", '\r'},
        {"a{Tab}", '\t'},
        {"a{Space 2}", ' '},
        {"{String}hi{/String}", 'i'},
        {"{PlayText}hi.{/PlayText}", '.'},
        {"x{Unicode}3A9{/Unicode}", 'U'},
        {"hi{Ctrl c}", 0},
        {"hi{Stop}", 'i'},
        {"hi{NoSpacing}", 'i'},
        {"caf&#x3A9;", 0x3A9},
        {"hi{Wait}100{/Wait}", 0},
    };
    // A fresh pass for each case keeps stops from carrying over.
    for (const Case& c : cases) {
        PassThroughResolution pass;
        EXPECT_EQ(resolve(pass, c.longForm).lastProduced, c.last) << c.longForm;
    }
}

// Directives never reach raw. {CompleteLastWord} also implies noSpacing, and {NoCapitalization}
// sets resetAfter just as {ResetTypingContext} does.
TEST(ProductionFacts, DirectivesSetFlagsAndAreNotProduced) {
    PassThroughResolution pass;
    ProductionFacts facts = resolve(pass, "hi{NoSpacing}");
    EXPECT_EQ(facts.raw, "hi");
    EXPECT_TRUE(facts.noSpacing);
    EXPECT_FALSE(facts.wordCompletion);

    facts = resolve(pass, "hi{CompleteLastWord}");
    EXPECT_TRUE(facts.noSpacing);
    EXPECT_TRUE(facts.wordCompletion);
    EXPECT_TRUE(resolve(pass, "{ResetTypingContext}x").resetAfter);
    EXPECT_TRUE(resolve(pass, "x{NoCapitalization}").resetAfter);
    EXPECT_TRUE(resolve(pass, "{DeclareTypingContextUnchanged}{Ctrl b}").contextUnchanged);
    EXPECT_TRUE(resolve(pass, "{ViewHighlightedExpansion}").deferredRefresh);
    EXPECT_TRUE(resolve(pass, "{MoveHighlightedExpansionUp}").deferredRefresh);
    EXPECT_FALSE(resolve(pass, "{Enter}").deferredRefresh);
}

// A command without content, such as {Enter} or {Paste}, still allows case conversion. A command
// with content, such as PasteText or String, forbids it.
TEST(ProductionFacts, CommandsWithContentForbidCaseConversion) {
    PassThroughResolution pass;
    EXPECT_TRUE(resolve(pass, "one{Enter}two{Paste}").caseConversionAllowed);
    EXPECT_FALSE(resolve(pass, "one{PasteText}two{/PasteText}").caseConversionAllowed);
    EXPECT_FALSE(resolve(pass, "{String}x{/String}").caseConversionAllowed);
}

// pickFirst holds only when nothing was produced before the pick. Text after the pick sets
// continueAfter and goes onto the resume stack, leaving one rest there.
TEST(ProductionFacts, PickFirstAndItsAdvice) {
    PassThroughResolution pass;
    ProductionFacts facts = resolve(pass, "{QuickPick}one\ntwo{/QuickPick}");
    ASSERT_TRUE(facts.pick.has_value());
    EXPECT_TRUE(facts.pickFirst);
    EXPECT_EQ(facts.pick->subKind, subkind::QuickPick);
    EXPECT_EQ(facts.pick->argument, "one\ntwo");
    EXPECT_FALSE(facts.pick->continueAfter);

    facts = resolve(pass, "x{Pick}colours{/Pick} and more");
    ASSERT_TRUE(facts.pick.has_value());
    EXPECT_FALSE(facts.pickFirst) << "x was produced before the pick";
    EXPECT_TRUE(facts.pick->continueAfter);
    EXPECT_EQ(pass.resumeStack().size(), 1u);
}

// lineAfter is the line before plus the produced text. {Enter} starts a new line at "\r", a key
// combination drops the line, and {Backspace} removes one character: "x" + "ab" becomes "xa", then
// "xac".
TEST(ProductionFacts, LineAfterFollowsTheProducedText) {
    PassThroughResolution pass;
    EXPECT_EQ(resolve(pass, "e.g.", "see ").lineAfter, "see e.g.");
    EXPECT_EQ(resolve(pass, "one{Enter}two", "x").lineAfter, "\rtwo");
    EXPECT_EQ(resolve(pass, "{Ctrl a}Mr.", "x").lineAfter, "Mr.");
    EXPECT_EQ(resolve(pass, "ab{Backspace}c", "x").lineAfter, "xac");
}

TEST(DeletePreviousWord, CountsCharactersBackToTheWordStart) {
    // The second argument is the number of characters at the end to skip first. "hello world  abc"
    // skips "abc", then counts 2 spaces and 5 letters, giving 7. The result is nullopt when no
    // start is found inside the line, when the line is all spaces, or when the skip is longer than
    // the line.
    EXPECT_EQ(deletePreviousWordBackspaces("hello world", 0), 5);
    EXPECT_EQ(deletePreviousWordBackspaces("hello world  abc", 3), 7) << "the word and the spaces after it";
    EXPECT_EQ(deletePreviousWordBackspaces("a, ", 0), 2) << "a run of non-word characters";
    EXPECT_EQ(deletePreviousWordBackspaces("x &#x3B1;&#x3B2;", 0), 2) << "references are one character each";
    EXPECT_EQ(deletePreviousWordBackspaces("\rword", 0), 4);
    EXPECT_EQ(deletePreviousWordBackspaces("world", 0), std::nullopt) << "the word may go on before the line";
    EXPECT_EQ(deletePreviousWordBackspaces("   ", 0), std::nullopt);
    EXPECT_EQ(deletePreviousWordBackspaces("ab", 5), std::nullopt);
}

// An exact {Backspace n} is used only when the directive comes first and the word start is in the
// line. Otherwise it falls back to selecting the word with {Ctrl Shift Left} and erasing the
// selection.
TEST(DeletePreviousWord, ExactBackspacesOnlyWhenNothingWasProducedBefore) {
    PassThroughResolution pass;
    EXPECT_EQ(resolve(pass, "{DeletePreviousWord}x", "one two", false, 0).raw, "{Backspace 3}x");
    EXPECT_EQ(resolve(pass, "{DeletePreviousWord}x", "two", false, 0).raw, "{Ctrl Shift Left}{Backspace}x");
    EXPECT_EQ(resolve(pass, "y{DeletePreviousWord}", "one two", false, 0).raw, "y{Ctrl Shift Left}{Backspace}");
}

// The text after {Stop} waits on the stack, and {Resume} pops and produces it.
TEST(StopAndResume, TheRestWaitsOnTheStack) {
    PassThroughResolution pass;
    EXPECT_EQ(resolve(pass, "A{Stop}B").raw, "A");
    EXPECT_EQ(pass.resumeStack().size(), 1u);
    EXPECT_EQ(resolve(pass, "{Resume}").raw, "B");
    EXPECT_TRUE(pass.resumeStack().empty());
    EXPECT_EQ(resolve(pass, "{Resume}").raw, "") << "a resume with an empty stack produces nothing";
}

// "3" carries the continue flag, so resuming it goes straight on with "2" beneath it. Resolving
// with the continue flag appends the top rest, giving "xb". {CancelResume} empties the stack
// before {Resume} can use it.
TEST(StopAndResume, NestedStopsContinueMostRecentFirstAndChainWithTheContinueFlag) {
    PassThroughResolution pass;
    resolve(pass, "1{Stop}2");
    pass.resumeStack().push({"3", nullptr, true});
    EXPECT_EQ(resolve(pass, "{Resume}").raw, "32") << "the rest with the continue flag goes on with the one below";
    resolve(pass, "a{Stop}b");
    EXPECT_EQ(resolve(pass, "x", "", true).raw, "xb") << "an entry with the continue flag resumes at its end";
    resolve(pass, "a{Stop}b");
    EXPECT_EQ(resolve(pass, "{CancelResume}{Resume}").raw, "");
}

// kCapacity is 64. The 65th push drops the oldest rest "0", so pops run from "64" down to "1" and
// then return nullopt.
TEST(ResumeStack, KeepsTheLastSixtyFourRests) {
    ResumeStack stack;
    for (int i = 0; i < 65; ++i) stack.push({std::to_string(i), nullptr, false});
    EXPECT_EQ(stack.size(), ResumeStack::kCapacity);
    EXPECT_EQ(stack.pop()->text, "64");
    while (stack.size() > 1) stack.pop();
    EXPECT_EQ(stack.pop()->text, "1") << "the oldest rest was forgotten";
    EXPECT_FALSE(stack.pop().has_value());
}

// The same limit holds through the pass: 65 stops leave rests "64" to "1", and rest "0" is gone.
TEST(ResumeStack, SixtyFiveStoppedLongFormsThroughThePass) {
    PassThroughResolution pass;
    for (int i = 0; i < 65; ++i) resolve(pass, "x{Stop}" + std::to_string(i));
    for (int i = 64; i >= 1; --i) EXPECT_EQ(resolve(pass, "{Resume}").raw, std::to_string(i));
    EXPECT_EQ(resolve(pass, "{Resume}").raw, "") << "the first rest was forgotten";
}

// glossaryChanged empties the whole stack, rests from other glossaries included, only when some
// rest came from the changed glossary. A rest with no glossary never matches.
TEST(ResumeStack, AChangedGlossaryEmptiesItWhenARestCameFromIt) {
    const auto* mine = reinterpret_cast<const glossaryT*>(0x10);
    const auto* other = reinterpret_cast<const glossaryT*>(0x20);
    ResumeStack stack;
    stack.push({"a", nullptr, false});
    stack.push({"b", mine, false});
    stack.glossaryChanged(other);
    EXPECT_EQ(stack.size(), 2u);
    stack.glossaryChanged(mine);
    EXPECT_TRUE(stack.empty());
}

// entriesReleased matches a rest by the glossary its pairs belong to. Releasing other's pairs
// empties the stack, mine's rest included.
TEST(ResumeStack, ReleasedEntriesEmptyItWhenARestCameFromTheirGlossary) {
    const glossaryT mine("mine.xglo");
    const glossaryT other("other.xglo");
    ResumeStack stack;
    stack.push({"a", &other, false});
    stack.entriesReleased(mine.pairs);
    EXPECT_EQ(stack.size(), 1u);
    stack.push({"b", &mine, false});
    stack.entriesReleased(other.pairs);
    EXPECT_TRUE(stack.empty());
}

}  // namespace
}  // namespace tes::engine
