/*
 * Checks TypingCtxt's line, word and derived word tests against productions applied to it
 * directly, without an engine. Most tests build a fresh context, seed the line with
 * applyProduction(0, ...), then apply one production and compare line(), changed(), word() or
 * foldedWord(). The type helpers keep the order used for an unreplaced character: compute the
 * plain production, clear the changed flag, apply the erasing and text to the line, then update
 * the word from the production.
 */
#include <gtest/gtest.h>

#include "engine/DefaultServices.h"
#include "engine/TypingCtxt.h"

namespace tes::engine {
namespace {

// A typed character that nothing replaces, applied as the engine does.
void type(TypingCtxt& ctx, const TypedChar& typed) {
    // clearChanged comes before applyProduction so that changed() afterwards reports only this
    // character's effect on the line.
    const KeyProduction p = plainKeyProduction(typed, ctx);
    ctx.clearChanged();
    ctx.applyProduction(p.backspaces, p.text);
    ctx.updateWord(p);
}

void type(TypingCtxt& ctx, std::string_view text) {
    // Each byte is fed as its own typed character; a '\b' in the text acts as Backspace, as the
    // CurrentWord tests show.
    for (char c : text) type(ctx, TypedChar::fromByte(c));
}

// One table row: the line to seed, the production's backspaces and text, and the line expected
// after both.
struct ApplyCase {
    const char* line;
    int backspaces;
    const char* text;
    const char* expected;
};

TEST(ApplyProduction, Table) {
    const ApplyCase cases[] = {
        // Erasing steps back by whole characters.
        {"abc", 1, "", "ab"},
        {"ab&#x3B1;", 1, "", "ab"},
        {"a&#x3B1;&#x1F600;", 2, "", "a"},
        {"ab", 5, "", ""},
        {"a;", 1, "", "a"},
        {"&#x3B1;b", 1, "", "&#x3B1;"},
        // Text appends; a tab or line break restarts the line there.
        {"ab", 0, "cd", "abcd"},
        {"ab", 0, "x&#x3B1;", "abx&#x3B1;"},
        {"ab", 0, "c\rd", "\rd"},
        {"ab", 0, "x\ty", "\ty"},
        {"ab", 0, "1\n2\r3", "\r3"},
        {"ab", 0, "x\r", "\r"},
        {"ab", 0, "{String}cd{/String}", "abcd"},
        {"ab", 0, "{PasteText}x\ny{/PasteText}", "\ny"},
        {"ab", 0, "{PlayText}c{/PlayText}{PostText}d{/PostText}", "abcd"},
        {"ab", 0, "{Foo}", "ab{Foo}"},
        {"ab", 0, "<b>", "ab<b>"},
        // Keys.
        {"ab", 0, "{Backspace}", "a"},
        {"ab", 0, "{Backspace 2}c", "c"},
        {"ab", 0, "{Backspace 0}", "ab"},
        {"ab", 0, "{Space 3}", "ab   "},
        {"ab", 0, "{Enter}", "\r"},
        {"ab", 1, "{Enter}x", "\rx"},
        {"ab", 0, "{Enter 3}", "\r"},
        {"ab", 0, "{Tab}x", "\tx"},
        {"ab", 0, "{Ctrl B}{Ctrl i}{Ctrl U}", "ab"},
        {"ab", 0, "{Ctrl Shift B}", ""},
        {"ab", 0, "{Left}", ""},
        {"ab", 0, "{Left}cd", "cd"},
        {"ab", 0, "{Home}", ""},
        {"ab", 0, "{Delete}", ""},
        {"ab", 0, "{Ctrl V}", ""},
        {"ab", 0, "{NumEnter}", ""},
        {"ab", 0, "{CapsLock}{Insert}{NumLock}{Num5}{Pause}{Print}{PrintScreen}{VolumeUp}{Zoom}", "ab"},
        {"ab", 0, "{BrowserBack}{LaunchMail}{MediaStop}", "ab"},
        // Commands.
        {"ab", 0, "{Paste}", ""},
        {"ab", 0, "{PasteHtml}<b>x</b>{/PasteHtml}", ""},
        {"ab", 0, "{PasteRichText}{\\rtf1 x}{/PasteRichText}", ""},
        {"ab", 0, "{UpperCase}", ""},
        {"ab", 0, "{Unicode}U+3B1{/Unicode}", ""},
        {"ab", 0, "{Tap}x{/Tap}", ""},
        {"ab", 0, "{ToggleLinking}", ""},
        {"ab", 0, "{ToggleDocking}", "ab"},
        {"ab", 0, "{Wait}100{/Wait}", "ab"},
        {"ab", 0, "{NoSpacing}{CompleteLastWord}{ShortDate}", "ab"},
        {"ab", 0, "{Paste}xy", "xy"},
    };
    // Each row gets a fresh context so no line carries over; the first applyProduction only seeds
    // the line.
    for (const ApplyCase& c : cases) {
        TypingCtxt ctx;
        ctx.applyProduction(0, c.line);
        ctx.applyProduction(c.backspaces, c.text);
        EXPECT_EQ(ctx.line(), c.expected) << "line \"" << c.line << "\", " << c.backspaces << ", \"" << c.text << "\"";
    }
}

TEST(ApplyProduction, ChangedFlagTellsWhetherTheLineChanged) {
    struct Case {
        int backspaces;
        const char* text;
        bool changed;
    };
    // changed() is set only when the line itself differs. Modifier, lock and wait commands leave
    // it false, while text, an erasing, a caret move (which empties the line) or a Space key set
    // it.
    const Case cases[] = {
        {0, "", false},  {0, "{Ctrl B}", false}, {0, "{CapsLock}", false}, {0, "{Wait}5{/Wait}", false},
        {0, "x", true},  {1, "", true},          {0, "{Left}", true}, {0, "{Space}", true},
    };
    for (const Case& c : cases) {
        TypingCtxt ctx;
        ctx.applyProduction(0, "ab");
        ctx.clearChanged();
        ctx.applyProduction(c.backspaces, c.text);
        EXPECT_EQ(ctx.changed(), c.changed) << c.backspaces << " \"" << c.text << "\"";
    }
    // With an empty line there is nothing for the 3 backspaces to erase, so the flag stays false.
    TypingCtxt empty;
    empty.applyProduction(3, "");
    EXPECT_FALSE(empty.changed()) << "nothing to erase";
}

TEST(ApplyProduction, ClearingTheLineClearsTheWord) {
    TypingCtxt ctx;
    type(ctx, "hello");
    ASSERT_EQ(ctx.word(), "hello");
    // Ctrl B leaves both line and word. End, a caret move, empties the line and takes the word and
    // folded word with it.
    ctx.applyProduction(0, "{Ctrl B}");
    EXPECT_EQ(ctx.word(), "hello");
    ctx.applyProduction(0, "{End}");
    EXPECT_EQ(ctx.word(), "");
    EXPECT_EQ(ctx.foldedWord(), "");
}

TEST(CurrentWord, BackspaceDropsTheLastCharacter) {
    TypingCtxt ctx;
    type(ctx, "ab\bc");
    EXPECT_EQ(ctx.line(), "ac");
    EXPECT_EQ(ctx.word(), "ac");
    type(ctx, " ");
    EXPECT_EQ(ctx.word(), "");
    EXPECT_EQ(ctx.line(), "ac ");
}

TEST(CurrentWord, BackspaceWithNoWordRecomputesItFromTheLine) {
    TypingCtxt ctx;
    type(ctx, "say hello ");
    EXPECT_EQ(ctx.word(), "");
    // The Backspace removes the space and finds no word to shorten, so the word, folded form
    // included, is rebuilt from the end of the line.
    type(ctx, "\b");
    EXPECT_EQ(ctx.line(), "say hello");
    EXPECT_EQ(ctx.word(), "hello");
    EXPECT_EQ(ctx.foldedWord(), "hello");
}

TEST(CurrentWord, WordCharactersAreFoldedAsTyped) {
    TypingCtxt ctx;
    // Letters, digits, hyphen and underscore all stay in the word. The folded form lowercases and
    // turns \xE9 into e, and a comma ends the word.
    type(ctx, "Caf\xE9-x_1");
    EXPECT_EQ(ctx.word(), "Caf\xE9-x_1");
    EXPECT_EQ(ctx.foldedWord(), "cafe-x_1");
    type(ctx, ",");
    EXPECT_EQ(ctx.word(), "");
}

TEST(CurrentWord, ReferenceCharacterEndsTheWordAndIsErasedWhole) {
    TypingCtxt ctx;
    type(ctx, "ab");
    // A character typed by code point enters the line as one character reference and ends the
    // word. One Backspace removes it whole, after which the word is recomputed as "ab".
    type(ctx, TypedChar::fromUnicode(U'\u03B1'));
    EXPECT_EQ(ctx.line(), "ab&#x3B1;");
    EXPECT_EQ(ctx.word(), "");
    type(ctx, "\b");
    EXPECT_EQ(ctx.line(), "ab");
    EXPECT_EQ(ctx.word(), "ab");
}

TEST(CurrentWord, AutomaticCapitalGoesIntoTheWord) {
    TypingCtxt ctx;
    KeyProduction p;
    p.typed = TypedChar::fromByte('t');
    // With capital set, the word holds the produced capital T while the folded word keeps the
    // lower-case t.
    p.capital = 'T';
    p.produced = true;
    p.text = "T";
    ctx.applyProduction(p.backspaces, p.text);
    ctx.updateWord(p);
    EXPECT_EQ(ctx.word(), "T");
    EXPECT_EQ(ctx.foldedWord(), "t");
}

TEST(CurrentWord, AfterAnExpansion) {
    struct Case {
        const char* what;
        bool hotkey;
        bool completion;
        const char* text;
        const char* word;
    };
    // An expansion clears the word. A word completion rebuilds it from the line ("th" plus "anks"
    // gives "thanks"). A hotkey whose text leaves the line keeps "th", but a hotkey that types
    // clears it like any expansion.
    const Case cases[] = {
        {"an expansion clears the word", false, false, "thanks", ""},
        {"CompleteLastWord recomputes it", false, true, "anks", "thanks"},
        {"a hotkey that leaves the line keeps it", true, false, "{ToggleDocking}", "th"},
        {"a hotkey that types clears it", true, false, "x", ""},
    };
    for (const Case& c : cases) {
        TypingCtxt ctx;
        type(ctx, "th");
        KeyProduction p;
        p.expanding = true;
        p.hotkey = c.hotkey;
        p.wordCompletion = c.completion;
        p.text = c.text;
        // Cleared first so changed() reflects this production alone, matching the order in the
        // type helper.
        ctx.clearChanged();
        ctx.applyProduction(0, p.text);
        ctx.updateWord(p);
        EXPECT_EQ(ctx.word(), c.word) << c.what;
    }
}

TEST(DerivedTests, OnTheCurrentWord) {
    struct Case {
        const char* typed;
        bool digits;
        bool afterApostrophe;
        bool capitalsAndDigits;
    };
    // An empty word fails all three tests. wordIsDigits holds for digits only ("12a" fails).
    // wordIsLetterAfterApostrophe holds for "l'a" but not "la" or "l'ab". wordIsCapitalsAndDigits
    // holds for "A12", "AB12" and "1A2" but not "A1" or "a12".
    const Case cases[] = {
        {"", false, false, false},      {"123", true, false, false},   {"12a", false, false, false},
        {"l'a", false, true, false},    {"la", false, false, false},   {"l'ab", false, false, false},
        {"A12", false, false, true},    {"AB12", false, false, true},  {"A1", false, false, false},
        {"a12", false, false, false},   {"12", true, false, false},    {"1A2", false, false, true},
    };
    for (const Case& c : cases) {
        TypingCtxt ctx;
        type(ctx, c.typed);
        EXPECT_EQ(ctx.wordIsDigits(), c.digits) << c.typed;
        EXPECT_EQ(ctx.wordIsLetterAfterApostrophe(), c.afterApostrophe) << c.typed;
        EXPECT_EQ(ctx.wordIsCapitalsAndDigits(), c.capitalsAndDigits) << c.typed;
    }
}

TEST(TypingCtxtClear, EmptiesLineWordAndPendingSpaces) {
    TypingCtxt ctx;
    type(ctx, "word");
    // Pending spaces are kept apart from the line, and clear resets them too.
    ctx.setPendingSpaces(2);
    ctx.clear();
    EXPECT_EQ(ctx.line(), "");
    EXPECT_EQ(ctx.word(), "");
    EXPECT_EQ(ctx.pendingSpaces(), 0);
}

}  // namespace
}  // namespace tes::engine
