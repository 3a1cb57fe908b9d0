#pragma once
// The desktop's windows: which one is in front and has the keyboard, who owns them, where they are,
// notifications of changes, and messages sent to them (the "posting" way of producing text).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace tes::platform {

// Window messages the program sends to other windows.
namespace wm {
inline constexpr std::uint32_t KeyDown = 0x100;
inline constexpr std::uint32_t KeyUp = 0x101;
inline constexpr std::uint32_t Char = 0x102;
inline constexpr std::uint32_t Command = 0x111;
inline constexpr std::uint32_t Timer = 0x113;
inline constexpr std::uint32_t Cut = 0x300;
inline constexpr std::uint32_t Copy = 0x301;
inline constexpr std::uint32_t Paste = 0x302;
}  // namespace wm

enum class ShowState { Normal, Minimized, Maximized };

struct Monitor {
    Rect bounds;
    Rect workArea;  // bounds less task bars and docks
    bool primary = false;
};

// A window's icon as its program gives it: width × height pixels, 0xAARRGGBB, row by row.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

enum class WindowEvent {
    Foreground,      // a window became the foreground window
    MinimizeEnd,     // a window was restored from minimised
    Focus,           // the keyboard focus moved to a window
    Destroy,         // a window was destroyed
    MoveSizeStart,   // the user started moving or sizing a window
    MoveSizeEnd,
    LocationChange,  // a window moved or changed size
};

using WindowEventCallback = std::function<void(WindowEvent event, WindowId window)>;

enum class MouseButton { Left, Right, Middle };

// A mouse button the user pressed or released: the pointer's place on the screen and the window under it.
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool pressed = false;
    WindowId window = kNoWindow;
    int x = 0;
    int y = 0;
};

using MouseEventCallback = std::function<void(const MouseButtonEvent& event)>;
using SubscriptionId = std::uint32_t;  // 0: none

class Windows {
public:
    virtual ~Windows() = default;

    // This program.
    virtual ProcessId currentProcess() const = 0;
    virtual ThreadId currentThread() const = 0;  // the main (user-interface) thread

    virtual WindowId foregroundWindow() const = 0;
    // The focus window of a thread (GUI-thread information); kNoWindow when it has none.
    virtual WindowId focusWindowOfThread(ThreadId thread) const = 0;
    virtual bool setForegroundWindow(WindowId window) = 0;

    virtual bool exists(WindowId window) const = 0;
    virtual bool isVisible(WindowId window) const = 0;
    virtual bool isEnabled(WindowId window) const = 0;
    virtual bool hasCaption(WindowId window) const = 0;
    virtual bool isNoActivate(WindowId window) const = 0;  // never takes the foreground when clicked
    // Part of the desktop's own shell (the desktop, a panel or dock, a menu, a notification): nobody
    // types into it. The Windows shell is known by its program names instead.
    virtual bool isDesktopShell(WindowId /*window*/) const { return false; }
    virtual WindowId rootWindow(WindowId window) const = 0;  // top-level ancestor (itself if top-level)
    virtual std::string className(WindowId window) const = 0;  // UTF-8; empty when unknown
    virtual ThreadId threadOf(WindowId window) const = 0;
    virtual ProcessId processOf(WindowId window) const = 0;
    // Full path of the process's executable (UTF-8 file name); empty when unknown.
    virtual std::string executablePath(ProcessId process) const = 0;

    virtual std::optional<Rect> windowRect(WindowId window) const = 0;
    // The part of windowRect that is drawn (without invisible resize borders or shadows).
    virtual std::optional<Rect> visibleRect(WindowId window) const = 0;
    virtual ShowState showState(WindowId window) const = 0;
    virtual bool setShowState(WindowId window, ShowState state) = 0;
    virtual bool moveWindow(WindowId window, const Rect& rect) = 0;
    virtual std::vector<Monitor> monitors() const = 0;

    // The visible top-level windows, front first (the window commands look one up by its title).
    virtual std::vector<WindowId> topLevelWindows() const { return {}; }
    // A window's title (UTF-8); empty when it has none.
    virtual std::string windowTitle(WindowId /*window*/) const { return {}; }
    // The window's icon closest to `size` pixels high; nothing when it has none.
    virtual std::optional<WindowIcon> windowIcon(WindowId /*window*/, int /*size*/) const { return std::nullopt; }
    // Turns the mouse wheel where the pointer is: positive notches away from the user. False when the
    // desktop cannot.
    virtual bool scrollWheel(int /*notches*/) { return false; }

    // Notifications are delivered on the main thread; callbacks should only post messages.
    virtual SubscriptionId subscribe(WindowEventCallback callback) = 0;
    virtual void unsubscribe(SubscriptionId id) = 0;
    // Every press and release of the left, right and middle buttons, on the main thread (the mouse
    // handling's input). A desktop that reports none returns 0.
    virtual SubscriptionId subscribeMouse(MouseEventCallback /*callback*/) { return 0; }
    virtual void unsubscribeMouse(SubscriptionId /*id*/) {}

    // The top-level windows from the bottom of the stacking order to its top (empty where unknown).
    virtual std::vector<WindowId> stackingOrder() const { return {}; }
    // Places the window directly below the sibling in the stacking order, as the window manager allows.
    virtual bool placeBelow(WindowId /*window*/, WindowId /*sibling*/) { return false; }
    // Places the window directly above the sibling in the stacking order, as the window manager allows.
    virtual bool placeAbove(WindowId /*window*/, WindowId /*sibling*/) { return false; }
    // Whether window messages reach other programs' windows. Where they do not, the client methods
    // that post or send them are carried out with keys (see production/ClientMethods.h).
    virtual bool deliversWindowMessages() const { return true; }
    // Messages to another program's window. post returns false when the window is gone; send
    // returns the window's answer, or nothing when it is gone or did not answer within the timeout.
    virtual bool postMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;
    virtual std::optional<std::intptr_t> sendMessage(WindowId window, std::uint32_t message,
                                                     std::uintptr_t wParam, std::intptr_t lParam,
                                                     std::chrono::milliseconds timeout) = 0;
};

}  // namespace tes::platform
