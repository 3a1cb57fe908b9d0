#pragma once
// Lists and folders kept in the main settings file: the most-recently-used lists, the active and
// viewed glossary lists, and the folders the file dialogs remember. File names are stored relative
// to the user folder when they lie inside it and read back against it. Everything works on the
// active configuration (TesConfig).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

enum class recentListT {
    ActiveGlossaries,   // "Recent Active Glossaries"
    ViewedGlossaries,   // "Recent Viewed Glossaries"
    HotkeyTargets,      // "Recent Hotkey Glossary Targets" ... one per glossary type 1..9
    MapTargets,
    PickTargets,
    ShieldTargets,
    SinglesTargets,
    SnippetTargets,
    TypoTargets,
    VariableTargets,
    ExpansionTargets,   // "Recent Expansion Glossary Targets" (words and phrases)
    SearchTerms,        // "Recent Search Terms", key "Term"
};

struct recentListInfoT {
    std::string_view section;
    std::string_view keyPrefix;
    int capacity;
    bool holdsPaths;
};
recentListInfoT recentListInfo(recentListT list);
// The targets list of a glossary type (1 hotkey ... 9 words and phrases); nullopt for 0 and others.
std::optional<recentListT> recentTargetsOfType(int glossaryType);

// Entries prefix0, prefix1, ... up to the capacity, stopping at the first missing or empty one.
std::vector<std::string> readRecentList(recentListT list);
// Moves the entry to the front (an equal entry is removed first: paths compare by their full form,
// search terms without case) and keeps at most the capacity; the section is rewritten in one save.
bool pushRecent(recentListT list, std::string_view entry);
// Removes the entry when present (written back only then).
bool removeRecent(recentListT list, std::string_view entry);

// [Active Glossaries]: "Glossary0", "Glossary1", ... up to the first empty value, and "Current". A
// file that could not be found when the list was loaded (its drive not mounted) stays listed, marked
// by "Missing" + its index = "Y", so that it opens again once it is back and the user is told of it
// only once.
struct activeGlossariesSettingT {
    std::vector<std::string> files;
    std::string current;
    std::vector<std::string> missing;  // the files of the list marked missing
};
activeGlossariesSettingT readActiveGlossaries();
// Erases the section, then writes "Current" (when not empty), every file with its index, and then the
// missing files with their marks.
bool writeActiveGlossaries(const std::vector<std::string>& files, std::string_view current,
                           const std::vector<std::string>& missing = {});

// [Viewed Glossaries]: the same keys; files that no longer exist are skipped when reading.
std::vector<std::string> readViewedGlossaries();
bool writeViewedGlossaries(const std::vector<std::string>& files);

// [Directories]: the folder each file dialog opened last.
inline constexpr std::string_view launchProgramDirectoryKey = "Launch Program Directory";
inline constexpr std::string_view launchFileDirectoryKey = "Launch File Directory";
inline constexpr std::string_view launchBrowseFolderDirectoryKey = "Launch Browse Folder Directory";
inline constexpr std::string_view configsDirectoryKey = "Configs Directory";
// "Glossary Directory" for types 0 and 5, "Hotkey Glossary Directory" for 1 ... "Words n Phrases
// Glossary Directory" for 9.
std::string_view glossaryDirectoryKey(int glossaryType);
// The Glossary folder's subfolder for the type ("#Hotkeys", "#Maps", "#Picks", "#Shields",
// "#Snippets", "#Typos", "#Variables") when it exists, else the Glossary folder.
std::string defaultGlossaryFolder(int glossaryType);
// The remembered folder (empty when none).
std::string rememberedDirectory(std::string_view key);
// Where a dialog opens: the remembered folder when it exists, else the default.
std::string initialDirectory(std::string_view key, std::string_view defaultFolder);
std::string initialGlossaryDirectory(int glossaryType);
bool rememberDirectory(std::string_view key, std::string_view folder);
// After a successful choice: the folder of the (first) chosen file.
bool rememberDirectoryOf(std::string_view key, std::string_view chosenFile);

// Where a save dialog starts: in the proposed file's folder with its name filled in; without a
// proposed file, in the remembered (else default) folder with "*." and the default extension.
struct saveDialogStartT {
    std::string folder;
    std::string fileName;
};
saveDialogStartT saveDialogStart(std::string_view key, std::string_view defaultFolder, std::string_view proposedFile,
                                 std::string_view defaultExtension);

}  // namespace tes
