// Client tracking on the simulated desktop: which window becomes the client, linking, the change
// types of Re-evaluate and when they reset the typing context, docking beside the client, and the
// client going away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DefaultServices.h"
#include "engine/KeyboardHook.h"
#include "engine/TypingEngine.h"
#include "engine/sim/SimHookLibrary.h"
#include "host/clientcfg/ClientConfig.h"
#include "settings/IniText.h"
#include "settings/TesOptions.h"
#include "settings/tests/TempFolder.h"
#include "host/tracking/ClientTracking.h"
#include "host/tracking/ClientTrackingFacts.h"
#include "platform/sim/SimDesktop.h"

namespace tes::tracking {
namespace {

using namespace std::chrono_literals;
using platform::Message;
using platform::Rect;
using platform::ShowState;
using platform::WindowId;
using platform::sim::SimClient;
using platform::sim::SimDesktop;
using platform::sim::WindowSpec;
using Key = clientKeyIdT;
namespace tt = trackingtrace;

// Stores every emitted trace event in order, so tests can count codes and read each event's window
// argument.
class RecordingTrace final : public engine::TraceSink {
public:
    struct Event {
        std::uint32_t code;
        std::uintptr_t w;
        std::intptr_t l;
    };
    std::vector<Event> events;
    void emit(std::uint32_t code, std::uintptr_t w, std::intptr_t l) override { events.push_back({code, w, l}); }
    // Gives 0 when no event has the code.
    int count(std::uint32_t code) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.code == code; }));
    }
    // Returns the window arguments of matching events in emission order, duplicates kept.
    std::vector<std::uintptr_t> windowsOf(std::uint32_t code) const {
        std::vector<std::uintptr_t> ws;
        for (const Event& e : events)
            if (e.code == code) ws.push_back(e.w);
        return ws;
    }
};

// Counts each engine and station call, so tests can assert how often a re-evaluation made it.
// Every other call keeps the basic host's do-nothing behaviour.
class RecordingHost final : public basicTrackingHostT {
public:
    int resets = 0;
    int relayouts = 0;
    int orders = 0;
    int captions = 0;
    int tables = 0;
    int layoutPlacements = 0;
    // When set, runs after each counted reset; used to reset a real typing engine.
    std::function<void()> onReset;
    std::vector<std::string> active;
    std::optional<std::size_t> current;

    std::vector<std::string> activeGlossaryPaths() const override { return active; }
    std::optional<std::size_t> currentGlossaryIndex() const override { return current; }
    // Records the index the tracking made current, read back as host.current.
    void makeGlossaryCurrent(std::size_t index) override { current = index; }

    void resetExpander() override {
        ++resets;
        if (onReset) onReset();
    }
    void relayoutStation() override { ++relayouts; }
    void orderStationWindows() override { ++orders; }
    void refreshCaptionBar(bool) override { ++captions; }
    void refreshTables() override { ++tables; }
    void placeMainWindowFromLayout() override { ++layoutPlacements; }
};

class TrackingScenario : public ::testing::Test {
protected:
    // The order matters. Options and both preference files are reset first so each test starts
    // from defaults. The shared context opens before the tracking is built on it. The station
    // exists before the host reports its id.
    TrackingScenario() {
        mutableOptions() = tessaryOptionsT{};
        testing::writeBytes(userPref, "");
        testing::writeBytes(techPref, "");
        EXPECT_TRUE(context.open(desk.sharedObjects()));

        // The station lives on the program's own thread, has no caption and measures 600 by 120
        // (rectangles are left, top, right, bottom).
        WindowSpec strip;
        strip.thread = desk.programThread();
        strip.className = "Tessary";
        strip.rect = Rect{100, 900, 700, 1020};
        strip.hasCaption = false;
        mainWindow = desk.createWindow(strip);
        host.mainWindowId = mainWindow;

        // The process watch asks the simulated desktop whether a client process still runs.
        auto watch = std::make_unique<PollingProcessWatch>(
            p.messages, [this](platform::ProcessId pid) { return desk.isRunning(pid); });
        tracking = std::make_unique<ClientTracking>(trackingPlatformT::from(p), context, config, library, host, &trace,
                                                    std::move(watch));
        // Every message goes to the tracking first, and messages it does not answer return 0.
        p.messages.setHandler([this](const Message& m) -> std::intptr_t {
            if (const auto answer = tracking->handleMessage(m)) return *answer;
            return 0;
        });
        // Tells the hook library the main window and the message ids it posts for slices and
        // client maximising.
        library.SetTessaryContext(mainWindow, 252, platform::WM_NEXT_SLICE, platform::WM_CLIENT_MAXIMIZE);
        // The tracking is started, active and has its mouse hook enabled, so the first activation
        // in a test is acted on.
        tracking->start();
        tracking->setActive(true);
        tracking->mouseHook().setEnabled(true);

        // Two text clients in different programs, neither active yet.
        a = desk.createTextClient("/usr/bin/gedit", "GeditWindow");
        b = desk.createTextClient("/usr/bin/kwrite", "KWrite");
    }
    // The tracking is destroyed in the destructor body, before any member it refers to is
    // destroyed.
    ~TrackingScenario() override { tracking.reset(); }

    // Runs the message loop after activating, so the tracking's re-evaluation is done before the
    // test checks.
    void activate(WindowId window) {
        desk.activate(window);
        desk.runUntilIdle();
    }
    // An unknown window gives an empty rectangle instead of failing.
    Rect rectOf(WindowId window) const { return p.windows.windowRect(window).value_or(Rect{}); }
    std::optional<std::string> stored(const std::string& section, const std::string& key) const {
        // Reads the file on disk each time, so it shows only what was written.
        return iniTextT(testing::readBytes(userPref)).read(section, key);
    }
    SimClient clientOf(const std::string& executable, const std::string& className) {
        return desk.createTextClient(executable, className);
    }

    SimDesktop desk;
    platform::Platform p = desk.platform();
    testing::tempFolderT folder;
    std::string userPref = folder / "Settings/UserPref.ini";
    std::string techPref = folder / "TechPref.ini";
    clientConfigT config{clientConfigFilesT{userPref, techPref, folder.str()}};
    SharedClientContext context;
    RecordingTrace trace;
    RecordingHost host;
    engine::sim::SimHookLibrary library{p.keyboard, p.windows, p.messages, p.clock};
    WindowId mainWindow = platform::kNoWindow;
    SimClient a;
    SimClient b;
    std::unique_ptr<ClientTracking> tracking;
};

// ---------------------------------------------------------------- change types

TEST_F(TrackingScenario, AForegroundChangeLinksTheNewClient) {
    // The client is the top-level window and the focus is its edit box. The client file is the
    // executable name without its folder.
    activate(a.edit);
    EXPECT_EQ(context.clientWindow(), a.top);
    EXPECT_EQ(context.clientFile(), "gedit");
    EXPECT_EQ(context.clientClass(), "GeditWindow");
    EXPECT_EQ(context.focusWindow(), a.edit);
    EXPECT_EQ(context.focusClass(), "Edit");
    EXPECT_TRUE(context.flag(Key::UseTessary));
    EXPECT_TRUE(tracking->linked());
    EXPECT_EQ(library.mouseHookThread(), a.thread);
    EXPECT_TRUE(library.mouseHookActive());
    EXPECT_EQ(tracking->linkedThread(), a.thread);
    // Linking to a new client resets the expander once.
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(trace.count(tt::LinkToClient), 1);
    EXPECT_EQ(trace.count(tt::ForegroundTrigger), 1);

    // Switching to another program unlinks the first thread, links the second and resets again.
    activate(b.edit);
    EXPECT_EQ(context.clientWindow(), b.top);
    EXPECT_EQ(context.focusFile(), "kwrite");
    EXPECT_EQ(library.mouseHookThread(), b.thread);
    EXPECT_EQ(host.resets, 2);
    EXPECT_EQ(trace.count(tt::UnlinkFromClient), 1);
    EXPECT_EQ(trace.count(tt::LinkToClient), 2);
    EXPECT_EQ(mutableOptions().linkedToClient, true);
}

TEST_F(TrackingScenario, TheSameClientAgainIsNeitherResetNorLinkedAgain) {
    activate(a.edit);
    // The station belongs to this process and is no allowed dialog, so it is ignored and traced as
    // SpyContext.
    activate(mainWindow);  // the station: the program's own window
    EXPECT_TRUE(context.ignored());
    EXPECT_EQ(context.ignoredPath(), "/usr/bin/tessary");
    EXPECT_EQ(context.clientWindow(), a.top) << "an ignored window leaves the client in place";
    EXPECT_EQ(trace.count(tt::SpyContext), 1);

    // Coming back to the same client after an ignored window is a foreground trigger, but it
    // neither resets nor links again.
    activate(a.edit);
    EXPECT_FALSE(context.ignored());
    EXPECT_EQ(trace.count(tt::ForegroundTrigger), 2);
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(trace.count(tt::LinkToClient), 1);
    EXPECT_EQ(trace.count(tt::UnlinkFromClient), 0);
}

TEST_F(TrackingScenario, ALinkedClientsNewTopLevelWindowResetsButKeepsTheLink) {
    activate(a.edit);
    WindowSpec desc;
    desc.thread = a.thread;
    desc.className = "GeditDialog";
    desc.rect = Rect{300, 300, 700, 500};
    // A second top-level window on the client's own thread.
    const WindowId dialog = desk.createWindow(desc);
    activate(dialog);
    // It becomes the client and causes a reset, but the hook stays on the same thread, so
    // LinkToClient is still traced once.
    EXPECT_EQ(context.clientWindow(), dialog);
    EXPECT_EQ(host.resets, 2);
    EXPECT_EQ(trace.count(tt::LinkToClient), 1) << "the same thread stays hooked";
}

TEST_F(TrackingScenario, AClickInAnotherProgramResetsTheTypingContext) {
    // A real typing engine and keyboard hook, so a reset shows as the engine's typed line being
    // cleared.
    engine::EngineServices services;
    ClientTrackingFacts facts(*tracking, p.windows, host);
    engine::PlainTypingDecisions decisions;
    services.client = &facts;
    services.hookLibrary = &library;
    services.decisions = &decisions;
    engine::TypingEngine engine(services);
    engine::KeyboardHook hook(engine::HookPlatform::from(p), engine, services);
    ASSERT_EQ(hook.install(), engine::HookInstall::Installed);
    hook.setEnabled(true);
    // Each host reset is forwarded to the engine.
    host.onReset = [&] { engine.resetTypingContext(); };

    activate(a.edit);
    desk.typeText("ab");
    EXPECT_EQ(engine.context().line(), "ab") << "keys of the same client change nothing";

    // A click inside the client counts as a mouse-click change and clears the line.
    desk.click(a.edit);  // the caret may have moved
    desk.runUntilIdle();
    EXPECT_EQ(trace.count(tt::changeTypeEvent(changeTypeT::MouseClick)), 1);
    EXPECT_EQ(engine.context().line(), "");

    desk.typeText("cd");
    // A click on the station makes no mouse-click change, so the line typed before survives.
    desk.click(mainWindow);  // the station is not another program
    desk.runUntilIdle();
    EXPECT_EQ(engine.context().line(), "cd");
    EXPECT_EQ(trace.count(tt::changeTypeEvent(changeTypeT::MouseClick)), 1);

    // Typing into another client found by the keyboard alone: type 3 takes it.
    desk.activate(b.edit);  // no message loop ran: only the keyboard can tell
    // The keystroke is what reveals the new foreground; the loop then re-evaluates and takes the
    // new client.
    desk.typeText("x");
    desk.runUntilIdle();
    EXPECT_EQ(context.clientWindow(), b.top);
    hook.uninstall();
}

// Three activations before the loop runs give one ForegroundTrigger. OutdatedForeground is traced
// for b and then a, and the last window activated ends up as the client.
TEST_F(TrackingScenario, BurstsOfForegroundChangesCostOneReevaluation) {
    desk.activate(a.edit);
    desk.activate(b.edit);
    desk.activate(a.edit);
    desk.runUntilIdle();
    EXPECT_EQ(trace.count(tt::ForegroundTrigger), 1);
    EXPECT_EQ(trace.windowsOf(tt::OutdatedForeground), (std::vector<std::uintptr_t>{b.top, a.top}));
    EXPECT_EQ(context.clientWindow(), a.top);
}

TEST_F(TrackingScenario, TheFocusMovingIntoAnotherThreadOfTheClientRelinks) {
    activate(a.edit);
    // A second thread in the client's process owns a caption-less child edit box of the client.
    const platform::ThreadId plugin = desk.createThread(a.process);
    WindowSpec desc;
    desc.thread = plugin;
    desc.parent = a.top;
    desc.editBox = true;
    desc.hasCaption = false;
    const WindowId embedded = desk.createWindow(desc);
    activate(embedded);
    // Moving the focus into that thread is a focus change, and the mouse hook follows the focus to
    // the new thread.
    EXPECT_EQ(trace.count(tt::changeTypeEvent(changeTypeT::Focus)), 1);
    EXPECT_EQ(context.focusWindow(), embedded);
    EXPECT_EQ(library.mouseHookThread(), plugin);
}

TEST_F(TrackingScenario, SubscribersHearOfEachNewClientAndFocus) {
    // A listener in another process subscribes with two message ids, and one new client sends it
    // both, in that order.
    const platform::ThreadId other = desk.createThread(desk.createProcess("/usr/bin/observer"));
    WindowSpec desc;
    desc.thread = other;
    const WindowId listener = desk.createWindow(desc);
    ASSERT_TRUE(context.subscribe(p.windows, listener, 0x8001, 0x8002));
    activate(a.edit);
    std::vector<std::uint32_t> ids;
    for (const Message& m : desk.messagesReceived(listener)) ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x8001, 0x8002}));
}

TEST_F(TrackingScenario, TheFocusApplicationsGlossaryBecomesCurrent) {
    const std::string letters = folder / "Letters.xglo";
    const std::string reports = folder / "Reports.xglo";
    // Two active glossaries, the first current. Only client b's section names one, by its path.
    host.active = {letters, reports};
    host.current = 0;
    testing::writeBytes(userPref, "[kwrite]\r\nGlossary=" + reports + "\r\n");
    activate(a.edit);
    // Client a names no glossary, so index 0 stays current.
    EXPECT_EQ(host.current, 0u) << "gedit names none";
    activate(b.edit);
    // Client b's path matches the second active entry, so index 1 becomes current.
    EXPECT_EQ(host.current, 1u);
    EXPECT_EQ(context.glossary(), reports);

    const int tables = host.tables;
    // Back on a, the current glossary stays and the tables are not refreshed.
    activate(a.edit);
    EXPECT_EQ(host.current, 1u) << "a focus without a glossary keeps the current one";
    EXPECT_EQ(host.tables, tables);
}

// ---------------------------------------------------------------- which windows are clients

TEST_F(TrackingScenario, SystemWindowsAndTheProgramsToolsLeaveTheClientInPlace) {
    activate(a.edit);
    // The executable's capital letter still matches the lower-case exclusion list. The window is
    // traced as SystemContext, and the client, the linked thread and the reset count all stay.
    const SimClient taskManager = clientOf("/usr/bin/Taskmgr.exe", "TaskManagerWindow");
    activate(taskManager.edit);
    EXPECT_TRUE(context.excluded());
    EXPECT_EQ(context.excludedPath(), "/usr/bin/Taskmgr.exe");
    EXPECT_EQ(context.excludedClass(), "TaskManagerWindow");
    EXPECT_EQ(context.clientWindow(), a.top);
    EXPECT_EQ(library.mouseHookThread(), a.thread) << "nothing new is linked";
    EXPECT_EQ(trace.count(tt::SystemContext), 1);
    EXPECT_EQ(host.resets, 1);

    // The program's own tool, named without suffix, is ignored rather than excluded.
    const SimClient viewer = clientOf("/usr/bin/TesGenTrace", "GenericTraceFormClass");
    activate(viewer.edit);
    EXPECT_TRUE(context.ignored());
    EXPECT_FALSE(context.excluded());
    EXPECT_EQ(context.clientWindow(), a.top);

    // Explorer's file-window class becomes the client. Its desktop class is excluded and leaves
    // that client in place.
    const SimClient files = clientOf("/usr/bin/explorer.exe", "CabinetWClass");
    const SimClient desktop = clientOf("/usr/bin/explorer.exe", "Progman");
    activate(files.edit);
    EXPECT_EQ(context.clientWindow(), files.top);
    activate(desktop.edit);
    EXPECT_EQ(context.clientWindow(), files.top);
    EXPECT_TRUE(context.excluded());
}

TEST_F(TrackingScenario, TheEntryDialogsAreClientsOnlyWhenTheUserAllowsIt) {
    // Each case gives whether adding entries is allowed, whether a modal dialog is open, and
    // whether the dialog becomes the client. Only allowed with no modal dialog gives a client.
    const struct {
        bool allowed;
        bool modal;
        bool client;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        // Each round starts from client a, so a refused dialog leaves a as the client.
        activate(a.edit);
        mutableOptions().technical.allowUseInAddEntry = c.allowed;
        host.modal = c.modal;
        WindowSpec desc;
        desc.thread = desk.programThread();
        desc.className = "AddGlossaryEntryForm";
        const WindowId dialog = desk.createWindow(desc);
        activate(dialog);
        EXPECT_EQ(context.clientWindow() == dialog, c.client) << c.allowed << c.modal;
        EXPECT_EQ(context.ignored(), !c.client);
        // The dialog is destroyed so the next round starts without it.
        desk.destroyWindow(dialog);
        desk.runUntilIdle();
    }
}

TEST_F(TrackingScenario, AConsoleIsLinkedWithAGlobalMouseHook) {
    // A console gets its mouse hook on thread 0, read here as a global hook. The linked thread
    // stays the console's, so its keys use its layout.
    const SimClient console = clientOf("/usr/bin/cmd.exe", "ConsoleWindowClass");
    activate(console.edit);
    EXPECT_TRUE(library.mouseHookActive());
    EXPECT_EQ(library.mouseHookThread(), 0u);
    EXPECT_EQ(tracking->link().thread, 0u);
    EXPECT_EQ(tracking->linkedThread(), console.thread) << "its keys still use its layout";
}

TEST_F(TrackingScenario, AClientThatDoesNotUseTheProgramIsNotLinked) {
    // Client b's section turns the program off for it.
    testing::writeBytes(userPref, "[kwrite]\r\nUseTessary=N\r\n");
    activate(b.edit);
    EXPECT_FALSE(tracking->linked());
    EXPECT_FALSE(library.mouseHookActive());
    EXPECT_EQ(tracking->linkedThread(), 0u);
    // Client b is not linked but is still another program, so there is one reset.
    EXPECT_EQ(host.resets, 1) << "another program, not linked";
    EXPECT_FALSE(tracking->toggleLinking()) << "toggles only while linked";

    // Client a, with no such setting, links as usual.
    activate(a.edit);
    EXPECT_TRUE(tracking->linked());
    EXPECT_EQ(library.mouseHookThread(), a.thread);
}

// ---------------------------------------------------------------- toggles

TEST_F(TrackingScenario, TogglesWriteTheFocusKeysAndReevaluate) {
    // Each toggle returns whether it acted and writes its key to its own section. Linking goes to
    // the program, docking to program::class, and spacing to the full focus path.
    activate(a.edit);
    ASSERT_TRUE(tracking->toggleLinking());
    EXPECT_EQ(stored("gedit", "ActivateLinking"), "N");
    EXPECT_FALSE(context.flag(Key::ActivateLinking));
    EXPECT_EQ(trace.count(tt::changeTypeEvent(changeTypeT::LinkingToggled)), 1);
    // The linking toggle re-evaluates, which resets a second time.
    EXPECT_EQ(host.resets, 2);

    ASSERT_TRUE(tracking->toggleSpacing());
    EXPECT_EQ(stored("gedit::GeditWindow::gedit::Edit", "EnableSpacing"), "N");
    mutableOptions().capitalization.autoCapitals = false;
    // The capitalisation toggle refuses while automatic capitals are off.
    EXPECT_FALSE(tracking->toggleCapitalization()) << "only with automatic capitals";

    const int placements = host.layoutPlacements;
    // Turning docking off places the main window once from [Layout].
    ASSERT_TRUE(tracking->toggleDocking());
    EXPECT_EQ(stored("gedit::GeditWindow", "EnableDocking"), "N");
    EXPECT_FALSE(tracking->dockingInForce());
    EXPECT_EQ(host.layoutPlacements, placements + 1) << "undocked: the main window goes to its [Layout] place";
}

TEST(StationAlignmentCycle, GoesClockwiseAroundTheClient) {
    // The expected successor of each alignment, closing the ring back at 5. The values 0, 15 and
    // -1 all restart at 5.
    const int cycle[] = {5, 9, 13, 1, 4, 8, 12, 14, 10, 6, 2, 11, 7, 3, 5};
    for (std::size_t i = 0; i + 1 < std::size(cycle); ++i) EXPECT_EQ(nextAlignmentClockwise(cycle[i]), cycle[i + 1]);
    for (int outside : {0, 15, -1}) EXPECT_EQ(nextAlignmentClockwise(outside), 5);
}

TEST_F(TrackingScenario, ToggleAlignmentStoresTheNextPlaceOnlyWhileDockedBesideAShownClient) {
    activate(a.edit);
    // The argument says whether the main window is minimised; true always refuses.
    EXPECT_FALSE(tracking->toggleAlignment(true)) << "never while the main window is minimised";
    const int before = config.stationAlignment();
    ASSERT_TRUE(tracking->toggleAlignment(false));
    // The stored value is the clockwise successor of the alignment read before.
    EXPECT_EQ(stored("gedit", "StationAlignment"), std::to_string(nextAlignmentClockwise(before)));
    EXPECT_EQ(config.stationAlignment(), nextAlignmentClockwise(before));
    // A minimised client also refuses.
    desk.platform().windows.setShowState(a.top, platform::ShowState::Minimized);
    EXPECT_FALSE(tracking->toggleAlignment(false)) << "the client is minimised";
}

// ---------------------------------------------------------------- the main window minimised

TEST_F(TrackingScenario, ChangesAccumulateWhileTheMainWindowIsMinimised) {
    activate(a.edit);
    desk.advance(100ms);
    // A copy of the counters after the client has docked, used as the baseline.
    const RecordingHost before = host;
    EXPECT_EQ(before.relayouts, 0) << "the same layout: nothing to lay out";

    // With the main window minimised, switching clients only marks work as pending and recolours
    // the caption once.
    host.minimized = true;
    activate(b.edit);
    EXPECT_TRUE(tracking->pending());
    EXPECT_EQ(host.captions, before.captions + 1) << "only the caption's colour, when the window was taken";
    EXPECT_EQ(host.relayouts, 0);
    EXPECT_EQ(host.tables, before.tables);

    host.minimized = false;
    // Applying the pending work lays out once, refreshes the tables once and recolours the caption
    // again.
    tracking->applyPending();
    EXPECT_FALSE(tracking->pending());
    EXPECT_EQ(host.relayouts, 1);
    EXPECT_EQ(host.tables, before.tables + 1);
    EXPECT_EQ(host.captions, before.captions + 2);
    desk.advance(100ms);
    EXPECT_EQ(rectOf(mainWindow), (Rect{100, 700, 900, 820})) << "docked under the new client";
}

// ---------------------------------------------------------------- docking

TEST_F(TrackingScenario, TheStationDocksOnceTheClientHasSettled) {
    // The station waits until the client stops moving. 100 ms later it sits under the client at
    // 100, 700, 900, 820. That is the client's left edge, its bottom edge at 700, its width of
    // 800, and the station's height of 120.
    const Rect before = rectOf(mainWindow);
    activate(a.edit);
    EXPECT_EQ(rectOf(mainWindow), before) << "waits for the client to stop moving";
    desk.advance(100ms);
    EXPECT_EQ(rectOf(mainWindow), (Rect{100, 700, 900, 820}));
    // The place is written to the client's section and published in the shared context.
    EXPECT_EQ(stored("gedit", "TessaryX"), "100");
    EXPECT_EQ(stored("gedit", "TessaryY"), "700");
    EXPECT_EQ(stored("gedit", "TessaryW"), "800");
    EXPECT_EQ(context.value(Key::TessaryY), 700);
    EXPECT_EQ(trace.count(tt::DockingToClient), 1);
}

TEST_F(TrackingScenario, AClientThatNeverSettlesLeavesTheStationWhereItIs) {
    const Rect before = rectOf(mainWindow);
    activate(a.edit);
    // Moving all the while it is waited for (ten samples).
    for (int i = 1; i <= 9; ++i) {
        // Each 100 ms sample sees the client 10 px further right, so it never settles. After nine
        // moved samples, the wait timer is gone and the station has not moved.
        p.windows.moveWindow(a.top, Rect{100 + 10 * i, 100, 900 + 10 * i, 700});
        desk.advance(100ms);
    }
    EXPECT_EQ(rectOf(mainWindow), before);
    EXPECT_FALSE(desk.hasTimer(ClientTracking::dockWaitTimerId));
}

TEST_F(TrackingScenario, AClientMovedByAProgramIsFollowed) {
    activate(a.edit);
    desk.advance(100ms);
    ASSERT_EQ(rectOf(mainWindow), (Rect{100, 700, 900, 820}));

    // A move made by a program is followed at once and written at once. The station goes to x 300
    // and y 800, the client's new bottom edge.
    p.windows.moveWindow(a.top, Rect{300, 200, 1100, 800});
    desk.runUntilIdle();
    EXPECT_EQ(rectOf(mainWindow), (Rect{300, 800, 1100, 920}));
    EXPECT_EQ(stored("gedit", "TessaryX"), "300");

    // Another window's move is not the station's business.
    p.windows.moveWindow(b.top, Rect{0, 0, 500, 500});
    desk.runUntilIdle();
    EXPECT_EQ(rectOf(mainWindow), (Rect{300, 800, 1100, 920}));
}

TEST_F(TrackingScenario, AStationFollowingADraggedClientWritesItsPlaceOnceTheDragEnds) {
    activate(a.edit);
    desk.advance(100ms);
    ASSERT_EQ(stored("gedit", "TessaryX"), "100");

    // Messages fed straight to the tracking imitate a user drag: a start, five location changes
    // and an end.
    tracking->handleMessage({platform::WM_WINDOW_MOVED, a.top, windowevent::MoveSizeStart});
    for (int i = 1; i <= 5; ++i) {
        // Step i moves the client 20 px to the right. The station and the shared context follow at
        // once, but the file keeps 100 until the drag ends.
        p.windows.moveWindow(a.top, Rect{100 + 20 * i, 100, 900 + 20 * i, 700});
        tracking->handleMessage({platform::WM_WINDOW_MOVED, a.top, windowevent::LocationChange});
        EXPECT_EQ(rectOf(mainWindow), (Rect{100 + 20 * i, 700, 900 + 20 * i, 820})) << "follows at once";
        EXPECT_EQ(context.value(Key::TessaryX), 100 + 20 * i) << "other processes see it at once";
        EXPECT_EQ(stored("gedit", "TessaryX"), "100") << "the file is not written during the drag";
    }
    // At the end, the last place, 100 + 5 × 20 = 200, is written once.
    tracking->handleMessage({platform::WM_WINDOW_MOVED, a.top, windowevent::MoveSizeEnd});
    EXPECT_EQ(stored("gedit", "TessaryX"), "200");
    EXPECT_EQ(config.tessaryX(), 200);

    // The same through the desktop's notifications.
    desk.userMoveWindow(a.top, Rect{300, 150, 1100, 750});
    desk.runUntilIdle();
    EXPECT_EQ(rectOf(mainWindow), (Rect{300, 750, 1100, 870}));
    EXPECT_EQ(stored("gedit", "TessaryY"), "750");
    EXPECT_FALSE(tracking->clientMoving());
}

TEST_F(TrackingScenario, AMaximisedClientSharesTheScreenWithTheStation) {
    activate(a.edit);
    desk.advance(100ms);
    // The hook library sends the show state; the answer tells it the main window acted.
    p.windows.setShowState(a.top, ShowState::Maximized);
    EXPECT_EQ(rectOf(mainWindow), (Rect{0, 920, 1920, 1040}));
    EXPECT_EQ(rectOf(a.top), (Rect{0, 0, 1920, 920}));
    EXPECT_EQ(trace.count(tt::ClientDuoFullScreen), 1);
    // The maximise notice is answered 1 for the client and 0 for any other window.
    EXPECT_EQ(tracking->handleMessage({platform::WM_CLIENT_MAXIMIZE, a.top, 3}), 1);
    EXPECT_EQ(tracking->handleMessage({platform::WM_CLIENT_MAXIMIZE, b.top, 3}), 0) << "not the client";

    // Restoring the client puts it back in its old place, and the station docks under it again.
    p.windows.setShowState(a.top, ShowState::Normal);
    desk.runUntilIdle();
    EXPECT_EQ(rectOf(a.top), (Rect{100, 100, 900, 700}));
    EXPECT_EQ(rectOf(mainWindow), (Rect{100, 700, 900, 820}));

    // With the main window minimised, the notice is answered 0 and the client fills the screen
    // alone.
    host.minimized = true;
    EXPECT_EQ(tracking->handleMessage({platform::WM_CLIENT_MAXIMIZE, a.top, 3}), 0);
    EXPECT_EQ(trace.count(tt::ClientAloneFullScreen), 1);
}

TEST(ClientSizeToggle, StepsByPositioningAndTheStateOfBothWindows) {
    using S = clientSizeStepT;
    struct Case {
        bool manual, mainMinimized, clientMaximized;
        S step;
    } cases[] = {
        {false, false, false, S::DockMaximized},      {false, false, true, S::MinimizeMainAndFill},
        {false, true, false, S::Fill},                {false, true, true, S::RestoreBoth},
        {true, false, false, S::MinimizeMainAndFill}, {true, false, true, S::MinimizeMainAndFill},
        {true, true, false, S::RestoreBoth},          {true, true, true, S::RestoreBoth},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clientSizeStep(c.manual, c.mainMinimized, c.clientMaximized), c.step)
            << c.manual << c.mainMinimized << c.clientMaximized;
}

TEST_F(TrackingScenario, ToggleClientSizeGoesRoundFourStates) {
    // Refuses before any client is linked.
    EXPECT_FALSE(tracking->toggleClientSize()) << "only while linked";
    activate(a.edit);
    desk.advance(100ms);
    // The first monitor's work area, which a client fills when it is alone.
    const Rect workArea = p.windows.monitors().front().workArea;

    // The four presses go: maximised beside the station; then main window minimised with the
    // client filling the work area; then both restored to their old places; then, with the main
    // window minimised, the client maximised alone.
    ASSERT_TRUE(tracking->toggleClientSize());
    EXPECT_EQ(p.windows.showState(a.top), ShowState::Maximized);
    EXPECT_EQ(rectOf(a.top), (Rect{0, 0, 1920, 920})) << "maximised beside the station";
    EXPECT_EQ(rectOf(mainWindow), (Rect{0, 920, 1920, 1040}));

    ASSERT_TRUE(tracking->toggleClientSize());
    desk.runUntilIdle();
    EXPECT_TRUE(host.minimized);
    EXPECT_EQ(rectOf(a.top), workArea) << "alone on its monitor";
    EXPECT_EQ(trace.count(tt::ClientAloneFullScreen), 1);

    ASSERT_TRUE(tracking->toggleClientSize());
    desk.runUntilIdle();
    EXPECT_FALSE(host.minimized);
    EXPECT_EQ(p.windows.showState(a.top), ShowState::Normal);
    EXPECT_EQ(rectOf(a.top), (Rect{100, 100, 900, 700})) << "back where it was";

    host.minimized = true;
    ASSERT_TRUE(tracking->toggleClientSize());
    desk.runUntilIdle();
    EXPECT_TRUE(host.minimized) << "the main window stays minimised";
    EXPECT_EQ(p.windows.showState(a.top), ShowState::Maximized);
    EXPECT_EQ(rectOf(a.top), workArea);
}

// ---------------------------------------------------------------- the client goes away

TEST_F(TrackingScenario, ADestroyedClientClearsTheContextAndUnlinks) {
    activate(a.edit);
    // Destroying the client's top window clears every client field in the shared context and
    // unlinks.
    desk.destroyWindow(a.top);
    desk.runUntilIdle();
    EXPECT_EQ(context.clientWindow(), 0u);
    EXPECT_EQ(context.focusWindow(), 0u);
    EXPECT_EQ(context.clientFile(), "");
    EXPECT_FALSE(tracking->linked());
    EXPECT_FALSE(library.mouseHookActive());
    EXPECT_EQ(trace.count(tt::UnlinkFromClient), 1);
}

TEST_F(TrackingScenario, AClientProcessThatEndsIsNoLongerTheClient) {
    // Every launched process exits 1000 ms after starting and leaves its window behind.
    desk.setLaunchHandler([](const platform::LaunchRequest&) {
        platform::sim::SimLaunch launch;
        launch.exitAfter = 1000ms;
        return launch;
    });
    const std::optional<platform::ProcessId> process = p.processes.launch({"/usr/bin/short-lived", {}, {}});
    ASSERT_TRUE(process);
    WindowSpec desc;
    desc.thread = desk.createThread(*process);
    desc.className = "ShortLived";
    const WindowId window = desk.createWindow(desc);  // the simulated process leaves its window behind
    activate(window);
    ASSERT_EQ(context.clientProcess(), *process);
    // At 600 ms the process still runs. After another second, the process watch has seen it end
    // and the client is cleared.
    desk.advance(600ms);
    EXPECT_EQ(context.clientWindow(), window);
    desk.advance(1s);
    EXPECT_EQ(context.clientWindow(), 0u);
    EXPECT_FALSE(tracking->linked());

    // A thread-ended notice for a thread that is not the client's changes nothing.
    activate(a.edit);
    // A thread-ended notice for b's thread, while a is the client, is not acted on.
    tracking->handleMessage({platform::WM_CLIENT_THREAD_ENDED, b.thread, 0});
    EXPECT_EQ(context.clientWindow(), a.top);
}

TEST_F(TrackingScenario, NothingHappensWhileTheMainWindowIsInactive) {
    // While the tracking is inactive, foreground changes are not acted on. An explicit
    // re-evaluation after reactivating catches up.
    tracking->setActive(false);
    activate(a.edit);
    EXPECT_EQ(context.clientWindow(), 0u);
    tracking->setActive(true);
    tracking->reevaluate(changeTypeT::Foreground);
    EXPECT_EQ(context.clientWindow(), a.top);
}

TEST_F(TrackingScenario, MostRecentClientIsActivatedFromTheWindowStack) {
    activate(a.edit);
    activate(b.edit);
    activate(mainWindow);
    // b is the most recent window but hidden, so the stack's next candidate, a, is activated and
    // traced.
    desk.setVisible(b.top, false);
    tracking->activateMostRecentClient(true);
    EXPECT_EQ(p.windows.foregroundWindow(), a.top) << "b is hidden";
    EXPECT_EQ(trace.windowsOf(tt::SetLogicalNextForeground), (std::vector<std::uintptr_t>{a.top}));
}

TEST_F(TrackingScenario, LinesChosenWithTheMainWindowInFrontReachTheStation) {
    activate(a.edit);
    activate(mainWindow);
    const int relayouts = host.relayouts;
    // A line count set while the station is in front reaches the options and causes a relayout
    // without changing the client.
    ASSERT_TRUE(config.setInteger(Key::NbStationLines, 9));
    tracking->reevaluate(changeTypeT::StationLines);
    EXPECT_EQ(options().currentClientConfig.nbStationLines, 9);
    EXPECT_GT(host.relayouts, relayouts);
    EXPECT_EQ(context.clientWindow(), a.top) << "the client stays";
}

TEST_F(TrackingScenario, AClosedWindowOfTheProgramGivesTheKeyboardBackToTheClient) {
    activate(a.edit);
    // A dialog of the program closed, leaving the main window in front.
    activate(mainWindow);
    // After a program dialog closes, the keyboard goes back to the client.
    tracking->giveFocusBackToClient();
    EXPECT_EQ(p.windows.foregroundWindow(), a.top);

    // Meanwhile the user went to another program (one that never becomes the client): it keeps the
    // keyboard.
    const SimClient monitor = clientOf("/usr/bin/taskmgr.exe", "TaskManager");
    // An excluded program is in front while a stays the client, and giving the focus back leaves
    // the foreground where it is.
    activate(monitor.edit);
    ASSERT_EQ(context.clientWindow(), a.top);
    tracking->giveFocusBackToClient();
    EXPECT_EQ(p.windows.foregroundWindow(), monitor.top);
}

}  // namespace
}  // namespace tes::tracking
