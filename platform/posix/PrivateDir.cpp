#include "platform/posix/PrivateDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tes::platform::posix {
namespace {

std::optional<std::filesystem::path> absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path runtimeDirectory() {
    if (auto dir = absoluteEnv("XDG_RUNTIME_DIR")) return *dir / "tessary";
    return std::filesystem::path("/tmp") / ("tessary-" + std::to_string(::getuid()));
}

std::filesystem::path configDirectory() {
    if (auto dir = absoluteEnv("XDG_CONFIG_HOME")) return *dir / "tessary";
    if (auto home = absoluteEnv("HOME")) return *home / ".config" / "tessary";
    return std::filesystem::path("/tmp") / ("tessary-config-" + std::to_string(::getuid()));
}

bool ensurePrivateDirectory(const std::filesystem::path& dir, std::string* why) {
    const auto fail = [why](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return false;
    };
    std::error_code ec;
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        std::filesystem::create_directories(dir.parent_path(), ec);  // parents keep the user's umask
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return fail("cannot create it: " + std::string(std::strerror(errno)));
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return fail("cannot read it: " + std::string(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode)) return fail("it is not a folder");
    if (st.st_uid != ::getuid()) return fail("it belongs to another user");
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return fail("cannot make it private: " + std::string(std::strerror(errno)));
    return true;
}

}  // namespace tes::platform::posix
