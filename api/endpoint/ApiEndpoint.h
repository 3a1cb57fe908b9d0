#pragma once
// The program's end of the client API: a listening stream socket private to the user. The main
// thread's event loop watches descriptor() and calls handleEvents() when it is readable; everything
// else (accepting, reading frames, answering, dropping stalled callers) happens inside that call,
// without ever blocking. Single-threaded: all calls come from one thread.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "api/protocol/ApiSocket.h"
#include "api/protocol/UniqueFd.h"

namespace tes {

// Receives the requests the endpoint has read: program text, already decoded from UTF-8.
class ApiRequestSink {
public:
    virtual ~ApiRequestSink() = default;
    // The request's result. May run a nested event loop that calls handleEvents() again.
    virtual int handleRequest(std::string_view text) = 0;
    // A request was refused with 4 because a modal dialog is open.
    virtual void refusedWhileModal() {}
};

struct ApiEndpointOptions {
    // A frame must arrive whole within this time of its first byte (or of the connection, or of the
    // previous answer); a caller that stalls is dropped.
    std::chrono::milliseconds stallTimeout{5000};
    // While a request is being handled in a nested event loop (a dialog), its caller is told this
    // often that the program is still at it, well within the caller's time-out.
    std::chrono::milliseconds keepAliveInterval{1000};
    // Callers beyond this many connections wait their turn in the listen queue.
    std::size_t maxConnections = 32;
    std::uint32_t maxRequestBytes = apiMaxRequestBytes;
};

class ApiEndpoint {
public:
    struct Stats {
        std::uint64_t accepted = 0;
        std::uint64_t answered = 0;
        std::uint64_t refusedPeers = 0;   // callers running as another user
        std::uint64_t badFrames = 0;      // wrong identifier or oversized
        std::uint64_t stalled = 0;        // dropped for not finishing a frame in time
        std::uint64_t keepAlives = 0;     // "still working" words sent to waiting callers
    };

    // Listens on the path. An existing socket file that nobody listens on is replaced; a live one
    // (another program instance) or anything that is not a socket is left alone and reported.
    // nullptr with the reason in error on failure.
    static std::unique_ptr<ApiEndpoint> listen(const std::string& path, ApiRequestSink& sink,
                                               ApiEndpointOptions options = {}, std::string* error = nullptr);
    ~ApiEndpoint();
    ApiEndpoint(const ApiEndpoint&) = delete;
    ApiEndpoint& operator=(const ApiEndpoint&) = delete;

    // Readable whenever handleEvents() has something to do (a caller, data, a stall deadline).
    int descriptor() const { return epoll_.get(); }
    void handleEvents();

    // While set, every request is answered 4 without being run.
    void setModalDialogOpen(bool open) { modalDialogOpen_ = open; }
    bool modalDialogOpen() const { return modalDialogOpen_; }

    const std::string& path() const { return path_; }
    std::size_t connectionCount() const { return connections_.size(); }
    const Stats& stats() const { return stats_; }

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    ApiEndpoint(std::string path, ApiRequestSink& sink, ApiEndpointOptions options);
    bool open(std::string* error);

    void acceptCallers();
    void service(std::uint64_t id, std::uint32_t events);
    // False when the connection was closed.
    bool readInput(Connection& c);
    bool flushOutput(Connection& c);
    // Sends what the socket takes now, without changing what is watched (busy connections).
    void sendPending(Connection& c);
    bool dispatch(Connection& c);
    void watch(Connection& c, std::uint32_t events);
    void close(std::uint64_t id);
    // Whether waiting callers are accepted (not while maxConnections are open).
    void watchListener(bool on);
    void expireStalled();
    void armTimer();

    std::string path_;
    ApiRequestSink& sink_;
    ApiEndpointOptions options_;
    UniqueFd listener_;
    UniqueFd epoll_;
    UniqueFd timer_;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::atomic<bool> modalDialogOpen_ = false;
    bool listenerWatched_ = true;
    std::uint64_t nextId_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    Stats stats_;
};

}  // namespace tes
