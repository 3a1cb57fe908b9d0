#include "host/gui/X11HookLibrary.h"

#include "platform/x11/X11Keyboard.h"

namespace tes::host {

X11HookLibrary::X11HookLibrary(const platform::Platform& platform, platform::x11::X11Keyboard* hold)
    : generic_(platform.keyboard, platform.windows, platform.messages, platform.clock), hold_(hold) {
    if (hold_ != nullptr) hold_->setOnModifierWait([this] { generic_.Heartbeat(); });
}

X11HookLibrary::~X11HookLibrary() {
    if (hold_ != nullptr) hold_->setOnModifierWait(nullptr);
    setHold(false);
}

void X11HookLibrary::setHold(bool on) {
    // The keyboard counts holds; this library holds at most once.
    if (hold_ == nullptr || holding_ == on) return;
    holding_ = on;
    hold_->holdKeyboard(on);
}

void X11HookLibrary::SetTessaryContext(platform::WindowId mainWindow, std::uint32_t sliceDelimiterVk,
                                       std::uint32_t nextSliceMessage, std::uint32_t clientShowMessage) {
    generic_.SetTessaryContext(mainWindow, sliceDelimiterVk, nextSliceMessage, clientShowMessage);
}

bool X11HookLibrary::InstallKeyboardHook() { return generic_.InstallKeyboardHook(); }

void X11HookLibrary::SuspendKeyboardHook() {
    generic_.SuspendKeyboardHook();
    setHold(false);
}

void X11HookLibrary::ActivateKeyboardHook() {
    generic_.ActivateKeyboardHook();
    setHold(generic_.keyboardHookActive());
}

void X11HookLibrary::UninstallKeyboardHook() {
    generic_.UninstallKeyboardHook();
    setHold(false);
}

void X11HookLibrary::InstallMouseHook(platform::ThreadId clientThread) { generic_.InstallMouseHook(clientThread); }
void X11HookLibrary::ActivateMouseHook() { generic_.ActivateMouseHook(); }
void X11HookLibrary::UninstallMouseHook() { generic_.UninstallMouseHook(); }
void X11HookLibrary::Heartbeat() { generic_.Heartbeat(); }
std::uint32_t X11HookLibrary::SinceLastHeartbeat() const { return generic_.SinceLastHeartbeat(); }

}  // namespace tes::host
