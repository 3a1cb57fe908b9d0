#pragma once
// The commands on the active glossary list: ActivateGlossary (by file, short name or position),
// LoadGlossary, CloseCurrentGlossary, DropDownGlossaryList, and the View commands that open the
// glossary viewer.
#include <cstdint>
#include <string>

#include "commands/CommandHost.h"
#include "production/ProducerServices.h"

namespace tes::commands {

class GlossaryCommands {
public:
    explicit GlossaryCommands(CommandHost& host) : host_(host) {}
    commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::string& content, ProductionSteps& steps);

private:
    commandResultT activate(std::uint8_t subKind, const std::string& content, ProductionSteps& steps);
    commandResultT load(const std::string& content, ProductionSteps& steps);
    commandResultT view(std::uint8_t subKind, const std::string& content, ProductionSteps& steps);

    CommandHost& host_;
};

}  // namespace tes::commands
