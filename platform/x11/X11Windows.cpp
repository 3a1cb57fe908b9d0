#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/VirtualKeys.h"
#include "platform/x11/NetWmIcon.h"
#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace tes::platform::x11 {

namespace {

constexpr int kFrameSearchDepth = 3;
constexpr long kSourcePager = 2;  // EWMH source indication: a pager acts for the user

WindowId idOf(Window w) { return static_cast<WindowId>(w); }

// Waits until the X server has carried out what the program's windows asked on Qt's own connection
// (a dialog hidden a moment ago). A request of ours to the window manager that overtook it would be
// undone: the manager hands the keyboard to the hidden dialog's owner when it sees the dialog go.
void syncQtConnection() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

X11Windows::X11Windows(X11Connection& connection, const XkbLayouts& layouts)
    : conn_(connection), layouts_(layouts), pointer_(connection, [this](int x, int y) { return windowAt(x, y); }) {
    XSelectInput(conn_.display(), conn_.root(), PropertyChangeMask | SubstructureNotifyMask);
    listener_ = conn_.addListener([this](const XEvent& e) { onXEvent(e); });
    moveEnd_.setSingleShot(true);
    QObject::connect(&moveEnd_, &QTimer::timeout, [this] {
        if (moving_ == kNoWindow) return;
        if (buttonHeld()) {
            moveEnd_.start(100);
            return;
        }
        WindowId w = moving_;
        moving_ = kNoWindow;
        notify(WindowEvent::MoveSizeEnd, w);
    });
    active_ = foregroundWindow();
    if (active_ != kNoWindow) track(active_);
    focus_ = focusWindowOfThread(threadOf(active_));
    XFlush(conn_.display());
}

X11Windows::~X11Windows() { conn_.removeListener(listener_); }

// ---------------------------------------------------------------------------------------------
// Identity

ProcessId X11Windows::currentProcess() const { return static_cast<ProcessId>(::getpid()); }
ThreadId X11Windows::currentThread() const { return static_cast<ThreadId>(::getpid()); }

bool X11Windows::hasWmState(Window window) const {
    Atom wmState = const_cast<X11Connection&>(conn_).atom("WM_STATE");
    return !readCardinals(conn_.display(), window, wmState, wmState, 2).empty();
}

bool X11Windows::iconic(Window window) const {
    Atom wmState = const_cast<X11Connection&>(conn_).atom("WM_STATE");
    std::vector<unsigned long> st = readCardinals(conn_.display(), window, wmState, wmState, 2);
    return !st.empty() && st[0] == IconicState;
}

std::vector<Atom> X11Windows::atomList(Window window, const char* property) const {
    std::vector<unsigned long> v =
        readCardinals(conn_.display(), window, const_cast<X11Connection&>(conn_).atom(property), XA_ATOM);
    return std::vector<Atom>(v.begin(), v.end());
}

std::optional<Window> X11Windows::findClientBelow(Window window, int depth) const {
    if (depth < 0) return std::nullopt;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    ErrorTrap trap(conn_.display());
    if (XQueryTree(conn_.display(), window, &rootReturn, &parent, &children, &count) == 0) return std::nullopt;
    std::vector<Window> kids(children, children + count);
    if (children != nullptr) XFree(children);
    for (Window k : kids) {
        if (hasWmState(k)) return k;
    }
    for (Window k : kids) {
        if (auto found = findClientBelow(k, depth - 1)) return found;
    }
    return std::nullopt;
}

WindowId X11Windows::clientOf(Window window) const {
    if (window == 0 || window == conn_.root()) return kNoWindow;
    auto cached = frameToClient_.find(window);
    if (cached != frameToClient_.end()) return idOf(cached->second);
    Window w = window;
    for (int guard = 0; guard < 64; ++guard) {
        if (hasWmState(w)) return idOf(w);
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        ErrorTrap trap(conn_.display());
        if (XQueryTree(conn_.display(), w, &rootReturn, &parent, &children, &count) == 0) return idOf(window);
        if (children != nullptr) XFree(children);
        if (parent == 0 || parent == conn_.root()) break;
        w = parent;
    }
    // w is a child of the root: a frame (the client is inside) or a window without a manager.
    Window client = findClientBelow(w, kFrameSearchDepth).value_or(w);
    if (client != w) frameToClient_[w] = client;
    if (frameToClient_.size() > 4096) frameToClient_.clear();
    return idOf(client);
}

WindowId X11Windows::rootWindow(WindowId window) const { return clientOf(window); }

WindowId X11Windows::foregroundWindow() const {
    std::vector<unsigned long> active = readCardinals(conn_.display(), conn_.root(),
                                                      const_cast<X11Connection&>(conn_).atom("_NET_ACTIVE_WINDOW"),
                                                      XA_WINDOW, 1);
    if (!active.empty() && active[0] != 0) return idOf(active[0]);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(conn_.display(), &focus, &revert);
    if (focus == None || focus == PointerRoot) return kNoWindow;
    // A window manager parks the keyboard on its own check window when no window has it.
    const std::vector<unsigned long> manager =
        readCardinals(conn_.display(), conn_.root(), const_cast<X11Connection&>(conn_).atom("_NET_SUPPORTING_WM_CHECK"),
                      XA_WINDOW, 1);
    if (!manager.empty() && manager[0] == focus) return kNoWindow;
    return clientOf(focus);
}

WindowId X11Windows::focusWindowOfThread(ThreadId thread) const {
    if (thread == 0) return kNoWindow;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(conn_.display(), &focus, &revert);
    if (focus != None && focus != PointerRoot && threadOf(idOf(focus)) == thread) return idOf(focus);
    WindowId fg = foregroundWindow();
    if (fg != kNoWindow && threadOf(fg) == thread) return fg;
    return kNoWindow;
}

bool X11Windows::setForegroundWindow(WindowId window) {
    WindowId top = clientOf(window);
    if (top == kNoWindow || !exists(top)) return false;
    syncQtConnection();
    if (catchUpWithInput_) {
        // Only while a window of this program (or none) has the keyboard: a production that brings
        // a window forward goes on with the input as it comes.
        const WindowId front = foregroundWindow();
        if (front == kNoWindow || !exists(front) || processOf(front) == currentProcess()) catchUpWithInput_();
    }
    clientMessage(top, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, 0, 0, 0);
    XFlush(conn_.display());
    return true;
}

bool X11Windows::exists(WindowId window) const {
    if (window == kNoWindow) return false;
    XWindowAttributes attrs;
    ErrorTrap trap(conn_.display());
    return XGetWindowAttributes(conn_.display(), window, &attrs) != 0 && trap.ok();
}

bool X11Windows::isVisible(WindowId window) const {
    if (window == kNoWindow) return false;
    XWindowAttributes attrs;
    ErrorTrap trap(conn_.display());
    if (XGetWindowAttributes(conn_.display(), window, &attrs) == 0) return false;
    // A minimised window is unmapped by the window manager but still counts as shown.
    return attrs.map_state == IsViewable || iconic(window);
}

bool X11Windows::isEnabled(WindowId window) const { return exists(window); }

bool X11Windows::hasCaption(WindowId window) const {
    if (window == kNoWindow || clientOf(window) != window) return false;
    XWindowAttributes attrs;
    {
        ErrorTrap trap(conn_.display());
        if (XGetWindowAttributes(conn_.display(), window, &attrs) == 0 || attrs.override_redirect) return false;
    }
    std::vector<unsigned long> motif =
        readCardinals(conn_.display(), window, const_cast<X11Connection&>(conn_).atom("_MOTIF_WM_HINTS"), AnyPropertyType, 5);
    if (motif.size() >= 3 && (motif[0] & 2) != 0 && motif[2] == 0) return false;  // no decorations
    auto& c = const_cast<X11Connection&>(conn_);
    for (Atom type : atomList(window, "_NET_WM_WINDOW_TYPE")) {
        if (type == c.atom("_NET_WM_WINDOW_TYPE_NORMAL") || type == c.atom("_NET_WM_WINDOW_TYPE_DIALOG")) return true;
        return false;
    }
    return true;
}

bool X11Windows::isDesktopShell(WindowId window) const {
    if (window == kNoWindow) return false;
    auto& c = const_cast<X11Connection&>(conn_);
    for (Atom type : atomList(window, "_NET_WM_WINDOW_TYPE")) {
        for (const char* shell : {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                  "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_SPLASH",
                                  "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                  "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DND"}) {
            if (type == c.atom(shell)) return true;
        }
    }
    return false;
}

bool X11Windows::isNoActivate(WindowId window) const {
    if (window == kNoWindow) return false;
    auto& c = const_cast<X11Connection&>(conn_);
    for (Atom type : atomList(window, "_NET_WM_WINDOW_TYPE")) {
        for (const char* passive : {"_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP",
                                    "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"}) {
            if (type == c.atom(passive)) return true;
        }
    }
    XWindowAttributes attrs;
    {
        ErrorTrap trap(conn_.display());
        if (XGetWindowAttributes(conn_.display(), window, &attrs) == 0) return false;
    }
    if (attrs.override_redirect) return true;
    // ICCCM: a window that takes no input and does not ask for the focus itself.
    XWMHints* hints = nullptr;
    {
        ErrorTrap trap(conn_.display());
        hints = XGetWMHints(conn_.display(), window);
    }
    bool noInput = hints != nullptr && (hints->flags & InputHint) != 0 && hints->input == False;
    if (hints != nullptr) XFree(hints);
    if (!noInput) return false;
    for (Atom p : atomList(window, "WM_PROTOCOLS")) {
        if (p == c.atom("WM_TAKE_FOCUS")) return false;
    }
    return true;
}

std::string X11Windows::className(WindowId window) const {
    if (window == kNoWindow) return {};
    for (Window w : {static_cast<Window>(window), static_cast<Window>(clientOf(window))}) {
        std::optional<std::string> cls = readBytes(conn_.display(), w, XA_WM_CLASS, 1024);
        if (!cls) continue;
        // "instance\0class\0"
        std::size_t nul = cls->find('\0');
        if (nul == std::string::npos) return *cls;
        std::string klass = cls->substr(nul + 1);
        if (!klass.empty() && klass.back() == '\0') klass.pop_back();
        return klass;
    }
    return {};
}

ProcessId X11Windows::processOf(WindowId window) const {
    if (window == kNoWindow) return 0;
    Atom pidAtom = const_cast<X11Connection&>(conn_).atom("_NET_WM_PID");
    for (Window w : {static_cast<Window>(window), static_cast<Window>(clientOf(window))}) {
        std::vector<unsigned long> pid = readCardinals(conn_.display(), w, pidAtom, XA_CARDINAL, 1);
        if (!pid.empty() && pid[0] != 0 && pid[0] <= 0x7FFFFFFF) return static_cast<ProcessId>(pid[0]);
    }
    return 0;
}

ThreadId X11Windows::threadOf(WindowId window) const {
    if (window == kNoWindow || !exists(window)) return 0;
    ProcessId pid = processOf(window);
    if (pid != 0) return pid;
    // The X client that made the window: the resource base of its ids.
    return 0x80000000u | (window >> 21);
}

std::string X11Windows::executablePath(ProcessId process) const {
    if (process == 0) return {};
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", ec);
    return ec ? std::string() : exe.string();
}

// ---------------------------------------------------------------------------------------------
// Geometry and state

std::optional<Rect> X11Windows::windowRect(WindowId window) const {
    if (window == kNoWindow) return std::nullopt;
    Display* d = conn_.display();
    ErrorTrap trap(d);
    Window rootReturn = 0, child = 0;
    int x = 0, y = 0, rx = 0, ry = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(d, window, &rootReturn, &x, &y, &w, &h, &border, &depth) == 0) return std::nullopt;
    if (XTranslateCoordinates(d, window, conn_.root(), 0, 0, &rx, &ry, &child) == 0) return std::nullopt;
    Rect r{rx, ry, rx + static_cast<int>(w), ry + static_cast<int>(h)};
    if (clientOf(window) == window) {
        std::vector<unsigned long> ext =
            readCardinals(d, window, const_cast<X11Connection&>(conn_).atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
        if (ext.size() == 4) {
            r.left -= static_cast<int>(ext[0]);
            r.right += static_cast<int>(ext[1]);
            r.top -= static_cast<int>(ext[2]);
            r.bottom += static_cast<int>(ext[3]);
        }
    }
    return r;
}

std::optional<Rect> X11Windows::visibleRect(WindowId window) const {
    std::optional<Rect> r = windowRect(window);
    if (!r) return r;
    std::vector<unsigned long> shadow = readCardinals(
        conn_.display(), window, const_cast<X11Connection&>(conn_).atom("_GTK_FRAME_EXTENTS"), XA_CARDINAL, 4);
    if (shadow.size() == 4) {
        r->left += static_cast<int>(shadow[0]);
        r->right -= static_cast<int>(shadow[1]);
        r->top += static_cast<int>(shadow[2]);
        r->bottom -= static_cast<int>(shadow[3]);
    }
    return r;
}

ShowState X11Windows::showState(WindowId window) const {
    WindowId top = clientOf(window);
    if (top == kNoWindow) return ShowState::Normal;
    auto& c = const_cast<X11Connection&>(conn_);
    std::vector<Atom> states = atomList(top, "_NET_WM_STATE");
    auto has = [&](const char* name) { return std::find(states.begin(), states.end(), c.atom(name)) != states.end(); };
    if (iconic(top) || has("_NET_WM_STATE_HIDDEN")) return ShowState::Minimized;
    if (has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ")) return ShowState::Maximized;
    return ShowState::Normal;
}

void X11Windows::clientMessage(Window window, const char* type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = conn_.atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(conn_.display(), conn_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

std::vector<WindowId> X11Windows::stackingOrder() const {
    auto& c = const_cast<X11Connection&>(conn_);
    std::vector<WindowId> order;
    for (unsigned long w : readCardinals(c.display(), c.root(), c.atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW, 4096)) {
        order.push_back(static_cast<WindowId>(w));
    }
    return order;
}

bool X11Windows::placeBelow(WindowId window, WindowId sibling) {
    const WindowId top = clientOf(window);
    const WindowId other = clientOf(sibling);
    if (top == kNoWindow || other == kNoWindow || !exists(top) || !exists(other)) return false;
    // Restacking goes through the window manager (the frames are the real siblings); source 2: on
    // the user's behalf, as a pager asks. Some managers take Above and Below as raise and lower,
    // ignoring the sibling: the window goes above the sibling, then the sibling above it, which gives
    // the same order with both readings.
    clientMessage(static_cast<Window>(top), "_NET_RESTACK_WINDOW", 2, static_cast<long>(other), Above, 0, 0);
    clientMessage(static_cast<Window>(other), "_NET_RESTACK_WINDOW", 2, static_cast<long>(top), Above, 0, 0);
    XFlush(conn_.display());
    return true;
}

bool X11Windows::placeAbove(WindowId window, WindowId sibling) {
    const WindowId top = clientOf(window);
    const WindowId other = clientOf(sibling);
    if (top == kNoWindow || other == kNoWindow || !exists(top) || !exists(other)) return false;
    // A manager that takes Above as a plain raise still puts the window above the sibling.
    clientMessage(static_cast<Window>(top), "_NET_RESTACK_WINDOW", 2, static_cast<long>(other), Above, 0, 0);
    XFlush(conn_.display());
    return true;
}

bool X11Windows::setShowState(WindowId window, ShowState state) {
    WindowId top = clientOf(window);
    if (top == kNoWindow || !exists(top)) return false;
    Display* d = conn_.display();
    constexpr long kRemove = 0, kAdd = 1;
    const long vert = static_cast<long>(conn_.atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    const long horz = static_cast<long>(conn_.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    switch (state) {
        case ShowState::Minimized:
            XIconifyWindow(d, top, DefaultScreen(d));
            break;
        case ShowState::Maximized:
            if (showState(top) == ShowState::Minimized) {
                XMapWindow(d, top);
                clientMessage(top, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, 0, 0, 0);
            }
            clientMessage(top, "_NET_WM_STATE", kAdd, vert, horz, kSourcePager, 0);
            break;
        case ShowState::Normal:
            if (showState(top) == ShowState::Minimized) {
                // A minimised window comes back when mapped (ICCCM) or activated (EWMH).
                XMapWindow(d, top);
                clientMessage(top, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, 0, 0, 0);
            }
            clientMessage(top, "_NET_WM_STATE", kRemove, vert, horz, kSourcePager, 0);
            break;
    }
    XFlush(d);
    return true;
}

bool X11Windows::moveWindow(WindowId window, const Rect& rect) {
    WindowId top = clientOf(window);
    if (top == kNoWindow || !exists(top) || rect.empty()) return false;
    std::vector<unsigned long> ext = readCardinals(conn_.display(), top, conn_.atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    long width = rect.width(), height = rect.height();
    if (ext.size() == 4) {
        width -= static_cast<long>(ext[0] + ext[1]);
        height -= static_cast<long>(ext[2] + ext[3]);
    }
    width = std::max(1L, width);
    height = std::max(1L, height);
    // North-west gravity: the frame's corner goes to the given point.
    const long flags = NorthWestGravity | (0xFL << 8) | (kSourcePager << 12);
    clientMessage(top, "_NET_MOVERESIZE_WINDOW", flags, rect.left, rect.top, width, height);
    XFlush(conn_.display());
    return true;
}

std::vector<WindowId> X11Windows::topLevelWindows() const {
    auto& c = const_cast<X11Connection&>(conn_);
    // Bottom first as the window manager lists them; bounded, since any client may set it.
    constexpr long kMaxWindows = 4096;
    std::vector<unsigned long> stack =
        readCardinals(conn_.display(), conn_.root(), c.atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW, kMaxWindows);
    std::vector<WindowId> windows;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const WindowId w = idOf(*it);
        if (w != kNoWindow && isVisible(w)) windows.push_back(w);
    }
    return windows;
}

std::optional<WindowIcon> X11Windows::windowIcon(WindowId window, int size) const {
    if (window == kNoWindow) return std::nullopt;
    // Room for a few icons up to 256 pixels; a larger list is read as far as it goes.
    constexpr long kMaxItems = 4 * (2 + 256 * 256);
    const Atom icon = const_cast<X11Connection&>(conn_).atom("_NET_WM_ICON");
    for (Window w : {static_cast<Window>(window), static_cast<Window>(clientOf(window))}) {
        const std::vector<unsigned long> data = readCardinals(conn_.display(), w, icon, XA_CARDINAL, kMaxItems);
        if (std::optional<WindowIcon> picked = pickNetWmIcon(data, size)) return picked;
    }
    return std::nullopt;
}

std::string X11Windows::windowTitle(WindowId window) const {
    if (window == kNoWindow) return {};
    auto& c = const_cast<X11Connection&>(conn_);
    constexpr long kMaxTitle = 4096;
    ErrorTrap trap(conn_.display());
    if (std::optional<std::string> name = readBytes(conn_.display(), window, c.atom("_NET_WM_NAME"), kMaxTitle))
        return *name;
    // WM_NAME is Latin-1 (STRING) in most clients.
    std::optional<std::string> name = readBytes(conn_.display(), window, XA_WM_NAME, kMaxTitle);
    if (!name) return {};
    std::string utf8;
    for (unsigned char ch : *name) {
        if (ch < 0x80) {
            utf8 += static_cast<char>(ch);
        } else {
            utf8 += static_cast<char>(0xC0 | (ch >> 6));
            utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return utf8;
}

bool X11Windows::scrollWheel(int notches) { return pointer_.turnWheel(notches); }

std::vector<Monitor> X11Windows::monitors() const {
    std::vector<Monitor> result;
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect g = screen->geometry();
        QRect a = screen->availableGeometry();
        Monitor m;
        m.bounds = {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
        m.workArea = {a.x(), a.y(), a.x() + a.width(), a.y() + a.height()};
        m.primary = screen == primary;
        result.push_back(m);
    }
    if (result.empty()) {
        Display* d = conn_.display();
        Monitor m;
        m.bounds = {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
        m.workArea = m.bounds;
        m.primary = true;
        result.push_back(m);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Notifications

SubscriptionId X11Windows::subscribe(WindowEventCallback callback) {
    SubscriptionId id = nextSubscription_++;
    subscribers_.emplace_back(id, std::move(callback));
    return id;
}

void X11Windows::unsubscribe(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void X11Windows::notify(WindowEvent event, WindowId window) {
    std::vector<WindowEventCallback> callbacks;
    for (const auto& s : subscribers_) callbacks.push_back(s.second);
    for (const auto& cb : callbacks) cb(event, window);
}

void X11Windows::track(Window window) {
    if (window == 0 || tracked_.count(window) != 0) return;
    ErrorTrap trap(conn_.display());
    XSelectInput(conn_.display(), window, StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
    if (trap.ok()) {
        tracked_.insert(window);
        minimized_[window] = showState(idOf(window)) == ShowState::Minimized;
    }
}

void X11Windows::activeChanged() {
    WindowId now = foregroundWindow();
    if (now != active_) {
        active_ = now;
        if (now != kNoWindow) {
            track(now);
            notify(WindowEvent::Foreground, now);
        }
    }
    checkFocus();
}

void X11Windows::checkFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(conn_.display(), &focus, &revert);
    WindowId f = (focus == None || focus == PointerRoot) ? kNoWindow : idOf(focus);
    if (f != focus_) {
        focus_ = f;
        if (f != kNoWindow) notify(WindowEvent::Focus, f);
    }
}

bool X11Windows::buttonHeld() const {
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(conn_.display(), conn_.root(), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

void X11Windows::onButton(const RawInput& input) {
    if (input.type == ButtonRelease && moving_ != kNoWindow) moveEnd_.start(0);
    pointer_.onCaptured(input);
}

WindowId X11Windows::windowAt(int x, int y) const {
    Window child = 0;
    int wx = 0, wy = 0;
    ErrorTrap trap(conn_.display());
    if (!XTranslateCoordinates(conn_.display(), conn_.root(), conn_.root(), x, y, &wx, &wy, &child) || child == 0)
        return kNoWindow;
    return clientOf(child);
}

void X11Windows::onXEvent(const XEvent& event) {
    switch (event.type) {
        case PropertyNotify: {
            const XPropertyEvent& p = event.xproperty;
            if (p.window == conn_.root() && p.atom == conn_.atom("_NET_ACTIVE_WINDOW")) {
                activeChanged();
            } else if (tracked_.count(p.window) != 0 &&
                       (p.atom == conn_.atom("WM_STATE") || p.atom == conn_.atom("_NET_WM_STATE"))) {
                bool wasMin = minimized_[p.window];
                bool isMin = showState(idOf(p.window)) == ShowState::Minimized;
                minimized_[p.window] = isMin;
                if (wasMin && !isMin) notify(WindowEvent::MinimizeEnd, idOf(p.window));
            }
            break;
        }
        case FocusIn:
            if (event.xfocus.detail != NotifyPointer) checkFocus();
            break;
        case DestroyNotify: {
            Window w = event.xdestroywindow.window;
            if (tracked_.erase(w) != 0) {
                minimized_.erase(w);
                notify(WindowEvent::Destroy, idOf(w));
            }
            frameToClient_.erase(w);
            break;
        }
        case ConfigureNotify: {
            const XConfigureEvent& c = event.xconfigure;
            // The root reports its children (frames); tracked clients report themselves.
            Window subject = c.event == conn_.root() ? c.window : c.event;
            if (c.event == conn_.root() && tracked_.count(c.window) == 0) {
                auto f = frameToClient_.find(c.window);
                if (f == frameToClient_.end()) break;  // a frame we never asked about
                subject = f->second;
            }
            WindowId w = idOf(subject);
            if (moving_ == kNoWindow && buttonHeld()) {
                moving_ = w;
                notify(WindowEvent::MoveSizeStart, w);
            }
            if (moving_ != kNoWindow) moveEnd_.start(250);
            notify(WindowEvent::LocationChange, w);
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

bool X11Windows::sendKey(Window window, std::uint32_t keycode, std::uint32_t state, bool press) {
    XEvent e{};
    e.xkey.type = press ? KeyPress : KeyRelease;
    e.xkey.display = conn_.display();
    e.xkey.window = window;
    e.xkey.root = conn_.root();
    e.xkey.subwindow = None;
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = keycode;
    e.xkey.state = state;
    ErrorTrap trap(conn_.display());
    XSendEvent(conn_.display(), window, True, press ? KeyPressMask : KeyReleaseMask, &e);
    return trap.ok();
}

bool X11Windows::postMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!exists(window)) return false;
    const std::shared_ptr<const XkbKeymap>& km = layouts_.keymap();
    const int group = layouts_.activeGroup();
    const std::uint32_t groupBits = static_cast<std::uint32_t>(group) << 13;
    switch (message) {
        case wm::Char: {
            auto ch = static_cast<char32_t>(wParam & 0xFFFF);
            std::optional<CharKey> key = km ? km->keyForChar(ch, group) : std::nullopt;
            if (!key) return true;  // no key types it: dropped
            std::uint32_t state = groupBits | (key->shift ? km->masks().shift : 0u) |
                                  (key->altGr ? km->masks().levelThree : 0u);
            return sendKey(window, key->keycode, state, true) && sendKey(window, key->keycode, state, false);
        }
        case wm::KeyDown:
        case wm::KeyUp: {
            std::optional<std::uint32_t> kc =
                km ? km->keycodeForVk(static_cast<std::uint32_t>(wParam & 0xFF), group) : std::nullopt;
            if (!kc) return true;
            return sendKey(window, *kc, groupBits, message == wm::KeyDown);
        }
        default:
            break;
    }
    // X has no window messages. Messages of programs (WM_USER and up: what subscribers of the shared
    // client context asked for) travel as a client message "_TESSARY_MESSAGE" to the window, with the
    // message and its two parameters in data.l[0..2]; system messages are accepted and dropped.
    if (message < 0x400) return true;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window);
    e.xclient.message_type = conn_.atom("_TESSARY_MESSAGE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(message);
    e.xclient.data.l[1] = static_cast<long>(wParam);
    e.xclient.data.l[2] = static_cast<long>(lParam);
    ErrorTrap trap(conn_.display());
    XSendEvent(conn_.display(), static_cast<Window>(window), False, NoEventMask, &e);
    XFlush(conn_.display());
    return trap.ok();
}

std::optional<std::intptr_t> X11Windows::sendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                                     std::intptr_t lParam, std::chrono::milliseconds) {
    if (message != wm::Char && message != wm::KeyDown && message != wm::KeyUp) return std::nullopt;
    if (!postMessage(window, message, wParam, lParam)) return std::nullopt;
    return 0;
}

}  // namespace tes::platform::x11
