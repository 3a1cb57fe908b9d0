#pragma once
// Asks a client whether it has handled its input, with the window manager's ping (_NET_WM_PING): a
// client that supports it answers once it has read every event queued before the ping, so its answer
// proves that the keys sent before it have been handled. Clients that do not list the protocol are
// not asked, and a client is only waited for once it has answered a ping (some list the protocol and
// never answer).
#include <cstdint>
#include <optional>
#include <set>

#include "platform/x11/X11Connection.h"
#include "platform/x11/XlibFwd.h"

namespace tes::platform::x11 {

class ClientPing {
public:
    explicit ClientPing(X11Connection& connection);
    ~ClientPing();
    ClientPing(const ClientPing&) = delete;
    ClientPing& operator=(const ClientPing&) = delete;

    // Pings the client's top-level window; the ping's stamp, nothing when the client does not answer
    // pings. The answer arrives with the connection's events.
    std::optional<long> ping(Window client);
    // Reads the connection's queue first: Xlib may have read the answer while it waited for a reply,
    // and it would otherwise wait there until the next event arrives.
    bool answered(long stamp);
    // The client has answered a ping before.
    bool answers(Window client) const { return answering_.count(client) != 0; }

private:
    void onXEvent(const XEvent& event);

    X11Connection& conn_;
    int listener_ = 0;
    long nextStamp_ = 1;
    std::set<long> answers_;  // the latest answers
    std::set<Window> answering_;
};

}  // namespace tes::platform::x11
