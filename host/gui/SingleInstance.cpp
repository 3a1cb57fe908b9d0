/*
 * Keeps one running copy per user with an flock on a lock file in a private folder and a Unix
 * stream socket beside it. acquire must come first: it takes the lock, or, finding it held,
 * connects to the socket, sends one byte and reports OtherRunning. listen works only while the
 * lock is held. It replaces any leftover socket file and hands the listening descriptor to a
 * QSocketNotifier, whose read signal drives acceptPending. The destructor tears this down in
 * reverse order: the notifier, then the socket and its file, then the lock.
 */
#include "host/gui/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "platform/posix/PrivateDir.h"

namespace tes::host {

namespace {

constexpr char kLockName[] = "Tessary_Running.lock";
constexpr char kSocketName[] = "activate.sock";
// The receiver never reads this byte; the connection alone is the request.
constexpr char kRequest = 'A';

// False when the path and its terminating null do not fit in sun_path, so a folder path that is
// too long turns activation off rather than truncating it.
bool socketAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Asks the running copy to come to the front; it may not listen yet (still starting): no matter.
void requestActivation(const std::filesystem::path& socketPath) {
    sockaddr_un address{};
    if (!socketAddress(socketPath, address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // When the connection fails (no socket file, or no listener yet), the request is simply
    // dropped.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        // The first copy may close before reading: no SIGPIPE for that.
        [[maybe_unused]] const ssize_t written = ::send(fd, &kRequest, 1, MSG_NOSIGNAL);
    }
    ::close(fd);
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // The notifier goes before its descriptor is closed, so it never watches a closed descriptor.
    notifier_.reset();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        std::error_code ec;
        // The socket file is removed only when this copy bound it; a failed removal is ignored.
        std::filesystem::remove(folder_ / kSocketName, ec);
    }
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

SingleInstance::Outcome SingleInstance::acquire() {
    if (!platform::posix::ensurePrivateDirectory(folder_, &failure_)) return Outcome::Failed;
    const std::string lockPath = (folder_ / kLockName).string();
    // O_NOFOLLOW makes the open fail when the lock path is a symbolic link, and mode 0600 leaves
    // the file to its owner.
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        failure_ = "cannot open its lock file " + lockPath + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    // A non-blocking exclusive lock. On success lockFd_ stays open and keeps the lock; any
    // failure, not only a lock held elsewhere, leads to the other-running path.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return Outcome::First;
    ::close(lockFd_);
    // Reset so that listen and the destructor treat this copy as not holding the lock.
    lockFd_ = -1;
    requestActivation(folder_ / kSocketName);
    return Outcome::OtherRunning;
}

bool SingleInstance::listen(std::function<void()> onActivate) {
    // No socket is made unless acquire returned First.
    if (lockFd_ < 0) return false;
    onActivate_ = std::move(onActivate);
    const std::filesystem::path path = folder_ / kSocketName;
    sockaddr_un address{};
    if (!socketAddress(path, address)) return false;
    // Holding the lock makes any socket left there a crashed run's.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Non-blocking, so the loop in acceptPending ends when accept4 finds the queue empty instead
    // of blocking the main thread.
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) return false;
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        // A failed bind or listen leaves no descriptor behind, so the destructor has no socket
        // file to remove.
        listenFd_ = -1;
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    // The lambda captures this; the notifier is owned by this object and is reset first in the
    // destructor.
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { acceptPending(); });
    return true;
}

void SingleInstance::acceptPending() {
    for (;;) {
        // Drains every pending connection on each notification; any accept error also ends the
        // loop.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // Only this user's processes may bring the program to the front.
        ucred peer{};
        socklen_t size = sizeof peer;
        // SO_PEERCRED gives the connecting process's user id; a failed query counts as another
        // user.
        const bool sameUser = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
        ::close(fd);
        // Each accepted connection from this user calls onActivate once, so two later starts give
        // two calls.
        if (sameUser && onActivate_) onActivate_();
    }
}

}  // namespace tes::host
