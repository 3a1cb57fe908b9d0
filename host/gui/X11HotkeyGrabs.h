#pragma once
// The hotkeys' keys grabbed on the X11 keyboard (with every lock-modifier variant), so that they
// reach only this program; a new set releases the grabs it no longer holds.
#include <map>
#include <vector>

#include "host/core/HotkeyGrabs.h"
#include "platform/x11/X11Keyboard.h"

namespace tes::host {

class X11HotkeyGrabs final : public HotkeyRegistrar {
public:
    explicit X11HotkeyGrabs(platform::x11::X11Keyboard& keyboard) : keyboard_(keyboard) {}
    ~X11HotkeyGrabs() override { registerKeys({}); }
    X11HotkeyGrabs(const X11HotkeyGrabs&) = delete;
    X11HotkeyGrabs& operator=(const X11HotkeyGrabs&) = delete;

    void registerKeys(const std::vector<engine::HotkeyKey>& keys) override;

private:
    platform::x11::X11Keyboard& keyboard_;
    std::map<engine::HotkeyKey, platform::x11::X11Keyboard::HotkeyId> grabbed_;
};

}  // namespace tes::host
