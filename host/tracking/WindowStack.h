#pragma once
// The client windows in the order of their last use, the most recent last: where the focus goes
// back to when one of the program's own windows (the entry editor, the glossary viewer) closes.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Windows.h"

namespace tes::tracking {

class windowStackT {
public:
    static constexpr std::size_t capacity = 64;

    // Moves the window to the top; windows that no longer exist are dropped, and the oldest beyond
    // the capacity.
    void push(platform::WindowId window, const platform::Windows& windows);
    const std::vector<platform::WindowId>& windows() const { return stack_; }
    void clear() { stack_.clear(); }

    // The most recent window that can take the foreground: not minimised, disabled, invisible or
    // no-activate, and not the skipped one.
    std::optional<platform::WindowId> mostRecentActivatable(const platform::Windows& windows,
                                                            platform::WindowId skip) const;

private:
    std::vector<platform::WindowId> stack_;
};

}  // namespace tes::tracking
