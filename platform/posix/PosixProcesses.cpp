#include "platform/posix/PosixProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace tes::platform::posix {
namespace {

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Waits until the child can be reaped or the time is up, without busy waiting where the kernel
// offers a process descriptor.
void waitReadable(pid_t pid, std::chrono::milliseconds timeout) {
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, static_cast<int>(timeout.count()));
        } while (rc < 0 && errno == EINTR);
        ::close(fd);
        return;
    }
#endif
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::optional<ProcessId> PosixProcesses::launch(const LaunchRequest& request) {
    if (request.program.empty()) return std::nullopt;
    // Programs nobody waits for are reaped here, so that they do not stay behind as zombies.
    for (auto& [child, outcome] : children_) {
        int status = 0;
        if (!outcome && ::waitpid(static_cast<pid_t>(child), &status, WNOHANG) == static_cast<pid_t>(child))
            outcome = exitCodeOf(status);
    }
    std::vector<std::string> args;
    args.push_back(request.program);
    args.insert(args.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    // The child does not read this program's terminal.
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!request.workingDirectory.empty()) {
        ::posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory.c_str());
    }
    // A session of its own: the program outlives this one and its terminal's signals.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    // SIGPIPE back to its default: this program ignores it, and an ignored signal would stay ignored.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, request.program.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    children_[static_cast<ProcessId>(pid)] = std::nullopt;
    return static_cast<ProcessId>(pid);
}

WaitOutcome PosixProcesses::wait(ProcessId process, std::chrono::milliseconds timeout) {
    auto it = children_.find(process);
    if (it == children_.end()) return {WaitResult::Failed, -1};
    if (it->second) return {WaitResult::Exited, *it->second};
    const auto pid = static_cast<pid_t>(process);
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0 && timeout.count() > 0) {
        waitReadable(pid, timeout);
        r = ::waitpid(pid, &status, WNOHANG);
    }
    if (r == pid) {
        it->second = exitCodeOf(status);
        return {WaitResult::Exited, *it->second};
    }
    if (r == 0) return {WaitResult::TimedOut, -1};
    return {WaitResult::Failed, -1};
}

}  // namespace tes::platform::posix
