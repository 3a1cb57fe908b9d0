/*
 * Finds the previous version's settings file inside a Wine prefix, turning its recorded program
 * folder into a path of this system, and reads or sets the flag that ends the migration offer.
 */
#include "tools/migration/PreviousVersion.h"

#include <cstdlib>

#include "glossary/FileIO.h"
#include "settings/IniUtils.h"
#include "tools/import/Tes7_importer.h"

namespace tes::migration {

std::string winePrefix() {
    // An empty WINEPREFIX counts as unset; with HOME unset too, the result is "/.wine".
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') return prefix;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.wine";
}

std::optional<previousVersionT> findPreviousVersion(const std::string& prefix) {
    const std::string settings = prefix + "/drive_c/windows/Tessary.ini";
    if (!fileExists(settings)) return std::nullopt;
    const std::string folder = loadIniText(settings).read("Directories", "Program Directory").value_or("");
    // A missing Program Directory gives an empty folder; otherwise "C:\Program Files\Tessary"
    // becomes "<prefix>/drive_c/Program Files/Tessary".
    return previousVersionT{settings, folder.empty() ? std::string() : import::winePath(folder, prefix)};
}

bool migrationDone(const std::string& mainSettingsFile) {
    return readBoolean(loadIniText(mainSettingsFile), "Migration", "Migrated", false);
}

bool declineMigration(const std::string& mainSettingsFile) {
    // Declining writes the same flag a finished migration sets.
    return editIniFile(mainSettingsFile, [](iniTextT& ini) { writeBoolean(ini, "Migration", "Migrated", true); });
}

}  // namespace tes::migration
