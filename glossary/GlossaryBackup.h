#pragma once
// Backup copies of glossary files made before they are changed.
#include <string>

namespace tes {

// Once per run (until the set is cleared): copies an existing file to the same name with the
// extension ".bak". Returns an error text, empty on success or when nothing was to be done.
std::string backupOnce(const std::string& fileName);
// backupOnce, then a copy to the extension ".~xglo" (before bulk operations and saving under
// another name).
std::string backupWithSnapshot(const std::string& fileName);
// Forgets which files were backed up (the settings were applied again; also for tests).
void clearBackupSet();

// The name with its extension replaced (or added).
std::string withExtension(const std::string& fileName, const std::string& extension);

}  // namespace tes
