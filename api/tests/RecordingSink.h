#pragma once
// A request sink for tests: keeps every request text it receives and answers 100 + the number of the
// request named by "api" (5 when none), so that a caller can tell which request arrived.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "api/endpoint/ApiEndpoint.h"
#include "api/protocol/RequestReader.h"
#include "api/protocol/TesFacade.h"

namespace tes::testing {

inline int answerFor(std::string_view text) {
    const ParsedRequest r = ParsedRequest::parse(text);
    const std::string* api = r.find(facade::api);
    const auto request = api ? findRequest(*api) : std::nullopt;
    return request ? 100 + static_cast<int>(*request) : 5;
}

// Program text as printable ASCII: other bytes as \xNN, so that logs and test output stay readable.
inline std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out.push_back(ch);
        } else {
            out += "\\x";
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 0xF]);
        }
    }
    return out;
}

class RecordingSink : public ApiRequestSink {
public:
    int handleRequest(std::string_view text) override {
        std::lock_guard lock(mutex_);
        requests_.emplace_back(text);
        return answerFor(text);
    }
    void refusedWhileModal() override {
        std::lock_guard lock(mutex_);
        ++refusals_;
    }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int refusals() const {
        std::lock_guard lock(mutex_);
        return refusals_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    int refusals_ = 0;
};

}  // namespace tes::testing
