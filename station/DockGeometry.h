#pragma once
// Where the station goes beside the client window: pure functions over rectangles, monitors and
// work areas. Edges are matched on what is drawn: a window's visible rectangle is its window
// rectangle less its invisible frame margins (resize borders, shadows), so the station's visible
// edge meets the client's visible edge whatever either window adds around itself.
#include <functional>
#include <optional>
#include <vector>

#include "platform/Types.h"
#include "platform/Windows.h"

namespace tes::station {

using platform::Rect;

// Alignment values 1..14 are side + 4 x place.
enum class dockSideT { Top = 1, Bottom = 2, Left = 3, Right = 4 };
// Top and bottom: place 0 spans the side, 1, 2, 3 put the station at its start, middle and end.
// Left and right: places 0, 1, 2 put it at the start (top), middle and end (bottom).
enum class dockPlaceT { Span, Start, Middle, End };

struct alignmentT {
    dockSideT side = dockSideT::Bottom;
    dockPlaceT place = dockPlaceT::Span;
    bool operator==(const alignmentT&) const = default;
};

inline constexpr int defaultAlignment = 2;  // Bottom
// Values outside 1..14 read as the default.
alignmentT decodeAlignment(int value);
bool isHorizontalSide(dockSideT side);

// Margins are widths per side (left, top, right, bottom), all normally 0 or positive.
Rect frameMargins(const Rect& windowRect, const Rect& visibleRect);
Rect visibleOf(const Rect& windowRect, const Rect& margins);
Rect windowOf(const Rect& visibleRect, const Rect& margins);

// The station's size rules. Sizes are of the station's window rectangle.
struct stationSizeT {
    int minWidth = 0;
    int maxWidth = 1 << 20;
    int minHeight = 0;
    int maxHeight = 1 << 20;
    int lines = 0;                           // its line count
    std::function<int(int lines)> heightForLines;  // window height showing that many lines

    int heightFor(int n) const { return heightForLines ? heightForLines(n) : 0; }
    int contentHeight() const { return heightFor(lines); }
    int clampWidth(int width) const;
    int clampHeight(int height) const;
};

// The docking width: the client's wanted width limited to the station's range, or the current
// width when no width is wanted.
int dockWidth(int wantedWidth, int currentWidth, const stationSizeT& station);

struct dockInputT {
    int alignment = defaultAlignment;
    Rect client;            // client window rectangle
    Rect clientMargins;
    Rect stationMargins;
    Rect workArea;          // of the client's monitor
    Rect monitor;           // its bounds
    int width = 0;          // station window width (dockWidth)
    stationSizeT station;
};

// The station's window rectangle against the client (the alignment's place), then fitted into the
// work area on its outer side only: top and bottom stations give up lines, left and right ones
// width; where even that cannot fit, the client's own position decides (see the definition).
Rect dockedStationRect(const dockInputT& in);

// Where the docked station goes so that the user sees it whole: dockedStationRect limited to the
// station's sizes, moved along the client's side into the work areas when it has room on that side
// (at least one line, not across the work area's edge there), narrowed to the work area's width when
// wider. Without room there (a client against the screen's edge or a panel): the opposite side of
// the client, when the station has room on it; else over the client's edge, with its full height,
// inside the work area.
Rect dockedStationInSight(const dockInputT& in, const std::vector<platform::Monitor>& monitors);

struct maximizedInputT {
    int alignment = defaultAlignment;
    Rect workArea;
    Rect clientMargins;
    Rect stationMargins;
    int width = 0;   // station window width: the client's stored width or the current one
    int height = 0;  // station window height: its content height
};
struct maximizedLayoutT {
    Rect station;
    Rect client;  // the client's window rectangle: the work area less the station's band
    bool operator==(const maximizedLayoutT&) const = default;
};
// A maximised client shares the work area with the station: the station stands inside it against
// the alignment's side and the client fills the rest.
maximizedLayoutT maximizedLayout(const maximizedInputT& in);

// The monitor a rectangle is on: the one it overlaps most, else the primary, else the first; null
// when there are none.
const platform::Monitor* monitorOf(const std::vector<platform::Monitor>& monitors, const Rect& rect);
// The bounding rectangle of all monitors.
Rect virtualScreen(const std::vector<platform::Monitor>& monitors);
// Moves the rectangle into the work areas of the monitors under its corners (the monitor nearest
// to it when no corner is on any), keeping its size; a rectangle larger than that area keeps its
// top-left corner inside.
Rect clampToWorkAreas(const Rect& rect, const std::vector<platform::Monitor>& monitors);

}  // namespace tes::station
