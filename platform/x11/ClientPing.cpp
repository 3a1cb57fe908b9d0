#include "platform/x11/ClientPing.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tes::platform::x11 {

ClientPing::ClientPing(X11Connection& connection) : conn_(connection) {
    // Clients answer to the root window, which the connection watches for its children already
    // (SubstructureNotify): the answers arrive without a selection of their own.
    listener_ = conn_.addListener([this](const XEvent& e) { onXEvent(e); });
}

ClientPing::~ClientPing() { conn_.removeListener(listener_); }

std::optional<long> ClientPing::ping(Window client) {
    Display* d = conn_.display();
    const Atom protocols = conn_.atom("WM_PROTOCOLS");
    const Atom pingAtom = conn_.atom("_NET_WM_PING");
    bool supported = false;
    {
        ErrorTrap trap(d);  // the window may be gone
        for (unsigned long atom : readCardinals(d, client, protocols, XA_ATOM)) supported |= atom == pingAtom;
    }
    if (!supported) return std::nullopt;
    const long stamp = nextStamp_++;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = client;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(pingAtom);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(client);
    ErrorTrap trap(d);
    XSendEvent(d, client, False, NoEventMask, &e);
    if (!trap.ok()) return std::nullopt;
    return stamp;
}

bool ClientPing::answered(long stamp) {
    if (answers_.count(stamp) == 0) conn_.drain();
    return answers_.count(stamp) != 0;
}

void ClientPing::onXEvent(const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.window != conn_.root()) return;
    const XClientMessageEvent& m = event.xclient;
    if (m.message_type == conn_.atom("WM_PROTOCOLS") && m.format == 32 &&
        static_cast<Atom>(m.data.l[0]) == conn_.atom("_NET_WM_PING")) {
        // Only answers to recent pings are asked about.
        constexpr long kRemembered = 64;
        answers_.insert(m.data.l[1]);
        answering_.insert(static_cast<Window>(m.data.l[2]));
        answers_.erase(answers_.begin(), answers_.lower_bound(nextStamp_ - kRemembered));
    }
}

}  // namespace tes::platform::x11
