#pragma once
// The commands that act on the station and the program's modes: the moves in the expansion tables
// (page down and up, next and previous highlight) and the toggles (linking, docking, capitalization,
// spacing, focus, alignment, client size, minimise or restore the program).
#include <cstdint>
#include <optional>

#include "commands/CommandHost.h"
#include "production/ProducerServices.h"

namespace tes::commands {

std::optional<tableMoveT> tableMoveOf(std::uint8_t subKind);
std::optional<programModeT> programModeOf(std::uint8_t subKind);

class StationCommands {
public:
    explicit StationCommands(CommandHost& host) : host_(host) {}
    commandResultT run(std::uint8_t kind, std::uint8_t subKind);

private:
    CommandHost& host_;
};

}  // namespace tes::commands
