#pragma once
// The keyboard hook's view of the client (engine::ClientFacts) over the client tracking: whether
// the program works with the client, the linked thread, the settings it reads per key, and the
// keyboard trigger, a re-evaluation of change type 3.
#include "engine/EngineServices.h"
#include "host/tracking/ClientTracking.h"

namespace tes::tracking {

class ClientTrackingFacts final : public engine::ClientFacts {
public:
    ClientTrackingFacts(ClientTracking& tracking, const platform::Windows& windows, const trackingHostT& host)
        : tracking_(tracking), windows_(windows), host_(host) {}

    platform::WindowId mainWindow() const override { return host_.mainWindow(); }
    bool modalOperationRunning() const override { return host_.modalDialogOpen(); }
    bool assistanceAllowedIn(platform::WindowId ownWindow) const override;

    bool useTessary() const override { return tracking_.config().useTessary(); }
    bool ignoredProgram() const override { return tracking_.ignored(); }
    bool excludedWindow() const override { return tracking_.excluded(); }
    bool activateLinking() const override { return tracking_.config().activateLinking(); }
    bool bypassOtherHooks() const override { return tracking_.config().bypassOtherHooks(); }
    platform::ThreadId clientThread() const override { return tracking_.linkedThread(); }

    bool enableHotkeys() const override;
    std::uint32_t sliceDelimiterVk() const override;

    void keyboardTrigger(engine::WindowKind kind, platform::WindowId foreground, platform::WindowId focus) override;

private:
    ClientTracking& tracking_;
    const platform::Windows& windows_;
    const trackingHostT& host_;
};

}  // namespace tes::tracking
