#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Text.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int code) { return std::strerror(code); }

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Closes a descriptor when it goes out of scope.
class fdGuardT {
public:
    explicit fdGuardT(int fd) : fd_(fd) {}
    fdGuardT(const fdGuardT&) = delete;
    fdGuardT& operator=(const fdGuardT&) = delete;
    ~fdGuardT() { close(); }
    int get() const { return fd_; }
    int close() {
        int result = 0;
        if (fd_ >= 0) result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Mode for a new file: 0666 less the process umask (read from /proc, since umask() can only be
// read by changing it).
mode_t newFileMode() {
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Temporaries are named ".NAME.tmpPID.N" (NAME the target's, PID the writer's process id), hidden
// beside their target so that the rename stays on one file system.
constexpr std::string_view temporaryMark = ".tmp";

// Creates a fresh temporary file next to the target; returns its descriptor and name.
int createTemporary(const fs::path& target, std::string& tempName) {
    // Built by appending: GCC 12 warns wrongly (-Wrestrict) about "." + name at -O3.
    std::string hidden = ".";
    hidden.append(target.filename().string()).append(temporaryMark);
    const std::string base = (target.parent_path() / hidden).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%ld.%d", static_cast<long>(::getpid()), attempt);
        tempName = base + suffix;
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::optional<std::string> readAll(int fd, std::string* error) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, errnoText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// The writer's process id when the name is one of our temporaries.
std::optional<long> temporaryWriter(std::string_view name) {
    const auto allDigits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos && text.size() < 10;
    };
    const std::size_t mark = name.rfind(temporaryMark);
    if (!name.starts_with('.') || mark == std::string_view::npos || mark < 2) return std::nullopt;
    const std::string_view rest = name.substr(mark + temporaryMark.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1)))
        return std::nullopt;
    return std::atol(std::string(rest.substr(0, dot)).c_str());
}

// The system's boot time, in seconds since the epoch.
std::optional<long long> bootTime() {
    std::ifstream system("/proc/stat");
    for (std::string line; std::getline(system, line);) {
        long long seconds = 0;
        if (line.starts_with("btime ") && std::sscanf(line.c_str() + 6, "%lld", &seconds) == 1) return seconds;
    }
    return std::nullopt;
}

// When the process started, in seconds since the epoch; nothing when there is no such process.
std::optional<std::time_t> processStart(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text) || text.rfind(')') == std::string::npos) return std::nullopt;
    // After the command name (which may hold blanks and parentheses) the start time is the 20th
    // field, in clock ticks since boot.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string skipped;
    for (int i = 0; i < 19; ++i) fields >> skipped;
    unsigned long long ticks = 0;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const std::optional<long long> boot = bootTime();
    if (!(fields >> ticks) || ticksPerSecond <= 0 || !boot) return std::nullopt;
    const auto seconds = static_cast<long long>(ticks / static_cast<unsigned long long>(ticksPerSecond));
    return static_cast<std::time_t>(*boot + seconds);
}

// A temporary nobody will finish: its writer is gone, or its id now names a process that started
// after the file was last written.
bool isAbandoned(long writer, std::time_t lastWrite) {
    const std::optional<std::time_t> started = processStart(writer);
    return !started || *started > lastWrite + 1;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> readWholeFile(std::string_view path, std::string* error) {
    if (error) error->clear();
    const std::string name = toUtf8(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) setError(error, errnoText(errno));
        return std::nullopt;
    }
    fdGuardT guard(fd);
    return readAll(fd, error);
}

namespace {

// The atomic write; the new file gets the given mode, else the old file's, else the umask's.
bool writeWithMode(std::string_view path, std::string_view bytes, std::string* error,
                   std::optional<std::time_t> lastWrite, std::optional<mode_t> mode) {
    if (error) error->clear();
    if (path.empty()) {
        setError(error, "No file name");
        return false;
    }
    fs::path target(toUtf8(path));
    std::error_code ec;
    // Replace what a link points to, not the link itself.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        setError(error, errnoText(EISDIR));
        return false;
    }

    std::string tempName;
    const int fd = createTemporary(target, tempName);
    if (fd < 0) {
        setError(error, errnoText(errno));
        return false;
    }
    fdGuardT guard(fd);
    const auto fail = [&](int code) {
        guard.close();
        ::unlink(tempName.c_str());
        setError(error, errnoText(code));
        return false;
    };
    if (!writeAll(fd, bytes)) return fail(errno);
    if (::fchmod(fd, mode ? *mode : exists ? (old.st_mode & 07777) : newFileMode()) != 0) return fail(errno);
    if (lastWrite) {
        const struct timespec times[2] = {{0, UTIME_NOW}, {*lastWrite, 0}};
        if (::futimens(fd, times) != 0) return fail(errno);
    }
    if (::fsync(fd) != 0) return fail(errno);
    if (guard.close() != 0) return fail(errno);
    if (::rename(tempName.c_str(), target.c_str()) != 0) return fail(errno);
    syncFolder(target.parent_path());
    return true;
}

}  // namespace

bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string* error,
                         std::optional<std::time_t> lastWrite) {
    return writeWithMode(path, bytes, error, lastWrite, std::nullopt);
}

bool copyFileAtomically(std::string_view source, std::string_view target, std::string* error,
                        std::optional<std::time_t> lastWrite) {
    if (error) error->clear();
    const int fd = ::open(toUtf8(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) setError(error, errnoText(errno));
        return false;
    }
    fdGuardT guard(fd);
    struct stat st {};
    const mode_t mode = ::fstat(fd, &st) == 0 ? (st.st_mode & 0777) : 0600;
    const std::optional<std::string> bytes = readAll(fd, error);
    if (!bytes) return false;
    return writeWithMode(target, *bytes, error, lastWrite, mode);
}

int removeStaleTemporaries(std::string_view folder, int depth) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(toUtf8(folder)), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            if (depth > 0) removed += removeStaleTemporaries(fromUtf8(path.string()), depth - 1);
            continue;
        }
        const std::optional<long> writer = temporaryWriter(path.filename().string());
        struct stat st {};
        if (!writer || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (isAbandoned(*writer, st.st_mtime) && ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

copyResultT copyFileNoReplace(std::string_view source, std::string_view target, std::string* error) {
    if (error) error->clear();
    const fs::path to(toUtf8(target));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return copyResultT::AlreadyExists;

    const std::optional<std::string> bytes = readWholeFile(source, error);
    if (!bytes) {
        if (error && error->empty()) *error = errnoText(ENOENT);
        return copyResultT::Failed;
    }
    std::string tempName;
    const int fd = createTemporary(to, tempName);
    if (fd < 0) {
        setError(error, errnoText(errno));
        return copyResultT::Failed;
    }
    fdGuardT guard(fd);
    struct stat sourceStat {};
    const mode_t mode = ::stat(toUtf8(source).c_str(), &sourceStat) == 0 ? (sourceStat.st_mode & 0777) | 0600 : newFileMode();
    const auto fail = [&](int code) {
        guard.close();
        ::unlink(tempName.c_str());
        setError(error, errnoText(code));
        return copyResultT::Failed;
    };
    if (!writeAll(fd, *bytes)) return fail(errno);
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (guard.close() != 0) return fail(errno);
    // Move the copy into place only while the name is free. File systems that cannot do that in one
    // call get a hard link, which never replaces a name either.
    if (::renameat2(AT_FDCWD, tempName.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        syncFolder(to.parent_path());
        return copyResultT::Copied;
    }
    if (errno == EEXIST) {
        ::unlink(tempName.c_str());
        return copyResultT::AlreadyExists;
    }
    if (::link(tempName.c_str(), to.c_str()) != 0) {
        const int code = errno;
        ::unlink(tempName.c_str());
        if (code == EEXIST) return copyResultT::AlreadyExists;
        setError(error, errnoText(code));
        return copyResultT::Failed;
    }
    ::unlink(tempName.c_str());
    syncFolder(to.parent_path());
    return copyResultT::Copied;
}

}  // namespace tes
