#pragma once
// The active configuration: the user folder with its four sub-folders and the three settings files,
// located from the command-line switches and the place the program runs from, validated, and
// published in the per-user key store. Paths are program text (Windows-1252 with references),
// absolute, joined with "/".
//
// Where the user folder is:
//   1. "/user=" given: that folder; else "/settings=" given: the parent of that folder;
//   2. else, for an installed program: "TessaryWNP" in the user's documents folder (XDG);
//   3. else (a program run from its build tree): the parent of the program's folder.
// The technical preferences "TechPref.ini" sit in the user folder: an installed program's own folder
// is not writable by its users, and the client configurator writes that file.
#include <string>
#include <string_view>
#include <vector>

namespace tes {

struct tessaryConfigT {
    std::string userFolder;
    std::string glossaryFolder;           // user folder + "Glossary"
    std::string settingsFolder;           // user folder + "Settings"
    std::string configsFolder;            // user folder + "Configs"
    std::string tempFolder;               // user folder + "Temp"
    std::string technicalPreferencesFile;  // user folder + "TechPref.ini"
    std::string mainSettingsFile;         // "/ini=" value, else settings folder + "Tessary.ini"
    std::string userPreferencesFile;      // settings folder + "UserPref.ini"
    bool operator==(const tessaryConfigT&) const = default;
};

// Where and how the program runs; detected once, replaceable by tests.
struct configEnvironmentT {
    std::string programFolder;    // folder of the running executable
    std::string homeFolder;       // $HOME
    std::string configHome;       // $XDG_CONFIG_HOME, else ~/.config
    std::string documentsFolder;  // the XDG documents folder, else ~/Documents
    std::string dataFolder;       // the shipped data: installed copy, or the repository's data folder
    bool installed = false;       // run from an installation rather than from a build tree
};

// Detects the environment: the program folder from /proc/self/exe; installed when the program folder
// has a sibling "share/tessary" (the installed data folder); the documents folder from
// $XDG_DOCUMENTS_DIR, else from user-dirs.dirs in the configuration folder, else ~/Documents.
configEnvironmentT detectEnvironment();
// The documents folder named in the text of a user-dirs.dirs file (XDG_DOCUMENTS_DIR="$HOME/...").
std::string documentsFolderFromUserDirs(std::string_view userDirsText, std::string_view homeFolder);

// The environment used from now on (detected on first use unless set).
void setConfigEnvironment(configEnvironmentT environment);
const configEnvironmentT& configEnvironment();

// The command-line switches: a value switch matches the first argument that starts with its text
// (any case) and takes the rest of it; "/admin" must be a whole argument (any case).
struct commandLineT {
    std::string userFolder;      // "/user="
    std::string settingsFolder;  // "/settings="
    std::string iniFile;         // "/ini="
    bool admin = false;          // "/admin"
};
commandLineT parseCommandLine(const std::vector<std::string>& arguments);

// The user folder used when no switch names one.
std::string defaultUserFolder(const configEnvironmentT& environment);
// The eight paths for these switches (no check of what exists).
tessaryConfigT computeConfig(const commandLineT& switches, const configEnvironmentT& environment);

// Validation codes, checked in this order; 0 when everything exists.
enum configErrorT : int {
    ConfigOk = 0,
    UserFolderMissing = 2010,
    GlossaryFolderMissing = 2020,
    SettingsFolderMissing = 2030,
    ConfigsFolderMissing = 2040,
    TempFolderMissing = 2050,
    TechnicalPreferencesMissing = 4010,
    MainSettingsFileMissing = 4020,
    UserPreferencesMissing = 4030,
};
int validateConfig(const tessaryConfigT& config);
// What a validation code means, in words, with the path concerned (several lines, program text); for
// a missing settings file, where the shipped data holds a fresh copy.
std::string describeConfigError(int code, const tessaryConfigT& config, std::string_view dataFolder = {});

// Creates the sub-folders "Glossary", "Settings", "Configs" and "Temp" that an existing user folder
// lacks (a copy of the shipped data has no empty folders: version control keeps none). Nothing is
// created when the user folder itself is missing. Empty when all exist afterwards, else why the
// first one could not be created ("path: reason").
std::string createMissingSubfolders(const tessaryConfigT& config);

// Computes, creates the missing sub-folders and validates; on failure shows "Invalid Configuration"
// (the code, the user folder and the settings file, then what is wrong in words) and returns false.
bool buildConfig(const commandLineT& switches, tessaryConfigT& config);
// Builds, and on success makes it the active configuration (also the settings files the options
// and lists use) and writes the two key store values (KeyStore.h; TesGenDates reads them back with
// readRegisteredConfig).
bool applyConfig(const commandLineT& switches);
// Makes a configuration active without checks or key store (tests, TesGenDates).
void setActiveConfig(const tessaryConfigT& config);
bool hasActiveConfig();
const tessaryConfigT& activeConfig();
void resetConfigForTests();

// "Save Current ini configuration file": a byte copy of the active main settings file, saved
// atomically; a failure is shown and false returned.
bool saveMainSettingsCopy(std::string_view destination);

// Getters of the active configuration's paths (copies).
std::string userFolder();
std::string glossaryFolder();
std::string settingsFolder();
std::string configsFolder();
std::string tempFolder();
std::string technicalPreferencesFile();
std::string mainSettingsFile();
std::string userPreferencesFile();

std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace tes
