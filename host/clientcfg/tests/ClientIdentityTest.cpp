/*
 * Tests the free functions that turn a window's platform data into the names used for preference
 * sections: the executable name from a process image path, the recorded class name, case-blind
 * executable comparisons, reading a whole identity from a simulated desktop, and the docking
 * default from window size and alignment. Most tests are tables of inputs and expected results;
 * the desktop tests run against SimDesktop, so no real window system is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/clientcfg/ClientIdentity.h"
#include "platform/sim/SimDesktop.h"

namespace tes {
namespace {

// Both slash and backslash split the path, so Windows paths work here too. A trailing " (deleted)"
// is dropped only when a name precedes it, and a path ending in a separator gives an empty name.
TEST(ExecutableNameTest, FileNameOfTheProcessImage) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/usr/bin/gedit", "gedit"},
        {"/usr/lib/libreoffice/program/soffice.bin", "soffice.bin"},
        {"/opt/My App/bin/app [beta]", "app [beta]"},
        {"C:\\Windows\\System32\\notepad.exe", "notepad.exe"},
        {"C:\\Program Files/Mixed\\WINWORD.EXE", "WINWORD.EXE"},
        // An upgraded program keeps running from its replaced image: it is still the same program.
        {"/usr/bin/firefox (deleted)", "firefox"},
        {"/usr/bin/(deleted)", "(deleted)"},
        {"gedit", "gedit"},
        {"/usr/bin/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(executableFileName(c.path), c.name) << c.path;
}

// Classes starting with "Afx" in any case collapse to "afx" ("Af" is kept). A class starting with
// "HwndWrapper" in exactly that case is replaced by the window title when there is one. Names over
// maxClassNameLength are cut to it, and a character reference that would straddle the cut is
// dropped whole, leaving 254 letters.
TEST(ClassNameTest, RecordedClassNames) {
    const std::string longClass(300, 'k');
    const std::string referenceAtCut = std::string(254, 'k') + "&#x4E2D;tail";
    const struct {
        std::string className;
        std::string title;
        std::string recorded;
    } cases[] = {
        {"AfxFrameOrView140su", "", "afx"},
        {"AFXWnd42", "", "afx"},
        {"afx:00400000:8", "", "afx"},
        {"Afx", "", "afx"},
        {"Af", "", "Af"},
        {"MyAfxWindow", "", "MyAfxWindow"},
        {"HwndWrapper[App.exe;;a1b2]", "Quarterly report", "Quarterly report"},
        {"HwndWrapper[App.exe;;a1b2]", "", "HwndWrapper[App.exe;;a1b2]"},
        {"hwndwrapper[App.exe;;a1b2]", "Quarterly report", "hwndwrapper[App.exe;;a1b2]"},
        {"Gedit", "", "Gedit"},
        {"", "", ""},
        {longClass, "", longClass.substr(0, maxClassNameLength)},
        // A reference that would cross the cut is left out whole.
        {referenceAtCut, "", std::string(254, 'k')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordedClassName(c.className, c.title), c.recorded) << c.className << " / " << c.title;
}

// Both checks ignore case only: "ApplicationFrameHost.exe2" and "notepad.ex" fail because the text
// itself differs.
TEST(ExecutableNameTest, ApplicationFrameHostWhateverTheCase) {
    EXPECT_TRUE(isApplicationFrameHost("ApplicationFrameHost.exe"));
    EXPECT_TRUE(isApplicationFrameHost("APPLICATIONFRAMEHOST.EXE"));
    EXPECT_FALSE(isApplicationFrameHost("ApplicationFrameHost.exe2"));
    EXPECT_FALSE(isApplicationFrameHost("ApplicationFrameHost"));
    EXPECT_TRUE(sameExecutableName("Notepad.EXE", "notepad.exe"));
    EXPECT_FALSE(sameExecutableName("notepad.exe", "notepad.ex"));
}

// Window, process and thread come straight from the simulated client; path and name are converted
// to program text and the class "AfxMDIFrame[2]" is recorded as "afx".
TEST(WindowIdentityTest, ReadFromTheDesktopAsProgramText) {
    platform::sim::SimDesktop desktop;
    // "é" has a Windows-1252 byte; "中" becomes a reference.
    const auto client = desktop.createTextClient("/opt/\xc3\xa9" "crire/\xc3\xa9" "crire \xe4\xb8\xad", "AfxMDIFrame[2]");
    const windowIdentityT identity = readWindowIdentity(desktop.platform().windows, client.top);

    EXPECT_EQ(identity.window, client.top);
    EXPECT_EQ(identity.process, client.process);
    EXPECT_EQ(identity.thread, client.thread);
    EXPECT_EQ(identity.executablePath, "/opt/\xe9" "crire/\xe9" "crire &#x4E2D;");
    EXPECT_EQ(identity.executableName, "\xe9" "crire &#x4E2D;");
    EXPECT_EQ(identity.className, "afx");
    EXPECT_FALSE(identity.applicationFrameHost);

    EXPECT_EQ(ownExecutableName(desktop.platform().windows), "tessary");
}

// A destroyed window and kNoWindow both give a default-constructed identity, compared whole.
TEST(WindowIdentityTest, WindowThatIsGoneGivesAnEmptyIdentity) {
    platform::sim::SimDesktop desktop;
    const auto client = desktop.createTextClient("/usr/bin/gedit");
    desktop.destroyWindow(client.top);
    EXPECT_EQ(readWindowIdentity(desktop.platform().windows, client.top), windowIdentityT{});
    EXPECT_EQ(readWindowIdentity(desktop.platform().windows, platform::kNoWindow), windowIdentityT{});
}

// From the cases, horizontal alignments dock when the window is at least 400 wide and vertical
// ones when it is at least 200 high: 400x199 docks at the bottom but 1000x199 does not at the
// left. Popups never dock, and with no rectangle the bottom alignment does not dock either.
TEST(DockingDefaultTest, PopupNeverDocksElseTheOrientationsSizeDecides) {
    const struct {
        bool popup;
        platform::Rect rect;
        int alignment;
        bool docks;
    } cases[] = {
        {false, {0, 0, 400, 199}, 2, true},    // bottom: wide enough
        {false, {0, 0, 399, 1000}, 2, false},  // bottom: too narrow
        {false, {0, 0, 399, 1000}, 14, false},
        {false, {0, 0, 400, 10}, 13, true},
        {false, {0, 0, 100, 200}, 3, true},    // left top: high enough
        {false, {0, 0, 1000, 199}, 3, false},  // left top: too low
        {false, {0, 0, 1000, 199}, 12, false},
        {false, {0, 0, 10, 200}, 8, true},
        {true, {0, 0, 1920, 1080}, 2, false},  // a popup window
        {true, {0, 0, 1920, 1080}, 7, false},
    };
    for (const auto& c : cases) {
        const dockingDefaultT docking = dockingDefaultFor(c.popup, c.rect);
        EXPECT_EQ(dockingDefault(docking, c.alignment), c.docks)
            << c.rect.width() << "x" << c.rect.height() << " alignment " << c.alignment;
    }
    EXPECT_FALSE(dockingDefault(dockingDefaultFor(false, std::nullopt), 2));
}

// Alignments 1, 2, 5, 6, 9, 10, 13 and 14 are horizontal; 3, 4, 7, 8, 11 and 12 are vertical.
TEST(DockingDefaultTest, TopAndBottomAlignmentsAreHorizontal) {
    for (int alignment : {1, 2, 5, 6, 9, 10, 13, 14}) EXPECT_TRUE(isHorizontalAlignment(alignment)) << alignment;
    for (int alignment : {3, 4, 7, 8, 11, 12}) EXPECT_FALSE(isHorizontalAlignment(alignment)) << alignment;
}

}  // namespace
}  // namespace tes
