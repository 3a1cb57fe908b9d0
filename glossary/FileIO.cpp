/*
 * Reads a whole regular file into memory within a byte limit and writes or copies files through
 * the shared atomic writer. readWholeFile opens the file without blocking and checks it with
 * fstat. It then reads in a loop that accepts a file that grew after the check, as long as it
 * stays within the limit. The write and copy functions first refuse an empty name or a read-only
 * target. They then call the overloads in base/AtomicFile.h and return the error text those set,
 * which is empty on success.
 */
#include "glossary/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/AtomicFile.h"
#include "base/Text.h"

namespace tes {
namespace {

std::string errorText(int error) { return std::strerror(error); }

// Closes a descriptor on every path out.
class fileDescriptor {
public:
    // A negative value from a failed open is held as it is, and the destructor then closes
    // nothing.
    explicit fileDescriptor(int fd) : fd_(fd) {}
    // Copying is deleted so that a descriptor is never closed by two objects.
    fileDescriptor(const fileDescriptor&) = delete;
    fileDescriptor& operator=(const fileDescriptor&) = delete;
    ~fileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// status keeps its default, Unreadable, on every failure after a successful open; only the final
// path sets Ok.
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
    // The buffer starts at the size fstat reported, and done counts the bytes actually read into
    // it.
    result.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (true) {
        // When the buffer is full at the limit, a one-byte probe decides: EOF accepts a file of
        // exactly maxBytes, and any further byte refuses it. Otherwise the buffer grows by 64 KiB,
        // capped at maxBytes. For example, with a limit of 100000 and a size of 0 at fstat, the
        // buffer grows to 65536, then to 100000, and then the probe runs.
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
        // A read interrupted by a signal is retried. Other errors discard the partial bytes.
        const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.error = errorText(errno);
            return result;
        }
        // EOF ends the loop even if the buffer is larger, and the resize below trims it to the
        // bytes read, which covers a file that shrank.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    result.status = readStatusT::Ok;
    return result;
}

// True for anything stat succeeds on, directories included; false on any stat failure, including
// one caused by permissions.
bool fileExists(const std::string& fileName) {
    struct stat st {};
    return ::stat(toUtf8(fileName).c_str(), &st) == 0;
}

namespace {

// A read-only file stays as it is: the rename would replace it regardless.
bool refusesReplacement(const std::string& fileName) {
    // Returns false when the path cannot be stat'ed, for example a new file, or names a directory.
    // Returns true when the owner write bit is clear or access denies writing to this process.
    const std::string path = toUtf8(fileName);
    struct stat old {};
    return ::stat(path.c_str(), &old) == 0 && !S_ISDIR(old.st_mode) &&
           ((old.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0);
}

}  // namespace

std::string writeFileAtomically(const std::string& fileName, std::string_view bytes,
                                std::optional<std::time_t> lastWrite) {
    // An empty name is refused before any filesystem call.
    if (fileName.empty()) return "no file name";
    if (refusesReplacement(fileName)) return errorText(EACCES);
    std::string error;
    // The shared writer (base/AtomicFile.h): temporary file, flush, rename, mode kept.
    writeFileAtomically(std::string_view(fileName), bytes, &error, lastWrite);
    return error;
}

std::string copyFileAtomically(const std::string& from, const std::string& to, std::optional<std::time_t> lastWrite) {
    if (to.empty()) return "no file name";
    if (refusesReplacement(to)) return errorText(EACCES);
    std::string error;
    // A failure that leaves no text is reported with the ENOENT message.
    if (copyFileAtomically(std::string_view(from), std::string_view(to), &error, lastWrite)) return {};
    return error.empty() ? errorText(ENOENT) : error;
}

}  // namespace tes
