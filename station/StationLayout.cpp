/*
 * Works out which station tables show, where they go and how big they are. tableOrder and slotsFor
 * choose the visible tables and their slots. layoutHorizontal or layoutVertical turns a
 * stationInputT into widths, heights and row counts, together with the station's size limits. The
 * splitter functions bound a drag and turn its result back into settings: a ratio, a glossary
 * width or row counts. All heights go through tableMetricsT, so a height and a row count convert
 * both ways with the same header and row heights.
 */
#include "station/StationLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tes::station {

bool isHorizontalAlignment(int alignment) {
    // Example: 6 gives side (5 % 4) + 1 = 2, which is bottom and so horizontal; 7 gives side 3,
    // which is left and so vertical.
    if (alignment < 1 || alignment > 14) return true;
    const int side = (alignment - 1) % 4 + 1;  // 1 top, 2 bottom, 3 left, 4 right
    return side <= 2;
}

bool visibilityT::shows(tableKindT kind) const {
    switch (kind) {
    case tableKindT::Word: return word;
    case tableKindT::Phrase: return phrase;
    case tableKindT::Glossary: return glossary;
    }
    return false;
}

std::vector<tableKindT> tableOrder(int order, const visibilityT& visible) {
    using enum tableKindT;
    static constexpr std::array<std::array<tableKindT, 3>, 6> orders{{
        {Phrase, Word, Glossary},
        {Phrase, Glossary, Word},
        {Word, Phrase, Glossary},
        {Word, Glossary, Phrase},
        {Glossary, Phrase, Word},
        {Glossary, Word, Phrase},
    }};
    // Example: order 4 with the phrase table hidden gives Word, then Glossary.
    if (order < 1 || order > 6) order = 1;
    std::vector<tableKindT> out;
    for (const tableKindT kind : orders[static_cast<std::size_t>(order - 1)])
        if (visible.shows(kind)) out.push_back(kind);
    return out;
}

std::vector<tableKindT> hiddenTables(const visibilityT& visible) {
    std::vector<tableKindT> out;
    for (const tableKindT kind : {tableKindT::Word, tableKindT::Phrase, tableKindT::Glossary})
        if (!visible.shows(kind)) out.push_back(kind);
    return out;
}

std::vector<slotT> slotsFor(int visibleCount) {
    switch (visibleCount) {
    case 1: return {slotT::Middle};
    case 2: return {slotT::First, slotT::Middle};
    case 3: return {slotT::First, slotT::Middle, slotT::Last};
    // A count of zero, or one above 3, gets no slots.
    default: return {};
    }
}

int tableMetricsT::heightForRows(int rows) const {
    rows = std::clamp(rows, 0, maxTableRows);
    // Example with the default metrics: 6 rows give 20 + 120 + 1 = 141 pixels, and 0 rows give 21.
    return headerHeight + rows * rowHeight + 1;
}

int tableMetricsT::rowsForHeight(int height) const {
    // Guards the division: a row height of zero or below fits no rows.
    if (rowHeight <= 0) return 0;
    // Division truncates, so 141 and 160 both give 6 rows. A height below the header gives 0
    // through the max.
    return std::max(0, (height - headerHeight - 1) / rowHeight);
}

int minimumTableWidth(tableKindT kind) {
    switch (kind) {
    case tableKindT::Word: return 150;
    case tableKindT::Phrase: return 250;
    case tableKindT::Glossary: return 100;
    }
    return 0;
}

int stationInputT::minWidthOf(tableKindT kind) const {
    // Example: at scale 1.5, the word table's 150 becomes 225.
    return static_cast<int>(std::lround(minimumTableWidth(kind) * scale));
}

namespace {

int splitterSpace(const stationInputT& in) {
    // There is one splitter between each pair of neighbours. Three tables with splitter width 4
    // take 8 pixels, and a single table takes none.
    return std::max(0, static_cast<int>(in.tables.size()) - 1) * in.splitterWidth;
}

bool shows(const stationInputT& in, tableKindT kind) {
    return std::find(in.tables.begin(), in.tables.end(), kind) != in.tables.end();
}

}  // namespace

stationLayoutT layoutHorizontal(const stationInputT& in) {
    stationLayoutT out;
    if (in.tables.empty()) return out;
    const int splitters = splitterSpace(in);

    const bool word = shows(in, tableKindT::Word);
    const bool phrase = shows(in, tableKindT::Phrase);
    const bool glossary = shows(in, tableKindT::Glossary);
    // The glossary keeps its setting's width, but never less than its scaled minimum. Word and
    // phrase share whatever is left after the splitters.
    int glossaryWidth = glossary ? std::max(in.glossaryWidth, in.minWidthOf(tableKindT::Glossary)) : 0;
    int shared = std::max(0, in.stationWidth - glossaryWidth - splitters);
    // A glossary table alone has nothing to share the width with.
    if (glossary && !word && !phrase) {
        glossaryWidth = std::max(glossaryWidth, in.stationWidth - splitters);
        shared = 0;
    }
    int wordWidth = 0;
    int phraseWidth = 0;
    if (word && phrase) {
        // Example: a station 800 wide with all three tables has splitters of 8 and a glossary of
        // 150, which leaves 642 shared. Word gets 642 * 33 / 100 = 211 and phrase gets 431.
        wordWidth = shared * std::clamp(in.wordVsPhraseRatio, 0, 100) / 100;
        const int minWord = in.minWidthOf(tableKindT::Word);
        const int minPhrase = in.minWidthOf(tableKindT::Phrase);
        // The minimums are enforced only when the shared width can hold both tables; otherwise the
        // bare ratio is kept.
        if (shared >= minWord + minPhrase) wordWidth = std::clamp(wordWidth, minWord, shared - minPhrase);
        phraseWidth = shared - wordWidth;
    } else if (word) {
        wordWidth = shared;
    } else if (phrase) {
        phraseWidth = shared;
    }

    for (const tableKindT kind : in.tables) {
        // Every table gets the same station line count but uses its own metrics, so heights can
        // differ, and the station takes the tallest.
        tablePlaceT place{kind, 0, in.metricsOf(kind).heightForRows(in.stationLines), std::clamp(in.stationLines, 0, maxTableRows)};
        place.width = kind == tableKindT::Word ? wordWidth : kind == tableKindT::Phrase ? phraseWidth : glossaryWidth;
        out.height = std::max(out.height, place.height);
        out.tables.push_back(place);
    }

    out.limits.minWidth = splitters;
    // Starting from the first table lets the loop keep the smallest 20-row height as the limit.
    out.limits.maxHeight = in.metricsOf(in.tables.front()).heightForRows(maxTableRows);
    for (const tableKindT kind : in.tables) {
        out.limits.minWidth += in.minWidthOf(kind);
        // minWidth adds each table's minimum to the splitters, and minHeight is the tallest
        // zero-row height.
        out.limits.minHeight = std::max(out.limits.minHeight, in.metricsOf(kind).heightForRows(0));
        out.limits.maxHeight = std::min(out.limits.maxHeight, in.metricsOf(kind).heightForRows(maxTableRows));
    }
    return out;
}

stationLayoutT layoutVertical(const stationInputT& in) {
    stationLayoutT out;
    if (in.tables.empty()) return out;
    const int splitters = splitterSpace(in);
    // Splitters count toward the height and both height limits from the start, and each table then
    // adds its own share.
    out.height = splitters;
    out.limits.minHeight = splitters;
    out.limits.maxHeight = splitters;
    for (const tableKindT kind : in.tables) {
        const tableMetricsT& m = in.metricsOf(kind);
        // Row counts come from tableLines by table kind, not by slot.
        const int rows = std::clamp(in.tableLines[static_cast<std::size_t>(tableIndex(kind))], 0, maxTableRows);
        tablePlaceT place{kind, in.stationWidth, m.heightForRows(rows), rows};
        out.height += place.height;
        out.tables.push_back(place);
        out.limits.minWidth = std::max(out.limits.minWidth, in.minWidthOf(kind));
        out.limits.minHeight += m.heightForRows(0);
        out.limits.maxHeight += m.heightForRows(maxTableRows);
    }
    return out;
}

rangeT horizontalSplitterRange(const stationInputT& in, tableKindT first, tableKindT second, int together) {
    // Only the minimum widths bound the range. Example: word and phrase sharing 400 at scale 1
    // give a range from 150 to 150.
    return {in.minWidthOf(first), together - in.minWidthOf(second)};
}

rangeT verticalSplitterRange(const stationInputT& in, tableKindT first, tableKindT second, int together) {
    const tableMetricsT& a = in.metricsOf(first);
    const tableMetricsT& b = in.metricsOf(second);
    // Each of the two tables stays between its 0-row and 20-row heights. Example with default
    // metrics sharing 200: the range runs from max(21, 200 - 421) = 21 to min(421, 200 - 21) =
    // 179.
    return {std::max(a.heightForRows(0), together - b.heightForRows(maxTableRows)),
            std::min(a.heightForRows(maxTableRows), together - b.heightForRows(0))};
}

splitterWriteBackT horizontalSplitterReleased(const stationInputT& in, const std::vector<int>& widths) {
    splitterWriteBackT out;
    // -1 marks a table that is not among the visible ones.
    int word = -1;
    int phrase = -1;
    for (std::size_t i = 0; i < in.tables.size() && i < widths.size(); ++i) {
        switch (in.tables[i]) {
        case tableKindT::Word: word = std::max(0, widths[i]); break;
        case tableKindT::Phrase: phrase = std::max(0, widths[i]); break;
        case tableKindT::Glossary: out.glossaryWidth = std::max(widths[i], in.minWidthOf(tableKindT::Glossary)); break;
        }
    }
    // The integer percentage truncates: widths 211 and 431 write back 21100 / 642 = 32.
    if (word >= 0 && phrase >= 0 && word + phrase > 0) out.wordVsPhraseRatio = word * 100 / (word + phrase);
    return out;
}

std::vector<int> verticalRowsAfterDrag(const stationInputT& in, const std::vector<int>& heights) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < in.tables.size() && i < heights.size(); ++i)
        rows.push_back(std::min(maxTableRows, in.metricsOf(in.tables[i]).rowsForHeight(heights[i])));
    return rows;
}

}  // namespace tes::station
