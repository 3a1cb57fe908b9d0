// Tests of the X11 backend on a real (virtual) X display: run by run-under-xvfb.sh, with openbox,
// xdotool, xclip, xterm and the small test client that keeps what it is typed in a file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/x11/ClipFormats.h"
#include "platform/x11/X11Platform.h"

namespace tes::platform::x11 {
namespace {

using namespace std::chrono_literals;

constexpr std::uintptr_t kProducer = 1964;
constexpr std::uintptr_t kReplayed = 1940;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The key trace of each test, shown when it fails.
        tracePath = dir.filePath("keys.log").toStdString();
        setenv("TESSARY_KEY_TRACE", tracePath.c_str(), 1);
        std::string error;
        x11 = X11Platform::create(&error);
        ASSERT_NE(x11, nullptr) << error;
        hook = x11->keyboard().installHook([this](const KeyEvent& e) {
            seen.push_back(e);
            return decide ? decide(e) : HookResult::Pass;
        });
    }
    void TearDown() override {
        for (auto& p : processes) {
            p->kill();
            p->waitForFinished(2000);
        }
        processes.clear();
        if (x11) x11->keyboard().uninstallHook(hook);
        x11.reset();
        if (HasFailure()) {
            std::ifstream trace(tracePath);
            std::vector<std::string> lines;
            for (std::string line; std::getline(trace, line);) lines.push_back(line);
            std::cerr << "--- key trace (last 120 lines):\n";
            for (std::size_t i = lines.size() > 120 ? lines.size() - 120 : 0; i < lines.size(); ++i) std::cerr << lines[i] << "\n";
        }
    }

    // Runs the event loop until the condition holds or the time is up.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            x11->messages().dispatchFor(5ms);
        }
        return true;
    }
    void settle(std::chrono::milliseconds d = 100ms) { x11->messages().dispatchFor(d); }

    // Starts a program; the event loop keeps running while it works.
    QProcess* start(const QString& program, const QStringList& args) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess* p = processes.back().get();
        p->start(program, args);
        EXPECT_TRUE(p->waitForStarted(3000)) << program.toStdString();
        return p;
    }
    // Runs a program to its end.
    std::string run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
        QProcess* p = start(program, args);
        if (!input.isEmpty()) {
            p->write(input);
            p->closeWriteChannel();
        }
        EXPECT_TRUE(waitUntil([p] { return p->state() == QProcess::NotRunning; })) << program.toStdString();
        return p->readAllStandardOutput().toStdString();
    }
    void xdotool(const QStringList& args) { run("xdotool", args); }
    // Waits until a window of the class is in front. The window manager does not always give a new
    // window the focus (it guards against focus stealing after recent keys): the test then asks it
    // to activate the window, as a user's click would.
    bool bringToFront(const std::string& windowClass, const std::function<bool()>& alsoWanted = nullptr) {
        auto inFront = [&] {
            return x11->windows().className(x11->windows().foregroundWindow()) == windowClass &&
                   (!alsoWanted || alsoWanted());
        };
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (waitUntil(inFront, 1000ms)) return true;
            xdotool({"search", "--class", QString::fromStdString("^" + windowClass + "$"), "windowactivate"});
        }
        return false;
    }

    // The test client, focused.
    void startClient() {
        clientFile = dir.filePath("client.txt").toStdString();
        QProcess* client = start(TES_X11_TESTCLIENT, {QString::fromStdString(clientFile)});
        // It says so once it has the input focus.
        QByteArray said;
        auto focused = [&] {
            said += client->readAllStandardOutput();
            return said.contains("focused");
        };
        ASSERT_TRUE(bringToFront("TesTestClient", focused)) << "the test client did not come up: it said \"" << said.toStdString() << "\", in front is "
             << x11->windows().className(x11->windows().foregroundWindow()) << ", running "
             << (client->state() == QProcess::Running) << ", errors " << client->readAllStandardError().toStdString();
        // A key of its own first: X clients load their keymap with the first key they look up and
        // only then hear of changes to it, which the spare key codes rely on.
        xdotool({"key", "x"});
        ASSERT_TRUE(clientShows("x"));
        xdotool({"key", "BackSpace"});
        ASSERT_TRUE(clientShows(""));
        seen.clear();
    }
    std::string clientText() const {
        std::ifstream in(clientFile, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool clientShows(const std::string& text) {
        return waitUntil([&] { return clientText() == text; });
    }

    std::vector<KeyEvent> keyEvents(std::uint32_t v) const {
        std::vector<KeyEvent> r;
        for (const KeyEvent& e : seen) {
            if (e.vk == v) r.push_back(e);
        }
        return r;
    }
    bool injectionDone() {
        return waitUntil([this] { return x11->keyboard().injectionIdle(); });
    }
    void send(std::vector<InputEvent> events) { x11->keyboard().sendInput(events); }
    static std::vector<InputEvent> typeUnicode(std::u16string text, std::uintptr_t extra) {
        std::vector<InputEvent> events;
        for (char16_t u : text) {
            events.push_back(InputEvent::unicode(u, false, extra));
            events.push_back(InputEvent::unicode(u, true, extra));
        }
        return events;
    }
    void useLayout(const QStringList& args, const std::string& name) {
        run("setxkbmap", args);
        ASSERT_TRUE(waitUntil([&] {
            Layouts& l = x11->layouts();
            return l.layoutName(l.layoutOfThread(1)) == name;
        })) << "the keymap did not change to " << name;
    }

    std::unique_ptr<X11Platform> x11;
    HookId hook = 0;
    std::vector<KeyEvent> seen;
    std::function<HookResult(const KeyEvent&)> decide;
    QTemporaryDir dir;
    std::string clientFile;
    std::string tracePath;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(DesktopTest, TypedKeysReachTheHooksWithTheirVirtualKeys) {
    struct Case {
        const char* keys;
        std::uint32_t vk;
        std::uint32_t scan;
        bool extended;
    };
    const Case cases[] = {
        {"a", 'A', 0x1E, false},
        {"1", '1', 0x02, false},
        {"semicolon", vk::Oem1, 0x27, false},
        {"Return", vk::Return, 0x1C, false},
        {"KP_Enter", vk::Return, 0x1C, true},
        {"Right", vk::Right, 0x4D, true},
        {"F5", vk::F1 + 4, 0x3F, false},
        {"Shift_R", vk::RShift, 0x36, false},
        {"Control_R", vk::RControl, 0x1D, true},
        {"BackSpace", vk::Back, 0x0E, false},
    };
    for (const Case& c : cases) {
        seen.clear();
        xdotool({"key", c.keys});
        ASSERT_TRUE(waitUntil([&] { return keyEvents(c.vk).size() >= 2; })) << c.keys;
        std::vector<KeyEvent> events = keyEvents(c.vk);
        EXPECT_TRUE(events[0].isKeyDown()) << c.keys;
        EXPECT_TRUE(events[1].isKeyUp()) << c.keys;
        EXPECT_EQ(events[0].scanCode, c.scan) << c.keys;
        EXPECT_EQ(events[0].isExtended(), c.extended) << c.keys;
        EXPECT_FALSE(events[0].isInjected()) << c.keys;
        EXPECT_EQ(events[0].extraInfo, 0u) << c.keys;
        EXPECT_EQ(events[0].message, keymsg::KeyDown) << c.keys;
        EXPECT_EQ(events[1].message, keymsg::KeyUp) << c.keys;
    }
}

TEST_F(DesktopTest, KeyStatesFollowTheKeysAndAltMakesSystemKeys) {
    bool shiftSeenDown = false;
    decide = [&](const KeyEvent& e) {
        if (e.vk == 'A' && e.isKeyDown()) shiftSeenDown = x11->keyboard().isKeyDown(vk::Shift);
        return HookResult::Pass;
    };
    xdotool({"key", "shift+a"});
    ASSERT_TRUE(waitUntil([&] { return keyEvents('A').size() >= 2 && keyEvents(vk::LShift).size() >= 2; }));
    EXPECT_TRUE(shiftSeenDown);
    EXPECT_FALSE(x11->keyboard().isKeyDown(vk::Shift));

    seen.clear();
    xdotool({"key", "alt+x"});
    ASSERT_TRUE(waitUntil([&] { return keyEvents('X').size() >= 2; }));
    EXPECT_EQ(keyEvents('X')[0].message, keymsg::SysKeyDown);
    EXPECT_NE(keyEvents('X')[0].flags & keyflag::AltDown, 0u);
    EXPECT_EQ(keyEvents(vk::LMenu)[0].message, keymsg::SysKeyDown);
}

TEST_F(DesktopTest, LockKeysFollowTheServer) {
    EXPECT_FALSE(x11->keyboard().isToggled(vk::Capital));
    xdotool({"key", "Caps_Lock"});
    EXPECT_TRUE(waitUntil([&] { return x11->keyboard().isToggled(vk::Capital); }));
    xdotool({"key", "Caps_Lock"});
    EXPECT_TRUE(waitUntil([&] { return !x11->keyboard().isToggled(vk::Capital); }));
}

TEST_F(DesktopTest, AltGrHoldsControlAsOnWindows) {
    useLayout({"de"}, "de");
    startClient();
    bool ctrlAndAlt = false;
    KeyTranslation atQ;
    decide = [&](const KeyEvent& ev) {
        if (ev.vk == 'Q' && ev.isKeyDown() && !ev.isInjected()) {
            ctrlAndAlt = x11->keyboard().isKeyDown(vk::Control) && x11->keyboard().isKeyDown(vk::Menu);
            Layouts& l = x11->layouts();
            atQ = l.translate(l.layoutOfThread(1), ev.vk, ev.scanCode, x11->keyboard().keyboardState());
        }
        return HookResult::Pass;
    };
    xdotool({"key", "ISO_Level3_Shift+q"});
    EXPECT_TRUE(clientShows("@")) << clientText();
    EXPECT_TRUE(ctrlAndAlt);
    EXPECT_EQ(atQ.count, 1);
    EXPECT_EQ(atQ.chars[0], U'@');
    std::vector<KeyEvent> altGr = keyEvents(vk::RMenu);
    ASSERT_GE(altGr.size(), 2u);
    EXPECT_TRUE(altGr[0].isExtended());
    EXPECT_FALSE(x11->keyboard().isKeyDown(vk::Control));
    // The program's own Ctrl+Alt before Q types the AltGr character as well.
    send({InputEvent::key(vk::Control, 0, false, kProducer), InputEvent::key(vk::Menu, 0, false, kProducer),
          InputEvent::key('Q', 0, false, kProducer), InputEvent::key('Q', 0, true, kProducer),
          InputEvent::key(vk::Menu, 0, true, kProducer), InputEvent::key(vk::Control, 0, true, kProducer)});
    EXPECT_TRUE(clientShows("@@")) << clientText();
    useLayout({"us"}, "us");
}

TEST_F(DesktopTest, InjectedKeysComeBackMarkedWithTheirExtraInformation) {
    startClient();
    std::vector<InputEvent> events = {InputEvent::key('B', 0x30, false, kProducer),
                                      InputEvent::key('B', 0x30, true, kProducer)};
    for (InputEvent e : typeUnicode(u"é", 7)) events.push_back(e);
    events.push_back(InputEvent::key(0xFC, 0, true, kProducer));  // the slice delimiter
    send(events);
    ASSERT_TRUE(waitUntil([&] { return keyEvents(0xFC).size() == 1; }));
    std::vector<KeyEvent> b = keyEvents('B');
    ASSERT_EQ(b.size(), 2u);
    EXPECT_TRUE(b[0].isInjected());
    EXPECT_EQ(b[0].extraInfo, kProducer);
    EXPECT_EQ(b[0].scanCode, 0x30u);
    EXPECT_TRUE(b[1].isKeyUp());
    std::vector<KeyEvent> packets = keyEvents(vk::Packet);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].scanCode, static_cast<std::uint32_t>(u'é'));
    EXPECT_EQ(packets[0].extraInfo, 7u);
    EXPECT_TRUE(packets[0].isInjected());
    EXPECT_TRUE(keyEvents(0xFC)[0].isKeyUp());
    EXPECT_EQ(keyEvents(0xFC)[0].extraInfo, kProducer);
    // In order, and nothing else reached the hooks (no modifiers of our own making).
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].vk, static_cast<std::uint32_t>('B'));
    EXPECT_EQ(seen[2].vk, vk::Packet);
    EXPECT_EQ(seen[4].vk, 0xFCu);
    EXPECT_TRUE(clientShows("bé"));
}

TEST_F(DesktopTest, CharactersTheLayoutLacksAreTypedThroughASpareKeyCode) {
    useLayout({"us"}, "us");
    startClient();
    send(typeUnicode(u"€α a Ω→", kProducer));
    EXPECT_TRUE(clientShows("€α a Ω→")) << clientText();
    EXPECT_TRUE(injectionDone());
    // A character beyond the Basic Multilingual Plane comes as a surrogate pair.
    send(typeUnicode(u"\U0001F600", kProducer));
    EXPECT_TRUE(clientShows("€α a Ω→\U0001F600")) << clientText();
}

TEST_F(DesktopTest, ManyDifferentMissingCharactersWaitForSpares) {
    useLayout({"us"}, "us");
    startClient();
    const std::u16string greek = u"αβγδεζηθικλμνξοπρστυφχψω";
    send(typeUnicode(greek, kProducer));
    std::string expected = "αβγδεζηθικλμνξοπρστυφχψω";
    EXPECT_TRUE(waitUntil([&] { return clientText() == expected; }, 10000ms)) << clientText();
}

TEST_F(DesktopTest, AClientFarBehindReadsTheKeysOfASpareWithTheirSymbols) {
    useLayout({"us"}, "us");
    // The client takes 40 ms over every key before it looks the key up: 80 keys keep it over 3
    // seconds behind, longer than a spare stays mapped once idle.
    qputenv("TES_TESTCLIENT_KEY_DELAY_MS", "40");
    startClient();
    qunsetenv("TES_TESTCLIENT_KEY_DELAY_MS");
    // The client has answered a ping before (when a spare took the alpha).
    send(typeUnicode(u"α", kProducer));
    ASSERT_TRUE(clientShows("α")) << clientText();
    // The euro sign waits until the client has read its spare's new symbol, behind the letters,
    // then goes out with the letters after it.
    send(typeUnicode(std::u16string(80, u'a') + u"€" + std::u16string(20, u'b'), kProducer));
    const std::string expected = "α" + std::string(80, 'a') + "€" + std::string(20, 'b');
    EXPECT_TRUE(waitUntil([&] { return clientText() == expected; }, 10000ms)) << clientText();
}

TEST_F(DesktopTest, DeadKeysComposeAndASwallowedSequenceIsTakenBack) {
    useLayout({"us", "-variant", "intl"}, "us-intl");
    startClient();
    Layouts& layouts = x11->layouts();
    LayoutId layout = layouts.layoutOfThread(1);
    // The client composes what it is typed.
    xdotool({"key", "dead_acute", "e"});
    EXPECT_TRUE(clientShows("é")) << clientText();
    // The layouts answer as the engine expects.
    KeyboardState none{};
    EXPECT_EQ(layouts.translate(layout, vk::Oem7, 0x28, none).count, -1);
    KeyTranslation e = layouts.translate(layout, 'E', 0x12, none);
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.chars[0], U'é');
    // The engine swallows a dead-key sequence and produces it itself: the client keeps nothing of
    // what it composed.
    decide = [](const KeyEvent& ev) {
        return ev.isInjected() || ev.vk == vk::LShift ? HookResult::Pass : HookResult::Swallow;
    };
    xdotool({"key", "dead_acute", "o"});
    EXPECT_TRUE(waitUntil([&] { return keyEvents('O').size() >= 2; }));
    EXPECT_TRUE(injectionDone());
    settle();
    EXPECT_EQ(clientText(), "é");
    useLayout({"us"}, "us");
}

TEST_F(DesktopTest, TextWaitsUntilTheUserLetsGoOfModifiers) {
    startClient();
    xdotool({"keydown", "Control_L"});
    ASSERT_TRUE(waitUntil([&] { return x11->keyboard().isKeyDown(vk::Control); }));
    send(typeUnicode(u"ok", kProducer));
    settle(150ms);
    EXPECT_EQ(clientText(), "");  // typed now, it would be Ctrl+O, Ctrl+K
    xdotool({"keyup", "Control_L"});
    EXPECT_TRUE(clientShows("ok")) << clientText();
}

TEST_F(DesktopTest, ASwallowedPrintableKeyIsTakenBack) {
    startClient();
    decide = [](const KeyEvent& ev) {
        return !ev.isInjected() && ev.vk == vk::Space ? HookResult::Swallow : HookResult::Pass;
    };
    xdotool({"type", "ab c"});
    EXPECT_TRUE(clientShows("abc")) << clientText();
}

TEST_F(DesktopTest, KeysTypedWhileTheKeyboardIsHeldAreQueuedAndReplayed) {
    startClient();
    std::vector<InputEvent> queued;
    decide = [&](const KeyEvent& ev) {
        if (ev.extraInfo == kProducer) return HookResult::Deliver;
        if (ev.isInjected()) return HookResult::Pass;
        // As the engine during a production: every key of the user is kept for later.
        queued.push_back(InputEvent::key(static_cast<std::uint16_t>(ev.vk), static_cast<std::uint16_t>(ev.scanCode),
                                         ev.isKeyUp(), kReplayed, ev.isExtended()));
        return HookResult::Swallow;
    };
    x11->keyboard().holdKeyboard(true);
    ASSERT_TRUE(x11->keyboard().keyboardHeld());
    xdotool({"type", "xyz"});
    ASSERT_TRUE(waitUntil([&] { return queued.size() >= 6; }));
    settle();
    EXPECT_EQ(clientText(), "");
    // The production's own text reaches the client through the hold.
    send(typeUnicode(u"hello ", kProducer));
    EXPECT_TRUE(clientShows("hello ")) << clientText();
    x11->keyboard().holdKeyboard(false);
    decide = nullptr;
    send(queued);
    EXPECT_TRUE(clientShows("hello xyz")) << clientText();
    for (const KeyEvent& ev : keyEvents('X')) {
        if (ev.isInjected()) {
            EXPECT_EQ(ev.extraInfo, kReplayed);
        }
    }
}

TEST_F(DesktopTest, KeysPassedOnDuringTheHoldKeepTheirModifiers) {
    // Keys the hooks let pass while the keyboard is held go on to the client once the capture has
    // shown them, when the user has let go of their modifiers already (xdotool lets go at once).
    startClient();
    x11->keyboard().holdKeyboard(true);
    ASSERT_TRUE(x11->keyboard().keyboardHeld());
    xdotool({"key", "shift+a", "ctrl+s", "b"});
    EXPECT_TRUE(clientShows("Ab")) << "Ctrl+S typed an s, or Shift+A an a: " << clientText();
    x11->keyboard().holdKeyboard(false);
}

TEST_F(DesktopTest, ReplayedKeysAreDecidedBeforeTheyAreSent) {
    startClient();
    x11->keyboard().setDecidedBeforeSending(kReplayed);
    // As the engine after a production: a replayed Enter that begins an expansion is swallowed, and
    // the hook sends keys of its own meanwhile. The Enter must never reach the client (it cannot be
    // taken back), and the hook's keys follow the replayed keys already on their way.
    decide = [&](const KeyEvent& ev) {
        if (ev.extraInfo != kReplayed || ev.vk != vk::Return) return HookResult::Pass;
        if (ev.isKeyDown()) send(typeUnicode(u"!", kProducer));
        return HookResult::Swallow;
    };
    const std::pair<std::uint16_t, std::uint16_t> keys[] = {{'A', 0x1E}, {vk::Return, 0x1C}, {'B', 0x30}};
    std::vector<InputEvent> replay;
    for (const auto& [key, scan] : keys) {
        replay.push_back(InputEvent::key(key, scan, false, kReplayed));
        replay.push_back(InputEvent::key(key, scan, true, kReplayed));
    }
    send(replay);
    ASSERT_TRUE(clientShows("ab!")) << clientText();
    ASSERT_TRUE(injectionDone());
    settle();
    EXPECT_EQ(clientText(), "ab!");
    // Each replayed event reached the hooks once: when it was decided, not again when it came back.
    for (const auto& [key, scan] : keys) {
        std::vector<KeyEvent> events = keyEvents(key);
        ASSERT_EQ(events.size(), 2u) << key;
        EXPECT_EQ(events[0].extraInfo, kReplayed);
        EXPECT_TRUE(events[0].isKeyDown());
        EXPECT_TRUE(events[1].isKeyUp());
    }
}

TEST_F(DesktopTest, AGrabbedHotkeyReachesOnlyTheHooksUnlessTheyPassIt) {
    startClient();
    auto id = x11->keyboard().grabHotkey('Q', 0);
    ASSERT_NE(id, 0u);
    decide = [](const KeyEvent& ev) { return ev.vk == 'Q' && !ev.isInjected() ? HookResult::Swallow : HookResult::Pass; };
    xdotool({"type", "aqb"});
    EXPECT_TRUE(clientShows("ab")) << clientText();
    EXPECT_GE(keyEvents('Q').size(), 2u);
    // Passed on, it reaches the client after all.
    decide = nullptr;
    xdotool({"type", "q"});
    EXPECT_TRUE(clientShows("abq")) << clientText();
    x11->keyboard().ungrabHotkey(id);
    xdotool({"type", "q"});
    EXPECT_TRUE(clientShows("abqq")) << clientText();
}

TEST_F(DesktopTest, TheForegroundXtermIsDescribed) {
    std::vector<std::pair<WindowEvent, WindowId>> events;
    x11->windows().subscribe([&](WindowEvent e, WindowId w) { events.emplace_back(e, w); });
    QProcess* xterm = start("xterm", {"-e", "sleep", "30"});
    Windows& windows = x11->windows();
    ASSERT_TRUE(bringToFront("XTerm")) << "no xterm in front";
    WindowId w = windows.foregroundWindow();
    EXPECT_EQ(windows.processOf(w), static_cast<ProcessId>(xterm->processId()));
    EXPECT_EQ(windows.threadOf(w), static_cast<ThreadId>(xterm->processId()));
    EXPECT_NE(windows.executablePath(windows.processOf(w)).find("xterm"), std::string::npos);
    EXPECT_EQ(windows.rootWindow(w), w);
    EXPECT_TRUE(windows.exists(w));
    EXPECT_TRUE(windows.isVisible(w));
    EXPECT_TRUE(windows.hasCaption(w));
    EXPECT_FALSE(windows.isNoActivate(w));
    EXPECT_NE(windows.focusWindowOfThread(windows.threadOf(w)), kNoWindow);
    std::optional<Rect> rect = windows.windowRect(w);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FALSE(rect->empty());
    EXPECT_EQ(windows.showState(w), ShowState::Normal);
    std::vector<Monitor> monitors = windows.monitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_EQ(monitors[0].bounds, (Rect{0, 0, 1280, 1024}));
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& [e, win] : events) {
            if (e == WindowEvent::Foreground && win == w) return true;
        }
        return false;
    }));
    // Moving it reports the new place.
    ASSERT_TRUE(windows.moveWindow(w, {100, 120, 700, 520}));
    EXPECT_TRUE(waitUntil([&] {
        std::optional<Rect> r = windows.windowRect(w);
        return r && r->left == 100 && r->top == 120;
    })) << "not moved";
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& [e, win] : events) {
            if (e == WindowEvent::LocationChange && win == w) return true;
        }
        return false;
    }));
    // Minimised, restored, closed.
    ASSERT_TRUE(windows.setShowState(w, ShowState::Minimized));
    EXPECT_TRUE(waitUntil([&] { return windows.showState(w) == ShowState::Minimized; }));
    ASSERT_TRUE(windows.setShowState(w, ShowState::Normal));
    EXPECT_TRUE(waitUntil([&] { return windows.showState(w) == ShowState::Normal; }));
    xterm->kill();
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& [e, win] : events) {
            if (e == WindowEvent::Destroy && win == w) return true;
        }
        return false;
    }));
    EXPECT_FALSE(windows.exists(w));
    EXPECT_EQ(windows.className(w), "");
    EXPECT_EQ(windows.processOf(w), 0u);
}

// Panels, docks and the desktop window are the desktop's own: never a client.
TEST_F(DesktopTest, WindowsOfTheDesktopItselfAreToldApart) {
    struct Case {
        const char* type;
        bool shell;
    };
    const Case cases[] = {{"DOCK", true}, {"DESKTOP", true}, {"NOTIFICATION", true}, {"NORMAL", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromLatin1(c.type);
        const QString title = "window of type " + type;
        start(TES_X11_TESTCLIENT, {dir.filePath(type + ".txt"), title, type});
        std::string found;
        ASSERT_TRUE(waitUntil([&] {
            found = run("xdotool", {"search", "--name", "^" + title + "$"});
            return !found.empty();
        }));
        const WindowId w = std::stoull(found.substr(0, found.find('\n')));
        EXPECT_EQ(x11->windows().isDesktopShell(w), c.shell);
    }
}

TEST_F(DesktopTest, AWindowIsPlacedDirectlyBelowAnother) {
    Windows& windows = x11->windows();
    std::vector<WindowId> opened;
    for (const QString title : {"lower", "middle", "upper"}) {
        start(TES_X11_TESTCLIENT, {dir.filePath(title + ".txt"), title});
        std::string found;
        ASSERT_TRUE(waitUntil([&] {
            found = run("xdotool", {"search", "--name", "^" + title + "$"});
            return !found.empty();
        }));
        opened.push_back(std::stoull(found.substr(0, found.find('\n'))));
        xdotool({"windowactivate", "--sync", QString::number(opened.back())});
    }
    auto position = [&](WindowId w) {
        const std::vector<WindowId> order = windows.stackingOrder();
        return std::find(order.begin(), order.end(), w) - order.begin();
    };
    ASSERT_TRUE(waitUntil([&] { return position(opened[0]) < position(opened[1]) && position(opened[1]) < position(opened[2]); }));
    ASSERT_TRUE(windows.placeBelow(opened[0], opened[2]));
    EXPECT_TRUE(waitUntil([&] { return position(opened[0]) + 1 == position(opened[2]) && position(opened[1]) < position(opened[0]); }))
        << "lower " << position(opened[0]) << ", middle " << position(opened[1]) << ", upper " << position(opened[2]);
}

TEST_F(DesktopTest, TheClipboardTravelsBothWays) {
    Clipboard& clip = x11->clipboard();
    const std::uint32_t before = clip.sequenceNumber();
    {
        ClipboardSession session(clip);
        ASSERT_TRUE(session.isOpen());
        ASSERT_TRUE(clip.empty());
        ASSERT_TRUE(clip.setData(ClipFormat::UnicodeText, utf16ToClipBytes(u"héllo € world")));
        ASSERT_TRUE(clip.setData(ClipFormat::PasteDirective, std::string(1, '\x02')));
    }
    EXPECT_NE(clip.sequenceNumber(), before);
    EXPECT_EQ(run("xclip", {"-o", "-selection", "clipboard"}), "héllo € world");
    EXPECT_EQ(run("xclip", {"-o", "-selection", "clipboard", "-t", "application/x-tessary-paste-directive"}),
              std::string(1, '\x02'));
    {
        ClipboardSession session(clip);
        EXPECT_EQ(clip.data(ClipFormat::Text), std::optional<std::string>("h\xE9llo \x80 world"));
    }
    // Rich text and HTML go out under their MIME types; HTML comes back in the "HTML Format" form.
    {
        ClipboardSession session(clip);
        ASSERT_TRUE(clip.empty());
        ASSERT_TRUE(clip.setData(ClipFormat::Html, buildHtmlFormat("<b>bold</b>")));
        ASSERT_TRUE(clip.setData(ClipFormat::RichText, "{\\rtf1 bold}"));
    }
    EXPECT_EQ(run("xclip", {"-o", "-selection", "clipboard", "-t", "text/rtf"}), "{\\rtf1 bold}");
    EXPECT_NE(run("xclip", {"-o", "-selection", "clipboard", "-t", "text/html"}).find("<b>bold</b>"), std::string::npos);
    {
        ClipboardSession session(clip);
        std::optional<std::string> html = clip.data(ClipFormat::Html);
        ASSERT_TRUE(html.has_value());
        EXPECT_EQ(html->rfind("Version:0.9", 0), 0u);
        EXPECT_NE(htmlOfHtmlFormat(*html).find("<b>bold</b>"), std::string::npos);
    }

    // Another program copies: the sequence number moves and the text is read back.
    const std::uint32_t mine = clip.sequenceNumber();
    // In the foreground (-quiet), serving the selection until the test ends.
    QProcess* xclip = start("xclip", {"-i", "-selection", "clipboard", "-quiet"});
    xclip->write(QByteArray("copied \xCE\xB1"));
    xclip->closeWriteChannel();
    ASSERT_TRUE(waitUntil([&] { return clip.sequenceNumber() != mine; }));
    ClipboardSession session(clip);
    std::optional<std::string> text = clip.data(ClipFormat::UnicodeText);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(clipBytesToUtf16(*text), u"copied α");
    EXPECT_EQ(clip.data(ClipFormat::Text), std::optional<std::string>("copied ?"));
    EXPECT_FALSE(clip.hasFormat(ClipFormat::PasteDirective));
}

TEST_F(DesktopTest, MessagesAndTimersRunOnTheEventLoop) {
    QtMessageQueue& q = x11->messages();
    std::vector<std::uint32_t> got;
    int ticks = 0;
    q.setHandler([&](const Message& m) -> std::intptr_t {
        if (m.id == WM_TIMER) {
            if (++ticks == 3) q.killTimer(m.wParam);
            return 0;
        }
        got.push_back(m.id);
        return static_cast<std::intptr_t>(m.wParam) * 2;
    });
    q.post({WM_NEXT_STEP, 1, 0});
    q.post({WM_NEXT_SLICE, 2, 0});
    q.post({WM_NEXT_STEP, 3, 0});
    EXPECT_EQ(q.removePending(WM_NEXT_SLICE), 1u);
    EXPECT_EQ(q.send({WM_ABORT_PRODUCTION, 21, 0}), 42);
    ASSERT_TRUE(q.setTimer(7, 10ms));
    EXPECT_TRUE(waitUntil([&] { return ticks >= 3 && got.size() >= 3; }));
    settle(60ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{WM_ABORT_PRODUCTION, WM_NEXT_STEP, WM_NEXT_STEP}));
    const std::uint64_t t0 = x11->clock().nowMs();
    q.dispatchFor(50ms);
    EXPECT_GE(x11->clock().nowMs() - t0, 50u);
}

}  // namespace
}  // namespace tes::platform::x11

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "SKIPPED: no X display (run through run-under-xvfb.sh)\n");
        return 77;
    }
    for (const char* tool : {"xdotool", "xclip", "xterm", "setxkbmap"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "SKIPPED: %s is not installed (scripts/install-deps installs it)\n", tool);
            return 77;
        }
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
