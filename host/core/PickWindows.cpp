/*
 * Builds the list a PickWindow offers from the platform's top-level windows. It keeps visible,
 * titled windows of other processes that are not the desktop shell, pairs each with its executable
 * path and sorts them by case-folded title.
 */
#include "host/core/PickWindows.h"

#include <algorithm>
#include <cctype>

namespace tes::host {

namespace {

std::string folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::vector<engine::pickWindowT> pickableWindows(const platform::Windows& windows) {
    std::vector<engine::pickWindowT> picks;
    for (platform::WindowId w : windows.topLevelWindows()) {
        if (!windows.isVisible(w) || windows.isDesktopShell(w)) continue;
        const platform::ProcessId process = windows.processOf(w);
        if (process == windows.currentProcess()) continue;
        std::string title = windows.windowTitle(w);
        if (title.empty()) continue;
        picks.push_back({static_cast<std::uintptr_t>(w), std::move(title), windows.executablePath(process)});
    }
    // stable_sort keeps the platform's order among titles that differ only in case, such as
    // "Notes" and "notes".
    std::stable_sort(picks.begin(), picks.end(), [](const engine::pickWindowT& a, const engine::pickWindowT& b) {
        return folded(a.title) < folded(b.title);
    });
    return picks;
}

}  // namespace tes::host
