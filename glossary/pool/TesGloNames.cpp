/*
 * Maps each special glossary to its fixed file name and to the folder it lives in, and joins the
 * two into a path. The glossary-type queries forward to integer-keyed settings functions by
 * casting the enum.
 */
#include "glossary/pool/TesGloNames.h"

namespace tes {

std::string_view specialGlossaryFileName(specialGlossaryT special) {
    switch (special) {
    case specialGlossaryT::Hotkeys: return "#Hotkeys.xglo";
    case specialGlossaryT::Picks: return "#Picks.xglo";
    case specialGlossaryT::Prime: return "#Prime.xglo";
    case specialGlossaryT::Shields: return "#Shields.xglo";
    case specialGlossaryT::Singles: return "#Singles.xglo";
    case specialGlossaryT::SinglesShields: return "#SinglesShields.xglo";
    case specialGlossaryT::Snippets: return "#Snippets.xglo";
    case specialGlossaryT::Typos: return "#Typos.xglo";
    case specialGlossaryT::Variables: return "#Variables.xglo";
    case specialGlossaryT::Prefixes: return "Prefixes.txt";
    case specialGlossaryT::Endings: return "Endings.txt";
    }
    // Every listed enumerator returns inside the switch; only a value outside them reaches the
    // empty result.
    return {};
}

bool inSettingsFolder(specialGlossaryT special) {
    return special == specialGlossaryT::Prefixes || special == specialGlossaryT::Endings;
}

glossaryFoldersT glossaryFoldersT::of(const tessaryConfigT& config) {
    return {config.userFolder, config.glossaryFolder, config.settingsFolder};
}

// Prefixes with settings folder S gives joinPath(S, "Prefixes.txt"), while Shields is joined with
// the glossary folder instead.
std::string specialGlossaryPath(specialGlossaryT special, const glossaryFoldersT& folders) {
    return joinPath(inSettingsFolder(special) ? folders.settingsFolder : folders.glossaryFolder,
                    specialGlossaryFileName(special));
}

// These four forward the type's integer value, so the enum's numbering must match what the
// integer-keyed functions expect.
std::string_view glossaryDirectoryKey(glossaryTypeT type) { return glossaryDirectoryKey(static_cast<int>(type)); }

std::string defaultGlossaryFolder(glossaryTypeT type) { return defaultGlossaryFolder(static_cast<int>(type)); }

std::string initialGlossaryFolder(glossaryTypeT type) { return initialGlossaryDirectory(static_cast<int>(type)); }

std::optional<recentListT> recentTargets(glossaryTypeT type) { return recentTargetsOfType(static_cast<int>(type)); }

}  // namespace tes
