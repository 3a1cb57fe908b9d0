#pragma once
// "Start Tessary when I log in": an XDG autostart entry for the program, the desktop file
// "$XDG_CONFIG_HOME/autostart/com.halvorn.Tessary.desktop" that session managers start at login. It
// starts the program that is running now (its full path), so that a program run from a build tree or
// installed outside the PATH starts as well.
#include <string>
#include <string_view>

#include "settings/TesConfig.h"

namespace tes {

inline constexpr std::string_view autostartFileName = "com.halvorn.Tessary.desktop";

// The entry's path for this environment (its configuration folder).
std::string autostartEntryPath(const configEnvironmentT& environment);
// The entry's text for a program at this path (program text).
std::string autostartEntryText(std::string_view programPath);

// True when the entry exists and is not switched off ("Hidden=true" or
// "X-GNOME-Autostart-enabled=false", as desktop settings tools leave it).
bool startsAtLogin(const configEnvironmentT& environment);
bool startsAtLogin();

// Writes the entry (on) or removes it (off). A failure is shown ("Start at Login") and false returned.
bool setStartAtLogin(bool on, const configEnvironmentT& environment);
bool setStartAtLogin(bool on);

}  // namespace tes
