#pragma once
// The hook library on the simulated desktop. Its keyboard hook is a low-level hook that, when
// activated, moves to the front of the hook chain: there it sees the producer's slice delimiter
// before the program's own hook lets it through to the client (the simulated desktop delivers a key
// right after the hook chain, so seeing it there means the client gets it, after everything sent
// before it). Its mouse hook follows the top-level windows of the hooked client thread and sends the
// show-state message when one is maximised or restored.
#include <atomic>
#include <cstdint>
#include <map>

#include "engine/EngineServices.h"
#include "engine/HookLibrary.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "platform/Windows.h"

namespace tes::engine::sim {

class SimHookLibrary final : public HookLibrary {
public:
    // trace may be null.
    SimHookLibrary(platform::Keyboard& keyboard, platform::Windows& windows, platform::MessageQueue& messages,
                   platform::Clock& clock, TraceSink* trace = nullptr);
    ~SimHookLibrary() override;
    SimHookLibrary(const SimHookLibrary&) = delete;
    SimHookLibrary& operator=(const SimHookLibrary&) = delete;

    void SetTessaryContext(platform::WindowId mainWindow, std::uint32_t sliceDelimiterVk,
                           std::uint32_t nextSliceMessage, std::uint32_t clientShowMessage) override;
    bool InstallKeyboardHook() override;
    void SuspendKeyboardHook() override;
    void ActivateKeyboardHook() override;
    void UninstallKeyboardHook() override;
    void InstallMouseHook(platform::ThreadId clientThread) override;
    void ActivateMouseHook() override;
    void UninstallMouseHook() override;
    void Heartbeat() override;
    std::uint32_t SinceLastHeartbeat() const override;

    bool keyboardHookInstalled() const { return keyboardHook_ != 0; }
    bool keyboardHookActive() const { return keyboardActive_; }
    bool mouseHookActive() const { return mouseActive_; }
    platform::ThreadId mouseHookThread() const { return mouseThread_; }

private:
    platform::HookResult onKey(const platform::KeyEvent& event);
    void onWindowEvent(platform::WindowEvent event, platform::WindowId window);
    void installKeyboardHookFirst();

    platform::Keyboard& keyboard_;
    platform::Windows& windows_;
    platform::MessageQueue& messages_;
    platform::Clock& clock_;
    TraceSink* trace_;

    platform::WindowId mainWindow_ = platform::kNoWindow;
    std::uint32_t delimiterVk_ = 0;
    std::uint32_t nextSliceMessage_ = 0;
    std::uint32_t clientShowMessage_ = 0;

    platform::HookId keyboardHook_ = 0;
    bool keyboardActive_ = false;

    bool mouseInstalled_ = false;
    bool mouseActive_ = false;
    platform::ThreadId mouseThread_ = 0;
    platform::SubscriptionId subscription_ = 0;
    std::map<platform::WindowId, platform::ShowState> shown_;  // last show state per client window

    std::atomic<std::uint64_t> lastHeartbeat_{0};
};

}  // namespace tes::engine::sim
