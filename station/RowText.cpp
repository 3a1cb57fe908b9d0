/*
 * Turns list entries and glossary paths into the strings that the station cells show. Texts longer
 * than 255 bytes are cut on a character boundary and end in the ellipsis byte, and line feeds
 * become the pilcrow byte. cellText and cellPieces share cellCutPosition, so the plain form and
 * the coloured form of a cell stop at the same byte.
 */
#include "station/RowText.h"

#include <algorithm>

#include "base/Text.h"

namespace tes::station {

// Steps one character at a time by characterLength and stops before any character that would pass
// 255 bytes. Example: a 4-byte character that starts at byte 253 leaves the cut at 253. The max
// with 1 keeps the loop moving if a length of 0 comes back.
std::size_t cellCutPosition(std::string_view text) {
    if (text.size() <= maxCellBytes) return text.size();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = std::max<std::size_t>(1, characterLength(text, pos));
        if (pos + length > maxCellBytes) break;
        pos += length;
    }
    return pos;
}

namespace {

void appendShown(std::string& out, std::string_view text) {
    for (const char c : text) out.push_back(c == '\n' ? pilcrowChar : c);
}

}  // namespace

std::string cellText(std::string_view text) {
    const std::size_t cut = cellCutPosition(text);
    std::string out;
    // The extra byte is room for the ellipsis when the text is cut.
    out.reserve(cut + 1);
    appendShown(out, text.substr(0, cut));
    if (cut < text.size()) out.push_back(ellipsisChar);
    return out;
}

cellPiecesT cellPieces(std::string_view text, const engine::anatomyT& anatomy) {
    cellPiecesT out;
    const std::size_t cut = cellCutPosition(text);
    for (const engine::pieceT& piece : anatomy) {
        // Pieces view into text; one that does not is not ours to draw.
        if (piece.text.data() < text.data() || piece.text.data() + piece.text.size() > text.data() + text.size()) continue;
        const std::size_t start = static_cast<std::size_t>(piece.text.data() - text.data());
        // Pieces are taken in anatomy order, so the first piece that starts at or past the cut
        // ends the loop.
        if (start >= cut) break;
        const std::size_t end = std::min(start + piece.text.size(), cut);
        cellPieceT shown{{}, piece.kind};
        appendShown(shown.text, text.substr(start, end - start));
        // Only the piece that reaches the cut gets the ellipsis, and only when the text was really
        // cut.
        if (end == cut && cut < text.size()) shown.text.push_back(ellipsisChar);
        out.push_back(std::move(shown));
    }
    return out;
}

std::string numberCellText(int row) { return std::to_string(row + 1); }

expansionRowTextT expansionRowText(const engine::expansionListT& list, int row) {
    expansionRowTextT out;
    const engine::rowViewT view = list.row(row);
    // A row that the list does not show has no entry, and the caller then gets an empty row text
    // with no coloured cell.
    if (view.entry == nullptr) return out;
    out.number = numberCellText(row);
    out.shortForm = cellText(view.shortForm);
    out.longForm = cellText(view.longForm);
    out.highlighted = view.highlighted;
    out.kind = view.entry->kind;
    out.coloured = view.coloured;
    // The anatomy is split against whichever cell the list marks as coloured, because its pieces
    // view into that cell's text.
    switch (view.coloured) {
    case engine::colouredCellT::ShortForm: out.pieces = cellPieces(view.shortForm, list.rowAnatomy(row)); break;
    case engine::colouredCellT::LongForm: out.pieces = cellPieces(view.longForm, list.rowAnatomy(row)); break;
    case engine::colouredCellT::None: break;
    }
    return out;
}

glossaryRowTextT glossaryRowText(int row, std::string_view displayName, std::string_view path, bool current) {
    return {numberCellText(row), cellText(displayName), cellText(path), current};
}

}  // namespace tes::station
