/*
 * Carries one request from a caller to the running program over a Unix stream socket:
 * connectToServer takes the first candidate path that accepts and whose peer runs as this user,
 * sendAll writes header and text without blocking, and receiveAnswer reads the four-byte result.
 * One deadline bounds all three steps, and only a still-working word pushes it forward. Every
 * failure, thrown exceptions included, ends as not running.
 */
#include "api/protocol/ApiClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "api/protocol/ApiResult.h"
#include "api/protocol/UniqueFd.h"

namespace tes {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t notRunning = toInt(ApiResult::NotRunning);

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60 * 60 * 1000));
}

// Waits until the socket is ready for the events or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    // The remaining time is recomputed after each EINTR, so signals never lengthen the wait; a
    // time-out or any other error gives false.
    while (true) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, millisecondsLeft(deadline));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

struct Connection {
    UniqueFd fd;
    std::int32_t serverPid = 0;
};

// Connects to the first listening socket of the candidates whose server runs as this user. A server
// of another user is never spoken to: the request could carry the user's glossary text.
std::optional<Connection> connectToServer(Clock::time_point deadline) {
    for (const std::string& path : apiSocketCandidates()) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The path and its terminating NUL must fit in sun_path; a longer path is skipped.
        if (path.size() >= sizeof(addr.sun_path)) continue;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd) return std::nullopt;
        // A blocking connect waits only while the server's backlog is full; bound that wait.
        const int ms = std::max(1, millisecondsLeft(deadline));
        // A zero timeval would mean no limit, hence at least 1 ms; 2500 ms becomes 2 s and 500000
        // microseconds.
        timeval tv{ms / 1000, static_cast<suseconds_t>((ms % 1000) * 1000)};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        int rc;
        do {
            rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        } while (rc != 0 && errno == EINTR && Clock::now() < deadline);
        if (rc != 0) continue;

        ucred peer{};
        socklen_t len = sizeof peer;
        // A peer of another user, or credentials that cannot be read, ends the search; later
        // candidates are not tried.
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid())
            return std::nullopt;
        // Cleared because sendAll never blocks and bounds its own waits with poll.
        timeval none{0, 0};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
        return Connection{std::move(fd), static_cast<std::int32_t>(peer.pid)};
    }
    return std::nullopt;
}

// `sent` counts bytes across header and body: with 5 bytes sent, the parts are the last 3 header
// bytes and the whole body; at 20 sent, only the body from byte 12 remains. MSG_NOSIGNAL keeps a
// closed peer from raising SIGPIPE.
bool sendAll(int fd, const std::uint8_t* header, std::string_view body, Clock::time_point deadline) {
    std::size_t sent = 0;
    const std::size_t total = apiFrameHeaderSize + body.size();
    while (sent < total) {
        iovec parts[2];
        int count = 0;
        if (sent < apiFrameHeaderSize)
            parts[count++] = {const_cast<std::uint8_t*>(header + sent), apiFrameHeaderSize - sent};
        const std::size_t bodySent = sent > apiFrameHeaderSize ? sent - apiFrameHeaderSize : 0;
        if (bodySent < body.size())
            parts[count++] = {const_cast<char*>(body.data() + bodySent), body.size() - bodySent};
        msghdr msg{};
        msg.msg_iov = parts;
        msg.msg_iovlen = static_cast<decltype(msg.msg_iovlen)>(count);
        const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The time-out runs from the request, and again from each word that the program is still at it.
std::optional<std::int32_t> receiveAnswer(int fd, Clock::time_point deadline, std::chrono::milliseconds timeout) {
    std::uint8_t answer[apiAnswerSize];
    std::size_t got = 0;
    while (got < apiAnswerSize) {
        const ssize_t n = ::recv(fd, answer + got, apiAnswerSize - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLIN, deadline)) return std::nullopt;
        } else {
            return std::nullopt;  // closed without an answer, or broken
        }
        if (got == apiAnswerSize && decodeAnswer(answer) == apiStillWorking) {
            got = 0;
            deadline = Clock::now() + timeout;
        }
    }
    return decodeAnswer(answer);
}

}  // namespace

std::int32_t sendApiRequest(std::string_view utf8Request, std::chrono::milliseconds timeout) {
    try {
        // Checked before connecting; this also keeps the length within the header's 32 bits.
        if (utf8Request.size() > apiMaxRequestBytes) return notRunning;
        const Clock::time_point deadline = Clock::now() + timeout;
        auto connection = connectToServer(deadline);
        if (!connection) return notRunning;
        const auto header = encodeFrameHeader(static_cast<std::uint32_t>(utf8Request.size()));
        if (!sendAll(connection->fd.get(), header.data(), utf8Request, deadline)) return notRunning;
        return receiveAnswer(connection->fd.get(), deadline, timeout).value_or(notRunning);
    } catch (...) {
        return notRunning;
    }
}

// Uses the same search and user check as a request, but no frame is written; only the peer's
// process id is returned.
std::optional<std::int32_t> apiServerProcess(std::chrono::milliseconds timeout) {
    try {
        const auto connection = connectToServer(Clock::now() + timeout);
        if (!connection) return std::nullopt;
        return connection->serverPid;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tes
