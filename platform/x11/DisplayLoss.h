#pragma once
// The end of the X session: the server ends (or the session is closed) and every connection to it
// breaks. Xlib's default is to end the process at once, from whichever thread noticed, without
// saving anything; its exit handlers then run beside the main thread's objects (seen: a crash on
// the way out). For the connections watched here a broken connection only marks the display lost:
// requests on it fail quietly from then on, and the program hears of it once, on the main thread,
// so that it can stop as it normally does.
#include <functional>

#include "platform/x11/XlibFwd.h"

namespace tes::platform::x11 {

// Watches a connection (any thread may then notice its loss). Needs a Qt application object.
void watchForDisplayLoss(Display* display);
// Whether a watched connection broke.
bool displayLost();
// Called once on the main thread when the first watched connection breaks.
void setOnDisplayLost(std::function<void()> callback);

}  // namespace tes::platform::x11
