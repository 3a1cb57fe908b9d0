/*
 * Reads and rewrites the lists and remembered folders kept in the active main settings file. Every
 * read loads the whole file through loadIniText, and every write goes through editIniFile, which
 * erases the list's section and writes it again in one save. A push or remove therefore reads the
 * list, changes it in memory and rewrites it. Path entries are stored through writePath and read
 * back through resolveIniPath against the current user folder.
 */
#include "settings/SettingsLists.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/Case.h"
#include "base/FileList.h"
#include "base/Text.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view activeSection = "Active Glossaries";
constexpr std::string_view viewedSection = "Viewed Glossaries";
constexpr std::string_view directoriesSection = "Directories";
// Lists read up to the first gap; this bound only guards against a file with absurdly many keys.
constexpr int maxListedGlossaries = 10000;

// False for an empty path, and filesystem errors count as not existing; folder asks for a
// directory, otherwise any kind of entry counts.
bool exists(std::string_view path, bool folder) {
    std::error_code ec;
    const fs::path p(toUtf8(path));
    return !path.empty() && (folder ? fs::is_directory(p, ec) : fs::exists(p, ec));
}

bool sameEntry(const recentListInfoT& info, std::string_view a, std::string_view b) {
    // Paths compare after normalizing both sides; other entries compare byte by byte with
    // lower1252 folding, so "Foo" equals "fOO" and different lengths never match.
    if (info.holdsPaths) return normalizePath(a) == normalizePath(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower1252(x) == lower1252(y); });
}

std::vector<std::string> readEntries(const iniTextT& ini, const recentListInfoT& info) {
    std::vector<std::string> entries;
    const std::string folder = userFolder();
    // Reading stops at the first empty or missing key: with Term0 and Term2 set but Term1 absent,
    // only Term0 is returned.
    for (int i = 0; i < info.capacity; ++i) {
        const std::string key = std::string(info.keyPrefix) + std::to_string(i);
        const std::string value = readString(ini, info.section, key, "");
        if (value.empty()) break;
        entries.push_back(info.holdsPaths ? resolveIniPath(value, folder) : value);
    }
    return entries;
}

bool writeEntries(const recentListInfoT& info, const std::vector<std::string>& entries) {
    const std::string folder = userFolder();
    return editIniFile(mainSettingsFile(), [&](iniTextT& ini) {
        // Erasing first drops keys beyond the new size; the list is then written densely from
        // index 0, so readEntries sees every entry.
        ini.eraseSection(info.section);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string key = std::string(info.keyPrefix) + std::to_string(i);
            if (info.holdsPaths) writePath(ini, info.section, key, entries[i], folder);
            else writeString(ini, info.section, key, entries[i]);
        }
    });
}

std::vector<std::string> readGlossaryKeys(const iniTextT& ini, std::string_view section) {
    std::vector<std::string> files;
    const std::string folder = userFolder();
    // Same gap rule as readEntries, bounded by maxListedGlossaries rather than by a capacity.
    for (int i = 0; i < maxListedGlossaries; ++i) {
        const std::string value = readString(ini, section, std::string("Glossary") + std::to_string(i), "");
        if (value.empty()) break;
        files.push_back(resolveIniPath(value, folder));
    }
    return files;
}

// also: more keys of the section, written in the same save.
bool writeGlossaryKeys(std::string_view section, const std::vector<std::string>& files, std::string_view current,
                       const std::function<void(iniTextT&)>& also = {}) {
    const std::string folder = userFolder();
    return editIniFile(mainSettingsFile(), [&](iniTextT& ini) {
        // Erasing the section also removes the old Current and Missing keys, so also must rewrite
        // any marks that should stay.
        ini.eraseSection(section);
        if (!current.empty()) writePath(ini, section, "Current", current, folder);
        for (std::size_t i = 0; i < files.size(); ++i)
            writePath(ini, section, std::string("Glossary") + std::to_string(i), files[i], folder);
        if (also) also(ini);
    });
}

// Mark key for a list position, e.g. index 3 gives "Missing3".
std::string missingMarkKey(std::size_t index) { return "Missing" + std::to_string(index); }

}  // namespace

recentListInfoT recentListInfo(recentListT list) {
    switch (list) {
    // Each list has its own section; the glossary lists hold 16 paths, the search terms 8 plain
    // strings.
    case recentListT::ActiveGlossaries: return {"Recent Active Glossaries", "Glossary", 16, true};
    case recentListT::ViewedGlossaries: return {"Recent Viewed Glossaries", "Glossary", 16, true};
    case recentListT::HotkeyTargets: return {"Recent Hotkey Glossary Targets", "Glossary", 16, true};
    case recentListT::MapTargets: return {"Recent Map Glossary Targets", "Glossary", 16, true};
    case recentListT::PickTargets: return {"Recent Pick Glossary Targets", "Glossary", 16, true};
    case recentListT::ShieldTargets: return {"Recent Shield Glossary Targets", "Glossary", 16, true};
    case recentListT::SinglesTargets: return {"Recent Singles Glossary Targets", "Glossary", 16, true};
    case recentListT::SnippetTargets: return {"Recent Snippet Glossary Targets", "Glossary", 16, true};
    case recentListT::TypoTargets: return {"Recent Typo Glossary Targets", "Glossary", 16, true};
    case recentListT::VariableTargets: return {"Recent Variable Glossary Targets", "Glossary", 16, true};
    case recentListT::ExpansionTargets: return {"Recent Expansion Glossary Targets", "Glossary", 16, true};
    case recentListT::SearchTerms: return {"Recent Search Terms", "Term", 8, false};
    }
    // Reached only for a value outside the enumerators; it falls back to the search-term list.
    return {"Recent Search Terms", "Term", 8, false};
}

std::optional<recentListT> recentTargetsOfType(int glossaryType) {
    if (glossaryType < 1 || glossaryType > 9) return std::nullopt;
    // Relies on HotkeyTargets through ExpansionTargets being consecutive in type order: type 5
    // gives HotkeyTargets + 4, which is SinglesTargets.
    return static_cast<recentListT>(static_cast<int>(recentListT::HotkeyTargets) + glossaryType - 1);
}

std::vector<std::string> readRecentList(recentListT list) {
    return readEntries(loadIniText(mainSettingsFile()), recentListInfo(list));
}

bool pushRecent(recentListT list, std::string_view entry) {
    // An empty entry is refused, as at the front it would end the list on reading.
    if (entry.empty()) return false;
    const recentListInfoT info = recentListInfo(list);
    std::vector<std::string> entries = readEntries(loadIniText(mainSettingsFile()), info);
    // Every equal entry is removed before the new one goes to the front, then the tail beyond
    // capacity is cut: pushing A onto [B, A, C] gives [A, B, C].
    std::erase_if(entries, [&](const std::string& e) { return sameEntry(info, e, entry); });
    entries.insert(entries.begin(), info.holdsPaths ? normalizePath(entry) : std::string(entry));
    if (entries.size() > static_cast<std::size_t>(info.capacity)) entries.resize(static_cast<std::size_t>(info.capacity));
    return writeEntries(info, entries);
}

bool removeRecent(recentListT list, std::string_view entry) {
    const recentListInfoT info = recentListInfo(list);
    std::vector<std::string> entries = readEntries(loadIniText(mainSettingsFile()), info);
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) { return sameEntry(info, e, entry); });
    // Nothing to remove: true without rewriting the file. Only the first equal entry is removed.
    if (it == entries.end()) return true;
    entries.erase(it);
    return writeEntries(info, entries);
}

activeGlossariesSettingT readActiveGlossaries() {
    const iniTextT ini = loadIniText(mainSettingsFile());
    activeGlossariesSettingT setting;
    setting.files = readGlossaryKeys(ini, activeSection);
    setting.current = readPath(ini, activeSection, "Current", userFolder());
    // Missing files stay in files as well; missing lists those whose index carries a true Missing
    // mark.
    for (std::size_t i = 0; i < setting.files.size(); ++i)
        if (readBoolean(ini, activeSection, missingMarkKey(i), false)) setting.missing.push_back(setting.files[i]);
    return setting;
}

bool writeActiveGlossaries(const std::vector<std::string>& files, std::string_view current,
                           const std::vector<std::string>& missing) {
    std::vector<std::string> listed = files;
    // Missing files are appended after the found ones and marked by their new index: files [A, B]
    // and missing [C] store Glossary0=A, Glossary1=B, Glossary2=C and Missing2.
    listed.insert(listed.end(), missing.begin(), missing.end());
    return writeGlossaryKeys(activeSection, listed, current, [&](iniTextT& ini) {
        for (std::size_t i = files.size(); i < listed.size(); ++i) writeBoolean(ini, activeSection, missingMarkKey(i), true);
    });
}

std::vector<std::string> readViewedGlossaries() {
    std::vector<std::string> files = readGlossaryKeys(loadIniText(mainSettingsFile()), viewedSection);
    // Entries that no longer exist are dropped only from the returned list; the stored section
    // stays unchanged until the next write.
    std::erase_if(files, [](const std::string& f) { return !exists(f, false); });
    return files;
}

// An empty current leaves out the Current key.
bool writeViewedGlossaries(const std::vector<std::string>& files) { return writeGlossaryKeys(viewedSection, files, ""); }

std::string_view glossaryDirectoryKey(int glossaryType) {
    switch (glossaryType) {
    case 1: return "Hotkey Glossary Directory";
    case 2: return "Map Glossary Directory";
    case 3: return "Pick Glossary Directory";
    case 4: return "Shield Glossary Directory";
    case 6: return "Snippet Glossary Directory";
    case 7: return "Typo Glossary Directory";
    case 8: return "Variable Glossary Directory";
    case 9: return "Words n Phrases Glossary Directory";
    // Types 0 and 5, and any other number, share the general key.
    default: return "Glossary Directory";
    }
}

std::string defaultGlossaryFolder(int glossaryType) {
    const std::string glossaries = glossaryFolder();
    std::string_view sub;
    switch (glossaryType) {
    case 1: sub = "#Hotkeys"; break;
    case 2: sub = "#Maps"; break;
    case 3: sub = "#Picks"; break;
    case 4: sub = "#Shields"; break;
    case 6: sub = "#Snippets"; break;
    case 7: sub = "#Typos"; break;
    case 8: sub = "#Variables"; break;
    // Types 0, 5, 9 and others have no subfolder and use the Glossary folder itself.
    default: return glossaries;
    }
    const std::string candidate = joinPath(glossaries, sub);
    // A type subfolder that does not exist falls back to the Glossary folder, e.g. when #Maps is
    // absent.
    return exists(candidate, true) ? candidate : glossaries;
}

std::string rememberedDirectory(std::string_view key) {
    return TSafeIniFile::readPath(mainSettingsFile(), directoriesSection, key, userFolder());
}

std::string initialDirectory(std::string_view key, std::string_view defaultFolder) {
    const std::string remembered = rememberedDirectory(key);
    // A remembered folder that no longer exists, or none at all, yields the caller's default.
    return exists(remembered, true) ? remembered : std::string(defaultFolder);
}

std::string initialGlossaryDirectory(int glossaryType) {
    return initialDirectory(glossaryDirectoryKey(glossaryType), defaultGlossaryFolder(glossaryType));
}

bool rememberDirectory(std::string_view key, std::string_view folder) {
    return TSafeIniFile::writePath(mainSettingsFile(), directoriesSection, key, folder, userFolder());
}

bool rememberDirectoryOf(std::string_view key, std::string_view chosenFile) {
    const std::string full = normalizePath(chosenFile);
    // Stores the parent of the normalized file name, so choosing a file remembers the folder it
    // lies in.
    return rememberDirectory(key, fromUtf8(fs::path(toUtf8(full)).parent_path().string()));
}

saveDialogStartT saveDialogStart(std::string_view key, std::string_view defaultFolder, std::string_view proposedFile,
                                 std::string_view defaultExtension) {
    // No proposed file: start in the remembered or default folder with a filter, e.g. extension
    // "txt" gives "*.txt".
    if (proposedFile.empty()) return {initialDirectory(key, defaultFolder), std::string("*.").append(defaultExtension)};
    const fs::path proposed(toUtf8(normalizePath(proposedFile)));
    // Proposed file: start in its own folder with its name, not in the remembered folder.
    return {fromUtf8(proposed.parent_path().string()), fromUtf8(proposed.filename().string())};
}

}  // namespace tes
