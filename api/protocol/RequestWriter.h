#pragma once
// Builds the text of one request: attributes name="value" separated by single spaces, "api" first.
// Escaping works byte by byte on ASCII characters only, so the same writer serves UTF-8 wire text
// (the client library) and program text (senders inside the program).
#include <cstdint>
#include <string>
#include <string_view>

#include "api/protocol/TesFacade.h"

namespace tes {

class RequestWriter {
public:
    explicit RequestWriter(std::string_view api);
    explicit RequestWriter(ApiRequest request) : RequestWriter(requestName(request)) {}

    // The value is escaped (line breaks, quotes, angle brackets, ampersands that start no numeric
    // reference). An empty value is still written.
    RequestWriter& text(std::string_view name, std::string_view value);
    RequestWriter& integer(std::string_view name, std::int64_t value);
    // "y" or "n".
    RequestWriter& flag(std::string_view name, bool value);

    const std::string& str() const { return text_; }

private:
    void appendRaw(std::string_view name, std::string_view value);
    std::string text_;
};

}  // namespace tes
