/*
 * Sorts a window into client, ignored or excluded from its executable name, class name and whether
 * it belongs to this process. Program names are compared through sameExecutableName, and a listed
 * ".exe" suffix is optional, so one list matches both "name.exe" and "name". classifyWindow checks
 * the program's own windows first, then the ignored tools, then the desktop-shell flag and the
 * excluded lists. Explorer windows are judged by their class, not by name alone. The small console
 * and virtual-machine predicates reuse the same matching.
 */
#include "host/tracking/WindowClassification.h"

#include <algorithm>
#include <array>

#include "settings/TesOptions.h"

namespace tes::tracking {
namespace {

// These names go through isProgram, so an executable called "TesGenTrace" with no suffix also
// matches.
constexpr std::array<std::string_view, 2> ignoredPrograms{"TesObserver.exe", "TesGenTrace.exe"};

// These programs are excluded whatever the window class. Explorer is handled by class in
// isExcludedWindow instead.
constexpr std::array<std::string_view, 13> excludedPrograms{
    "dwm.exe",
    "openwith.exe",
    "regedit.exe",
    "searchapp.exe",
    "searchhost.exe",
    "searchui.exe",
    "shellexperiencehost.exe",
    "sidebar.exe",
    "smartscreen.exe",
    "sndvol.exe",
    "startmenuexperiencehost.exe",
    "systemsettings.exe",
    "taskmgr.exe",
};

// The shells of Linux desktops: desktops, panels, docks, launchers and notifications (their windows
// mostly say so through their window type as well).
constexpr std::array<std::string_view, 22> linuxShellPrograms{
    "plasmashell", "gnome-shell",  "xfce4-panel", "xfdesktop",   "lxpanel",       "lxqt-panel",
    "mate-panel",  "budgie-panel", "tint2",       "polybar",     "plank",         "docky",
    "cairo-dock",  "conky",        "dunst",       "xfce4-notifyd", "krunner",     "rofi",
    "dmenu",       "ulauncher",    "albert",      "synapse",
};

// Explorer's own file windows are clients; its other windows (the desktop, the task bar) are not.
constexpr std::array<std::string_view, 3> explorerClientClasses{"ApplicationFrameWindow", "CabinetWClass",
                                                                 "ExploreWClass"};

// Every comparison in this file goes through this one executable-name rule.
bool sameText(std::string_view a, std::string_view b) { return sameExecutableName(a, b); }

template <std::size_t N>
bool isAnyProgram(std::string_view name, const std::array<std::string_view, N>& list) {
    // Delegating to isProgram gives each listed entry the optional-suffix rule.
    return std::any_of(list.begin(), list.end(), [&](std::string_view listed) { return isProgram(name, listed); });
}

}  // namespace

bool isProgram(std::string_view executableName, std::string_view listedName) {
    // An exact match comes first, for example "cmd.exe" against "cmd.exe".
    if (sameText(executableName, listedName)) return true;
    constexpr std::string_view exe = ".exe";
    // Only the listed name loses its suffix. For "TesGenTrace.exe" (15 characters), the first 11
    // are compared, so "TesGenTrace" matches. But "cmd.exe" never matches a listed "cmd". The size
    // check means a bare ".exe" in a list is never stripped to an empty stem.
    if (listedName.size() > exe.size() && sameText(listedName.substr(listedName.size() - exe.size()), exe)) {
        return sameText(executableName, listedName.substr(0, listedName.size() - exe.size()));
    }
    return false;
}

bool isIgnoredProgram(std::string_view executableName) { return isAnyProgram(executableName, ignoredPrograms); }

bool isExcludedWindow(std::string_view executableName, std::string_view className) {
    // Explorer is excluded unless its class is one of its file-window classes. For example,
    // "Progman" is excluded and "CabinetWClass" stays a client.
    if (isProgram(executableName, "explorer.exe")) {
        return std::none_of(explorerClientClasses.begin(), explorerClientClasses.end(),
                            [&](std::string_view c) { return sameText(className, c); });
    }
    // Shell programs are matched here by name. The window-type check is identity.desktopShell in
    // classifyWindow.
    return isAnyProgram(executableName, excludedPrograms) || isAnyProgram(executableName, linuxShellPrograms);
}

bool isAssistedOwnWindow(std::string_view className, const technicalOptionsT& technical, bool modalDialogOpen) {
    // While a modal dialog is open, even the allowed entry dialogs are not clients.
    if (modalDialogOpen) return false;
    // Class names compare exactly, case included, unlike program names.
    if (className == "AddGlossaryEntryForm") return technical.allowUseInAddEntry;
    if (className == "EditGlossaryEntryForm") return technical.allowUseInEditEntry;
    return false;
}

windowClassT classifyWindow(const windowIdentityT& identity, bool ownProcess, bool assisted) {
    // The program's own windows skip every name list. They are either an assisted dialog or
    // ignored, never excluded.
    if (ownProcess) return assisted ? windowClassT::Client : windowClassT::Ignored;
    // Ignored is tested before excluded, so a program on both lists counts as ignored.
    if (isIgnoredProgram(identity.executableName)) return windowClassT::Ignored;
    if (identity.desktopShell || isExcludedWindow(identity.executableName, identity.className))
        return windowClassT::Excluded;
    // Any window that no rule matched becomes a client.
    return windowClassT::Client;
}

bool isConsoleProgram(std::string_view executableName) {
    return isProgram(executableName, "cmd.exe") || isProgram(executableName, "ntvdm.exe");
}

bool isVirtualBoxProgram(std::string_view executableName) {
    return isProgram(executableName, "virtualbox.exe") || isProgram(executableName, "virtualboxvm.exe");
}

bool isEdgeProgram(std::string_view executableName) { return isProgram(executableName, "msedge.exe"); }

}  // namespace tes::tracking
