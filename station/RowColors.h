#pragma once
// The colours of the station's rows: odd and even rows, the highlighted row (framed when its colour
// would not set it apart), the skipped and remaining short-form characters, the number column and
// the glossary table.
#include "engine/suggest/ExpansionListDef.h"
#include "settings/TesOptions.h"

namespace tes::station {

struct rowColorsT {
    colorT background = colorWhite;
    colorT text = colorBlack;  // also the typed short-form characters
    colorT skipped = colorBlack;
    colorT remaining = colorBlack;
    bool framed = false;  // a one-pixel frame in frameColor around the row
    colorT frameColor = colorBlack;
    bool operator==(const rowColorsT&) const = default;

    colorT pieceColor(engine::pieceKindT kind) const;
};

// Row colours of the word and phrase tables; row counted from 0 (row 0 is the first, odd, row).
rowColorsT expansionRowColors(const stationOptionsT& options, int row, bool highlighted);

struct cellColorsT {
    colorT background = colorWhite;
    colorT text = colorBlack;
    bool operator==(const cellColorsT&) const = default;
};
cellColorsT numberColumnColors(const stationOptionsT& options);
cellColorsT glossaryRowColors(const stationOptionsT& options, bool highlighted);

}  // namespace tes::station
