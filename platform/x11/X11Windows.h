#pragma once
// The windows of an X11 desktop through the window manager's EWMH properties.
//
//   - A window id is the X window id. The top-level window of a window is its client window (the one
//     with WM_STATE), never the window manager's frame around it.
//   - The foreground window is _NET_ACTIVE_WINDOW (else the top-level of the input focus; none while
//     the window manager keeps the keyboard on its own check window); the focus window is the X
//     input focus.
//   - X has no threads of windows: a window's "thread" is its process (_NET_WM_PID), or for a client
//     that does not publish its process a number derived from its X client (bit 31 set). The
//     program's own thread is its process id.
//   - The class name is the class part of WM_CLASS ("XTerm"); the executable comes from /proc.
//   - Rectangles are in root-window pixels: windowRect includes the frame (_NET_FRAME_EXTENTS),
//     visibleRect leaves out client-side shadows (_GTK_FRAME_EXTENTS).
//   - Notifications: Foreground from _NET_ACTIVE_WINDOW, Focus from focus changes within the active
//     window, Destroy, LocationChange and MinimizeEnd for windows that have been active, MoveSizeStart
//     and MoveSizeEnd around moves made with a mouse button held; mouse buttons from the capture,
//     with the client window under the pointer (X11Pointer).
//   - Window messages: X has none. Characters (wm::Char) and keys (wm::KeyDown, wm::KeyUp) are sent
//     as synthetic key events (XSendEvent; some clients ignore those); any other message is accepted
//     and dropped by post, and unanswered by send.
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/Windows.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Pointer.h"
#include "platform/x11/XlibFwd.h"
#include "platform/x11/XkbLayouts.h"

namespace tes::platform::x11 {

class X11Windows final : public Windows {
public:
    X11Windows(X11Connection& connection, const XkbLayouts& layouts);
    ~X11Windows() override;
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // A mouse button event of the capture.
    void onButton(const RawInput& input);
    // Holding the pointer (counted): clicks meanwhile reach no window (see X11Pointer).
    void holdPointer(bool on) { pointer_.hold(on); }
    // Hands the keys captured so far to the hooks; called before the keyboard is given to another
    // window while this program's own window (or none) has it, so that a key typed into a dialog
    // that has just closed is judged as typed there, not in the window that gets the keyboard next.
    void setCatchUpWithInput(std::function<void()> catchUp) { catchUpWithInput_ = std::move(catchUp); }

    ProcessId currentProcess() const override;
    ThreadId currentThread() const override;
    WindowId foregroundWindow() const override;
    WindowId focusWindowOfThread(ThreadId thread) const override;
    bool setForegroundWindow(WindowId window) override;
    bool exists(WindowId window) const override;
    bool isVisible(WindowId window) const override;
    bool isEnabled(WindowId window) const override;
    bool hasCaption(WindowId window) const override;
    bool isNoActivate(WindowId window) const override;
    bool isDesktopShell(WindowId window) const override;
    // Synthetic events sent to a window are ignored by many programs, and X has no command messages.
    bool deliversWindowMessages() const override { return false; }
    std::vector<WindowId> stackingOrder() const override;
    bool placeBelow(WindowId window, WindowId sibling) override;
    bool placeAbove(WindowId window, WindowId sibling) override;
    WindowId rootWindow(WindowId window) const override;
    std::string className(WindowId window) const override;
    ThreadId threadOf(WindowId window) const override;
    ProcessId processOf(WindowId window) const override;
    std::string executablePath(ProcessId process) const override;
    std::optional<Rect> windowRect(WindowId window) const override;
    std::optional<Rect> visibleRect(WindowId window) const override;
    ShowState showState(WindowId window) const override;
    bool setShowState(WindowId window, ShowState state) override;
    bool moveWindow(WindowId window, const Rect& rect) override;
    std::vector<Monitor> monitors() const override;
    // _NET_CLIENT_LIST_STACKING, the top of the stack first; _NET_WM_NAME (else WM_NAME); buttons 4
    // and 5 through XTest.
    std::vector<WindowId> topLevelWindows() const override;
    std::string windowTitle(WindowId window) const override;
    std::optional<WindowIcon> windowIcon(WindowId window, int size) const override;
    bool scrollWheel(int notches) override;
    SubscriptionId subscribe(WindowEventCallback callback) override;
    void unsubscribe(SubscriptionId id) override;
    SubscriptionId subscribeMouse(MouseEventCallback callback) override { return pointer_.subscribe(std::move(callback)); }
    void unsubscribeMouse(SubscriptionId id) override { pointer_.unsubscribe(id); }
    bool postMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::optional<std::intptr_t> sendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                             std::intptr_t lParam, std::chrono::milliseconds timeout) override;

private:
    void onXEvent(const XEvent& event);
    void notify(WindowEvent event, WindowId window);
    void activeChanged();
    void checkFocus();
    void track(Window window);
    WindowId clientOf(Window window) const;  // the client top-level inside or above a window
    std::optional<Window> findClientBelow(Window window, int depth) const;
    bool hasWmState(Window window) const;
    bool iconic(Window window) const;
    std::vector<Atom> atomList(Window window, const char* property) const;
    bool buttonHeld() const;
    WindowId windowAt(int x, int y) const;
    bool sendKey(Window window, std::uint32_t keycode, std::uint32_t state, bool press);
    void clientMessage(Window window, const char* type, long l0, long l1, long l2, long l3, long l4);

    X11Connection& conn_;
    const XkbLayouts& layouts_;
    int listener_ = 0;
    std::vector<std::pair<SubscriptionId, WindowEventCallback>> subscribers_;
    SubscriptionId nextSubscription_ = 1;
    WindowId active_ = kNoWindow;
    WindowId focus_ = kNoWindow;
    std::set<Window> tracked_;
    std::map<Window, bool> minimized_;
    mutable std::map<Window, Window> frameToClient_;
    WindowId moving_ = kNoWindow;
    QTimer moveEnd_;
    X11Pointer pointer_;
    std::function<void()> catchUpWithInput_;
};

}  // namespace tes::platform::x11
