#pragma once
// The form command (TessaryForm): the definition the expander resolved is parsed, the host shows the
// form, and after OK each answer becomes a variable, as SetVariable sets it; then the stopped
// expansion resumes when text followed the command. A password answer is never written to a
// glossary: references see it only while the resumed expansion lasts.
#include <string>

#include "commands/CommandHost.h"
#include "production/ProducerServices.h"

namespace tes::commands {

class FormCommands {
public:
    explicit FormCommands(CommandHost& host) : host_(host) {}
    // content: the arguments xml (the definition) and resumeUponOK.
    commandResultT run(const std::string& content, ProductionSteps& steps);

private:
    // Stores the answers in order; the message of the first that cannot be stored (the rest are not).
    std::optional<std::string> store(const formT& form, const std::vector<std::string>& values, bool resuming);

    CommandHost& host_;
};

}  // namespace tes::commands
