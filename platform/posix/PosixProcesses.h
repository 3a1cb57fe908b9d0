#pragma once
// Starting programs with posix_spawn (an argument vector, never a shell) and waiting for them.
#include <map>

#include "platform/Process.h"

namespace tes::platform::posix {

class PosixProcesses final : public Processes {
public:
    std::optional<ProcessId> launch(const LaunchRequest& request) override;
    // Only processes launched here can be waited for; an ended one keeps its outcome.
    WaitOutcome wait(ProcessId process, std::chrono::milliseconds timeout) override;

private:
    std::map<ProcessId, std::optional<int>> children_;  // exit code once reaped
};

}  // namespace tes::platform::posix
