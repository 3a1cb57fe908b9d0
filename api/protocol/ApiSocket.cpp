/*
 * Encodes the frame header and the answer as little-endian 32-bit words and works out where the
 * socket lives. The socket path comes from the override variable when it is set and non-empty;
 * otherwise callers try the runtime folder and then the per-user /tmp folder, while the listener
 * creates and checks only the folder that defaultFolder chooses. The time-out variable is parsed
 * here too.
 */
#include "api/protocol/ApiSocket.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tes {
namespace {

// Byte i holds bits 8i to 8i+7, so 0x01020304 is written as 04 03 02 01; getLittleEndian reads it
// back from the last byte down.
void putLittleEndian(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getLittleEndian(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in[i];
    return v;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string errnoText() { return std::strerror(errno); }

std::optional<std::string> runtimeDirVariable() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr || dir[0] != '/') return std::nullopt;  // unset or not absolute: ignored
    return std::string(dir);
}

// The effective uid in the name keeps users apart in the shared /tmp.
std::string tmpFolder() { return "/tmp/tessary-" + std::to_string(::geteuid()); }

std::string defaultFolder() {
    if (const auto dir = runtimeDirVariable()) return *dir + "/tessary";
    return tmpFolder();
}

}  // namespace

std::array<std::uint8_t, apiFrameHeaderSize> encodeFrameHeader(std::uint32_t length) {
    std::array<std::uint8_t, apiFrameHeaderSize> out{};
    putLittleEndian(out.data(), apiFrameIdentifier);
    putLittleEndian(out.data() + 4, length);
    return out;
}

FrameHeader decodeFrameHeader(const std::uint8_t* bytes) {
    return {getLittleEndian(bytes), getLittleEndian(bytes + 4)};
}

std::array<std::uint8_t, apiAnswerSize> encodeAnswer(std::int32_t result) {
    std::array<std::uint8_t, apiAnswerSize> out{};
    // A negative result keeps its bit pattern through the unsigned cast, so decodeAnswer restores
    // it; apiStillWorking is written as 00 00 00 80.
    putLittleEndian(out.data(), static_cast<std::uint32_t>(result));
    return out;
}

std::int32_t decodeAnswer(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(getLittleEndian(bytes));
}

std::optional<std::string> privateRuntimeFolder(std::string* error) {
    const std::string folder = defaultFolder();
    // An existing folder is accepted here and then checked below like a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        setError(error, "cannot create " + folder + ": " + errnoText());
        return std::nullopt;
    }
    // Checked through a descriptor opened without following links, so that what is checked is what
    // is narrowed; in /tmp another user may have made the folder first.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, folder + " is not a folder of ours: " + errnoText());
        return std::nullopt;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        setError(error, "cannot check " + folder + ": " + errnoText());
    } else if (st.st_uid != ::geteuid()) {
        setError(error, folder + " belongs to another user");
        ok = false;
    } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        setError(error, "cannot make " + folder + " private: " + errnoText());
        ok = false;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return folder;
}

std::vector<std::string> apiSocketCandidates() {
    const std::string file = "/" + std::string(apiSocketFileName);
    // An empty variable counts as unset.
    if (const char* path = std::getenv(apiSocketVariable); path != nullptr && path[0] != '\0')
        return {path};
    std::vector<std::string> paths;
    if (const auto dir = runtimeDirVariable()) paths.push_back(*dir + "/tessary" + file);
    paths.push_back(tmpFolder() + file);
    return paths;
}

std::optional<std::string> apiListenPath(std::string* error) {
    // The override path is used as given: no folder is created or checked.
    if (const char* path = std::getenv(apiSocketVariable); path != nullptr && path[0] != '\0')
        return std::string(path);
    const auto folder = privateRuntimeFolder(error);
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(apiSocketFileName);
}

std::chrono::milliseconds apiTimeout() {
    const char* value = std::getenv(apiTimeoutVariable);
    if (value == nullptr) return apiDefaultTimeout;
    const std::string_view text(value);
    long long ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text must be a decimal number above 0: "250" gives 250 ms, while "250ms", "+5",
    // "0" and "-1" give the default.
    if (ec != std::errc{} || end != text.data() + text.size() || ms <= 0) return apiDefaultTimeout;
    return std::chrono::milliseconds(ms);
}

}  // namespace tes
