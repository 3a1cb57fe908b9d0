/*
 * Builds the desktop autostart entry that starts the program at login, reads whether that entry is
 * in effect, and writes or removes it. autostartEntryText quotes the program path and each
 * argument through execArgument. setStartAtLogin writes that text atomically to the path from
 * autostartEntryPath, under the configuration folder. Every failure is shown through
 * showConfigMessage with the entry's path and the system's reason.
 */
#include "settings/Autostart.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/Text.h"
#include "settings/ConfigMessages.h"
#include "settings/IniText.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

// The Exec key's quoting rules: a path with reserved characters goes in double quotes, with ",
// `, $ and \ escaped by a backslash; "%" is doubled in any case (it starts a field code).
std::string execArgument(std::string_view path) {
    // Every character escaped below is also in this set, so any escaped path is also quoted. '%'
    // is not in the set, so a%b becomes a%%b without quotes, while /my app/x becomes "/my app/x".
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string escaped;
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
        if (c == '%') escaped += '%';
        escaped += c;
    }
    if (path.find_first_of(reserved) == std::string_view::npos) return escaped;
    return '"' + escaped + '"';
}

void reportFailure(bool on, const std::string& path, const std::string& reason) {
    showConfigMessage(messageIconT::Error, "Start at Login",
                      std::string(on ? "Cannot create the login entry\r\n\r\n        "
                                     : "Cannot remove the login entry\r\n\r\n        ") +
                          path + "\r\n\r\n" + reason);
}

}  // namespace

std::string autostartEntryPath(const configEnvironmentT& environment) {
    return joinPath(joinPath(environment.configHome, "autostart"), autostartFileName);
}

std::string autostartEntryText(std::string_view programPath, const std::vector<std::string>& arguments) {
    // Desktop files are UTF-8.
    std::string exec = execArgument(toUtf8(programPath));
    // Each argument is quoted on its own and joined by single spaces, so an argument that contains
    // a space stays one argument.
    for (const std::string& argument : arguments) exec += ' ' + execArgument(toUtf8(argument));
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tessary\n"
           "Comment=Typing assistant: suggestions and expansions from your glossaries\n"
           "Exec=" + exec + "\n"
           "Icon=tessary\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::vector<std::string> startArguments(const commandLineT& switches, const tessaryConfigT& config) {
    std::vector<std::string> arguments;
    // Whether an argument appears depends on switches, but its value comes from config.
    if (!switches.userFolder.empty()) arguments.push_back("/user=" + config.userFolder);
    if (!switches.settingsFolder.empty()) arguments.push_back("/settings=" + config.settingsFolder);
    if (!switches.iniFile.empty()) arguments.push_back("/ini=" + config.mainSettingsFile);
    if (switches.admin) arguments.emplace_back("/admin");
    return arguments;
}

bool startsAtLogin(const configEnvironmentT& environment) {
    const std::optional<std::string> text = readWholeFile(autostartEntryPath(environment));
    if (!text) return false;
    const iniTextT entry(*text);
    // True only when the key exists with exactly that value, compared case-sensitively.
    // Hidden=True or a missing key leaves the entry counted as on.
    const auto isFalse = [&](std::string_view key, std::string_view off) {
        const std::optional<std::string> value = entry.read("Desktop Entry", key);
        return value && *value == off;
    };
    return !isFalse("Hidden", "true") && !isFalse("X-GNOME-Autostart-enabled", "false");
}

bool startsAtLogin() { return startsAtLogin(configEnvironment()); }

bool setStartAtLogin(bool on, const configEnvironmentT& environment, const std::vector<std::string>& arguments) {
    const std::string path = autostartEntryPath(environment);
    const fs::path file(toUtf8(path));
    std::error_code ec;
    if (!on) {
        // Removing a file that does not exist sets no error, so switching off an absent entry
        // succeeds.
        fs::remove(file, ec);
        if (ec) reportFailure(on, path, ec.message());
        return !ec;
    }
    // The autostart folder is created first, because the atomic write goes into it.
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        reportFailure(on, path, ec.message());
        return false;
    }
    std::string error;
    const std::string program = joinPath(environment.programFolder, "tessary");
    if (writeFileAtomically(path, autostartEntryText(program, arguments), &error)) return true;
    reportFailure(on, path, error);
    return false;
}

bool setStartAtLogin(bool on, const std::vector<std::string>& arguments) {
    return setStartAtLogin(on, configEnvironment(), arguments);
}

}  // namespace tes
