/*
 * Checks two decisions made from a bottom-to-top list of windows, each with a rectangle and a
 * visibility that may be false. stationCovered says whether the station is hidden: only a visible
 * window that is not the client, comes after the station in the list and shares area with it
 * counts. stationOrder picks Keep, BelowClient or AboveClient for the station relative to its
 * client from the same list and the client's rectangle.
 */
#include "host/tracking/StationStacking.h"

#include <gtest/gtest.h>

namespace tes::tracking {
namespace {

constexpr platform::WindowId kStation = 1, kClient = 2, kOther = 3;
constexpr platform::Rect kStationRect{0, 0, 100, 50};
// kOverlapping shares area with kStationRect, and kApart shares area with neither.
constexpr platform::Rect kOverlapping{50, 20, 300, 300};
constexpr platform::Rect kApart{200, 200, 300, 300};

TEST(StationStackingTest, OnlyAVisibleOverlappingWindowOtherThanTheClientAboveTheStationCoversIt) {
    struct Case {
        const char* what;
        std::vector<stackedWindowT> bottomToTop;
        bool covered;
    };
    const Case cases[] = {
        {"the client above", {{kStation, kStationRect}, {kClient, kOverlapping}}, false},
        {"another window above, overlapping", {{kStation, kStationRect}, {kClient, kApart}, {kOther, kOverlapping}}, true},
        {"another window above, apart", {{kStation, kStationRect}, {kOther, kApart}}, false},
        {"another window below", {{kOther, kOverlapping}, {kStation, kStationRect}, {kClient, kApart}}, false},
        {"another window above, hidden", {{kStation, kStationRect}, {kOther, kOverlapping, false}}, false},
        {"the station unknown", {{kOther, kOverlapping}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(stationCovered(c.bottomToTop, kStation, kClient), c.covered) << c.what;
}

// A client that overlaps the station and lies above it, or another window covering it, both give
// AboveClient. A client that is apart while another window covers the station gives BelowClient. A
// station already above its client, or not in the list, keeps its place.
TEST(StationStackingTest, AStationOverItsClientGoesAboveIt) {
    const platform::Rect clientApart = kApart;
    const platform::Rect clientUnder = kOverlapping;
    struct Case {
        const char* what;
        std::vector<stackedWindowT> bottomToTop;
        platform::Rect client;
        stationOrderT expected;
    };
    const Case cases[] = {
        {"beside its client, nothing above", {{kStation, kStationRect}, {kClient, clientApart}}, clientApart,
         stationOrderT::Keep},
        {"beside its client, covered by another", {{kStation, kStationRect}, {kOther, kOverlapping}}, clientApart,
         stationOrderT::BelowClient},
        {"over its client, the client above", {{kStation, kStationRect}, {kClient, clientUnder}}, clientUnder,
         stationOrderT::AboveClient},
        {"over its client, already above it", {{kStation, kStationRect}}, clientUnder, stationOrderT::Keep},
        {"over its client, covered by another", {{kStation, kStationRect}, {kOther, kOverlapping}}, clientUnder,
         stationOrderT::AboveClient},
        {"the station unknown", {{kOther, kOverlapping}}, clientUnder, stationOrderT::Keep},
    };
    for (const Case& c : cases) EXPECT_EQ(stationOrder(c.bottomToTop, kStation, kClient, c.client), c.expected) << c.what;
}

}  // namespace
}  // namespace tes::tracking
