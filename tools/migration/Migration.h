#pragma once
// The migration from the previous version: its glossaries converted into the user folder, its
// settings copied key by key into the new settings files, its per-client preferences taken over.
// Every file the migration replaces is first copied into a dated backup folder; a file whose copy
// could not be made is not replaced.
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "glossary/GlossaryEnv.h"
#include "settings/IniText.h"
#include "settings/TesConfig.h"
#include "tools/import/Converter.h"

namespace tes::migration {

inline constexpr char missingGlossaryFolderCaption[] = "Missing Glossary Folder";
inline constexpr char missingSettingsFolderCaption[] = "Missing Settings Folder";

struct migrationInputT {
    std::string oldSettingsFile;  // the previous version's "Tessary.ini"
    std::string oldFolder;        // the previous version's folder
};

struct migrationReportT {
    bool ok = false;
    std::vector<std::string> converted;  // old glossary files, in the order converted
    std::vector<std::string> written;    // new glossary files written
    // Each replaced file and its copy in the backup folder.
    std::vector<std::pair<std::string, std::string>> backedUp;
    std::vector<std::string> kept;  // files left as they were (no backup could be made)
    std::string backupFolder;       // "<user folder>/Migration backup <date time>"
};
// The report as text, one fact a line.
std::string reportText(const migrationReportT& report);

class migrationT {
public:
    // The new configuration's files are changed; the glossary context says how glossaries are saved.
    // Warnings go to the prompt; progress gets each old file as it is converted.
    migrationT(migrationInputT input, tessaryConfigT config, glossaryContextT context, import::importPromptT* prompt,
               std::function<void(const std::string& oldFile)> progress = {});

    migrationReportT run();

    // The backup folder's name for a moment ("Migration backup 2026-12-14 150312").
    static std::string backupFolderName(const std::string& userFolder, std::time_t moment);

private:
    // A path the old settings name, on this system.
    std::string localPath(const std::string& written) const;
    bool backUp(const std::string& file);
    std::string convert(const std::string& oldFile);
    void convertFolder(const std::string& folder);
    void migrateSpecialGlossaries();
    void copySettings(const iniTextT& old, iniTextT& ini);
    void migrateGlossaryLists(const iniTextT& old, iniTextT& ini);
    void migrateMarkers(const iniTextT& old, iniTextT& ini);
    void migrateHotkeys(const iniTextT& old);
    void migrateClientPreferences();

    migrationInputT input_;
    tessaryConfigT config_;
    glossaryContextT context_;
    import::importPromptT* prompt_;
    std::function<void(const std::string&)> progress_;
    std::string singles_;
    migrationReportT report_;
};

}  // namespace tes::migration
