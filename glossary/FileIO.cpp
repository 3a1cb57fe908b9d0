#include "glossary/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/Text.h"

namespace tes {
namespace {

std::string errorText(int error) { return std::strerror(error); }

// Closes a descriptor on every path out.
class fileDescriptor {
public:
    explicit fileDescriptor(int fd) : fd_(fd) {}
    fileDescriptor(const fileDescriptor&) = delete;
    fileDescriptor& operator=(const fileDescriptor&) = delete;
    ~fileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the error of close itself.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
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

}  // namespace

fileReadT readWholeFile(const std::string& fileName, std::size_t maxBytes) {
    fileReadT result;
    const std::string path = toUtf8(fileName);
    // Non-blocking open: a FIFO must not stall the program; it is refused below.
    fileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        result.status = (errno == ENOENT || errno == ENOTDIR) ? readStatusT::Missing : readStatusT::Unreadable;
        result.error = errorText(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = errorText(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
        return result;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        result.error = "file too large";
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == result.bytes.size()) {
            // The file may have grown since fstat; read on in steps, within the limit.
            if (result.bytes.size() >= maxBytes) {
                char probe;
                const ssize_t more = ::read(fd.get(), &probe, 1);
                if (more == 0) break;
                result.bytes.clear();
                result.error = more < 0 ? errorText(errno) : "file too large";
                return result;
            }
            result.bytes.resize(std::min(maxBytes, result.bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.error = errorText(errno);
            return result;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    result.status = readStatusT::Ok;
    return result;
}

bool fileExists(const std::string& fileName) {
    struct stat st {};
    return ::stat(toUtf8(fileName).c_str(), &st) == 0;
}

std::string writeFileAtomically(const std::string& fileName, std::string_view bytes,
                                std::optional<std::time_t> lastWrite) {
    const std::string path = toUtf8(fileName);
    if (path.empty()) return "no file name";
    const std::string folder = parentFolder(path);
    const std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);

    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return errorText(EISDIR);
    // A read-only file stays as it is: the rename below would replace it regardless.
    if (replacing && ((old.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)) return errorText(EACCES);

    std::string temp = folder + "/." + base + ".XXXXXX";
    fileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return errorText(errno);
    const auto fail = [&temp](int error) {
        ::unlink(temp.c_str());
        return errorText(error);
    };
    if (::fchmod(fd.get(), replacing ? (old.st_mode & 07777) : newFileMode()) != 0) return fail(errno);
    if (!writeAll(fd.get(), bytes)) return fail(errno);
    if (lastWrite) {
        const struct timespec times[2] = {{0, UTIME_NOW}, {*lastWrite, 0}};
        if (::futimens(fd.get(), times) != 0) return fail(errno);
    }
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (fd.close() != 0) return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    // Make the rename itself durable.
    fileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return {};
}

}  // namespace tes
