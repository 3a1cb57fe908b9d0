// Order and visibility of the tables, table heights, the horizontal and vertical stations with their
// limits, the splitters and what they write back, and the rows menu.
#include <gtest/gtest.h>

#include "station/RowsMenu.h"
#include "station/StationLayout.h"

namespace tes::station {
namespace {

using enum tableKindT;
using kinds = std::vector<tableKindT>;

struct orderCase {
    int order;
    visibilityT visible;
    kinds expected;
};

class OrderTest : public ::testing::TestWithParam<orderCase> {};

TEST_P(OrderTest, VisibleTablesInSlotOrder) {
    const orderCase& c = GetParam();
    EXPECT_EQ(tableOrder(c.order, c.visible), c.expected);
}

// Orders 1 to 6 are the six permutations of the three tables; any other value acts as 1.
// Visibility is indexed Word, Phrase, Glossary: order 5 with {false, true, true} drops Word,
// leaving Glossary then Phrase.
INSTANTIATE_TEST_SUITE_P(
    Orders, OrderTest,
    ::testing::Values(orderCase{1, {}, {Phrase, Word, Glossary}}, orderCase{2, {}, {Phrase, Glossary, Word}},
                      orderCase{3, {}, {Word, Phrase, Glossary}}, orderCase{4, {}, {Word, Glossary, Phrase}},
                      orderCase{5, {}, {Glossary, Phrase, Word}}, orderCase{6, {}, {Glossary, Word, Phrase}},
                      // Any other value reads as 1.
                      orderCase{0, {}, {Phrase, Word, Glossary}}, orderCase{7, {}, {Phrase, Word, Glossary}},
                      orderCase{-3, {}, {Phrase, Word, Glossary}},
                      // Hidden tables are skipped and the rest move up.
                      orderCase{5, {false, true, true}, {Glossary, Phrase}},
                      orderCase{3, {true, false, true}, {Word, Glossary}},
                      orderCase{2, {false, false, true}, {Glossary}}, orderCase{4, {false, false, false}, {}}));

TEST(OrderTest, HiddenTablesAndSlots) {
    EXPECT_EQ(hiddenTables({false, true, false}), (kinds{Word, Glossary}));
    // One table goes in the middle slot, two take first and middle, and three take all three.
    EXPECT_EQ(slotsFor(1), std::vector<slotT>{slotT::Middle});
    EXPECT_EQ(slotsFor(2), (std::vector<slotT>{slotT::First, slotT::Middle}));
    EXPECT_EQ(slotsFor(3), (std::vector<slotT>{slotT::First, slotT::Middle, slotT::Last}));
}

TEST(AlignmentTest, TopAndBottomAreHorizontalLeftAndRightVertical) {
    // Top and bottom alignments, plus the out-of-range 0 and 15 that decode as bottom, are
    // horizontal.
    for (int a : {1, 2, 5, 6, 9, 10, 13, 14, 0, 15}) EXPECT_TRUE(isHorizontalAlignment(a)) << a;
    for (int a : {3, 4, 7, 8, 11, 12}) EXPECT_FALSE(isHorizontalAlignment(a)) << a;
}

// Height is header + rows x row height + 1, with rows clamped to 0..20, so 0 rows still gives a
// 23-pixel header-only table. rowsForHeight inverts this, rounding down.
TEST(TableHeightTest, HeightForRowsAndBack) {
    const tableMetricsT m{22, 18};
    struct {
        int rows, height;
    } cases[] = {{1, 22 + 18 + 1}, {6, 22 + 108 + 1}, {20, 22 + 360 + 1},
                 // No rows: the table keeps its header (not 0 high).
                 {0, 23},
                 // Counts outside 0..20 are limited.
                 {-2, 23}, {25, 22 + 360 + 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(m.heightForRows(c.rows), c.height) << c.rows;
        EXPECT_EQ(m.rowsForHeight(c.height), std::clamp(c.rows, 0, 20)) << c.rows;
    }
    EXPECT_EQ(m.rowsForHeight(22 + 18), 0);  // one pixel short of a row
    EXPECT_EQ(m.rowsForHeight(0), 0);
    // 22 + 90 + 1 + 17 is 17 pixels more than 5 rows and 1 short of 6, so it gives 5. A row height
    // of 0 always gives 0 rows.
    EXPECT_EQ(m.rowsForHeight(22 + 5 * 18 + 1 + 17), 5);
    EXPECT_EQ((tableMetricsT{20, 0}).rowsForHeight(500), 0);
}

stationInputT threeTables(int order = 1) {
    stationInputT in;
    in.tables = tableOrder(order, {});
    // Metrics, like tableLines, are indexed Word, Phrase, Glossary; only the glossary rows are 16
    // high.
    in.metrics = {tableMetricsT{20, 18}, tableMetricsT{20, 18}, tableMetricsT{20, 16}};
    in.splitterWidth = 4;
    in.stationWidth = 1000;
    in.stationLines = 6;
    in.wordVsPhraseRatio = 33;
    in.glossaryWidth = 150;
    in.tableLines = {5, 3, 2};
    return in;
}

// Shared width 1000 - 150 - 2 x 4 = 842, and the word table gets 842 x 33 / 100 = 277 after
// dropping the fraction. All tables use the station's 6 lines. The minimum width adds the minimums
// (word 150, phrase 250, glossary 100) and two splitters. The maximum height is the smallest
// 20-row height, the glossary's 341.
TEST(HorizontalStationTest, WidthsHeightsAndLimits) {
    const stationLayoutT l = layoutHorizontal(threeTables(1));
    // Shared: 1000 - 150 - 2 x 4 = 842; word 33 % of it.
    ASSERT_EQ(l.tables.size(), 3U);
    EXPECT_EQ(l.tables[0], (tablePlaceT{Phrase, 842 - 277, 20 + 6 * 18 + 1, 6}));
    EXPECT_EQ(l.tables[1], (tablePlaceT{Word, 277, 20 + 6 * 18 + 1, 6}));
    EXPECT_EQ(l.tables[2], (tablePlaceT{Glossary, 150, 20 + 6 * 16 + 1, 6}));
    EXPECT_EQ(l.height, 20 + 6 * 18 + 1);
    EXPECT_EQ(l.limits, (sizeLimitsT{150 + 250 + 100 + 8, 21, 20 + 20 * 16 + 1}));
}

TEST(HorizontalStationTest, OrderFiveWithoutWordTableGivesThePhraseTableTheRest) {
    stationInputT in = threeTables();
    in.tables = tableOrder(5, {false, true, true});
    const stationLayoutT l = layoutHorizontal(in);
    ASSERT_EQ(l.tables.size(), 2U);
    EXPECT_EQ(l.tables[0].kind, Glossary);
    EXPECT_EQ(l.tables[0].width, 150);
    EXPECT_EQ(l.tables[1].kind, Phrase);
    EXPECT_EQ(l.tables[1].width, 1000 - 150 - 4);
    // With one splitter left, the minimum is 100 + 250 + 4.
    EXPECT_EQ(l.limits.minWidth, 100 + 250 + 4);
}

// The glossary's 40 is raised to its 100 minimum. A 0 % ratio would give the word table 0 width,
// so it gets its 150 minimum, and the phrase table takes the rest: 1000 - 100 - 8 - 150 = 742.
TEST(HorizontalStationTest, GlossaryWidthNeverBelowItsMinimumAndShareWithinMinimums) {
    stationInputT in = threeTables(3);
    in.glossaryWidth = 40;
    in.wordVsPhraseRatio = 0;
    const stationLayoutT l = layoutHorizontal(in);
    EXPECT_EQ(l.tables[2].width, 100);
    EXPECT_EQ(l.tables[0].width, 150);  // 0 % would be below the word table's minimum
    EXPECT_EQ(l.tables[1].width, 1000 - 100 - 8 - 150);
}

TEST(HorizontalStationTest, NoStationLinesShrinksTablesToTheirHeader) {
    stationInputT in = threeTables();
    in.stationLines = 0;
    const stationLayoutT l = layoutHorizontal(in);
    EXPECT_EQ(l.height, 21);
    for (const tablePlaceT& t : l.tables) EXPECT_EQ(t.rows, 0);
}

// Each table fills the station's width and uses its own lines. The total adds two 4-pixel
// splitters. The minimum width is the largest minimum (phrase, 250), and the height limits sum
// each table's 0-row and 20-row heights.
TEST(VerticalStationTest, EachTableItsOwnRows) {
    stationInputT in = threeTables(3);
    in.stationWidth = 300;
    const stationLayoutT l = layoutVertical(in);
    ASSERT_EQ(l.tables.size(), 3U);
    EXPECT_EQ(l.tables[0], (tablePlaceT{Word, 300, 20 + 5 * 18 + 1, 5}));
    EXPECT_EQ(l.tables[1], (tablePlaceT{Phrase, 300, 20 + 3 * 18 + 1, 3}));
    EXPECT_EQ(l.tables[2], (tablePlaceT{Glossary, 300, 20 + 2 * 16 + 1, 2}));
    EXPECT_EQ(l.height, 111 + 75 + 53 + 8);
    EXPECT_EQ(l.limits, (sizeLimitsT{250, 3 * 21 + 8, 381 + 381 + 341 + 8}));
}

TEST(VerticalStationTest, NoPhraseLinesShrinksThePhraseTableToItsHeader) {
    stationInputT in = threeTables(3);
    in.tableLines = {5, 0, 2};
    const stationLayoutT l = layoutVertical(in);
    EXPECT_EQ(l.tables[1].height, 21);
    EXPECT_EQ(l.tables[1].rows, 0);
    EXPECT_GT(l.tables[1].height, 0);
}

// For a 600-pixel pair, the splitter must leave the left table its minimum (word 150) and the
// right one its minimum (phrase 250 gives 600 - 250 = 350). At 300 the bounds cross, from > to,
// meaning no position fits.
TEST(SplitterTest, HorizontalRangeKeepsBothMinimums) {
    const stationInputT in = threeTables();
    EXPECT_EQ(horizontalSplitterRange(in, Word, Phrase, 600), (rangeT{150, 350}));
    EXPECT_EQ(horizontalSplitterRange(in, Phrase, Glossary, 600), (rangeT{250, 500}));
    const rangeT none = horizontalSplitterRange(in, Word, Phrase, 300);
    EXPECT_GT(none.from, none.to);
}

// Each side stays between its 21-pixel header-only height and its 20-row height. With 200 pixels,
// 200 - 21 = 179 limits the top; with 600, the phrase table's 381 maximum sets the lower bound at
// 600 - 381.
TEST(SplitterTest, VerticalRangeKeepsBothTablesBetweenNoRowAndTwentyRows) {
    const stationInputT in = threeTables();
    // Word rows 18, glossary rows 16: each between 21 and its 20-row height.
    EXPECT_EQ(verticalSplitterRange(in, Word, Glossary, 200), (rangeT{21, 179}));
    EXPECT_EQ(verticalSplitterRange(in, Word, Phrase, 600), (rangeT{600 - 381, 381}));
}

struct writeBackCase {
    int order;
    visibilityT visible;
    std::vector<int> widths;
    splitterWriteBackT expected;
};

class SplitterWriteBackTest : public ::testing::TestWithParam<writeBackCase> {};

TEST_P(SplitterWriteBackTest, WhatAReleasedSplitterStores) {
    const writeBackCase& c = GetParam();
    stationInputT in = threeTables();
    in.tables = tableOrder(c.order, c.visible);
    EXPECT_EQ(horizontalSplitterReleased(in, c.widths), c.expected);
}

// The stored ratio is word x 100 / (word + phrase), using integer division. Order 4 puts Glossary
// between Word and Phrase, so 200 x 100 / 700 = 28, and its 60 is stored as 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitterWriteBackTest,
    ::testing::Values(
        // Order 3: word, phrase, glossary. 300 x 100 / (300 + 542) = 35 (integer division).
        writeBackCase{3, {}, {300, 542, 150}, {35, 150}},
        writeBackCase{1, {}, {542, 300, 150}, {35, 150}},
        writeBackCase{3, {}, {400, 400, 192}, {50, 192}},
        // Without the glossary table only the ratio; without one of the shared tables only the width.
        writeBackCase{3, {true, true, false}, {200, 600}, {25, std::nullopt}},
        writeBackCase{5, {false, true, true}, {180, 700}, {std::nullopt, 180}},
        // A glossary width below its minimum is stored as the minimum.
        writeBackCase{4, {}, {200, 60, 500}, {28, 100}}));

// Heights become rows as (height - 21) / row height, rounded down and capped at 20: 93 gives 4, 21
// gives 0, 78 / 16-pixel rows gives 3, and 5000 gives 20.
TEST(SplitterTest, VerticalRowsAfterDrag) {
    stationInputT in = threeTables(3);
    EXPECT_EQ(verticalRowsAfterDrag(in, {20 + 4 * 18 + 1, 21, 20 + 3 * 16 + 10}), (std::vector<int>{4, 0, 3}));
    EXPECT_EQ(verticalRowsAfterDrag(in, {5000, 0, 0}), (std::vector<int>{20, 0, 0}));
}

// Items run from 20 rows down to 1 line. From 10 down, the caption marks an access key with "&"
// before a digit, and the last caption says "Line" rather than "Rows".
TEST(RowsMenuTest, CaptionsFromTwentyRowsToOneLine) {
    const auto items = rowsMenuItems();
    ASSERT_EQ(items.size(), 20U);
    EXPECT_EQ(items[0].caption, "20 Rows");
    EXPECT_EQ(items[0].rows, 20);
    EXPECT_EQ(items[9].caption, "11 Rows");
    EXPECT_EQ(items[10].caption, "1&0 Rows");
    EXPECT_EQ(items[10].rows, 10);
    EXPECT_EQ(items[11].caption, "&9 Rows");
    EXPECT_EQ(items[18].caption, "&2 Rows");
    EXPECT_EQ(items[19].caption, "&1 Line");
    EXPECT_EQ(items[19].rows, 1);
}

TEST(RowsMenuTest, ChoiceTarget) {
    // A horizontal station has one shared line count, so any table's menu sets StationLines; a
    // vertical one sets the table's own setting.
    EXPECT_EQ(rowsMenuTarget(true, Glossary), rowsSettingT::StationLines);
    EXPECT_EQ(rowsMenuTarget(false, Word), rowsSettingT::WordTableLines);
    EXPECT_EQ(rowsMenuTarget(false, Phrase), rowsSettingT::PhraseTableLines);
    EXPECT_EQ(rowsMenuTarget(false, Glossary), rowsSettingT::GlossaryTableLines);
}

}  // namespace
}  // namespace tes::station
