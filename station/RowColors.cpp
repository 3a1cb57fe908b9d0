/*
 * Works out the colours of each station row from the options. Word and phrase table rows alternate
 * between the odd and even row colours. A highlighted row takes the highlight colour, with its
 * contrast colour for all of its text. The number column and the glossary rows take fixed
 * background and text pairs, which the delegate asks for cell by cell while it paints.
 */
#include "station/RowColors.h"

namespace tes::station {

// Gives the colour of a coloured piece of a cell. Typed characters share the row's text colour,
// and a kind outside the three cases falls back to it too.
colorT rowColorsT::pieceColor(engine::pieceKindT kind) const {
    switch (kind) {
    case engine::pieceKindT::Typed: return text;
    case engine::pieceKindT::Skipped: return skipped;
    case engine::pieceKindT::Remaining: return remaining;
    }
    return text;
}

rowColorsT expansionRowColors(const stationOptionsT& options, int row, bool highlighted) {
    rowColorsT out;
    if (highlighted) {
        const colorT contrast = contrastColor(options.highlightColor);
        // In a highlighted row, typed, skipped and remaining characters all take the contrast
        // colour, and so does the frame when it is drawn.
        out = {options.highlightColor, contrast, contrast, contrast, false, contrast};
        // A highlight in a row colour would be invisible without the frame.
        out.framed = options.highlightColor == options.oddRowColor || options.highlightColor == options.evenRowColor;
        return out;
    }
    // Example: row 0, the first on screen, takes the odd-row colours, and row 1 takes the even
    // ones.
    const bool odd = row % 2 == 0;  // rows are numbered from 1 on screen
    out.background = odd ? options.oddRowColor : options.evenRowColor;
    out.text = contrastColor(out.background);
    out.skipped = odd ? options.skippedColorOddRow : options.skippedColorEvenRow;
    out.remaining = odd ? options.remainingColorOddRow : options.remainingColorEvenRow;
    // frameColor is set here, but framed stays false, so an unhighlighted row gets no frame.
    out.frameColor = out.text;
    return out;
}

cellColorsT numberColumnColors(const stationOptionsT& options) {
    return {options.expansionNumberColumnColor, options.expansionNumberColumnTextColor};
}

// A highlighted glossary row swaps both its background and its text for the glossary highlight
// pair.
cellColorsT glossaryRowColors(const stationOptionsT& options, bool highlighted) {
    return highlighted ? cellColorsT{options.glossaryHighlightColor, options.glossaryHighlightTextColor}
                       : cellColorsT{options.glossaryRowColor, options.glossaryRowTextColor};
}

}  // namespace tes::station
