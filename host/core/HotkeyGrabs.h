#pragma once
// The keys of the hotkey glossary registered with the desktop, so that they reach only this program
// (where a desktop needs that: X11 grabs them). Registered at the engine start, renewed whenever the
// hotkey glossary or "Enable hotkeys" changes, released at the stop.
#include <vector>

#include "engine/hotkeys/HotkeyKeys.h"

namespace tes::host {

class HotkeyRegistrar {
public:
    virtual ~HotkeyRegistrar() = default;
    // The complete set of keys to hold from now on (empty: none).
    virtual void registerKeys(const std::vector<engine::HotkeyKey>& keys) = 0;
};

}  // namespace tes::host
