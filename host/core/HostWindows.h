#pragma once
// The program's windows as the headless host sees them: the main window, the station and the
// dialogs. The headless host has none (every call does nothing, the station has a plain size); the
// desktop host implements it with its Qt windows. The client tracking reaches these through the host.
#include <chrono>
#include <optional>
#include <string>

#include "commands/CommandHost.h"
#include "station/DockGeometry.h"
#include "platform/Types.h"

namespace tes::host {

class HostWindows {
public:
    virtual ~HostWindows() = default;

    virtual platform::WindowId mainWindow() const { return platform::kNoWindow; }
    virtual bool mainWindowMinimized() const { return false; }
    // From the main loop, after the request that asked for it has been answered.
    virtual void closeMainWindow() {}
    virtual void minimizeMainWindow() {}
    virtual void restoreMainWindow() {}
    // The station's size rules for its current layout.
    virtual station::stationSizeT stationSize() const;

    // --- the main window and the dialogs the commands of long forms open (none here: Unavailable)
    virtual void mainWindowCommand(commands::mainWindowActionT) {}
    virtual commands::dialogAnswerT openDialog(const commands::dialogRequestT&) {
        return commands::dialogAnswerT::Unavailable;
    }
    // A form, modal, in front of the client and centred on its window when that is given.
    virtual commands::formAnswerT showForm(const formT&, std::optional<platform::Rect> /*clientWindow*/) { return {}; }

    // --- dialogs and the mouse
    virtual bool modalDialogOpen() const { return false; }
    virtual void bringModalDialogToFront() {}
    virtual void cancelPopupMenu() {}
    virtual bool isButton(platform::WindowId) const { return false; }
    virtual void beep() {}
    // Keys typed and buttons clicked meanwhile reach only the program (counted; see
    // ProducerHost::holdKeyboard).
    virtual void holdUserInput(bool /*on*/) {}
    // Waits until the client's focus window has handled the input sent to it; false when the
    // desktop cannot tell.
    virtual bool waitForInputIdle(platform::WindowId /*focusWindow*/, std::chrono::milliseconds /*timeout*/) {
        return false;
    }
    // Waits until a program just launched can take input; false when the desktop cannot tell.
    virtual bool waitForProcessInputIdle(platform::ProcessId /*process*/, std::chrono::milliseconds /*timeout*/) {
        return false;
    }
    // The user asked for the main window with its activation hotkey: it accepts the focus now.
    virtual void mainWindowTakesFocus() {}

    // --- the station, in the order a re-evaluation calls them
    virtual void relayoutStation() {}
    virtual void orderStationWindows() {}
    virtual void refreshCaptionBar(bool /*mainWindowInFront*/) {}
    virtual void refreshTables() {}
    virtual void placeMainWindowFromLayout() {}
    virtual void placeStationBehind(platform::WindowId /*client*/) {}
    virtual void placeStationAbove(platform::WindowId /*client*/) {}
    virtual void raiseStationIfCovered(platform::WindowId /*client*/, bool /*tesOnTop*/, bool /*inputAttached*/) {}

    // --- the engine's news
    // The word and phrase lists were computed again.
    virtual void suggestionsUpdated() {}
    // The active glossary list or its current glossary changed.
    virtual void activeGlossariesChanged() {}
};

}  // namespace tes::host
