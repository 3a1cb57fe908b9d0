// Requests per second over the API socket: a caller's full round trip (connect, frame, answer) as
// the client library makes it, against an endpoint served by its own thread.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "api/endpoint/ApiEndpoint.h"
#include "api/protocol/ApiClient.h"
#include "api/protocol/RequestWriter.h"

namespace {

// Answers every request with 1, the value BM_RoundTrip checks for.
class AnswerOne : public tes::ApiRequestSink {
    int handleRequest(std::string_view) override { return 1; }
};

class Server {
public:
    Server() {
        std::string dir = (std::filesystem::temp_directory_path() / "tesapi-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) std::abort();
        dir_ = dir;
        // The socket lives in a fresh temporary folder. Its path is then set in the environment
        // variable named by apiSocketVariable, replacing any previous value.
        endpoint_ = tes::ApiEndpoint::listen(dir_ + "/api.sock", sink_);
        if (!endpoint_) std::abort();
        ::setenv(tes::apiSocketVariable, endpoint_->path().c_str(), 1);
        // The poll timeout of 10 ms bounds how long the thread takes to see stop_, so the
        // destructor's join returns promptly.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{endpoint_->descriptor(), POLLIN, 0};
                if (::poll(&p, 1, 10) > 0) endpoint_->handleEvents();
            }
        });
    }
    // The thread uses endpoint_ on every loop, so it is stopped and joined before the endpoint is
    // reset.
    ~Server() {
        stop_ = true;
        thread_.join();
        endpoint_.reset();
        std::filesystem::remove_all(dir_);
    }

private:
    AnswerOne sink_;
    std::string dir_;
    std::unique_ptr<tes::ApiEndpoint> endpoint_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

void BM_RoundTrip(benchmark::State& state) {
    Server server;
    std::string longForm(static_cast<std::size_t>(state.range(0)), 'x');
    const std::string request =
        tes::RequestWriter(tes::ApiRequest::Expand).text("longForm", longForm).str();
    for (auto _ : state) {
        // Any answer other than 1 marks the run as failed.
        if (tes::sendApiRequest(request, std::chrono::seconds(5)) != 1) state.SkipWithError("no answer");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
// Long forms of 16 bytes, 4 KiB and 1 MiB. Real time is measured because each round trip also
// waits on the socket and the server thread.
BENCHMARK(BM_RoundTrip)->Arg(16)->Arg(4096)->Arg(1 << 20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
