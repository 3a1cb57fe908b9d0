#pragma once
// A deterministic simulated desktop: processes, threads and windows, a keyboard with a hook chain,
// layouts, injected input, text clients, a clipboard, a message queue with timers on a virtual
// clock. Tests drive it by typing, clicking windows into the foreground and advancing the clock; the
// program under test sees it only through the Platform interfaces.
//
// Everything runs on the test's thread. Input, posted messages and window messages are queued and
// handled by runUntilIdle() (input first, then the program's messages, then the clients'), so that
// no hook or handler is ever entered from inside sendInput or post.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimEditBox.h"
#include "platform/sim/SimLayouts.h"
#include "platform/sim/SimStores.h"

namespace tes::platform::sim {

struct WindowSpec {
    ThreadId thread = 0;
    std::string className;
    Rect rect{100, 100, 900, 700};
    WindowId parent = kNoWindow;  // kNoWindow: a top-level window
    bool visible = true;
    bool enabled = true;
    bool hasCaption = true;
    bool noActivate = false;
    bool desktopShell = false;  // the desktop, a panel, a dock
    Rect frameMargins{};  // widths of the invisible borders on each side
    bool editBox = false;  // the window is a text client
};

// A process with one thread, a top-level window and an edit box as its focus window.
struct SimClient {
    ProcessId process = 0;
    ThreadId thread = 0;
    WindowId top = kNoWindow;
    WindowId edit = kNoWindow;
};

// What a launched program does in the simulation.
struct SimLaunch {
    bool starts = true;                             // false: the launch fails
    std::optional<std::chrono::milliseconds> exitAfter;  // none: runs until ended by the test
    int exitCode = 0;
};

enum class KeyDirection { Down, Up };

using WindowMessageHandler = std::function<std::optional<std::intptr_t>(const Message&)>;

class SimDesktop {
public:
    // Starts with the program's own process ("/usr/bin/tessary") and main thread, on layout "us",
    // and one 1920x1080 monitor whose work area leaves 40 pixels for a task bar at the bottom.
    SimDesktop();
    ~SimDesktop();
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    Platform platform();

    // --- clock and loop
    std::uint64_t now() const { return now_; }
    // Moves the clock forward, firing due timers in order and handling what they cause.
    void advance(std::chrono::milliseconds duration);
    // Handles queued input and messages until nothing is left; false if it never settled.
    bool runUntilIdle();
    // Handles queued input and messages one at a time until the condition holds; false if it never did.
    bool runUntil(const std::function<bool()>& condition);
    void setTimerCreationFails(bool fails) { timersFail_ = fails; }
    // A desktop like X11: no window messages between programs, no Alt+keypad character codes.
    void setWindowMessagesDelivered(bool on) { windowMessages_ = on; }
    void setAltKeypadCodesTyped(bool on) { altKeypadCodes_ = on; }
    bool hasTimer(std::uintptr_t id) const { return timers_.count(id) != 0; }
    std::size_t pendingMessages() const;

    // --- processes, threads, windows
    ProcessId programProcess() const { return programProcess_; }
    ThreadId programThread() const { return programThread_; }
    ProcessId createProcess(std::string executablePath);
    ThreadId createThread(ProcessId process, std::string_view layoutName = "us");
    void setThreadLayout(ThreadId thread, std::string_view layoutName);
    WindowId createWindow(const WindowSpec& desc);
    SimClient createTextClient(std::string executablePath, std::string className = "Edit",
                               std::string_view layoutName = "us");
    void destroyWindow(WindowId window);
    void endProcess(ProcessId process, int exitCode = 0);
    // Brings the window's top-level window to the foreground and gives the window the focus.
    void activate(WindowId window);
    // Moves the focus inside its thread (raises a focus notification when the thread is in front).
    void setFocus(WindowId window);
    // A move by the user: move-size start, location change, move-size end.
    void userMoveWindow(WindowId window, const Rect& rect);
    // A left click: the window's top-level window comes to the foreground (unless it never takes
    // it) and the button's press and release over the window are announced.
    void click(WindowId window);
    void setVisible(WindowId window, bool visible);
    void setTitle(WindowId window, std::string titleUtf8);
    void setEnabled(WindowId window, bool enabled);
    void setMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
    SimEditBox* editBox(WindowId window);
    const std::vector<KeyEvent>& keysReceived(WindowId window) const;
    const std::vector<Message>& messagesReceived(WindowId window) const;
    void setWindowHandler(WindowId window, WindowMessageHandler handler);
    void setHung(WindowId window, bool hung);
    WindowId focusWindow() const;  // where typed keys go now

    // --- keyboard (physical keys: no injected flag)
    // Queues a key and handles it. The right Alt key on an AltGr layout comes with a left Control,
    // as on a real keyboard.
    void typeKey(std::uint32_t vk, KeyDirection direction);
    void tapKey(std::uint32_t vk);
    // Presses the keys in order and releases them in reverse order.
    void typeChord(std::initializer_list<std::uint32_t> keys);
    // Types text on the focus thread's layout with Shift or AltGr as needed, and dead keys for
    // characters no key has; false when some character cannot be typed (it is skipped).
    bool typeText(std::string_view utf8);
    // Queues a key without handling it (for keys that arrive while something else runs).
    void queueKey(std::uint32_t vk, KeyDirection direction);
    // Sets a lock key's toggle state without a key event.
    void setToggled(std::uint32_t vk, bool on);

    // --- services with test controls
    SimClipboard& clipboard() { return clipboard_; }
    SimLayouts& layouts() { return layouts_; }
    SimSharedObjects& sharedObjects() { return shared_; }
    SimKeyStore& keyStore() { return keyStore_; }
    const std::vector<LaunchRequest>& launches() const { return launches_; }
    void setLaunchHandler(std::function<SimLaunch(const LaunchRequest&)> handler) {
        launchHandler_ = std::move(handler);
    }
    bool isRunning(ProcessId process) const;
    // The wheel notches turned so far, in order.
    const std::vector<int>& wheelTurns() const { return wheelTurns_; }
    // Called each time the program waits while handling its messages (the user acting meanwhile).
    void setWhileWaiting(std::function<void()> action) { whileWaiting_ = std::move(action); }

private:
    class KeyboardImpl;
    class InputImpl;
    class WindowsImpl;
    class QueueImpl;
    class ClockImpl;
    class ProcessesImpl;

    struct ProcessRec {
        std::string executable;
        bool ended = false;
        int exitCode = 0;
        std::optional<std::uint64_t> exitAt;
    };
    struct ThreadRec {
        ProcessId process = 0;
        WindowId focus = kNoWindow;
    };
    struct WindowRec {
        WindowSpec desc;
        ShowState show = ShowState::Normal;
        Rect restoreRect;
        std::unique_ptr<SimEditBox> edit;
        std::vector<KeyEvent> keys;
        std::vector<Message> messages;
        WindowMessageHandler handler;
        bool hung = false;
        std::uint64_t raised = 0;  // larger: nearer the front
        std::string title;
    };
    struct PendingKey {
        std::uint32_t vk = 0;
        std::uint32_t scan = 0;
        bool up = false;
        bool extended = false;
        bool injected = false;
        std::uint32_t time = 0;
        std::uintptr_t extraInfo = 0;
    };
    struct Timer {
        std::chrono::milliseconds interval{};
        std::uint64_t due = 0;
        std::uint64_t order = 0;
    };

    const SimLayout& focusLayout() const;
    const SimLayout& layoutOfThread(ThreadId thread) const;
    WindowRec* window(WindowId id);
    const WindowRec* window(WindowId id) const;
    WindowId rootOf(WindowId id) const;
    void notify(WindowEvent event, WindowId window);
    void notifyMouse(const MouseButtonEvent& event);
    void pushKey(std::uint32_t vk, bool up);
    void pushModifiedKey(int keyAndShiftState);
    bool stepOnce();
    void processKey(const PendingKey& key);
    void updateKeyState(const KeyEvent& event);
    void deliverKey(const KeyEvent& event);
    std::optional<std::intptr_t> deliverWindowMessage(WindowId target, const Message& message);
    std::intptr_t dispatchToProgram(const Message& message);
    bool keyDown(std::uint32_t vk) const { return (keyState_[vk & 0xFF] & kKeyDownBit) != 0; }
    Modifiers modifiers() const;
    bool isExited(const ProcessRec& process) const;

    std::uint64_t now_ = 1000;
    SimLayouts layouts_;
    SimClipboard clipboard_;
    SimSharedObjects shared_;
    SimKeyStore keyStore_;

    std::map<ProcessId, ProcessRec> processes_;
    std::map<ThreadId, ThreadRec> threads_;
    std::map<WindowId, WindowRec> windows_;
    ProcessId nextProcess_ = 1000;
    ThreadId nextThread_ = 2000;
    WindowId nextWindow_ = 0x10010;
    ProcessId programProcess_ = 0;
    ThreadId programThread_ = 0;
    WindowId foreground_ = kNoWindow;
    std::vector<Monitor> monitors_;

    KeyboardState keyState_{};
    std::vector<std::pair<HookId, HookProc>> hooks_;  // oldest first
    HookId nextHook_ = 1;
    std::deque<PendingKey> input_;

    mutable std::mutex postMutex_;
    std::deque<Message> programQueue_;
    MessageHandler programHandler_;
    std::deque<std::pair<WindowId, Message>> windowQueue_;
    std::map<std::uintptr_t, Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    bool timersFail_ = false;
    bool windowMessages_ = true;
    bool altKeypadCodes_ = true;

    std::map<SubscriptionId, WindowEventCallback> subscriptions_;
    std::map<SubscriptionId, MouseEventCallback> mouseSubscriptions_;
    SubscriptionId nextSubscription_ = 1;

    std::uint64_t raiseCount_ = 0;
    std::vector<int> wheelTurns_;
    std::function<void()> whileWaiting_;
    std::vector<LaunchRequest> launches_;
    std::function<SimLaunch(const LaunchRequest&)> launchHandler_;

    std::unique_ptr<KeyboardImpl> keyboardService_;
    std::unique_ptr<InputImpl> inputService_;
    std::unique_ptr<WindowsImpl> windowsService_;
    std::unique_ptr<QueueImpl> queueService_;
    std::unique_ptr<ClockImpl> clockService_;
    std::unique_ptr<ProcessesImpl> processesService_;
};

}  // namespace tes::platform::sim
