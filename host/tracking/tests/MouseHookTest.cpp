// The mouse handling: a production keeps the mouse away from the client, the program's own windows
// take their registered clicks, a modal dialog keeps its clicks, and a release over another program
// makes the tracking look again.
#include <gtest/gtest.h>

#include <vector>

#include "host/tracking/MouseHook.h"
#include "platform/sim/SimDesktop.h"

namespace tes::tracking {
namespace {

using platform::Message;
using platform::sim::SimClient;
using platform::sim::SimDesktop;
using platform::sim::WindowSpec;

// Host whose answers come from public flags the tests set, and whose callbacks only bump counters
// so the tests can check how often the hook called them.
class RecordingMouseHost final : public mouseHookHostT {
public:
    bool producing = false;
    bool modal = false;
    int beeps = 0;
    int dialogBroughtForward = 0;
    int menusCancelled = 0;
    platform::WindowId button = platform::kNoWindow;

    bool productionRunning() const override { return producing; }
    bool modalDialogOpen() const override { return modal; }
    void beep() override { ++beeps; }
    void bringModalDialogToFront() override { ++dialogBroughtForward; }
    void cancelPopupMenu() override { ++menusCancelled; }
    // Only the one window stored in `button` counts as a button, so tests that never set it see no
    // buttons.
    bool isButton(platform::WindowId window) const override { return window == button; }
};

class MouseHookTest : public ::testing::Test {
protected:
    // Initialization is the same for every test: the hook is enabled first. The handler then
    // records each message that reaches p.messages. Only the registered click id 0x8001 is
    // answered, with `answer`; tests set it to 1 to make the hook swallow a registered press and
    // to 0 to make it pass. The fixture also builds three windows: `client` is a text window of
    // another program, `station` is a window on the program's own thread, and `table` is its
    // child.
    MouseHookTest() {
        hook.setEnabled(true);
        p.messages.setHandler([this](const Message& m) -> std::intptr_t {
            received.push_back(m);
            return m.id == 0x8001 ? answer : 0;
        });
        client = desk.createTextClient("/usr/bin/gedit", "GeditWindow");
        WindowSpec desc;
        desc.thread = desk.programThread();
        desc.className = "Tessary";
        station = desk.createWindow(desc);
        desc.parent = station;
        desc.className = "WordTable";
        table = desk.createWindow(desc);
    }

    // Every press lands at x 120, y 45, which the registered-click test expects back as wParam and
    // lParam; `extra` carries markers such as ownSyntheticInput.
    mouseDecisionT press(platform::WindowId window, mouseActionT action = mouseActionT::LeftDown,
                         std::uintptr_t extra = 0) {
        return hook.onMouseEvent(mouseEventT{action, window, 120, 45, extra});
    }
    // Runs the desktop until idle first, so posted messages reach the handler before they are
    // counted.
    int count(std::uint32_t id) {
        desk.runUntilIdle();
        int n = 0;
        for (const Message& m : received) n += m.id == id ? 1 : 0;
        return n;
    }

    SimDesktop desk;
    platform::Platform p = desk.platform();
    RecordingMouseHost host;
    // Members initialize in declaration order, so desk, p and host already exist when the hook is
    // built from them.
    MouseHook hook{p.windows, p.messages, host};
    SimClient client;
    platform::WindowId station = platform::kNoWindow;
    platform::WindowId table = platform::kNoWindow;
    std::vector<Message> received;
    std::intptr_t answer = 1;
};

TEST_F(MouseHookTest, DuringAProductionOnlyTheProgramsOwnInputPasses) {
    host.producing = true;
    EXPECT_EQ(press(client.edit), mouseDecisionT::Swallow);
    EXPECT_EQ(press(client.edit, mouseActionT::Move), mouseDecisionT::Swallow);
    EXPECT_EQ(press(client.edit, mouseActionT::LeftUp), mouseDecisionT::Swallow);
    // Only input tagged ownSyntheticInput gets through a production, and no swallowed release
    // posts WM_MOUSE_RELEASED.
    EXPECT_EQ(press(client.edit, mouseActionT::LeftDown, ownSyntheticInput), mouseDecisionT::Pass);
    EXPECT_EQ(count(platform::WM_MOUSE_RELEASED), 0);
    // With processing disabled the hook passes the press even though a production is still
    // running.
    hook.setEnabled(false);
    EXPECT_EQ(press(client.edit), mouseDecisionT::Pass) << "processing disabled";
}

TEST_F(MouseHookTest, AReleaseOverAnotherProgramAsksForAReevaluation) {
    // Each action must pass; only the three button releases post one WM_MOUSE_RELEASED, while
    // downs, moves and wheel post none.
    const struct {
        mouseActionT action;
        int posted;
    } cases[] = {
        {mouseActionT::LeftUp, 1}, {mouseActionT::RightUp, 1}, {mouseActionT::MiddleUp, 1},
        {mouseActionT::LeftDown, 0}, {mouseActionT::Move, 0}, {mouseActionT::Wheel, 0},
    };
    for (const auto& c : cases) {
        received.clear();
        EXPECT_EQ(press(client.edit, c.action), mouseDecisionT::Pass);
        EXPECT_EQ(count(platform::WM_MOUSE_RELEASED), c.posted) << static_cast<int>(c.action);
    }
    received.clear();
    // A release over the program's own station window posts nothing.
    press(station, mouseActionT::LeftUp);
    EXPECT_EQ(count(platform::WM_MOUSE_RELEASED), 0) << "the program's own window";
}

TEST_F(MouseHookTest, NoActivateWindowsAndTheirChildrenAreNotClients) {
    const platform::ProcessId process = desk.createProcess("/usr/bin/osk");
    WindowSpec desc;
    desc.thread = desk.createThread(process);
    desc.noActivate = true;
    // The keyboard window is noActivate; `key` is not, but it is its child, and a release over
    // either one must post nothing.
    const platform::WindowId keyboard = desk.createWindow(desc);
    desc.noActivate = false;
    desc.parent = keyboard;
    const platform::WindowId key = desk.createWindow(desc);
    press(keyboard, mouseActionT::LeftUp);
    press(key, mouseActionT::LeftUp);
    EXPECT_EQ(count(platform::WM_MOUSE_RELEASED), 0);
}

TEST_F(MouseHookTest, RegisteredWindowsGetTheirPresses) {
    // A left press on `table` sends 0x8001 with the press position to `station`, and the answer 1
    // makes it swallowed with the popup menu cancelled once.
    ASSERT_TRUE(hook.registerClick(table, station, 0x8001));
    EXPECT_EQ(press(table), mouseDecisionT::Swallow) << "answered 1";
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().id, 0x8001u);
    EXPECT_EQ(received.back().wParam, 120u);
    EXPECT_EQ(received.back().lParam, 45);
    EXPECT_EQ(host.menusCancelled, 1);

    answer = 0;
    EXPECT_EQ(press(table), mouseDecisionT::Pass) << "answered 0";
    EXPECT_EQ(press(table, mouseActionT::RightDown), mouseDecisionT::Pass) << "left button only";
    EXPECT_EQ(press(station), mouseDecisionT::Pass) << "not registered";

    // After unregistering, no message is sent at all, even with the answer back at 1.
    hook.unregisterClick(table);
    answer = 1;
    received.clear();
    EXPECT_EQ(press(table), mouseDecisionT::Pass);
    EXPECT_TRUE(received.empty());
}

TEST_F(MouseHookTest, TheRegistryHoldsSixtyFourWindows) {
    // Ids 1 to 64 are never created as windows; registration still accepts them, up to 64 entries.
    for (platform::WindowId w = 1; w <= 64; ++w) EXPECT_TRUE(hook.registerClick(w, station, 0x8001));
    EXPECT_FALSE(hook.registerClick(65, station, 0x8001));
    // Registering window 64 again succeeds on a full registry because it replaces the entry, so
    // the count stays 64.
    EXPECT_TRUE(hook.registerClick(64, station, 0x8002)) << "a window registered again replaces its entry";
    EXPECT_EQ(hook.registeredClicks(), 64u);
}

TEST_F(MouseHookTest, AModalDialogKeepsTheClicks) {
    ASSERT_TRUE(hook.registerClick(table, station, 0x8001));
    host.modal = true;
    // The program's windows are disabled as a modal dialog would leave them; a press then beeps
    // once, brings the dialog forward once and is swallowed.
    desk.setEnabled(station, false);
    desk.setEnabled(table, false);
    EXPECT_EQ(press(table), mouseDecisionT::Swallow);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(host.dialogBroughtForward, 1);
    EXPECT_EQ(count(0x8001), 0) << "the registry is not asked while a dialog is open";

    // A button of a window behind: its window comes forward and the press goes on.
    WindowSpec desc;
    desc.thread = desk.programThread();
    const platform::WindowId viewer = desk.createWindow(desc);
    desc.parent = viewer;
    // The button is a child of `viewer` on the program's thread; activating the client first makes
    // the test show the press bringing `viewer` to the foreground.
    host.button = desk.createWindow(desc);
    desk.activate(client.top);
    EXPECT_EQ(press(host.button), mouseDecisionT::Pass);
    EXPECT_EQ(p.windows.foregroundWindow(), viewer);
}

}  // namespace
}  // namespace tes::tracking
