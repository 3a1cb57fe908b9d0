#include "platform/x11/ServerKeymap.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>

namespace tes::platform::x11 {

KeymapNames serverRuleNames(Display* display) {
    KeymapNames names;
    Atom property = XInternAtom(display, "_XKB_RULES_NAMES", False);
    std::optional<std::string> bytes = readBytes(display, DefaultRootWindow(display), property, 4096);
    if (!bytes) return names;
    std::string* fields[] = {&names.rules, &names.model, &names.layout, &names.variant, &names.options};
    std::size_t field = 0;
    for (char c : *bytes) {
        if (c == '\0') {
            if (++field >= std::size(fields)) break;
        } else {
            fields[field]->push_back(c);
        }
    }
    return names;
}

std::unique_ptr<ServerKeymap> ServerKeymap::open(const char* displayName, std::string* error) {
    auto fail = [&](const char* message) {
        if (error != nullptr) *error = message;
        return nullptr;
    };
    xcb_connection_t* connection = xcb_connect(displayName, nullptr);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        if (connection != nullptr) xcb_disconnect(connection);
        return fail("cannot open the X display for the keymap");
    }
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        xcb_disconnect(connection);
        return fail("the X server has no usable XKEYBOARD extension");
    }
    std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (device < 0 || context == nullptr) {
        if (context != nullptr) xkb_context_unref(context);
        xcb_disconnect(connection);
        return fail("the X server has no core keyboard");
    }
    return std::unique_ptr<ServerKeymap>(new ServerKeymap(connection, context, device));
}

ServerKeymap::ServerKeymap(xcb_connection_t* connection, xkb_context* context, std::int32_t device)
    : connection_(connection), context_(context), device_(device) {}

ServerKeymap::~ServerKeymap() {
    xkb_context_unref(context_);
    xcb_disconnect(connection_);
}

std::shared_ptr<const XkbKeymap> ServerKeymap::load(Display* display) {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return nullptr;
    return std::make_shared<XkbKeymap>(keymap, serverRuleNames(display));
}

}  // namespace tes::platform::x11
