/*
 * Works out the per-user folders of the desktop backends and makes folders private. The instance
 * folder comes from the user id and the account entry: /run/user/<uid> when that is a private
 * folder of the user, else a per-machine folder under the account's home, else /tmp, with one
 * subfolder per display taken from displayKey. The runtime and config folders follow the XDG
 * variables and $HOME, but only when these hold absolute paths. safePathComponent turns arbitrary
 * names into single path components.
 */
#include "platform/posix/PrivateDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tes::platform::posix {
namespace {

// Returns the variable only when it is set and starts with '/'; an unset or relative value gives
// nothing.
std::optional<std::filesystem::path> absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

// The user's account entry names the home folder, whatever $HOME says.
std::optional<std::filesystem::path> accountHome() {
    // A 16384-byte buffer holds the entry's strings; if the lookup fails for any reason, including
    // a buffer that is too small, the caller falls back to another folder.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

std::string hostName() {
    char name[256] = {};
    // Passing one byte less than the buffer leaves its last byte zero, so the name is always
    // terminated; a failing or empty result becomes localhost.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

// Where the user's instance folders live.
std::filesystem::path userInstanceRoot() {
    const std::string uid = std::to_string(::getuid());
    const std::filesystem::path session = std::filesystem::path("/run/user") / uid;
    struct stat st {};
    // The session folder is used only when it is a real folder (lstat does not follow links),
    // owned by this user, with no group or other access.
    if (::lstat(session.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
        return session / "tessary";
    // A home folder shared by several machines holds one folder per machine: a lock taken on one
    // machine says nothing about another.
    if (auto home = accountHome()) return *home / ".cache" / ("tessary-" + safePathComponent(hostName()));
    return std::filesystem::path("/tmp") / ("tessary-" + uid);
}

}  // namespace

std::string safePathComponent(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        out.push_back(ok ? c : '_');
    }
    // Names that would be empty, or would mean this folder or its parent, get a leading
    // underscore: '' gives '_', '.' gives '_.', and '..' gives '_..'.
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out;
}

std::string displayKey(std::string_view display) {
    std::string_view host;
    std::string_view number = display;
    // The last colon splits host from number, so ':0.1' gives host '' and number '0.1'; with no
    // colon, the whole text is the number.
    if (const std::size_t colon = display.rfind(':'); colon != std::string_view::npos) {
        host = display.substr(0, colon);
        number = display.substr(colon + 1);
    }
    if (host == "unix") host = {};
    // The screen after the dot is dropped: '0.1' becomes '0', so ':0' and ':0.0' share a key. For
    // example, 'localhost:10.0' gives 'display-localhost_10', and an empty display gives
    // 'display-_'.
    if (const std::size_t dot = number.find('.'); dot != std::string_view::npos) number = number.substr(0, dot);
    return "display-" + safePathComponent(std::string(host) + "_" + std::string(number));
}

std::filesystem::path instanceDirectory(std::string_view display) { return userInstanceRoot() / displayKey(display); }

std::filesystem::path instanceDirectory() {
    const char* display = std::getenv("DISPLAY");
    // An unset DISPLAY counts as the empty display, whose key is 'display-_'.
    return instanceDirectory(display != nullptr ? display : "");
}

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
        // A failure here is not reported by itself; the mkdir below then fails and says why.
        std::filesystem::create_directories(dir.parent_path(), ec);  // parents keep the user's umask
    }
    // EEXIST is accepted so that an existing folder goes on to the checks below.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return fail("cannot create it: " + std::string(std::strerror(errno)));
    struct stat st {};
    // lstat rather than stat: a symbolic link at the name is not a directory and fails the next
    // check.
    if (::lstat(dir.c_str(), &st) != 0) return fail("cannot read it: " + std::string(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode)) return fail("it is not a folder");
    if (st.st_uid != ::getuid()) return fail("it belongs to another user");
    // An existing folder with group or other bits, such as 0755, is tightened to 0700 rather than
    // refused.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return fail("cannot make it private: " + std::string(std::strerror(errno)));
    return true;
}

}  // namespace tes::platform::posix
