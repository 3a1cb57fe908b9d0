#include "platform/x11/DisplayLoss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cstdio>

#include <X11/Xlib.h>

namespace tes::platform::x11 {

namespace {

std::atomic<bool> lost{false};
std::function<void()> onLost;  // main thread only

// Xlib calls this on the thread whose request failed; returning leaves the display marked broken
// instead of ending the process.
void brokenConnection(Display*, void*) {
    if (lost.exchange(true)) return;
    std::fputs("tessary: the connection to the X server broke (the X session ended)\n", stderr);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, [] {
            if (onLost) onLost();
        }, Qt::QueuedConnection);
    }
}

// Xlib's own handler ends the process itself; this one returns, so that the exit handler of the
// display decides (Xlib's default handler for connections not watched here still ends it).
int noteIOError(Display*) { return 0; }

}  // namespace

void watchForDisplayLoss(Display* display) {
    XSetIOErrorHandler(noteIOError);
    XSetIOErrorExitHandler(display, brokenConnection, nullptr);
}

bool displayLost() { return lost.load(); }

void setOnDisplayLost(std::function<void()> callback) { onLost = std::move(callback); }

}  // namespace tes::platform::x11
