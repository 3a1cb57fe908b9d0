// Colours of odd, even and highlighted rows, the highlight frame, the number column and the
// glossary table.
#include <gtest/gtest.h>

#include "station/RowColors.h"

namespace tes::station {
namespace {

stationOptionsT colouredOptions() {
    stationOptionsT s;
    s.oddRowColor = rgbColor(0xFF, 0xFF, 0xF0);
    s.evenRowColor = rgbColor(0x20, 0x20, 0x40);
    s.highlightColor = rgbColor(0x10, 0x40, 0x90);
    s.skippedColorOddRow = 0x111111;
    s.skippedColorEvenRow = 0x222222;
    s.remainingColorOddRow = 0x333333;
    s.remainingColorEvenRow = 0x444444;
    return s;
}

TEST(RowColorsTest, OddEvenAndHighlightedRows) {
    const stationOptionsT s = colouredOptions();
    struct {
        int row;
        bool highlighted;
        rowColorsT expected;
    } cases[] = {
        // Row 0 is shown as row 1: odd.
        {0, false, {s.oddRowColor, colorBlack, 0x111111, 0x333333, false, colorBlack}},
        {1, false, {s.evenRowColor, colorWhite, 0x222222, 0x444444, false, colorWhite}},
        {2, false, {s.oddRowColor, colorBlack, 0x111111, 0x333333, false, colorBlack}},
        // The highlighted row takes the highlight's contrast for every piece.
        {1, true, {s.highlightColor, colorWhite, colorWhite, colorWhite, false, colorWhite}},
        {0, true, {s.highlightColor, colorWhite, colorWhite, colorWhite, false, colorWhite}},
    };
    for (const auto& c : cases) EXPECT_EQ(expansionRowColors(s, c.row, c.highlighted), c.expected) << c.row;
}

TEST(RowColorsTest, PiecesTakeTheirColours) {
    const rowColorsT c = expansionRowColors(colouredOptions(), 1, false);
    EXPECT_EQ(c.pieceColor(engine::pieceKindT::Typed), colorWhite);
    EXPECT_EQ(c.pieceColor(engine::pieceKindT::Skipped), 0x222222U);
    EXPECT_EQ(c.pieceColor(engine::pieceKindT::Remaining), 0x444444U);
}

TEST(RowColorsTest, HighlightInARowColourIsFramed) {
    stationOptionsT s = colouredOptions();
    s.highlightColor = s.oddRowColor;
    rowColorsT first = expansionRowColors(s, 0, true);
    EXPECT_TRUE(first.framed);
    EXPECT_EQ(first.frameColor, colorBlack);
    s.highlightColor = s.evenRowColor;
    first = expansionRowColors(s, 0, true);
    EXPECT_TRUE(first.framed);
    EXPECT_EQ(first.frameColor, colorWhite);
    // Rows that are not highlighted never are.
    EXPECT_FALSE(expansionRowColors(s, 1, false).framed);
    // The factory colours: white rows and a blue highlight need no frame.
    EXPECT_FALSE(expansionRowColors(stationOptionsT{}, 0, true).framed);
}

TEST(RowColorsTest, NumberColumnAndGlossaryTable) {
    const stationOptionsT s;
    EXPECT_EQ(numberColumnColors(s), (cellColorsT{s.expansionNumberColumnColor, s.expansionNumberColumnTextColor}));
    EXPECT_EQ(glossaryRowColors(s, false), (cellColorsT{s.glossaryRowColor, s.glossaryRowTextColor}));
    EXPECT_EQ(glossaryRowColors(s, true), (cellColorsT{s.glossaryHighlightColor, s.glossaryHighlightTextColor}));
}

}  // namespace
}  // namespace tes::station
