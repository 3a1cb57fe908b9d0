/*
 * Wraps the host's fileDialogsT calls, choosing the title and the folder each dialog starts in. It
 * also records the folder that was picked under the remembered directory setting for the glossary
 * type. The two checks return a message or nullopt. The dialog wrappers turn them into callbacks
 * that show the message through a prompt and return false, so the dialog stays open. The save
 * check asks the GlossaryPool to refuse the names of glossaries that are open or included in an
 * open glossary.
 */
#include "glossary/pool/TesDialogs.h"

#include <filesystem>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/GlossaryIO.h"
#include "glossary/pool/GlossaryListDef.h"
#include "glossary/pool/TesGloNames.h"
#include "settings/SettingsLists.h"

namespace tes {
namespace {

// Normalizes before taking the parent, so relative names resolve to a full folder; the path passes
// through UTF-8 for std::filesystem.
std::string folderOf(const std::string& file) {
    const std::string full = normalizePath(file);
    return fromUtf8(std::filesystem::path(toUtf8(full)).parent_path().string());
}

// The error_code overload makes a missing or unreadable path yield false instead of throwing; an
// empty string is false without a filesystem call.
bool isFolder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(std::filesystem::path(toUtf8(folder)), ec);
}

}  // namespace

// Only the type is peeked, not the whole glossary; any type other than W_N_P_GLOSSARY_TYPE yields
// a message naming the type found.
std::optional<glossaryMessageT> wordsAndPhrasesSelectionProblem(const std::string& fileName) {
    const glossaryTypeT type = peekGlossaryType(fileName);
    if (type == glossaryTypeT::W_N_P_GLOSSARY_TYPE) return std::nullopt;
    return glossaryMessageT{"Cannot Select Glossary",
                            "The selected glossary needs to be of type W_N_P_GLOSSARY_TYPE.\r\n\r\nGlossary " +
                                glossaryDisplayName(normalizePath(fileName)) + " is of type " +
                                std::string(glossaryTypeName(type)) + ".",
                            false};
}

std::optional<glossaryMessageT> saveNameProblem(const GlossaryPool& pool, const std::string& chosenFile,
                                                const std::string& proposedFile) {
    // Keeping the proposed name, compared after normalization, always passes, so a glossary can be
    // saved over its own open file; an empty proposedFile never matches.
    if (!proposedFile.empty() && normalizePath(chosenFile) == normalizePath(proposedFile)) return std::nullopt;
    if (pool.isOpen(chosenFile))
        return glossaryMessageT{"Cannot Overwrite Glossary",
                                "The current file name collides with the name of a glossary\r\nthat is currently open "
                                "in Tessary.",
                                false};
    // This is checked only after isOpen, so a file that is both open and included gets the "open"
    // message.
    if (pool.isIncludedInOpenGlossary(chosenFile))
        return glossaryMessageT{"Cannot Overwrite Glossary",
                                "The current file name collides with the name of a glossary\r\nthat is included in a "
                                "glossary that is currently open in Tessary.",
                                false};
    return std::nullopt;
}

std::vector<std::string> openGlossaryDialog(fileDialogsT& dialogs, glossaryTypeT type, std::string_view title,
                                            fileCheckT check, bool multiSelect) {
    fileDialogRequestT request;
    request.title = title.empty() ? "Select a Glossary" : std::string(title);
    request.initialFolder = initialGlossaryFolder(type);
    request.multiSelect = multiSelect;
    request.check = std::move(check);
    std::vector<std::string> files = dialogs.pickFilesToOpen(request);
    // Only the folder of the first picked file is remembered, even with multiSelect; a cancel
    // remembers nothing.
    if (!files.empty()) rememberDirectoryOf(glossaryDirectoryKey(type), files.front());
    return files;
}

std::vector<std::string> openWordsAndPhrasesGlossaryDialog(fileDialogsT& dialogs, glossaryPromptT& prompt,
                                                           std::string_view title, bool multiSelect) {
    // Captures the prompt by reference; this holds because the check is called only while the
    // dialog runs inside this call.
    const auto check = [&prompt](const std::string& file) {
        const auto problem = wordsAndPhrasesSelectionProblem(file);
        if (problem) prompt.showError(*problem);
        return !problem;
    };
    return openGlossaryDialog(dialogs, glossaryTypeT::W_N_P_GLOSSARY_TYPE, title, check, multiSelect);
}

std::optional<std::string> saveGlossaryDialog(fileDialogsT& dialogs, const GlossaryPool& pool, glossaryTypeT type,
                                              std::string_view title, std::string_view proposedFile) {
    fileDialogRequestT request;
    request.title = title.empty() ? "Save Glossary" : std::string(title);
    const std::string proposed(proposedFile);
    // An empty or missing proposed folder falls back: with "/x/y/a.xglo" proposed and /x/y absent,
    // the dialog opens in the type's initial folder.
    const std::string proposedFolder = proposed.empty() ? std::string() : folderOf(proposed);
    request.initialFolder = isFolder(proposedFolder) ? proposedFolder : initialGlossaryFolder(type);
    request.proposedFile = proposed;
    // The pool is captured by reference and the proposed name by copy; the check is only used
    // during pickFileToSave below.
    request.check = [&pool, proposed](const std::string& file) {
        const auto problem = saveNameProblem(pool, file, proposed);
        if (problem) pool.ui().showError(*problem);
        return !problem;
    };
    std::optional<std::string> file = dialogs.pickFileToSave(request);
    if (file) rememberDirectoryOf(glossaryDirectoryKey(type), *file);
    return file;
}

// The folder is remembered under the caller's key rather than a glossary-type key, and only when
// one was chosen.
std::optional<std::string> pickFolderDialog(fileDialogsT& dialogs, std::string_view directoryKey,
                                            std::string_view title) {
    folderDialogRequestT request;
    request.title = std::string(title);
    request.initialFolder = rememberedDirectory(directoryKey);
    std::optional<std::string> folder = dialogs.pickFolder(request);
    if (folder) rememberDirectory(directoryKey, *folder);
    return folder;
}

}  // namespace tes
