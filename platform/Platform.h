#pragma once
// Everything the program takes from the desktop, handed to the engine and the host as one bundle.
// A backend (the simulated desktop, X11) owns the services; this only refers to them.
#include "platform/Clipboard.h"
#include "platform/Input.h"
#include "platform/KeyStore.h"
#include "platform/Keyboard.h"
#include "platform/Layout.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/SharedObjects.h"
#include "platform/Windows.h"

namespace tes::platform {

struct Platform {
    Keyboard& keyboard;
    Layouts& layouts;
    InputInjector& input;
    Windows& windows;
    MessageQueue& messages;
    Clock& clock;
    Clipboard& clipboard;
    Processes& processes;
    SharedObjects& shared;
    KeyStore& keyStore;
};

}  // namespace tes::platform
