#pragma once
// A log of every key the X11 keyboard sees, swallows, sends and takes back, with its time: the
// record that makes a lost, doubled or reordered key visible. Off unless TESSARY_KEY_TRACE names a
// file (created private to the user); a user who meets such a fault sends that file with the report.
// Nothing is logged while it is off, so typed text stays private by default.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tes::platform::x11 {

class KeyTrace {
public:
    KeyTrace() = default;
    // Appends to path; an empty path or a file that cannot be used leaves the trace off.
    explicit KeyTrace(const std::string& path);
    // The file named by TESSARY_KEY_TRACE, if any; a file refused is told on standard error.
    static KeyTrace fromEnvironment();

    bool on() const { return file_ != nullptr; }
    // Why the file named is not used; empty when the trace is on or was not asked for.
    const std::string& refusal() const { return refusal_; }
    // One line: the time in milliseconds, then the printf-style text.
    void log(std::uint64_t ms, const char* format, ...) const __attribute__((format(printf, 3, 4)));

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string refusal_;
};

}  // namespace tes::platform::x11
