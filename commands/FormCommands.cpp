#include "commands/FormCommands.h"

#include "production/KeyArgs.h"

namespace tes::commands {

commandResultT FormCommands::run(const std::string& content, ProductionSteps& steps) {
    const keyArgsT args = keyArgsT::parse(content);
    const bool resume = args.getBool("resumeUponOK", false);
    std::string error;
    const std::optional<formT> form = parseFormDefinition(args.getText("xml"), error);
    if (!form) return steps.report(error);

    const formAnswerT answer = host_.showForm(*form);
    if (answer.answer != dialogAnswerT::Ok) return commandResultT::Continue;
    // A value that cannot be stored is reported; the form still counts as confirmed.
    if (std::optional<std::string> failure = store(*form, answer.values, resume)) steps.report(*failure);
    if (resume) host_.resume();
    return commandResultT::Continue;
}

std::optional<std::string> FormCommands::store(const formT& form, const std::vector<std::string>& values,
                                               bool resuming) {
    for (std::size_t i = 0; i < form.inputs.size() && i < values.size(); ++i) {
        const inputElementT& input = form.inputs[i];
        if (input.type == inputTypeT::Password) {
            // Only the expansion that goes on may see it; without one, nothing will.
            if (resuming) host_.holdPrivateVariable(input.name, values[i]);
            continue;
        }
        if (std::optional<std::string> failure = host_.setVariable(form.variableGlossary, input.name, values[i]))
            return failure;
    }
    return std::nullopt;
}

}  // namespace tes::commands
