// libFuzzer entry point for the program's end of the client API: any bytes sent by a caller of this
// user, read by the endpoint as frames (identifier, length, UTF-8 request) and handed to the request
// reader and the handlers. Every request gets one answer; a bad frame ends the connection; nothing
// else happens to the program.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "api/endpoint/ApiEndpoint.h"
#include "api/endpoint/TesXMLHandler.h"
#include "api/protocol/ApiSocket.h"
#include "api/protocol/UniqueFd.h"

namespace {

// Every handler as the program answers when nothing is open; the texts are only looked at.
class plainHandlers : public tes::TesAPIHandlers {
public:
    std::string userFolder() const override { return "/nonexistent-user-folder"; }
};

struct endpointT {
    std::string folder;
    plainHandlers handlers;
    tes::TesXMLHandler sink{handlers};
    std::unique_ptr<tes::ApiEndpoint> endpoint;

    endpointT() {
        std::string pattern = (std::filesystem::temp_directory_path() / "api-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        tes::ApiEndpointOptions options;
        options.maxRequestBytes = 2 << 20;
        endpoint = tes::ApiEndpoint::listen(folder + "/api.sock", sink, options);
        if (!endpoint) std::abort();
    }
};

endpointT& server() {
    static endpointT instance;
    return instance;
}

tes::UniqueFd connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    tes::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    endpointT& s = server();
    tes::UniqueFd client = connectTo(s.endpoint->path());
    std::size_t sent = 0;
    bool writeShut = false;
    bool closed = false;
    std::size_t answerBytes = 0;
    // Send while the program reads, take its answers, until it has closed the connection.
    for (int round = 0; !closed; ++round) {
        if (round > 100000) __builtin_trap();  // the endpoint stopped making progress
        if (sent < size) {
            const ssize_t n = ::send(client.get(), bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) sent = size;  // closed on a bad frame
        }
        if (sent == size && !writeShut) {
            ::shutdown(client.get(), SHUT_WR);  // the caller is done: the program sees the end
            writeShut = true;
        }
        pollfd p{s.endpoint->descriptor(), POLLIN, 0};
        if (::poll(&p, 1, 1) > 0) s.endpoint->handleEvents();
        char answers[4096];
        for (;;) {
            const ssize_t n = ::recv(client.get(), answers, sizeof answers, MSG_DONTWAIT);
            if (n > 0) {
                answerBytes += static_cast<std::size_t>(n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
            break;
        }
    }
    if (answerBytes % tes::apiAnswerSize != 0) __builtin_trap();  // answers are whole integers
    return 0;
}
