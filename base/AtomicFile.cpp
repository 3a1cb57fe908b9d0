#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// Creates a fresh temporary file next to the target; returns its descriptor and name.
int createTemporary(const fs::path& target, std::string& tempName) {
    // Built by appending: GCC 12 warns wrongly (-Wrestrict) about "." + name at -O3.
    std::string hidden = ".";
    hidden.append(target.filename().string()).append(".tmp");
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

bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string* error,
                         std::optional<std::time_t> lastWrite) {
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
    if (::fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode()) != 0) return fail(errno);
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
