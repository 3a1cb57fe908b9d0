// The misspellings looked for at the end of the context line, and the longest one found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/TypingCtxt.h"
#include "engine/typos/TypoCorrector.h"
#include "glossary/GlossaryDef.h"

namespace tes::engine {
namespace {

TEST(TypoCandidates, SuffixesStartingAtWordStartsShortestFirst) {
    struct Case {
        const char* line;
        std::vector<std::string_view> candidates;
    };
    // Each row lists the found candidates in order. "re-use" gives "use", "-use" and "re-use", and
    // "a  b" keeps the double space in its longer suffix. The ten-word line stops at the eight
    // shortest.
    const Case cases[] = {
        {"teh", {"teh"}},
        {"saw teh", {"teh", "saw teh"}},
        {"(teh", {"teh", "(teh"}},
        {"re-use", {"use", "-use", "re-use"}},
        {"a  b", {"b", "a  b"}},
        {"", {}},
        {"a b c d e f g h i j", {"j", "i j", "h i j", "g h i j", "f g h i j", "e f g h i j", "d e f g h i j",
                                 "c d e f g h i j"}},  // eight at most
    };
    for (const Case& c : cases) {
        const typoCandidatesT found = typoCandidates(c.line);
        EXPECT_EQ(std::vector<std::string_view>(found.items.begin(), found.items.begin() + static_cast<std::ptrdiff_t>(found.count)),
                  c.candidates)
            << c.line;
    }
}

class TypoCorrectorTest : public ::testing::Test {
protected:
    // A typo glossary with three misspellings, one of them two words long, sorted once all are
    // appended.
    void SetUp() override {
        typos_.setType(glossaryTypeT::TYPO_GLOSSARY_TYPE);
        typos_.addToHierarchy("/mem/#Typos.xglo", 0, false, false, 0xFFFFFF);
        for (const auto& [misspelling, correction] :
             std::vector<std::pair<std::string, std::string>>{{"teh", "the"}, {"saw teh", "saw the"}, {"adn", "and"}})
            typos_.pairs.appendPair(misspelling, correction, "", 0);
        typos_.pairs.sort();
    }
    std::optional<TypoCorrection> check(const std::string& line) {
        TypingCtxt context;
        context.applyProduction(0, line);
        // The typed character is a space; check takes no account of it and reads only the line.
        return corrector_.check(TypedChar::fromByte(' '), context);
    }

    glossaryT typos_;
    bool enabled_ = true;
    TypoCorrector corrector_{[this] { return &typos_; }, [this] { return enabled_; }};
};

TEST_F(TypoCorrectorTest, TheLongestMisspellingAtTheEndOfTheLineWins) {
    struct Case {
        const char* line;
        const char* typed;  // erased: the candidate as it stands in the line ("" when none)
        const char* correction;
    };
    const Case cases[] = {
        {"I saw teh", "saw teh", "saw the"},
        {"we teh", "teh", "the"},
        {"Teh", "Teh", "the"},  // found in lower case; the expander carries the capital
        {"x ADN", "ADN", "and"},
        {"tehx", "", ""},
        {"teh ", "", ""},  // the line ends with a blank
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto found = check(c.line);
        // An empty typed field marks a row where no correction is expected.
        if (*c.typed == 0) {
            EXPECT_FALSE(found) << c.line;
            continue;
        }
        ASSERT_TRUE(found) << c.line;
        EXPECT_EQ(found->typedText, c.typed);
        EXPECT_EQ(found->entry->longView(), c.correction);
        EXPECT_EQ(found->glossary, &typos_);
    }
}

TEST_F(TypoCorrectorTest, NothingWhenCorrectionIsOff) {
    // The Enabled callback reads this field, so the change applies from the next check.
    enabled_ = false;
    EXPECT_FALSE(check("teh"));
}

}  // namespace
}  // namespace tes::engine
