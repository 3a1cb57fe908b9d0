#pragma once
// Where the program listens for API requests and how a request travels: one stream connection in a
// folder private to the user, one frame per request (identifier 0xFACADE, length, UTF-8 text, both
// numbers as 32-bit little-endian), answered by the 32-bit little-endian result.
#include <array>
#include <climits>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

inline constexpr std::uint32_t apiFrameIdentifier = 0xFACADE;
inline constexpr std::size_t apiFrameHeaderSize = 8;
inline constexpr std::size_t apiAnswerSize = 4;
// Long forms can be large, but a request never needs more than this.
inline constexpr std::uint32_t apiMaxRequestBytes = 8u << 20;
inline constexpr std::chrono::milliseconds apiDefaultTimeout{5000};
// Sent in place of an answer while a request is still being handled (a dialog it opened is on the
// screen): the caller goes on waiting. Not a result code; the real answer follows.
inline constexpr std::int32_t apiStillWorking = INT32_MIN;

// Names another socket path, for tests and for running two programs side by side.
inline constexpr const char* apiSocketVariable = "TESSARY_API_SOCKET";
// How long a caller waits for the program's answer, in milliseconds.
inline constexpr const char* apiTimeoutVariable = "TESSARY_API_TIMEOUT_MS";
inline constexpr std::string_view apiSocketFileName = "api.sock";

std::array<std::uint8_t, apiFrameHeaderSize> encodeFrameHeader(std::uint32_t length);
struct FrameHeader {
    std::uint32_t identifier;
    std::uint32_t length;
};
FrameHeader decodeFrameHeader(const std::uint8_t* bytes);
std::array<std::uint8_t, apiAnswerSize> encodeAnswer(std::int32_t result);
std::int32_t decodeAnswer(const std::uint8_t* bytes);

// The user's private folder for sockets: "$XDG_RUNTIME_DIR/tessary", or "/tmp/tessary-<uid>" when
// the variable is not set. Created 0700 when missing; refused (nullopt, with the reason) when it is
// a symbolic link or not owned by the user, and its mode is narrowed to 0700 when wider.
std::optional<std::string> privateRuntimeFolder(std::string* error = nullptr);

// Socket paths a caller tries, in order: the variable's path alone when set; otherwise the socket
// in the runtime folder, then in the /tmp fallback (a program started without XDG_RUNTIME_DIR).
// Nothing is created.
std::vector<std::string> apiSocketCandidates();

// The path the program listens on: the variable's path when set (used as given), otherwise the
// socket in the private folder, which is created and checked.
std::optional<std::string> apiListenPath(std::string* error = nullptr);

// The caller's time-out: the variable's value when it is a positive number, else 5 seconds.
std::chrono::milliseconds apiTimeout();

}  // namespace tes
