// The resolution pass: text runs, variables, SetVariable, snippets, Stop and Resume, forms, picks,
// dates, DeletePreviousWord and the failures that abort the production.
#include <gtest/gtest.h>

#include "engine/resolve/SnippetCircularity.h"
#include "engine/resolve/tests/ResolveTestSupport.h"
#include "production/KeyParse.h"

namespace tes::engine {
namespace {

using resolvetest::addEntry;
using Resolution = resolvetest::ResolutionFixture;

// The first token of a production and whether it was the only one (the parser keeps the text).
std::optional<keySequenceT> firstToken(parserT& parser, const std::string& production, bool& alone) {
    parser.setText(production);
    auto token = parser.next();
    alone = !parser.next().has_value();
    return token;
}

TEST_F(Resolution, TextLineBreaksAndCommands) {
    struct Case {
        const char* longForm;
        const char* raw;
    };
    const Case cases[] = {
        {"Hello", "Hello"},
        {"Hello\n\n", "Hello{String}\n\n{/String}"},
        {"Hello\n{Wait}500{/Wait}\nWorld", "Hello{Wait}500{/Wait}{String}World{/String}"},
        {"a{Enter}b", "a{Enter}{String}b{/String}"},
        {"x{NoSpacing}{Wrap}", "x"},
        {"{Ctrl v}{PasteText}p{/PasteText}", "{Ctrl v}{PasteText}p{/PasteText}"},
    };
    for (const Case& c : cases) EXPECT_EQ(raw(c.longForm), c.raw) << c.longForm;
}

TEST_F(Resolution, VariableReferencesAndTheirValuesStayText) {
    addEntry(sources.variableGlossary, "city", "Paris");
    addEntry(sources.variableGlossary, "keys", "{Enter}<Tab>{/String}");
    EXPECT_EQ(raw("I live in $(city)."), "I live in Paris.");
    EXPECT_EQ(raw("$(nothing) and $() stay"), "$(nothing) and $() stay");
    // A value holding keys and closing tags is typed as it reads, wherever it stands.
    EXPECT_EQ(raw("$(keys)"), "&#x7B;Enter&#x7D;&#x3C;Tab&#x3E;&#x7B;/String&#x7D;");
    EXPECT_EQ(raw("{Tab}$(keys)"), "{Tab}{String}&#x7B;Enter&#x7D;&#x3C;Tab&#x3E;&#x7B;/String&#x7D;{/String}");
    EXPECT_EQ(raw("{PlayText}[$(keys)]{/PlayText}"),
              "{PlayText}[&#x7B;Enter&#x7D;&#x3C;Tab&#x3E;&#x7B;/String&#x7D;]{/PlayText}");
    // The value is one text token for the producer: nothing in it is a key.
    parserT parser;
    parser.setText("{Tab}" + raw("{Tab}$(keys)").substr(5));
    int tokens = 0;
    while (parser.next()) ++tokens;
    EXPECT_EQ(tokens, 2);
    // The last character typed is the value's, not its escape.
    EXPECT_EQ(resolve("x $(keys)").lastProduced, U'}');
}

TEST_F(Resolution, ValuesInArgumentsKeepTheirQuotesAndTheCommand) {
    addEntry(sources.variableGlossary, "file", "a \"b\" <c> {/LaunchFile}");
    parserT parser;
    bool alone = false;
    const auto token = firstToken(parser, raw("{Launch}filename=\"$(file)\" commandLine=\"x\"{/Launch}"), alone);
    ASSERT_TRUE(token.has_value());
    EXPECT_TRUE(alone);
    EXPECT_EQ(token->kind(), SHELL_EXECUTE_KEY);
    EXPECT_EQ(token->arguments().getText("filename"), "a \"b\" <c> &#x7B;/LaunchFile}");
}

TEST_F(Resolution, SetVariableChangesLaterReferencesAndFailuresAbort) {
    // Set while resolving: the producer never sees the command.
    EXPECT_EQ(raw("{SetVariable}variableName=\"city\" variableValue=\"Paris\"{/SetVariable}I live in $(city)."),
              "I live in Paris.");
    // Failing: what came before stays, the message ends the production, the rest is dropped.
    EXPECT_EQ(raw("before {SetVariable}variableName=\"no way\" variableValue=\"x\"{/SetVariable}after"),
              "before {AbortExpansion}Invalid variable name: no way{/AbortExpansion}");
    EXPECT_EQ(raw("{SetVariable}variableGlossary=\"x.xglo\" variableName=\"a\"{/SetVariable}"),
              "{AbortExpansion}Cannot find file: x.xglo{/AbortExpansion}");
}

TEST_F(Resolution, SnippetsNestAndMissingOnesAbort) {
    addEntry(sources.snippetGlossary, "sig", "Best regards,\n{Snippet}name{/Snippet}!");
    addEntry(sources.snippetGlossary, "name", "Ann $(who)");
    addEntry(sources.variableGlossary, "who", "Lee");
    EXPECT_EQ(raw("Hi {Snippet}sig{/Snippet} PS"),
              "Hi {String}Best regards,{/String}{String}Ann Lee{/String}{String}!{/String}{String} PS{/String}");
    EXPECT_TRUE(pass.resumeStack().empty());
    EXPECT_EQ(raw("x{Snippet}none{/Snippet}y"), "x{AbortExpansion}Cannot find snippet name: none{/AbortExpansion}");
    EXPECT_EQ(raw("{Boilerplate}name{/Boilerplate}"), "Ann Lee");
}

TEST_F(Resolution, ACycleInAHandEditedGlossaryEndsInAnAbort) {
    addEntry(sources.snippetGlossary, "a", "x{Snippet}b{/Snippet}");
    addEntry(sources.snippetGlossary, "b", "{Snippet}a{/Snippet}y");
    const std::string out = raw("{Snippet}a{/Snippet}");
    EXPECT_NE(out.find("{AbortExpansion}The following snippets circularity was detected:"), std::string::npos);
    EXPECT_TRUE(out.ends_with("{/AbortExpansion}")) << "nothing after the abort";
    // Found before anything is typed: nothing of the snippets, nor of the text before them.
    EXPECT_EQ(raw("before {Snippet}a{/Snippet}"),
              "{AbortExpansion}The following snippets circularity was detected:\n\na\nb\na{/AbortExpansion}");
    // One snippet inserted again and again is no cycle.
    addEntry(sources.snippetGlossary, "s", "S");
    EXPECT_EQ(raw("{Snippet}s{/Snippet}{Snippet}s{/Snippet}."), "S{String}S{/String}{String}.{/String}");
}

TEST_F(Resolution, SnippetLoopInsertsAndOffersTheSnippetAgain) {
    addEntry(sources.snippetGlossary, "row", "| a |", "A row");
    const ProductionFacts facts = resolve("{SnippetLoop}row{/SnippetLoop}");
    EXPECT_EQ(facts.raw, "| a |{RefreshClient}");
    ASSERT_TRUE(facts.pick.has_value());
    EXPECT_EQ(facts.pick->subKind, subkind::PickSnippetLoop);
    EXPECT_EQ(facts.pick->argument, "row");
    const glossaryT& loops = pass.snippetLoopGlossary();
    ASSERT_EQ(loops.entryCount(), 1);
    EXPECT_EQ(loops.pairs.at(0)->longView(), "{Snippet}row{/Snippet}{PickSnippetLoop}row{/PickSnippetLoop}");
    EXPECT_EQ(loops.pairs.at(0)->displayView(), "A row [AGAIN]");
    resolve("{SnippetLoop}row{/SnippetLoop}");
    EXPECT_EQ(loops.entryCount(), 1) << "the earlier loop entry is replaced";
}

TEST_F(Resolution, StopAndResumeKeepTheirOwnCopyOfTheRest) {
    std::string longForm = "A{Stop}B";
    EXPECT_EQ(raw(longForm), "A");
    longForm.assign(longForm.size(), '#');  // the entry's text changes or goes
    EXPECT_EQ(raw("{Resume}"), "B");
    EXPECT_EQ(raw("{Resume}"), "") << "an empty stack resumes nothing";

    // Nested stops: the most recent rest first; a rest ending normally with its flag set continues
    // the one below it.
    raw("1{Stop}2");
    raw("3{Stop}4", true);
    EXPECT_EQ(raw("{Resume}"), "4{String}2{/String}");
    raw("x{Stop}y");
    EXPECT_EQ(raw("{CancelResume}{Resume}z"), "z");
}

TEST_F(Resolution, TextAfterASnippetIsResumedOnceOnly) {
    addEntry(sources.snippetGlossary, "s", "S");
    raw("low{Stop}LOW");
    raw("mid{Stop}MID");
    // The continue flag is set and text follows the snippet: that text continues, then the rest
    // below it (MID), whose own flag is off: LOW keeps waiting.
    EXPECT_EQ(raw("a{Snippet}s{/Snippet}b", true), "a{String}S{/String}{String}b{/String}{String}MID{/String}");
    ASSERT_EQ(pass.resumeStack().size(), 1u);
    EXPECT_EQ(pass.resumeStack().top()->text, "LOW");
}

TEST_F(Resolution, AFullResumeStackDropsItsOldestRestTraceably) {
    std::vector<std::string> dropped;
    pass.resumeStack().setDropHook([&dropped](const ResumeRest& rest) { dropped.push_back(rest.text); });
    for (int i = 0; i < 65; ++i) raw("s" + std::to_string(i) + "{Stop}r" + std::to_string(i));
    EXPECT_EQ(pass.resumeStack().size(), ResumeStack::kCapacity);
    EXPECT_EQ(pass.resumeStack().droppedCount(), 1u);
    EXPECT_EQ(dropped, std::vector<std::string>{"r0"});
    EXPECT_EQ(pass.resumeStack().top()->text, "r64");
}

TEST_F(Resolution, FormCommandStopsWithItsDefinitionAsArgument) {
    addEntry(sources.variableGlossary, "v", "a\"b");
    parserT parser;
    bool alone = false;
    const auto token = firstToken(parser, raw("{TessaryForm}<form title=\"$(v)\"/>{/TessaryForm}after"), alone);
    ASSERT_TRUE(token.has_value());
    EXPECT_TRUE(alone);
    EXPECT_EQ(token->kind(), TESSARY_FORM_KEY);
    EXPECT_EQ(token->arguments().getText("xml"), "<form title=\"a&quot;b\"/>");
    EXPECT_TRUE(token->arguments().getBool("resumeUponOK", false));
    EXPECT_EQ(pass.resumeStack().top()->text, "after");
}

TEST_F(Resolution, AHeldValueLastsUntilTheExpansionThatGoesOnEnds) {
    addEntry(sources.variableGlossary, "pin", "stored");
    raw("{TessaryForm}<input type=\"password\" label=\"P\" name=\"pin\"/>{/TessaryForm}[$(PIN)]{Stop}again $(pin)");
    pass.holdPrivateVariable("pin", "{Tab}s3cret");
    // Seen before the stored value (as text), and kept while the expansion waits at its Stop.
    EXPECT_EQ(raw("{Resume}"), "[&#x7B;Tab&#x7D;s3cret]");
    EXPECT_EQ(raw("{Resume}"), "again &#x7B;Tab&#x7D;s3cret");
    // The expansion ended: the value with it.
    EXPECT_EQ(raw("$(pin)"), "stored");

    // A SetVariable of that name wins over it at once.
    pass.holdPrivateVariable("pin", "held");
    EXPECT_EQ(raw("$(pin) {SetVariable}variableName=\"pin\" variableValue=\"set\"{/SetVariable}$(pin)"),
              "held {String}set{/String}");
}

TEST_F(Resolution, PicksStopAndTellWhatToShow) {
    addEntry(sources.variableGlossary, "c", "red");
    ProductionFacts facts = resolve("{QuickPick}$(c)\n\ntwo{/QuickPick}");
    EXPECT_EQ(facts.raw, "{RefreshClient}");
    ASSERT_TRUE(facts.pick.has_value());
    EXPECT_TRUE(facts.pickFirst);
    EXPECT_EQ(facts.pick->argument, "red\n\ntwo");
    EXPECT_FALSE(facts.pick->continueAfter);

    facts = resolve("I like {Pick}colours{/Pick} a lot");
    EXPECT_EQ(facts.raw, "I like {RefreshClient}");
    EXPECT_FALSE(facts.pickFirst);
    EXPECT_TRUE(facts.pick->continueAfter);
    EXPECT_EQ(pass.resumeStack().top()->text, " a lot");
}

TEST_F(Resolution, DatesAreTextAndAResumedRestKeepsItsMoment) {
    EXPECT_EQ(raw("{AdjustDay}-1{/AdjustDay}{DayShortNumber}.{YearLongNumber}"),
              "{String}31{/String}{String}.{/String}{String}2020{/String}");
    // A new expansion starts from now again.
    EXPECT_EQ(raw("{DayShortNumber}"), "{String}1{/String}");
    EXPECT_EQ(raw("{AM_PM_string}AM|PM{/AM_PM_string}"), "{String}PM{/String}");

    raw("{AdjustYear}5{/AdjustYear}{Stop}{YearLongNumber}");
    raw("{YearLongNumber}");  // another expansion in between fixes its own moment
    EXPECT_EQ(raw("{Resume}"), "{String}2026{/String}");
}

TEST_F(Resolution, DeletePreviousWordCountsWhenItCan) {
    EXPECT_EQ(raw("{DeletePreviousWord}"), "{Ctrl Shift Left}{Backspace}") << "no context line";
    ProductionCollector collector("see the dog");
    pass.resolve({"{DeletePreviousWord}x", nullptr, false, "see the dogx", 1}, collector);
    EXPECT_EQ(collector.facts().raw, "{Backspace 3}{String}x{/String}");
}

TEST(SnippetCircularity, FindsChainsThroughOtherSnippets) {
    MemorySources sources;
    addEntry(sources.snippetGlossary, "s2", "two {Snippet}s3{/Snippet}");
    addEntry(sources.snippetGlossary, "s3", "three {Snippet}s1{/Snippet}");
    addEntry(sources.snippetGlossary, "s4", "{Stop}{Snippet}s1{/Snippet}");
    const auto error = checkSnippetCircularity(&sources.snippetGlossary, "s1", "one {Snippet}s2{/Snippet}");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->title, "Invalid Snippet");
    EXPECT_EQ(error->message, "The following snippets circularity was detected:\n\ns1\ns2\ns3\ns1");
    EXPECT_FALSE(checkSnippetCircularity(&sources.snippetGlossary, "s1", "{Snippet}s4{/Snippet}"))
        << "what follows a Stop is not produced";
    EXPECT_FALSE(checkSnippetCircularity(&sources.snippetGlossary, "s1", "{Snippet}missing{/Snippet}"));
    EXPECT_TRUE(checkSnippetCircularity(&sources.snippetGlossary, "s1", "{Snippet}s1{/Snippet}"));
}

}  // namespace
}  // namespace tes::engine
