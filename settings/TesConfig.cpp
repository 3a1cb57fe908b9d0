/*
 * Works out where the user folder, its subfolders and the settings files are, checks them and
 * holds the result as the process-wide active configuration. The environment (program, home,
 * config and documents folders, installed or not) is detected once on first use unless set
 * beforehand. computeConfig combines it with the command-line switches; buildConfig creates
 * missing subfolders, validates and reports; applyConfig makes the result active and publishes it
 * in the key store. The folder accessors read the active configuration and return empty strings
 * until one is set.
 */
#include "settings/TesConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/FileList.h"
#include "base/Text.h"
#include "settings/ConfigMessages.h"
#include "settings/KeyStore.h"

#ifndef TES_SOURCE_DATA_DIR
#define TES_SOURCE_DATA_DIR ""
#endif

namespace tes {
namespace {

namespace fs = std::filesystem;

// An empty environment means not yet detected; an empty active means no configuration was applied.
struct configStateT {
    std::optional<configEnvironmentT> environment;
    std::optional<tessaryConfigT> active;
};

configStateT& configState() {
    static configStateT s;
    return s;
}

fs::path osPath(std::string_view programText) { return fs::path(toUtf8(programText)); }

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? fromUtf8(value) : std::string();
}

// Only a leading '/' counts as absolute, so an empty or relative environment value is replaced by
// a fallback.
bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string parentFolder(std::string_view folder) {
    return fromUtf8(osPath(normalizePath(folder)).parent_path().string());
}

// ASCII-only case folding: "/USER=" matches "/user=", and other bytes must be equal.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

bool folderExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(osPath(path), ec);
}

bool fileExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(osPath(path), ec);
}

}  // namespace

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // Adds a separator only when missing: "a" and "b" give "a/b", "a/" and "b" also give "a/b",
    // and an empty folder gives "/b".
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string documentsFolderFromUserDirs(std::string_view text, std::string_view homeFolder) {
    // Scans the file line by line and returns the first valid XDG_DOCUMENTS_DIR entry; trimmed
    // lines whose value is not double-quoted are skipped.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        line = line.substr(1, line.size() - 2);
        // Only "$HOME/..." and absolute paths are valid in this file.
        if (line.starts_with("$HOME")) {
            // Example with home "/home/u": "$HOME/Docs" gives "/home/u/Docs" and "$HOME" gives
            // "/home/u", while "$HOMEX" is skipped.
            const std::string_view rest = line.substr(5);
            if (!rest.empty() && rest.front() != '/') continue;
            return std::string(homeFolder) + std::string(rest);
        }
        // An absolute value is returned as is; any other is skipped, and an empty result makes
        // detectEnvironment use Documents in the home folder.
        if (line.starts_with("/")) return std::string(line);
    }
    return {};
}

configEnvironmentT detectEnvironment() {
    configEnvironmentT env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the current working folder is used as the program
    // folder.
    env.programFolder = ec ? fromUtf8(fs::current_path(ec).string()) : fromUtf8(exe.parent_path().string());

    env.homeFolder = environmentValue("HOME");
    if (!isAbsolute(env.homeFolder)) {
        // A missing or relative HOME falls back to the current user's password database entry.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.homeFolder = fromUtf8(pw->pw_dir);
    }
    env.configHome = environmentValue("XDG_CONFIG_HOME");
    if (!isAbsolute(env.configHome)) env.configHome = joinPath(env.homeFolder, ".config");

    env.documentsFolder = environmentValue("XDG_DOCUMENTS_DIR");
    // Order: XDG_DOCUMENTS_DIR from the environment, then user-dirs.dirs in the config folder,
    // then Documents in the home folder.
    if (!isAbsolute(env.documentsFolder)) {
        const std::optional<std::string> userDirs = readWholeFile(joinPath(env.configHome, "user-dirs.dirs"));
        env.documentsFolder = userDirs ? documentsFolderFromUserDirs(fromUtf8(*userDirs), env.homeFolder) : "";
        if (!isAbsolute(env.documentsFolder)) env.documentsFolder = joinPath(env.homeFolder, "Documents");
    }

    const std::string installedData = joinPath(parentFolder(env.programFolder), "share/tessary");
    // Installed means a share/tessary folder exists under the program folder's parent; otherwise
    // the data folder is the one fixed at build time, which may be empty.
    env.installed = folderExists(installedData);
    env.dataFolder = env.installed ? installedData : std::string(TES_SOURCE_DATA_DIR);
    return env;
}

void setConfigEnvironment(configEnvironmentT environment) { configState().environment = std::move(environment); }

const configEnvironmentT& configEnvironment() {
    // Detects on the first call only; setConfigEnvironment before it replaces detection, and later
    // calls keep returning the same object.
    if (!configState().environment) configState().environment = detectEnvironment();
    return *configState().environment;
}

commandLineT parseCommandLine(const std::vector<std::string>& arguments) {
    commandLineT result;
    // The first argument starting with the switch, in any case, wins; its value is the rest of the
    // argument with its case kept. Example: "/USER=/home/u/T" sets userFolder to "/home/u/T".
    const auto valueOf = [&](std::string_view switchText, std::string& value) {
        for (const std::string& argument : arguments) {
            if (startsWithNoCase(argument, switchText)) {
                value = argument.substr(switchText.size());
                return;
            }
        }
    };
    valueOf("/user=", result.userFolder);
    valueOf("/settings=", result.settingsFolder);
    valueOf("/ini=", result.iniFile);
    for (const std::string& argument : arguments)
        if (argument.size() == 6 && startsWithNoCase(argument, "/admin")) result.admin = true;
    return result;
}

std::string defaultUserFolder(const configEnvironmentT& environment) {
    // Installed: a TessaryWNP folder in the documents folder; otherwise the parent of the program
    // folder.
    if (environment.installed) return normalizePath(joinPath(environment.documentsFolder, "TessaryWNP"));
    return parentFolder(environment.programFolder);
}

tessaryConfigT computeConfig(const commandLineT& switches, const configEnvironmentT& environment) {
    tessaryConfigT config;
    // /user= wins over /settings=, whose parent becomes the user folder; without either the
    // default user folder is used.
    if (!switches.userFolder.empty())
        config.userFolder = normalizePath(switches.userFolder);
    else if (!switches.settingsFolder.empty())
        config.userFolder = normalizePath(joinPath(switches.settingsFolder, ".."));
    else
        config.userFolder = defaultUserFolder(environment);
    config.glossaryFolder = joinPath(config.userFolder, "Glossary");
    config.settingsFolder = joinPath(config.userFolder, "Settings");
    config.configsFolder = joinPath(config.userFolder, "Configs");
    config.tempFolder = joinPath(config.userFolder, "Temp");
    config.technicalPreferencesFile = joinPath(config.userFolder, "TechPref.ini");
    // /ini= replaces only the main settings file; the user preferences file stays in the settings
    // folder.
    config.mainSettingsFile =
        switches.iniFile.empty() ? joinPath(config.settingsFolder, "Tessary.ini") : normalizePath(switches.iniFile);
    config.userPreferencesFile = joinPath(config.settingsFolder, "UserPref.ini");
    return config;
}

int validateConfig(const tessaryConfigT& config) {
    // Checks run in a fixed order and the first failure is returned, so a missing user folder
    // hides every later problem.
    if (!folderExists(config.userFolder)) return UserFolderMissing;
    if (!folderExists(config.glossaryFolder)) return GlossaryFolderMissing;
    if (!folderExists(config.settingsFolder)) return SettingsFolderMissing;
    if (!folderExists(config.configsFolder)) return ConfigsFolderMissing;
    if (!folderExists(config.tempFolder)) return TempFolderMissing;
    if (!fileExists(config.technicalPreferencesFile)) return TechnicalPreferencesMissing;
    if (!fileExists(config.mainSettingsFile)) return MainSettingsFileMissing;
    if (!fileExists(config.userPreferencesFile)) return UserPreferencesMissing;
    return ConfigOk;
}

std::string describeConfigError(int code, const tessaryConfigT& config, std::string_view dataFolder) {
    const auto missing = [](std::string_view what, std::string_view path, std::string_view hint = {}) {
        std::string text = std::string(what) + " does not exist:\r\n        " + std::string(path);
        if (!hint.empty()) text += "\r\n\r\n" + std::string(hint);
        return text;
    };
    // Only the three file errors get this hint, and only when a data folder is known.
    const std::string freshCopy =
        dataFolder.empty() ? std::string()
                           : "A fresh copy of the file is in the program's data folder:\r\n        " + std::string(dataFolder);
    switch (code) {
    case UserFolderMissing: return missing("The user folder", config.userFolder);
    case GlossaryFolderMissing: return missing("The glossary folder", config.glossaryFolder);
    case SettingsFolderMissing: return missing("The settings folder", config.settingsFolder);
    case ConfigsFolderMissing: return missing("The configs folder", config.configsFolder);
    case TempFolderMissing: return missing("The temp folder", config.tempFolder);
    case TechnicalPreferencesMissing:
        return missing("The technical preferences file", config.technicalPreferencesFile, freshCopy);
    case MainSettingsFileMissing: return missing("The main settings file", config.mainSettingsFile, freshCopy);
    case UserPreferencesMissing: return missing("The user preferences file", config.userPreferencesFile, freshCopy);
    // Unknown codes, ConfigOk included, give an empty text.
    default: return {};
    }
}

std::string createMissingSubfolders(const tessaryConfigT& config) {
    // Without the user folder nothing is created; validation then reports it missing.
    if (!folderExists(config.userFolder)) return {};
    std::string failure;
    for (const std::string* folder :
         {&config.glossaryFolder, &config.settingsFolder, &config.configsFolder, &config.tempFolder}) {
        if (folderExists(*folder)) continue;
        std::error_code ec;
        // create_directory makes one level only; only the first failure is kept for the message,
        // and the loop goes on.
        fs::create_directory(osPath(*folder), ec);
        if (ec && failure.empty()) failure = *folder + ": " + fromUtf8(ec.message());
    }
    return failure;
}

bool buildConfig(const commandLineT& switches, tessaryConfigT& config) {
    config = computeConfig(switches, configEnvironment());
    // Creating before validating lets fresh subfolders pass; the three settings files are never
    // created here, so their absence still fails.
    const std::string creationFailure = createMissingSubfolders(config);
    const int code = validateConfig(config);
    if (code == ConfigOk) return true;
    std::string text = "Error " + std::to_string(code) + " for config:\r\n\r\nuser folder: " + config.userFolder +
                       "\r\nini file:    " + config.mainSettingsFile + "\r\n\r\n" +
                       describeConfigError(code, config, configEnvironment().dataFolder);
    // The creation error is only added as a note; the code shown is the first one validation
    // found.
    if (!creationFailure.empty()) text += "\r\n\r\nIt could not be created: " + creationFailure;
    showConfigMessage(messageIconT::Error, "Invalid Configuration", text);
    return false;
}

bool applyConfig(const commandLineT& switches) {
    tessaryConfigT config;
    if (!buildConfig(switches, config)) return false;
    // Made active before publishing; a failed key-store write is ignored and does not fail the
    // call.
    setActiveConfig(config);
    registerConfig(configKeyStore(), config.userFolder, config.mainSettingsFile);
    return true;
}

void setActiveConfig(const tessaryConfigT& config) { configState().active = config; }

bool hasActiveConfig() { return configState().active.has_value(); }

const tessaryConfigT& activeConfig() {
    // With no active configuration a static empty one is returned, so every accessor below yields
    // an empty string.
    static const tessaryConfigT none;
    return configState().active ? *configState().active : none;
}

void resetConfigForTests() {
    // Clears the environment too, so the next configEnvironment call detects again.
    configState().active.reset();
    configState().environment.reset();
}

bool saveMainSettingsCopy(std::string_view destination) {
    std::string error;
    if (copyFileAtomically(activeConfig().mainSettingsFile, destination, &error)) return true;
    // A failed copy with no error text is reported as a missing source file.
    if (error.empty()) error = "The settings file does not exist.";
    showConfigMessage(messageIconT::Error, "Settings Not Saved",
                      std::string("Cannot save a copy of the settings file\r\n\r\n        ")
                          .append(activeConfig().mainSettingsFile)
                          .append("\r\nto:\r\n        ")
                          .append(destination)
                          .append("\r\n\r\n")
                          .append(error));
    return false;
}

std::string userFolder() { return activeConfig().userFolder; }
std::string glossaryFolder() { return activeConfig().glossaryFolder; }
std::string settingsFolder() { return activeConfig().settingsFolder; }
std::string configsFolder() { return activeConfig().configsFolder; }
std::string tempFolder() { return activeConfig().tempFolder; }
std::string technicalPreferencesFile() { return activeConfig().technicalPreferencesFile; }
std::string mainSettingsFile() { return activeConfig().mainSettingsFile; }
std::string userPreferencesFile() { return activeConfig().userPreferencesFile; }

}  // namespace tes
