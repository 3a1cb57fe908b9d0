#pragma once
// The headless client tracking: which window is the client (the top-level window in front) and which
// has the keyboard, with their per-application configuration read whenever either changes. It answers
// the keyboard hook's questions about the client (engine::ClientFacts) and the producer's about how
// the client takes text. The full tracking of the desktop host (linking, docking, the shared client
// context) replaces it there; this one follows the keyboard and the foreground notifications only.
#include <functional>

#include "engine/EngineServices.h"
#include "host/clientcfg/ClientConfig.h"
#include "platform/Windows.h"
#include "production/ProducerServices.h"

namespace tes::host {

class ClientTracker final : public engine::ClientFacts {
public:
    // onClientChange: called after another client window was taken (the typing context is reset
    // and the suggestion settings follow the new client).
    ClientTracker(platform::Windows& windows, clientConfigT& config, std::function<void()> onClientChange = {});

    void setOnClientChange(std::function<void()> action) { onClientChange_ = std::move(action); }
    void setMainWindow(platform::WindowId window) { mainWindow_ = window; }
    void setModalOperationRunning(bool running) { modal_ = running; }

    // Takes the client and focus windows: the foreground window and the focus window of its thread.
    void reevaluate();
    // The keyboard's view of the same.
    void take(platform::WindowId foreground, platform::WindowId focus);
    // The window (or its thread) went away.
    void windowGone(platform::WindowId window);

    platform::WindowId clientWindow() const { return config_.client().window; }
    platform::WindowId focusWindow() const { return config_.focus().window; }

    // How the current client takes text (defaults without a client).
    clientDeliveryT delivery() const;

    // engine::ClientFacts
    platform::WindowId mainWindow() const override { return mainWindow_; }
    bool modalOperationRunning() const override { return modal_; }
    bool assistanceAllowedIn(platform::WindowId) const override { return false; }
    bool useTessary() const override { return config_.hasClient() && config_.useTessary(); }
    bool ignoredProgram() const override { return false; }
    bool excludedWindow() const override { return false; }
    bool activateLinking() const override { return config_.activateLinking(); }
    bool bypassOtherHooks() const override { return config_.bypassOtherHooks(); }
    platform::ThreadId clientThread() const override;
    bool enableHotkeys() const override;
    std::uint32_t sliceDelimiterVk() const override;
    void keyboardTrigger(engine::WindowKind kind, platform::WindowId foreground, platform::WindowId focus) override;

private:
    platform::Windows& windows_;
    clientConfigT& config_;
    std::function<void()> onClientChange_;
    platform::WindowId mainWindow_ = platform::kNoWindow;
    bool modal_ = false;
};

}  // namespace tes::host
