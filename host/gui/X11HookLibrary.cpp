#include "host/gui/X11HookLibrary.h"

#include "engine/KeyboardHook.h"
#include "platform/x11/X11Keyboard.h"

namespace tes::host {

X11HookLibrary::X11HookLibrary(const platform::Platform& platform, platform::x11::X11Keyboard* keyboard)
    : generic_(platform.keyboard, platform.windows, platform.messages, platform.clock), keyboard_(keyboard) {
    if (keyboard_ == nullptr) return;
    keyboard_->setOnInputWait([this] { generic_.Heartbeat(); });
    keyboard_->setDecidedBeforeSending(engine::extrainfo::Replayed);
}

X11HookLibrary::~X11HookLibrary() {
    if (keyboard_ == nullptr) return;
    keyboard_->setOnInputWait(nullptr);
    keyboard_->setDecidedBeforeSending(0);
}

void X11HookLibrary::SetTessaryContext(platform::WindowId mainWindow, std::uint32_t sliceDelimiterVk,
                                       std::uint32_t nextSliceMessage, std::uint32_t clientShowMessage) {
    generic_.SetTessaryContext(mainWindow, sliceDelimiterVk, nextSliceMessage, clientShowMessage);
}

bool X11HookLibrary::InstallKeyboardHook() { return generic_.InstallKeyboardHook(); }

void X11HookLibrary::SuspendKeyboardHook() { generic_.SuspendKeyboardHook(); }
void X11HookLibrary::ActivateKeyboardHook() { generic_.ActivateKeyboardHook(); }
void X11HookLibrary::UninstallKeyboardHook() { generic_.UninstallKeyboardHook(); }

void X11HookLibrary::InstallMouseHook(platform::ThreadId clientThread) { generic_.InstallMouseHook(clientThread); }
void X11HookLibrary::ActivateMouseHook() { generic_.ActivateMouseHook(); }
void X11HookLibrary::UninstallMouseHook() { generic_.UninstallMouseHook(); }
void X11HookLibrary::Heartbeat() { generic_.Heartbeat(); }
std::uint32_t X11HookLibrary::SinceLastHeartbeat() const {
    // The capture sees the program's keys only once the server has handled them, and a busy desktop
    // (a client redrawing a long text, other processes on every core) keeps the server from that
    // for longer than the stall time: keys on their way for less than kServerLagMs are progress
    // still to come. Keys the server has not shown for longer are a stall.
    if (keyboard_ != nullptr) {
        const std::optional<std::uint64_t> onItsWay = keyboard_->msOnItsWay();
        if (onItsWay && *onItsWay < kServerLagMs) return 0;
    }
    return generic_.SinceLastHeartbeat();
}

}  // namespace tes::host
