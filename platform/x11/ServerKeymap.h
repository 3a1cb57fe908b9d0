#pragma once
// The X server's keymap, fetched with xkbcommon-x11 over an XCB connection of its own, with the
// rule names the server publishes (for the layouts' short names).
#include <memory>
#include <string>

#include "platform/x11/XkbKeymap.h"
#include "platform/x11/XlibFwd.h"

struct xcb_connection_t;

namespace tes::platform::x11 {

class ServerKeymap {
public:
    static std::unique_ptr<ServerKeymap> open(const char* displayName, std::string* error);
    ~ServerKeymap();
    ServerKeymap(const ServerKeymap&) = delete;
    ServerKeymap& operator=(const ServerKeymap&) = delete;

    // The keymap of the core keyboard now; null when the server does not answer. display (any
    // connection to the same server) is used to read the rule names.
    std::shared_ptr<const XkbKeymap> load(Display* display);

private:
    ServerKeymap(xcb_connection_t* connection, xkb_context* context, std::int32_t device);
    xcb_connection_t* connection_;
    xkb_context* context_;
    std::int32_t device_;
};

// The rule names of the server's keymap (_XKB_RULES_NAMES on the root window).
KeymapNames serverRuleNames(Display* display);

}  // namespace tes::platform::x11
