/*
 * Answers window questions for the client library over an X connection, using libxcb functions
 * looked up by name at run time. xcb() loads and binds those functions once per process. Each
 * public call then builds its own Display, which connects to the display, finds the root window of
 * the chosen screen and disconnects when it goes out of scope. findWindowByTitle takes a window
 * list from the root's properties, or else the root's children, and walks it topmost first,
 * reading each title through title(). Failures along the way come back as nullopt or an empty
 * result.
 */
#include "api/lib/X11Windows.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Utf8.h"

namespace tes::x11 {
namespace {

// The libxcb functions used, bound by name at run time.
struct Xcb {
    // Each member has exactly the type of the libxcb function it names, so calls through it are
    // type-checked as if libxcb were linked directly.
    decltype(&::xcb_connect) connect = nullptr;
    decltype(&::xcb_connection_has_error) connectionHasError = nullptr;
    decltype(&::xcb_disconnect) disconnect = nullptr;
    decltype(&::xcb_get_setup) getSetup = nullptr;
    decltype(&::xcb_setup_roots_iterator) setupRootsIterator = nullptr;
    decltype(&::xcb_screen_next) screenNext = nullptr;
    decltype(&::xcb_intern_atom) internAtom = nullptr;
    decltype(&::xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&::xcb_get_property) getProperty = nullptr;
    decltype(&::xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&::xcb_get_property_value) getPropertyValue = nullptr;
    decltype(&::xcb_get_property_value_length) getPropertyValueLength = nullptr;
    decltype(&::xcb_get_window_attributes) getWindowAttributes = nullptr;
    decltype(&::xcb_get_window_attributes_reply) getWindowAttributesReply = nullptr;
    decltype(&::xcb_query_tree) queryTree = nullptr;
    decltype(&::xcb_query_tree_reply) queryTreeReply = nullptr;
    decltype(&::xcb_query_tree_children) queryTreeChildren = nullptr;
    decltype(&::xcb_query_tree_children_length) queryTreeChildrenLength = nullptr;
    // True only when the library opened and every function was found; Display checks it before
    // making any call.
    bool loaded = false;
};

// Returns false when the symbol is missing, which stops the binding chain below.
template <class F>
bool bind(void* lib, F& f, const char* name) {
    f = reinterpret_cast<F>(::dlsym(lib, name));
    return f != nullptr;
}

// Loaded once and kept for the life of the process (unloading under running threads is unsafe).
const Xcb& xcb() {
    // A function-local static is initialised once and thread-safely, so concurrent first calls
    // share a single load.
    static const Xcb api = [] {
        Xcb x;
        void* lib = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        // No libxcb: loaded stays false and every public call answers as if no display were
        // reachable.
        if (lib == nullptr) return x;
        // The && chain stops at the first missing symbol, leaving loaded false, so a partly bound
        // struct is never used for calls.
        x.loaded = bind(lib, x.connect, "xcb_connect") &&
                   bind(lib, x.connectionHasError, "xcb_connection_has_error") &&
                   bind(lib, x.disconnect, "xcb_disconnect") && bind(lib, x.getSetup, "xcb_get_setup") &&
                   bind(lib, x.setupRootsIterator, "xcb_setup_roots_iterator") &&
                   bind(lib, x.screenNext, "xcb_screen_next") && bind(lib, x.internAtom, "xcb_intern_atom") &&
                   bind(lib, x.internAtomReply, "xcb_intern_atom_reply") &&
                   bind(lib, x.getProperty, "xcb_get_property") &&
                   bind(lib, x.getPropertyReply, "xcb_get_property_reply") &&
                   bind(lib, x.getPropertyValue, "xcb_get_property_value") &&
                   bind(lib, x.getPropertyValueLength, "xcb_get_property_value_length") &&
                   bind(lib, x.getWindowAttributes, "xcb_get_window_attributes") &&
                   bind(lib, x.getWindowAttributesReply, "xcb_get_window_attributes_reply") &&
                   bind(lib, x.queryTree, "xcb_query_tree") && bind(lib, x.queryTreeReply, "xcb_query_tree_reply") &&
                   bind(lib, x.queryTreeChildren, "xcb_query_tree_children") &&
                   bind(lib, x.queryTreeChildrenLength, "xcb_query_tree_children_length");
        return x;
    }();
    return api;
}

// libxcb replies are allocated with malloc and must be released with free, not delete; this
// deleter lets unique_ptr do that.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One connection to the display named by DISPLAY, closed when done.
class Display {
public:
    // Every early return leaves root_ at 0, so ok() reports the failure to the caller.
    Display() : x_(xcb()) {
        if (!x_.loaded) return;
        if (const char* name = std::getenv("DISPLAY"); name == nullptr || name[0] == '\0') return;
        int screenNumber = 0;
        // A null name makes libxcb read DISPLAY itself and report the screen number it names; for
        // example ":0.1" gives 1.
        c_ = x_.connect(nullptr, &screenNumber);
        if (c_ == nullptr) return;
        // A failed connection is still a non-null pointer, and c_ is already set, so the
        // destructor disconnects it.
        if (x_.connectionHasError(c_) != 0) return;
        xcb_screen_iterator_t it = x_.setupRootsIterator(x_.getSetup(c_));
        // Steps to the requested screen; when the number is past the last screen, rem reaches 0
        // and root_ stays 0.
        for (int i = 0; i < screenNumber && it.rem > 0; ++i) x_.screenNext(&it);
        if (it.rem > 0) root_ = it.data->root;
    }
    ~Display() {
        if (c_ != nullptr) x_.disconnect(c_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return root_ != 0; }
    xcb_window_t root() const { return root_; }

    xcb_atom_t atom(const char* name) const {
        const auto len = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
        // only_if_exists is 1, so an unknown atom yields NONE instead of being created, and
        // property() then returns nullopt for it.
        Reply<xcb_intern_atom_reply_t> r(x_.internAtomReply(c_, x_.internAtom(c_, 1, len, name), nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The property's bytes and type; nullopt when the window has no such property (or is gone).
    struct Property {
        xcb_atom_t type;
        std::uint8_t format;
        std::string bytes;
    };
    // maxLongs counts 32-bit units, so 1024 allows up to 4096 bytes; longer values come back cut
    // short.
    std::optional<Property> property(xcb_window_t w, xcb_atom_t name, std::uint32_t maxLongs) const {
        if (name == XCB_ATOM_NONE) return std::nullopt;
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> r(x_.getPropertyReply(
            c_, x_.getProperty(c_, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLongs), &error));
        // The error is freed at once; a null reply is enough to detect the failure.
        std::free(error);
        if (!r || r->type == XCB_ATOM_NONE) return std::nullopt;
        const int bytes = x_.getPropertyValueLength(r.get());  // in bytes, whatever the format
        const auto* data = static_cast<const char*>(x_.getPropertyValue(r.get()));
        // A negative length is clamped to 0, giving an empty string.
        return Property{r->type, r->format, std::string(data, data + std::max(bytes, 0))};
    }

    std::vector<xcb_window_t> windowList(xcb_atom_t name) const {
        std::vector<xcb_window_t> windows;
        const auto p = property(root_, name, 1u << 16);
        // Window lists are arrays of 32-bit ids; any other format is treated as an absent list.
        if (!p || p->format != 32) return windows;
        // Integer division drops a trailing partial id, so memcpy never reads past the bytes.
        windows.resize(p->bytes.size() / sizeof(xcb_window_t));
        std::memcpy(windows.data(), p->bytes.data(), windows.size() * sizeof(xcb_window_t));
        return windows;
    }

    std::optional<xcb_get_window_attributes_reply_t> attributes(xcb_window_t w) const {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_window_attributes_reply_t> r(
            x_.getWindowAttributesReply(c_, x_.getWindowAttributes(c_, w), &error));
        std::free(error);
        if (!r) return std::nullopt;
        // Copies the struct out so the malloc'd reply can be freed on return.
        return *r;
    }

    // Children of the root, bottom first.
    std::vector<xcb_window_t> rootChildren() const {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_query_tree_reply_t> r(x_.queryTreeReply(c_, x_.queryTree(c_, root_), &error));
        std::free(error);
        if (!r) return {};
        const xcb_window_t* children = x_.queryTreeChildren(r.get());
        // The ids are copied into the vector before the reply they point into is freed.
        return {children, children + x_.queryTreeChildrenLength(r.get())};
    }

private:
    const Xcb& x_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

void appendLatin1AsUtf8(std::string& out, std::string_view latin1) {
    // The cast to unsigned char keeps bytes above 127 positive: 0xE9 becomes code point 233,
    // written as the two UTF-8 bytes C3 A9.
    for (const char ch : latin1) appendUtf8(out, static_cast<unsigned char>(ch));  // Latin-1 bytes are code points
}

// The window's title as UTF-8: _NET_WM_NAME, else WM_NAME (Latin-1 when of type STRING).
std::string title(const Display& d, xcb_window_t w, xcb_atom_t netWmName) {
    constexpr std::uint32_t maxLongs = 1024;
    // An empty or non-8-bit _NET_WM_NAME falls through to WM_NAME.
    if (auto p = d.property(w, netWmName, maxLongs); p && p->format == 8 && !p->bytes.empty())
        return p->bytes;
    auto p = d.property(w, XCB_ATOM_WM_NAME, maxLongs);
    if (!p || p->format != 8) return {};
    // Any other 8-bit type is returned as its raw bytes, without conversion.
    if (p->type != XCB_ATOM_STRING) return p->bytes;
    std::string utf8;
    appendLatin1AsUtf8(utf8, p->bytes);
    return utf8;
}

}  // namespace

std::optional<bool> isWindow(std::uint64_t window) {
    Display d;
    if (!d.ok()) return std::nullopt;
    // The display check comes first, so even 0 yields nullopt without a display; X ids are 32-bit,
    // so 0 and larger values are rejected without asking the server.
    if (window == 0 || window > UINT32_MAX) return false;
    // A nonexistent window makes the attributes request fail, so whether a reply arrived is the
    // answer.
    return d.attributes(static_cast<xcb_window_t>(window)).has_value();
}

std::optional<std::uint32_t> findWindowByTitle(std::string_view utf8Part) {
    Display d;
    if (!d.ok()) return std::nullopt;
    // First choice is the stacking list, which runs bottom to top.
    std::vector<xcb_window_t> windows = d.windowList(d.atom("_NET_CLIENT_LIST_STACKING"));  // bottom first
    bool bottomFirst = true;
    bool managed = true;
    if (windows.empty()) {
        // Next is the plain client list, taken in the order given and not reversed.
        windows = d.windowList(d.atom("_NET_CLIENT_LIST"));
        bottomFirst = false;
    }
    if (windows.empty()) {
        // Without a window manager, the root's children are checked one by one below.
        windows = d.rootChildren();
        bottomFirst = true;
        managed = false;
    }
    // Reversed so that the topmost window is tested first.
    if (bottomFirst) std::reverse(windows.begin(), windows.end());
    const xcb_atom_t netWmName = d.atom("_NET_WM_NAME");
    for (const xcb_window_t w : windows) {
        if (!managed) {
            const auto a = d.attributes(w);
            // Root children include unmapped and override-redirect windows; these are skipped.
            if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE || a->override_redirect) continue;
        }
        const std::string t = title(d, w, netWmName);
        // A plain byte search, so matching is case-sensitive, and the first window in order that
        // matches wins.
        if (!t.empty() && t.find(utf8Part) != std::string::npos) return w;
    }
    return std::nullopt;
}

}  // namespace tes::x11
