#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <optional>

#include "platform/x11/X11Connection.h"

#include "platform/x11/DisplayLoss.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace tes::platform::x11 {

namespace {

// The innermost trap; traps nest on the main thread only.
ErrorTrap* currentTrap = nullptr;

int quietHandler(Display*, XErrorEvent*) {
    // Windows vanish between a notification and the question about them: not the program's fault.
    return 0;
}

int trapHandler(Display* display, XErrorEvent* event) {
    ErrorTrap::record(display, event->serial, event->error_code);
    return 0;
}

}  // namespace

void ErrorTrap::record(Display* display, unsigned long serial, int code) {
    for (ErrorTrap* t = currentTrap; t != nullptr; t = t->outer_) {
        if (t->display_ == display && serial >= t->firstSerial_) {
            if (t->error_ == 0) t->error_ = code;
            return;
        }
    }
}

ErrorTrap::ErrorTrap(Display* display)
    : display_(display),
      firstSerial_(NextRequest(display)),
      previous_(reinterpret_cast<void*>(XSetErrorHandler(trapHandler))),
      outer_(currentTrap) {
    currentTrap = this;
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests still in flight arrive later and are ignored.
    currentTrap = outer_;
    auto previous = reinterpret_cast<XErrorHandler>(previous_);
    XSetErrorHandler(previous != nullptr ? previous : quietHandler);
}

bool ErrorTrap::ok() {
    XSync(display_, False);
    return error_ == 0;
}

std::unique_ptr<X11Connection> X11Connection::open(const char* displayName, std::string* error) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        if (error != nullptr) {
            const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
            *error = std::string("cannot open the X display ") + (name != nullptr ? name : "(none)");
        }
        return nullptr;
    }
    XSetErrorHandler(quietHandler);
    watchForDisplayLoss(display);
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &eventBase, &errorBase, &major, &minor)) xkbEventBase_ = eventBase;

    context_ = std::make_unique<QObject>();
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, context_.get(), [this] { drain(); });
    // Xlib reads events while it waits for replies; those would sit unseen until the next byte
    // arrives, so the queue is also emptied before the loop goes to sleep.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context_.get(), [this] {
            if (XEventsQueued(display_, QueuedAlready) > 0) drain();
        });
    }
}

X11Connection::~X11Connection() {
    notifier_.reset();
    context_.reset();
    XCloseDisplay(display_);
}

Atom X11Connection::atom(const char* name) {
    auto it = atoms_.find(name);
    if (it != atoms_.end()) return it->second;
    Atom a = XInternAtom(display_, name, False);
    atoms_[name] = a;
    return a;
}

int X11Connection::addListener(Listener listener) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void X11Connection::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

void X11Connection::drain() {
    if (draining_) return;  // the outer loop picks up what arrives meanwhile
    if (displayLost()) {
        // The closed socket would wake the loop again and again.
        notifier_->setEnabled(false);
        return;
    }
    draining_ = true;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        std::vector<int> ids;
        ids.reserve(listeners_.size());
        for (const auto& l : listeners_) ids.push_back(l.first);
        for (int id : ids) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
            if (it == listeners_.end()) continue;
            Listener listener = it->second;  // a listener may remove itself
            listener(event);
        }
    }
    draining_ = false;
}

void X11Connection::sync() {
    XSync(display_, False);
    drain();
}

std::vector<unsigned long> readCardinals(Display* display, Window window, Atom property, Atom type, long maxItems) {
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(display);
    int status = XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format, &count,
                                    &after, &data);
    if (status == Success && data != nullptr && format == 32) {
        // Xlib hands 32-bit items as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

std::optional<std::string> readBytes(Display* display, Window window, Atom property, long maxBytes) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(display);
    int status = XGetWindowProperty(display, window, property, 0, (maxBytes + 3) / 4, False, AnyPropertyType,
                                    &actualType, &format, &count, &after, &data);
    std::optional<std::string> result;
    if (status == Success && data != nullptr && format == 8) {
        result = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return result;
}

}  // namespace tes::platform::x11
