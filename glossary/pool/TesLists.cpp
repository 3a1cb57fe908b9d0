/*
 * Builds the refusal messages for glossaries that are not words-and-phrases glossaries, and runs
 * the active list's changes through the pool. insert opens a file and takes one pool reference for
 * its item; closeAt and closeAll hand that reference back. loadFromSettings rebuilds the list from
 * the settings and keeps files that are only temporarily away in missing_, so that saveToSettings
 * writes them back with their mark.
 */
#include "glossary/pool/TesLists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "settings/SettingsLists.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

std::string shellRefusal(std::string_view kind, std::string_view shell) {
    return "A " + std::string(kind) +
           " glossary cannot be opened in the active glossary list.\r\n\r\nTo activate it, you need to include it "
           "in the " +
           std::string(shell) + " Glossary Shell.";
}

// A file that is gone together with its folder is on a drive or share that is away for now; a file
// gone from a folder that is there has been removed.
bool onlyTemporarilyMissing(const std::string& file) {
    // Any error makes the result false. When either check cannot tell, the file is treated as
    // present or removed and goes to the normal load, which reports it. The one error code is
    // reused, and each && clause reads the result of the call just before it.
    std::error_code ec;
    const fs::path path(toUtf8(file));
    return !fs::exists(path, ec) && !ec && !fs::exists(path.parent_path(), ec) && !ec;
}

glossaryMessageT missingGlossariesMessage(const std::vector<std::string>& files) {
    std::string text = "These glossaries of the active list cannot be found:\r\n";
    for (const std::string& file : files) text += "\r\n        " + file;
    text += "\r\n\r\nTheir folders are missing too (a drive that is not mounted?). They stay in the list and open "
            "again at the next start once they are back.";
    return {"Glossaries Not Found", text, false};
}

}  // namespace

glossaryMessageT activeListRefusal(glossaryTypeT type) {
    std::string text;
    switch (type) {
    case glossaryTypeT::HOTKEY_GLOSSARY_TYPE: text = shellRefusal("hotkey", "Hotkey"); break;
    case glossaryTypeT::PICK_GLOSSARY_TYPE: text = shellRefusal("pick", "Pick"); break;
    case glossaryTypeT::SHIELD_GLOSSARY_TYPE: text = shellRefusal("shield", "Shield"); break;
    case glossaryTypeT::SINGLES_GLOSSARY_TYPE: text = shellRefusal("singles", "Singles"); break;
    case glossaryTypeT::SNIPPET_GLOSSARY_TYPE: text = shellRefusal("snippet", "Snippet"); break;
    case glossaryTypeT::TYPO_GLOSSARY_TYPE: text = shellRefusal("typo", "Typo"); break;
    case glossaryTypeT::VARIABLE_GLOSSARY_TYPE: text = shellRefusal("variable", "Variable"); break;
    default: text = "Only Varir i' Ravevur glossaries can be opened in the active glossary list."; break;
    }
    return {"Cannot Open Glossary", text, false};
}

// A file already listed only becomes current. It is not opened again, so its pool reference count
// stays as it was and each listed item holds one reference.
insertResultT activeGlossaryListT::insert(std::string_view fileName, int position) {
    if (const int listed = indexOfFile(fileName); listed >= 0) {
        setCurrent(listed);
        return insertResultT::AlreadyListed;
    }
    glossaryT* glossary = pool_.open(fileName);
    if (glossary == nullptr) return insertResultT::NotLoaded;
    if (glossary->glossaryType() != glossaryTypeT::W_N_P_GLOSSARY_TYPE) {
        const glossaryTypeT type = glossary->glossaryType();
        // Releasing drops only the reference just taken. A glossary that another holder keeps
        // open, such as a special glossary, stays in the pool.
        pool_.release(glossary);
        pool_.ui().showWarning(activeListRefusal(type));
        return insertResultT::Refused;
    }
    // For example, with 3 items a position of -1 or 7 becomes 3, the end of the list.
    if (position < 0 || position > count()) position = count();
    // A file that is found again loses its missing mark, so the next save writes it as a plain
    // item.
    std::erase(missing_, glossary->fileName);
    insertAt(position, glossary->fileName, glossary);
    setCurrent(position);
    return insertResultT::Inserted;
}

void activeGlossaryListT::loadFromSettings() {
    closeAll();
    missing_.clear();
    const activeGlossariesSettingT setting = readActiveGlossaries();
    std::vector<std::string> newlyMissing;
    for (const std::string& file : setting.files) {
        // Three kinds of file go through append, which reports its own load failures and refusals:
        // files that exist, files removed from a folder that is still there, and files whose check
        // failed.
        if (!onlyTemporarilyMissing(file)) {
            append(file);
            continue;
        }
        // A file listed twice is marked missing only once. setting.missing holds the files that
        // were marked at the last save, so only files not among them are reported to the user.
        if (std::find(missing_.begin(), missing_.end(), file) != missing_.end()) continue;
        missing_.push_back(file);
        if (std::find(setting.missing.begin(), setting.missing.end(), file) == setting.missing.end())
            newlyMissing.push_back(file);
    }
    const int current = setting.current.empty() ? -1 : indexOfFile(setting.current);
    // When Current is empty or names no loaded item, the first item is tried instead. With an
    // empty list that also fails, and no glossary is current.
    if (!setCurrent(current)) setCurrent(0);
    if (!newlyMissing.empty()) pool_.ui().showWarning(missingGlossariesMessage(newlyMissing));
}

bool activeGlossaryListT::saveToSettings() const {
    const glossaryT* current = currentGlossary();
    return writeActiveGlossaries(files(), current != nullptr ? path(currentIndex()) : std::string(), missing_);
}

bool activeGlossaryListT::reloadAt(int index) {
    glossaryT* glossary = glossaryAt(index);
    if (glossary == nullptr) return false;
    setCurrent(index);
    return pool_.reload(*glossary);
}

void activeGlossaryListT::closeAt(int index) {
    glossaryT* glossary = glossaryAt(index);
    if (glossary == nullptr) return;
    // The item leaves the list before its reference goes back to the pool, so the list never
    // points at a glossary that the release may have closed.
    deleteAt(index);
    pool_.release(glossary);
}

void activeGlossaryListT::closeAll() {
    // Walking from the end keeps the indices of the items still to close unchanged. clear() then
    // removes anything closeAt skipped, such as an item with no glossary.
    for (int i = count() - 1; i >= 0; --i) closeAt(i);
    clear();
}

std::vector<std::string> activeGlossaryListT::files() const {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count()));
    for (const auto& entry : *this) result.push_back(entry.path);
    return result;
}

}  // namespace tes
