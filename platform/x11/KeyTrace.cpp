#include "platform/x11/KeyTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

namespace tes::platform::x11 {

KeyTrace::KeyTrace(const std::string& path) {
    if (path.empty()) return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    file_.reset(::fdopen(fd, "a"));
    if (!file_) {
        ::close(fd);
        return;
    }
    // Line-buffered: the last lines before a crash or a kill are in the file.
    std::setvbuf(file_.get(), nullptr, _IOLBF, 0);
}

KeyTrace KeyTrace::fromEnvironment() {
    const char* path = std::getenv("TESSARY_KEY_TRACE");
    return KeyTrace(path != nullptr ? path : "");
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
