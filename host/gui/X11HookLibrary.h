#pragma once
// The hook library on the X11 desktop. The capture hands the program's own synthetic keys to the
// keyboard hooks when they come back from the server, after the server has delivered them to the
// client's window; so the keyboard hook posts the next-slice message when the slice delimiter comes
// back (the client has then received everything sent before it). The keyboard is held for a whole
// production by the producer itself (ProducerHost::holdKeyboard); a wait of the keyboard for the user
// to let go of modifiers beats the heartbeat, so the watchdog does not take it for a stall, and so
// do keys on their way through a busy server. Keys
// replayed after a production are decided by the hooks before they are sent, as keys the user types
// (X11Keyboard::setDecidedBeforeSending). The mouse hook follows the client's top-level windows
// through the window notifications and SENDS the show-state message (the main window answers it
// before the client goes on).
#include <memory>

#include "engine/HookLibrary.h"
#include "engine/sim/SimHookLibrary.h"
#include "platform/Platform.h"

namespace tes::platform::x11 {
class X11Keyboard;
}

namespace tes::host {

class X11HookLibrary final : public engine::HookLibrary {
public:
    // How long the server may take to show the capture a key sent before the watchdog counts it.
    static constexpr std::uint64_t kServerLagMs = 2000;

    // keyboard: the X11 keyboard whose modifier waits count as heartbeats (null: none).
    X11HookLibrary(const platform::Platform& platform, platform::x11::X11Keyboard* keyboard);
    ~X11HookLibrary() override;
    X11HookLibrary(const X11HookLibrary&) = delete;
    X11HookLibrary& operator=(const X11HookLibrary&) = delete;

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

private:
    // The delimiter and show-state logic only needs the platform interfaces; the simulated
    // desktop's library implements exactly that.
    engine::sim::SimHookLibrary generic_;
    platform::x11::X11Keyboard* keyboard_;
};

}  // namespace tes::host
