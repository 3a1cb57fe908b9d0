#pragma once
// What the client tracking asks of the rest of the program: the main window's state, the engine,
// the active glossaries and the station. The host program implements it; every call is made on the
// main thread.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "station/DockGeometry.h"
#include "host/tracking/MouseHook.h"
#include "platform/Layout.h"
#include "platform/Types.h"

namespace tes::tracking {

class trackingHostT : public mouseHookHostT {
public:
    // --- the main window (the station)
    virtual platform::WindowId mainWindow() const = 0;
    virtual bool mainWindowMinimized() const = 0;
    virtual void minimizeMainWindow() = 0;
    virtual void restoreMainWindow() = 0;
    // The station's size rules for its current layout.
    virtual station::stationSizeT stationSize() const = 0;

    // --- the engine
    // Resets the expander (the typing context and the suggestions).
    virtual void resetExpander() = 0;
    // Installs the keyboard hook again so that it stays first (on every new client window).
    virtual void rearmKeyboardHook() = 0;
    // The keyboard layout of the linked thread: the key-name tables follow it.
    virtual void keyboardLayoutLinked(platform::LayoutId layout) = 0;
    // The foreground window, the client or its linking may have changed: which hotkeys fire there.
    virtual void hotkeyScopeChanged() = 0;

    // --- the glossaries
    virtual std::vector<std::string> activeGlossaryPaths() const = 0;
    virtual std::optional<std::size_t> currentGlossaryIndex() const = 0;
    virtual void makeGlossaryCurrent(std::size_t index) = 0;

    // --- the station, in the order a re-evaluation calls them
    virtual void relayoutStation() = 0;
    virtual void orderStationWindows() = 0;
    // The caption bar's colour (mainWindowInFront) and its indicators.
    virtual void refreshCaptionBar(bool mainWindowInFront) = 0;
    virtual void refreshTables() = 0;
    // Places the main window from [Layout].
    virtual void placeMainWindowFromLayout() = 0;
    // Z-order: directly behind the client window (only the client above the station).
    virtual void placeStationBehind(platform::WindowId client) = 0;
    // Z-order: directly above the client window, where the station lies over it.
    virtual void placeStationAbove(platform::WindowId client) = 0;
    // When a visible window other than the task bar covers the station, raise the station and put it
    // behind the client again (it stays topmost when "Tes On Top" is on).
    virtual void raiseStationIfCovered(platform::WindowId client, bool tesOnTop, bool inputAttached) = 0;
};

// Does nothing and reports a plain station of 600 x 120 pixels; a base for tests and tools.
class basicTrackingHostT : public trackingHostT {
public:
    platform::WindowId mainWindowId = platform::kNoWindow;
    bool minimized = false;
    bool producing = false;
    bool modal = false;

    bool productionRunning() const override { return producing; }
    bool modalDialogOpen() const override { return modal; }
    void beep() override {}
    void bringModalDialogToFront() override {}
    void cancelPopupMenu() override {}
    bool isButton(platform::WindowId) const override { return false; }

    platform::WindowId mainWindow() const override { return mainWindowId; }
    bool mainWindowMinimized() const override { return minimized; }
    void minimizeMainWindow() override { minimized = true; }
    void restoreMainWindow() override { minimized = false; }
    station::stationSizeT stationSize() const override;

    void resetExpander() override {}
    void rearmKeyboardHook() override {}
    void keyboardLayoutLinked(platform::LayoutId) override {}
    void hotkeyScopeChanged() override {}

    std::vector<std::string> activeGlossaryPaths() const override { return {}; }
    std::optional<std::size_t> currentGlossaryIndex() const override { return std::nullopt; }
    void makeGlossaryCurrent(std::size_t) override {}

    void relayoutStation() override {}
    void orderStationWindows() override {}
    void refreshCaptionBar(bool) override {}
    void refreshTables() override {}
    void placeMainWindowFromLayout() override {}
    void placeStationBehind(platform::WindowId) override {}
    void placeStationAbove(platform::WindowId) override {}
    void raiseStationIfCovered(platform::WindowId, bool, bool) override {}
};

}  // namespace tes::tracking
