/*
 * Builds the captions of the rows menu, from 20 rows down to one line, and maps a chosen count to
 * the setting it changes.
 */
#include "station/RowsMenu.h"

namespace tes::station {

std::vector<rowsMenuItemT> rowsMenuItems() {
    std::vector<rowsMenuItemT> items;
    for (int rows = maxTableRows; rows >= 1; --rows) {
        std::string caption;
        // Counts from 11 up get no mnemonic. 10 uses its 0 as the mnemonic, 2 to 9 use their
        // digit, and 1 reads as a single line.
        if (rows >= 11) caption = std::to_string(rows) + " Rows";
        else if (rows == 10) caption = "1&0 Rows";
        else if (rows >= 2) caption = "&" + std::to_string(rows) + " Rows";
        else caption = "&1 Line";
        items.push_back({std::move(caption), rows});
    }
    return items;
}

rowsSettingT rowsMenuTarget(bool horizontalStation, tableKindT table) {
    // The horizontal station has one line count for all of its tables, so the table does not
    // matter there.
    if (horizontalStation) return rowsSettingT::StationLines;
    switch (table) {
    case tableKindT::Word: return rowsSettingT::WordTableLines;
    case tableKindT::Phrase: return rowsSettingT::PhraseTableLines;
    case tableKindT::Glossary: return rowsSettingT::GlossaryTableLines;
    }
    return rowsSettingT::StationLines;
}

}  // namespace tes::station
