#pragma once
// Names of the special glossaries and where they live, and the folders and recent-target lists that
// the glossary file dialogs use per glossary type.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "glossary/EntryType.h"
#include "settings/SettingsLists.h"
#include "settings/TesConfig.h"

namespace tes {

// The special glossaries, each a shell that the user fills by including glossaries of its kind.
enum class specialGlossaryT {
    Hotkeys,
    Picks,
    Prime,
    Shields,
    Singles,
    SinglesShields,
    Snippets,
    Typos,
    Variables,
    Prefixes,  // short-form rules: prefix substitutions (a map glossary despite its extension)
    Endings,   // short-form rules: ending substitutions
};
inline constexpr int specialGlossaryCount = 11;

// The order in which they are opened: the shields files come before the glossaries that merge them.
inline constexpr std::array<specialGlossaryT, specialGlossaryCount> specialOpenOrder{
    specialGlossaryT::Hotkeys,  specialGlossaryT::Picks,  specialGlossaryT::Shields,   specialGlossaryT::SinglesShields,
    specialGlossaryT::Singles,  specialGlossaryT::Snippets, specialGlossaryT::Typos,   specialGlossaryT::Prime,
    specialGlossaryT::Variables, specialGlossaryT::Prefixes, specialGlossaryT::Endings};
// The order in which they are closed: as opened, except that the singles glossary goes before the
// singles shields it includes.
inline constexpr std::array<specialGlossaryT, specialGlossaryCount> specialCloseOrder{
    specialGlossaryT::Hotkeys,  specialGlossaryT::Picks,  specialGlossaryT::Shields,   specialGlossaryT::Singles,
    specialGlossaryT::SinglesShields, specialGlossaryT::Snippets, specialGlossaryT::Typos, specialGlossaryT::Prime,
    specialGlossaryT::Variables, specialGlossaryT::Prefixes, specialGlossaryT::Endings};

// "#Hotkeys.xglo", ..., "Prefixes.txt", "Endings.txt".
std::string_view specialGlossaryFileName(specialGlossaryT special);
// Prefixes and endings live in the Settings folder, all others in the Glossary folder.
bool inSettingsFolder(specialGlossaryT special);

// The folders of the user folder that glossaries are found in.
struct glossaryFoldersT {
    std::string userFolder;      // base of relative paths in settings and glossary files
    std::string glossaryFolder;  // user folder + "Glossary"
    std::string settingsFolder;  // user folder + "Settings"
    bool operator==(const glossaryFoldersT&) const = default;

    static glossaryFoldersT of(const tessaryConfigT& config);
};

std::string specialGlossaryPath(specialGlossaryT special, const glossaryFoldersT& folders);

// Key of section "Directories" for glossaries of a type: "Hotkey Glossary Directory" ... "Words n
// Phrases Glossary Directory"; "Glossary Directory" for the null and singles types.
std::string_view glossaryDirectoryKey(glossaryTypeT type);
// The Glossary folder's subfolder for the type ("#Hotkeys", "#Maps", ...) when it exists, else the
// Glossary folder itself (active configuration).
std::string defaultGlossaryFolder(glossaryTypeT type);
// Where a glossary dialog for the type opens: the remembered folder when it still exists, else the
// default folder.
std::string initialGlossaryFolder(glossaryTypeT type);

// The list of recent transfer and copy targets of a type; none for the null type.
std::optional<recentListT> recentTargets(glossaryTypeT type);

}  // namespace tes
