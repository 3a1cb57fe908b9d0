#pragma once
// Starting other programs (never through a shell) and waiting for them.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace tes::platform {

struct LaunchRequest {
    std::string program;                // a path, or a name looked up in PATH
    std::vector<std::string> arguments;  // without the program name
    std::string workingDirectory;       // empty: this program's
};

enum class WaitResult { Exited, TimedOut, Failed };

struct WaitOutcome {
    WaitResult result = WaitResult::Failed;
    int exitCode = -1;  // when Exited: the exit status, or 128 + signal number
};

class Processes {
public:
    virtual ~Processes() = default;

    // The new process's id, or nothing when it could not be started.
    virtual std::optional<ProcessId> launch(const LaunchRequest& request) = 0;
    // Waits for a process this program launched; a zero timeout only polls.
    virtual WaitOutcome wait(ProcessId process, std::chrono::milliseconds timeout) = 0;
};

}  // namespace tes::platform
