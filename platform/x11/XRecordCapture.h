#pragma once
// Every key and mouse-button event of the X server, whoever receives it (grabs included), seen
// through the RECORD extension on a connection of its own and handed to the main thread; and, in
// the same order, every change of the key mapping and every client reading the key map (a client
// reads it when it handles the notification of a change: that is how the program learns that a
// client has taken a change in, before it sends a key whose symbol changed), and every request for a
// selection's content and every property written and read (a client pasting asks for the data, the
// owner writes it to a property of the client's window, and the client reads it from there).
//
// The recording connection is read by a thread of its own, at once and whatever the main thread is
// doing: the main thread may be busy for a long time (sending many keys, running the hooks for a
// large batch), and recorded events went missing when the connection was left unread meanwhile.
// The thread only copies the events into a queue; the main thread takes them from there (a pipe
// wakes its event loop). Its own Display is used by that thread alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QObject;

namespace tes::platform::x11 {

// Requests of clients about the key map, seen in the same stream (RawInput::type).
inline constexpr int kKeymapChanged = 1000;  // a client changed the key mapping
// A client read the key map (it has taken a change in): the symbols of `target` keys from key code
// `detail` (target 0: of every key).
inline constexpr int kKeymapFetched = 1001;
// A client asked for a selection's content (window: the requester, detail: its property, selection
// and target), wrote a window's property, or read one (window, detail: the property).
inline constexpr int kSelectionRequested = 1002;
inline constexpr int kPropertyWritten = 1003;
inline constexpr int kPropertyRead = 1004;

struct RawInput {
    int type = 0;               // KeyPress, KeyRelease, ButtonPress, ButtonRelease, kKeymap...
    std::uint32_t detail = 0;   // key code or button
    std::uint32_t time = 0;     // server time
    std::uint32_t state = 0;    // core modifier state before the event (group in bits 13-14)
    int rootX = 0;              // the pointer on the screen
    int rootY = 0;
    std::uint32_t client = 0;   // kKeymap...: the client's resource base
    std::uint32_t window = 0;   // kSelectionRequested, kProperty...: the window
    std::uint32_t selection = 0;  // kSelectionRequested
    std::uint32_t target = 0;     // kSelectionRequested
};

class XRecordCapture {
public:
    // Starts recording on its own connections to the display and waits (briefly) until the server
    // has begun; null with a message when RECORD is missing or the display cannot be opened.
    static std::unique_ptr<XRecordCapture> start(const char* displayName, std::string* error);
    ~XRecordCapture();
    XRecordCapture(const XRecordCapture&) = delete;
    XRecordCapture& operator=(const XRecordCapture&) = delete;

    // Receives the events in server order, a batch at a time, on the main thread.
    using Sink = std::function<void(const std::vector<RawInput>&)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // Hands what has been recorded so far to the sink.
    void poll();

private:
    struct Impl;
    explicit XRecordCapture(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    Sink sink_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QObject> context_;
};

}  // namespace tes::platform::x11
