/*
 * Two ways of noticing that the client's process has ended; both end in a single
 * WM_CLIENT_THREAD_ENDED post that carries the thread handed to watch(). PollingProcessWatch keeps
 * its state on the main thread and is driven by ticks of its own timer on the main-thread queue,
 * which the owner must route to onTimer(). PidfdProcessWatch moves the work to a thread of its
 * own. watch() leaves the new process in members under mutex_ and bumps an eventfd, and run()
 * picks it up and waits on the process's pidfd, or polls processIsRunning every 250 ms when no
 * pidfd can be opened. After an end is posted, neither watch reports again until watch() is given
 * a process anew.
 */
#include "host/tracking/ProcessWatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tes::tracking {

using platform::Message;
using platform::WM_CLIENT_THREAD_ENDED;

// Process 0 is never running, so a watch given 0 has nothing to check.
bool processIsRunning(platform::ProcessId process) {
    if (process == 0) return false;
    // Signal 0 sends nothing; kill only reports whether the process could be signalled.
    if (::kill(static_cast<pid_t>(process), 0) == 0) return true;
    // EPERM means the process exists but belongs to someone else; ESRCH and any other error read
    // as ended.
    return errno == EPERM;
}

// ---------------------------------------------------------------- polling

PollingProcessWatch::PollingProcessWatch(platform::MessageQueue& queue, runningT isRunning,
                                         std::chrono::milliseconds interval)
    : queue_(queue), isRunning_(std::move(isRunning)), interval_(interval) {}

PollingProcessWatch::~PollingProcessWatch() {
    // With process_ 0 the timer is already gone: watch(0), a failed setTimer and a reported end
    // all kill it or never start it.
    if (process_ != 0) queue_.killTimer(timerId);
}

void PollingProcessWatch::watch(platform::ProcessId process, platform::ThreadId thread) {
    process_ = process;
    thread_ = thread;
    if (process_ == 0) {
        queue_.killTimer(timerId);
        return;
    }
    // When the timer cannot be set, process_ goes back to 0 so that nothing claims to be watched
    // and the destructor kills no timer.
    if (!queue_.setTimer(timerId, interval_)) process_ = 0;
}

bool PollingProcessWatch::onTimer(std::uintptr_t id) {
    if (id != timerId) return false;
    // A tick that was already queued when watch(0) killed the timer still lands here; it is taken
    // and the timer killed again.
    if (process_ == 0) {
        queue_.killTimer(timerId);
        return true;
    }
    if (!isRunning_(process_)) {
        queue_.killTimer(timerId);
        // process_ is cleared before the post so that any tick still queued takes the branch above
        // and posts nothing more.
        process_ = 0;
        queue_.post(Message{WM_CLIENT_THREAD_ENDED, thread_, 0});
    }
    return true;
}

// ---------------------------------------------------------------- pidfd

namespace {

int openPidfd(platform::ProcessId process) {
#ifdef SYS_pidfd_open
    // pidfd_open is called through syscall() directly; on failure it returns -1 with errno set,
    // which run() inspects.
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(process), 0));
#else
    (void)process;
    errno = ENOSYS;
    return -1;
#endif
}

constexpr int kPollFallbackMs = 250;

}  // namespace

PidfdProcessWatch::PidfdProcessWatch(platform::MessageQueue& queue) : queue_(queue) {
    // Non-blocking, so wake() never stalls the main thread; if this fails no thread is started,
    // running() is false and watch() does nothing.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return;
    try {
        // wakeFd_ is set before the thread starts because run() polls it at once.
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

PidfdProcessWatch::~PidfdProcessWatch() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the lock before the wake, so the thread sees it when it reads the
        // eventfd.
        stopping_ = true;
    }
    if (thread_.joinable()) {
        wake();
        // The thread is joined before wakeFd_ is closed, since it may still be polling that
        // descriptor.
        thread_.join();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void PidfdProcessWatch::wake() {
    const std::uint64_t one = 1;
    // A full counter still wakes the thread; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// Only the last hand-over before the thread wakes is seen: a second watch() overwrites the first.
void PidfdProcessWatch::watch(platform::ProcessId process, platform::ThreadId thread) {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        handedProcess_ = process;
        handedThread_ = thread;
        handedOver_ = true;
    }
    wake();
}

void PidfdProcessWatch::run() {
    int pidfd = -1;
    platform::ProcessId process = 0;
    platform::ThreadId thread = 0;
    bool polling = false;  // no pidfd for this process: check it on a period instead

    auto ended = [&] {
        queue_.post(Message{WM_CLIENT_THREAD_ENDED, thread, 0});
        if (pidfd >= 0) ::close(pidfd);
        pidfd = -1;
        process = 0;
        polling = false;
    };

    for (;;) {
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {pidfd, POLLIN, 0}};
        const nfds_t count = pidfd >= 0 ? 2 : 1;
        // Without polling the thread sleeps until the eventfd or the pidfd becomes readable.
        const int timeout = polling ? kPollFallbackMs : -1;
        const int ready = ::poll(fds, count, timeout);
        // An interrupted poll just runs the loop again; any other poll failure ends the thread.
        if (ready < 0 && errno != EINTR) break;

        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            std::uint64_t counter = 0;
            // Reading resets the eventfd counter to 0, so several wakes collapse into one pass.
            [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &counter, sizeof counter);
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            if (handedOver_) {
                handedOver_ = false;
                // The process being replaced is dropped without any message.
                if (pidfd >= 0) ::close(pidfd);
                pidfd = -1;
                polling = false;
                process = handedProcess_;
                thread = handedThread_;
                if (process != 0) {
                    pidfd = openPidfd(process);
                    if (pidfd < 0) {
                        // ESRCH: the process was already gone, so its end is posted at once; other
                        // errors, such as ENOSYS where pidfds are missing, switch to polling.
                        if (errno == ESRCH) {
                            ended();  // it ended before we looked
                        } else {
                            polling = true;
                        }
                    }
                }
                // The next pass polls afresh, so the revents of a pidfd closed just above are
                // never looked at.
                continue;
            }
        }
        // A pidfd turns readable when its process ends; hang-up and error are taken as the end as
        // well. count == 2 makes sure fds[1] was really polled this pass.
        if (pidfd >= 0 && count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            ended();
            continue;
        }
        // Runs on every pass, timeouts included, so a polled process is checked about every 250
        // ms.
        if (polling && process != 0 && !processIsRunning(process)) ended();
    }
    if (pidfd >= 0) ::close(pidfd);
}

}  // namespace tes::tracking
