#pragma once
// One Xlib connection of the backend, read on the main thread: its events are handed to listeners
// from a socket notifier (and before the loop sleeps, since Xlib may have queued them while
// waiting for a reply). Protocol errors never end the program: they are caught by ErrorTrap
// around the calls that can fail (windows that vanish), and ignored elsewhere.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/XlibFwd.h"

class QSocketNotifier;
class QObject;

namespace tes::platform::x11 {

class X11Connection {
public:
    // Opens the display (null: $DISPLAY); null with a message on failure.
    static std::unique_ptr<X11Connection> open(const char* displayName, std::string* error);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    Atom atom(const char* name);

    using Listener = std::function<void(const XEvent&)>;
    int addListener(Listener listener);
    void removeListener(int id);

    // Hands every queued event to the listeners (reading what the socket has).
    void drain();
    // A round trip, then drain: everything the server sent before now has been handled.
    void sync();
    // Inside drain(): a listener is handling an event of this connection.
    bool draining() const { return draining_; }

    // The XKB extension's first event code; -1 without XKB.
    int xkbEventBase() const { return xkbEventBase_; }

private:
    explicit X11Connection(Display* display);

    Display* display_;
    Window root_;
    int xkbEventBase_ = -1;
    std::map<std::string, Atom> atoms_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    bool draining_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QObject> context_;  // owns the connections to the event dispatcher
};

// Catches the protocol errors of the requests made while it lives (on one display).
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to have handled the requests so far; true when none failed.
    bool ok();
    int errorCode() const { return error_; }

private:
    Display* display_;
    unsigned long firstSerial_;
    int error_ = 0;
    void* previous_;  // the error handler to restore
    ErrorTrap* outer_;

public:
    // Called by the error handler: records an error of this display in the innermost trap.
    static void record(Display* display, unsigned long serial, int code);
};

// Reads a property of 32-bit items (CARDINAL, WINDOW, ATOM); empty when missing.
// type 0: any type.
std::vector<unsigned long> readCardinals(Display* display, Window window, Atom property, Atom type = 0,
                                         long maxItems = 1024);
// Reads a property of 8-bit items (STRING, UTF8_STRING); nothing when missing.
std::optional<std::string> readBytes(Display* display, Window window, Atom property, long maxBytes = 65536);

}  // namespace tes::platform::x11
