// A small X client for the desktop tests: one window (class "TesTestClient") that takes the focus
// when mapped and keeps what it is typed, as a text editor would, in a file: characters as the
// input method gives them (dead keys composed), BackSpace removing the last character, Return a
// line feed, Tab a tab, Escape "<Esc>", a mouse button press "<Click>". The file is rewritten after
// every key, so a test reads what the client shows. Standard output logs every key read, with the
// symbol the client made of it. The client answers the window manager's ping (_NET_WM_PING) in its
// turn, after the events before it.
//
//   tes_x11_testclient FILE [TITLE [WINDOW_TYPE]]
// WINDOW_TYPE (DOCK, DESKTOP, ...) makes the window one of the desktop's own: _NET_WM_WINDOW_TYPE_<TYPE>.
// TES_TESTCLIENT_KEY_DELAY_MS=N makes it a slow client: it takes N ms over every key.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void save(const char* path, const std::string& text) {
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::rename(tmp.c_str(), path);
}

// The focus request can come before the window manager has shown the window; the manager gives
// new windows the focus anyway, so errors are of no consequence here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

void eraseLastCharacter(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [TITLE [WINDOW_TYPE]]\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const char* title = argc > 2 ? argv[2] : "tes test client";
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) std::setlocale(LC_ALL, "");
    XSetLocaleModifiers("");
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XIM im = XOpenIM(d, nullptr, nullptr, nullptr);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 50, 50, 400, 200, 1, 0, 0xFFFFFF);
    XClassHint cls;
    char instance[] = "testclient";
    char klass[] = "TesTestClient";
    cls.res_name = instance;
    cls.res_class = klass;
    XSetClassHint(d, w, &cls);
    // Before the name: a test that finds the window by its name finds its type set.
    if (argc > 3) {
        Atom type = XInternAtom(d, (std::string("_NET_WM_WINDOW_TYPE_") + argv[3]).c_str(), False);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&type), 1);
    }
    XStoreName(d, w, title);
    long pid = static_cast<long>(getpid());
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XInternAtom(d, "CARDINAL", False), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    XSetWMProtocols(d, w, &ping, 1);
    const char* delay = std::getenv("TES_TESTCLIENT_KEY_DELAY_MS");
    const std::chrono::milliseconds keyDelay(delay != nullptr ? std::atoi(delay) : 0);
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask | ButtonPressMask);
    XIC ic = im != nullptr ? XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w,
                                       XNFocusWindow, w, nullptr)
                           : nullptr;
    XMapWindow(d, w);
    std::string text;
    save(path, text);
    bool mapped = false;
    bool focused = false;
    bool unsaved = false;
    for (;;) {
        // The text is saved once a burst of keys has been read: a save per key would make the
        // client, not the typing, what a long text waits for.
        if (unsaved && XPending(d) == 0) {
            save(path, text);
            std::fflush(stdout);
            unsaved = false;
        }
        // Until it has had the focus once, the client asks for it again every 200 ms (a window
        // manager busy with a keymap change may not give it to a new window).
        if (mapped && !focused && XPending(d) == 0) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(d), &fds);
            timeval wait{0, 200000};
            if (select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &wait) == 0) {
                XSetInputFocus(d, w, RevertToParent, CurrentTime);
                XFlush(d);
                continue;
            }
        }
        XEvent e;
        XNextEvent(d, &e);
        if (XFilterEvent(&e, None)) continue;  // the input method keeps dead keys
        switch (e.type) {
            case MapNotify:
                mapped = true;
                XSetInputFocus(d, w, RevertToParent, CurrentTime);
                break;
            case FocusIn:
                focused = true;
                if (ic != nullptr) XSetICFocus(ic);
                std::printf("focused\n");
                std::fflush(stdout);
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&e.xmapping);
                break;
            case ClientMessage:
                if (e.xclient.message_type == protocols && static_cast<Atom>(e.xclient.data.l[0]) == ping) {
                    save(path, text);  // what the answer confirms is in the file
                    std::printf("ping %ld answered after %zu bytes of text\n", e.xclient.data.l[1], text.size());
                    std::fflush(stdout);
                    e.xclient.window = DefaultRootWindow(d);
                    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
                    XFlush(d);
                }
                break;
            case ButtonPress:
                std::printf("button %u\n", e.xbutton.button);
                std::fflush(stdout);
                text += "<Click>";
                save(path, text);
                break;
            case KeyPress: {
                // Slow before the key is looked up: a busy client reads the key map only when it
                // comes to the key.
                if (keyDelay.count() > 0) std::this_thread::sleep_for(keyDelay);
                char buf[64] = {};
                KeySym sym = NoSymbol;
                Status status = 0;
                int n = ic != nullptr ? Xutf8LookupString(ic, &e.xkey, buf, sizeof buf - 1, &sym, &status)
                                      : XLookupString(&e.xkey, buf, sizeof buf - 1, &sym, nullptr);
                // Every key read, for the failure reports of the tests: what the client made of it.
                std::printf("key kc=%u time=%lu sym=0x%lx chars=%d\n", e.xkey.keycode, e.xkey.time, sym, n);
                if (sym == XK_BackSpace) {
                    eraseLastCharacter(text);
                } else if (sym == XK_Return || sym == XK_KP_Enter) {
                    text.push_back('\n');
                } else if (sym == XK_Tab) {
                    text.push_back('\t');
                } else if (sym == XK_Escape) {
                    text += "<Esc>";  // tests check that none reaches the client
                } else if (n > 0 && static_cast<unsigned char>(buf[0]) >= 0x20 && buf[0] != 0x7F) {
                    text.append(buf, static_cast<std::size_t>(n));
                }
                unsaved = true;
                break;
            }
            default:
                break;
        }
    }
}
