#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sim/SimDesktop.h"

namespace tes::platform::sim {
namespace {

using namespace std::chrono_literals;

constexpr std::uintptr_t kProducerTag = 1964;

class DesktopTest : public ::testing::Test {
protected:
    void openClient(std::string_view layout) {
        client_ = desk_.createTextClient("/usr/bin/gedit", "GeditWindow", layout);
        desk_.activate(client_.top);
    }
    std::string clientText() { return desk_.editBox(client_.edit)->textUtf8(); }
    // Records every event the hooks see.
    HookId recordHook(HookResult result = HookResult::Pass) {
        return p_.keyboard.installHook([this, result](const KeyEvent& e) {
            seen_.push_back(e);
            return result;
        });
    }

    SimDesktop desk_;
    Platform p_ = desk_.platform();
    SimClient client_;
    std::vector<KeyEvent> seen_;
};

// ---------------------------------------------------------------- typing

TEST_F(DesktopTest, ShiftAndLettersTypeHelloOnUs) {
    openClient("us");
    desk_.typeKey(vk::LShift, KeyDirection::Down);
    desk_.tapKey('H');
    desk_.typeKey(vk::LShift, KeyDirection::Up);
    for (std::uint32_t key : {'E', 'L', 'L', 'O'}) desk_.tapKey(key);
    EXPECT_EQ(clientText(), "Hello");
}

TEST_F(DesktopTest, TypeTextPressesShiftAndAltGrAsNeeded) {
    struct Case {
        const char* layout;
        const char* text;
    } cases[] = {
        {"us", "Hello, World! (1+1=2) \"q\" ~`"},
        {"us-intl", "café ñ 'x' \"y\" naïve"},
        {"de", "Grüße @ 10 € {a} [b] \\ ~ | ´ ^ é ô"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        SimDesktop desk;
        const SimClient client = desk.createTextClient("/usr/bin/kate", "Kate", c.layout);
        desk.activate(client.top);
        EXPECT_TRUE(desk.typeText(c.text));
        EXPECT_EQ(desk.editBox(client.edit)->textUtf8(), c.text);
    }
}

TEST_F(DesktopTest, TypeTextReportsCharactersTheLayoutCannotType) {
    openClient("us");
    EXPECT_FALSE(desk_.typeText("a\u00E9b"));
    EXPECT_EQ(clientText(), "ab");
}

TEST_F(DesktopTest, TypeTextHonoursCapsLock) {
    openClient("de");
    desk_.tapKey(vk::Capital);
    EXPECT_TRUE(p_.keyboard.isToggled(vk::Capital));
    EXPECT_TRUE(desk_.typeText("Ab ÄÖ"));
    EXPECT_EQ(clientText(), "Ab ÄÖ");
}

TEST_F(DesktopTest, ClientComposesDeadKeysOnUsIntl) {
    openClient("us-intl");
    desk_.tapKey(vk::Oem7);
    EXPECT_EQ(clientText(), "");  // the accent waits for the next key
    desk_.tapKey('E');
    EXPECT_EQ(clientText(), "é");
    desk_.tapKey(vk::Oem7);
    desk_.tapKey('Q');
    EXPECT_EQ(clientText(), "é'q");
    desk_.tapKey(vk::Oem7);
    desk_.tapKey(vk::Space);
    EXPECT_EQ(clientText(), "é'q'");
}

TEST_F(DesktopTest, DeadAcuteThenQGivesBothCharactersOnDe) {
    openClient("de");
    desk_.tapKey(vk::Oem6);
    desk_.tapKey('Q');
    EXPECT_EQ(clientText(), "´q");
}

TEST_F(DesktopTest, AltGrQGivesAtSignOnDeAndBringsLeftControl) {
    openClient("de");
    recordHook();
    desk_.typeChord({vk::RMenu, 'Q'});
    EXPECT_EQ(clientText(), "@");
    ASSERT_EQ(seen_.size(), 6u);
    EXPECT_EQ(seen_[0].vk, vk::LControl);
    EXPECT_EQ(seen_[0].scanCode, 0x21Du);
    EXPECT_EQ(seen_[1].vk, vk::RMenu);
    EXPECT_TRUE(seen_[1].isExtended());
    EXPECT_EQ(seen_[2].vk, static_cast<std::uint32_t>('Q'));
    EXPECT_EQ(seen_[2].message, keymsg::KeyDown);  // Ctrl+Alt is not a system key
    EXPECT_NE(seen_[2].flags & keyflag::AltDown, 0u);
}

TEST_F(DesktopTest, AltCombinationsAreSystemKeys) {
    openClient("us");
    recordHook();
    desk_.typeChord({vk::LMenu, 'F'});
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(seen_[0].message, keymsg::SysKeyDown);
    EXPECT_NE(seen_[0].flags & keyflag::AltDown, 0u);
    EXPECT_EQ(seen_[1].message, keymsg::SysKeyDown);
    EXPECT_EQ(seen_[2].message, keymsg::SysKeyUp);
    EXPECT_NE(seen_[2].flags & keyflag::Up, 0u);
    EXPECT_EQ(seen_[3].message, keymsg::SysKeyUp);  // the Alt release
    EXPECT_EQ(seen_[3].flags & keyflag::AltDown, 0u);
    EXPECT_EQ(clientText(), "");  // menu keys type nothing
}

// ---------------------------------------------------------------- hooks and key state

TEST_F(DesktopTest, PhysicalKeysReachHooksWithoutInjectedFlag) {
    openClient("us");
    recordHook();
    desk_.tapKey('A');
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].vk, static_cast<std::uint32_t>('A'));
    EXPECT_EQ(seen_[0].scanCode, 0x1Eu);
    EXPECT_EQ(seen_[0].flags, 0u);
    EXPECT_EQ(seen_[0].extraInfo, 0u);
    EXPECT_EQ(seen_[0].time, desk_.now());
    EXPECT_EQ(seen_[1].flags, keyflag::Up);
    EXPECT_EQ(seen_[1].message, keymsg::KeyUp);
}

TEST_F(DesktopTest, InjectedKeysKeepFlagAndExtraInfoThenReachTheClient) {
    openClient("us");
    recordHook();
    const InputEvent events[] = {
        InputEvent::key('H', 0x23, false, kProducerTag), InputEvent::key('H', 0x23, true, kProducerTag),
        InputEvent::key('I', 0x17, false, kProducerTag), InputEvent::key('I', 0x17, true, kProducerTag),
        InputEvent::key(vk::Left, 0x4B, false, kProducerTag, true),
        InputEvent::key(vk::Left, 0x4B, true, kProducerTag, true),
    };
    EXPECT_EQ(p_.input.sendInput(events), 6u);
    EXPECT_TRUE(seen_.empty());  // nothing runs inside sendInput
    desk_.runUntilIdle();
    ASSERT_EQ(seen_.size(), 6u);
    for (const KeyEvent& e : seen_) {
        EXPECT_TRUE(e.isInjected());
        EXPECT_EQ(e.extraInfo, kProducerTag);
    }
    EXPECT_EQ(seen_[1].flags, keyflag::Injected | keyflag::Up);
    EXPECT_EQ(seen_[4].flags, keyflag::Injected | keyflag::Extended);
    EXPECT_EQ(clientText(), "hi");
    EXPECT_EQ(desk_.editBox(client_.edit)->caret(), 1u);
}

TEST_F(DesktopTest, UnicodeInputArrivesAsPacketKeyAndCharacter) {
    openClient("us");
    recordHook();
    std::vector<InputEvent> events;
    for (char16_t unit : std::u16string(u"\u00E9\u20AC\U0001F600")) {
        events.push_back(InputEvent::unicode(unit, false, kProducerTag));
        events.push_back(InputEvent::unicode(unit, true, kProducerTag));
    }
    p_.input.sendInput(events);
    desk_.runUntilIdle();
    ASSERT_EQ(seen_.size(), 8u);
    EXPECT_EQ(seen_[0].vk, vk::Packet);
    EXPECT_EQ(seen_[0].scanCode, 0xE9u);
    EXPECT_EQ(seen_[0].extraInfo, kProducerTag);
    EXPECT_EQ(clientText(), "é€\U0001F600");
    EXPECT_FALSE(p_.keyboard.isKeyDown(vk::Packet));
}

TEST_F(DesktopTest, SwallowedKeyNeverReachesTheClientNorTheKeyState) {
    openClient("us");
    p_.keyboard.installHook([](const KeyEvent& e) {
        return e.vk == 'X' ? HookResult::Swallow : HookResult::Pass;
    });
    desk_.typeKey('X', KeyDirection::Down);
    EXPECT_FALSE(p_.keyboard.isKeyDown('X'));
    desk_.typeKey('X', KeyDirection::Up);
    desk_.tapKey('Y');
    EXPECT_EQ(clientText(), "y");
    for (const KeyEvent& e : desk_.keysReceived(client_.edit)) EXPECT_NE(e.vk, static_cast<std::uint32_t>('X'));
}

TEST_F(DesktopTest, NewestHookRunsFirstAndDeliverSkipsTheRest) {
    openClient("us");
    std::vector<std::string> calls;
    const HookId older = p_.keyboard.installHook([&](const KeyEvent&) {
        calls.push_back("older");
        return HookResult::Swallow;
    });
    const HookId newer = p_.keyboard.installHook([&](const KeyEvent& e) {
        calls.push_back("newer");
        return e.vk == 'D' ? HookResult::Deliver : HookResult::Pass;
    });
    desk_.typeKey('A', KeyDirection::Down);
    EXPECT_EQ(calls, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(clientText(), "");
    calls.clear();
    desk_.typeKey('D', KeyDirection::Down);
    EXPECT_EQ(calls, (std::vector<std::string>{"newer"}));
    EXPECT_EQ(clientText(), "d");
    // Reinstalling the older hook makes it the first one.
    p_.keyboard.uninstallHook(older);
    p_.keyboard.installHook([&](const KeyEvent&) {
        calls.push_back("reinstalled");
        return HookResult::Pass;
    });
    calls.clear();
    desk_.typeKey('B', KeyDirection::Down);
    EXPECT_EQ(calls, (std::vector<std::string>{"reinstalled", "newer"}));
    EXPECT_EQ(clientText(), "db");
    p_.keyboard.uninstallHook(newer);
}

TEST_F(DesktopTest, HookSeesKeyStateBeforeTheKeyChangesIt) {
    openClient("us");
    std::vector<std::pair<bool, bool>> shiftDownSeen;  // (event is Shift, Shift down in the state)
    p_.keyboard.installHook([&](const KeyEvent& e) {
        shiftDownSeen.emplace_back(e.vk == vk::LShift, (p_.keyboard.keyboardState()[vk::Shift] & kKeyDownBit) != 0);
        return HookResult::Pass;
    });
    desk_.typeChord({vk::LShift, 'A'});
    ASSERT_EQ(shiftDownSeen.size(), 4u);
    EXPECT_EQ(shiftDownSeen[0], std::make_pair(true, false));   // Shift down: not yet down
    EXPECT_EQ(shiftDownSeen[1], std::make_pair(false, true));   // A down: Shift held
    EXPECT_EQ(shiftDownSeen[3], std::make_pair(true, true));    // Shift up: still down
    EXPECT_FALSE(p_.keyboard.isKeyDown(vk::Shift));
    EXPECT_EQ(clientText(), "A");
}

TEST_F(DesktopTest, InjectedModifiersChangeTheKeyState) {
    openClient("us");
    const InputEvent down[] = {InputEvent::key(vk::LShift, 0x2A, false, kProducerTag)};
    p_.input.sendInput(down);
    desk_.runUntilIdle();
    EXPECT_TRUE(p_.keyboard.isKeyDown(vk::Shift));
    EXPECT_TRUE(p_.keyboard.isKeyDown(vk::LShift));
    EXPECT_FALSE(p_.keyboard.isKeyDown(vk::RShift));
    desk_.tapKey('K');
    const InputEvent up[] = {InputEvent::key(vk::LShift, 0x2A, true, kProducerTag)};
    p_.input.sendInput(up);
    desk_.runUntilIdle();
    EXPECT_FALSE(p_.keyboard.isKeyDown(vk::Shift));
    EXPECT_EQ(clientText(), "K");
}

TEST_F(DesktopTest, QueuedKeysWaitForTheLoop) {
    openClient("us");
    desk_.queueKey('Z', KeyDirection::Down);
    desk_.queueKey('Z', KeyDirection::Up);
    EXPECT_EQ(clientText(), "");
    EXPECT_EQ(desk_.pendingMessages(), 2u);
    desk_.runUntilIdle();
    EXPECT_EQ(clientText(), "z");
}

// ---------------------------------------------------------------- clipboard

TEST_F(DesktopTest, CopyAndPasteRoundTripThroughTheClipboard) {
    openClient("us");
    desk_.typeText("copy me");
    const std::uint32_t before = p_.clipboard.sequenceNumber();
    desk_.typeChord({vk::LControl, 'A'});
    desk_.typeChord({vk::LControl, 'C'});
    EXPECT_NE(p_.clipboard.sequenceNumber(), before);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "copy me");
    desk_.tapKey(vk::End);
    desk_.typeChord({vk::LControl, 'V'});
    EXPECT_EQ(clientText(), "copy mecopy me");

    // The program reads what the client copied, in both text formats.
    ClipboardSession session(p_.clipboard);
    ASSERT_TRUE(session.isOpen());
    EXPECT_EQ(p_.clipboard.data(ClipFormat::Text), "copy me");
    EXPECT_EQ(clipBytesToUtf16(p_.clipboard.data(ClipFormat::UnicodeText).value()), u"copy me");
}

TEST_F(DesktopTest, ProgramWritesThenClientPastes) {
    openClient("us");
    {
        ClipboardSession session(p_.clipboard);
        ASSERT_TRUE(session.isOpen());
        ASSERT_TRUE(p_.clipboard.empty());
        ASSERT_TRUE(p_.clipboard.setData(ClipFormat::UnicodeText, utf16ToClipBytes(u"line 1\r\nline \u20AC")));
        ASSERT_TRUE(p_.clipboard.setData(ClipFormat::PasteDirective, std::string(1, '\1')));
    }
    EXPECT_FALSE(desk_.clipboard().isOpen());
    EXPECT_TRUE(p_.clipboard.hasFormat(ClipFormat::PasteDirective));
    EXPECT_FALSE(p_.clipboard.hasFormat(ClipFormat::Html));
    desk_.typeChord({vk::LShift, vk::Insert});
    EXPECT_EQ(clientText(), "line 1\nline €");
}

TEST_F(DesktopTest, ClipboardOpenCanFail) {
    desk_.clipboard().failNextOpens(2);
    EXPECT_FALSE(p_.clipboard.open());
    EXPECT_FALSE(p_.clipboard.open());
    EXPECT_TRUE(p_.clipboard.open());
    p_.clipboard.close();

    desk_.clipboard().setHeldByOtherProgram(true);
    EXPECT_FALSE(p_.clipboard.open());
    // Without an open clipboard nothing is read or written.
    EXPECT_FALSE(p_.clipboard.setData(ClipFormat::Text, "x"));
    EXPECT_FALSE(p_.clipboard.empty());
    EXPECT_EQ(p_.clipboard.data(ClipFormat::Text), std::nullopt);
    desk_.clipboard().setHeldByOtherProgram(false);
    EXPECT_TRUE(p_.clipboard.open());
    EXPECT_EQ(desk_.clipboard().openAttempts(), 5);
    p_.clipboard.close();
}

TEST_F(DesktopTest, SequenceNumberChangesOnEveryWrite) {
    ClipboardSession session(p_.clipboard);
    const std::uint32_t s0 = p_.clipboard.sequenceNumber();
    p_.clipboard.empty();
    const std::uint32_t s1 = p_.clipboard.sequenceNumber();
    p_.clipboard.setData(ClipFormat::Text, "a");
    const std::uint32_t s2 = p_.clipboard.sequenceNumber();
    p_.clipboard.setData(ClipFormat::Text, "a");
    EXPECT_NE(s0, s1);
    EXPECT_NE(s1, s2);
    EXPECT_NE(s2, p_.clipboard.sequenceNumber());
    const std::uint32_t s3 = p_.clipboard.sequenceNumber();
    (void)p_.clipboard.data(ClipFormat::Text);
    EXPECT_EQ(s3, p_.clipboard.sequenceNumber());  // reading changes nothing
}

// ---------------------------------------------------------------- messages and timers

class QueueTest : public DesktopTest {
protected:
    void SetUp() override {
        p_.messages.setHandler([this](const Message& m) {
            log_.emplace_back(m.id, m.wParam, desk_.now());
            return static_cast<std::intptr_t>(m.wParam * 2);
        });
    }
    struct Entry {
        std::uint32_t id;
        std::uintptr_t wParam;
        std::uint64_t time;
        Entry(std::uint32_t i, std::uintptr_t w, std::uint64_t t) : id(i), wParam(w), time(t) {}
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> log_;
};

TEST_F(QueueTest, PostedMessagesRunInOrderFromTheLoopAndSendRunsAtOnce) {
    p_.messages.post({WM_NEXT_STEP, 1, 0});
    p_.messages.post({WM_NEXT_SLICE, 2, 0});
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(p_.messages.send({WM_ABORT_PRODUCTION, 21, 0}), 42);
    ASSERT_EQ(log_.size(), 1u);
    desk_.runUntilIdle();
    const std::uint64_t t = desk_.now();
    EXPECT_EQ(log_, (std::vector<Entry>{{WM_ABORT_PRODUCTION, 21, t}, {WM_NEXT_STEP, 1, t}, {WM_NEXT_SLICE, 2, t}}));
}

TEST_F(QueueTest, RemovePendingDropsQueuedDuplicates) {
    p_.messages.post({WM_FOREGROUND_CHANGED, 1, 0});
    p_.messages.post({WM_NEXT_STEP, 0, 0});
    p_.messages.post({WM_FOREGROUND_CHANGED, 2, 0});
    EXPECT_EQ(p_.messages.removePending(WM_FOREGROUND_CHANGED), 2u);
    desk_.runUntilIdle();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].id, WM_NEXT_STEP);
}

TEST_F(QueueTest, TimersFireInOrderOnTheVirtualClock) {
    const std::uint64_t start = desk_.now();
    ASSERT_TRUE(p_.messages.setTimer(1, 220ms));
    ASSERT_TRUE(p_.messages.setTimer(3, 100ms));
    desk_.advance(99ms);
    EXPECT_TRUE(log_.empty());
    desk_.advance(400ms);
    EXPECT_EQ(log_, (std::vector<Entry>{{WM_TIMER, 3, start + 100},
                                        {WM_TIMER, 3, start + 200},
                                        {WM_TIMER, 1, start + 220},
                                        {WM_TIMER, 3, start + 300},
                                        {WM_TIMER, 3, start + 400},
                                        {WM_TIMER, 1, start + 440}}));
    EXPECT_EQ(desk_.now(), start + 499);
    log_.clear();
    p_.messages.killTimer(3);
    desk_.advance(1000ms);
    EXPECT_EQ(log_.size(), 4u);  // timer 1 alone: 660, 880, 1100, 1320
    EXPECT_FALSE(desk_.hasTimer(3));
}

TEST_F(QueueTest, SettingATimerAgainRestartsItAndKillingInItsHandlerStopsIt) {
    p_.messages.setHandler([this](const Message& m) {
        log_.emplace_back(m.id, m.wParam, desk_.now());
        if (m.id == WM_TIMER) p_.messages.killTimer(m.wParam);  // a one-shot pause
        return std::intptr_t{0};
    });
    const std::uint64_t start = desk_.now();
    p_.messages.setTimer(3, 40ms);
    desk_.advance(30ms);
    p_.messages.setTimer(3, 40ms);
    desk_.advance(200ms);
    EXPECT_EQ(log_, (std::vector<Entry>{{WM_TIMER, 3, start + 70}}));
}

TEST_F(QueueTest, TimerIntervalsBelowTheMinimumAreRaised) {
    const std::uint64_t start = desk_.now();
    p_.messages.setTimer(7, 0ms);
    desk_.advance(25ms);
    EXPECT_EQ(log_, (std::vector<Entry>{{WM_TIMER, 7, start + 10}, {WM_TIMER, 7, start + 20}}));
}

TEST_F(QueueTest, TimerCreationCanFail) {
    desk_.setTimerCreationFails(true);
    EXPECT_FALSE(p_.messages.setTimer(3, 40ms));
    desk_.advance(100ms);
    EXPECT_TRUE(log_.empty());
}

TEST_F(QueueTest, DispatchForHandlesMessagesAndTimersWhileTimePasses) {
    const std::uint64_t start = desk_.now();
    p_.messages.setTimer(1, 20ms);
    p_.messages.post({WM_NEXT_SLICE, 5, 0});
    p_.messages.dispatchFor(50ms);
    EXPECT_EQ(desk_.now(), start + 50);
    EXPECT_EQ(log_, (std::vector<Entry>{{WM_NEXT_SLICE, 5, start}, {WM_TIMER, 1, start + 20}, {WM_TIMER, 1, start + 40}}));
    EXPECT_EQ(p_.clock.nowMs(), desk_.now());
}

TEST_F(QueueTest, HookPostsAndTheLoopHandlesItAfterTheKey) {
    openClient("us");
    p_.keyboard.installHook([this](const KeyEvent& e) {
        if (e.extraInfo == kProducerTag && e.vk == 252 && e.isKeyUp()) {
            p_.messages.post({WM_NEXT_SLICE, 0, 0});
            return HookResult::Swallow;
        }
        return HookResult::Pass;
    });
    const InputEvent slice[] = {InputEvent::key('A', 0x1E, false, kProducerTag),
                                InputEvent::key('A', 0x1E, true, kProducerTag),
                                InputEvent::key(252, 0, true, kProducerTag)};
    p_.input.sendInput(slice);
    desk_.runUntilIdle();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].id, WM_NEXT_SLICE);
    EXPECT_EQ(clientText(), "a");
}

// ---------------------------------------------------------------- windows

class WindowsTest : public DesktopTest {
protected:
    void SetUp() override {
        p_.windows.subscribe([this](WindowEvent e, WindowId w) { events_.emplace_back(e, w); });
    }
    std::vector<std::pair<WindowEvent, WindowId>> events_;
};

TEST_F(WindowsTest, ForegroundAndFocusChangesAreNotified) {
    const SimClient a = desk_.createTextClient("/usr/bin/gedit", "GeditWindow");
    const SimClient b = desk_.createTextClient("/opt/office/soffice.bin", "SALFRAME");
    desk_.activate(a.top);
    desk_.activate(b.top);
    using E = WindowEvent;
    EXPECT_EQ(events_, (std::vector<std::pair<WindowEvent, WindowId>>{
                           {E::Foreground, a.top}, {E::Focus, a.edit}, {E::Foreground, b.top}, {E::Focus, b.edit}}));
    EXPECT_EQ(p_.windows.foregroundWindow(), b.top);
    EXPECT_EQ(p_.windows.focusWindowOfThread(b.thread), b.edit);
    EXPECT_EQ(p_.windows.focusWindowOfThread(12345), kNoWindow);
    events_.clear();
    desk_.activate(b.top);  // already in front: nothing happens
    EXPECT_TRUE(events_.empty());

    // A second edit field of b takes the focus inside the foreground thread.
    WindowSpec field;
    field.thread = b.thread;
    field.parent = b.top;
    field.className = "Edit";
    field.editBox = true;
    const WindowId second = desk_.createWindow(field);
    desk_.setFocus(second);
    EXPECT_EQ(events_, (std::vector<std::pair<WindowEvent, WindowId>>{{E::Focus, second}}));
    desk_.typeText("x");
    EXPECT_EQ(desk_.editBox(second)->textUtf8(), "x");
    // Focus moving inside a background thread is not announced.
    events_.clear();
    desk_.setFocus(a.top);
    EXPECT_TRUE(events_.empty());
}

TEST_F(WindowsTest, WindowIdentityComesFromThreadAndProcess) {
    const SimClient c = desk_.createTextClient("/usr/bin/gedit", "GeditWindow", "de");
    EXPECT_EQ(p_.windows.className(c.top), "GeditWindow");
    EXPECT_EQ(p_.windows.className(c.edit), "Edit");
    EXPECT_EQ(p_.windows.threadOf(c.edit), c.thread);
    EXPECT_EQ(p_.windows.processOf(c.edit), c.process);
    EXPECT_EQ(p_.windows.executablePath(c.process), "/usr/bin/gedit");
    EXPECT_EQ(p_.windows.rootWindow(c.edit), c.top);
    EXPECT_EQ(p_.windows.rootWindow(c.top), c.top);
    EXPECT_EQ(p_.layouts.layoutName(p_.layouts.layoutOfThread(c.thread)), "de");
    EXPECT_EQ(p_.windows.currentProcess(), desk_.programProcess());
    EXPECT_EQ(p_.windows.executablePath(p_.windows.currentProcess()), "/usr/bin/tessary");
    EXPECT_EQ(p_.layouts.layoutName(p_.layouts.layoutOfThread(p_.windows.currentThread())), "us");
    EXPECT_FALSE(p_.windows.exists(0));
    EXPECT_EQ(p_.windows.className(0), "");
    EXPECT_EQ(p_.windows.windowRect(0), std::nullopt);
}

TEST_F(WindowsTest, DestroyAndProcessEndAreNotifiedChildrenFirst) {
    const SimClient c = desk_.createTextClient("/usr/bin/gedit", "GeditWindow");
    desk_.activate(c.top);
    events_.clear();
    desk_.endProcess(c.process, 3);
    EXPECT_EQ(events_, (std::vector<std::pair<WindowEvent, WindowId>>{{WindowEvent::Destroy, c.edit},
                                                                      {WindowEvent::Destroy, c.top}}));
    EXPECT_FALSE(p_.windows.exists(c.top));
    EXPECT_EQ(p_.windows.foregroundWindow(), kNoWindow);
    EXPECT_FALSE(desk_.isRunning(c.process));
    desk_.tapKey('A');  // goes nowhere, harms nothing
}

TEST_F(WindowsTest, MovesMaximiseAndRestore) {
    WindowSpec desc;
    desc.thread = desk_.createThread(desk_.createProcess("/usr/bin/xterm"));
    desc.className = "XTerm";
    desc.rect = Rect{100, 100, 500, 400};
    desc.frameMargins = Rect{7, 0, 7, 7};
    const WindowId w = desk_.createWindow(desc);
    EXPECT_EQ(p_.windows.visibleRect(w), (Rect{107, 100, 493, 393}));

    desk_.userMoveWindow(w, Rect{200, 100, 600, 400});
    EXPECT_EQ(events_, (std::vector<std::pair<WindowEvent, WindowId>>{{WindowEvent::MoveSizeStart, w},
                                                                      {WindowEvent::LocationChange, w},
                                                                      {WindowEvent::MoveSizeEnd, w}}));
    events_.clear();
    ASSERT_TRUE(p_.windows.setShowState(w, ShowState::Maximized));
    EXPECT_EQ(p_.windows.windowRect(w), (Rect{0, 0, 1920, 1040}));  // the work area
    ASSERT_TRUE(p_.windows.setShowState(w, ShowState::Minimized));
    ASSERT_TRUE(p_.windows.setShowState(w, ShowState::Normal));
    EXPECT_EQ(p_.windows.windowRect(w), (Rect{200, 100, 600, 400}));
    EXPECT_EQ(events_, (std::vector<std::pair<WindowEvent, WindowId>>{{WindowEvent::LocationChange, w},
                                                                      {WindowEvent::MinimizeEnd, w},
                                                                      {WindowEvent::LocationChange, w}}));
    ASSERT_EQ(p_.windows.monitors().size(), 1u);
    EXPECT_TRUE(p_.windows.monitors()[0].primary);
}

TEST_F(WindowsTest, ClicksActivateUnlessTheWindowNeverTakesTheForeground) {
    const SimClient a = desk_.createTextClient("/usr/bin/gedit", "GeditWindow");
    WindowSpec keyboardSpec;
    keyboardSpec.thread = desk_.createThread(desk_.createProcess("/usr/bin/onboard"));
    keyboardSpec.className = "Onboard";
    keyboardSpec.noActivate = true;
    const WindowId onScreenKeyboard = desk_.createWindow(keyboardSpec);
    std::vector<std::pair<bool, WindowId>> buttons;  // pressed, window
    p_.windows.subscribeMouse([&](const MouseButtonEvent& e) {
        EXPECT_EQ(e.button, MouseButton::Left);
        buttons.emplace_back(e.pressed, e.window);
    });
    desk_.click(a.edit);
    EXPECT_EQ(events_, (std::vector<std::pair<WindowEvent, WindowId>>{{WindowEvent::Foreground, a.top},
                                                                      {WindowEvent::Focus, a.edit}}));
    EXPECT_EQ(buttons, (std::vector<std::pair<bool, WindowId>>{{true, a.edit}, {false, a.edit}}));
    events_.clear();
    buttons.clear();
    desk_.click(onScreenKeyboard);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(buttons, (std::vector<std::pair<bool, WindowId>>{{true, onScreenKeyboard}, {false, onScreenKeyboard}}));
    EXPECT_EQ(p_.windows.foregroundWindow(), a.top);
    EXPECT_TRUE(p_.windows.isNoActivate(onScreenKeyboard));
    desk_.setVisible(a.top, false);
    desk_.setEnabled(a.top, false);
    EXPECT_FALSE(p_.windows.isVisible(a.top));
    EXPECT_FALSE(p_.windows.isEnabled(a.top));
}

TEST_F(WindowsTest, ActivatingAMinimisedWindowRestoresIt) {
    const SimClient c = desk_.createTextClient("/usr/bin/gedit", "GeditWindow");
    p_.windows.setShowState(c.top, ShowState::Minimized);
    events_.clear();
    desk_.activate(c.top);
    EXPECT_EQ(p_.windows.showState(c.top), ShowState::Normal);
    ASSERT_GE(events_.size(), 3u);
    EXPECT_EQ(events_[0], std::make_pair(WindowEvent::MinimizeEnd, c.top));
}

TEST_F(WindowsTest, PostedCharactersReachTheClientInOrder) {
    openClient("us");
    desk_.typeText("ab");
    for (char16_t c : std::u16string(u"x\u20ACy")) EXPECT_TRUE(p_.windows.postMessage(client_.edit, wm::Char, c, 1));
    p_.windows.postMessage(client_.edit, wm::Char, 13, 1);
    p_.windows.postMessage(client_.edit, wm::Char, 8, 1);
    p_.windows.postMessage(client_.edit, wm::Char, 9, 1);
    p_.windows.postMessage(client_.edit, wm::KeyDown, vk::Left, 1);
    p_.windows.postMessage(client_.edit, wm::KeyDown, 'Z', 0x2C0001);
    EXPECT_EQ(clientText(), "ab");
    desk_.runUntilIdle();
    EXPECT_EQ(clientText(), "abx€yz\t");
    EXPECT_FALSE(p_.windows.postMessage(0x7FFF0000, wm::Char, 'q', 1));
}

TEST_F(WindowsTest, CommandMessagesAndSendTimeouts) {
    openClient("us");
    desk_.typeText("select me");
    desk_.editBox(client_.edit)->bindCommand(0x8001, EditCommand::SelectAll);
    desk_.editBox(client_.edit)->bindCommand(0x8002, EditCommand::Copy);
    EXPECT_EQ(p_.windows.sendMessage(client_.edit, wm::Command, 0x8001, 0, 1000ms), 1);
    EXPECT_EQ(p_.windows.sendMessage(client_.edit, wm::Command, 0x8002, 0, 1000ms), 1);
    EXPECT_EQ(p_.windows.sendMessage(client_.edit, wm::Command, 0x9999, 0, 1000ms), 0);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "select me");

    const std::uint64_t before = desk_.now();
    desk_.setHung(client_.edit, true);
    EXPECT_EQ(p_.windows.sendMessage(client_.edit, wm::Copy, 0, 0, 1000ms), std::nullopt);
    EXPECT_EQ(desk_.now(), before + 1000);
    EXPECT_EQ(p_.windows.sendMessage(0, wm::Copy, 0, 0, 1000ms), std::nullopt);
}

TEST_F(WindowsTest, MessagesToTheProgramsOwnWindowsGoToItsQueue) {
    std::vector<std::uint32_t> handled;
    p_.messages.setHandler([&](const Message& m) {
        handled.push_back(m.id);
        return std::intptr_t{7};
    });
    WindowSpec desc;
    desc.thread = desk_.programThread();
    desc.className = "Tessary";
    const WindowId main = desk_.createWindow(desc);
    EXPECT_TRUE(p_.windows.postMessage(main, WM_CLIENT_MAXIMIZE, 1, 3));
    EXPECT_EQ(p_.windows.sendMessage(main, WM_MINIMIZE_WITH_CLIENT, 0, 0, 100ms), 7);
    desk_.runUntilIdle();
    EXPECT_EQ(handled, (std::vector<std::uint32_t>{WM_MINIMIZE_WITH_CLIENT, WM_CLIENT_MAXIMIZE}));
}

// ---------------------------------------------------------------- processes and stores

TEST_F(DesktopTest, LaunchedProcessesAreRecordedAndWaitedOnTheVirtualClock) {
    desk_.setLaunchHandler([](const LaunchRequest& r) {
        SimLaunch launch;
        launch.starts = r.program != "missing";
        if (r.program == "pdftotext") {
            launch.exitAfter = 300ms;
            launch.exitCode = 2;
        }
        return launch;
    });
    const auto pid = p_.processes.launch({"pdftotext", {"-layout", "a b.pdf", "-"}, ""});
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(desk_.launches().size(), 1u);
    EXPECT_EQ(desk_.launches()[0].arguments, (std::vector<std::string>{"-layout", "a b.pdf", "-"}));
    EXPECT_EQ(p_.windows.executablePath(*pid), "/usr/bin/pdftotext");
    const std::uint64_t start = desk_.now();
    EXPECT_EQ(p_.processes.wait(*pid, 100ms).result, WaitResult::TimedOut);
    EXPECT_EQ(desk_.now(), start + 100);
    const WaitOutcome done = p_.processes.wait(*pid, 1000ms);
    EXPECT_EQ(done.result, WaitResult::Exited);
    EXPECT_EQ(done.exitCode, 2);
    EXPECT_EQ(desk_.now(), start + 300);

    EXPECT_EQ(p_.processes.launch({"missing", {}, ""}), std::nullopt);
    EXPECT_EQ(p_.processes.wait(424242, 10ms).result, WaitResult::Failed);

    const auto editor = p_.processes.launch({"/usr/bin/mousepad", {"notes.txt"}, ""});
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(p_.processes.wait(*editor, 0ms).result, WaitResult::TimedOut);
    desk_.endProcess(*editor, 0);
    EXPECT_EQ(p_.processes.wait(*editor, 0ms).result, WaitResult::Exited);
}

TEST_F(DesktopTest, SharedMemoryIsSharedByNameAndLivesWhileOpen) {
    SharedMemoryResult first = p_.shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 3188);
    ASSERT_NE(first.memory, nullptr);
    EXPECT_TRUE(first.memory->created());
    first.memory->bytes()[1180] = std::byte{0x42};
    SharedMemoryResult second = p_.shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 3188);
    ASSERT_NE(second.memory, nullptr);
    EXPECT_FALSE(second.memory->created());
    EXPECT_EQ(second.memory->bytes()[1180], std::byte{0x42});
    SharedMemoryResult wrongSize = p_.shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 100);
    EXPECT_EQ(wrongSize.memory, nullptr);
    EXPECT_FALSE(wrongSize.failedCall.empty());
    first.memory.reset();
    second.memory.reset();
    SharedMemoryResult again = p_.shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 3188);
    ASSERT_NE(again.memory, nullptr);
    EXPECT_TRUE(again.memory->created());
    EXPECT_EQ(again.memory->bytes()[1180], std::byte{0});

    desk_.sharedObjects().failNextSharedMemory(true);
    const SharedMemoryResult failed = p_.shared.openSharedMemory("Other", 8);
    EXPECT_EQ(failed.memory, nullptr);
    EXPECT_NE(failed.errorCode, 0);
}

TEST_F(DesktopTest, InstanceLockIsExclusiveUntilReleased) {
    auto lock = p_.shared.tryLockInstance("Tessary_Running");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(p_.shared.tryLockInstance("Tessary_Running"), nullptr);
    EXPECT_NE(p_.shared.tryLockInstance("Other"), nullptr);
    lock.reset();
    EXPECT_NE(p_.shared.tryLockInstance("Tessary_Running"), nullptr);
}

TEST_F(DesktopTest, KeyStoreNamesIgnoreCase) {
    EXPECT_EQ(p_.keyStore.read("v8_user_foldername"), std::nullopt);
    ASSERT_TRUE(p_.keyStore.write("v8_user_foldername", "/home/u/Documents/TessaryWNP"));
    EXPECT_EQ(p_.keyStore.read("V8_USER_FOLDERNAME"), "/home/u/Documents/TessaryWNP");
    desk_.keyStore().failWrites(true);
    EXPECT_FALSE(p_.keyStore.write("v8_user_foldername", "/elsewhere"));
    EXPECT_EQ(p_.keyStore.read("v8_user_foldername"), "/home/u/Documents/TessaryWNP");
}

}  // namespace
}  // namespace tes::platform::sim
