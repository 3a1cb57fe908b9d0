#pragma once
// Launch, LaunchWait, LaunchExe, LaunchFile, LaunchFolder and LaunchUrl. A program is started with
// its command line cut into words as a shell would, but never through a shell; files, folders and
// URLs are opened with xdg-open; a ".desktop" shortcut is replaced by its Exec line (or URL) and
// working folder. A launch that fails is reported and never waited for; LaunchWait waits through
// the producer's process wait, which Escape ends.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/CommandHost.h"
#include "platform/Process.h"
#include "production/ProducerServices.h"

namespace tes::commands {

inline constexpr std::string_view kOpener = "xdg-open";
inline constexpr std::string_view kCannotLaunch = "Cannot launch: ";

// What a launch command starts (UTF-8), and whether the production waits for it.
struct launchPlanT {
    platform::LaunchRequest request;
    bool wait = false;
    std::string shownName;  // program text, for the failure message
};

// Nothing when the command line is badly quoted (the failure message says why).
std::optional<launchPlanT> planLaunch(std::uint8_t subKind, std::string_view content, std::string_view userFolder,
                                      std::string& failure);

class LaunchCommands {
public:
    LaunchCommands(platform::Processes& processes, CommandHost& host) : processes_(processes), host_(host) {}
    commandResultT run(std::uint8_t subKind, const std::string& content, ProductionSteps& steps);

private:
    platform::Processes& processes_;
    CommandHost& host_;
};

}  // namespace tes::commands
