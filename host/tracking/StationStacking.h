#pragma once
// Whether the station is covered: a visible window other than the client lies above it in the
// stacking order and overlaps it. The station then goes back directly below its client, so that only
// the client is above it.
#include <optional>
#include <vector>

#include "platform/Windows.h"

namespace tes::tracking {

struct stackedWindowT {
    platform::WindowId window = platform::kNoWindow;
    platform::Rect rect;
    bool visible = true;
};

// bottomToTop: the top-level windows in stacking order. False when the station is not among them.
bool stationCovered(const std::vector<stackedWindowT>& bottomToTop, platform::WindowId station,
                    platform::WindowId client);

// Where the station goes in the stacking order so that it is seen.
enum class stationOrderT {
    Keep,
    BelowClient,  // another window covers it: directly below the client, so only the client is above
    AboveClient,  // it lies over its client (a maximised client the window manager keeps whole, a
                  // station kept on the screen over the client's edge): directly above the client
};
// stationAndAbove: the station and the windows above it, bottom to top; clientRect: the client's
// visible rectangle.
stationOrderT stationOrder(const std::vector<stackedWindowT>& stationAndAbove, platform::WindowId station,
                           platform::WindowId client, std::optional<platform::Rect> clientRect);

// The station and the windows above it in the desktop's stacking order, with their places and
// visibility (the windows below it are never asked about); empty when the station is not in it.
std::vector<stackedWindowT> stationAndWindowsAbove(const platform::Windows& windows, platform::WindowId station);

}  // namespace tes::tracking
