/*
 * Decides whether each settings file can be used and, when one cannot, tells the user and falls
 * back. settingsFileState classifies a file by reading it and looking for sections. checkFile
 * warns about an unreadable file; for garbage it keeps the file under a free .bad name and
 * overwrites it atomically with the shipped copy. checkSettingsFiles does this for the
 * configuration's three files.
 */
#include "settings/SettingsCheck.h"

#include <optional>

#include "base/AtomicFile.h"
#include "settings/ConfigMessages.h"
#include "settings/IniText.h"

namespace tes {
namespace {

// A line of text that is neither blank nor a comment.
bool hasContent(std::string_view text) {
    // Walks the text line by line; a line is content when its first non-blank character is not
    // ';'. Example: " \t; note\r\n" holds nothing, while "x=1" holds content.
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        const std::size_t first = line.find_first_not_of(" \t\f\v");
        if (first != std::string_view::npos && line[first] != ';') return true;
        pos = end + 1;
    }
    return false;
}

std::string indented(std::string_view path) { return "\r\n\r\n        " + std::string(path) + "\r\n\r\n"; }

// The file under a free name beside it; nullopt when no copy could be made.
std::optional<std::string> keepAside(std::string_view path) {
    for (int n = 1; n <= 99; ++n) {
        const std::string aside = std::string(path) + (n == 1 ? ".bad" : ".bad" + std::to_string(n));
        switch (copyFileNoReplace(path, aside)) {
            case copyResultT::Copied: return aside;
            case copyResultT::AlreadyExists: continue;
            case copyResultT::Failed: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool checkFile(std::string_view path, std::string_view shipped) {
    std::string why;
    switch (settingsFileState(path, &why)) {
        case settingsFileStateT::Usable: return true;
        case settingsFileStateT::Unreadable:
            showConfigMessage(messageIconT::Warning, "Settings File Not Usable",
                              "The settings file" + indented(path) + "cannot be read: " + why +
                                  "\r\n\r\nThe program's default settings are used instead.");
            return false;
        case settingsFileStateT::Garbage: break;
    }
    const std::string text = "The settings file" + indented(path) + "holds no settings: none of its lines is a section.";
    const std::optional<std::string> copy = readWholeFile(shipped);
    std::optional<std::string> aside;
    std::string error;
    // The file is put aside only once the shipped text was read, so no .bad copy is made when
    // there is nothing to replace it with.
    if (copy) aside = keepAside(path);
    if (copy && aside && writeFileAtomically(path, *copy, &error)) {
        showConfigMessage(messageIconT::Warning, "Settings File Not Usable",
                          text + " It was kept as" + indented(*aside) + "and a copy of the shipped settings" +
                              indented(shipped) + "is used instead.");
    } else {
        showConfigMessage(messageIconT::Warning, "Settings File Not Usable",
                          text + "\r\n\r\nThe program's default settings are used instead; the file was left as it was.");
    }
    return false;
}

}  // namespace

settingsFileStateT settingsFileState(std::string_view path, std::string* why) {
    std::string error;
    const std::optional<std::string> bytes = readWholeFile(path, &error);
    if (!bytes) {
        // A failed read with no error text counts as a missing file and is left for validation to
        // report.
        if (error.empty()) return settingsFileStateT::Usable;  // missing: validation reports it
        if (why != nullptr) *why = error;
        return settingsFileStateT::Unreadable;
    }
    if (!iniTextT(*bytes).sectionNames().empty()) return settingsFileStateT::Usable;
    // With no section, a file of only blank and comment lines, or an empty one, is still usable;
    // any other text is garbage.
    return hasContent(*bytes) ? settingsFileStateT::Garbage : settingsFileStateT::Usable;
}

bool checkSettingsFiles(const tessaryConfigT& config, std::string_view dataFolder) {
    bool usable = checkFile(config.mainSettingsFile, joinPath(dataFolder, "Settings/Tessary.ini"));
    // checkFile is called before the && so every file is checked and reported even after an
    // earlier one failed.
    usable = checkFile(config.userPreferencesFile, joinPath(dataFolder, "Settings/UserPref.ini")) && usable;
    usable = checkFile(config.technicalPreferencesFile, joinPath(dataFolder, "TechPref.ini")) && usable;
    return usable;
}

}  // namespace tes
