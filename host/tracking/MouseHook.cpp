/*
 * Decides for each low-level mouse event whether it passes on or is swallowed. While a production
 * runs, only input marked with ownSyntheticInput passes. A button release over another program's
 * window that can be activated posts WM_MOUSE_RELEASED to the message queue. A press in the
 * program's own windows goes to ownWindowButton. There, with a modal dialog open, a press on a
 * disabled window beeps and brings the dialog forward; otherwise a left press on a window in the
 * click registry is sent to its target, and the answer decides. Every access to the registry holds
 * registryMutex_.
 */
#include "host/tracking/MouseHook.h"

#include <algorithm>
#include <chrono>

namespace tes::tracking {

mouseActionT mouseActionOf(const platform::MouseButtonEvent& event) {
    switch (event.button) {
        case platform::MouseButton::Left: return event.pressed ? mouseActionT::LeftDown : mouseActionT::LeftUp;
        case platform::MouseButton::Right: return event.pressed ? mouseActionT::RightDown : mouseActionT::RightUp;
        case platform::MouseButton::Middle: return event.pressed ? mouseActionT::MiddleDown : mouseActionT::MiddleUp;
    }
    // Any button value outside the three maps to Move, which onMouseEvent passes untouched.
    return mouseActionT::Move;
}

bool isButtonPress(mouseActionT action) {
    return action == mouseActionT::LeftDown || action == mouseActionT::RightDown || action == mouseActionT::MiddleDown;
}

bool isButtonRelease(mouseActionT action) {
    return action == mouseActionT::LeftUp || action == mouseActionT::RightUp || action == mouseActionT::MiddleUp;
}

MouseHook::MouseHook(platform::Windows& windows, platform::MessageQueue& messages, mouseHookHostT& host)
    : windows_(windows), messages_(messages), host_(host) {}

// Keeps at most one entry per clicked window: a second registration overwrites the first, so only
// a new window can fail.
bool MouseHook::registerClick(platform::WindowId clicked, platform::WindowId target, std::uint32_t message) {
    std::lock_guard lock(registryMutex_);
    for (clickRegistrationT& entry : registry_) {
        if (entry.clicked == clicked) {
            entry = {clicked, target, message};
            return true;
        }
    }
    // When clickRegistryCapacity entries are held, a new window is refused with false.
    if (registry_.size() >= clickRegistryCapacity) return false;
    registry_.push_back({clicked, target, message});
    return true;
}

void MouseHook::unregisterClick(platform::WindowId clicked) {
    std::lock_guard lock(registryMutex_);
    std::erase_if(registry_, [clicked](const clickRegistrationT& e) { return e.clicked == clicked; });
}

std::size_t MouseHook::registeredClicks() const {
    std::lock_guard lock(registryMutex_);
    return registry_.size();
}

// The entry is returned by value, so the caller can send its message after the lock is released.
std::optional<clickRegistrationT> MouseHook::registration(platform::WindowId window) const {
    std::lock_guard lock(registryMutex_);
    for (const clickRegistrationT& entry : registry_) {
        if (entry.clicked == window) return entry;
    }
    return std::nullopt;
}

// The window must exist and belong to the current process; kNoWindow is rejected before any query.
bool MouseHook::ownWindow(platform::WindowId window) const {
    return window != platform::kNoWindow && windows_.exists(window) &&
           windows_.processOf(window) == windows_.currentProcess();
}

mouseDecisionT MouseHook::onMouseEvent(const mouseEventT& event) {
    if (!enabled()) return mouseDecisionT::Pass;
    if (host_.productionRunning()) {
        return event.extraInfo == ownSyntheticInput ? mouseDecisionT::Pass : mouseDecisionT::Swallow;
    }
    // Moves and wheel turns are never treated as clicks on own or foreign windows.
    if (event.action == mouseActionT::Move || event.action == mouseActionT::Wheel) return mouseDecisionT::Pass;
    if (ownWindow(event.window)) return ownWindowButton(event);

    if (isButtonRelease(event.action) && event.window != platform::kNoWindow && windows_.exists(event.window)) {
        const platform::WindowId root = windows_.rootWindow(event.window);
        // Nothing is posted if the window or its root is marked no-activate.
        if (!windows_.isNoActivate(event.window) && !windows_.isNoActivate(root)) {
            messages_.post({platform::WM_MOUSE_RELEASED, event.window, 0});
        }
    }
    return mouseDecisionT::Pass;
}

mouseDecisionT MouseHook::ownWindowButton(const mouseEventT& event) {
    if (host_.modalDialogOpen()) {
        // With a modal dialog open, only presses are examined; releases pass.
        if (!isButtonPress(event.action)) return mouseDecisionT::Pass;
        if (!windows_.isEnabled(event.window)) {
            host_.beep();
            host_.bringModalDialogToFront();
            return mouseDecisionT::Swallow;
        }
        // A left press on an enabled button of the program brings that button's root window to the
        // foreground if it is not already there.
        if (event.action == mouseActionT::LeftDown && host_.isButton(event.window)) {
            const platform::WindowId root = windows_.rootWindow(event.window);
            if (root != windows_.foregroundWindow()) windows_.setForegroundWindow(root);
        }
        return mouseDecisionT::Pass;
    }
    if (event.action != mouseActionT::LeftDown) return mouseDecisionT::Pass;
    const std::optional<clickRegistrationT> entry = registration(event.window);
    if (!entry) return mouseDecisionT::Pass;
    host_.cancelPopupMenu();
    // x goes in wParam and y in lParam, waiting up to one second; a timeout or failure (nullopt)
    // or an answer of 0 lets the click pass.
    const std::optional<std::intptr_t> answer =
        windows_.sendMessage(entry->target, entry->message, static_cast<std::uintptr_t>(event.x), event.y,
                             std::chrono::milliseconds(1000));
    return answer && *answer != 0 ? mouseDecisionT::Swallow : mouseDecisionT::Pass;
}

}  // namespace tes::tracking
