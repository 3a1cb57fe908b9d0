#include "host/gui/DesktopHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "api/endpoint/ApiEndpoint.h"
#include "api/protocol/ApiSocket.h"
#include "base/Text.h"
#include "commands/gui/FormGui.h"
#include "settings/Autostart.h"
#include "host/core/HostCore.h"
#include "host/core/HostWindows.h"
#include "glossary/gui/QtFileDialogs.h"
#include "host/gui/ActiveListDialogs.h"
#include "host/gui/HelpPages.h"
#include "host/gui/MaintDialogHost.h"
#include "host/gui/ClientConfigurator.h"
#include "host/gui/CaptionBar.h"
#include "host/gui/MainWindowCommands.h"
#include "host/gui/QtMessageBoxes.h"
#include "host/gui/ScreenAreas.h"
#include "host/gui/TesMainForm.h"
#include "host/gui/X11HookLibrary.h"
#include "host/gui/X11HotkeyGrabs.h"
#include "engine/gui/ProductivityForm.h"
#include "host/clientcfg/ClientKeys.h"
#include "settings/TesOptions.h"
#include "settings/WindowPlacement.h"
#include "host/tracking/ProcessWatch.h"
#include "host/tracking/StationStacking.h"
#include "station/gui/StationWindow.h"
#include "tools/gui/MigrationForm.h"
#include "platform/x11/DisplayLoss.h"
#include "platform/x11/X11Platform.h"

namespace tes::host {

namespace {

// The client key a line count of the station is stored under.
clientKeyIdT linesKey(station::rowsSettingT setting) {
    switch (setting) {
        case station::rowsSettingT::WordTableLines: return clientKeyIdT::NbWordTableLines;
        case station::rowsSettingT::PhraseTableLines: return clientKeyIdT::NbPhraseTableLines;
        case station::rowsSettingT::GlossaryTableLines: return clientKeyIdT::NbGlossaryTableLines;
        case station::rowsSettingT::StationLines: break;
    }
    return clientKeyIdT::NbStationLines;
}

}  // namespace

// The main window as the engine and the client tracking see it.
class DesktopHost::Windows final : public HostWindows {
public:
    explicit Windows(DesktopHost& host) : host_(host) {}

    platform::WindowId mainWindow() const override {
        return host_.form_ ? static_cast<platform::WindowId>(host_.form_->winId()) : platform::kNoWindow;
    }
    bool mainWindowMinimized() const override { return host_.form_ && host_.form_->isMinimized(); }
    station::stationSizeT stationSize() const override {
        if (!host_.station_ || !host_.form_) return HostWindows::stationSize();
        // The main window is the caption bar above the station, with a border around it.
        station::stationSizeT size = host_.station_->sizeRules();
        size.minWidth += 2 * TesMainForm::border;
        const int bar = host_.form_->captionBarHeight();
        size.minHeight += bar;
        if (size.maxHeight < (1 << 20)) size.maxHeight += bar;
        size.heightForLines = [rules = host_.station_->sizeRules(), bar](int lines) { return rules.heightFor(lines) + bar; };
        return size;
    }
    void relayoutStation() override { host_.applyStationSettings(); }
    void refreshTables() override {
        if (!host_.station_) return;
        host_.station_->refresh();
        host_.station_->refreshGlossaries();
    }
    void suggestionsUpdated() override {
        if (host_.station_) host_.station_->refresh();
    }
    void activeGlossariesChanged() override {
        if (host_.station_) host_.station_->refreshGlossaries();
        if (host_.commands_) host_.commands_->refreshCaption(host_.form_->captionBar().state().front);
    }
    commands::dialogAnswerT openDialog(const commands::dialogRequestT& request) override {
        return host_.maintDialogs_ ? host_.maintDialogs_->openDialog(request) : commands::dialogAnswerT::Unavailable;
    }
    void beep() override { QApplication::beep(); }
    bool modalDialogOpen() const override { return QApplication::activeModalWidget() != nullptr; }
    void bringModalDialogToFront() override {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->raise();
            dialog->activateWindow();
        }
    }
    commands::formAnswerT showForm(const formT& form, std::optional<platform::Rect> client) override {
        std::optional<QRect> window;
        if (client) window = QRect(client->left, client->top, client->width(), client->height());
        return commands::gui::runForm(form, host_.form_.get(), window, [this](QWidget& dialog) {
            // In front of the client, with the keyboard: the window manager is asked as a pager would.
            dialog.raise();
            dialog.activateWindow();
            host_.platform_->windows().setForegroundWindow(static_cast<platform::WindowId>(dialog.winId()));
        });
    }
    void closeMainWindow() override { host_.requestClose(); }
    void minimizeMainWindow() override {
        if (host_.form_) host_.form_->showMinimized();
    }
    void restoreMainWindow() override {
        if (!host_.form_) return;
        host_.form_->showNormal();
        host_.bringToFront();
    }
    // X reports a key or a click only once its window has it: holding the keyboard and the pointer
    // is what keeps them from the client.
    void holdUserInput(bool on) override {
        host_.platform_->keyboard().holdKeyboard(on);
        host_.platform_->windows().holdPointer(on);
    }
    bool waitForInputIdle(platform::WindowId focusWindow, std::chrono::milliseconds timeout) override {
        host_.platform_->waitForInputIdle(focusWindow, timeout);
        return true;
    }
    bool waitForProcessInputIdle(platform::ProcessId process, std::chrono::milliseconds timeout) override {
        return host_.platform_->waitForProcessInputIdle(process, timeout);
    }
    void mainWindowTakesFocus() override {
        if (host_.form_) host_.form_->takeFocus();
    }
    void refreshCaptionBar(bool mainWindowInFront) override {
        if (host_.commands_) host_.commands_->refreshCaption(mainWindowInFront);
        if (host_.configurator_) host_.configurator_->clientChanged();
    }
    void placeMainWindowFromLayout() override { host_.placeFromLayout(); }
    void mainWindowCommand(commands::mainWindowActionT action) override {
        if (!host_.form_) return;
        switch (action) {
            case commands::mainWindowActionT::Activate: host_.bringToFront(); break;
            case commands::mainWindowActionT::Minimize: host_.form_->showMinimized(); break;
            case commands::mainWindowActionT::Restore:
                host_.form_->showNormal();
                host_.bringToFront();
                break;
        }
    }
    void placeStationBehind(platform::WindowId client) override {
        host_.platform_->windows().placeBelow(mainWindow(), client);
    }
    void placeStationAbove(platform::WindowId client) override {
        host_.platform_->windows().placeAbove(mainWindow(), client);
    }
    void raiseStationIfCovered(platform::WindowId client, bool tesOnTop, bool) override {
        if (!host_.form_ || host_.form_->isMinimized()) return;
        if (tesOnTop) {
            host_.form_->raise();
            return;
        }
        const platform::Windows& windows = host_.platform_->windows();
        const platform::WindowId station = mainWindow();
        switch (tracking::stationOrder(tracking::stationAndWindowsAbove(windows, station), station, client,
                                       windows.visibleRect(client))) {
            case tracking::stationOrderT::BelowClient: placeStationBehind(client); break;
            case tracking::stationOrderT::AboveClient: placeStationAbove(client); break;
            case tracking::stationOrderT::Keep: break;
        }
    }

private:
    DesktopHost& host_;
};

DesktopHost::DesktopHost(std::unique_ptr<platform::x11::X11Platform> platform, desktopOptionsT options)
    : options_(std::move(options)), platform_(std::move(platform)) {
    if (options_.boxesOnStandardError)
        boxes_ = std::make_unique<RecordingMessageBoxes>(&std::cerr);
    else
        boxes_ = std::make_unique<QtMessageBoxes>();
}

namespace {

DesktopHost* runningHost = nullptr;

}  // namespace

void DesktopHost::stopWithoutDisplay() {
    // Also when the exit comes from inside the normal stop (the station's windows going away).
    if (runningHost == nullptr || !runningHost->core_ || !runningHost->core_->running()) return;
    std::fputs("tessary: ending without the X display: the user's state is saved\n", stderr);
    runningHost->active_ = false;
    // No grab can be released on a display that is gone.
    runningHost->core_->setHotkeyRegistrar(nullptr);
    runningHost->core_->stop();
}

DesktopHost::~DesktopHost() {
    runningHost = nullptr;
    // Shutdown, the reverse of start(): the window, the engine (its hooks), the hook library, the
    // platform last.
    closeApiEndpoint();
    configurator_.reset();
    activeListDialogs_.reset();
    fileDialogs_.reset();
    commands_.reset();
    station_.reset();
    maintDialogs_.reset();
    if (form_) {
        form_->setOnClosing({});
        form_->setOnRestored({});
        form_.reset();
    }
    if (core_) core_->stop();
    core_.reset();
    hotkeyGrabs_.reset();
    windows_.reset();
    if (library_) library_->UninstallKeyboardHook();
    library_.reset();
    boxes_.reset();
    platform_.reset();
}

bool DesktopHost::start() {
    platform::x11::X11Platform& x11 = *platform_;
    const platform::Platform p = x11.platform();
    library_ = std::make_unique<X11HookLibrary>(p, &x11.keyboard());
    windows_ = std::make_unique<Windows>(*this);
    core_ = std::make_unique<HostCore>(p, *library_, *boxes_, nullptr, windows_.get(),
                                       std::make_unique<tracking::PidfdProcessWatch>(p.messages));
    hotkeyGrabs_ = std::make_unique<X11HotkeyGrabs>(x11.keyboard());
    core_->setHotkeyRegistrar(hotkeyGrabs_.get());

    // Every window of the program carries its icon, also where no icon theme has it (a build tree).
    QApplication::setWindowIcon(programIcon());
    // Main window creation: the window, then the engine start (it tells the hook library the window).
    form_ = std::make_unique<TesMainForm>();
    form_->setAttribute(Qt::WA_NativeWindow);
    form_->winId();
    // First use: the user folder is filled from the shipped data (missing files only).
    if (!core_->start(hostStartT{options_.switches, true})) return false;
    maintDialogs_ = std::make_unique<MaintDialogHost>(*core_, form_.get());
    configurator_ = std::make_unique<ClientConfigurator>(*core_);
    commands_ = std::make_unique<MainWindowCommands>(MainWindowCommands::hostT{
        *core_, *form_, *boxes_, [this] { return station_.get(); }, [this] { requestClose(); },
        [this](const std::string& iniFile) { loadIniConfig(iniFile); }, options_.switches.admin});
    // The windows that come with other parts of the program, for the menus.
    windowHooksT& hooks = commands_->hooks();
    hooks.productivity = [this] { showProductivity(); };
    hooks.clientConfigurator = [this] { openClientConfigurator(); };
    fileDialogs_ = std::make_unique<gui::QtFileDialogs>(form_.get());
    activeListDialogs_ = std::make_unique<ActiveListDialogs>(*core_, *fileDialogs_, form_.get());
    hooks.saveGlossaryAs = [this] {
        activeListDialogs_->saveCurrentAs();
        giveFocusToClient();
    };
    hooks.reorganizeGlossaryList = [this] {
        activeListDialogs_->reorganize();
        giveFocusToClient();
    };
    hooks.openHelp = [this](int context) { openHelp(context); };
    // The login start uses the folders of this start.
    hooks.autostart = {[] { return startsAtLogin(); },
                       [this](bool on) { return setStartAtLogin(on, startArguments(options_.switches, activeConfig())); }};
    createStation();
    placeFromLayout();
    commands_->refreshCaption(false);
    openApiEndpoint();
    p.messages.setHandler([this](const platform::Message& m) { return handleMessage(m.id, m.wParam, m.lParam); });

    form_->setOnCloseRequest([this] { platform_->messages().post({mainmsg::Close, 0, 0}); });
    form_->setCloseRefused([] { return QApplication::activeModalWidget() != nullptr; });
    form_->setOnClosing([this] { closing(); });
    // The end of the X session: the engine stops (the user's state is saved) before any window
    // goes. Qt ends the process itself (exit) when its own connection is the first to break: the
    // engine stop then runs on the way out, while this object still lives.
    runningHost = this;
    platform::x11::setOnDisplayLost([] {
        stopWithoutDisplay();
        QApplication::quit();
    });
    static const bool exitHandlerSet = std::atexit(stopWithoutDisplay) == 0;
    (void)exitHandlerSet;
    // What the tracking kept back while the window was minimised is applied now.
    form_->setOnRestored([this] {
        if (core_ && core_->running()) core_->tracking().applyPending();
    });
    form_->show();
    form_->setStayOnTop(options().usage.tesOnTop);
    commands_->showTrayIcon();
    active_ = true;
    // Once: the previous version's glossaries and settings; the engine then starts again on them.
    QTimer::singleShot(0, form_.get(), [this] {
        const auto tell = [this](const std::string& caption, const std::string& text) {
            boxes_->show(caption, text, MessageIcon::Warning);
        };
        if (migration::offerMigration(activeConfig(), core_->glossaries().pool.context(), form_.get(), tell))
            loadIniConfig(activeConfig().mainSettingsFile);
    });
    return true;
}

void DesktopHost::createStation() {
    engine::SuggestionEngine& suggest = core_->suggestions();
    station_ = std::make_unique<station::gui::StationWindow>(suggest.wordList(), suggest.phraseList(),
                                                             core_->glossaries().active, form_->stationPanel());
    // A part of the main window here: the tracking docks the main window, the station moves with it,
    // and its tables get their own clicks.
    station_->setWindowFlags(Qt::Widget);
    // The panel keeps its layout when the engine starts again (another main settings file).
    QLayout* layout = form_->stationPanel()->layout();
    if (layout == nullptr) {
        layout = new QVBoxLayout(form_->stationPanel());
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(station_.get());

    station::gui::stationActionsT actions;
    actions.tableRowsChanged = [this](int wordRows, int phraseRows) {
        if (core_ && core_->running()) core_->suggestions().setTableRows(wordRows, phraseRows);
    };
    actions.bringMainWindowToFront = [this] { bringToFront(); };
    actions.makeGlossaryCurrent = [this](int index) {
        if (core_ && index >= 0) core_->makeGlossaryCurrent(static_cast<std::size_t>(index));
    };
    actions.openGlossaryInViewer = actions.makeGlossaryCurrent;
    actions.expandRow = [this](station::tableKindT table, int row) {
        if (!core_ || table == station::tableKindT::Glossary) return;
        core_->expandRow(table == station::tableKindT::Word ? engine::suggestionTableT::Word
                                                            : engine::suggestionTableT::Phrase,
                         row);
    };
    actions.rowsChosen = [this](station::rowsSettingT setting, int rows) {
        if (core_) core_->setClientStationLines(linesKey(setting), rows);
    };
    actions.tableLinesDragged = [this](station::tableKindT table, int rows) {
        if (core_) core_->setClientStationLines(linesKey(station::rowsMenuTarget(false, table)), rows);
    };
    actions.addGlossaryEntry = [this] {
        if (maintDialogs_) maintDialogs_->addEntry();
    };
    actions.openClientConfigurator = [this] { openClientConfigurator(); };
    actions.showOptionsMenu = [this](QPoint at) { commands_->showOptionsMenu(at); };
    actions.showGlossaryMenu = [this](QPoint at) { commands_->showGlossaryMenu(at); };
    actions.showEntryInViewer = [this](station::tableKindT table, int row) {
        commands_->showEntryInViewer(station::tableIndex(table), row);
    };
    actions.rowsMenuClosed = [this] { giveFocusToClient(); };
    actions.showProductivity = [this] { showProductivity(); };
    actions.splitterReleased = [](const station::splitterWriteBackT& values) {
        if (values.wordVsPhraseRatio) setOption(opt::WordVsPhraseTableWidthRatio, *values.wordVsPhraseRatio);
        if (values.glossaryWidth) setOption(opt::GlossaryTableWidth, *values.glossaryWidth);
    };
    actions.shortColumnResized = [](int width) {
        if (width > 0) setOption(opt::ExpansionShortColumnWidth, width);
    };
    station_->setActions(std::move(actions));
    applyStationSettings();
    station_->refresh();
    station_->refreshGlossaries();
    station_->show();
}

station::gui::stationSettingsT DesktopHost::stationSettings() const {
    const tessaryOptionsT& o = options();
    const clientConfigValuesT& client = o.currentClientConfig;
    station::gui::stationSettingsT s;
    s.station = o.station;
    s.alignment = client.stationAlignment;
    s.order = client.stationTableOrder;
    s.visible = {client.wordTableVisible, client.phraseTableVisible, client.glossaryTableVisible};
    s.stationLines = client.nbStationLines;
    s.tableLines = {client.nbWordTableLines, client.nbPhraseTableLines, client.nbGlossaryTableLines};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) s.scale = screen->logicalDotsPerInch() / 96.0;
    return s;
}

void DesktopHost::applyStationSettings() {
    // [Station] or the client's station settings: a new layout only when something changed.
    if (!station_) return;
    const station::gui::stationSettingsT wanted = stationSettings();
    const station::gui::stationSettingsT& shown = station_->settings();
    if (wanted.station == shown.station && wanted.alignment == shown.alignment && wanted.order == shown.order &&
        wanted.visible.word == shown.visible.word && wanted.visible.phrase == shown.visible.phrase &&
        wanted.visible.glossary == shown.visible.glossary && wanted.stationLines == shown.stationLines &&
        wanted.tableLines == shown.tableLines && wanted.scale == shown.scale && station_->isVisible())
        return;
    station_->applySettings(wanted);
}

void DesktopHost::placeFromLayout() {
    // [Layout] "Tessary": X, Y and the width; the height is what the station needs. No stored place
    // yet: 600 pixels (scaled) wide at the bottom middle of the primary screen.
    if (!form_) return;
    const station::stationSizeT size = windows_->stationSize();
    const int height = size.heightForLines ? size.heightForLines(size.lines) : form_->height();
    const int minWidth = std::max(size.minWidth + 2 * TesMainForm::border, form_->minimumWidth());
    const windowPlacementT place =
        readMainWindowPlacement(minWidth, scaleToScreen(600, screenPixelsPerInch()), height, screenWorkAreas());
    form_->setGeometry(place.x, place.y, place.w, place.h);
}

void DesktopHost::loadIniConfig(const std::string& iniFile) {
    commandLineT switches = options_.switches;
    switches.userFolder = userFolder();
    switches.settingsFolder.clear();
    switches.iniFile = iniFile;
    tessaryConfigT config;
    if (!buildConfig(switches, config)) return;
    // The engine stop, the new configuration, the engine start.
    active_ = false;
    closeApiEndpoint();
    station_.reset();
    core_->stop();
    options_.switches = switches;
    if (!core_->start(hostStartT{options_.switches})) {
        QApplication::quit();
        return;
    }
    // The engine's start took over the message queue: the window's messages come here again.
    platform_->platform().messages.setHandler(
        [this](const platform::Message& m) { return handleMessage(m.id, m.wParam, m.lParam); });
    createStation();
    openApiEndpoint();
    placeFromLayout();
    commands_->refreshCaption(false);
    active_ = true;
}

int DesktopHost::run() { return QApplication::exec(); }

void DesktopHost::bringToFront() {
    if (form_) form_->bringToFront();
}

void DesktopHost::showProductivity() {
    if (!core_ || !form_) return;
    engine::gui::openProductivityWindow(form_.get(), [this] {
        return core_ ? core_->engine().productivity() : engine::ProductivityCounters{};
    });
}

void DesktopHost::openClientConfigurator() {
    if (configurator_) configurator_->open();
}

void DesktopHost::giveFocusToClient() {
    if (core_ && core_->running()) core_->tracking().giveFocusBackToClient();
}

void DesktopHost::openHelp(int context) {
    const QUrl page = helpPageUrl(configEnvironment().dataFolder, context);
    if (!QFileInfo::exists(page.toLocalFile())) {
        boxes_->show("Help", "Cannot find file: " + fromUtf8(page.toLocalFile().toStdString()), MessageIcon::Error);
        return;
    }
    if (!QDesktopServices::openUrl(page))
        boxes_->show("Help", "No program to show " + fromUtf8(page.toString().toStdString()) + " was found.",
                     MessageIcon::Error);
}

void DesktopHost::requestClose() {
    if (form_)
        platform_->messages().post({mainmsg::Close, 0, 0});
    else
        QApplication::quit();
}

void DesktopHost::closing() {
    // The engine stop: the hooks go quiet first, then the user's state is saved. The station goes
    // first: it shows the engine's lists.
    active_ = false;
    closeApiEndpoint();
    configurator_.reset();
    // [Layout]: where the user left the main window (a docked window's place is the client's).
    if (core_ && core_->running() && !core_->tracking().dockingInForce() && !form_->isMinimized()) {
        const QRect r = form_->geometry();
        writeMainWindowPlacement(r.x(), r.y(), r.width());
    }
    commands_.reset();
    station_.reset();
    maintDialogs_.reset();
    if (core_) core_->stop();
    QApplication::quit();
}

void DesktopHost::openApiEndpoint() {
    std::string error;
    apiSink_ = std::make_unique<ProgramApiSink>(*core_, core_->api());
    if (const auto path = apiListenPath(&error)) apiEndpoint_ = ApiEndpoint::listen(*path, *apiSink_, {}, &error);
    if (!apiEndpoint_) {
        // The program works without it; callers of the library get "not running".
        std::fprintf(stderr, "tessary: the client API is not available: %s\n", error.c_str());
        return;
    }
    apiNotifier_ = std::make_unique<QSocketNotifier>(apiEndpoint_->descriptor(), QSocketNotifier::Read);
    QObject::connect(apiNotifier_.get(), &QSocketNotifier::activated, [this] {
        if (apiEndpoint_) apiEndpoint_->handleEvents();
    });
}

void DesktopHost::closeApiEndpoint() {
    apiNotifier_.reset();
    apiEndpoint_.reset();
    apiSink_.reset();
}

std::intptr_t DesktopHost::handleMessage(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (id) {
        case mainmsg::Close:
            if (form_) form_->close();
            return 0;
        case mainmsg::SetHeight:
            if (form_ && lParam >= 0 && wParam > 0 && wParam < 10000)
                form_->resize(form_->width(), static_cast<int>(wParam));
            return 0;
        case mainmsg::ToggleMinimized:
            if (form_) form_->isMinimized() ? form_->showNormal() : form_->showMinimized();
            return 0;
        case mainmsg::FocusClient: {
            const platform::WindowId client = core_->tracking().clientWindow();
            const platform::WindowId front = platform_->windows().foregroundWindow();
            if (client != platform::kNoWindow && client != front)
                platform_->windows().setForegroundWindow(client);
            else
                bringToFront();
            return 0;
        }
        case platform::WM_MINIMIZE_WITH_CLIENT:
            if (form_) lParam != 0 ? form_->showMinimized() : form_->showNormal();
            return 0;
        default:
            break;
    }
    if (!active_ && id >= platform::WM_CLIENT_FOCUS && id <= platform::WM_CLIENT_THREAD_ENDED) return 0;
    return core_->handleMessage({id, wParam, lParam});
}

}  // namespace tes::host
