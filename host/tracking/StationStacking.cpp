/*
 * Decides whether the station is covered by an overlapping visible window other than its client,
 * and where it should sit in the stacking order relative to that client. stationAndWindowsAbove
 * builds a bottom-to-top list that starts at the station. stationCovered scans that list above the
 * station. stationOrder combines the covering with the client's rectangle to choose Keep,
 * BelowClient or AboveClient.
 */
#include "host/tracking/StationStacking.h"

#include <algorithm>

namespace tes::tracking {

bool stationCovered(const std::vector<stackedWindowT>& bottomToTop, platform::WindowId station,
                    platform::WindowId client) {
    auto self = std::find_if(bottomToTop.begin(), bottomToTop.end(),
                             [&](const stackedWindowT& w) { return w.window == station; });
    // A station missing from the list counts as not covered.
    if (self == bottomToTop.end()) return false;
    return std::any_of(std::next(self), bottomToTop.end(), [&](const stackedWindowT& w) {
        // The client never counts as covering. A window marked not visible also never counts,
        // whatever its rectangle.
        return w.window != client && w.visible && w.rect.intersects(self->rect);
    });
}

stationOrderT stationOrder(const std::vector<stackedWindowT>& stationAndAbove, platform::WindowId station,
                           platform::WindowId client, std::optional<platform::Rect> clientRect) {
    auto self = std::find_if(stationAndAbove.begin(), stationAndAbove.end(),
                             [&](const stackedWindowT& w) { return w.window == station; });
    // An unknown station is left where it is.
    if (self == stationAndAbove.end()) return stationOrderT::Keep;
    const bool covered = stationCovered(stationAndAbove, station, client);
    // The client's own place matters only when the client overlaps the station. Then the station
    // goes above the client if the client lies above it or something else covers it. A covered
    // station that does not overlap its client goes below it.
    if (clientRect && clientRect->intersects(self->rect)) {
        const bool clientAbove = std::any_of(std::next(self), stationAndAbove.end(),
                                             [&](const stackedWindowT& w) { return w.window == client; });
        return clientAbove || covered ? stationOrderT::AboveClient : stationOrderT::Keep;
    }
    return covered ? stationOrderT::BelowClient : stationOrderT::Keep;
}

std::vector<stackedWindowT> stationAndWindowsAbove(const platform::Windows& windows, platform::WindowId station) {
    const std::vector<platform::WindowId> order = windows.stackingOrder();
    std::vector<stackedWindowT> stacked;
    // Starting at the station means no window below it is read. If the station is absent, find
    // returns end and the result stays empty.
    for (auto w = std::find(order.begin(), order.end(), station); w != order.end(); ++w) {
        const std::optional<platform::Rect> rect = windows.visibleRect(*w);
        // A window with no visible rectangle gets an empty one and is marked not visible. A hidden
        // or minimised window is also marked not visible.
        stacked.push_back({*w, rect.value_or(platform::Rect{}),
                           rect.has_value() && windows.isVisible(*w) &&
                               windows.showState(*w) != platform::ShowState::Minimized});
    }
    return stacked;
}

}  // namespace tes::tracking
