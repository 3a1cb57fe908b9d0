/*
 * Tests for the short-form computer: the default rules against worked long forms, the per-word
 * letter counts, limits on length, camel-case splitting, and substitution from prefix and ending
 * map glossaries. The fixture builds the computer with three callbacks. Two return the prefix and
 * ending glossaries, null until a test holds them, and the third records the display name of the
 * file it reloads and reloads it through the pool. shortOf reads the fixture's rules at each call,
 * so a test changes a rule and then computes.
 */
#include <gtest/gtest.h>

#include "glossary/maint/ShortFormRules.h"
#include "glossary/maint/tests/MaintTestUtil.h"
#include "glossary/pool/GlossaryListDef.h"

namespace tes {
namespace {

using namespace tes::testing;

class ShortFormRulesTest : public maintFixture {
protected:
    shortFormComputerT computer{[this] { return prefixes; }, [this] { return endings; },
                                [this](const std::string& file) {
                                    reloads.push_back(glossaryDisplayName(file));
                                    pool.reload(file);
                                }};
    const glossaryT* prefixes = nullptr;
    const glossaryT* endings = nullptr;
    std::vector<std::string> reloads;
    shortFormRulesOptionsT rules;
    std::string shortOf(std::string_view longForm) { return computer.compute(longForm, rules).shortForm; }
};

TEST_F(ShortFormRulesTest, TheDesignsExamplesWithTheDefaultRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"otherwise", "o"},
        {"virtually unchanged", "vu"},
        {"confirmed excellent reduction", "cer"},
        {"autosomal recessive inherited condition", "aric"},
        {"\"Quoted\" words, (bracketed) ones.", "qwbo"},
        {"e-mail address", "ema"},
        {"{Wait}300{/Wait}{Enter}", "w"},
        {"{Enter}{Tab}", ""},
        {"", ""},
        {"{PasteText}pasted text{/PasteText}", "pt"},
        {"{PickExpansion}filename=\"Glossary/Drug Names.xglo\"{/PickExpansion}", "dn"},
    };
    // Commands in braces give no letters, quotes and punctuation are skipped, the text between
    // PasteText tags counts, and PickExpansion takes the stem of its file name, "Drug Names",
    // giving dn.
    for (const auto& [longForm, expected] : cases) EXPECT_EQ(shortOf(longForm), expected) << longForm;

    std::string sentence;
    for (int i = 0; i < 25; ++i) sentence += std::string(1, static_cast<char>('a' + i)) + "word ";
    // Twenty-five words, "aword" to "yword", give their twenty-five initials under the default
    // rules.
    EXPECT_EQ(shortOf(sentence), "abcdefghijklmnopqrstuvwxy");

    rules.hyphensSeparateWords = false;
    // Without hyphens as separators, "e-mail" is one word, so only e and a remain.
    EXPECT_EQ(shortOf("e-mail address"), "ea");
    // In the two-word case, the first word takes 2 leading and 0 trailing letters, giving "vi",
    // the second 1 and 1, giving "ud", joined by "-".
    rules.rules[1] = {{2, 1}, {0, 1}, "-"};
    EXPECT_EQ(shortOf("virtually unchanged"), "vi-ud");
}

TEST_F(ShortFormRulesTest, LongSentencesAndCamelCase) {
    rules.nbFirstInitials = 5;
    rules.nbLastInitials = 2;
    // Nine words with five first and two last initials: o, t, t, f, f from one to five, then e and
    // n from eight and nine.
    EXPECT_EQ(shortOf("one two three four five six seven eight nine"), "ottffen");
    rules.rules[0] = {{255}, {0}, ""};
    rules.nbFirstInitials = 32;
    std::string longWords;
    for (int i = 0; i < 4; ++i) longWords += std::string(200, 'x') + " ";
    // Four words of 200 letters each still give a short form of at most 255 characters.
    EXPECT_LE(shortOf(longWords).size(), 255u);
    rules.capitalsSeparateWords = true;
    // Words split where a lower-case letter meets a capital, and before the last capital of a run
    // followed by lower case (XML Parser); an all-capital word stays whole.
    EXPECT_EQ(splitCamelCase("SomeWord XMLParser ABC"), "Some Word XML Parser ABC");
    EXPECT_EQ(shortOf("SomeWord"), "sw");
    EXPECT_EQ(computer.computeIdentifier("Hello World"), "hello_world");
    EXPECT_EQ(shortFormLetters("unchanged", 1, 1), "ud");
    // A word shorter than the count comes back whole, hyphen and underscore included.
    EXPECT_EQ(shortFormLetters("a-b_c", 5, 0), "a-b_c");
    // Counts that overlap in a two-letter word give each letter once: "ab", not "abab".
    EXPECT_EQ(shortFormLetters("ab", 2, 3), "ab");
}

TEST_F(ShortFormRulesTest, SubstitutionsFollowTheirFilesAndTheOneWordSetting) {
    const std::string pre = write("Prefixes.xglo", "MAP_GLOSSARY_TYPE", {{"inter", "n"}, {"in", "i"}});
    const std::string end = write("Endings.xglo", "MAP_GLOSSARY_TYPE", {{"tion", "shn"}});
    prefixes = &hold(pre);
    endings = &hold(end);
    rules.rules[0] = {{255}, {0}, ""};
    // Matching ignores case and the longer prefix wins: "inter" becomes n, not "in" becoming i,
    // and the result is lower case.
    EXPECT_EQ(computer.substitute("International"), "nnational");
    // Here only "in" matches as a prefix, and the ending "tion" becomes "shn".
    EXPECT_EQ(computer.substitute("information"), "iformashn");
    EXPECT_EQ(shortOf("international"), "nnational");
    rules.substitutionsOnlyFor1Word = true;
    // With substitutions for one word only, "inter alia" gives its two initials.
    EXPECT_EQ(shortOf("inter alia"), "ia");  // two words: no substitution

    // Endings.txt changed on disk: the next computation uses the new endings.
    write("Endings.xglo", "MAP_GLOSSARY_TYPE", {{"al", "L"}});
    // The file's time is moved forward so that the rewrite shows as a change.
    fs::last_write_time(end, fs::last_write_time(end) + std::chrono::seconds(10));
    // The new ending "al" becomes "L", which appears lower case in the short form.
    EXPECT_EQ(shortOf("international"), "nnationl");
    // And so is Prefixes.txt.
    write("Prefixes.xglo", "MAP_GLOSSARY_TYPE", {{"inter", "t"}});
    fs::last_write_time(pre, fs::last_write_time(pre) + std::chrono::seconds(10));
    EXPECT_EQ(shortOf("international"), "tnationl");
    // Each rewritten file is reloaded once, in the order the changes were found, under its display
    // name.
    EXPECT_EQ(reloads, (std::vector<std::string>{"Endings", "Prefixes"}));
}

}  // namespace
}  // namespace tes
