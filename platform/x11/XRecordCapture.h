#pragma once
// Every key and mouse-button event of the X server, whoever receives it (grabs included), seen
// through the RECORD extension on a connection of its own and handed to the main thread.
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

struct RawInput {
    int type = 0;               // KeyPress, KeyRelease, ButtonPress, ButtonRelease
    std::uint32_t detail = 0;   // key code or button
    std::uint32_t time = 0;     // server time
    std::uint32_t state = 0;    // core modifier state before the event (group in bits 13-14)
    int rootX = 0;              // the pointer on the screen
    int rootY = 0;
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
