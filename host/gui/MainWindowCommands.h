#pragma once
// What the user does with the main window: its popup menus (options, glossary, rows, link, dock,
// help) opened from the caption bar, the shortcuts, the station and the tray icon; the options
// dialog, the tip window, the about box, the system menu and the caption bar's state.
//
// Windows the program does not have yet (viewer, visual configuration, productivity, glossary
// maintenance dialogs, client configurator, help) are reached through the hooks: the integrator
// sets them, and until then their items are shown disabled.
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/gui/CaptionBar.h"
#include "host/gui/MainMenus.h"
#include "host/gui/OptionsForm.h"
#include "tools/gui/CompilerForm.h"

class QAction;
class QDialog;
class QMenu;

namespace tes {
class fileDialogsT;
}


namespace tes::station::gui {
class StationWindow;
}

namespace tes::host {

class HostCore;
class MessageBoxSink;
class TesMainForm;
class TipForm;

// The hooks of windows that come with other parts of the program. Empty: the item is disabled.
struct windowHooksT {
    std::function<void()> visualConfiguration;
    std::function<void()> saveGlossaryAs;
    std::function<void()> reorganizeGlossaryList;
    std::function<void()> viewCurrentGlossary;
    std::function<void(viewedSpecialT)> viewSpecialGlossary;
    // A row of the word or phrase table (right button beyond the number column).
    std::function<void(int table, int row)> showEntryInViewer;
    std::function<void()> productivity;
    std::function<void()> clientConfigurator;
    std::function<void(int context)> openHelp;
    autostartHookT autostart;
};

class MainWindowCommands {
public:
    struct hostT {
        HostCore& core;
        TesMainForm& form;
        MessageBoxSink& boxes;
        std::function<station::gui::StationWindow*()> station;
        std::function<void()> close;               // the program ends (state saved)
        std::function<void(const std::string& iniFile)> loadIniConfig;  // "/admin" only
        bool admin = false;
    };
    explicit MainWindowCommands(hostT host);
    ~MainWindowCommands();
    MainWindowCommands(const MainWindowCommands&) = delete;
    MainWindowCommands& operator=(const MainWindowCommands&) = delete;

    // The integrator's hooks; the menus follow them the next time they open.
    windowHooksT& hooks() { return hooks_; }
    // The actions of the menus as they are now (hooks included).
    menuActionsT menuActions();

    // The menus at a global point.
    void showOptionsMenu(QPoint at);
    void showGlossaryMenu(QPoint at);
    void showHelpMenu(QPoint at);
    void showLinkMenu(QPoint at);
    void showDockMenu(QPoint at);
    void showRowsMenu(QPoint at);
    void showSystemMenu(QPoint at);
    // The middle of the main window's top edge (the keyboard shortcuts' menus).
    QPoint shortcutMenuPoint() const;

    // A right press on a row of the word (0) or phrase (1) table: the viewer shows its entry, or the
    // open modal dialog comes to the front.
    void showEntryInViewer(int table, int row);
    // "New...": an empty words-and-phrases glossary written to the file (an existing one is backed
    // up first), opened and made current. False with the user told when it could not be written.
    bool createGlossary(const std::string& fileName);
    void openOptions(optionsPageT page, optionsFocusT focus);
    void openTips();
    void about();
    void toggleStayOnTop();
    // A move or size of the main window by the user ended: its place is stored for the client and,
    // unless it is docked, in [Layout]; a new height becomes a whole number of station lines.
    void sizeMoveEnded(int startHeight);
    // The edges that cannot be dragged: the one facing a docked client, top and bottom of a stacked
    // station.
    Qt::Edges lockedEdges();
    // The caption bar shows the client's state again.
    void refreshCaption(bool mainWindowInFront);
    // The system tray icon with the main menus and Quit (when the desktop has a tray).
    void showTrayIcon();
    QMenu* trayMenu() const { return trayMenu_.get(); }
    // A click on the tray icon: the left button shows the main window.
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);

    // How a popup menu runs (tests replace it): the chosen item, or null.
    std::function<QAction*(QMenu&, QPoint)> runMenu;
    // The compiler window runs through this (tests look at it instead of running it).
    std::function<void(QDialog&)> runCompiler;
    // The file dialogs of imports (tests script them); null: Qt's.
    fileDialogsT* importFileDialogs = nullptr;
    // The options dialog opens through this (tests look at it instead of running it).
    std::function<void(OptionsForm&)> runOptions;

private:
    void installShortcuts();
    void connectCaptionBar();
    void connectStation();
    // Runs a menu; afterwards, without a choice, the client gets the focus back unless another
    // program has been put in front.
    void run(QMenu& menu, QPoint at, const char* name);
    void giveFocusToClient();
    // A glossary-menu item while a modal dialog of the program is open brings that dialog forward.
    bool busy();
    void openGlossaryFile();
    void newGlossaryFile();
    // "Import": another product's list converted into a glossary, offered for the active list.
    void importGlossaryFile(int source);
    // "Enrich from Documents...": the compiler window for the current glossary.
    void enrichFromDocuments();
    // "Enrich from Clipboard...": the clipboard's text compiled for the current glossary.
    void enrichFromClipboard();
    // Marked compiler entries added through the glossary maintenance.
    compiler::addEntriesT enrichThroughMaintenance();
    void toggleUsage(bool prime, bool hotkeys);
    void link(linkChoiceT choice);
    void dock(bool on);
    void saveIniConfig();
    void chooseIniConfig();
    glossaryMenuStateT glossaryMenuState();
    clientBannerT clientBanner();
    captionStateT captionState(bool mainWindowInFront);

    hostT host_;
    windowHooksT hooks_;
    QPointer<TipForm> tips_;
    std::unique_ptr<QMenu> trayMenu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

}  // namespace tes::host
