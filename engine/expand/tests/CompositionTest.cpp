// The text steps of composition: case carried by character, the typed prefix, the merged String.
#include <gtest/gtest.h>

#include "engine/expand/Composition.h"

namespace tes::engine {
namespace {

// Checks the composition text helpers on plain bytes and on numeric character references, each
// reference counting as one character. The tests cover case lookup, the capital tests, carrying
// case into a production, the common prefix of typed text and production, and merging leading text
// into one String command.
TEST(CaseOfCharacters, BytesAndReferences) {
    EXPECT_EQ(caseOfCharacter("T", 0), LetterCase::Upper);
    // A lone high byte is taken as one character: E9 reads as a lowercase letter and, below, C9 as
    // its capital.
    EXPECT_EQ(caseOfCharacter("\xE9", 0), LetterCase::Lower);
    EXPECT_EQ(caseOfCharacter("1", 0), LetterCase::None);
    EXPECT_EQ(caseOfCharacter("&#x3B1;", 0), LetterCase::Lower);  // alpha
    EXPECT_EQ(caseOfCharacter("&#x391;", 0), LetterCase::Upper);  // Alpha
    EXPECT_EQ(caseOfCharacter("&#x5D0;", 0), LetterCase::None);   // alef
    EXPECT_EQ(caseOfCharacter("", 0), LetterCase::None);

    EXPECT_TRUE(beginsWithCapital("Thx"));
    EXPECT_TRUE(beginsWithCapital("&#x391;b"));
    EXPECT_FALSE(beginsWithCapital("&#x3B1;B"));
    EXPECT_TRUE(isAllCapitals("THX"));
    EXPECT_TRUE(isAllCapitals("A1B"));
    EXPECT_TRUE(isAllCapitals("&#x391;B"));
    // All capitals needs at least two letters: one capital alone, or with digits, does not count.
    EXPECT_FALSE(isAllCapitals("T"));
    EXPECT_FALSE(isAllCapitals("T12"));
    EXPECT_FALSE(isAllCapitals("ThX"));
    EXPECT_FALSE(isAllCapitals("A&#x3B1;"));
}

TEST(CarryCase, FirstCharacterIsWholeCharacter) {
    EXPECT_EQ(capitalizeFirstCharacter("thanks"), "Thanks");
    EXPECT_EQ(capitalizeFirstCharacter("\xE9t\xE9"), "\xC9t\xE9");
    EXPECT_EQ(capitalizeFirstCharacter("&#x3B1;bc"), "&#x391;bc") << "a reference is one character";
    EXPECT_EQ(capitalizeFirstCharacter("{Paste}text"), "{Paste}text") << "a command first is never capitalized";
    EXPECT_EQ(capitalizeFirstCharacter(""), "");
}

TEST(CarryCase, AllCapitalsChangesTextButNotKeysOrTags) {
    EXPECT_EQ(upperCaseProduction("thanks"), "THANKS");
    // Text outside braces and String contents are upper-cased, references included, while key
    // names and tags stay as written.
    EXPECT_EQ(upperCaseProduction("one{Enter}{String}two &#x3B1;{/String}"), "ONE{Enter}{String}TWO &#x391;{/String}");
    // Even the letter inside the Ctrl command stays lowercase; only the text after the command
    // changes.
    EXPECT_EQ(upperCaseProduction("{Ctrl c}x"), "{Ctrl c}X");
    EXPECT_EQ(upperCaseProduction(""), "");
}

TEST(CommonPrefix, CountsWholeCharactersOfTheLeadingText) {
    struct Case {
        const char* typed;
        const char* production;
        std::size_t characters;
        std::size_t bytes;
    };
    // characters counts whole matching characters from the start, and bytes their length. A shared
    // reference gives 1 and 7. Case matters, so Thx against thanks matches nothing. A leading
    // command, or a reference facing a different character, ends the match.
    const Case cases[] = {
        {"thx", "thanks", 2, 2},
        {"Thx", "thanks", 0, 0},
        {"thanks", "thanks", 6, 6},
        {"&#x3B1;x", "&#x3B1;y", 1, 7},
        {"&#x3B1;", "&#x3B2;", 0, 0},
        {"th", "t&#x3B1;", 1, 1},
        {"pst", "{Paste}pst", 0, 0},
        {"ab", "a{Enter}b", 1, 1},
        {"", "abc", 0, 0},
        {"abc", "", 0, 0},
    };
    for (const Case& c : cases) {
        const CommonPrefix prefix = commonPrefix(c.typed, c.production);
        EXPECT_EQ(prefix.characters, c.characters) << c.typed << " / " << c.production;
        EXPECT_EQ(prefix.bytes, c.bytes) << c.typed << " / " << c.production;
    }
}

TEST(MergeLeadingText, OneStringCommandThenTheRest) {
    EXPECT_EQ(mergeLeadingText("anks{String} {/String}"), "{String}anks {/String}");
    // Only text before the first command other than String joins the merged String; Enter and what
    // follows stay outside.
    EXPECT_EQ(mergeLeadingText("a{String}b{/String}{Enter}c"), "{String}ab{/String}{Enter}c");
    EXPECT_EQ(mergeLeadingText("{Enter}x"), "{Enter}x");
    EXPECT_EQ(mergeLeadingText("{String}x{/String}"), "{String}x{/String}");
    EXPECT_EQ(mergeLeadingText(""), "");
    // A text run holding a closing tag would end the merged command early.
    EXPECT_EQ(mergeLeadingText("a{String}b{/String}c{/String}d"), "{String}ab{/String}c{/String}d");
}

}  // namespace
}  // namespace tes::engine
