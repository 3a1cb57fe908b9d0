/*
 * Simulates a desktop for tests: windows, threads, processes, keyboard state, timers and the
 * program's message queue, all driven by a virtual millisecond clock held in now_. Six small
 * adapter classes each hold a reference to the SimDesktop and implement a platform interface by
 * reading and writing its private state, and platform() hands them out together with the layouts,
 * clipboard and stores. Typed and injected keys wait in input_, and stepOnce handles one pending
 * item at a time: keys first, then posted program messages, then messages for other threads'
 * windows. Each key passes the installed hooks newest first, then updates keyState_ and reaches
 * the focus window, whose edit box may translate it with its thread's layout. advance moves the
 * clock and fires due timers in due order, running the queues until idle between ticks.
 */
#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/sim/SimText.h"

namespace tes::platform::sim {
namespace {

// Windows never fires a timer more often than this.
constexpr std::chrono::milliseconds kMinimumTimerInterval{10};
// A loop that never settles is a fault of the program under test; stop it instead of hanging.
constexpr std::size_t kMaxStepsPerRun = 2'000'000;
// The left Control that a right Alt on an AltGr layout brings along.
constexpr std::uint32_t kAltGrControlScan = 0x21D;

// True for the generic Alt code and for either sided one; processKey uses it to decide whether
// this key itself sets or clears the Alt-down flag.
bool isAltKey(std::uint32_t vk) { return vk == vk::Menu || vk == vk::LMenu || vk == vk::RMenu; }

}  // namespace

// ---------------------------------------------------------------- interface adapters

class SimDesktop::KeyboardImpl final : public Keyboard {
public:
    explicit KeyboardImpl(SimDesktop& d) : d_(d) {}
    // Ids come from a counter that only grows, so a removed hook's id is not handed out again.
    // Hooks are appended, and processKey walks them from the back so the newest runs first.
    HookId installHook(HookProc proc) override {
        const HookId id = d_.nextHook_++;
        d_.hooks_.emplace_back(id, std::move(proc));
        return id;
    }
    void uninstallHook(HookId id) override {
        // Removing an unknown id does nothing; processKey looks each hook up by id before calling
        // it, so a hook removed during dispatch is skipped.
        std::erase_if(d_.hooks_, [id](const auto& h) { return h.first == id; });
    }
    KeyboardState keyboardState() const override { return d_.keyState_; }
    bool isKeyDown(std::uint32_t vk) const override { return d_.keyDown(vk); }
    bool isToggled(std::uint32_t vk) const override {
        // The state is indexed by vk & 0xFF, so a code above 0xFF reads the entry of its low byte.
        return (d_.keyState_[vk & 0xFF] & kKeyToggledBit) != 0;
    }

private:
    SimDesktop& d_;
};

class SimDesktop::InputImpl final : public InputInjector {
public:
    explicit InputImpl(SimDesktop& d) : d_(d) {}
    // Only queues the events; nothing is processed until the desktop steps. Each becomes a
    // PendingKey marked injected, with a time of 0 replaced by the current clock. Every event is
    // reported as sent.
    std::size_t sendInput(std::span<const InputEvent> events) override {
        for (const InputEvent& e : events) {
            PendingKey key;
            key.injected = true;
            key.up = (e.flags & keyeventf::KeyUp) != 0;
            key.extraInfo = e.extraInfo;
            key.time = e.time != 0 ? e.time : static_cast<std::uint32_t>(d_.now_);
            if ((e.flags & keyeventf::Unicode) != 0) {
                // A Unicode event becomes a Packet key that carries its code unit in scan;
                // deliverKey hands that unit straight to an edit box.
                key.vk = vk::Packet;
                key.scan = e.scanCode;
            } else if ((e.flags & keyeventf::ScanCode) != 0) {
                // The vk is looked up in the foreground thread's layout when the event is sent,
                // not when it is processed, and only the low byte of the scan code is mapped while
                // the full value is kept.
                key.vk = d_.focusLayout().mapVirtualKey(e.scanCode & 0xFF, MapType::ScanToVkEx);
                key.scan = e.scanCode;
                key.extended = (e.flags & keyeventf::ExtendedKey) != 0;
            } else {
                key.vk = e.vk;
                key.scan = e.scanCode;
                key.extended = (e.flags & keyeventf::ExtendedKey) != 0;
            }
            d_.input_.push_back(key);
        }
        return events.size();
    }

    bool typesAltKeypadCodes() const override { return d_.altKeypadCodes_; }
    // Takes back queued injected keys that carry this extraInfo, rebuilding them as InputEvents in
    // queue order; typed keys and keys with other tags stay queued. A Packet key returns with vk 0
    // and the Unicode flag, which replaces the extended flag.
    std::vector<InputEvent> withdrawPending(std::uintptr_t extraInfo) override {
        std::vector<InputEvent> withdrawn;
        auto& queue = d_.input_;
        for (auto it = queue.begin(); it != queue.end();) {
            if (!it->injected || it->extraInfo != extraInfo) {
                ++it;
                continue;
            }
            const bool packet = it->vk == vk::Packet;
            const std::uint32_t flags = (it->up ? keyeventf::KeyUp : 0u) |
                                        (packet ? keyeventf::Unicode : it->extended ? keyeventf::ExtendedKey : 0u);
            withdrawn.push_back({static_cast<std::uint16_t>(packet ? 0 : it->vk), static_cast<std::uint16_t>(it->scan),
                                 flags, it->time, it->extraInfo});
            // erase hands back the next element, so the loop neither skips nor revisits one.
            it = queue.erase(it);
        }
        return withdrawn;
    }

private:
    SimDesktop& d_;
};

class SimDesktop::ClockImpl final : public Clock {
public:
    explicit ClockImpl(SimDesktop& d) : d_(d) {}
    // The clock moves only through advance, a process wait, or a send to a hung window timing out.
    std::uint64_t nowMs() const override { return d_.now_; }

private:
    SimDesktop& d_;
};

class SimDesktop::QueueImpl final : public MessageQueue {
public:
    explicit QueueImpl(SimDesktop& d) : d_(d) {}
    // There is one handler; a new one replaces the old, and dispatchToProgram copies it before
    // calling so a handler can replace itself mid-call.
    void setHandler(MessageHandler handler) override { d_.programHandler_ = std::move(handler); }
    void post(const Message& message) override {
        // programQueue_ is guarded by postMutex_ here, in removePending, stepOnce and
        // pendingMessages.
        std::lock_guard lock(d_.postMutex_);
        d_.programQueue_.push_back(message);
    }
    // Runs the handler at once and returns its answer, bypassing the queue; the answer is 0 when
    // no handler is set.
    std::intptr_t send(const Message& message) override { return d_.dispatchToProgram(message); }
    std::size_t removePending(std::uint32_t id) override {
        std::lock_guard lock(d_.postMutex_);
        // Returns how many queued messages with this id were dropped.
        return std::erase_if(d_.programQueue_, [id](const Message& m) { return m.id == id; });
    }
    // Fails only when timersFail_ is set. Intervals below 10 ms are raised to 10, so a 0 ms timer
    // first fires 10 ms later. Setting an existing id replaces it, restarting its period from now
    // and giving it a newer order, so among timers due in the same ms it fires after older ones.
    bool setTimer(std::uintptr_t id, std::chrono::milliseconds interval) override {
        if (d_.timersFail_) return false;
        interval = std::max(interval, kMinimumTimerInterval);
        d_.timers_[id] = Timer{interval, d_.now_ + static_cast<std::uint64_t>(interval.count()), ++d_.timerOrder_};
        return true;
    }
    void killTimer(std::uintptr_t id) override { d_.timers_.erase(id); }
    void dispatchFor(std::chrono::milliseconds duration) override {
        // whileWaiting_ runs first, before any queued work; advance then handles messages and
        // timers while moving the clock.
        if (d_.whileWaiting_) d_.whileWaiting_();
        d_.advance(duration);
    }

private:
    SimDesktop& d_;
};

class SimDesktop::ProcessesImpl final : public Processes {
public:
    explicit ProcessesImpl(SimDesktop& d) : d_(d) {}
    // Every request is recorded, even one that does not start. launchHandler_ decides the outcome,
    // with a default SimLaunch when none is set. A name without a slash is placed under /usr/bin/,
    // so "tool" gets "/usr/bin/tool"; an empty name never starts. With exitAfter, the process
    // counts as exited once the clock reaches launch time plus that many ms.
    std::optional<ProcessId> launch(const LaunchRequest& request) override {
        d_.launches_.push_back(request);
        const SimLaunch behaviour = d_.launchHandler_ ? d_.launchHandler_(request) : SimLaunch{};
        if (!behaviour.starts || request.program.empty()) return std::nullopt;
        std::string path = request.program;
        if (path.find('/') == std::string::npos) path = "/usr/bin/" + path;
        const ProcessId pid = d_.createProcess(path);
        ProcessRec& rec = d_.processes_[pid];
        rec.exitCode = behaviour.exitCode;
        if (behaviour.exitAfter) rec.exitAt = d_.now_ + static_cast<std::uint64_t>(behaviour.exitAfter->count());
        return pid;
    }
    // A blocking wait: the clock moves, but no message or timer is handled meanwhile.
    WaitOutcome wait(ProcessId process, std::chrono::milliseconds timeout) override {
        auto it = d_.processes_.find(process);
        // An unknown process fails with code -1, the same code a timeout reports.
        if (it == d_.processes_.end()) return {WaitResult::Failed, -1};
        ProcessRec& rec = it->second;
        if (d_.isExited(rec)) return {WaitResult::Exited, rec.exitCode};
        // A negative timeout counts as zero. With now 1000 and timeout 500, a process set to exit
        // at 1200 returns Exited with the clock at 1200, while one set to exit at 1600 returns
        // TimedOut with the clock at 1500.
        const std::uint64_t deadline = d_.now_ + static_cast<std::uint64_t>(std::max<std::int64_t>(0, timeout.count()));
        if (rec.exitAt && *rec.exitAt <= deadline) {
            d_.now_ = std::max(d_.now_, *rec.exitAt);
            return {WaitResult::Exited, rec.exitCode};
        }
        d_.now_ = deadline;
        return {WaitResult::TimedOut, -1};
    }

private:
    SimDesktop& d_;
};

class SimDesktop::WindowsImpl final : public Windows {
public:
    explicit WindowsImpl(SimDesktop& d) : d_(d) {}

    ProcessId currentProcess() const override { return d_.programProcess_; }
    ThreadId currentThread() const override { return d_.programThread_; }
    WindowId foregroundWindow() const override { return d_.foreground_; }
    // A focus id that names no live window reads as no window.
    WindowId focusWindowOfThread(ThreadId thread) const override {
        auto it = d_.threads_.find(thread);
        if (it == d_.threads_.end() || d_.window(it->second.focus) == nullptr) return kNoWindow;
        return it->second.focus;
    }
    // Any existing window succeeds, child windows included; activate brings its root to the
    // foreground and focuses the child.
    bool setForegroundWindow(WindowId window) override {
        if (d_.window(window) == nullptr) return false;
        d_.activate(window);
        return true;
    }
    bool exists(WindowId window) const override { return d_.window(window) != nullptr; }
    bool isVisible(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w != nullptr && w->desc.visible;
    }
    bool isEnabled(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w != nullptr && w->desc.enabled;
    }
    bool hasCaption(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w != nullptr && w->desc.hasCaption;
    }
    bool isNoActivate(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w != nullptr && w->desc.noActivate;
    }
    bool deliversWindowMessages() const override { return d_.windowMessages_; }
    bool isDesktopShell(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w != nullptr && w->desc.desktopShell;
    }
    WindowId rootWindow(WindowId window) const override { return d_.rootOf(window); }
    std::string className(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w == nullptr ? std::string() : w->desc.className;
    }
    ThreadId threadOf(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w == nullptr ? 0 : w->desc.thread;
    }
    // Follows window to thread to process; 0 when either link is missing.
    ProcessId processOf(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        if (w == nullptr) return 0;
        auto it = d_.threads_.find(w->desc.thread);
        return it == d_.threads_.end() ? 0 : it->second.process;
    }
    std::string executablePath(ProcessId process) const override {
        auto it = d_.processes_.find(process);
        return it == d_.processes_.end() ? std::string() : it->second.executable;
    }
    std::optional<Rect> windowRect(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        if (w == nullptr) return std::nullopt;
        return w->desc.rect;
    }
    // Shrinks the window rect by its frame margins on each side: rect 100,100,900,700 with margins
    // 7,0,7,7 gives 107,100,893,693.
    std::optional<Rect> visibleRect(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        if (w == nullptr) return std::nullopt;
        const Rect& r = w->desc.rect;
        const Rect& m = w->desc.frameMargins;
        return Rect{r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
    }
    ShowState showState(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        // An unknown window reads as Normal.
        return w == nullptr ? ShowState::Normal : w->show;
    }
    // The normal rect is saved only when leaving Normal, so going Maximized then Minimized then
    // Normal returns to the rect from before maximizing. Minimized keeps the current rect. Leaving
    // Minimized sends MinimizeEnd, and any new state other than Minimized sends LocationChange
    // even when the rect is unchanged.
    bool setShowState(WindowId window, ShowState state) override {
        WindowRec* w = d_.window(window);
        if (w == nullptr) return false;
        const ShowState old = w->show;
        if (old == state) return true;
        if (old == ShowState::Normal) w->restoreRect = w->desc.rect;
        w->show = state;
        if (state == ShowState::Maximized) {
            const Monitor* m = monitorOf(w->restoreRect);
            // With no monitors at all the rect stays as it is.
            if (m != nullptr) w->desc.rect = m->workArea;
        } else if (state == ShowState::Normal) {
            w->desc.rect = w->restoreRect;
        }
        if (old == ShowState::Minimized) d_.notify(WindowEvent::MinimizeEnd, window);
        if (state != ShowState::Minimized) d_.notify(WindowEvent::LocationChange, window);
        return true;
    }
    bool moveWindow(WindowId window, const Rect& rect) override {
        WindowRec* w = d_.window(window);
        if (w == nullptr) return false;
        // LocationChange fires only when the rect really changes; moving to the same rect still
        // succeeds.
        if (w->desc.rect != rect) {
            w->desc.rect = rect;
            d_.notify(WindowEvent::LocationChange, window);
        }
        return true;
    }
    std::vector<Monitor> monitors() const override { return d_.monitors_; }
    // Visible windows without a parent, most recently raised first; raised comes from raiseCount_,
    // which grows on each creation and activation, so no two windows share a value.
    std::vector<WindowId> topLevelWindows() const override {
        std::vector<std::pair<std::uint64_t, WindowId>> order;
        for (const auto& [id, rec] : d_.windows_) {
            if (rec.desc.parent == kNoWindow && rec.desc.visible) order.emplace_back(rec.raised, id);
        }
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<WindowId> windows;
        for (const auto& entry : order) windows.push_back(entry.second);
        return windows;
    }
    std::string windowTitle(WindowId window) const override {
        const WindowRec* w = d_.window(window);
        return w != nullptr ? w->title : std::string();
    }
    bool scrollWheel(int notches) override {
        // Turns are only recorded for tests to read; no window receives them.
        d_.wheelTurns_.push_back(notches);
        return true;
    }
    SubscriptionId subscribe(WindowEventCallback callback) override {
        // Window and mouse subscriptions draw ids from the same counter.
        const SubscriptionId id = d_.nextSubscription_++;
        d_.subscriptions_.emplace(id, std::move(callback));
        return id;
    }
    void unsubscribe(SubscriptionId id) override { d_.subscriptions_.erase(id); }
    SubscriptionId subscribeMouse(MouseEventCallback callback) override {
        const SubscriptionId id = d_.nextSubscription_++;
        d_.mouseSubscriptions_.emplace(id, std::move(callback));
        return id;
    }
    void unsubscribeMouse(SubscriptionId id) override { d_.mouseSubscriptions_.erase(id); }
    // Fails only for a missing window. For a window of the program's own thread the message joins
    // the program queue, where the target window is not kept; any other window gets it from
    // windowQueue_ when stepOnce reaches it. destroyWindow drops entries still queued for a
    // destroyed window.
    bool postMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        const WindowRec* w = d_.window(window);
        if (w == nullptr) return false;
        const Message m{message, wParam, lParam};
        if (w->desc.thread == d_.programThread_) {
            d_.queueService_->post(m);
        } else {
            d_.windowQueue_.emplace_back(window, m);
        }
        return true;
    }
    // A program-thread window runs the program handler directly. A hung window makes the call wait
    // out the whole timeout on the clock and return nothing; any other window gets the message at
    // once, ahead of anything already queued for it.
    std::optional<std::intptr_t> sendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                             std::intptr_t lParam, std::chrono::milliseconds timeout) override {
        WindowRec* w = d_.window(window);
        if (w == nullptr) return std::nullopt;
        const Message m{message, wParam, lParam};
        if (w->desc.thread == d_.programThread_) return d_.dispatchToProgram(m);
        if (w->hung) {
            d_.now_ += static_cast<std::uint64_t>(std::max<std::int64_t>(0, timeout.count()));
            return std::nullopt;
        }
        return d_.deliverWindowMessage(window, m);
    }

private:
    // The first monitor whose bounds overlap r, in list order; failing that the primary, then the
    // first; null only when there are no monitors.
    const Monitor* monitorOf(const Rect& r) const {
        for (const Monitor& m : d_.monitors_) {
            if (m.bounds.intersects(r)) return &m;
        }
        for (const Monitor& m : d_.monitors_) {
            if (m.primary) return &m;
        }
        return d_.monitors_.empty() ? nullptr : &d_.monitors_.front();
    }

    SimDesktop& d_;
};

// ---------------------------------------------------------------- desktop

SimDesktop::SimDesktop()
    : keyboardService_(std::make_unique<KeyboardImpl>(*this)),
      inputService_(std::make_unique<InputImpl>(*this)),
      windowsService_(std::make_unique<WindowsImpl>(*this)),
      queueService_(std::make_unique<QueueImpl>(*this)),
      clockService_(std::make_unique<ClockImpl>(*this)),
      processesService_(std::make_unique<ProcessesImpl>(*this)) {
    // The program under test gets its own process and a thread on the "us" layout, plus one
    // primary monitor whose work area is 40 px shorter than its bounds.
    programProcess_ = createProcess("/usr/bin/tessary");
    programThread_ = createThread(programProcess_, "us");
    monitors_.push_back(Monitor{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040}, true});
}

SimDesktop::~SimDesktop() = default;

Platform SimDesktop::platform() {
    // The returned interfaces are references into this desktop and stay valid only while it lives.
    return Platform{*keyboardService_, layouts_, *inputService_, *windowsService_, *queueService_,
                    *clockService_, clipboard_, *processesService_, shared_, keyStore_};
}

std::size_t SimDesktop::pendingMessages() const {
    std::lock_guard lock(postMutex_);
    // Timers that are not yet due do not count, so 0 does not mean nothing more will happen.
    return programQueue_.size() + windowQueue_.size() + input_.size();
}

void SimDesktop::advance(std::chrono::milliseconds duration) {
    // Negative durations count as zero. Work already queued runs first, at the current time.
    const std::uint64_t target = now_ + static_cast<std::uint64_t>(std::max<std::int64_t>(0, duration.count()));
    runUntilIdle();
    // Fires due timers one at a time, earliest due first and by setting order on ties, searching
    // again after each tick so timers set or killed by a handler are seen. With interval 100, due
    // 1100 and an advance of 350 from 1000, it fires at 1100, 1200 and 1300, then stops with the
    // timer due at 1400.
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        const std::uintptr_t id = next->first;
        Timer& timer = next->second;
        now_ = std::max(now_, timer.due);
        const auto interval = static_cast<std::uint64_t>(timer.interval.count());
        // Missed periods are not made up for: one tick, then the next one a period later.
        timer.due += interval;
        // If the clock was already past the due time, for example after a blocking wait, a timer
        // due at 1100 found with the clock at 1450 ticks once at 1450 and is next due at 1550, not
        // 1200.
        if (timer.due <= now_) timer.due = now_ + interval;
        // The tick goes straight to the program handler rather than through the program queue.
        dispatchToProgram(Message{WM_TIMER, id, 0});
        runUntilIdle();
    }
    now_ = std::max(now_, target);
    runUntilIdle();
}

// True when the queues emptied, false when the step cap ran out with work still queued. Neither
// the clock nor any timer moves here.
bool SimDesktop::runUntilIdle() {
    for (std::size_t steps = 0; steps < kMaxStepsPerRun; ++steps) {
        if (!stepOnce()) return true;
    }
    return false;
}

// Checks the condition before each step and once more after the queues empty; false when the cap
// runs out or the queues empty with the condition still false.
bool SimDesktop::runUntil(const std::function<bool()>& condition) {
    for (std::size_t steps = 0; steps < kMaxStepsPerRun; ++steps) {
        if (condition()) return true;
        if (!stepOnce()) return condition();
    }
    return false;
}

bool SimDesktop::stepOnce() {
    // Keys outrank posted messages, which outrank cross-thread window messages, so a key queued by
    // a handler is processed before any message already waiting.
    if (!input_.empty()) {
        const PendingKey key = input_.front();
        input_.pop_front();
        processKey(key);
        return true;
    }
    std::optional<Message> programMessage;
    {
        // The message is taken under the lock but dispatched after it is released, so a handler
        // that posts does not lock the non-recursive mutex a second time.
        std::lock_guard lock(postMutex_);
        if (!programQueue_.empty()) {
            programMessage = programQueue_.front();
            programQueue_.pop_front();
        }
    }
    if (programMessage) {
        dispatchToProgram(*programMessage);
        return true;
    }
    if (!windowQueue_.empty()) {
        // Copied out before popping, because delivery may add or erase window queue entries.
        const auto [target, message] = windowQueue_.front();
        windowQueue_.pop_front();
        deliverWindowMessage(target, message);
        return true;
    }
    return false;
}

std::intptr_t SimDesktop::dispatchToProgram(const Message& message) {
    // Without a handler the message is dropped and 0 is returned.
    if (!programHandler_) return 0;
    // A copy: the handler may replace itself.
    const MessageHandler handler = programHandler_;
    return handler(message);
}

// Ids step by 4 from nextProcess_ and are never reused.
ProcessId SimDesktop::createProcess(std::string executablePath) {
    const ProcessId id = nextProcess_;
    nextProcess_ += 4;
    processes_[id] = ProcessRec{std::move(executablePath), false, 0, std::nullopt};
    return id;
}

ThreadId SimDesktop::createThread(ProcessId process, std::string_view layoutName) {
    // Throws for an unknown process; setThreadLayout throws for an unknown layout name.
    if (processes_.count(process) == 0) throw std::invalid_argument("no such simulated process");
    const ThreadId id = nextThread_;
    nextThread_ += 4;
    threads_[id] = ThreadRec{process, kNoWindow};
    setThreadLayout(id, layoutName);
    return id;
}

void SimDesktop::setThreadLayout(ThreadId thread, std::string_view layoutName) {
    const SimLayout* layout = layouts_.findByName(layoutName);
    if (layout == nullptr) throw std::invalid_argument("unknown simulated layout");
    layouts_.setThreadLayout(thread, layout->id());
}

WindowId SimDesktop::createWindow(const WindowSpec& desc) {
    // Thread and parent are checked before an id is taken, so a failed call uses no id.
    if (threads_.count(desc.thread) == 0) throw std::invalid_argument("no such simulated thread");
    if (desc.parent != kNoWindow && window(desc.parent) == nullptr) {
        throw std::invalid_argument("no such parent window");
    }
    const WindowId id = nextWindow_;
    nextWindow_ += 2;
    WindowRec rec;
    rec.desc = desc;
    rec.restoreRect = desc.rect;
    // A new window is raised above all others but is neither activated nor focused.
    rec.raised = ++raiseCount_;
    // An edit box works on this desktop's clipboard_, so copy and paste between edit boxes and the
    // program share one content.
    if (desc.editBox) rec.edit = std::make_unique<SimEditBox>(clipboard_);
    windows_.emplace(id, std::move(rec));
    return id;
}

// Builds a process, a thread, a top window of the given class and an "Edit" child with an edit
// box. The child becomes the thread's focus directly, with no Focus event, and the client does not
// become the foreground window.
SimClient SimDesktop::createTextClient(std::string executablePath, std::string className,
                                       std::string_view layoutName) {
    SimClient client;
    client.process = createProcess(std::move(executablePath));
    client.thread = createThread(client.process, layoutName);
    WindowSpec top;
    top.thread = client.thread;
    top.className = std::move(className);
    client.top = createWindow(top);
    WindowSpec edit;
    edit.thread = client.thread;
    edit.className = "Edit";
    edit.parent = client.top;
    edit.rect = Rect{110, 140, 890, 690};
    edit.hasCaption = false;
    edit.editBox = true;
    client.edit = createWindow(edit);
    threads_[client.thread].focus = client.edit;
    return client;
}

void SimDesktop::destroyWindow(WindowId id) {
    if (window(id) == nullptr) return;
    // Children are gathered first because the recursive calls erase from windows_, which would
    // break iteration over it; each child sends its own Destroy before the parent's.
    std::vector<WindowId> children;
    for (const auto& [child, rec] : windows_) {
        if (rec.desc.parent == id) children.push_back(child);
    }
    for (WindowId child : children) destroyWindow(child);
    const ThreadId thread = windows_[id].desc.thread;
    windows_.erase(id);
    std::erase_if(windowQueue_, [id](const auto& entry) { return entry.first == id; });
    // Focus and foreground pointing at the window are cleared without Focus or Foreground events.
    if (auto it = threads_.find(thread); it != threads_.end() && it->second.focus == id) it->second.focus = kNoWindow;
    if (foreground_ == id) foreground_ = kNoWindow;
    notify(WindowEvent::Destroy, id);
}

// An unknown process is ignored. Only top-level windows of its threads are destroyed here, their
// children going with them; the threads stay recorded.
void SimDesktop::endProcess(ProcessId process, int exitCode) {
    auto it = processes_.find(process);
    if (it == processes_.end()) return;
    std::vector<WindowId> tops;
    for (const auto& [id, rec] : windows_) {
        auto thread = threads_.find(rec.desc.thread);
        if (rec.desc.parent == kNoWindow && thread != threads_.end() && thread->second.process == process) {
            tops.push_back(id);
        }
    }
    for (WindowId id : tops) destroyWindow(id);
    it->second.ended = true;
    it->second.exitCode = exitCode;
}

bool SimDesktop::isExited(const ProcessRec& process) const {
    // A process with a scheduled exit counts as exited as soon as the clock reaches that time,
    // with no event.
    return process.ended || (process.exitAt && *process.exitAt <= now_);
}

bool SimDesktop::isRunning(ProcessId process) const {
    auto it = processes_.find(process);
    return it != processes_.end() && !isExited(it->second);
}

void SimDesktop::setTitle(WindowId id, std::string titleUtf8) {
    if (WindowRec* w = window(id)) w->title = std::move(titleUtf8);
}

// Activating a child brings its root forward and focuses that child. Activating the root itself
// restores the thread's remembered focus child when it lies under the same root, else focuses the
// root. Focus fires whenever the foreground changes, even if the focus child stays the same.
void SimDesktop::activate(WindowId id) {
    WindowRec* w = window(id);
    if (w == nullptr) return;
    const WindowId root = rootOf(id);
    WindowRec* top = window(root);
    ThreadRec& thread = threads_[w->desc.thread];
    WindowId focus = id;
    // Activating a top-level window gives the focus back to the child that last had it.
    if (id == root && thread.focus != kNoWindow && rootOf(thread.focus) == root) focus = thread.focus;
    const bool foregroundChanged = foreground_ != root;
    const bool focusChanged = thread.focus != focus || foregroundChanged;
    if (top->show == ShowState::Minimized) {
        // Restoring a minimized root first sends MinimizeEnd and LocationChange, so those arrive
        // before Foreground and Focus.
        windowsService_->setShowState(root, ShowState::Normal);
    }
    foreground_ = root;
    top->raised = ++raiseCount_;
    thread.focus = focus;
    if (foregroundChanged) notify(WindowEvent::Foreground, root);
    if (focusChanged) notify(WindowEvent::Focus, focus);
}

// Changes the owning thread's focus without raising anything; Focus fires only when that thread
// owns the foreground window, so focus moved in a background thread stays silent until activation.
void SimDesktop::setFocus(WindowId id) {
    WindowRec* w = window(id);
    if (w == nullptr) return;
    ThreadRec& thread = threads_[w->desc.thread];
    if (thread.focus == id) return;
    thread.focus = id;
    if (foreground_ != kNoWindow && window(foreground_)->desc.thread == w->desc.thread) {
        notify(WindowEvent::Focus, id);
    }
}

// Wraps the move in MoveSizeStart and MoveSizeEnd; LocationChange fires between them only if the
// rect differs.
void SimDesktop::userMoveWindow(WindowId id, const Rect& rect) {
    if (window(id) == nullptr) return;
    notify(WindowEvent::MoveSizeStart, id);
    windowsService_->moveWindow(id, rect);
    notify(WindowEvent::MoveSizeEnd, id);
}

// Activates unless the window or its root is no-activate, then reports a left press and release at
// the window's top-left corner to mouse subscribers. Nothing is queued and no edit box sees the
// click.
void SimDesktop::click(WindowId id) {
    WindowRec* w = window(id);
    if (w == nullptr) return;
    const WindowRec* top = window(rootOf(id));
    if (!w->desc.noActivate && top != nullptr && !top->desc.noActivate) activate(id);
    for (const bool pressed : {true, false}) notifyMouse({MouseButton::Left, pressed, id, w->desc.rect.left, w->desc.rect.top});
}

void SimDesktop::setVisible(WindowId id, bool visible) {
    if (WindowRec* w = window(id)) w->desc.visible = visible;
}

void SimDesktop::setEnabled(WindowId id, bool enabled) {
    if (WindowRec* w = window(id)) w->desc.enabled = enabled;
}

SimEditBox* SimDesktop::editBox(WindowId id) {
    WindowRec* w = window(id);
    return w == nullptr ? nullptr : w->edit.get();
}

// Unknown windows get a static empty list; a returned list is only valid while the window record
// exists.
const std::vector<KeyEvent>& SimDesktop::keysReceived(WindowId id) const {
    static const std::vector<KeyEvent> none;
    const WindowRec* w = window(id);
    return w == nullptr ? none : w->keys;
}

const std::vector<Message>& SimDesktop::messagesReceived(WindowId id) const {
    static const std::vector<Message> none;
    const WindowRec* w = window(id);
    return w == nullptr ? none : w->messages;
}

void SimDesktop::setWindowHandler(WindowId id, WindowMessageHandler handler) {
    if (WindowRec* w = window(id)) w->handler = std::move(handler);
}

// Hung affects only sendMessage; posted messages still reach the window through windowQueue_.
void SimDesktop::setHung(WindowId id, bool hung) {
    if (WindowRec* w = window(id)) w->hung = hung;
}

// The window keys go to: the foreground thread's focus window if it still exists, else the
// foreground window itself, and none when nothing is in the foreground.
WindowId SimDesktop::focusWindow() const {
    const WindowRec* top = window(foreground_);
    if (top == nullptr) return kNoWindow;
    auto it = threads_.find(top->desc.thread);
    if (it != threads_.end() && window(it->second.focus) != nullptr) return it->second.focus;
    return foreground_;
}

SimDesktop::WindowRec* SimDesktop::window(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

const SimDesktop::WindowRec* SimDesktop::window(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

// Follows parent links to the top; kNoWindow if any link on the way is missing.
WindowId SimDesktop::rootOf(WindowId id) const {
    const WindowRec* w = window(id);
    if (w == nullptr) return kNoWindow;
    while (w->desc.parent != kNoWindow) {
        id = w->desc.parent;
        w = window(id);
        if (w == nullptr) return kNoWindow;
    }
    return id;
}

void SimDesktop::notify(WindowEvent event, WindowId id) {
    // A copy: a callback may subscribe or unsubscribe.
    const auto subscriptions = subscriptions_;
    // Callbacks removed during the loop are skipped; ones added during it are first called for the
    // next event.
    for (const auto& [subscription, callback] : subscriptions) {
        if (subscriptions_.count(subscription) != 0) callback(event, id);
    }
}

void SimDesktop::notifyMouse(const MouseButtonEvent& event) {
    // Copied for the same reason as in notify, with the same skip for removed callbacks.
    const auto subscriptions = mouseSubscriptions_;
    for (const auto& [subscription, callback] : subscriptions) {
        if (mouseSubscriptions_.count(subscription) != 0) callback(event);
    }
}

const SimLayout& SimDesktop::layoutOfThread(ThreadId thread) const {
    const SimLayout* layout = layouts_.find(layouts_.layoutOfThread(thread));
    // A thread without a known layout falls back to kLayoutUs.
    if (layout == nullptr) layout = layouts_.find(kLayoutUs);
    return *layout;
}

const SimLayout& SimDesktop::focusLayout() const {
    const WindowRec* top = window(foreground_);
    // With no foreground window the program's own thread layout is used.
    return layoutOfThread(top == nullptr ? programThread_ : top->desc.thread);
}

Modifiers SimDesktop::modifiers() const {
    // Generic entries, so either side of each modifier counts.
    return Modifiers{keyDown(vk::Shift), keyDown(vk::Control), keyDown(vk::Menu)};
}

// ---------------------------------------------------------------- keys

void SimDesktop::queueKey(std::uint32_t vk, KeyDirection direction) { pushKey(vk, direction == KeyDirection::Up); }

// Scan code and extended flag come from the foreground layout at push time. Generic modifiers
// become their left key so updateKeyState records a side. The key is only queued; the caller
// decides when to run.
void SimDesktop::pushKey(std::uint32_t vk, bool up) {
    const SimLayout& layout = focusLayout();
    if (vk == vk::Shift) vk = vk::LShift;
    if (vk == vk::Control) vk = vk::LControl;
    if (vk == vk::Menu) vk = vk::LMenu;
    // On an AltGr layout right Alt is preceded by a left Control event, on press and on release,
    // so Control reads down while AltGr is held.
    if (vk == vk::RMenu && layout.hasAltGr()) {
        input_.push_back(PendingKey{vk::LControl, kAltGrControlScan, up, false, false,
                                    static_cast<std::uint32_t>(now_), 0});
    }
    input_.push_back(PendingKey{vk, layout.mapVirtualKey(vk, MapType::VkToScan), up, layout.isExtendedKey(vk),
                                false, static_cast<std::uint32_t>(now_), 0});
}

void SimDesktop::typeKey(std::uint32_t vk, KeyDirection direction) {
    pushKey(vk, direction == KeyDirection::Up);
    runUntilIdle();
}

void SimDesktop::tapKey(std::uint32_t vk) {
    pushKey(vk, false);
    pushKey(vk, true);
    runUntilIdle();
}

// Presses in order and releases in reverse: {Control, Shift, 'A'} gives Control, Shift, A down,
// then A, Shift, Control up.
void SimDesktop::typeChord(std::initializer_list<std::uint32_t> keys) {
    for (std::uint32_t key : keys) pushKey(key, false);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) pushKey(*it, true);
    runUntilIdle();
}

// Takes a vk in the low byte and shift-state bits above it. Ctrl plus Alt means AltGr: right Alt
// on a layout that has it, else left Control and left Alt. Modifiers press in order and release in
// reverse around one tap of the key; nothing runs until the caller does.
void SimDesktop::pushModifiedKey(int keyAndShiftState) {
    const auto key = static_cast<std::uint32_t>(keyAndShiftState & 0xFF);
    const int shiftState = keyAndShiftState >> 8;
    const bool altGr = (shiftState & (shiftstate::Ctrl | shiftstate::Alt)) == (shiftstate::Ctrl | shiftstate::Alt);
    std::vector<std::uint32_t> mods;
    if (altGr) {
        if (focusLayout().hasAltGr()) mods.push_back(vk::RMenu);
        else mods.insert(mods.end(), {vk::LControl, vk::LMenu});
    } else if ((shiftState & shiftstate::Ctrl) != 0) {
        mods.push_back(vk::LControl);
    }
    if ((shiftState & shiftstate::Shift) != 0) mods.push_back(vk::LShift);
    for (std::uint32_t m : mods) pushKey(m, false);
    pushKey(key, false);
    pushKey(key, true);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) pushKey(*it, true);
}

// Types each code point through the foreground layout, looked up again for every character since
// earlier keys may move focus. A newline is typed as a carriage return. Each character's keys run
// to idle before the next is pushed.
bool SimDesktop::typeText(std::string_view utf8) {
    bool all = true;
    for (char32_t ch : utf8ToU32(utf8)) {
        const SimLayout& layout = focusLayout();
        if (ch == U'\n') ch = U'\r';
        int key = layout.keyForChar(ch);
        // With Caps Lock on, letters need the opposite Shift.
        auto adjustForCaps = [&](int k) {
            // Applies only when Caps Lock is toggled, to a key needing no modifier but Shift that
            // produces a character. Translating with only Caps toggled shows whether Caps changes
            // that key: it does for letters, so 'A', Shift+A, is typed as plain A, while a digit
            // keeps its Shift state.
            if (k >= 0 && (keyState_[vk::Capital] & kKeyToggledBit) != 0 && ((k >> 8) & ~shiftstate::Shift) == 0 &&
                layout.mapVirtualKey(static_cast<std::uint32_t>(k & 0xFF), MapType::VkToChar) != 0) {
                const std::uint32_t vkCode = static_cast<std::uint32_t>(k & 0xFF);
                KeyboardState plain{};
                DeadKeyState scratch;
                plain[vk::Capital] = kKeyToggledBit;
                const KeyTranslation t = layout.translate(vkCode, 0, plain, scratch);
                if (t.count == 1 && t.chars[0] != layout.translate(vkCode, 0, KeyboardState{}, scratch).chars[0]) {
                    k ^= shiftstate::Shift << 8;
                }
            }
            return k;
        };
        if (key >= 0) {
            pushModifiedKey(adjustForCaps(key));
            // A dead key alone types its accent when Space follows.
            if (layout.isDeadChar(ch)) pushModifiedKey(static_cast<int>(vk::Space));
        } else if (auto parts = layout.decompose(ch)) {
            pushModifiedKey(layout.keyForChar(parts->first));
            pushModifiedKey(adjustForCaps(layout.keyForChar(parts->second)));
        } else {
            // A character with neither a key nor a decomposition is skipped; the rest are still
            // typed and the result becomes false.
            all = false;
            continue;
        }
        runUntilIdle();
    }
    return all;
}

// Sets the toggle bit directly, with no key event and no hook call.
void SimDesktop::setToggled(std::uint32_t vk, bool on) {
    auto& byte = keyState_[vk & 0xFF];
    byte = static_cast<std::uint8_t>(on ? (byte | kKeyToggledBit) : (byte & ~kKeyToggledBit));
}

void SimDesktop::processKey(const PendingKey& key) {
    KeyEvent event;
    event.vk = key.vk;
    event.scanCode = key.scan;
    event.time = key.time;
    event.extraInfo = key.extraInfo;
    // Modifier state is read before this key is applied, as a hook would see it.
    const bool ctrl = keyDown(vk::Control);
    const bool altBefore = keyDown(vk::Menu);
    const bool altDown = isAltKey(key.vk) ? !key.up : altBefore;
    // A system message when Alt is involved without Control, or for the key nine codes past F1
    // without Alt: left Alt pressed alone gives SysKeyDown, while a letter typed with Control and
    // Alt held gives plain KeyDown.
    const bool system = ((isAltKey(key.vk) || altBefore) && !ctrl) || (key.vk == vk::F1 + 9 && !altBefore);
    event.flags = (key.extended ? keyflag::Extended : 0u) | (key.injected ? keyflag::Injected : 0u) |
                  (altDown ? keyflag::AltDown : 0u) | (key.up ? keyflag::Up : 0u);
    event.message = key.up ? (system ? keymsg::SysKeyUp : keymsg::KeyUp)
                           : (system ? keymsg::SysKeyDown : keymsg::KeyDown);

    // Newest hook first; a hook may install or remove hooks while it runs.
    std::vector<HookId> order;
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) order.push_back(it->first);
    for (HookId id : order) {
        // Each id is looked up again, so a hook removed by an earlier one is skipped, and one
        // added during dispatch is not called for this key.
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const auto& h) { return h.first == id; });
        if (it == hooks_.end()) continue;
        const HookProc proc = it->second;
        const HookResult result = proc(event);
        // Swallow ends the key entirely, leaving key state untouched; Deliver skips the older
        // hooks but still delivers.
        if (result == HookResult::Swallow) return;
        if (result == HookResult::Deliver) break;
    }
    // Key state changes only after all hooks ran, so hooks read the state from before this key.
    updateKeyState(event);
    deliverKey(event);
}

// Packet keys leave state alone. A generic code gets a side from its scan code, 0x36 being taken
// as right Shift, or from the extended flag, and the generic entries are then set down while
// either side is down.
void SimDesktop::updateKeyState(const KeyEvent& event) {
    if (event.vk == vk::Packet) return;
    std::uint32_t sided = event.vk;
    if (sided == vk::Shift) sided = (event.scanCode & 0xFF) == 0x36 ? vk::RShift : vk::LShift;
    if (sided == vk::Control) sided = event.isExtended() ? vk::RControl : vk::LControl;
    if (sided == vk::Menu) sided = event.isExtended() ? vk::RMenu : vk::LMenu;
    auto& byte = keyState_[sided & 0xFF];
    const bool wasDown = (byte & kKeyDownBit) != 0;
    if (event.isKeyDown()) {
        byte |= kKeyDownBit;
        // Lock keys flip their toggle bit only on a fresh press, so auto-repeated downs do not
        // flip it again.
        if (!wasDown && (sided == vk::Capital || sided == vk::NumLock || sided == vk::Scroll)) byte ^= kKeyToggledBit;
    } else {
        byte = static_cast<std::uint8_t>(byte & ~kKeyDownBit);
    }
    auto generic = [&](std::uint32_t g, std::uint32_t l, std::uint32_t r) {
        const bool down = ((keyState_[l] | keyState_[r]) & kKeyDownBit) != 0;
        keyState_[g] = static_cast<std::uint8_t>(down ? (keyState_[g] | kKeyDownBit) : (keyState_[g] & ~kKeyDownBit));
    };
    generic(vk::Shift, vk::LShift, vk::RShift);
    generic(vk::Control, vk::LControl, vk::RControl);
    generic(vk::Menu, vk::LMenu, vk::RMenu);
}

// Every key, up or down, is recorded on the focus window, but only downs reach its edit box.
void SimDesktop::deliverKey(const KeyEvent& event) {
    const WindowId target = focusWindow();
    WindowRec* w = window(target);
    if (w == nullptr) return;
    w->keys.push_back(event);
    if (!w->edit || !event.isKeyDown()) return;
    if (event.vk == vk::Packet) {
        w->edit->characterUnit(static_cast<char16_t>(event.scanCode & 0xFFFF));
        return;
    }
    const SimLayout& layout = layoutOfThread(w->desc.thread);
    // Translated with the window's thread layout and the global key state; the edit box's dead-key
    // state carries an accent from one key to the next.
    const KeyTranslation t = layout.translate(event.vk, event.scanCode & 0xFF, keyState_, w->edit->deadKeys());
    w->edit->keyDown(event.vk, modifiers(), t);
}

// Records the message, then a test handler answers first, and any value from it ends handling. A
// window without an edit box answers 0. An edit box handles characters, key downs, commands, which
// answer 1 when run, and copy, cut and paste; other ids answer 0.
std::optional<std::intptr_t> SimDesktop::deliverWindowMessage(WindowId target, const Message& message) {
    WindowRec* w = window(target);
    if (w == nullptr) return std::nullopt;
    w->messages.push_back(message);
    if (w->handler) {
        const WindowMessageHandler handler = w->handler;
        if (auto answer = handler(message)) return answer;
    }
    if (!w->edit) return 0;
    SimEditBox& edit = *w->edit;
    switch (message.id) {
        // Only the low 16 bits are used, as one UTF-16 code unit.
        case wm::Char: edit.characterUnit(static_cast<char16_t>(message.wParam & 0xFFFF)); return 0;
        case wm::KeyDown: {
            // As the client's message loop would: the key is translated with the current key state.
            const auto vkCode = static_cast<std::uint32_t>(message.wParam & 0xFF);
            const SimLayout& layout = layoutOfThread(w->desc.thread);
            const KeyTranslation t = layout.translate(vkCode, layout.mapVirtualKey(vkCode, MapType::VkToScan), keyState_,
                                                      edit.deadKeys());
            edit.keyDown(vkCode, modifiers(), t);
            return 0;
        }
        case wm::Command: return edit.runCommand(static_cast<std::uint32_t>(message.wParam & 0xFFFF)) ? 1 : 0;
        case wm::Copy: edit.copy(); return 0;
        case wm::Cut: edit.cut(); return 0;
        case wm::Paste: edit.paste(); return 0;
        default: return 0;
    }
}

}  // namespace tes::platform::sim
