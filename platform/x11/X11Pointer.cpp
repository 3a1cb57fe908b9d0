#include "platform/x11/X11Pointer.h"

#include <algorithm>
#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tes::platform::x11 {

namespace {

std::optional<MouseButton> buttonOf(std::uint32_t detail) {
    switch (detail) {
        case Button1: return MouseButton::Left;
        case Button2: return MouseButton::Middle;
        case Button3: return MouseButton::Right;
        default: return std::nullopt;
    }
}

}  // namespace

X11Pointer::X11Pointer(X11Connection& connection, WindowAt windowAt)
    : conn_(connection), windowAt_(std::move(windowAt)) {}

X11Pointer::~X11Pointer() { ungrab(); }

void X11Pointer::onCaptured(const RawInput& input) {
    if (input.type != ButtonPress && input.type != ButtonRelease) return;
    const std::optional<MouseButton> button = buttonOf(input.detail);
    if (!button) return;
    const MouseButtonEvent event{*button, input.type == ButtonPress, windowAt_(input.rootX, input.rootY), input.rootX,
                                 input.rootY};
    // A copy: a callback may subscribe or unsubscribe.
    const auto subscribers = subscribers_;
    for (const auto& [id, callback] : subscribers) callback(event);
}

SubscriptionId X11Pointer::subscribe(MouseEventCallback callback) {
    const SubscriptionId id = nextSubscription_++;
    subscribers_.emplace_back(id, std::move(callback));
    return id;
}

void X11Pointer::unsubscribe(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void X11Pointer::hold(bool on) {
    holds_ = std::max(0, holds_ + (on ? 1 : -1));
    if (holds_ > 0 && !grabbed_) grab();
    if (holds_ == 0) ungrab();
}

void X11Pointer::grab() {
    Display* d = conn_.display();
    grabbed_ = XGrabPointer(d, conn_.root(), False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime) == GrabSuccess;
}

void X11Pointer::ungrab() {
    if (!grabbed_) return;
    XUngrabPointer(conn_.display(), CurrentTime);
    XFlush(conn_.display());
    grabbed_ = false;
}

bool X11Pointer::turnWheel(int notches) {
    if (notches == 0) return true;
    // Bounded, so that a wild count cannot flood the client.
    constexpr int kMaxNotches = 100;
    const unsigned int button = notches > 0 ? Button4 : Button5;
    const int count = std::min(kMaxNotches, notches > 0 ? notches : -notches);
    Display* d = conn_.display();
    const bool regrab = grabbed_;
    ungrab();
    bool sent = true;
    for (int i = 0; i < count && sent; ++i) {
        sent = XTestFakeButtonEvent(d, button, True, CurrentTime) != 0;
        if (sent) XTestFakeButtonEvent(d, button, False, CurrentTime);
    }
    // The turns reach their window before the hold takes the pointer again.
    XSync(d, False);
    if (regrab) grab();
    return sent;
}

}  // namespace tes::platform::x11
