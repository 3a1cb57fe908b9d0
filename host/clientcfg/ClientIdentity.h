#pragma once
// Who the client is: the identity of the client window (the top-level window in front) and of the
// focus window (the one with the keyboard, possibly in another process), and the rules that turn
// what the desktop reports into the names the per-application settings are filed under.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace tes::platform {
class Windows;
}

namespace tes {

struct windowIdentityT {
    platform::WindowId window = platform::kNoWindow;
    platform::ProcessId process = 0;
    platform::ThreadId thread = 0;
    std::string executablePath;  // program text; empty when the desktop does not know the process
    std::string executableName;  // file name of executablePath
    std::string className;       // as recorded (recordedClassName)
    bool applicationFrameHost = false;  // the process is "ApplicationFrameHost.exe"
    bool desktopShell = false;          // the desktop, a panel, a dock, a menu (Windows::isDesktopShell)
    bool operator==(const windowIdentityT&) const = default;
};

// The file name of an executable path, without its folder. "\" separates folders as well as "/"
// (paths written on Windows), and the " (deleted)" that Linux appends to the image of a process
// whose file was replaced after it started (an upgrade) is dropped, so that a running program keeps
// its configuration.
std::string executableFileName(std::string_view executablePath);

// Class names read longer than this are cut.
inline constexpr std::size_t maxClassNameLength = 257;

// A class starting with "afx" (any case) is recorded as "afx": MFC makes up a new class name per
// run. A class starting with "HwndWrapper" (this case) is replaced by the window's title, which
// stays the same across runs; when the title is unknown or empty the class is kept, so that such
// windows are not all filed under one empty name. Cut to maxClassNameLength bytes, never inside a
// character reference.
std::string recordedClassName(std::string_view className, std::string_view title = {});

// Compares names of executables as Windows does: ASCII letters without case.
bool sameExecutableName(std::string_view a, std::string_view b);
bool isApplicationFrameHost(std::string_view executableName);

// The identity of a window as the desktop reports it (names converted to program text); an empty
// identity (window 0) when the window does not exist.
windowIdentityT readWindowIdentity(const platform::Windows& windows, platform::WindowId window);
// The file name of this program's own executable.
std::string ownExecutableName(const platform::Windows& windows);

// Whether the station docks to a new client window when its settings do not say: never for a popup
// window; otherwise by the orientation of the alignment, true for a horizontal alignment (top or
// bottom) when the window is at least 400 pixels wide, for a vertical one (left or right) when it is
// at least 200 pixels high. Worked out when the client window is taken.
struct dockingDefaultT {
    bool popup = false;
    bool horizontal = false;
    bool vertical = false;
    bool operator==(const dockingDefaultT&) const = default;
};
inline constexpr int minDockingWidth = 400;
inline constexpr int minDockingHeight = 200;

dockingDefaultT dockingDefaultFor(bool popup, const std::optional<platform::Rect>& windowRect);
// Alignments 1..14 are side + 4 x place, sides 1 top, 2 bottom, 3 left, 4 right.
bool isHorizontalAlignment(int alignment);
bool dockingDefault(const dockingDefaultT& docking, int alignment);

}  // namespace tes
