/*
 * Computes the station window's rectangle beside a client window, matching visible edges through
 * the frame margins. dockedStationRect decodes the alignment, stands the station against the
 * client's visible edge, places it along that side and fits it to the work area on the outer side
 * only. dockedStationInSight clamps the result to the station's sizes and tests for room. Failing
 * that, it tries the opposite side, then lays the station over the client's edge, each time moving
 * it along into the work areas. maximizedLayout splits one work area between the station and a
 * maximised client. clampToWorkAreas and the nearest-monitor distance treat right and bottom edges
 * as exclusive.
 */
#include "station/DockGeometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tes::station {

// Example: 7 gives side (6 % 4) + 1 = 3 (Left) and place 6 / 4 = 1, shifted to Middle. 14 gives
// Bottom, End; the default 2 gives Bottom, Span.
alignmentT decodeAlignment(int value) {
    if (value < 1 || value > 14) value = defaultAlignment;
    const auto side = static_cast<dockSideT>((value - 1) % 4 + 1);
    const int place = (value - 1) / 4;
    if (isHorizontalSide(side)) return {side, static_cast<dockPlaceT>(place)};
    // Left and right have no spanning place: 0 start, 1 middle, 2 end.
    return {side, static_cast<dockPlaceT>(place + 1)};
}

bool isHorizontalSide(dockSideT side) { return side == dockSideT::Top || side == dockSideT::Bottom; }

// Example: window {0, 0, 100, 100} with visible {7, 0, 93, 93} gives margins {7, 0, 7, 7}.
// visibleOf applies such margins inward and windowOf outward, each undoing the other.
Rect frameMargins(const Rect& windowRect, const Rect& visibleRect) {
    return {visibleRect.left - windowRect.left, visibleRect.top - windowRect.top, windowRect.right - visibleRect.right,
            windowRect.bottom - visibleRect.bottom};
}

Rect visibleOf(const Rect& w, const Rect& m) { return {w.left + m.left, w.top + m.top, w.right - m.right, w.bottom - m.bottom}; }

Rect windowOf(const Rect& v, const Rect& m) { return {v.left - m.left, v.top - m.top, v.right + m.right, v.bottom + m.bottom}; }

// Raising the upper bound to at least minWidth keeps std::clamp's bounds ordered. When maxWidth is
// below minWidth, every width becomes minWidth.
int stationSizeT::clampWidth(int width) const { return std::clamp(width, minWidth, std::max(minWidth, maxWidth)); }

int stationSizeT::clampHeight(int height) const {
    return std::clamp(height, minHeight, std::max(minHeight, maxHeight));
}

// A wanted width of zero or less returns the current width unclamped.
int dockWidth(int wantedWidth, int currentWidth, const stationSizeT& station) {
    if (wantedWidth <= 0) return currentWidth;
    return station.clampWidth(wantedWidth);
}

namespace {

// Integer division toward zero, as the centring rule asks.
int half(int sum) { return sum / 2; }

// The largest number of lines, from the station's own count down to 1, whose visible height fits.
std::optional<int> linesThatFit(const stationSizeT& station, int availableVisibleHeight, const Rect& margins) {
    // Compared on visible height. Returns none when even one line is too tall, or when lines is
    // below 1.
    for (int n = station.lines; n >= 1; --n) {
        const int visibleHeight = station.heightFor(n) - margins.top - margins.bottom;
        if (visibleHeight <= availableVisibleHeight) return n;
    }
    return std::nullopt;
}

// Span, Start and End align the station's visible edges with the client's visible edges (cv
// widened by sm). Middle centres on the client's window rectangle instead. Example: client
// 100..900 with width 300 gives left (1000 - 300) / 2 = 350.
void placeAlongHorizontalSide(Rect& r, dockPlaceT place, const Rect& client, const Rect& cv, const Rect& sm, int width) {
    switch (place) {
        case dockPlaceT::Span:
            r.left = cv.left - sm.left;
            r.right = cv.right + sm.right;
            break;
        case dockPlaceT::Start:
            r.left = cv.left - sm.left;
            r.right = r.left + width;
            break;
        case dockPlaceT::Middle:
            r.left = half(client.left + client.right - width);
            r.right = r.left + width;
            break;
        case dockPlaceT::End:
            r.right = cv.right + sm.right;
            r.left = r.right - width;
            break;
    }
}

// Span is laid out like Start; decodeAlignment never yields Span for left or right.
void placeAlongVerticalSide(Rect& r, dockPlaceT place, const Rect& client, const Rect& cv, const Rect& sm, int height) {
    switch (place) {
        case dockPlaceT::Span:
        case dockPlaceT::Start:
            r.top = cv.top - sm.top;
            r.bottom = r.top + height;
            break;
        case dockPlaceT::Middle:
            r.top = half(client.top + client.bottom - height);
            r.bottom = r.top + height;
            break;
        case dockPlaceT::End:
            r.bottom = cv.bottom + sm.bottom;
            r.top = r.bottom - height;
            break;
    }
}

// Tried in order: nothing if the visible bottom is inside the work area; then fewer lines with the
// top kept. Else the client's visible bottom decides: leave the station, cut it to its zero-line
// height, or move it below the monitor.
void fitBottom(Rect& r, const dockInputT& in, const Rect& cv) {
    const Rect& sm = in.stationMargins;
    const int visibleTop = r.top + sm.top;
    if (r.bottom - sm.bottom <= in.workArea.bottom) return;
    if (const auto n = linesThatFit(in.station, in.workArea.bottom - visibleTop, sm)) {
        r.bottom = r.top + in.station.heightFor(*n);
        return;
    }
    const int edge = cv.bottom;
    if (edge >= in.monitor.bottom) return;  // the client reaches past the screen: leave the station
    if (edge <= in.workArea.bottom) {
        r.bottom = r.top + in.station.heightFor(0);
        return;
    }
    // The client ends over the task bar: the station goes below the monitor, whole.
    const int height = r.height();
    // Example: monitor bottom 1080, work area bottom 1040, client visible bottom 1060 puts the
    // station's visible top at 1080, with its height unchanged.
    r.top = in.monitor.bottom - sm.top;
    r.bottom = r.top + height;
}

// Mirror of fitBottom: lines are dropped by moving the top down while the bottom stays against the
// client. The last case puts the visible bottom at the monitor's top.
void fitTop(Rect& r, const dockInputT& in, const Rect& cv) {
    const Rect& sm = in.stationMargins;
    const int visibleBottom = r.bottom - sm.bottom;
    if (r.top + sm.top >= in.workArea.top) return;
    if (const auto n = linesThatFit(in.station, visibleBottom - in.workArea.top, sm)) {
        r.top = r.bottom - in.station.heightFor(*n);
        return;
    }
    const int edge = cv.top;
    if (edge <= in.monitor.top) return;
    if (edge >= in.workArea.top) {
        r.top = r.bottom - in.station.heightFor(0);
        return;
    }
    const int height = r.height();
    r.bottom = in.monitor.top + sm.bottom;
    r.top = r.bottom - height;
}

// Gives up width instead of lines. The visible right edge is cut to the work area if at least
// minWidth remains. Otherwise the client's visible right edge decides: leave it, move it whole
// past the monitor's edge (client ends over a panel), or shrink it to minWidth.
void fitRight(Rect& r, const dockInputT& in, const Rect& cv) {
    const Rect& sm = in.stationMargins;
    if (r.right - sm.right <= in.workArea.right) return;
    const int cutRight = in.workArea.right + sm.right;
    if (cutRight - r.left >= in.station.minWidth) {
        r.right = cutRight;
        return;
    }
    const int edge = cv.right;
    if (edge >= in.monitor.right) return;
    const int width = r.width();
    if (edge > in.workArea.right) {
        r.left = in.monitor.right - sm.left;
        r.right = r.left + width;
    } else {
        r.right = r.left + in.station.minWidth;
    }
}

// Mirror of fitRight, keeping the right edge against the client while the left edge moves.
void fitLeft(Rect& r, const dockInputT& in, const Rect& cv) {
    const Rect& sm = in.stationMargins;
    if (r.left + sm.left >= in.workArea.left) return;
    const int cutLeft = in.workArea.left - sm.left;
    if (r.right - cutLeft >= in.station.minWidth) {
        r.left = cutLeft;
        return;
    }
    const int edge = cv.left;
    if (edge <= in.monitor.left) return;
    const int width = r.width();
    if (edge < in.workArea.left) {
        r.right = in.monitor.left + sm.right;
        r.left = r.right - width;
    } else {
        r.left = r.right - in.station.minWidth;
    }
}

}  // namespace

// The station starts outside the client at its full content height and the given width. Only its
// outer side is fitted here; crossing the work area along the side is left to
// dockedStationInSight.
Rect dockedStationRect(const dockInputT& in) {
    const alignmentT a = decodeAlignment(in.alignment);
    const Rect cv = visibleOf(in.client, in.clientMargins);
    const Rect& sm = in.stationMargins;
    const int height = in.station.contentHeight();
    Rect r;
    switch (a.side) {
        case dockSideT::Bottom:
            r.top = cv.bottom - sm.top;
            r.bottom = r.top + height;
            placeAlongHorizontalSide(r, a.place, in.client, cv, sm, in.width);
            fitBottom(r, in, cv);
            break;
        case dockSideT::Top:
            r.bottom = cv.top + sm.bottom;
            r.top = r.bottom - height;
            placeAlongHorizontalSide(r, a.place, in.client, cv, sm, in.width);
            fitTop(r, in, cv);
            break;
        case dockSideT::Left:
            r.right = cv.left + sm.right;
            r.left = r.right - in.width;
            placeAlongVerticalSide(r, a.place, in.client, cv, sm, height);
            fitLeft(r, in, cv);
            break;
        case dockSideT::Right:
            r.left = cv.right - sm.left;
            r.right = r.left + in.width;
            placeAlongVerticalSide(r, a.place, in.client, cv, sm, height);
            fitRight(r, in, cv);
            break;
    }
    return r;
}

namespace {

// Values are side + 4 * place, so swapping the side keeps the place. Example: 7 (Left, Middle)
// becomes 8 (Right, Middle), and 14 becomes 13. An out-of-range value acts as 2 and becomes 1.
int oppositeAlignment(int alignment) {
    const alignmentT a = decodeAlignment(alignment);
    const int side = static_cast<int>(a.side);
    const int opposite = side == 1 ? 2 : side == 2 ? 1 : side == 3 ? 4 : 3;
    const int value = alignment < 1 || alignment > 14 ? defaultAlignment : alignment;
    return value - side + opposite;
}

Rect withinSizes(Rect r, const stationSizeT& station) {
    r.right = r.left + station.clampWidth(r.width());
    r.bottom = r.top + station.clampHeight(r.height());
    return r;
}

// The station has room on its side of the client: it shows at least one line and lies inside the
// work areas across that side (moving it along the side is all it may still need).
bool roomOnItsSide(const Rect& r, const dockInputT& in, const std::vector<platform::Monitor>& monitors) {
    // The clamp moves a rectangle only when it crosses the work areas, so an unchanged top or left
    // means the station lies inside across its side. A top or bottom station must also be taller
    // than its zero-line height.
    const Rect inside = clampToWorkAreas(r, monitors);
    if (isHorizontalSide(decodeAlignment(in.alignment).side))
        return r.height() > in.station.heightFor(0) && inside.top == r.top;
    return inside.left == r.left;
}

// Moved along its side into the work areas; a station wider than the work area first gets the work
// area's width (not less than its minimum).
Rect alongIntoWorkArea(Rect r, const dockInputT& in, const std::vector<platform::Monitor>& monitors) {
    // Example: a 2500-wide station on a 1920-wide work area with minWidth 300 becomes 1920 wide.
    // Left and right stations keep their width.
    if (isHorizontalSide(decodeAlignment(in.alignment).side))
        r.right = r.left + std::max(in.station.minWidth, std::min(r.width(), in.workArea.width()));
    return clampToWorkAreas(r, monitors);
}

}  // namespace

// Without given monitors, a one-monitor list is built from the input's monitor and work area so
// the clamps still have an area.
Rect dockedStationInSight(const dockInputT& in, const std::vector<platform::Monitor>& given) {
    const std::vector<platform::Monitor> monitors =
        given.empty() ? std::vector<platform::Monitor>{{in.monitor, in.workArea, true}} : given;
    const Rect placed = withinSizes(dockedStationRect(in), in.station);
    if (roomOnItsSide(placed, in, monitors)) return alongIntoWorkArea(placed, in, monitors);

    // Only the alignment changes, so the opposite side is computed and checked with the same sizes
    // and areas.
    dockInputT flipped = in;
    flipped.alignment = oppositeAlignment(in.alignment);
    const Rect opposite = withinSizes(dockedStationRect(flipped), in.station);
    if (roomOnItsSide(opposite, flipped, monitors)) return alongIntoWorkArea(opposite, flipped, monitors);

    // Over the client's edge, whole: at most as large as the work area, but never below the
    // station's own minimum.
    Rect r = placed;
    // Only a top station grows upward from its bottom edge. Every other side, left and right
    // included, keeps its top.
    const alignmentT a = decodeAlignment(in.alignment);
    const int height = in.station.clampHeight(std::min(in.station.contentHeight(), in.workArea.height()));
    if (a.side == dockSideT::Top)
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return alongIntoWorkArea(r, in, monitors);
}

// Example: a bottom station of height 140 on a work area ending at 1040, with bottom margin 7,
// gets bottom 1047 (visible bottom 1040) and top 907. The client's visible bottom then becomes the
// station's visible top.
maximizedLayoutT maximizedLayout(const maximizedInputT& in) {
    const alignmentT a = decodeAlignment(in.alignment);
    const Rect& wa = in.workArea;
    const Rect& sm = in.stationMargins;
    Rect s;  // station window rectangle
    Rect cv = wa;  // client visible rectangle
    if (isHorizontalSide(a.side)) {
        if (a.side == dockSideT::Top) {
            s.top = wa.top - sm.top;
            s.bottom = s.top + in.height;
        } else {
            s.bottom = wa.bottom + sm.bottom;
            s.top = s.bottom - in.height;
        }
        // Passing the work area as both client and visible rectangle makes Span and End reach its
        // edges and Middle centre on it.
        placeAlongHorizontalSide(s, a.place, wa, wa, sm, in.width);
        if (a.side == dockSideT::Top)
            cv.top = s.bottom - sm.bottom;
        else
            cv.bottom = s.top + sm.top;
    } else {
        if (a.side == dockSideT::Left) {
            s.left = wa.left - sm.left;
            s.right = s.left + in.width;
        } else {
            s.right = wa.right + sm.right;
            s.left = s.right - in.width;
        }
        placeAlongVerticalSide(s, a.place, wa, wa, sm, in.height);
        if (a.side == dockSideT::Left)
            cv.left = s.right - sm.right;
        else
            cv.right = s.left + sm.left;
    }
    return {s, windowOf(cv, in.clientMargins)};
}

namespace {

// 64-bit, so large rectangles cannot overflow the product; disjoint or edge-touching rectangles
// give 0.
std::int64_t overlapArea(const Rect& a, const Rect& b) {
    const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

std::int64_t distanceSquared(const Rect& r, int x, int y) {
    // Right and bottom are exclusive: x = 100 against right 100 gives dx = 1.
    const std::int64_t dx = x < r.left ? std::int64_t{r.left} - x : (x >= r.right ? std::int64_t{x} - r.right + 1 : 0);
    const std::int64_t dy = y < r.top ? std::int64_t{r.top} - y : (y >= r.bottom ? std::int64_t{y} - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

}  // namespace

// The strict comparison keeps the first of equal overlaps, and a zero overlap is never chosen.
const platform::Monitor* monitorOf(const std::vector<platform::Monitor>& monitors, const Rect& rect) {
    const platform::Monitor* best = nullptr;
    std::int64_t bestArea = 0;
    for (const platform::Monitor& m : monitors) {
        const std::int64_t area = overlapArea(m.bounds, rect);
        if (area > bestArea) {
            best = &m;
            bestArea = area;
        }
    }
    if (best != nullptr) return best;
    for (const platform::Monitor& m : monitors) {
        if (m.primary) return &m;
    }
    return monitors.empty() ? nullptr : &monitors.front();
}

Rect virtualScreen(const std::vector<platform::Monitor>& monitors) {
    if (monitors.empty()) return {};
    Rect r = monitors.front().bounds;
    for (const platform::Monitor& m : monitors) {
        r.left = std::min(r.left, m.bounds.left);
        r.top = std::min(r.top, m.bounds.top);
        r.right = std::max(r.right, m.bounds.right);
        r.bottom = std::max(r.bottom, m.bounds.bottom);
    }
    return r;
}

Rect clampToWorkAreas(const Rect& rect, const std::vector<platform::Monitor>& monitors) {
    if (monitors.empty()) return rect;
    // Corners use right - 1 and bottom - 1 because those edges are exclusive; a rectangle ending
    // exactly at a monitor's edge does not reach the next monitor.
    const int corners[4][2] = {{rect.left, rect.top},
                               {rect.right - 1, rect.top},
                               {rect.left, rect.bottom - 1},
                               {rect.right - 1, rect.bottom - 1}};
    std::optional<Rect> area;
    // Grows area to the bounding box of every work area met; a monitor under several corners is
    // merely added again.
    auto add = [&](const Rect& wa) {
        if (!area) {
            area = wa;
            return;
        }
        area->left = std::min(area->left, wa.left);
        area->top = std::min(area->top, wa.top);
        area->right = std::max(area->right, wa.right);
        area->bottom = std::max(area->bottom, wa.bottom);
    };
    for (const auto& corner : corners) {
        for (const platform::Monitor& m : monitors) {
            if (m.bounds.contains(corner[0], corner[1])) add(m.workArea);
        }
    }
    // With no corner on any monitor, the monitor whose bounds are nearest the rectangle's centre
    // is used, earlier monitors winning ties.
    if (!area) {
        const int cx = rect.left + rect.width() / 2;
        const int cy = rect.top + rect.height() / 2;
        const platform::Monitor* nearest = &monitors.front();
        for (const platform::Monitor& m : monitors) {
            if (distanceSquared(m.bounds, cx, cy) < distanceSquared(nearest->bounds, cx, cy)) nearest = &m;
        }
        area = nearest->workArea;
    }
    Rect r = rect;
    const int width = r.width();
    const int height = r.height();
    // Taking min first, then max, lets the left edge win when the rectangle is wider. Example:
    // area 0..1920, left 100, width 5000 gives min(100, -3080) = -3080, then max with 0 gives 0.
    r.left = std::max(std::min(r.left, area->right - width), area->left);
    r.top = std::max(std::min(r.top, area->bottom - height), area->top);
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

}  // namespace tes::station
