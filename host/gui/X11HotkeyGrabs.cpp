#include "host/gui/X11HotkeyGrabs.h"

#include <algorithm>

namespace tes::host {

namespace {

int grabModifiers(const engine::HotkeyKey& key) {
    namespace mod = platform::x11::hotkeymod;
    return (key.shift ? mod::Shift : 0) | (key.ctrl ? mod::Ctrl : 0) | (key.alt ? mod::Alt : 0) |
           (key.win ? mod::Win : 0);
}

}  // namespace

void X11HotkeyGrabs::registerKeys(const std::vector<engine::HotkeyKey>& keys) {
    for (auto it = grabbed_.begin(); it != grabbed_.end();) {
        if (std::find(keys.begin(), keys.end(), it->first) != keys.end()) {
            ++it;
            continue;
        }
        keyboard_.ungrabHotkey(it->second);
        it = grabbed_.erase(it);
    }
    for (const engine::HotkeyKey& key : keys) {
        if (grabbed_.contains(key)) continue;
        // A key another program holds stays a plain key here: the hook still sees it.
        if (const auto id = keyboard_.grabHotkey(key.vk, grabModifiers(key)); id != 0) grabbed_[key] = id;
    }
}

}  // namespace tes::host
