// The productivity counters, the figures of the Productivity window and its printed summary.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Productivity.h"
#include "production/KeyParse.h"

namespace tes::engine {
namespace {

TEST(Productivity, TokensCountWhatTheyProduce) {
    struct Case {
        const char* token;
        int count;
    };
    const Case cases[] = {
        {"thanks", 6},
        {"{Backspace}", 1},
        {"{Ctrl Shift v}", 3},
        {"{Left 4}", 4},
        {"{String}abc{/String}", 3},
        {"{PasteText}hello{/PasteText}", 5},
        {"{ActivateTessary}", 10},
        {"{ShortDate}", 1},
        {"{ResetTypingContext}", 1},
    };
    // A fresh parser per case, and only the first token of each text is counted: {Left 4} counts
    // 4, and a String or PasteText block counts the characters of its text.
    for (const Case& c : cases) {
        parserT parser;
        parser.setText(c.token);
        const auto token = parser.next();
        ASSERT_TRUE(token) << c.token;
        EXPECT_EQ(tokenCount(*token), c.count) << c.token;
    }
}

TEST(Productivity, CountersNeverGoBelowZeroNorWrap) {
    ProductivityCounters counters;
    // Subtracting 5 from 2 stops at 0, adding 10 to the int32 maximum stays at the maximum, and
    // reset clears the count.
    counters.addCharacters(2);
    counters.subtractCharacters(5);
    EXPECT_EQ(counters.charactersObtained(), 0);
    counters.addKeysTyped(std::numeric_limits<std::int32_t>::max());
    counters.addKeysTyped(10);
    EXPECT_EQ(counters.keysTyped(), std::numeric_limits<std::int32_t>::max());
    counters.reset();
    EXPECT_EQ(counters.keysTyped(), 0);
}

TEST(Productivity, FiguresAsTheWindowShowsThem) {
    struct Case {
        std::int64_t keys, characters;
        std::vector<std::string> fields;
    };
    // The fields are: the date text as given, keys, saved (characters less keys, 0 when negative),
    // characters, saved per character and per key as truncated whole percents, and characters per
    // key. For example, 4 keys and 7 characters give 3 saved, 3/7 = 42%, 3/4 = 75% and 1.75.
    const Case cases[] = {
        {0, 0, {"d", "0", "0", "0", "0%", "0%", "1.00"}},
        // thx and Space: four keys, seven characters (thanks and its automatic space)
        {4, 7, {"d", "4", "3", "7", "42%", "75%", "1.75"}},
        {10, 4, {"d", "10", "0", "4", "0%", "0%", "0.40"}},  // many backspaces played
        {1, 123456, {"d", "1", "123455", "123456", "99%", "12345500%", "123,456.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(productivityFieldTexts("d", productivityFigures(c.keys, c.characters)), c.fields) << c.keys;
}

TEST(Productivity, ThePrintedSummaryPadsEachLabel) {
    const std::vector<std::string> session{"12/13/2026", "4", "3", "7", "42%", "75%", "1.75"};
    const std::string text = productivityPrintText(session, session);
    // rfind at position 0 checks that the text starts with the exact padded header.
    EXPECT_EQ(text.rfind("   \nSESSION                    \t\n-------\n   \nStart Date:                \t12/13/2026\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("\nCharacters per Keystroke:  \t1.75\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nHISTORY                    \t\n"), std::string::npos);
}

}  // namespace
}  // namespace tes::engine
