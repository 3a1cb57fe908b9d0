#include "platform/x11/KeyTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace tes::platform::x11 {

namespace {

// Opens the trace file for appending: a new file private to the user, or an existing plain file of
// the user made private. -1 with the reason in words otherwise.
int openPrivately(const std::string& path, std::string& refusal) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
        if (fd < 0) refusal = std::string("it cannot be created: ") + std::strerror(errno);
        return fd;
    }
    // O_NONBLOCK: a pipe planted there must not hold up the start.
    const int existing = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0) {
        refusal = errno == ELOOP ? std::string("it is a symbolic link")
                                 : std::string("it cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(existing, &st) != 0 || !S_ISREG(st.st_mode))
        refusal = "it is not a plain file";
    else if (st.st_uid != ::geteuid())
        refusal = "it belongs to another user";
    else if (::fchmod(existing, 0600) != 0)
        refusal = std::string("it cannot be made private: ") + std::strerror(errno);
    else if (::fcntl(existing, F_SETFL, O_APPEND) != 0)  // blocking writes again, as for a new file
        refusal = std::string("it cannot be written: ") + std::strerror(errno);
    if (refusal.empty()) return existing;
    ::close(existing);
    return -1;
}

}  // namespace

KeyTrace::KeyTrace(const std::string& path) {
    if (path.empty()) return;
    const int fd = openPrivately(path, refusal_);
    if (fd < 0) return;
    file_.reset(::fdopen(fd, "a"));
    if (!file_) {
        refusal_ = std::string("it cannot be written: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    // Line-buffered: the last lines before a crash or a kill are in the file.
    std::setvbuf(file_.get(), nullptr, _IOLBF, 0);
}

KeyTrace KeyTrace::fromEnvironment() {
    const char* path = std::getenv("TESSARY_KEY_TRACE");
    KeyTrace trace(path != nullptr ? path : "");
    if (!trace.refusal().empty())
        std::fprintf(stderr, "Tessary: the key trace is off: %s is not used (%s)\n", path, trace.refusal().c_str());
    return trace;
}

void KeyTrace::log(std::uint64_t ms, const char* format, ...) const {
    if (!file_) return;
    std::fprintf(file_.get(), "%10llu ", static_cast<unsigned long long>(ms));
    va_list args;
    va_start(args, format);
    std::vfprintf(file_.get(), format, args);
    va_end(args);
    std::fputc('\n', file_.get());
}

}  // namespace tes::platform::x11
