#pragma once
// The rows menu: "20 Rows" down to "&1 Line", and which client setting a choice sets.
#include <string>
#include <vector>

#include "station/StationLayout.h"

namespace tes::station {

struct rowsMenuItemT {
    std::string caption;  // with "&" before the mnemonic
    int rows = 0;
};
// From 20 rows down to 1.
std::vector<rowsMenuItemT> rowsMenuItems();
// Below the counts, after a separator: the client configurator, whose settings the counts are part of.
inline constexpr const char* clientConfiguratorItem = "&Client Configurator...";

// The client setting a choice goes to: "Nb station Lines" in the horizontal station, else the line
// count of the table the menu was opened for.
enum class rowsSettingT { StationLines, WordTableLines, PhraseTableLines, GlossaryTableLines };
rowsSettingT rowsMenuTarget(bool horizontalStation, tableKindT table);

}  // namespace tes::station
