#include "host/tracking/StationStacking.h"

#include <gtest/gtest.h>

namespace tes::tracking {
namespace {

constexpr platform::WindowId kStation = 1, kClient = 2, kOther = 3;
constexpr platform::Rect kStationRect{0, 0, 100, 50};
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

}  // namespace
}  // namespace tes::tracking
