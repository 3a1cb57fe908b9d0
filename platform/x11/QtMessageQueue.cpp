#include "platform/x11/QtMessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace tes::platform::x11 {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

// Lives on the main thread; each wake event hands over the oldest queued message.
class QtMessageQueue::Receiver final : public QObject {
public:
    explicit Receiver(QtMessageQueue& queue) : queue_(queue) {}
    bool event(QEvent* e) override {
        if (e->type() == kWakeEvent) {
            queue_.deliverOne();
            return true;
        }
        return QObject::event(e);
    }

private:
    QtMessageQueue& queue_;
};

QtMessageQueue::QtMessageQueue() : receiver_(std::make_unique<Receiver>(*this)) {}

QtMessageQueue::~QtMessageQueue() {
    timers_.clear();
    receiver_.reset();  // pending wake events go with it
}

void QtMessageQueue::post(const Message& message) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(message);
    }
    QCoreApplication::postEvent(receiver_.get(), new QEvent(kWakeEvent));
}

void QtMessageQueue::deliverOne() {
    Message m;
    {
        std::lock_guard lock(mutex_);
        // Removed messages leave wake events without a message.
        if (pending_.empty()) return;
        m = pending_.front();
        pending_.pop_front();
    }
    if (handler_) handler_(m);
}

std::intptr_t QtMessageQueue::send(const Message& message) { return handler_ ? handler_(message) : 0; }

std::size_t QtMessageQueue::removePending(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    std::size_t before = pending_.size();
    std::erase_if(pending_, [id](const Message& m) { return m.id == id; });
    return before - pending_.size();
}

std::size_t QtMessageQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

bool QtMessageQueue::setTimer(std::uintptr_t id, std::chrono::milliseconds interval) {
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
            if (handler_) handler_({WM_TIMER, id, 0});
        });
    }
    // As the system's timers: never faster than every 10 ms.
    timer->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(interval.count(), 10)));
    return true;
}

void QtMessageQueue::killTimer(std::uintptr_t id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The handler may kill the timer that is calling it: it goes once the call is over.
    it->second->stop();
    it->second.release()->deleteLater();
    timers_.erase(it);
}

void QtMessageQueue::dispatchFor(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(duration.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace tes::platform::x11
