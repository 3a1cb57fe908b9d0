#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/TesConfig.h"
#include "settings/WindowPlacement.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

using testing::readBytes;
using testing::tempFolderT;

// Two monitors side by side, the primary on the left with a panel at its bottom.
const std::vector<rectT> monitors{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};

windowPlacementT place(const std::string& layout, int minW, int minH, int defW, int defH) {
    return readWindowPlacement(iniTextT("[Layout]\r\n" + layout), "Viewer", minW, minH, defW, defH, monitors);
}

TEST(WindowPlacementTest, DefaultsCentreOnThePrimaryWorkArea) {
    EXPECT_EQ(place("", 200, 100, 800, 600), (windowPlacementT{560, 50, 800, 600}));
    // A default below the minimum is raised to it.
    EXPECT_EQ(place("", 900, 700, 800, 600), (windowPlacementT{510, 50, 900, 700}));
}

TEST(WindowPlacementTest, StoredValuesBelowTheMinimumTakeTheDefault) {
    EXPECT_EQ(place("ViewerX=10\r\nViewerY=20\r\nViewerW=150\r\nViewerH=99\r\n", 200, 100, 800, 600),
              (windowPlacementT{10, 20, 800, 600}));
    EXPECT_EQ(place("ViewerX=10\r\nViewerY=20\r\nViewerW=300\r\nViewerH=120\r\n", 200, 100, 800, 600),
              (windowPlacementT{10, 20, 300, 120}));
}

TEST(WindowPlacementTest, AWindowOffScreenComesBackInsideTheNearestMonitor) {
    // Mostly on the second monitor, hanging off its right and bottom edges.
    EXPECT_EQ(place("ViewerX=3000\r\nViewerY=900\r\nViewerW=400\r\nViewerH=300\r\n", 200, 100, 800, 600),
              (windowPlacementT{2800, 724, 400, 300}));
    // Far away to the left, above: the primary monitor is nearest.
    EXPECT_EQ(place("ViewerX=-5000\r\nViewerY=-300\r\nViewerW=400\r\nViewerH=300\r\n", 200, 100, 800, 600),
              (windowPlacementT{0, 0, 400, 300}));
    // Wider than the work area: its left edge is kept on screen.
    EXPECT_EQ(place("ViewerX=100\r\nViewerY=0\r\nViewerW=5000\r\nViewerH=300\r\n", 200, 100, 800, 600).x, 0);
    // Absurd numbers stay harmless.
    EXPECT_EQ(place("ViewerX=2147483647\r\nViewerY=-2147483648\r\nViewerW=2147483647\r\n", 200, 100, 800, 600),
              (windowPlacementT{560, 50, 800, 600}));
}

TEST(WindowPlacementTest, NearestWorkArea) {
    EXPECT_EQ(nearestWorkArea({1700, 0, 2000, 100}, monitors), monitors[0]);  // overlaps the primary more
    EXPECT_EQ(nearestWorkArea({1850, 0, 2100, 100}, monitors), monitors[1]);
    EXPECT_EQ(nearestWorkArea({3300, 2000, 3400, 2100}, monitors), monitors[1]);
    EXPECT_EQ(nearestWorkArea({0, 0, 10, 10}, {}), (rectT{0, 0, 1024, 768}));
}

TEST(WindowPlacementTest, TheMainWindowSitsAtTheBottomAndItsHeightFollowsTheStation) {
    const windowPlacementT p = readMainWindowPlacement(iniTextT("[Layout]\r\nTessaryH=999\r\n"), 300, 1000, 140, monitors);
    EXPECT_EQ(p, (windowPlacementT{460, 900, 1000, 140}));
}

TEST(WindowPlacementTest, PlacementNames) {
    EXPECT_EQ(placementName("CompilerForm"), "Compiler");
    EXPECT_EQ(placementName("CompilerForm_1"), "Compiler_1");
    EXPECT_EQ(placementName("maintainentryform2"), "EditGlo2");
    EXPECT_EQ(placementName("MaintainEntryFormCompilerForm"), "EditGloCompiler");
    EXPECT_EQ(placementName("Viewer"), "Viewer");
}

TEST(WindowPlacementTest, WritesGoToTheMainSettingsFile) {
    tempFolderT tmp;
    tessaryConfigT config;
    config.userFolder = tmp.str();
    config.mainSettingsFile = tmp / "Tessary.ini";
    setActiveConfig(config);
    ASSERT_TRUE(writeWindowPlacement("Viewer", {1, 2, 300, 400}));
    ASSERT_TRUE(writeMainWindowPlacement(5, 6, 700));
    EXPECT_EQ(readBytes(tmp / "Tessary.ini"),
              "[Layout]\r\nViewerX=1\r\nViewerY=2\r\nViewerW=300\r\nViewerH=400\r\nTessaryX=5\r\nTessaryY=6\r\nTessaryW=700\r\n");
    EXPECT_EQ(readWindowPlacement("Viewer", 100, 100, 500, 500, monitors), (windowPlacementT{1, 2, 300, 400}));
    resetConfigForTests();
}

}  // namespace
}  // namespace tes
