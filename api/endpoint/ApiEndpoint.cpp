#include "api/endpoint/ApiEndpoint.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "api/protocol/ApiResult.h"
#include "api/protocol/WireText.h"

namespace tes {
namespace {

constexpr std::uint64_t listenerId = 0;
constexpr std::uint64_t timerId = 1;
constexpr std::uint64_t firstConnectionId = 2;
// Bytes read from one caller per readiness event, so that one busy caller cannot starve the others
// or hold the main thread for long.
constexpr std::size_t readChunk = 64 * 1024;
constexpr std::size_t readBudget = 4 * readChunk;
constexpr int acceptBatch = 16;
constexpr int listenBacklog = 64;

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

struct ApiEndpoint::Connection {
    std::uint64_t id = 0;
    UniqueFd fd;
    std::array<std::uint8_t, apiFrameHeaderSize> header{};
    std::size_t headerBytes = 0;
    std::uint32_t length = 0;
    std::string body;
    std::string output;  // answers not yet taken by the caller
    Clock::time_point deadline;
    Clock::time_point keepAlive;  // while busy: when the caller is next told to wait on
    bool busy = false;   // its request is being handled (possibly in a nested event loop)
    std::uint32_t watched = EPOLLIN;
};

ApiEndpoint::ApiEndpoint(std::string path, ApiRequestSink& sink, ApiEndpointOptions options)
    : path_(std::move(path)), sink_(sink), options_(options), nextId_(firstConnectionId) {}

std::unique_ptr<ApiEndpoint> ApiEndpoint::listen(const std::string& path, ApiRequestSink& sink,
                                                 ApiEndpointOptions options, std::string* error) {
    std::unique_ptr<ApiEndpoint> endpoint(new ApiEndpoint(path, sink, options));
    if (!endpoint->open(error)) return nullptr;
    return endpoint;
}

bool ApiEndpoint::open(std::string* error) {
    sockaddr_un addr{};
    if (!fillAddress(path_, addr)) {
        setError(error, "socket path too long: " + path_);
        return false;
    }

    // A socket file left by a program that ended without cleaning up is replaced; one that answers
    // belongs to a running program and is kept.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        if (S_ISSOCK(st.st_mode)) {
            UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (probe && ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
                setError(error, "another program listens on " + path_);
                return false;
            }
            if (probe && errno != ECONNREFUSED) {
                setError(error, "cannot check " + path_ + ": " + std::strerror(errno));
                return false;
            }
        } else if (!S_ISLNK(st.st_mode)) {
            setError(error, path_ + " exists and is not a socket");
            return false;
        }
        if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
            setError(error, "cannot remove " + path_ + ": " + std::strerror(errno));
            return false;
        }
    }

    listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener_ || ::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        setError(error, "cannot create " + path_ + ": " + std::strerror(errno));
        return false;
    }
    if (::stat(path_.c_str(), &st) == 0) {
        socketDevice_ = st.st_dev;
        socketInode_ = st.st_ino;
    }
    if (::chmod(path_.c_str(), 0600) != 0 || ::listen(listener_.get(), listenBacklog) != 0) {
        setError(error, "cannot listen on " + path_ + ": " + std::strerror(errno));
        return false;
    }

    epoll_.reset(::epoll_create1(EPOLL_CLOEXEC));
    timer_.reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!epoll_ || !timer_) {
        setError(error, std::string("cannot watch the socket: ") + std::strerror(errno));
        return false;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = listenerId;
    bool ok = ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, listener_.get(), &ev) == 0;
    ev.data.u64 = timerId;
    ok = ok && ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, timer_.get(), &ev) == 0;
    if (!ok) {
        setError(error, std::string("cannot watch the socket: ") + std::strerror(errno));
        return false;
    }
    return true;
}

ApiEndpoint::~ApiEndpoint() {
    connections_.clear();
    listener_.reset();
    // Only our own socket file is removed: a later program may have replaced it meanwhile.
    struct stat st {};
    if (socketInode_ != 0 && ::lstat(path_.c_str(), &st) == 0 && st.st_dev == socketDevice_ &&
        st.st_ino == socketInode_)
        ::unlink(path_.c_str());
}

void ApiEndpoint::handleEvents() {
    std::array<epoll_event, 32> events{};
    const int n = ::epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), 0);
    for (int i = 0; i < n; ++i) {
        const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
        if (id == listenerId) {
            acceptCallers();
        } else if (id == timerId) {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t r = ::read(timer_.get(), &expirations, sizeof expirations);
            expireStalled();
        } else {
            // An event of a connection that a nested call already closed finds nothing here.
            service(id, events[static_cast<std::size_t>(i)].events);
        }
    }
    armTimer();
}

void ApiEndpoint::acceptCallers() {
    for (int i = 0; i < acceptBatch; ++i) {
        // Callers beyond the limit wait in the listen queue (their connect blocks once it is full)
        // until a connection ends; they are not turned away.
        if (connections_.size() >= options_.maxConnections) {
            watchListener(false);
            return;
        }
        UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // nothing more waiting (or out of descriptors: tried again on the next event)
        }
        ucred peer{};
        socklen_t len = sizeof peer;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid()) {
            ++stats_.refusedPeers;
            continue;  // closed without a word
        }
        auto c = std::make_unique<Connection>();
        c->id = nextId_++;
        c->fd = std::move(fd);
        c->deadline = Clock::now() + options_.stallTimeout;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = c->id;
        if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, c->fd.get(), &ev) != 0) continue;
        ++stats_.accepted;
        connections_.emplace(c->id, std::move(c));
    }
}

void ApiEndpoint::service(std::uint64_t id, std::uint32_t events) {
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second->busy) return;
    Connection& c = *it->second;
    if ((events & EPOLLOUT) && !flushOutput(c)) return;
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) && c.output.empty()) readInput(c);
}

bool ApiEndpoint::readInput(Connection& c) {
    std::size_t budget = readBudget;
    while (budget > 0) {
        const bool inHeader = c.headerBytes < apiFrameHeaderSize;
        ssize_t n;
        if (inHeader) {
            n = ::recv(c.fd.get(), c.header.data() + c.headerBytes, apiFrameHeaderSize - c.headerBytes, 0);
            if (n > 0) c.headerBytes += static_cast<std::size_t>(n);
        } else {
            const std::size_t want = std::min<std::size_t>(c.length - c.body.size(), readChunk);
            const std::size_t old = c.body.size();
            c.body.resize(old + want);
            n = ::recv(c.fd.get(), c.body.data() + old, want, 0);
            c.body.resize(old + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && wouldBlock()) return true;
        if (n <= 0) {  // the caller hung up (between frames that is the normal end) or broke
            close(c.id);
            return false;
        }
        budget -= std::min(budget, static_cast<std::size_t>(n));

        if (inHeader) {
            if (c.headerBytes < apiFrameHeaderSize) continue;
            const FrameHeader h = decodeFrameHeader(c.header.data());
            if (h.identifier != apiFrameIdentifier || h.length > options_.maxRequestBytes) {
                ++stats_.badFrames;
                close(c.id);
                return false;
            }
            c.length = h.length;
            // Grown as bytes arrive: a header announcing a large frame costs nothing by itself.
            c.body.reserve(std::min<std::size_t>(c.length, readChunk));
        }
        if (c.body.size() == c.length) return dispatch(c);  // a further frame waits for the next event
    }
    return true;
}

bool ApiEndpoint::dispatch(Connection& c) {
    const std::string text = wireToProgramText(c.body);
    c.headerBytes = 0;
    c.length = 0;
    if (c.body.capacity() > readChunk) c.body = std::string();
    c.body.clear();

    int answer = toInt(ApiResult::Busy);
    if (modalDialogOpen_) {
        try {
            sink_.refusedWhileModal();
        } catch (...) {
        }
    } else {
        // While the request runs, a nested event loop may call handleEvents(): this connection is
        // neither read nor expired meanwhile.
        c.busy = true;
        c.keepAlive = Clock::now() + options_.keepAliveInterval;
        watch(c, 0);
        armTimer();
        try {
            answer = sink_.handleRequest(text);
        } catch (...) {
            answer = toInt(ApiResult::EntryOperationFailed);
        }
        c.busy = false;
    }
    const auto bytes = encodeAnswer(answer);
    c.output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ++stats_.answered;
    c.deadline = Clock::now() + options_.stallTimeout;
    return flushOutput(c);
}

bool ApiEndpoint::flushOutput(Connection& c) {
    while (!c.output.empty()) {
        const ssize_t n = ::send(c.fd.get(), c.output.data(), c.output.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.output.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && wouldBlock()) {
            watch(c, EPOLLOUT);
            return true;
        } else {
            close(c.id);
            return false;
        }
    }
    watch(c, EPOLLIN);
    return true;
}

void ApiEndpoint::sendPending(Connection& c) {
    while (!c.output.empty()) {
        const ssize_t n = ::send(c.fd.get(), c.output.data(), c.output.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            c.output.erase(0, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;  // the rest goes with the answer; a broken connection is found then
    }
}

void ApiEndpoint::watch(Connection& c, std::uint32_t events) {
    if (c.watched == events) return;
    // Watching nothing means leaving the set: a hang-up is reported even to an empty mask, and a
    // busy connection must not keep the descriptor readable during a nested event loop.
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    const int op = events == 0 ? EPOLL_CTL_DEL : c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    if (::epoll_ctl(epoll_.get(), op, c.fd.get(), &ev) == 0) c.watched = events;
}

void ApiEndpoint::close(std::uint64_t id) {
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    if (it->second->watched != 0) ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, it->second->fd.get(), nullptr);
    connections_.erase(it);
    if (connections_.size() < options_.maxConnections) watchListener(true);
}

void ApiEndpoint::watchListener(bool on) {
    if (listenerWatched_ == on) return;
    epoll_event ev{};
    ev.events = on ? std::uint32_t{EPOLLIN} : 0u;
    ev.data.u64 = listenerId;
    if (::epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, listener_.get(), &ev) == 0) listenerWatched_ = on;
}

void ApiEndpoint::expireStalled() {
    const Clock::time_point now = Clock::now();
    std::vector<std::uint64_t> late;
    for (const auto& [id, c] : connections_) {
        if (!c->busy) {
            if (c->deadline <= now) late.push_back(id);
        } else if (c->keepAlive <= now) {
            const auto word = encodeAnswer(apiStillWorking);
            c->output.append(reinterpret_cast<const char*>(word.data()), word.size());
            sendPending(*c);
            c->keepAlive = now + options_.keepAliveInterval;
            ++stats_.keepAlives;
        }
    }
    for (const std::uint64_t id : late) {
        ++stats_.stalled;
        close(id);
    }
}

void ApiEndpoint::armTimer() {
    itimerspec due{};
    bool any = false;
    Clock::time_point earliest = Clock::time_point::max();
    for (const auto& [id, c] : connections_) {
        any = true;
        earliest = std::min(earliest, c->busy ? c->keepAlive : c->deadline);
    }
    if (any) {
        // steady_clock is CLOCK_MONOTONIC, the timer's clock.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(earliest.time_since_epoch()).count();
        due.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        due.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        if (due.it_value.tv_sec == 0 && due.it_value.tv_nsec == 0) due.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(timer_.get(), TFD_TIMER_ABSTIME, &due, nullptr);
}

}  // namespace tes
