#pragma once
// The keyboard and mouse hook library the program binds at start-up. Its keyboard hook sees the
// producer's keys where the client receives them: while activated it posts the next-slice message
// when the slice delimiter gets there, so the producer knows the client has consumed a slice. Its
// mouse hook, installed on the linked client's thread, sends the show-state message when the client
// is maximised or restored. The heartbeat is the playback watchdog's clock.
#include <cstdint>

#include "platform/Types.h"

namespace tes::engine {

// Codes of the show-state message (low word of lParam).
namespace clientshow {
inline constexpr std::intptr_t Maximized = 3;
inline constexpr std::intptr_t Restored = 9;
}  // namespace clientshow

class HookLibrary {
public:
    virtual ~HookLibrary() = default;

    // Once, when the main window is created: where to post the next-slice message (nextSliceMessage,
    // 0x801C) when the key sliceDelimiterVk has reached the client, and the message sent with the
    // client's top-level window and a show code (clientShowMessage, 0x8022; the answer is the main
    // window's).
    virtual void SetTessaryContext(platform::WindowId mainWindow, std::uint32_t sliceDelimiterVk,
                                   std::uint32_t nextSliceMessage, std::uint32_t clientShowMessage) = 0;

    // False when the hook cannot be installed. A fresh hook is suspended until activated.
    virtual bool InstallKeyboardHook() = 0;
    virtual void SuspendKeyboardHook() = 0;
    virtual void ActivateKeyboardHook() = 0;
    virtual void UninstallKeyboardHook() = 0;

    // clientThread: the linked client's GUI thread, 0 for a console client.
    virtual void InstallMouseHook(platform::ThreadId clientThread) = 0;
    virtual void ActivateMouseHook() = 0;
    virtual void UninstallMouseHook() = 0;

    // Marks the current time; SinceLastHeartbeat gives the milliseconds since then.
    virtual void Heartbeat() = 0;
    virtual std::uint32_t SinceLastHeartbeat() const = 0;
};

}  // namespace tes::engine
