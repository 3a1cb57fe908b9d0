#pragma once
// Which station tables show, in which order, and how they share the station's space: table heights
// from row counts and back, the horizontal station (tables side by side, word and phrase tables
// sharing the width by percentage, the glossary table at a fixed width) and the vertical station
// (tables stacked, each with its own row count), their limits, how far a splitter may go and what a
// released splitter writes back to the settings.
#include <array>
#include <optional>
#include <vector>

namespace tes::station {

enum class tableKindT { Word, Phrase, Glossary };
inline constexpr int tableKindCount = 3;
inline int tableIndex(tableKindT kind) { return static_cast<int>(kind); }

inline constexpr int maxTableRows = 20;

// Alignments 1..14 (side + 4 x place): top and bottom use the horizontal station, left and right the
// vertical one; values outside read as the default (bottom).
bool isHorizontalAlignment(int alignment);

// "Station table order" 1 to 6 (anything else as 1), visible tables only, in slot order.
struct visibilityT {
    bool word = true;
    bool phrase = true;
    bool glossary = true;
    bool shows(tableKindT kind) const;
};
std::vector<tableKindT> tableOrder(int order, const visibilityT& visible);
// Tables not shown (parked in the hidden holder), in kind order.
std::vector<tableKindT> hiddenTables(const visibilityT& visible);

// Slots of a station: left/top, middle, right/bottom. One visible table takes the middle slot; more
// fill the slots from the first.
enum class slotT { First, Middle, Last };
std::vector<slotT> slotsFor(int visibleCount);

// Fixed-height rows under a header row.
struct tableMetricsT {
    int headerHeight = 20;
    int rowHeight = 20;
    // A table for n rows (0 to 20; other counts are limited to that): header + n rows + 1. With no
    // rows the table keeps its header.
    int heightForRows(int rows) const;
    // The rows that fit a height, never negative.
    int rowsForHeight(int height) const;
};

// Width at 96 dots per inch below which a table cannot go.
int minimumTableWidth(tableKindT kind);

struct sizeLimitsT {
    int minWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
    bool operator==(const sizeLimitsT&) const = default;
};

struct tablePlaceT {
    tableKindT kind = tableKindT::Word;
    int width = 0;
    int height = 0;
    int rows = 0;
    bool operator==(const tablePlaceT&) const = default;
};

struct stationInputT {
    std::vector<tableKindT> tables;  // visible, in slot order (tableOrder)
    std::array<tableMetricsT, tableKindCount> metrics{};
    int splitterWidth = 4;
    int stationWidth = 0;
    // Horizontal station.
    int stationLines = 6;  // "Nb station Lines"
    int wordVsPhraseRatio = 33;
    int glossaryWidth = 150;
    // Vertical station: "Nb word table Lines", "Nb phrase table Lines", "Nb glossary table Lines".
    std::array<int, tableKindCount> tableLines{6, 6, 6};
    // Scale of the minimum widths (screen dots per inch / 96).
    double scale = 1.0;

    const tableMetricsT& metricsOf(tableKindT kind) const { return metrics[static_cast<std::size_t>(tableIndex(kind))]; }
    int minWidthOf(tableKindT kind) const;
};

struct stationLayoutT {
    std::vector<tablePlaceT> tables;  // in slot order
    int height = 0;                   // the station's content height
    sizeLimitsT limits;
};

stationLayoutT layoutHorizontal(const stationInputT& in);
stationLayoutT layoutVertical(const stationInputT& in);

// How far the splitter between two neighbouring tables may move: the range of the first table's
// size when the two share `together` pixels, both staying within their limits. Empty (from > to)
// when they cannot both fit.
struct rangeT {
    int from = 0;
    int to = 0;
    bool operator==(const rangeT&) const = default;
};
rangeT horizontalSplitterRange(const stationInputT& in, tableKindT first, tableKindT second, int together);
rangeT verticalSplitterRange(const stationInputT& in, tableKindT first, tableKindT second, int together);

// What a released splitter of the horizontal station writes back: the word table's share when both
// the word and the phrase tables show, the glossary table's width when it shows.
struct splitterWriteBackT {
    std::optional<int> wordVsPhraseRatio;
    std::optional<int> glossaryWidth;
    bool operator==(const splitterWriteBackT&) const = default;
};
// widths: the tables' widths after the drag, in slot order (as in.tables).
splitterWriteBackT horizontalSplitterReleased(const stationInputT& in, const std::vector<int>& widths);

// The vertical station's row counts after a drag: what fits each table's new height.
std::vector<int> verticalRowsAfterDrag(const stationInputT& in, const std::vector<int>& heights);

}  // namespace tes::station
