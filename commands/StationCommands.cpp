/*
 * Translates station subkinds into table moves and mode toggles on the host. run dispatches by
 * kind and ignores any kind or subkind that has no mapping.
 */
#include "commands/StationCommands.h"

#include "production/KeyDef.h"

namespace tes::commands {

// Only the four navigation subkinds map to a move; any other gives nothing, and run then does
// nothing.
std::optional<tableMoveT> tableMoveOf(std::uint8_t subKind) {
    switch (subKind) {
        case subkind::ExpansionTablePageDown: return tableMoveT::PageDown;
        case subkind::ExpansionTablePageUp: return tableMoveT::PageUp;
        case subkind::HighlightNextExpansion: return tableMoveT::HighlightNext;
        case subkind::HighlightPreviousExpansion: return tableMoveT::HighlightPrevious;
        default: return std::nullopt;
    }
}

// Eight toggle subkinds map to a mode; any other gives nothing.
std::optional<programModeT> programModeOf(std::uint8_t subKind) {
    switch (subKind) {
        case subkind::ToggleLinking: return programModeT::Linking;
        case subkind::ToggleDocking: return programModeT::Docking;
        case subkind::ToggleCapitalization: return programModeT::Capitalization;
        case subkind::ToggleSpacing: return programModeT::Spacing;
        case subkind::ToggleFocus: return programModeT::Focus;
        case subkind::ToggleAlignment: return programModeT::Alignment;
        case subkind::ToggleClientSize: return programModeT::ClientSize;
        case subkind::ToggleMinimizeRestoreTessary: return programModeT::MinimizeRestore;
        default: return std::nullopt;
    }
}

// Nothing here reports a failure: every call returns Continue.
commandResultT StationCommands::run(std::uint8_t kind, std::uint8_t subKind) {
    if (kind == EXPANSION_TABLE_NAVIGATION_KEY) {
        if (const std::optional<tableMoveT> move = tableMoveOf(subKind)) host_.moveInTables(*move);
    } else if (kind == TOGGLE_KEY) {
        if (const std::optional<programModeT> mode = programModeOf(subKind)) host_.toggle(*mode);
    }
    return commandResultT::Continue;
}

}  // namespace tes::commands
