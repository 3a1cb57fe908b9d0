// Row texts of the station's tables and the short-form colouring, on texts and on the suggestion
// lists after typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DefaultServices.h"
#include "engine/TypingEngine.h"
#include "engine/suggest/SuggestionEngine.h"
#include "station/tests/StationGlossaries.h"
#include "station/RowText.h"

namespace tes::station {
namespace {

using engine::pieceKindT;
using enum engine::pieceKindT;

// name becomes the test's suffix through the name generator passed to INSTANTIATE_TEST_SUITE_P
// below.
struct cellCase {
    std::string name;
    std::string text;
    std::string shown;
};

class CellTextTest : public ::testing::TestWithParam<cellCase> {};

TEST_P(CellTextTest, Shown) { EXPECT_EQ(cellText(GetParam().text), GetParam().shown); }

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// A cell holds at most 255 bytes of text; longer text keeps 255 bytes and gets the byte \x85
// appended. Each line feed before the cut is shown as the single byte \xB6. An 8-byte reference
// starting after 250 bytes would end at byte 258, so it is dropped whole; starting after 247
// bytes, it ends exactly at 255 and is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, CellTextTest,
    ::testing::Values(
        cellCase{"Plain", "thanks", "thanks"},
        cellCase{"Empty", "", ""},
        cellCase{"AmpersandAsItself", "R&D", "R&D"},
        cellCase{"TwoLinesJoinedByPilcrow", "Dear Sir,\nyours", "Dear Sir,\xB6yours"},
        cellCase{"Exactly255Kept", repeat('a', 255), repeat('a', 255)},
        cellCase{"Of256Cut", repeat('a', 256), repeat('a', 255) + "\x85"},
        cellCase{"Of300Cut", repeat('b', 300), repeat('b', 255) + "\x85"},
        // A reference across byte 255 is left out whole rather than split.
        cellCase{"ReferenceNotSplit", repeat('a', 250) + "&#x2022;" + repeat('c', 10), repeat('a', 250) + "\x85"},
        cellCase{"ReferenceEndingAt255Kept", repeat('a', 247) + "&#x2022;" + repeat('c', 10),
                 repeat('a', 247) + "&#x2022;\x85"},
        // Line feeds beyond the cut do not matter; those before it are shown.
        cellCase{"LineFeedBeforeCut", "x\n" + repeat('d', 300), "x\xB6" + repeat('d', 253) + "\x85"}),
    [](const ::testing::TestParamInfo<cellCase>& p) { return p.param.name; });

// With references of 10 and 8 bytes starting anywhere from byte 240 to 255, the cut must stay at
// or below 255 and land outside every reference.
TEST(CellTextTest, CutPositionNeverInsideAReference) {
    for (std::size_t lead = 240; lead < 256; ++lead) {
        const std::string text = repeat('a', lead) + "&#x10FFFF;&#x2022;" + repeat('z', 40);
        const std::size_t cut = cellCutPosition(text);
        EXPECT_LE(cut, 255U);
        // The cut falls before "&" or right after ";".
        EXPECT_TRUE(text[cut] == '&' || text[cut - 1] == ';' || text[cut] == 'z' || cut <= lead) << lead;
    }
}

using pieces = cellPiecesT;

// Key letters found in order are Typed, the text between them is Skipped, and the text after the
// last match is Remaining.
TEST(ShortFormColouringTest, HypertrophyUnderHypt) {
    const std::string text = "hypertrophy";
    EXPECT_EQ(cellPieces(text, engine::shortFormAnatomy(text, "hypt")),
              (pieces{{"hyp", Typed}, {"er", Skipped}, {"t", Typed}, {"rophy", Remaining}}));
}

// When the key has an unmatched letter, such as the x of "thx", the whole tail is expected as
// Skipped rather than Remaining. A line feed inside the skipped part is shown as \xB6, as in
// cellText.
TEST(ShortFormColouringTest, Cases) {
    struct {
        std::string text, key;
        pieces expected;
    } cases[] = {
        {"thanks", "thx", {{"th", Typed}, {"anks", Skipped}}},
        {"Thank you", "ty", {{"T", Typed}, {"hank ", Skipped}, {"y", Typed}, {"ou", Remaining}}},
        // Folded comparison: accented letters match their plain key.
        {"\xC9t\xE9", "ete", {{"\xC9t\xE9", Typed}}},
        {"a\nb", "ab", {{"a", Typed}, {"\xB6", Skipped}, {"b", Typed}}},
    };
    for (const auto& c : cases) EXPECT_EQ(cellPieces(c.text, engine::shortFormAnatomy(c.text, c.key)), c.expected) << c.text;
}

// 300 bytes: "ab" plus 253 x's makes the 255 kept bytes, and the appended \x85 goes into the last
// piece, so the joined pieces equal cellText.
TEST(ShortFormColouringTest, LongTextPiecesAreCutLikeTheCell) {
    const std::string text = "ab" + repeat('x', 298);
    const pieces p = cellPieces(text, engine::shortFormAnatomy(text, "ab"));
    ASSERT_EQ(p.size(), 2U);
    EXPECT_EQ(p[0], (cellPieceT{"ab", Typed}));
    EXPECT_EQ(p[1], (cellPieceT{repeat('x', 253) + "\x85", Remaining}));
    std::string joined;
    for (const cellPieceT& piece : p) joined += piece.text;
    EXPECT_EQ(joined, cellText(text));
}

TEST(GlossaryRowTextTest, NumberNameAndPath) {
    // Index 2 is shown as number "3", and the path keeps its ampersand as it is.
    const glossaryRowTextT row = glossaryRowText(2, "Medical", "/home/u/R&D/medical.xglo", true);
    EXPECT_EQ(row.number, "3");
    EXPECT_EQ(row.name, "Medical");
    EXPECT_EQ(row.path, "/home/u/R&D/medical.xglo");
    EXPECT_TRUE(row.highlighted);
}

// The rows of the suggestion lists after typing into the suggestion engine.
class ListRowsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the glossary, services, typing engine and
    // suggestion engine all exist before this body links them together.
    ListRowsTest() {
        glossaries.current = current.get();
        services.suggestions = &suggest;
    }
    // Feeds each byte to the typing engine one at a time, as if typed.
    void type(std::string_view keys) {
        for (const char c : keys) typing.processCharacter(engine::TypedChar::fromByte(c));
    }
    static engine::suggestOptionsT options() {
        engine::suggestOptionsT o;
        o.wordTableRows = 6;
        o.phraseTableRows = 6;
        return o;
    }

    // Two long forms share the key "h", and "hy" maps to a two-line text. The last entry has a
    // separate display form.
    std::unique_ptr<glossaryT> current = test::wordsAndPhrases({
        {"h", "hypertrophy"},
        {"h", "hypothesis"},
        {"hypt", "hypertrophy of the left ventricle"},
        {"hy", "hypertension\nsevere"},
        {"htn", "hypertension", "HTN (display)"},
    });
    engine::FixedSuggestionGlossaries glossaries;
    engine::EngineServices services;
    // These two must stay declared after services and glossaries: each takes a reference to an
    // earlier member, and TypingEngine is constructed from services and SuggestionEngine from
    // typing.context().
    engine::TypingEngine typing{services};
    engine::SuggestionEngine suggest{typing.context(), glossaries, options()};
};

// The position of "hypertrophy" in the word list is not fixed, so it is searched for, and its
// number is checked as that position plus one.
TEST_F(ListRowsTest, WordAndPhraseRowsAfterTypingAShortForm) {
    type("hypt");
    const engine::expansionListT& words = suggest.wordList();
    ASSERT_GE(words.rowCount(), 1);
    std::vector<std::string> longForms;
    for (int i = 0; i < words.rowCount(); ++i) longForms.push_back(expansionRowText(words, i).longForm);
    const auto at = std::find(longForms.begin(), longForms.end(), "hypertrophy");
    ASSERT_NE(at, longForms.end());
    const expansionRowTextT row = expansionRowText(words, static_cast<int>(at - longForms.begin()));
    EXPECT_EQ(row.number, std::to_string(at - longForms.begin() + 1));
    EXPECT_EQ(row.coloured, engine::colouredCellT::LongForm);
    EXPECT_EQ(row.pieces, (pieces{{"hyp", Typed}, {"er", Skipped}, {"t", Typed}, {"rophy", Remaining}}));

    const engine::expansionListT& phrases = suggest.phraseList();
    ASSERT_GE(phrases.rowCount(), 1);
    const expansionRowTextT first = expansionRowText(phrases, 0);
    EXPECT_EQ(first.number, "1");
    EXPECT_EQ(first.shortForm, "hypt");
    EXPECT_EQ(first.longForm, "hypertrophy of the left ventricle");
    EXPECT_EQ(first.coloured, engine::colouredCellT::ShortForm);
    EXPECT_EQ(first.pieces, (pieces{{"hypt", Typed}}));
    EXPECT_TRUE(first.highlighted);
    // A row beyond the list is empty.
    EXPECT_EQ(expansionRowText(phrases, phrases.rowCount()).number, "");
}

}  // namespace
}  // namespace tes::station

namespace tes::station {
namespace {

// A digit that selects a row starts the list there: the selected entry is row number 1, and rows
// carried by a digit are drawn without colouring.
TEST_F(ListRowsTest, DigitModeNumbersFromOne) {
    type("hy");
    const engine::expansionListT& words = suggest.wordList();
    ASSERT_GE(words.rowCount(), 2);
    const std::string second = expansionRowText(words, 1).longForm;
    // Typing "2" selects the second row. The list then restarts at that entry, numbered 1, and it
    // carries no colouring pieces.
    type("2");
    ASSERT_GE(words.rowCount(), 1);
    const expansionRowTextT first = expansionRowText(words, 0);
    EXPECT_EQ(first.number, "1");
    EXPECT_EQ(first.longForm, second);
    EXPECT_EQ(first.coloured, engine::colouredCellT::None);
    EXPECT_TRUE(first.pieces.empty());
}

}  // namespace
}  // namespace tes::station
