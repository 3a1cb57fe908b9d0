#pragma once
// The program's mouse handling: during a production every mouse event but the program's own is
// swallowed (a click would move the caret under the keys being sent); over the program's windows a
// modal dialog keeps the clicks to itself and registered windows (the station's tables, the caption
// bar's indicators) get their left-button presses as a message; a button released over another
// program's window makes the client tracking look again (WM_MOUSE_RELEASED).
//
// The client tracking feeds it the desktop's button events (on the main thread). Where the desktop
// cannot hold an event back once reported (X11), the desktop host holds the pointer for the length
// of a production instead, so that Swallow there is what happens.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Messages.h"
#include "platform/Windows.h"

namespace tes::tracking {

enum class mouseActionT { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp, Wheel };

struct mouseEventT {
    mouseActionT action = mouseActionT::Move;
    platform::WindowId window = platform::kNoWindow;  // the window under the pointer
    int x = 0;
    int y = 0;
    std::uintptr_t extraInfo = 0;
};

enum class mouseDecisionT { Pass, Swallow };

// What the mouse handling needs from the program.
class mouseHookHostT {
public:
    virtual ~mouseHookHostT() = default;
    virtual bool productionRunning() const = 0;
    virtual bool modalDialogOpen() const = 0;
    virtual void beep() = 0;
    virtual void bringModalDialogToFront() = 0;
    virtual void cancelPopupMenu() = 0;
    // A push button of the program's (the modal-dialog rule brings its window forward).
    virtual bool isButton(platform::WindowId window) const = 0;
};

struct clickRegistrationT {
    platform::WindowId clicked = platform::kNoWindow;
    platform::WindowId target = platform::kNoWindow;
    std::uint32_t message = 0;
};

inline constexpr std::size_t clickRegistryCapacity = 64;
inline constexpr std::uintptr_t ownSyntheticInput = 1964;  // extra information of the producer's input

class MouseHook {
public:
    MouseHook(platform::Windows& windows, platform::MessageQueue& messages, mouseHookHostT& host);

    // Mouse processing enabled (from the main window's creation to its closing).
    void setEnabled(bool enabled) { enabled_.store(enabled); }
    bool enabled() const { return enabled_.load(); }

    // A left-button press over the clicked window sends the message to the target with the pointer
    // position (wParam x, lParam y); a non-zero answer swallows the press. Up to 64 registrations; a
    // window registered again replaces its entry; one more is ignored (false).
    bool registerClick(platform::WindowId clicked, platform::WindowId target, std::uint32_t message);
    void unregisterClick(platform::WindowId clicked);
    std::size_t registeredClicks() const;

    mouseDecisionT onMouseEvent(const mouseEventT& event);

private:
    bool ownWindow(platform::WindowId window) const;
    mouseDecisionT ownWindowButton(const mouseEventT& event);
    std::optional<clickRegistrationT> registration(platform::WindowId window) const;

    platform::Windows& windows_;
    platform::MessageQueue& messages_;
    mouseHookHostT& host_;
    std::atomic<bool> enabled_{false};
    mutable std::mutex registryMutex_;
    std::vector<clickRegistrationT> registry_;
};

mouseActionT mouseActionOf(const platform::MouseButtonEvent& event);
bool isButtonPress(mouseActionT action);
bool isButtonRelease(mouseActionT action);

}  // namespace tes::tracking
