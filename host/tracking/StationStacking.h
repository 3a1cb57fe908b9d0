#pragma once
// Whether the station is covered: a visible window other than the client lies above it in the
// stacking order and overlaps it. The station then goes back directly below its client, so that only
// the client is above it.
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

// The desktop's stacking order with each window's place and visibility.
std::vector<stackedWindowT> stackedWindows(const platform::Windows& windows);

}  // namespace tes::tracking
