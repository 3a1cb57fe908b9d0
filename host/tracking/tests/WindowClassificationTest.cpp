// Which windows become the client, and which leave the previous one in place.
#include <gtest/gtest.h>

#include "settings/TesOptions.h"
#include "host/tracking/WindowClassification.h"

namespace tes::tracking {
namespace {

// Builds an identity with a fixed window and process and a path under /usr/bin, so only the
// executable name and class vary between cases.
windowIdentityT identity(std::string executable, std::string className) {
    windowIdentityT id;
    id.window = 0x10010;
    id.process = 1004;
    id.executablePath = "/usr/bin/" + executable;
    id.executableName = std::move(executable);
    id.className = std::move(className);
    return id;
}

// The assisted flag turns the program's own window into a client. An executable name with extra
// characters, such as TesObserverX, is no longer one of the tools. An empty name and class fall
// through to Client, so Client is the result when nothing matches.
TEST(WindowClassification, OwnIgnoredExcludedAndClients) {
    const struct {
        const char* executable;
        const char* className;
        bool ownProcess;
        bool assisted;
        windowClassT expected;
    } cases[] = {
        // the program's own windows
        {"tessary", "Tessary", true, false, windowClassT::Ignored},
        {"tessary", "AddGlossaryEntryForm", true, true, windowClassT::Client},
        // its tools, with or without the Windows suffix, in any case
        {"TesGenTrace", "GenericTraceFormClass", false, false, windowClassT::Ignored},
        {"tesgentrace.EXE", "GenericTraceFormClass", false, false, windowClassT::Ignored},
        {"TesObserver.exe", "Observer", false, false, windowClassT::Ignored},
        {"TesObserverX", "Observer", false, false, windowClassT::Client},
        // Explorer: its file windows are clients, the desktop and the task bar are not
        {"explorer.exe", "CabinetWClass", false, false, windowClassT::Client},
        {"EXPLORER.EXE", "exploreWClass", false, false, windowClassT::Client},
        {"explorer.exe", "ApplicationFrameWindow", false, false, windowClassT::Client},
        {"explorer.exe", "Progman", false, false, windowClassT::Excluded},
        {"explorer.exe", "Shell_TrayWnd", false, false, windowClassT::Excluded},
        // system windows
        {"Taskmgr.exe", "TaskManagerWindow", false, false, windowClassT::Excluded},
        {"SearchHost.exe", "Windows.UI.Core.CoreWindow", false, false, windowClassT::Excluded},
        {"dwm.exe", "Dwm", false, false, windowClassT::Excluded},
        {"sndvol.exe", "#32770", false, false, windowClassT::Excluded},
        {"StartMenuExperienceHost.exe", "Windows.UI.Core.CoreWindow", false, false, windowClassT::Excluded},
        // the shells of Linux desktops
        {"plasmashell", "plasmashell", false, false, windowClassT::Excluded},
        {"xfce4-panel", "Xfce4-panel", false, false, windowClassT::Excluded},
        {"gnome-shell", "Gnome-shell", false, false, windowClassT::Excluded},
        {"rofi", "Rofi", false, false, windowClassT::Excluded},
        // everything else
        {"notepad.exe", "Notepad", false, false, windowClassT::Client},
        {"gedit", "gedit", false, false, windowClassT::Client},
        {"", "", false, false, windowClassT::Client},
    };
    // The executable and class are streamed so a failing row names itself.
    for (const auto& c : cases) {
        EXPECT_EQ(classifyWindow(identity(c.executable, c.className), c.ownProcess, c.assisted), c.expected)
            << c.executable << " " << c.className;
    }
}

// A window the desktop calls its own (the desktop, a dock, a menu) is never the client, whatever runs it.
TEST(WindowClassification, TheDesktopsShellWindowsAreExcluded) {
    // desktopShell turns an ordinary gedit client into Excluded. A window of the program's own
    // process is still Ignored, so the own-process rule takes precedence over the shell rule.
    windowIdentityT dock = identity("gedit", "gedit");
    dock.desktopShell = true;
    EXPECT_EQ(classifyWindow(dock, false, false), windowClassT::Excluded);
    EXPECT_EQ(classifyWindow(dock, true, false), windowClassT::Ignored);
}

// The class name picks which option applies, each option governs only its own form, a true third
// argument (a modal dialog open) refuses even an allowed form, and any other class is never
// assisted.
TEST(WindowClassification, EntryDialogsAreAssistedOnlyWhenAllowedAndNoModalDialogIsOpen) {
    technicalOptionsT technical;
    technical.allowUseInAddEntry = true;
    technical.allowUseInEditEntry = false;
    EXPECT_TRUE(isAssistedOwnWindow("AddGlossaryEntryForm", technical, false));
    EXPECT_FALSE(isAssistedOwnWindow("AddGlossaryEntryForm", technical, true));
    EXPECT_FALSE(isAssistedOwnWindow("EditGlossaryEntryForm", technical, false));
    technical.allowUseInEditEntry = true;
    EXPECT_TRUE(isAssistedOwnWindow("EditGlossaryEntryForm", technical, false));
    EXPECT_FALSE(isAssistedOwnWindow("Tessary", technical, false));
}

// Names match whole, ignoring case, with or without .exe: "msedge" passes, while "cmd.exe.bak" and
// "msedge.exe2" fail.
TEST(WindowClassification, ProgramsOfTheDerivedReadings) {
    EXPECT_TRUE(isConsoleProgram("cmd.exe"));
    EXPECT_TRUE(isConsoleProgram("NTVDM.EXE"));
    EXPECT_FALSE(isConsoleProgram("cmd.exe.bak"));
    EXPECT_TRUE(isVirtualBoxProgram("VirtualBoxVM"));
    EXPECT_TRUE(isVirtualBoxProgram("virtualbox.exe"));
    EXPECT_TRUE(isEdgeProgram("msedge"));
    EXPECT_FALSE(isEdgeProgram("msedge.exe2"));
}

}  // namespace
}  // namespace tes::tracking
