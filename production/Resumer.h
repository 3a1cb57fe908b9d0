#pragma once
// Continuing a stopped expansion. A long form that stops (Stop, a pick, the form command) leaves its
// rest on the expander's resume stack; the dialogs that a command opens with resumeUponOK call the
// resume action when their OK button is pressed, which expands the Resume command alone and so
// produces the rest. The expander plugs its resume request in at start-up.
#include <functional>

namespace tes {

class Resumer {
public:
    using Action = std::function<void()>;

    void setResumeRequest(Action request) { request_ = std::move(request); }
    bool canResume() const { return static_cast<bool>(request_); }

    // Continues the most recently stopped expansion (nothing when no expander is plugged in).
    void resume() const {
        if (request_) request_();
    }
    // The OK action of a dialog opened by a command: resume when the command asked for it.
    Action okAction(bool resumeUponOK) const {
        if (!resumeUponOK || !request_) return {};
        return [this] { resume(); };
    }

private:
    Action request_;
};

}  // namespace tes
