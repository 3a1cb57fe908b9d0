/*
 * Checks the word scanner and the clause index built on it. scanAll drives scanWord from one end
 * of a text to the other. It records each word span with its clause-end flag and quote balance, a
 * lone clause-ending mark as "|", and a stop that found no word as "\n", so one expected list
 * shows a whole scan. countWords and clause tails ask a plain-text test, installed for the
 * lifetime of a parserPlainText, so texts holding commands count no words and give no tails. The
 * clause collection tests check that clauses stay ordered by compareClauses through sort, insert
 * and remove.
 */
#include "glossary/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glossary/ClausesDef.h"
#include "production/KeyParse.h"

namespace tes {
namespace {

// The plain-text test the program runs with: a long form that the command-language parser reads as
// one text item (line breaks inside text included).
struct parserPlainText {
    // The destructor clears the test again so tests declared later do not inherit it.
    parserPlainText() { setPlainTextTest(isPlainText); }
    ~parserPlainText() { setPlainTextTest({}); }
};

struct scannedWord {
    std::string word;  // from start to end
    bool clauseEnd;
    // +1 for an unmatched opening mark and -1 for an unmatched closing one, as in "(open" and
    // "close)".
    int quoteBalance;
    bool operator==(const scannedWord&) const = default;
};

std::ostream& operator<<(std::ostream& os, const scannedWord& w) {
    return os << "{" << w.word << "," << w.clauseEnd << "," << w.quoteBalance << "}";
}

// Every scan result in order; a lone punctuation mark shows as "|".
std::vector<scannedWord> scanAll(std::string_view text, bool stopAtLineBreak = false,
                                 scanDirectionT direction = scanDirectionT::Forward) {
    std::vector<scannedWord> out;
    // A backward scan starts past the last character and works toward 0.
    std::size_t cursor = direction == scanDirectionT::Forward ? 0 : text.size();
    const delimiterSetT none;
    // The cap of 100 rounds keeps a scanner that stops advancing from hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
        const std::size_t before = cursor;
        const wordScanT scan = scanWord(text, stopAtLineBreak, cursor, none, direction);
        if (scan.found) {
            // span.end is inclusive, hence the + 1.
            out.push_back({std::string(text.substr(scan.span.start, scan.span.end - scan.span.start + 1)),
                           scan.clauseEnd, scan.span.quoteBalance});
        } else if (scan.clauseEnd) {
            out.push_back({"|", true, 0});
        } else if (cursor == before || cursor == 0 || cursor >= text.size()) {
            break;
        } else {
            out.push_back({"\\n", false, 0});
        }
        EXPECT_NE(cursor, before) << "the scan must consume what it reports";
    }
    return out;
}

// Abbreviations such as "Mr.", "e.g." and "J." keep their period and do not end a clause, while a
// final period or "!" is cut off and ends one. A lone mark ends the clause on its own, runs such
// as "--" and "..." yield nothing, and brackets and quotes are stripped into the quote balance.
TEST(Tokenizer, WordsAndClauseEnds) {
    const struct {
        const char* text;
        std::vector<scannedWord> words;
    } cases[] = {
        {"Mr. Smith arrived.", {{"Mr.", false, 0}, {"Smith", false, 0}, {"arrived", true, 0}}},
        {"see e.g. this", {{"see", false, 0}, {"e.g.", false, 0}, {"this", false, 0}}},
        {"J. Doe, etc. and so on", {{"J.", false, 0}, {"Doe", false, 0}, {"etc.", false, 0}, {"and", false, 0},
                                    {"so", false, 0}, {"on", false, 0}}},
        {"Stop. Go!", {{"Stop", true, 0}, {"Go", true, 0}}},
        {"Yes , sir", {{"Yes", false, 0}, {"|", true, 0}, {"sir", false, 0}}},
        {"Hi ! there", {{"Hi", false, 0}, {"|", true, 0}, {"there", false, 0}}},
        {"a -- b ... c", {{"a", false, 0}, {"b", false, 0}, {"c", false, 0}}},
        {"(hello) \"quoted\" (open", {{"hello", false, 0}, {"quoted", false, 0}, {"open", false, 1}}},
        {"close) end.\"", {{"close", false, -1}, {"end", false, -1}}},  // the quote hides the stop
        {"\xABmot\xBB \x93word\x94", {{"mot", false, 0}, {"word", false, 0}}},
        {"why?", {{"why", true, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(scanAll(c.text), c.words) << c.text;
}

// When asked, the \r and the \n each stop the scan once without a word, so the pair shows as two
// entries; otherwise the line break is just whitespace between words.
TEST(Tokenizer, LineBreaksEndTheScanOnlyWhenAsked) {
    EXPECT_EQ(scanAll("one\r\ntwo", true),
              (std::vector<scannedWord>{{"one", false, 0}, {"\\n", false, 0}, {"\\n", false, 0}, {"two", false, 0}}));
    EXPECT_EQ(scanAll("one\r\ntwo", false), (std::vector<scannedWord>{{"one", false, 0}, {"two", false, 0}}));
}

// In "  (word), next", the raw span covers "(word)" from 2 to 7 and the inner span "word" from 3
// to 6, both inclusive; the cursor stops at 9, past the comma. Adding '/' to the delimiter set
// splits "and/or" after "and" (end 2).
TEST(Tokenizer, SpansAndDelimiters) {
    const std::string text = "  (word), next";
    std::size_t cursor = 0;
    const delimiterSetT none;
    const wordScanT w = scanWord(text, false, cursor, none);
    ASSERT_TRUE(w.found);
    EXPECT_EQ(w.span.rawStart, 2u);
    EXPECT_EQ(w.span.rawEnd, 7u);  // the comma is cut off
    EXPECT_EQ(w.span.start, 3u);
    EXPECT_EQ(w.span.end, 6u);
    EXPECT_EQ(w.span.quoteBalance, 0);
    EXPECT_EQ(cursor, 9u);

    delimiterSetT slash;
    slash.set('/');
    cursor = 0;
    const wordScanT first = scanWord("and/or", false, cursor, slash);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.span.end, 2u);
    EXPECT_EQ(countWords("and/or/both", slash), 3);
}

// A backward scan yields the same words and flags as a forward scan, in reverse order.
TEST(Tokenizer, BackwardScanYieldsWordsFromTheEnd) {
    EXPECT_EQ(scanAll("Mr. Smith arrived.", false, scanDirectionT::Backward),
              (std::vector<scannedWord>{{"arrived", true, 0}, {"Smith", false, 0}, {"Mr.", false, 0}}));
    EXPECT_EQ(scanAll("Yes , sir", false, scanDirectionT::Backward),
              (std::vector<scannedWord>{{"sir", false, 0}, {"|", true, 0}, {"Yes", false, 0}}));
}

// Lone marks and runs of punctuation count as no word, empty and blank text count 0, and a line
// break inside plain text does not split the count.
TEST(Tokenizer, CountWords) {
    const parserPlainText plainText;
    const delimiterSetT none;
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"Yes , sir", 2},   // a lone comma does not end the count
        {"Yes ! sir, come in.", 4},
        {"", 0},
        {"   ", 0},
        {"-- !! ..", 0},
        {"Dear {Tab} Sir", 0},  // commands: not plain text
        {"two\r\nlines", 2},    // one text item across the line break
        {"\xE9t\xE9 caf\xE9", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(countWords(c.text, none), c.count) << c.text;
}

// The braces give clauseTails its two settings in this order: minWords, then minLength.
std::vector<std::string> tails(const char* text, int minWords, int minLength) {
    std::vector<std::string> out;
    for (const char* t : clauseCollectionT::clauseTails(text, {minWords, minLength})) out.emplace_back(t);
    return out;
}

// Raising the second setting from 4 to 5 drops the tail that begins at "three".
TEST(ClauseIndex, TailsFromTheSettings) {
    const char* text = "one two three four five.";
    EXPECT_EQ(tails(text, 2, 4), (std::vector<std::string>{"one two three four five.", "two three four five.",
                                                           "three four five."}));
    EXPECT_EQ(tails(text, 2, 5), (std::vector<std::string>{"one two three four five.", "two three four five."}));
}

// No tail begins with the last word of a clause ("cc.", "bb" before "!", "ff"), and the word after
// each clause end starts fresh tails.
TEST(ClauseIndex, ClausesEndAtPunctuationLineBreaksAndLoneMarks) {
    const parserPlainText plainText;
    EXPECT_EQ(tails("aa bb cc. dd ee ff", 1, 2),
              (std::vector<std::string>{"aa bb cc. dd ee ff", "bb cc. dd ee ff", "dd ee ff", "ee ff"}));
    EXPECT_EQ(tails("aa bb ! cc dd", 1, 2), (std::vector<std::string>{"aa bb ! cc dd", "cc dd"}));
    EXPECT_EQ(tails("aa bb\ncc dd", 1, 2), (std::vector<std::string>{"aa bb\ncc dd", "cc dd"}));
    EXPECT_EQ(tails("aa {Tab} bb", 1, 2), (std::vector<std::string>{}));  // not plain text
    // An unbalanced opening quote is skipped by the tail's pointer.
    EXPECT_EQ(tails("\"aa bb cc", 1, 2), (std::vector<std::string>{"aa bb cc", "bb cc"}));
    EXPECT_EQ(tails("! ! !", 1, 1), (std::vector<std::string>{}));
}

// Two texts with settings {1, 1} give four clauses, and lowerBound("BETA") finds the first clause
// starting with beta whatever its case. Insert adds the one clause of "beta x" in order, and
// Remove takes out the two clauses of a, leaving 3.
TEST(ClauseIndex, SortedInsertAndRemove) {
    const std::string a = "Beta gamma delta", b = "alpha beta gamma";
    clauseCollectionT clauses;
    clauses.setSettings({1, 1});
    clauses.addClauses(a.c_str(), clauseModeT::Append);
    clauses.addClauses(b.c_str(), clauseModeT::Append);
    clauses.sort();
    ASSERT_EQ(clauses.count(), 4);
    for (int i = 0; i + 1 < clauses.count(); ++i) EXPECT_LT(compareClauses(clauses.at(i), clauses.at(i + 1)), 0);
    EXPECT_STREQ(clauses.at(clauses.lowerBound("BETA")), clauses.at(1));
    const std::string c = "beta x";
    clauses.addClauses(c.c_str(), clauseModeT::Insert);
    EXPECT_EQ(clauses.count(), 5);
    for (int i = 0; i + 1 < clauses.count(); ++i) EXPECT_LT(compareClauses(clauses.at(i), clauses.at(i + 1)), 0);
    clauses.addClauses(a.c_str(), clauseModeT::Remove);
    EXPECT_EQ(clauses.count(), 3);
}

}  // namespace
}  // namespace tes
