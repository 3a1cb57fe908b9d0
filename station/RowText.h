#pragma once
// What the station's rows show: the number, short-form and long-form cells of the word and phrase
// tables (long texts cut, line feeds shown as a pilcrow), the coloured pieces of the cell that gets
// the short-form colouring, and the glossary table's cells. Texts stay Windows-1252 with references;
// the widgets convert them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/suggest/ExpansionListDef.h"

namespace tes::station {

inline constexpr std::size_t maxCellBytes = 255;
inline constexpr char ellipsisChar = '\x85';   // "…" in Windows-1252
inline constexpr char pilcrowChar = '\xB6';    // "¶"

// Where a cell text is cut: its length when shorter than 256 bytes, else at most 255 bytes, moved
// back so that a "&#x...;" reference is never split.
std::size_t cellCutPosition(std::string_view text);
// The text as a cell shows it: cut (then followed by "…") and each line feed shown as "¶".
std::string cellText(std::string_view text);

// A coloured piece of a cell, in display form.
struct cellPieceT {
    std::string text;
    engine::pieceKindT kind;
    bool operator==(const cellPieceT&) const = default;
};
using cellPiecesT = std::vector<cellPieceT>;
// The anatomy of text (pieces that view into text) turned into display pieces: the same cut and
// line-feed rule as cellText; the "…" goes with the piece that was cut.
cellPiecesT cellPieces(std::string_view text, const engine::anatomyT& anatomy);

std::string numberCellText(int row);  // row from 0: "1", "2", ...

struct expansionRowTextT {
    std::string number;
    std::string shortForm;
    std::string longForm;
    engine::colouredCellT coloured = engine::colouredCellT::None;
    cellPiecesT pieces;  // of the coloured cell
    bool highlighted = false;
    std::uint8_t kind = 0;
};
// Row i of a word or phrase table (counted from the list's offset); empty for a row it does not show.
expansionRowTextT expansionRowText(const engine::expansionListT& list, int row);

struct glossaryRowTextT {
    std::string number;
    std::string name;
    std::string path;
    bool highlighted = false;
};
glossaryRowTextT glossaryRowText(int row, std::string_view displayName, std::string_view path, bool current);

}  // namespace tes::station
