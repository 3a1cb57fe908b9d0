#pragma once
// Where the previous version is: it ran on Windows, so on this system it lives in a Wine prefix
// ($WINEPREFIX, else ~/.wine), its settings file "Tessary.ini" in the prefix's Windows folder.
#include <optional>
#include <string>
#include <string_view>

namespace tes::migration {

struct previousVersionT {
    std::string settingsFile;  // ".../drive_c/windows/Tessary.ini"
    std::string folder;        // its "Program Directory", as a path of this system
};

// The Wine prefix of the environment.
std::string winePrefix();
// The previous version when its settings file exists in the prefix; the folder may be empty.
std::optional<previousVersionT> findPreviousVersion(const std::string& prefix);

// The offer is made until "Migrated" of section "Migration" is true.
bool migrationDone(const std::string& mainSettingsFile);
// "Cancel and do not ask anymore".
bool declineMigration(const std::string& mainSettingsFile);

}  // namespace tes::migration
