/*
 * Drives the endpoint from a test without a client library. frame builds what a client sends: an
 * eight-byte header of identifier and length, then the text. RawClient connects to the Unix
 * socket, writes without blocking and collects answers of apiAnswerSize bytes. pumpUntil runs the
 * endpoint's events on the test's own thread, so client steps and server steps can be interleaved
 * one at a time; ScopedEnv sets an environment variable and puts back the old state at scope end.
 */
#pragma once
// Test helpers around the endpoint: a raw caller that speaks frames byte by byte, pumping the
// endpoint on the test's own thread, and scoped environment variables.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "api/endpoint/ApiEndpoint.h"
#include "api/protocol/ApiSocket.h"
#include "api/protocol/UniqueFd.h"

namespace tes::testing {

inline std::string frameHeader(std::uint32_t identifier, std::uint32_t length) {
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        // Byte i holds bits 8i to 8i+7, lowest byte first, for each of the two values.
        out[static_cast<std::size_t>(i)] = static_cast<char>(identifier >> (8 * i));
        out[static_cast<std::size_t>(4 + i)] = static_cast<char>(length >> (8 * i));
    }
    return out;
}

inline std::string frame(std::string_view text) {
    return frameHeader(apiFrameIdentifier, static_cast<std::uint32_t>(text.size())) + std::string(text);
}

class RawClient {
public:
    explicit RawClient(const std::string& path) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // addr{} zeroes the buffer and at most size-1 bytes are copied, so the path stays
        // terminated; a longer path is cut short.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        fd_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::connect(fd_.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("connect failed");
    }

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; with MSG_DONTWAIT
            // a full buffer also returns -1 and throws rather than waiting.
            const ssize_t n = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0) throw std::runtime_error("send failed");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Reads what is there without waiting.
    void poll() {
        char buf[256];
        while (!closed_) {
            const ssize_t n = ::recv(fd_.get(), buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                received_.append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                closed_ = true;
            } else {
                break;
            }
        }
    }
    bool hasAnswer() {
        poll();
        return received_.size() >= apiAnswerSize;
    }
    bool closed() {
        poll();
        return closed_;
    }
    std::optional<std::int32_t> takeAnswer() {
        poll();
        // Answers are taken in arrival order; fewer than apiAnswerSize bytes leave the buffer
        // untouched.
        if (received_.size() < apiAnswerSize) return std::nullopt;
        const auto v = decodeAnswer(reinterpret_cast<const std::uint8_t*>(received_.data()));
        received_.erase(0, apiAnswerSize);
        return v;
    }

private:
    UniqueFd fd_;
    std::string received_;
    bool closed_ = false;
};

// Runs the endpoint's events on this thread until done() or the limit passes.
inline bool pumpUntil(ApiEndpoint& endpoint, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    // steady_clock keeps clock changes from stretching or cutting the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    // done() is checked before each pump, so a condition already true returns at once without
    // handling events; false means the limit passed first.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pollfd p{endpoint.descriptor(), POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) endpoint.handleEvents();
    }
    return true;
}

// Sets (or, with nullptr, removes) an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is saved before setting, and the destructor restores it, or removes the
        // variable if it was unset.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    // Copying is deleted so the variable is restored only once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace tes::testing
