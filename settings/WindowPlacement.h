#pragma once
// Window placement in [Layout]: for a window named N the keys N + "X", "Y", "W" and "H". Placements
// are read with defaults from the primary monitor's work area and brought back inside the work area
// of the monitor nearest to them, so that a window stored off-screen (a monitor since removed)
// reappears.
#include <string>
#include <string_view>
#include <vector>

#include "settings/IniText.h"
#include "platform/Types.h"

namespace tes {

// Work areas and window rectangles are the platform's rectangles.
using rectT = platform::Rect;

struct windowPlacementT {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const windowPlacementT&) const = default;
};

inline constexpr std::string_view mainWindowPlacementName = "Tessary";

// The work area of the monitor nearest to the rectangle: the one it overlaps most, else the one
// closest to it. workAreas lists the monitors' work areas, the primary first.
rectT nearestWorkArea(const rectT& rect, const std::vector<rectT>& workAreas);

// The placement stored for a window (pure form over a text, and on the active main settings file).
windowPlacementT readWindowPlacement(const iniTextT& ini, std::string_view name, int minWidth, int minHeight,
                                     int defaultWidth, int defaultHeight, const std::vector<rectT>& workAreas);
windowPlacementT readWindowPlacement(std::string_view name, int minWidth, int minHeight, int defaultWidth,
                                     int defaultHeight, const std::vector<rectT>& workAreas);
// The main window: X, Y and W are stored; its height is what the station content needs, and by
// default it sits at the bottom of the primary work area.
windowPlacementT readMainWindowPlacement(const iniTextT& ini, int minWidth, int defaultWidth, int contentHeight,
                                         const std::vector<rectT>& workAreas);
windowPlacementT readMainWindowPlacement(int minWidth, int defaultWidth, int contentHeight,
                                         const std::vector<rectT>& workAreas);

// Written when a move or resize of the window ends; one save for the four keys.
bool writeWindowPlacement(std::string_view name, const windowPlacementT& placement);
bool writeMainWindowPlacement(int x, int y, int w);

// The placement name of a window from its component name: "CompilerForm" becomes "Compiler" and
// "MaintainEntryForm" "EditGlo" (any case, every occurrence), so that a second instance keeps its own.
std::string placementName(std::string_view componentName);

}  // namespace tes
