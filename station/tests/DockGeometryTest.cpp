// Where the station docks: every alignment, the frame margins, the work-area fitting on each side,
// the maximised client, and the monitors.
#include <gtest/gtest.h>

#include <vector>

#include "station/DockGeometry.h"

namespace tes::station {
namespace {

using platform::Monitor;

// A 20-pixel bar and 20 pixels per line, 5 lines: 120 pixels high; 200 to 1000 wide.
stationSizeT station() {
    stationSizeT s;
    s.minWidth = 200;
    s.maxWidth = 1000;
    s.minHeight = 20;
    s.maxHeight = 600;
    s.lines = 5;
    // With the five lines set above, this gives 20 + 20 x 5 = 120, the height of every unfitted
    // docked rectangle below; fewer lines give 20 + 20 x n, down to 20 for none.
    s.heightForLines = [](int n) { return 20 + 20 * n; };
    return s;
}

// A 1920 x 1080 monitor with a 40-pixel task bar at the bottom.
dockInputT input(int alignment, Rect client) {
    dockInputT in;
    in.alignment = alignment;
    in.client = client;
    in.workArea = Rect{0, 0, 1920, 1040};
    in.monitor = Rect{0, 0, 1920, 1080};
    // Used as the station's width by every Start, Middle and End placement; Span placements take
    // the client's width instead.
    in.width = 300;
    in.station = station();
    return in;
}

// Values 1 to 14 each decode to a distinct side and place; 0, 15 and -3 fall back to Bottom Span,
// the same as 2.
TEST(DockGeometry, AlignmentValues) {
    const struct {
        int value;
        alignmentT expected;
    } cases[] = {
        {1, {dockSideT::Top, dockPlaceT::Span}},       {2, {dockSideT::Bottom, dockPlaceT::Span}},
        {3, {dockSideT::Left, dockPlaceT::Start}},     {4, {dockSideT::Right, dockPlaceT::Start}},
        {5, {dockSideT::Top, dockPlaceT::Start}},      {6, {dockSideT::Bottom, dockPlaceT::Start}},
        {7, {dockSideT::Left, dockPlaceT::Middle}},    {8, {dockSideT::Right, dockPlaceT::Middle}},
        {9, {dockSideT::Top, dockPlaceT::Middle}},     {10, {dockSideT::Bottom, dockPlaceT::Middle}},
        {11, {dockSideT::Left, dockPlaceT::End}},      {12, {dockSideT::Right, dockPlaceT::End}},
        {13, {dockSideT::Top, dockPlaceT::End}},       {14, {dockSideT::Bottom, dockPlaceT::End}},
        {0, {dockSideT::Bottom, dockPlaceT::Span}},    {15, {dockSideT::Bottom, dockPlaceT::Span}},
        {-3, {dockSideT::Bottom, dockPlaceT::Span}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAlignment(c.value), c.expected) << c.value;
}

// Client 400,300 to 1200,700. Top puts the station's bottom on the client's top: 300 - 120 = 180.
// Left puts its right on the client's left: 400 - 300 = 100. Middle on a side centres it: (300 +
// 700 - 120) / 2 = 440 and (400 + 1200 - 300) / 2 = 650. End aligns the far edges: 1200 - 300 =
// 900 and 700 - 120 = 580.
TEST(DockGeometry, EveryAlignmentBesideAClientThatFits) {
    const Rect client{400, 300, 1200, 700};
    const struct {
        int alignment;
        Rect expected;
    } cases[] = {
        {1, {400, 180, 1200, 300}},   // Top: the client's width
        {2, {400, 700, 1200, 820}},   // Bottom
        {3, {100, 300, 400, 420}},    // Left top
        {4, {1200, 300, 1500, 420}},  // Right top
        {5, {400, 180, 700, 300}},    // Top left
        {6, {400, 700, 700, 820}},    // Bottom left
        {7, {100, 440, 400, 560}},    // Left middle
        {8, {1200, 440, 1500, 560}},  // Right middle
        {9, {650, 180, 950, 300}},    // Top middle
        {10, {650, 700, 950, 820}},   // Bottom middle
        {11, {100, 580, 400, 700}},   // Left bottom
        {12, {1200, 580, 1500, 700}}, // Right bottom
        {13, {900, 180, 1200, 300}},  // Top right
        {14, {900, 700, 1200, 820}},  // Bottom right
    };
    for (const auto& c : cases) EXPECT_EQ(dockedStationRect(input(c.alignment, client)), c.expected) << c.alignment;
}

TEST(DockGeometry, VisibleEdgesMeetAndCentringUsesTheWindowRectangle) {
    // Invisible 7-pixel borders left, right and below, as resizable windows have.
    const Rect client{393, 300, 1207, 707};
    // Subtracting these gives the visible client 400,300 to 1200,700, so the edge-meeting cases
    // expect the same rectangles as the plain client above.
    const Rect clientMargins{7, 0, 7, 7};
    const struct {
        int alignment;
        Rect stationMargins;
        // Each margin widens the station outward so that its own visible edges still meet the
        // client. For example, the bottom span becomes 395..1205 across and starts at 700 - 5 =
        // 695.
        Rect expected;
    } cases[] = {
        {2, {}, {400, 700, 1200, 820}},
        {6, {}, {400, 700, 700, 820}},
        {14, {}, {900, 700, 1200, 820}},
        {3, {}, {100, 300, 400, 420}},
        {12, {}, {1200, 580, 1500, 700}},
        {7, {}, {100, 443, 400, 563}},      // (300 + 707 - 120) / 2
        {10, {}, {650, 700, 950, 820}},     // (393 + 1207 - 300) / 2
        {2, {5, 5, 5, 5}, {395, 695, 1205, 815}},
        {1, {5, 5, 5, 5}, {395, 185, 1205, 305}},
        {4, {5, 5, 5, 5}, {1195, 295, 1495, 415}},
    };
    // Centring still uses the whole window rectangle, margins included: (300 + 707 - 120) / 2 =
    // 443, with the half dropped.
    for (const auto& c : cases) {
        dockInputT in = input(c.alignment, client);
        in.clientMargins = clientMargins;
        in.stationMargins = c.stationMargins;
        EXPECT_EQ(dockedStationRect(in), c.expected) << c.alignment;
    }
}

// (-1001 + -200 - 300) / 2 = -1501 / 2, which integer division truncates to -750, not -751. The
// work area and monitor are moved to a left-hand monitor so that no fitting changes the result.
TEST(DockGeometry, CentringTruncatesTowardZero) {
    dockInputT in = input(10, Rect{-1001, 100, -200, 500});
    in.workArea = in.monitor = Rect{-1920, 0, 0, 1080};
    EXPECT_EQ(dockedStationRect(in).left, -750);  // -1501 / 2
}

// Bottom: the room is the work area's bottom, 1040, minus the client's bottom. Room 60 holds 2
// lines (60 high). Room 10 holds none, so the station is just the 20-pixel bar, even past the work
// area. A client below the work area gets the full 120, starting at the monitor's bottom (1080) or
// at the client if it is lower. Top, right and left mirror this. A side whose room is under the
// 200 minimum width takes 200, and the inner edge always stays on the client.
TEST(DockGeometry, WorkAreaFittingGivesWayOnTheOuterSideOnly) {
    const Rect bottomBar{0, 0, 1920, 1040};
    const Rect topBar{0, 40, 1920, 1080};
    const Rect rightBar{0, 0, 1850, 1080};
    const Rect leftBar{70, 0, 1920, 1080};
    const struct {
        const char* what;
        int alignment;
        Rect client;
        Rect workArea;
        Rect expected;
    } cases[] = {
        // below the client: whole lines that fit, then the client's bottom edge decides
        {"bottom: two lines fit", 2, {400, 300, 1200, 980}, bottomBar, {400, 980, 1200, 1040}},
        {"bottom: client inside the work area", 2, {400, 300, 1200, 1030}, bottomBar, {400, 1030, 1200, 1050}},
        {"bottom: client over the task bar", 2, {400, 300, 1200, 1060}, bottomBar, {400, 1080, 1200, 1200}},
        {"bottom: client past the monitor", 2, {400, 300, 1200, 1100}, bottomBar, {400, 1100, 1200, 1220}},
        {"bottom right: same rule", 14, {400, 300, 1200, 980}, bottomBar, {900, 980, 1200, 1040}},
        // above the client
        {"top: two lines fit", 1, {400, 100, 1200, 700}, topBar, {400, 40, 1200, 100}},
        {"top: client inside the work area", 1, {400, 50, 1200, 700}, topBar, {400, 30, 1200, 50}},
        {"top: client over the task bar", 1, {400, 20, 1200, 700}, topBar, {400, -120, 1200, 0}},
        {"top: client past the monitor", 1, {400, -10, 1200, 700}, topBar, {400, -130, 1200, -10}},
        // right of the client: the width is cut down to the minimum
        {"right: cut to the work area", 4, {800, 300, 1600, 700}, rightBar, {1600, 300, 1850, 420}},
        {"right: too narrow, client inside", 4, {900, 300, 1700, 700}, rightBar, {1700, 300, 1900, 420}},
        {"right: client over the task bar", 4, {1000, 300, 1880, 700}, rightBar, {1920, 300, 2220, 420}},
        {"right: client past the monitor", 4, {1000, 300, 1950, 700}, rightBar, {1950, 300, 2250, 420}},
        // left of the client
        {"left: cut to the work area", 3, {320, 300, 1200, 700}, leftBar, {70, 300, 320, 420}},
        {"left: too narrow, client inside", 3, {200, 300, 1200, 700}, leftBar, {0, 300, 200, 420}},
        {"left: client over the task bar", 3, {30, 300, 1200, 700}, leftBar, {-300, 300, 0, 420}},
        {"left: client past the monitor", 3, {-10, 300, 1200, 700}, leftBar, {-310, 300, -10, 420}},
        // the inner side is never moved: a bottom station wider than the work area keeps its width
        {"bottom span wider than the work area", 2, {-100, 300, 2100, 700}, bottomBar, {-100, 700, 2100, 820}},
    };
    for (const auto& c : cases) {
        dockInputT in = input(c.alignment, c.client);
        in.workArea = c.workArea;
        EXPECT_EQ(dockedStationRect(in), c.expected) << c.what;
    }
}

TEST(DockGeometry, TheDockedStationStaysInSight) {
    // Monitor is given as bounds, work area and a primary flag.
    const Monitor screen{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040}, true};
    const Monitor below{Rect{0, 1080, 1920, 2160}, Rect{0, 1080, 1920, 2160}, false};
    const Monitor small{Rect{0, 0, 800, 600}, Rect{0, 0, 800, 600}, true};
    const struct {
        const char* what;
        int alignment;
        Rect client;
        std::vector<Monitor> monitors;
        Rect expected;
    } cases[] = {
        {"beside a client that leaves room: as placed", 2, {400, 300, 1200, 700}, {screen}, {400, 700, 1200, 820}},
        {"some lines cut at the task bar: as placed", 2, {400, 300, 1200, 980}, {screen}, {400, 980, 1200, 1040}},
        {"below a client too narrow for it at the right edge: moved left", 2, {1770, 300, 1920, 700}, {screen},
         {1720, 700, 1920, 820}},
        {"right of a client at the right edge: on its left", 4, {1500, 300, 1900, 700}, {screen},
         {1200, 300, 1500, 420}},
        {"left of a client at the left edge: on its right", 11, {20, 300, 400, 700}, {screen}, {400, 580, 700, 700}},
        {"below a client that ends at the task bar: above it", 2, {400, 300, 1200, 1030}, {screen},
         {400, 180, 1200, 300}},
        {"below a client over the task bar: above it", 2, {400, 300, 1200, 1060}, {screen}, {400, 180, 1200, 300}},
        {"above a client at the top: below it", 1, {400, 5, 1200, 700}, {screen}, {400, 700, 1200, 820}},
        {"no room on either side: over the client's bottom, whole", 2, {400, 10, 1200, 1030}, {screen},
         {400, 920, 1200, 1040}},
        {"below a client wider than the screen: at its largest, inside", 2, {-100, 300, 2100, 700}, {screen},
         {0, 700, 1000, 820}},
        {"wider than a small screen's work area: its width", 2, {-100, 100, 900, 300}, {small}, {0, 300, 800, 420}},
        {"below the monitor onto the one below: as placed", 2, {400, 300, 1200, 1060}, {screen, below},
         {400, 1080, 1200, 1200}},
    };
    for (const auto& c : cases) {
        dockInputT in = input(c.alignment, c.client);
        // Only the first monitor's areas go into the input; the full list passed alongside lets
        // the placement see the other monitors.
        in.workArea = c.monitors.front().workArea;
        in.monitor = c.monitors.front().bounds;
        EXPECT_EQ(dockedStationInSight(in, c.monitors), c.expected) << c.what;
    }
}

// 0 means no wanted width and returns the current width unchanged; any other value is clamped to
// the station's 200..1000 range.
TEST(DockGeometry, DockWidthComesFromTheWantedWidth) {
    const stationSizeT s = station();
    EXPECT_EQ(dockWidth(0, 640, s), 640) << "nothing wanted: the current width";
    EXPECT_EQ(dockWidth(500, 640, s), 500);
    EXPECT_EQ(dockWidth(50, 640, s), 200);
    EXPECT_EQ(dockWidth(5000, 640, s), 1000);
}

// Work area 1920 x 1040, station 300 x 120. A top or bottom alignment always takes the station's
// 120 rows off the client's height, and a left or right one takes its 300 columns off the client's
// width, even when the station does not span. Middle centres: (1040 - 120) / 2 = 460 and (1920 -
// 300) / 2 = 810.
TEST(DockGeometry, AMaximisedClientSharesTheWorkArea) {
    const struct {
        int alignment;
        Rect station;
        Rect client;
    } cases[] = {
        {1, {0, 0, 1920, 120}, {0, 120, 1920, 1040}},
        {2, {0, 920, 1920, 1040}, {0, 0, 1920, 920}},
        {3, {0, 0, 300, 120}, {300, 0, 1920, 1040}},
        {4, {1620, 0, 1920, 120}, {0, 0, 1620, 1040}},
        {5, {0, 0, 300, 120}, {0, 120, 1920, 1040}},
        {6, {0, 920, 300, 1040}, {0, 0, 1920, 920}},
        {7, {0, 460, 300, 580}, {300, 0, 1920, 1040}},
        {8, {1620, 460, 1920, 580}, {0, 0, 1620, 1040}},
        {9, {810, 0, 1110, 120}, {0, 120, 1920, 1040}},
        {10, {810, 920, 1110, 1040}, {0, 0, 1920, 920}},
        {11, {0, 920, 300, 1040}, {300, 0, 1920, 1040}},
        {12, {1620, 920, 1920, 1040}, {0, 0, 1620, 1040}},
        {13, {1620, 0, 1920, 120}, {0, 120, 1920, 1040}},
        {14, {1620, 920, 1920, 1040}, {0, 0, 1920, 920}},
    };
    for (const auto& c : cases) {
        maximizedInputT in;
        in.alignment = c.alignment;
        in.workArea = Rect{0, 0, 1920, 1040};
        in.width = 300;
        in.height = 120;
        EXPECT_EQ(maximizedLayout(in), (maximizedLayoutT{c.station, c.client})) << c.alignment;
    }
}

// The client's visible share is 0,0 to 1920,920, and it is widened by its invisible borders,
// giving -7 to 1927 and a bottom of 920 + 7 = 927.
TEST(DockGeometry, AMaximisedClientGetsItsMarginsBack) {
    maximizedInputT in;
    in.alignment = 2;
    in.workArea = Rect{0, 0, 1920, 1040};
    in.clientMargins = Rect{7, 0, 7, 7};
    in.width = 300;
    in.height = 120;
    EXPECT_EQ(maximizedLayout(in).client, (Rect{-7, 0, 1927, 927}));
}

TEST(DockGeometry, MonitorsAndWorkAreas) {
    const std::vector<Monitor> monitors{
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
        {{1920, 0, 3840, 1200}, {1920, 30, 3840, 1200}, false},
    };
    // monitorOf picks the monitor with the larger overlap. A rectangle on no monitor gets the one
    // flagged primary, and an empty list gives nullptr.
    EXPECT_EQ(monitorOf(monitors, Rect{100, 100, 900, 700}), &monitors[0]);
    EXPECT_EQ(monitorOf(monitors, Rect{1800, 100, 2600, 700}), &monitors[1]) << "the larger overlap";
    EXPECT_EQ(monitorOf(monitors, Rect{-900, -900, -100, -100}), &monitors[0]) << "on none: the primary";
    EXPECT_EQ(monitorOf({}, Rect{0, 0, 1, 1}), nullptr);
    EXPECT_EQ(virtualScreen(monitors), (Rect{0, 0, 3840, 1200}));

    // clampToWorkAreas keeps each rectangle's size. A rectangle inside a work area, or across both
    // monitors, is expected unchanged. Anything outside is moved into the nearest work area: over
    // the task bar it goes up to 920..1040, and far away it goes to the second monitor's corner.
    const struct {
        Rect rect;
        Rect expected;
    } cases[] = {
        {{100, 100, 700, 220}, {100, 100, 700, 220}},           // inside
        {{100, 1000, 700, 1120}, {100, 920, 700, 1040}},        // over the task bar
        {{1700, 10, 2300, 130}, {1700, 10, 2300, 130}},         // across both monitors
        {{3500, 1150, 4100, 1270}, {3240, 1080, 3840, 1200}},   // off the second monitor's corner
        {{-500, 200, 100, 320}, {0, 200, 600, 320}},            // left of everything
        {{5000, 5000, 5600, 5120}, {3240, 1080, 3840, 1200}},   // far away: the nearest monitor
    };
    for (const auto& c : cases) EXPECT_EQ(clampToWorkAreas(c.rect, monitors), c.expected);
}

}  // namespace
}  // namespace tes::station
