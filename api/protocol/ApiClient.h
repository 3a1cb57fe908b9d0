#pragma once
// The caller's side of a request: connect, send one frame, wait for the answer.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "api/protocol/ApiSocket.h"

namespace tes {

// Sends one request (UTF-8 text) to the running program and returns its answer. Gives 3 (not running)
// without sending anything when no program of this user listens or the request is larger than any
// program accepts, and 3 when no answer comes within the time-out or the connection breaks. Never
// throws and never raises SIGPIPE in the caller.
std::int32_t sendApiRequest(std::string_view utf8Request, std::chrono::milliseconds timeout);

// The process id of the listening program when one of this user's listens; nothing is sent.
std::optional<std::int32_t> apiServerProcess(std::chrono::milliseconds timeout);

}  // namespace tes
