#pragma once
// "Start Tessary when I log in": an XDG autostart entry for the program, the desktop file
// "$XDG_CONFIG_HOME/autostart/com.halvorn.Tessary.desktop" that session managers start at login. It
// starts the program that is running now (its full path), so that a program run from a build tree or
// installed outside the PATH starts as well.
#include <string>
#include <string_view>
#include <vector>

#include "settings/TesConfig.h"

namespace tes {

inline constexpr std::string_view autostartFileName = "com.halvorn.Tessary.desktop";

// The entry's path for this environment (its configuration folder).
std::string autostartEntryPath(const configEnvironmentT& environment);
// The entry's text for a program at this path with these arguments (program text).
std::string autostartEntryText(std::string_view programPath, const std::vector<std::string>& arguments = {});
// The switches of this start for the entry, their paths absolute (the session starts the program
// from another folder): "/user=", "/settings=" and "/ini=" when they were given, and "/admin".
std::vector<std::string> startArguments(const commandLineT& switches, const tessaryConfigT& config);

// True when the entry exists and is not switched off ("Hidden=true" or
// "X-GNOME-Autostart-enabled=false", as desktop settings tools leave it).
bool startsAtLogin(const configEnvironmentT& environment);
bool startsAtLogin();

// Writes the entry (on) or removes it (off). A failure is shown ("Start at Login") and false returned.
// arguments: what the entry starts the program with (startArguments).
bool setStartAtLogin(bool on, const configEnvironmentT& environment, const std::vector<std::string>& arguments = {});
bool setStartAtLogin(bool on, const std::vector<std::string>& arguments = {});

}  // namespace tes
