// The client-process watch posts WM_CLIENT_THREAD_ENDED when the client's program ends: on a timer
// of the simulated desktop, and with a pidfd for real processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "host/tracking/ProcessWatch.h"
#include "platform/sim/SimDesktop.h"

namespace tes::tracking {
namespace {

using namespace std::chrono_literals;
using platform::Message;
using platform::sim::SimDesktop;

TEST(PollingProcessWatch, PostsTheThreadWhenTheProcessEnds) {
    SimDesktop desk;
    platform::Platform p = desk.platform();
    // The watch asks the simulated desktop whether a process still runs.
    PollingProcessWatch watch(p.messages, [&](platform::ProcessId pid) { return desk.isRunning(pid); });
    std::vector<Message> posted;
    p.messages.setHandler([&](const Message& m) -> std::intptr_t {
        // Timer messages the watch claims as its own are not recorded, so `posted` holds only what
        // the watch posts.
        if (m.id == platform::WM_TIMER && watch.onTimer(m.wParam)) return 0;
        posted.push_back(m);
        return 0;
    });

    const platform::ProcessId first = desk.createProcess("/usr/bin/first");
    const platform::ProcessId second = desk.createProcess("/usr/bin/second");
    // 2222 is the value expected back as wParam when the process ends; while the process runs for
    // 2 s nothing is posted.
    watch.watch(first, 2222);
    desk.advance(2s);
    EXPECT_TRUE(posted.empty());

    // Watching another client forgets the first one.
    watch.watch(second, 3333);
    desk.endProcess(first);
    desk.advance(2s);
    EXPECT_TRUE(posted.empty());

    desk.endProcess(second);
    // The end of the watched process must be noticed within 600 ms of simulated time, and reported
    // with the second watch's 3333.
    desk.advance(600ms);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, platform::WM_CLIENT_THREAD_ENDED);
    EXPECT_EQ(posted[0].wParam, 3333u);
    EXPECT_FALSE(desk.hasTimer(PollingProcessWatch::timerId)) << "a process ends once";

    // Watching process 0 with value 0 must post nothing in the following 2 s.
    watch.watch(0, 0);
    desk.advance(2s);
    EXPECT_EQ(posted.size(), 1u);
}

// A queue that other threads post to; the test waits for their messages.
class WaitingQueue final : public platform::MessageQueue {
public:
    // Only post does anything; every other operation is a no-op returning 0 or false, so this
    // queue can only receive posts from the watch thread.
    void setHandler(platform::MessageHandler) override {}
    void post(const Message& message) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(message);
        changed_.notify_all();
    }
    std::intptr_t send(const Message&) override { return 0; }
    std::size_t removePending(std::uint32_t) override { return 0; }
    bool setTimer(std::uintptr_t, std::chrono::milliseconds) override { return false; }
    void killTimer(std::uintptr_t) override {}
    void dispatchFor(std::chrono::milliseconds) override {}

    // Waits until that many messages arrived (or a generous limit passed on a slow machine).
    std::vector<Message> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The predicate form returns once enough messages arrived or after 10 s, and returns
        // everything posted so far, so a missing or extra message shows up in the size check.
        changed_.wait_for(lock, 10s, [&] { return posted_.size() >= count; });
        return posted_;
    }
    // Snapshot of what was posted, without waiting.
    std::vector<Message> now() {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Message> posted_;
};

// The child blocks in pause until a signal ends it; _exit keeps the child from running the
// parent's exit handlers. Fork failure returns -1, which the callers assert against.
pid_t startChild() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    return child;
}

TEST(PidfdProcessWatch, PostsWhenARealProcessEnds) {
    WaitingQueue queue;
    PidfdProcessWatch watch(queue);
    ASSERT_TRUE(watch.running());

    const pid_t first = startChild();
    const pid_t second = startChild();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    watch.watch(static_cast<platform::ProcessId>(first), 41);
    watch.watch(static_cast<platform::ProcessId>(second), 42);

    // The first is no longer watched: its end says nothing.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ::kill(second, SIGKILL);
    const std::vector<Message> posted = queue.waitFor(1);
    ::waitpid(second, nullptr, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, platform::WM_CLIENT_THREAD_ENDED);
    EXPECT_EQ(posted[0].wParam, 42u);
}

TEST(PidfdProcessWatch, AProcessAlreadyGoneIsReportedAtOnce) {
    WaitingQueue queue;
    PidfdProcessWatch watch(queue);
    // The child exits and is reaped before it is watched, and the watch must still post its value
    // 7.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    watch.watch(static_cast<platform::ProcessId>(child), 7);
    const std::vector<Message> posted = queue.waitFor(1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 7u);
}

TEST(PidfdProcessWatch, StopsWithoutWaitingForTheProcess) {
    WaitingQueue queue;
    const pid_t child = startChild();
    ASSERT_GT(child, 0);
    {
        // The watch is destroyed at the end of this block while the child is still paused, so it
        // must end without the child ending and post nothing.
        PidfdProcessWatch watch(queue);
        watch.watch(static_cast<platform::ProcessId>(child), 9);
    }  // the destructor ends the thread while the child still runs
    EXPECT_TRUE(queue.now().empty());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // processIsRunning is true for this test process and false for the reaped child.
    EXPECT_TRUE(processIsRunning(static_cast<platform::ProcessId>(::getpid())));
    EXPECT_FALSE(processIsRunning(static_cast<platform::ProcessId>(child)));
}

}  // namespace
}  // namespace tes::tracking
