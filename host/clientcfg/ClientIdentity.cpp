/*
 * Builds window identities from what the desktop reports. readWindowIdentity takes the process,
 * thread, executable and class of a window and files the names through executableFileName and
 * recordedClassName. dockingDefaultFor turns a window's popup state and size into docking flags.
 * dockingDefault picks the horizontal or vertical flag according to an alignment.
 */
#include "host/clientcfg/ClientIdentity.h"

#include "base/Text.h"
#include "platform/Windows.h"

namespace tes {
namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[i]) != asciiLower(prefix[i])) return false;
    return true;
}

// The longest start of the text of at most limit bytes that does not end inside a reference.
std::string_view cutText(std::string_view text, std::size_t limit) {
    // end advances one whole character at a time and stops before the first character that would
    // pass limit. With limit 257, a 3-byte character starting at byte 256 would end at 259, so the
    // text is cut at 256.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + characterLength(text, end);
        if (next > limit) break;
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace

std::string executableFileName(std::string_view executablePath) {
    constexpr std::string_view deleted = " (deleted)";
    std::string_view path = executablePath;
    // For example, "/usr/bin/app (deleted)" gives "app" and "C:\\Tools\\App.exe" gives "App.exe".
    // A path with no separator is returned whole.
    if (path.ends_with(deleted)) path.remove_suffix(deleted.size());
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string recordedClassName(std::string_view className, std::string_view title) {
    if (startsWithNoCase(className, "afx")) return "afx";
    std::string_view name = className;
    if (className.starts_with("HwndWrapper") && !title.empty()) name = title;
    return std::string(cutText(name, maxClassNameLength));
}

bool sameExecutableName(std::string_view a, std::string_view b) {
    // With equal sizes, a prefix match is a match of the whole name.
    return a.size() == b.size() && startsWithNoCase(a, b);
}

bool isApplicationFrameHost(std::string_view executableName) {
    return sameExecutableName(executableName, "ApplicationFrameHost.exe");
}

windowIdentityT readWindowIdentity(const platform::Windows& windows, platform::WindowId window) {
    windowIdentityT identity;
    if (window == platform::kNoWindow || !windows.exists(window)) return identity;
    identity.window = window;
    identity.process = windows.processOf(window);
    identity.thread = windows.threadOf(window);
    // When the process is 0, the path stays empty, so the executable name is empty too. Any
    // section scheme built from it then cannot be named.
    if (identity.process != 0) identity.executablePath = fromUtf8(windows.executablePath(identity.process));
    identity.executableName = executableFileName(identity.executablePath);
    // The desktop gives no window title, so the "HwndWrapper" rule keeps the class.
    identity.className = recordedClassName(fromUtf8(windows.className(window)));
    identity.applicationFrameHost = isApplicationFrameHost(identity.executableName);
    identity.desktopShell = windows.isDesktopShell(window);
    return identity;
}

std::string ownExecutableName(const platform::Windows& windows) {
    return executableFileName(fromUtf8(windows.executablePath(windows.currentProcess())));
}

dockingDefaultT dockingDefaultFor(bool popup, const std::optional<platform::Rect>& windowRect) {
    dockingDefaultT docking;
    docking.popup = popup;
    // Without a rectangle both flags stay false, so docking defaults to off for every alignment.
    if (windowRect) {
        docking.horizontal = windowRect->width() >= minDockingWidth;
        docking.vertical = windowRect->height() >= minDockingHeight;
    }
    return docking;
}

bool isHorizontalAlignment(int alignment) {
    // The +4 keeps the C++ remainder non-negative for alignments below 1. For example, alignment 6
    // gives side 2 (bottom, horizontal), 7 gives side 3 (left), and 0 gives side 4 (right).
    const int side = ((alignment - 1) % 4 + 4) % 4 + 1;
    return side == 1 || side == 2;
}

bool dockingDefault(const dockingDefaultT& docking, int alignment) {
    if (docking.popup) return false;
    return isHorizontalAlignment(alignment) ? docking.horizontal : docking.vertical;
}

}  // namespace tes
