#pragma once
// Which windows may become the client. The program's own windows never do (except the add-entry and
// edit-entry dialogs when the user allows typing there); a few programs are ignored (the program's
// own tools) and the system's own windows are excluded (the desktop, panels and docks, the task
// manager, search, by window type where the desktop tells it and by program name). An ignored or
// excluded window leaves the previous client in place.
#include <string_view>

#include "host/clientcfg/ClientIdentity.h"

namespace tes {
struct technicalOptionsT;
}

namespace tes::tracking {

enum class windowClassT {
    Client,
    Ignored,   // the program's own windows and its tools
    Excluded,  // system windows nobody types into
};

// Program names compare without case, and the ".exe" of the Windows names is optional: the same
// tools are called "TesGenTrace" here.
bool isProgram(std::string_view executableName, std::string_view listedName);

bool isIgnoredProgram(std::string_view executableName);
bool isExcludedWindow(std::string_view executableName, std::string_view className);

// The add-entry ("AddGlossaryEntryForm") and edit-entry ("EditGlossaryEntryForm") dialogs, when
// [Technical] allows typing into them and no modal dialog is open.
bool isAssistedOwnWindow(std::string_view className, const technicalOptionsT& technical, bool modalDialogOpen);

// ownProcess: the window belongs to this program; assisted: it is one of the dialogs above.
windowClassT classifyWindow(const windowIdentityT& identity, bool ownProcess, bool assisted);

bool isConsoleProgram(std::string_view executableName);     // "cmd.exe", "ntvdm.exe"
bool isVirtualBoxProgram(std::string_view executableName);  // "virtualbox.exe", "virtualboxvm.exe"
bool isEdgeProgram(std::string_view executableName);        // "msedge.exe"

}  // namespace tes::tracking
