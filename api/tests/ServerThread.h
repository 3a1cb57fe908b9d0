/*
 * Gives tests a private temporary folder and an endpoint served in the background. TempDir makes a
 * fresh folder with mkdtemp and removes it with its contents on destruction; ServerThread listens
 * on api.sock inside its own TempDir and handles events on its own thread until destroyed, so the
 * sink is called from that thread.
 */
#pragma once
// Test helpers: a private temporary folder, and an endpoint served by its own thread.
#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "api/endpoint/ApiEndpoint.h"

namespace tes::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tesapi-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the folder's name.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class ServerThread {
public:
    explicit ServerThread(ApiRequestSink& sink, ApiEndpointOptions options = {}) {
        std::string error;
        endpoint_ = ApiEndpoint::listen(dir_.file("api.sock"), sink, options, &error);
        if (!endpoint_) throw std::runtime_error("cannot listen: " + error);
        // Started once endpoint_ is set; the 10 ms poll timeout bounds how long the destructor's
        // join waits for stop_ to be seen.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{endpoint_->descriptor(), POLLIN, 0};
                if (::poll(&p, 1, 10) > 0) endpoint_->handleEvents();
            }
        });
    }
    ~ServerThread() {
        stop_ = true;
        thread_.join();
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    const std::string& socketPath() const { return endpoint_->path(); }
    ApiEndpoint& endpoint() { return *endpoint_; }

private:
    // Declared before endpoint_, so the folder exists before listening and outlives the endpoint.
    TempDir dir_;
    std::unique_ptr<ApiEndpoint> endpoint_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace tes::testing
