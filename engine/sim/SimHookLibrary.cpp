/*
 * Runs the hook library on the simulated desktop. A keyboard hook callback posts the next-slice
 * message when the configured delimiter key is released, and a window-event subscription reports
 * when a client's root window becomes maximised or is restored. SetTessaryContext supplies the key
 * and message ids that both callbacks use. Each hook has separate install and activate steps, and
 * its callback sends messages only while activated. Heartbeat and SinceLastHeartbeat share one
 * atomic millisecond stamp.
 */
#include "engine/sim/SimHookLibrary.h"

namespace tes::engine::sim {

using platform::HookResult;
using platform::ShowState;

SimHookLibrary::SimHookLibrary(platform::Keyboard& keyboard, platform::Windows& windows,
                               platform::MessageQueue& messages, platform::Clock& clock, TraceSink* trace)
    : keyboard_(keyboard), windows_(windows), messages_(messages), clock_(clock), trace_(trace) {
    // Seeded here so that, before any Heartbeat, the elapsed time is counted from construction.
    lastHeartbeat_.store(clock_.nowMs());
}

// Removes the hook and the subscription, whose callbacks capture this, before the object goes
// away.
SimHookLibrary::~SimHookLibrary() {
    UninstallMouseHook();
    UninstallKeyboardHook();
}

void SimHookLibrary::SetTessaryContext(platform::WindowId mainWindow, std::uint32_t sliceDelimiterVk,
                                       std::uint32_t nextSliceMessage, std::uint32_t clientShowMessage) {
    mainWindow_ = mainWindow;
    delimiterVk_ = sliceDelimiterVk;
    nextSliceMessage_ = nextSliceMessage;
    clientShowMessage_ = clientShowMessage;
}

// A hook id of 0 means none is installed. Any existing hook is removed before a new one is
// installed in its place.
void SimHookLibrary::installKeyboardHookFirst() {
    if (keyboardHook_ != 0) keyboard_.uninstallHook(keyboardHook_);
    keyboardHook_ = keyboard_.installHook([this](const platform::KeyEvent& e) { return onKey(e); });
}

bool SimHookLibrary::InstallKeyboardHook() {
    // Installing leaves the hook inactive; onKey posts nothing until ActivateKeyboardHook runs.
    if (keyboardHook_ == 0) installKeyboardHookFirst();
    keyboardActive_ = false;
    return keyboardHook_ != 0;
}

void SimHookLibrary::SuspendKeyboardHook() {
    keyboardActive_ = false;
    if (trace_ != nullptr) trace_->emit(tracecode::SuspendKeyboardHook, 0, 0);
}

void SimHookLibrary::ActivateKeyboardHook() {
    // Activating without a prior install does nothing.
    if (keyboardHook_ == 0) return;
    // The program reinstalls its own hook on every foreground change; the library's must see the
    // delimiter before the program's hook sends it on to the client.
    installKeyboardHookFirst();
    keyboardActive_ = keyboardHook_ != 0;
    if (trace_ != nullptr) trace_->emit(tracecode::ActivateKeyboardHook, 0, 0);
}

void SimHookLibrary::UninstallKeyboardHook() {
    if (keyboardHook_ != 0) keyboard_.uninstallHook(keyboardHook_);
    keyboardHook_ = 0;
    keyboardActive_ = false;
}

HookResult SimHookLibrary::onKey(const platform::KeyEvent& event) {
    // Posts only on key-up, and only when a nonzero message id has been set. The key always
    // passes, so the client still receives the delimiter.
    if (keyboardActive_ && nextSliceMessage_ != 0 && event.vk == delimiterVk_ && event.isKeyUp())
        messages_.post({nextSliceMessage_, 0, 0});
    return HookResult::Pass;
}

void SimHookLibrary::InstallMouseHook(platform::ThreadId clientThread) {
    UninstallMouseHook();
    mouseInstalled_ = true;
    mouseThread_ = clientThread;
    if (clientThread == 0) return;  // a console client has no windows of its own to follow
    subscription_ = windows_.subscribe(
        [this](platform::WindowEvent event, platform::WindowId window) { onWindowEvent(event, window); });
}

// Only a hook that is installed can become active.
void SimHookLibrary::ActivateMouseHook() { mouseActive_ = mouseInstalled_; }

void SimHookLibrary::UninstallMouseHook() {
    if (subscription_ != 0) windows_.unsubscribe(subscription_);
    subscription_ = 0;
    mouseInstalled_ = false;
    mouseActive_ = false;
    mouseThread_ = 0;
    // Forgetting the states means the next install starts by treating every window as Normal.
    shown_.clear();
}

void SimHookLibrary::onWindowEvent(platform::WindowEvent event, platform::WindowId window) {
    if (event == platform::WindowEvent::Destroy) {
        shown_.erase(window);
        return;
    }
    if (event != platform::WindowEvent::LocationChange && event != platform::WindowEvent::MinimizeEnd) return;
    // Only root windows of the hooked client thread are followed.
    if (windows_.threadOf(window) != mouseThread_ || windows_.rootWindow(window) != window) return;
    const ShowState now = windows_.showState(window);
    const auto known = shown_.find(window);
    // An unseen window counts as Normal. So its first event sends nothing if it shows Normal, and
    // sends Maximized if it shows maximised.
    const ShowState before = known == shown_.end() ? ShowState::Normal : known->second;
    shown_[window] = now;  // first: the main window's answer may move the window again
    // The state is recorded even while inactive, so activating later does not report changes that
    // happened earlier.
    if (!mouseActive_ || clientShowMessage_ == 0 || now == before) return;
    std::intptr_t code = 0;
    if (now == ShowState::Maximized)
        code = clientshow::Maximized;
    else if (now == ShowState::Normal)
        code = clientshow::Restored;
    else
        return;
    // Sent, not posted: the main window docks the station before the client goes on.
    messages_.send({clientShowMessage_, window, code});
}

void SimHookLibrary::Heartbeat() { lastHeartbeat_.store(clock_.nowMs()); }

std::uint32_t SimHookLibrary::SinceLastHeartbeat() const {
    const std::uint64_t now = clock_.nowMs();
    const std::uint64_t last = lastHeartbeat_.load();
    // A clock reading below the stamp gives 0, and values above 0xFFFFFFFF ms (about 49.7 days)
    // are capped at that value.
    const std::uint64_t elapsed = now > last ? now - last : 0;
    return elapsed > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(elapsed);
}

}  // namespace tes::engine::sim
