/*
 * Tests SimHookLibrary against a simulated desktop, where hooks, windows, messages and the clock
 * are all driven by the test. The fixture records every message the library sends to the main
 * window, then asserts on those records and on the virtual clock. The keyboard tests check that
 * the delimiter key produces WM_NEXT_SLICE only while the hook is installed and activated. The
 * mouse-hook tests check which show-state changes are reported as WM_CLIENT_MAXIMIZE.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sim/SimHookLibrary.h"
#include "platform/sim/SimDesktop.h"

namespace tes::engine::sim {
namespace {

using namespace std::chrono_literals;
using platform::HookResult;
using platform::InputEvent;
using platform::KeyEvent;
using platform::Message;
using platform::ShowState;
namespace vk = platform::vk;

// Passed to SetTessaryContext as the delimiter and also sent by sendDelimiter, so the two always
// agree.
constexpr std::uint32_t kDelimiter = 252;

class SimHookLibraryTest : public ::testing::Test {
protected:
    SimHookLibraryTest() {
        // Set in the constructor body, after every member including messages is constructed, so
        // the handler can record into it; only WM_CLIENT_MAXIMIZE gets the configurable answer.
        p.messages.setHandler([this](const Message& m) -> std::intptr_t {
            messages.push_back(m);
            return m.id == platform::WM_CLIENT_MAXIMIZE ? answer : 0;
        });
        client = desk.createTextClient("/usr/bin/gedit", "GeditWindow", "us");
        desk.activate(client.edit);
        library.SetTessaryContext(0x4242, kDelimiter, platform::WM_NEXT_SLICE, platform::WM_CLIENT_MAXIMIZE);
    }

    // Injects one delimiter event carrying extra info 1964, the value the program hook in the
    // delivery test matches on, then runs the desktop until idle so hooks and handlers have
    // finished before counts are read.
    void sendDelimiter() {
        const InputEvent e = InputEvent::key(kDelimiter, 0, true, 1964);
        p.input.sendInput(std::span<const InputEvent>(&e, 1));
        desk.runUntilIdle();
    }
    // Counts recorded messages with this id, in any position of the record.
    int count(std::uint32_t id) const {
        int n = 0;
        for (const Message& m : messages) n += m.id == id ? 1 : 0;
        return n;
    }

    platform::sim::SimDesktop desk;
    platform::Platform p = desk.platform();
    platform::sim::SimClient client;
    // Declared after desk and p, so the platform services it is built from already exist.
    SimHookLibrary library{p.keyboard, p.windows, p.messages, p.clock};
    std::vector<Message> messages;
    std::intptr_t answer = 1;
};

// SinceLastHeartbeat is in milliseconds of the virtual clock: 250ms after a heartbeat reads 250,
// and a new heartbeat restarts it, so the next reading is 199, not 449.
TEST_F(SimHookLibraryTest, HeartbeatMeasuresTheVirtualClock) {
    library.Heartbeat();
    EXPECT_EQ(library.SinceLastHeartbeat(), 0u);
    desk.advance(250ms);
    EXPECT_EQ(library.SinceLastHeartbeat(), 250u);
    library.Heartbeat();
    desk.advance(199ms);
    EXPECT_EQ(library.SinceLastHeartbeat(), 199u);
}

// Walks the lifecycle: installed but not activated posts nothing, activated posts one
// WM_NEXT_SLICE, suspended posts none, and activating after uninstall still posts none, so the
// count stays 1.
TEST_F(SimHookLibraryTest, FreshHookIsSuspendedUntilActivated) {
    ASSERT_TRUE(library.InstallKeyboardHook());
    sendDelimiter();
    EXPECT_EQ(count(platform::WM_NEXT_SLICE), 0);
    library.ActivateKeyboardHook();
    sendDelimiter();
    EXPECT_EQ(count(platform::WM_NEXT_SLICE), 1);
    library.SuspendKeyboardHook();
    sendDelimiter();
    EXPECT_EQ(count(platform::WM_NEXT_SLICE), 1);
    library.UninstallKeyboardHook();
    library.ActivateKeyboardHook();
    sendDelimiter();
    EXPECT_EQ(count(platform::WM_NEXT_SLICE), 1) << "an uninstalled hook stays silent";
}

// The library hook, installed first, still counts the delimiter even though the later program hook
// returns Deliver for events tagged 1964, and the client still receives the key as its last.
TEST_F(SimHookLibraryTest, ActivatedHookSeesTheDelimiterBeforeTheProgramsHookDeliversIt) {
    ASSERT_TRUE(library.InstallKeyboardHook());
    // The program's hook, installed later, sends the producer's keys straight to the client.
    const platform::HookId program =
        p.keyboard.installHook([](const KeyEvent& e) { return e.extraInfo == 1964 ? HookResult::Deliver : HookResult::Pass; });
    library.ActivateKeyboardHook();
    sendDelimiter();
    EXPECT_EQ(count(platform::WM_NEXT_SLICE), 1);
    const auto& keys = desk.keysReceived(client.edit);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().vk, kDelimiter);
    p.keyboard.uninstallHook(program);
}

// Ordinary typing reaches the edit box unchanged and produces no slice message.
TEST_F(SimHookLibraryTest, OtherKeysPassUntouched) {
    ASSERT_TRUE(library.InstallKeyboardHook());
    library.ActivateKeyboardHook();
    desk.typeText("ok");
    EXPECT_EQ(desk.editBox(client.edit)->textUtf8(), "ok");
    EXPECT_EQ(count(platform::WM_NEXT_SLICE), 0);
}

// The show-state change is reported synchronously: the record holds the message right after
// setShowState returns, with the top window in wParam and the clientshow value in the low 16 bits
// of lParam.
TEST_F(SimHookLibraryTest, MaximisingAndRestoringTheClientIsSentToTheMainWindow) {
    library.InstallMouseHook(client.thread);
    library.ActivateMouseHook();
    ASSERT_TRUE(p.windows.setShowState(client.top, ShowState::Maximized));
    ASSERT_EQ(messages.size(), 1u) << "sent at once, not posted";
    EXPECT_EQ(messages[0].id, platform::WM_CLIENT_MAXIMIZE);
    EXPECT_EQ(messages[0].wParam, client.top);
    EXPECT_EQ(messages[0].lParam & 0xFFFF, clientshow::Maximized);

    // The main window moving the maximised client beside the station is no new show state.
    ASSERT_TRUE(p.windows.moveWindow(client.top, {0, 0, 1500, 1040}));
    EXPECT_EQ(messages.size(), 1u);

    ASSERT_TRUE(p.windows.setShowState(client.top, ShowState::Normal));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].lParam & 0xFFFF, clientshow::Restored);
}

// Each of these changes is filtered out: hook not activated, another client's window, a
// non-top-level window, and an uninstalled hook.
TEST_F(SimHookLibraryTest, ShowStateIsReportedOnlyForTheHookedThreadWhileActive) {
    const platform::sim::SimClient other = desk.createTextClient("/usr/bin/kate", "Kate", "us");
    library.InstallMouseHook(client.thread);
    p.windows.setShowState(client.top, ShowState::Maximized);
    EXPECT_TRUE(messages.empty()) << "installed but not activated";
    p.windows.setShowState(client.top, ShowState::Normal);
    library.ActivateMouseHook();
    p.windows.setShowState(other.top, ShowState::Maximized);
    EXPECT_TRUE(messages.empty()) << "another client's window";
    p.windows.setShowState(client.edit, ShowState::Maximized);
    EXPECT_TRUE(messages.empty()) << "not a top-level window";
    library.UninstallMouseHook();
    p.windows.setShowState(client.top, ShowState::Maximized);
    EXPECT_TRUE(messages.empty()) << "uninstalled";
}

// With thread 0 the hook still reports itself active, yet maximising the client sends nothing.
TEST_F(SimHookLibraryTest, ConsoleClientHasNothingToFollow) {
    library.InstallMouseHook(0);
    library.ActivateMouseHook();
    EXPECT_TRUE(library.mouseHookActive());
    p.windows.setShowState(client.top, ShowState::Maximized);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace tes::engine::sim
