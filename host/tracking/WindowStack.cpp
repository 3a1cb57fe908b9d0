/*
 * Keeps a bounded list of window ids, with no duplicates and the most recent last, and finds which
 * of them can take the foreground now. push prunes the list and appends. mostRecentActivatable
 * walks from the newest entry and asks the Windows service about each window's state.
 */
#include "host/tracking/WindowStack.h"

#include <algorithm>

namespace tes::tracking {

void windowStackT::push(platform::WindowId window, const platform::Windows& windows) {
    // Removing the window first keeps each id at most once, so pushing it again moves it to the
    // top. Windows that no longer exist are purged on every push.
    std::erase_if(stack_, [&](platform::WindowId w) { return w == window || !windows.exists(w); });
    // A null or vanished window is not added, but the pruning above has already happened.
    if (window == platform::kNoWindow || !windows.exists(window)) return;
    stack_.push_back(window);
    // The oldest entries are dropped from the front: with 65 entries, one is erased.
    if (stack_.size() > capacity) stack_.erase(stack_.begin(), stack_.begin() + (stack_.size() - capacity));
}

std::optional<platform::WindowId> windowStackT::mostRecentActivatable(const platform::Windows& windows,
                                                                      platform::WindowId skip) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const platform::WindowId w = *it;
        // Windows that died since the last push are skipped here rather than removed, since this
        // method is const.
        if (w == skip || !windows.exists(w)) continue;
        if (windows.showState(w) == platform::ShowState::Minimized) continue;
        if (!windows.isEnabled(w) || !windows.isVisible(w) || windows.isNoActivate(w)) continue;
        return w;
    }
    return std::nullopt;
}

}  // namespace tes::tracking
