#pragma once
// The commands of long forms that are not input, one module per group, behind the producer's
// CommandRunner: glossary commands, entry dialogs, forms, launching, window commands, the station's tables
// and the program's modes. What no module takes goes to the next runner.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/CommandHost.h"
#include "commands/EntryCommands.h"
#include "commands/FormCommands.h"
#include "commands/GlossaryCommands.h"
#include "commands/LaunchCommands.h"
#include "commands/StationCommands.h"
#include "commands/WindowCommands.h"
#include "platform/Platform.h"
#include "production/ProducerServices.h"

namespace tes::commands {

class CommandModules final : public CommandRunner {
public:
    // The platform's services and the host must outlive the modules.
    CommandModules(const platform::Platform& platform, CommandHost& host, CommandRunner* next = nullptr);

    commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                       ProductionSteps& steps) override;

private:
    GlossaryCommands glossaries_;
    EntryCommands entries_;
    FormCommands forms_;
    LaunchCommands launches_;
    WindowCommands windows_;
    StationCommands station_;
    CommandRunner* next_;
};

}  // namespace tes::commands
