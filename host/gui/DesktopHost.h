#pragma once
// The program on the X11 desktop: the checks and the ordered start-up that run before the main
// window exists, the main window with its message handlers, and the shutdown in reverse order.
// Needs a QApplication.
#include <memory>
#include <string>
#include <vector>

#include "glossary/pool/TesDialogs.h"
#include "settings/TesConfig.h"
#include "host/core/MessageBoxes.h"

class QSocketNotifier;

namespace tes {
class ApiEndpoint;
}

namespace tes::platform::x11 {
class X11Platform;
}

namespace tes::station::gui {
class StationWindow;
struct stationSettingsT;
}

namespace tes::host {

class ActiveListDialogs;
class ClientConfigurator;
class HostCore;
class MaintDialogHost;
class MainWindowCommands;
class ProgramApiSink;
class SingleInstance;
class TesMainForm;
class X11HookLibrary;
class X11HotkeyGrabs;

// Own messages of the main window beyond the platform's.
namespace mainmsg {
inline constexpr std::uint32_t Close = 0x1970;
inline constexpr std::uint32_t ToggleMinimized = 0x1987;
inline constexpr std::uint32_t FocusClient = 0x1988;
inline constexpr std::uint32_t SetHeight = 0x1A00;
}  // namespace mainmsg

struct desktopOptionsT {
    commandLineT switches;
    bool boxesOnStandardError = false;  // message boxes as lines on standard error (tests)
};

class DesktopHost {
public:
    DesktopHost(std::unique_ptr<platform::x11::X11Platform> platform, desktopOptionsT options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Initialisation and the main window (with the engine start). False when a step failed (its
    // message has been shown).
    bool start();
    // Runs until the main window is closed.
    int run();

    TesMainForm& mainForm() { return *form_; }
    station::gui::StationWindow* station() { return station_.get(); }
    HostCore& core() { return *core_; }
    // The glossary maintenance dialogs (for the glossary menu).
    MaintDialogHost& maintDialogs() { return *maintDialogs_; }
    MainWindowCommands& commands() { return *commands_; }
    void bringToFront();
    // The Productivity window (modal): the help menu's "&Productivity..." and the station's rows menu.
    void showProductivity();
    // The client configurator for the current client (a second call brings it to the front).
    void openClientConfigurator();
    ClientConfigurator* clientConfigurator() { return configurator_.get(); }
    // Closes the main window (ending the program) from the main loop.
    void requestClose();
    // The user help at the section of the help context (0: its first page), in the desktop's browser.
    void openHelp(int context);

private:
    class Windows;

    std::intptr_t handleMessage(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    void placeFromLayout();
    // "Load ini Config...": the engine stops and starts again on that main settings file.
    void loadIniConfig(const std::string& iniFile);
    void createStation();
    station::gui::stationSettingsT stationSettings() const;
    void applyStationSettings();
    void closing();
    void giveFocusToClient();
    // The client API: listening from the engine start to its stop.
    void openApiEndpoint();
    void closeApiEndpoint();
    // The engine stop when the X display has gone (the user's state is saved); once.
    static void stopWithoutDisplay();

    desktopOptionsT options_;
    std::unique_ptr<platform::x11::X11Platform> platform_;
    std::unique_ptr<MessageBoxSink> boxes_;
    std::unique_ptr<X11HookLibrary> library_;
    std::unique_ptr<Windows> windows_;
    std::unique_ptr<X11HotkeyGrabs> hotkeyGrabs_;  // released by the engine stop: outlives the engine
    std::unique_ptr<HostCore> core_;
    std::unique_ptr<TesMainForm> form_;
    // The menus, dialogs and caption bar of the main window.
    std::unique_ptr<MainWindowCommands> commands_;
    // Inside the main window's station panel; it shows the engine's lists, so it goes before them.
    std::unique_ptr<station::gui::StationWindow> station_;
    std::unique_ptr<MaintDialogHost> maintDialogs_;
    std::unique_ptr<ProgramApiSink> apiSink_;
    std::unique_ptr<ApiEndpoint> apiEndpoint_;
    std::unique_ptr<QSocketNotifier> apiNotifier_;
    std::unique_ptr<ClientConfigurator> configurator_;
    std::unique_ptr<fileDialogsT> fileDialogs_;
    std::unique_ptr<ActiveListDialogs> activeListDialogs_;
    bool active_ = false;
};

}  // namespace tes::host
