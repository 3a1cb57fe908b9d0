#pragma once
// The client-process watch: tells the main window when the client's program has ended, so that the
// shared client context stops naming it. It posts WM_CLIENT_THREAD_ENDED (wParam: the client thread
// it was given) to the main-thread queue and never blocks the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Messages.h"
#include "platform/Types.h"

namespace tes::tracking {

class ClientProcessWatch {
public:
    virtual ~ClientProcessWatch() = default;
    // Watches this process from now on, in place of any other; process 0 stops watching.
    virtual void watch(platform::ProcessId process, platform::ThreadId thread) = 0;
    // Timers of the main-thread queue that are the watch's own (true when it took the tick).
    virtual bool onTimer(std::uintptr_t /*timerId*/) { return false; }
};

// Watches nothing.
class NoProcessWatch final : public ClientProcessWatch {
public:
    void watch(platform::ProcessId, platform::ThreadId) override {}
};

// Asks a predicate on a main-thread timer whether the process still runs. For desktops that offer
// nothing better (and the simulated one, whose processes only the test knows).
class PollingProcessWatch final : public ClientProcessWatch {
public:
    using runningT = std::function<bool(platform::ProcessId)>;
    static constexpr std::uintptr_t timerId = 0x7A24;

    PollingProcessWatch(platform::MessageQueue& queue, runningT isRunning,
                        std::chrono::milliseconds interval = std::chrono::milliseconds(500));
    ~PollingProcessWatch() override;
    PollingProcessWatch(const PollingProcessWatch&) = delete;
    PollingProcessWatch& operator=(const PollingProcessWatch&) = delete;

    void watch(platform::ProcessId process, platform::ThreadId thread) override;
    bool onTimer(std::uintptr_t timerId) override;

private:
    platform::MessageQueue& queue_;
    runningT isRunning_;
    std::chrono::milliseconds interval_;
    platform::ProcessId process_ = 0;
    platform::ThreadId thread_ = 0;
};

// Linux: a thread of its own waits on a process file descriptor (pidfd) of the client, which becomes
// readable when the process ends; a new client is handed over under a lock and the thread woken
// through an eventfd. Where pidfds are not available it checks the process every 250 ms instead.
class PidfdProcessWatch final : public ClientProcessWatch {
public:
    explicit PidfdProcessWatch(platform::MessageQueue& queue);
    ~PidfdProcessWatch() override;
    PidfdProcessWatch(const PidfdProcessWatch&) = delete;
    PidfdProcessWatch& operator=(const PidfdProcessWatch&) = delete;

    // False when the thread or its wake-up descriptor could not be created (nothing is watched).
    bool running() const { return thread_.joinable(); }
    void watch(platform::ProcessId process, platform::ThreadId thread) override;

private:
    void run();
    void wake();

    platform::MessageQueue& queue_;
    int wakeFd_ = -1;
    std::mutex mutex_;
    bool stopping_ = false;
    bool handedOver_ = false;
    platform::ProcessId handedProcess_ = 0;
    platform::ThreadId handedThread_ = 0;
    std::thread thread_;
};

// Whether a process of this machine still runs (signal 0; another user's process counts as running).
bool processIsRunning(platform::ProcessId process);

}  // namespace tes::tracking
