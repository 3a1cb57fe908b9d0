#pragma once
// The program's main-thread message queue (the main window's messages), its timers and its clock.
// Other threads only post; handlers run on the main thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tes::platform {

// The program's own messages to its main window.
inline constexpr std::uint32_t WM_ABORT_PRODUCTION = 0x801B;
inline constexpr std::uint32_t WM_NEXT_SLICE = 0x801C;
inline constexpr std::uint32_t WM_NEXT_STEP = 0x801D;
inline constexpr std::uint32_t WM_CLIENT_FOCUS = 0x801E;          // wParam: window that got the focus
inline constexpr std::uint32_t WM_FOREGROUND_CHANGED = 0x801F;    // wParam: window, lParam: event
inline constexpr std::uint32_t WM_CLIENT_DESTROYED = 0x8020;      // wParam: window
inline constexpr std::uint32_t WM_WINDOW_MOVED = 0x8021;          // wParam: window, lParam: event
inline constexpr std::uint32_t WM_CLIENT_MAXIMIZE = 0x8022;       // wParam: window, lParam: 3 or 9
inline constexpr std::uint32_t WM_MOUSE_RELEASED = 0x8023;        // a button released over a client
inline constexpr std::uint32_t WM_CLIENT_THREAD_ENDED = 0x8024;   // wParam: thread
inline constexpr std::uint32_t WM_MINIMIZE_WITH_CLIENT = 0x8025;

// A timer fires as this message, wParam being the timer's id.
inline constexpr std::uint32_t WM_TIMER = 0x0113;

struct Message {
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

using MessageHandler = std::function<std::intptr_t(const Message&)>;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::uint64_t nowMs() const = 0;
};

class MessageQueue {
public:
    virtual ~MessageQueue() = default;

    // The main window's procedure: receives every posted and sent message and every timer.
    virtual void setHandler(MessageHandler handler) = 0;

    // Thread-safe; the handler runs later, from the main loop.
    virtual void post(const Message& message) = 0;
    // Runs the handler at once (main thread only) and returns its answer.
    virtual std::intptr_t send(const Message& message) = 0;
    // Drops every queued message with this id; returns how many were dropped.
    virtual std::size_t removePending(std::uint32_t id) = 0;

    // Starts or restarts a repeating timer; false when it cannot be created.
    virtual bool setTimer(std::uintptr_t id, std::chrono::milliseconds interval) = 0;
    virtual void killTimer(std::uintptr_t id) = 0;

    // Waits up to the given time while handling the program's messages and timers (the loops that
    // wait for the clipboard or a process).
    virtual void dispatchFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace tes::platform
