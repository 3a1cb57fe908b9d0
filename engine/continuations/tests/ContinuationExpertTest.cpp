// Continuation rows: the tails of the context line, the clauses that begin with them, the minimum
// counts and lengths, the typed letter, and the bounds of the pool and of the rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/continuations/ContinuationExpert.h"
#include "engine/suggest/ExpansionListDef.h"
#include "glossary/GlossaryDef.h"

namespace tes::engine {
namespace {

// Each tail as text from its start to the line end, with tail 1 first.
std::vector<std::string> tailTexts(std::string_view line) {
    std::vector<std::string> out;
    const continuationTailsT tails = continuationTails(line);
    for (std::size_t k = 0; k < tails.count; ++k) out.emplace_back(line.substr(tails.starts[k]));
    return out;
}

TEST(ContinuationTails, WordsFromTheEndUpToASentenceEnd) {
    struct Case {
        const char* line;
        std::vector<std::string> tails;
    };
    // Tails are listed shortest first. The eight-word line stops at six tails, and a line ending
    // in a period gives none.
    const Case cases[] = {
        {"the quick ", {"quick ", "the quick "}},
        {"the quick b", {"b", "quick b", "the quick b"}},
        {"Done. the quick ", {"quick ", "the quick "}},        // a period ends the sentence
        {"Mr. Smith went ", {"went ", "Smith went ", "Mr. Smith went "}},  // not after an abbreviation
        {"see (the note ", {"note ", "the note ", "see (the note "}},  // after the bracket that opens a word
        {"a b c d e f g h ", {"h ", "g h ", "f g h ", "e f g h ", "d e f g h ", "c d e f g h "}},
        {"end.", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tailTexts(c.line), c.tails) << c.line;
    // A tail never passes 64 bytes.
    const std::string longWord(70, 'x');
    // Tail 1 here is 71 bytes, so the walk ends before it records any tail.
    EXPECT_EQ(tailTexts("ab " + longWord + " "), (std::vector<std::string>{}));
}

class ContinuationTest : public ::testing::Test {
protected:
    // Rebuilds the glossary, one pair per long form with short forms s0, s1 and so on. Then it
    // builds, sorts and attaches the clause index that suggest searches.
    void load(const std::vector<std::string>& longForms) {
        glossary_ = std::make_unique<glossaryT>();
        glossary_->setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
        glossary_->addToHierarchy("/mem/own.xglo", 0, false, false, 0xFFFFFF);
        int n = 0;
        for (const std::string& longForm : longForms)
            glossary_->pairs.appendPair("s" + std::to_string(n++), longForm, "", 0);
        glossary_->pairs.sort();
        glossary_->buildClauses({1, 1});
        glossary_->sortClauses();
        glossary_->attachClauses();
    }
    std::vector<std::string> rows(std::string_view word, std::string_view line, continuationSettingsT settings,
                                  int tableRows = 10) {
        // The same expert serves every call; only its settings change.
        expert_.setSettings(settings);
        rankedPairListT list;
        expert_.suggest(word, line, glossary_.get(), tableRows, list);
        std::vector<std::string> out;
        // Every row must be a continuation from this glossary. Only the long forms are returned
        // for comparison.
        for (const listEntryT& e : list.entries) {
            EXPECT_EQ(e.kind, rowkind::Continuation);
            EXPECT_EQ(e.glossary, glossary_.get());
            out.emplace_back(e.pair->longView());
        }
        return out;
    }

    std::unique_ptr<glossaryT> glossary_;
    ContinuationExpert expert_;
};

TEST_F(ContinuationTest, TheRequiredWordsThenEachDepthOfTheClause) {
    load({"the quick brown fox. It ran"});
    // The single tail "quick " is fewer than the two words required.
    EXPECT_EQ(rows("", "quick ", {2, 1}), (std::vector<std::string>{}));
    // Tail 2 "the quick " matches. The clause is cut after "brown" and after "fox.", where the
    // sentence ends, so "It ran" is never offered.
    EXPECT_EQ(rows("", "see the quick ", {2, 1}), (std::vector<std::string>{"brown", "brown fox."}));
    // Continuations begin at a word of the clause, whatever the case typed.
    EXPECT_EQ(rows("", "THE QUICK ", {2, 1}), (std::vector<std::string>{"brown", "brown fox."}));
    // No word is passed, so tail "the qui" puts the continuation point inside "quick", which is
    // not a word start.
    EXPECT_EQ(rows("", "the qui", {1, 1}), (std::vector<std::string>{}));
}

TEST_F(ContinuationTest, MinimumLengthCountsAgainstTheRequiredWordsOnly) {
    load({"the quick brown fox jumps"});
    // "brown" has five characters: too short for 6 with exactly two words typed...
    EXPECT_EQ(rows("", "the quick ", {2, 6}), (std::vector<std::string>{"brown fox", "brown fox jumps"}));
    // ...but a longer tail lowers the minimum by what it matched beyond them.
    load({"so the quick brown fox jumps"});
    // At tail 3 the minimum becomes 6 - 6 = 0, the 6 being the bytes of tail 1 "quick ", so
    // "brown" appears.
    EXPECT_EQ(rows("", "so the quick ", {2, 6}),
              (std::vector<std::string>{"brown", "brown fox", "brown fox jumps"}));
}

TEST_F(ContinuationTest, AFirstLetterKeepsOnlyClausesWhoseNextWordStartsThere) {
    load({"the quick brown fox", "the quick black cat", "the quickest way"});
    // The typed "b" requires tail 3, and the rows begin at that letter in sorted clause order.
    // "the quickest way" does not begin with the tail.
    EXPECT_EQ(rows("b", "the quick b", {2, 1}),
              (std::vector<std::string>{"black", "black cat", "brown", "brown fox"}));
}

TEST_F(ContinuationTest, CountsReadFromAFileCannotReachOutsideTheTails) {
    load({"one two three four five six seven eight"});
    // More than 6 words needs more tails than exist and gives nothing. Counts of 1 or less are
    // raised to 1, and lengths of 2 or less let short rows through.
    for (const int words : {-5, 0, 1, 6, 7, 1000}) {
        for (const int length : {-3, 0, 500}) {
            const auto found = rows("", "one two three four five six ", {words, length});
            EXPECT_LE(found.size(), 128u);
            if (words <= 1 && length <= 2) {
                EXPECT_FALSE(found.empty()) << words << " " << length;
            }
            if (words > 6) {
                EXPECT_TRUE(found.empty()) << words;
            }
        }
    }
}

TEST_F(ContinuationTest, AtMost128RowsFromAFullPool) {
    std::vector<std::string> longForms;
    for (int i = 0; i < 400; ++i) longForms.push_back("we go to place" + std::to_string(i) + " and back again now");
    load(longForms);
    const auto found = rows("", "we go to ", {2, 1}, 10);
    // More candidates than fit: the result stops at the 128-row cap although the table asks for
    // 10.
    EXPECT_EQ(found.size(), 128u);
}

}  // namespace
}  // namespace tes::engine
