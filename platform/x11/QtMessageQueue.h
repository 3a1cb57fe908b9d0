#pragma once
// The program's message queue and timers on Qt's event loop, and a steady millisecond clock.
// post() may be called from any thread; everything else, and the handler, runs on the main thread.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Messages.h"

namespace tes::platform::x11 {

class SteadyClock final : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    // Starts at 1 so that 0 can mean "no time" in records.
    std::uint64_t nowMs() const override {
        return 1 + static_cast<std::uint64_t>(
                       std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
                           .count());
    }

private:
    std::chrono::steady_clock::time_point start_;
};

class QtMessageQueue final : public MessageQueue {
public:
    QtMessageQueue();
    ~QtMessageQueue() override;

    void setHandler(MessageHandler handler) override { handler_ = std::move(handler); }
    void post(const Message& message) override;
    std::intptr_t send(const Message& message) override;
    std::size_t removePending(std::uint32_t id) override;
    bool setTimer(std::uintptr_t id, std::chrono::milliseconds interval) override;
    void killTimer(std::uintptr_t id) override;
    void dispatchFor(std::chrono::milliseconds duration) override;

    std::size_t pendingCount() const;

private:
    class Receiver;
    void deliverOne();

    MessageHandler handler_;
    mutable std::mutex mutex_;
    std::deque<Message> pending_;
    std::unique_ptr<Receiver> receiver_;
    std::map<std::uintptr_t, std::unique_ptr<QTimer>> timers_;
};

}  // namespace tes::platform::x11
