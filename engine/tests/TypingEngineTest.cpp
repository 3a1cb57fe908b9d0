/*
 * Drives TypingEngine through the recording services and checks the context it keeps, what it
 * hands to the producer, and what it sends to the suggestion and trace sinks. The fixture points
 * one EngineServices at the producer, suggestions, scripted decisions and trace recorders, and the
 * engine is built on it. Tests script a KeyProduction for a byte, type text through
 * processCharacter and then read the recorders' fields. Others call finish or
 * processDeadKeyCharacters directly, or seed the engine's context by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/TypingEngine.h"
#include "engine/tests/Recorders.h"

namespace tes::engine {
namespace {

using test::Production;

class TypingEngineTest : public ::testing::Test {
protected:
    TypingEngineTest() {
        services.producer = &producer;
        services.suggestions = &suggestions;
        services.decisions = &decisions;
        services.trace = &trace;
    }

    void type(std::string_view text) {
        for (char c : text) engine.processCharacter(TypedChar::fromByte(c));
    }

    // Builds a producing expansion: expanding and produced are set, with an optional number of
    // characters to erase first.
    KeyProduction expansion(std::string text, int backspaces = 0) {
        KeyProduction p;
        p.expanding = true;
        p.produced = true;
        p.text = std::move(text);
        p.backspaces = backspaces;
        return p;
    }

    test::RecordingProducer producer;
    test::RecordingSuggestions suggestions;
    test::ScriptedDecisions decisions;
    test::RecordingTrace trace;
    EngineServices services;
    TypingEngine engine{services};
};

TEST_F(TypingEngineTest, PlainCharactersFeedTheContextWithoutProducing) {
    // All four keys, '\b' included, are advised and refreshed once each. Nothing is scripted, so
    // no production starts and each key counts as one character obtained.
    type("ab\bc");
    EXPECT_EQ(engine.context().line(), "ac");
    EXPECT_EQ(engine.context().word(), "ac");
    EXPECT_TRUE(producer.productions.empty());
    EXPECT_EQ(engine.productivity().keysTyped(), 4);
    EXPECT_EQ(engine.productivity().charactersObtained(), 4);
    ASSERT_EQ(suggestions.advised.size(), 4u);
    EXPECT_EQ(suggestions.refreshes, 4);
    EXPECT_EQ(suggestions.advised[2].kind, advice::Backspace);
    EXPECT_EQ(suggestions.advised[2].erasedChar, "b");
    EXPECT_EQ(suggestions.advised[3].kind, advice::TypedCharacter);
    EXPECT_EQ(suggestions.advised[3].typedChar, "c");
}

TEST_F(TypingEngineTest, SpaceThenBackspaceBringsTheWordBack) {
    type("hello ");
    EXPECT_EQ(engine.context().word(), "");
    type("\b");
    EXPECT_EQ(engine.context().line(), "hello");
    EXPECT_EQ(engine.context().word(), "hello");
}

TEST_F(TypingEngineTest, ProducedKeyIsHandedToTheProducerAndSwallowed) {
    // '.' is scripted to erase one character and add "anks". After "thx." the producer gets {1,
    // "anks"}, the line reads "thanks" and processCharacter returns true for the swallowed key.
    // Four keys were counted and three characters obtained.
    KeyProduction p = expansion("anks", 1);
    decisions.script['.'] = p;
    type("thx");
    EXPECT_TRUE(engine.processCharacter(TypedChar::fromByte('.')));
    ASSERT_EQ(producer.productions.size(), 1u);
    EXPECT_EQ(producer.productions[0], (Production{1, "anks"}));
    EXPECT_EQ(engine.context().line(), "thanks");
    EXPECT_EQ(engine.context().word(), "");
    EXPECT_EQ(engine.productivity().keysTyped(), 4);
    EXPECT_EQ(engine.productivity().charactersObtained(), 3);
}

TEST_F(TypingEngineTest, ProductionWithALineBreakStartsANewLine) {
    // Only the text from the last line break onward stays in the line.
    decisions.script['.'] = expansion("Regards\rJohn");
    type("rj.");
    EXPECT_EQ(engine.context().line(), "\rJohn");
}

TEST_F(TypingEngineTest, SpacesToAddBecomeThePendingSpaces) {
    KeyProduction p;
    p.produced = true;
    p.text = "{String}.  {/String}";
    // spacesToAdd records the two trailing spaces of the produced ".  " as pending. The next typed
    // character sets the count back to 0.
    p.spacesToAdd = 2;
    decisions.script['.'] = p;
    type("end.");
    EXPECT_EQ(engine.context().pendingSpaces(), 2);
    EXPECT_EQ(engine.context().line(), "end.  ");
    type("x");
    EXPECT_EQ(engine.context().pendingSpaces(), 0);
}

TEST_F(TypingEngineTest, ResetDirectiveResetsInsteadOfApplying) {
    KeyProduction p = expansion("text{ResetTypingContext}");
    // With resetAfter the text is not applied. The line empties, suggestions are cleared once and
    // one reset trace is emitted. Only "a" and "b" were advised.
    p.resetAfter = true;
    decisions.script['.'] = p;
    type("ab.");
    EXPECT_EQ(engine.context().line(), "");
    EXPECT_EQ(suggestions.clears, 1);
    EXPECT_EQ(trace.count(tracecode::ResetExpanderContext), 1);
    EXPECT_EQ(suggestions.advised.size(), 2u) << "the reset key advises nothing";
}

TEST_F(TypingEngineTest, DeclaredUnchangedContextIsLeftAlone) {
    KeyProduction p = expansion("xyz{DeclareTypingContextUnchanged}");
    // contextUnchanged keeps line and word at "ab" and skips the refresh for '.', which leaves the
    // two refreshes from a and b.
    p.contextUnchanged = true;
    decisions.script['.'] = p;
    type("ab.");
    EXPECT_EQ(engine.context().line(), "ab");
    EXPECT_EQ(engine.context().word(), "ab");
    EXPECT_EQ(suggestions.refreshes, 2);
}

TEST_F(TypingEngineTest, RefreshWaitsForProductionsOnTheHighlightedSuggestion) {
    KeyProduction p = expansion("{DeleteHighlightedExpansion}");
    // deferredRefresh postpones the refresh. After "a." only a's refresh has happened, and
    // endProduction runs the deferred action that makes the second.
    p.deferredRefresh = true;
    decisions.script['.'] = p;
    type("a.");
    EXPECT_EQ(suggestions.refreshes, 1);
    EXPECT_EQ(suggestions.advised.size(), 2u);
    producer.endProduction();
    EXPECT_EQ(suggestions.refreshes, 2);
}

TEST_F(TypingEngineTest, HotkeyThatLeavesTheLineKeepsWordAndSuggestions) {
    type("th");
    const int before = suggestions.refreshes;
    // finish is called directly with hotkey productions. One that leaves the line keeps the word
    // and refreshes nothing unless stoppedAtPick asks for a pick list. One that types clears the
    // word and refreshes.
    KeyProduction p = expansion("{ToggleDocking}");
    p.hotkey = true;
    EXPECT_TRUE(engine.finish(p));
    EXPECT_EQ(engine.context().word(), "th");
    EXPECT_EQ(suggestions.refreshes, before);

    p.stoppedAtPick = true;
    engine.finish(p);
    EXPECT_EQ(suggestions.refreshes, before + 1) << "a pick list is to be shown";

    KeyProduction typing = expansion("x");
    typing.hotkey = true;
    engine.finish(typing);
    EXPECT_EQ(suggestions.refreshes, before + 2);
    EXPECT_EQ(engine.context().word(), "");
}

TEST_F(TypingEngineTest, ResetTypingContext) {
    type("abc");
    engine.context().setPendingSpaces(1);
    engine.resetTypingContext();
    EXPECT_EQ(engine.context().line(), "");
    EXPECT_EQ(engine.context().word(), "");
    EXPECT_EQ(engine.context().pendingSpaces(), 0);
    EXPECT_EQ(suggestions.clears, 1);
    EXPECT_EQ(trace.count(tracecode::ResetExpanderContext), 1);
}

struct DeadKeyCase {
    const char* what;
    std::vector<TypedChar> chars;
    Production produced;
    const char* line;
};

TEST_F(TypingEngineTest, DeadKeyCharactersAreAlwaysProduced) {
    const DeadKeyCase cases[] = {
        {"composed", {TypedChar::fromByte('\xE9')}, {0, "\xE9"}, "ab\xE9"},
        {"accent and letter", {TypedChar::fromByte('\xB4'), TypedChar::fromByte('x')}, {0, "\xB4x"}, "ab\xB4x"},
        {"accent then Backspace", {TypedChar::fromByte('\xB4'), TypedChar::fromByte('\b')}, {0, ""}, "ab"},
        {"reference then Backspace", {TypedChar::fromUnicode(U'\u03B1'), TypedChar::fromByte('\b')}, {0, ""}, "ab"},
        {"Backspace first erases the client's text", {TypedChar::fromByte('\b'), TypedChar::fromByte('x')},
         {1, "x"}, "ax"},
    };
    for (const DeadKeyCase& c : cases) {
        // Each case resets the context to "ab" and clears the recorded productions. One dead-key
        // sequence then yields exactly one production, and keysTyped grows by 2 even for the
        // single composed character. A Backspace after a character cancels it and gives an empty
        // production, while a leading Backspace becomes one erasing in the client.
        TypingCtxt& ctx = engine.context();
        ctx.clear();
        ctx.applyProduction(0, "ab");
        producer.productions.clear();
        const auto keys = engine.productivity().keysTyped();
        engine.processDeadKeyCharacters(c.chars);
        ASSERT_EQ(producer.productions.size(), 1u) << c.what;
        EXPECT_EQ(producer.productions[0], c.produced) << c.what;
        EXPECT_EQ(ctx.line(), c.line) << c.what;
        EXPECT_EQ(engine.productivity().keysTyped(), keys + 2) << c.what;
    }
}

TEST_F(TypingEngineTest, DeadKeyErasingNeverCutsIntoACommand) {
    // The first character's output ends with a command; the second one's Backspace cannot drop
    // bytes of it and is produced as a key instead.
    KeyProduction closing;
    closing.produced = true;
    closing.text = "{String}\"{/String}";
    decisions.script['"'] = closing;
    // The Backspace cannot drop bytes of the String command, so it is appended as {Backspace} and
    // the line stays empty.
    engine.processDeadKeyCharacters(std::vector<TypedChar>{TypedChar::fromByte('"'), TypedChar::fromByte('\b')});
    ASSERT_EQ(producer.productions.size(), 1u);
    EXPECT_EQ(producer.productions[0], (Production{0, "{String}\"{/String}{Backspace}"}));
    EXPECT_EQ(engine.context().line(), "");
}

TEST_F(TypingEngineTest, DeadKeyCharactersRemovingPendingSpacesEraseInTheClient) {
    KeyProduction quote;
    quote.produced = true;
    quote.backspaces = 2;
    quote.text = "\"";
    decisions.script['"'] = quote;
    // The two trailing spaces are seeded in the line. The quote's two backspaces take them out of
    // it and stay as client erasings, giving {2, "\"a"} and the line "end.\"a".
    engine.context().applyProduction(0, "end.  ");
    engine.processDeadKeyCharacters(std::vector<TypedChar>{TypedChar::fromByte('"'), TypedChar::fromByte('a')});
    ASSERT_EQ(producer.productions.size(), 1u);
    EXPECT_EQ(producer.productions[0], (Production{2, "\"a"}));
    EXPECT_EQ(engine.context().line(), "end.\"a");
}

}  // namespace
}  // namespace tes::engine
