// tesapi_test_server SOCKET LOG: a stand-in for the program's endpoint. Logs each request (one line,
// non-ASCII bytes as \xNN) and answers 100 + the request's number; ends after answering
// "CloseTessary", or on SIGTERM or SIGINT.
#include <poll.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "api/endpoint/ApiEndpoint.h"
#include "api/tests/RecordingSink.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

class LoggingSink : public tes::ApiRequestSink {
public:
    explicit LoggingSink(const char* path) : log_(path, std::ios::trunc) {}
    bool ok() const { return log_.good(); }
    bool closing() const { return closing_; }

    int handleRequest(std::string_view text) override {
        log_ << tes::testing::printable(text) << '\n' << std::flush;
        const int answer = tes::testing::answerFor(text);
        if (answer == 100 + static_cast<int>(tes::ApiRequest::CloseTessary)) closing_ = true;
        return answer;
    }

private:
    std::ofstream log_;
    bool closing_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tesapi_test_server SOCKET LOG\n";
        return 2;
    }
    LoggingSink sink(argv[2]);
    if (!sink.ok()) {
        std::cerr << "tesapi_test_server: cannot write " << argv[2] << '\n';
        return 1;
    }
    std::string error;
    auto endpoint = tes::ApiEndpoint::listen(argv[1], sink, {}, &error);
    if (!endpoint) {
        std::cerr << "tesapi_test_server: " << error << '\n';
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    while (!stopRequested && !sink.closing()) {
        pollfd p{endpoint->descriptor(), POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) endpoint->handleEvents();
    }
    return 0;
}
