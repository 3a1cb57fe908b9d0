/*
 * Routes each command kind that a production step carries to the module handling its group:
 * glossaries, entries, forms, launches, windows or the station. Each module gets only the parts of
 * the platform and host it uses, and only the arguments its run takes. A kind no module claims
 * goes unchanged to the chained runner, or is skipped with Continue when there is none.
 */
#include "commands/Commands.h"

#include "production/KeyDef.h"

namespace tes::commands {

CommandModules::CommandModules(const platform::Platform& platform, CommandHost& host, CommandRunner* next)
    : glossaries_(host),
      entries_(host, platform.clipboard),
      forms_(host),
      launches_(platform.processes, host),
      windows_(platform.windows, platform.messages, platform.clock, host),
      station_(host),
      next_(next) {}

commandResultT CommandModules::run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                                   ProductionSteps& steps) {
    // Absent text becomes an empty string for the modules, while the chained runner still receives
    // the original optional and can tell absent from empty.
    const std::string content = text.value_or(std::string());
    switch (kind) {
        case ACTIVATE_GLOSSARY_KEY:
        case LOAD_GLOSSARY_KEY:
        case CLOSE_CURRENT_GLOSSARY_KEY:
        case DROP_DOWN_GLOSSARY_LIST_KEY:
        case VIEW_GLOSSARY_KEY:
        case VIEW_HIGHLIGHTED_EXPANSION_KEY: return glossaries_.run(kind, subKind, content, steps);
        case ADD_GLOSSARY_ENTRY_DIALOG_KEY:
        case ADD_GLOSSARY_ENTRY_SELECTED_TEXT_KEY:
        case EDIT_HIGHLIGHTED_EXPANSION_KEY:
        case EDIT_SNIPPET_KEY:
        case EDIT_VARIABLE_KEY:
        case EDIT_GLOSSARY_ENTRY_DIALOG_KEY:
        case DELETE_HIGHLIGHTED_EXPANSION_KEY:
        case MOVE_HIGHLIGHTED_EXPANSION_KEY:
        case EDIT_GLOSSARY_INCLUDES_KEY:
        case ENRICH_GLOSSARY_KEY: return entries_.run(kind, subKind, content, steps);
        case TESSARY_FORM_KEY: return forms_.run(content, steps);
        case SHELL_EXECUTE_KEY: return launches_.run(subKind, content, steps);
        case WINDOW_CONTROL_KEY:
        case REFRESH_CLIENT_KEY: return windows_.run(kind, subKind, content, steps);
        case EXPANSION_TABLE_NAVIGATION_KEY:
        // The station's commands take neither text nor steps.
        case TOGGLE_KEY: return station_.run(kind, subKind);
        default: break;
    }
    // With no next runner an unknown kind does nothing and the production continues.
    return next_ != nullptr ? next_->run(kind, subKind, text, steps) : commandResultT::Continue;
}

}  // namespace tes::commands
