/*
 * Sends each glossary-list command, chosen by kind, to the host. Activating, loading and viewing
 * work out their argument here. Closing, dropping down the list and viewing the highlighted entry
 * go straight to the host. File names are resolved against the host's user folder with
 * resolveFileName, and a name that does not exist is reported through the production steps. Every
 * other path returns Continue.
 */
#include "commands/GlossaryCommands.h"

#include "commands/ResolvedFile.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes::commands {

namespace {

// Maps each View subkind to one of the host's special glossaries. Any other subkind gives nothing,
// and view then opens no dialog.
std::optional<specialGlossaryT> specialOf(std::uint8_t subKind) {
    switch (subKind) {
        case subkind::ViewCurrentGlossary: return specialGlossaryT::Current;
        case subkind::ViewHotkeyGlossary: return specialGlossaryT::Hotkey;
        case subkind::ViewPickGlossary: return specialGlossaryT::Pick;
        case subkind::ViewPrimeGlossary: return specialGlossaryT::Prime;
        case subkind::ViewShieldGlossary: return specialGlossaryT::Shield;
        case subkind::ViewSinglesGlossary: return specialGlossaryT::Singles;
        case subkind::ViewSnippetGlossary: return specialGlossaryT::Snippet;
        case subkind::ViewTypoGlossary: return specialGlossaryT::Typo;
        case subkind::ViewVariableGlossary: return specialGlossaryT::Variable;
        default: return std::nullopt;
    }
}

}  // namespace

commandResultT GlossaryCommands::run(std::uint8_t kind, std::uint8_t subKind, const std::string& content,
                                     ProductionSteps& steps) {
    // Kinds not listed here fall through to Continue and have no effect. Only activate, load and
    // view can report a failure.
    switch (kind) {
        case ACTIVATE_GLOSSARY_KEY: return activate(subKind, content, steps);
        case LOAD_GLOSSARY_KEY: return load(content, steps);
        case CLOSE_CURRENT_GLOSSARY_KEY: host_.closeCurrentGlossary(); break;
        case DROP_DOWN_GLOSSARY_LIST_KEY:
            // The list is dropped down only while the glossary table is hidden; when the table is
            // shown, the command does nothing.
            if (host_.glossaryTableHidden()) host_.dropDownGlossaryList();
            break;
        case VIEW_GLOSSARY_KEY: return view(subKind, content, steps);
        case VIEW_HIGHLIGHTED_EXPANSION_KEY:
            // With no highlighted entry nothing is opened and nothing is reported.
            if (std::optional<entryRefT> entry = host_.highlightedEntry()) {
                dialogRequestT request;
                request.dialog = dialogT::ViewGlossary;
                request.entry = *entry;
                host_.openDialog(request);
            }
            break;
        default: break;
    }
    return commandResultT::Continue;
}

commandResultT GlossaryCommands::activate(std::uint8_t subKind, const std::string& content, ProductionSteps& steps) {
    const std::vector<activeGlossaryT> active = host_.activeGlossaries();
    std::optional<std::size_t> index;
    // There are three ways to pick among the active glossaries: by position, by short name, or by
    // file. When nothing matches, the current glossary stays as it is and nothing is reported.
    if (subKind == subkind::ActivateGlossaryAtIndex) {
        int position = 0;
        // An argument that does not parse counts as position 0, which the range check rejects.
        // With two active glossaries, "2" selects index 1 and "3" finds nothing.
        if (!parseArgumentInt(content, position)) position = 0;
        // Positions count from 1; one outside the list finds nothing.
        if (position >= 1 && static_cast<std::size_t>(position) <= active.size())
            index = static_cast<std::size_t>(position - 1);
    } else if (subKind == subkind::ActivateGlossaryShortName) {
        // The loop stops at the first match, so with duplicate short names the earliest one wins.
        // The comparison is exact.
        for (std::size_t i = 0; i < active.size() && !index; ++i)
            if (active[i].shortName == content) index = i;
    } else {
        // Any other subkind reads the content as a file name. A file that does not exist is
        // reported, but an existing file that is not active is ignored without a report.
        const std::optional<std::string> file = resolveFileName(host_.userFolder(), content);
        if (!file) return steps.report(std::string(kCannotFindFile) + content);
        for (std::size_t i = 0; i < active.size() && !index; ++i)
            if (sameFile(active[i].path, *file)) index = i;
    }
    if (index) host_.makeGlossaryCurrent(*index);
    return commandResultT::Continue;
}

commandResultT GlossaryCommands::load(const std::string& content, ProductionSteps& steps) {
    const std::optional<std::string> file = resolveFileName(host_.userFolder(), content);
    if (!file) return steps.report(std::string(kCannotFindFile) + content);
    // Made current when listed, opened and appended otherwise; recorded among the recent ones.
    host_.loadGlossary(*file);
    return commandResultT::Continue;
}

commandResultT GlossaryCommands::view(std::uint8_t subKind, const std::string& content, ProductionSteps& steps) {
    dialogRequestT request;
    request.dialog = dialogT::ViewGlossary;
    if (subKind == subkind::ViewGlossary) {
        const std::optional<std::string> file = resolveFileName(host_.userFolder(), content);
        if (!file) return steps.report(std::string(kCannotFindFile) + content);
        request.entry.glossaryPath = *file;
    } else {
        const std::optional<specialGlossaryT> which = specialOf(subKind);
        // An unmapped subkind, or a special glossary the host has no path for, ends quietly with
        // Continue.
        std::optional<std::string> path = which ? host_.specialGlossaryPath(*which) : std::nullopt;
        if (!path) return commandResultT::Continue;
        request.entry.glossaryPath = *path;
    }
    host_.openDialog(request);
    return commandResultT::Continue;
}

}  // namespace tes::commands
