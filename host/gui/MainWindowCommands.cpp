/*
 * Turns the main window's user actions into calls on the host core, its tracking and the options
 * store: caption-bar buttons, keyboard shortcuts and tray items open popup menus built from a
 * fresh menuActionsT, and the chosen items run the glossary, import, compiler, link, dock and
 * options commands. The host structure gives the core, form and message boxes, and the hooks give
 * windows from elsewhere; an empty hook leaves its item empty. Test seams (runMenu, runCompiler,
 * runOptions, importFileDialogs) stand in for the modal loops when set. Most commands end by
 * handing the keyboard back to the tracked client window.
 */
#include "host/gui/MainWindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QTimer>
#include <filesystem>

#include "base/Text.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryIO.h"
#include "glossary/gui/QtFileDialogs.h"
#include "host/clientcfg/ClientConfig.h"
#include "host/core/HostCore.h"
#include "host/gui/DesktopHost.h"
#include "host/gui/CaptionBar.h"
#include "host/gui/TesMainForm.h"
#include "host/gui/TipForm.h"
#include "settings/SettingsLists.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "settings/WindowPlacement.h"
#include "station/gui/StationWindow.h"
#include "tools/gui/CompilerForm.h"
#include "tools/import/ImportSession.h"
#include "tools/import/Importer.h"
#include "tools/migration/PreviousVersion.h"

#ifndef TES_VERSION
#define TES_VERSION "0"
#endif

namespace tes::host {

namespace {

// Qt strings and the program's text cross over through UTF-8 in both directions.
QString fromText(std::string_view text) { return QString::fromStdString(toUtf8(text)); }
std::string toText(const QString& text) { return fromUtf8(text.toStdString()); }

// True when any expander key is listed or any of space, enter or tab expands; the glossary menu
// gets this as a flag.
bool phraseExpanderSet(const expansionOptionsT& e) {
    return !e.phraseExpandersKeys.empty() || e.spaceExpands || e.enterExpands || e.tabExpands;
}

// Maps the viewer's special kinds onto the glossary store's kinds; Variables, and any value
// outside the cases, fall through to Variables after the switch.
specialGlossaryT specialOf(viewedSpecialT which) {
    switch (which) {
        case viewedSpecialT::Hotkeys: return specialGlossaryT::Hotkeys;
        case viewedSpecialT::Picks: return specialGlossaryT::Picks;
        case viewedSpecialT::Prime: return specialGlossaryT::Prime;
        case viewedSpecialT::Shields: return specialGlossaryT::Shields;
        case viewedSpecialT::Singles: return specialGlossaryT::Singles;
        case viewedSpecialT::Snippets: return specialGlossaryT::Snippets;
        case viewedSpecialT::Typos: return specialGlossaryT::Typos;
        case viewedSpecialT::Variables: break;
    }
    return specialGlossaryT::Variables;
}

}  // namespace

MainWindowCommands::MainWindowCommands(hostT host) : host_(std::move(host)) {
    installShortcuts();
    // The form keeps these callbacks, which capture this; the destructor clears them before the
    // object goes.
    host_.form.setOnSizeMoveEnded([this](int startHeight) { sizeMoveEnded(startHeight); });
    host_.form.setLockedEdges([this] { return lockedEdges(); });
    refreshCaption(false);
    // The zero-delay timer runs openTips once the event loop turns, after construction has
    // finished and the window exists.
    if (options().tips.tipsDuJour) QTimer::singleShot(0, &host_.form, [this] { openTips(); });
}

MainWindowCommands::~MainWindowCommands() {
    // Empty callbacks keep the form from calling back into a destroyed object after a late move or
    // resize.
    host_.form.setOnSizeMoveEnded({});
    host_.form.setLockedEdges({});
    // The caption bar may outlive this object (its glossary list closes as the window goes).
    host_.form.captionBar().setActions({});
    // tips_ is a QPointer, so it is null once the tip window has gone on its own; only a window
    // still open is deleted here.
    if (tips_) delete tips_.data();
}

// --- the menus -----------------------------------------------------------------------------------

menuActionsT MainWindowCommands::menuActions() {
    // Built fresh on every menu opening, so each lambda sees the hooks and options as they are at
    // that moment.
    menuActionsT a;
    // Glossary-menu items first look for an open modal dialog.
    auto guarded = [this](std::function<void()> action) -> std::function<void()> {
        // An empty action stays empty, so an item whose hook is unset is still shown disabled
        // rather than wrapped into a callable.
        if (!action) return {};
        return [this, action] {
            if (!busy()) action();
        };
    };
    a.visualConfiguration = hooks_.visualConfiguration;
    a.openOptions = [this](optionsPageT page, optionsFocusT focus) { openOptions(page, focus); };
    a.newGlossary = guarded([this] { newGlossaryFile(); });
    a.openGlossary = guarded([this] { openGlossaryFile(); });
    // Items that take an argument cannot use guarded, so they repeat the busy() check inline.
    a.openRecentGlossary = [this](const std::string& path) {
        if (!busy()) host_.core.api().openGlossary(path);
    };
    a.closeCurrentGlossary = guarded([this] { host_.core.api().closeCurrentGlossary(); });
    a.saveGlossaryAs = guarded(hooks_.saveGlossaryAs);
    a.importGlossary = [this](int source) {
        if (!busy()) importGlossaryFile(source);
    };
    a.enrichFromDocuments = guarded([this] { enrichFromDocuments(); });
    a.enrichFromClipboard = guarded([this] { enrichFromClipboard(); });
    a.reorganizeGlossaryList = guarded(hooks_.reorganizeGlossaryList);
    a.viewCurrentGlossary = guarded(hooks_.viewCurrentGlossary);
    if (hooks_.viewSpecialGlossary)
        a.viewSpecialGlossary = [this](viewedSpecialT which) {
            if (!busy()) hooks_.viewSpecialGlossary(which);
        };
    a.toggleHotkeyGlossary = guarded([this] {
        // The option is flipped first, so refreshHotkeys reads the new value.
        setOption(opt::EnableHotkeys, !options().usage.enableHotkeys);
        host_.core.refreshHotkeys();
    });
    a.togglePrimeGlossary = guarded([this] {
        setOption(opt::IncludePrime, !options().usage.includePrime);
        // The false argument is the same flag openOptions passes as displaySinglesChanged;
        // including prime does not change it.
        host_.core.applyChangedOptions(false);
    });
    a.toggleTypoGlossary = guarded([] { setOption(opt::CorrectTypos, !options().usage.correctTypos); });
    a.openHelp = hooks_.openHelp;
    a.tipDuJour = [this] { openTips(); };
    // The item is only set when the hook exists, and afterwards the focus returns to the client
    // because the productivity window took it.
    if (hooks_.productivity)
        a.productivity = [this] {
            hooks_.productivity();
            giveFocusToClient();
        };
    a.about = [this] { about(); };
    a.link = [this](linkChoiceT choice) { link(choice); };
    a.dock = [this](bool on) { dock(on); };
    a.clientConfigurator = hooks_.clientConfigurator;
    return a;
}

void MainWindowCommands::run(QMenu& menu, QPoint at, const char* name) {
    // The name is the popup window's title (the desktop tests find the menu by it).
    menu.setWindowTitle(QStringLiteral("Tessary %1 menu").arg(QLatin1String(name)));
    installMenuHelp(menu, hooks_.openHelp);
    // runMenu, when set, replaces exec so tests can choose an item without a modal loop; either
    // way the result is the chosen action or null.
    QAction* chosen = runMenu ? runMenu(menu, at) : menu.exec(at);
    // A dismissed menu returns the keyboard to the client; a chosen item's command decides that
    // itself.
    if (chosen == nullptr) giveFocusToClient();
}

void MainWindowCommands::showOptionsMenu(QPoint at) {
    QMenu menu(&host_.form);
    buildOptionsMenu(menu, menuActions());
    run(menu, at, "options");
}

void MainWindowCommands::showGlossaryMenu(QPoint at) {
    QMenu menu(&host_.form);
    buildGlossaryMenu(menu, menuActions(), glossaryMenuState());
    run(menu, at, "glossary");
}

void MainWindowCommands::showHelpMenu(QPoint at) {
    QMenu menu(&host_.form);
    buildHelpMenu(menu, menuActions());
    run(menu, at, "help");
}

void MainWindowCommands::showLinkMenu(QPoint at) {
    QMenu menu(&host_.form);
    const clientConfigT& config = currentClientConfig();
    // Without a client no item is marked current; otherwise UseTessary off means Unlink, on with
    // linking active means Link, and on without it means Suspend.
    std::optional<linkChoiceT> current;
    if (config.hasClient())
        current = !config.useTessary()         ? linkChoiceT::Unlink
                  : config.activateLinking() ? linkChoiceT::Link
                                             : linkChoiceT::Suspend;
    buildLinkMenu(menu, menuActions(), clientBanner(), current);
    run(menu, at, "link");
}

void MainWindowCommands::showDockMenu(QPoint at) {
    QMenu menu(&host_.form);
    std::optional<bool> docked;
    // Likewise the docked mark is only given when a client is configured.
    if (currentClientConfig().hasClient()) docked = host_.core.tracking().dockingInForce();
    buildDockMenu(menu, menuActions(), clientBanner(), docked);
    run(menu, at, "dock");
}

void MainWindowCommands::showRowsMenu(QPoint at) {
    // The rows menu belongs to the station's word table; with no station window the shortcut does
    // nothing.
    if (station::gui::StationWindow* station = host_.station()) station->showRowsMenu(station::tableKindT::Word, at);
}

QPoint MainWindowCommands::shortcutMenuPoint() const {
    // Half the width at y 0, mapped to screen coordinates: a 400 wide window at x 100 opens the
    // menu at global x 300 on its top edge.
    return host_.form.mapToGlobal(QPoint(host_.form.width() / 2, 0));
}

void MainWindowCommands::showSystemMenu(QPoint at) {
    QMenu menu(&host_.form);
    QAction* onTop = menu.addAction(QStringLiteral("Tessary Always on Top"));
    onTop->setCheckable(true);
    onTop->setChecked(options().usage.tesOnTop);
    // The menu is the connection's context, so the connection goes when the stack menu is
    // destroyed after run.
    QObject::connect(onTop, &QAction::triggered, &menu, [this] { toggleStayOnTop(); });
    menu.addSeparator();
    // Loading and saving ini files is offered only when the host was started with admin set.
    if (host_.admin) {
        QObject::connect(menu.addAction(QStringLiteral("Load ini Config...")), &QAction::triggered, &menu,
                         [this] { chooseIniConfig(); });
        QObject::connect(menu.addAction(QStringLiteral("Save ini Config...")), &QAction::triggered, &menu,
                         [this] { saveIniConfig(); });
        menu.addSeparator();
    }
    // Move and Size are listed disabled, mirroring the usual system menu without acting.
    menu.addAction(QStringLiteral("&Move"))->setEnabled(false);
    menu.addAction(QStringLiteral("&Size"))->setEnabled(false);
    QObject::connect(menu.addAction(QStringLiteral("Mi&nimize")), &QAction::triggered, &menu,
                     [this] { host_.form.showMinimized(); });
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("&Close"));
    // The shortcut is only displayed in the menu here; closing goes through host_.close so state
    // is saved.
    close->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    QObject::connect(close, &QAction::triggered, &menu, [this] { host_.close(); });
    run(menu, at, "system");
}

// --- what the items do ---------------------------------------------------------------------------

void MainWindowCommands::giveFocusToClient() {
    HostCore& core = host_.core;
    // Tracking only exists while the core runs, so nothing is done before start or after stop.
    if (core.running()) core.tracking().giveFocusBackToClient();
}

bool MainWindowCommands::busy() {
    // No modal widget: the command may run. Otherwise the open dialog is brought forward and the
    // caller skips its action.
    if (QApplication::activeModalWidget() == nullptr) return false;
    host_.core.windows().bringModalDialogToFront();
    return true;
}

void MainWindowCommands::openGlossaryFile() {
    const QString file = QFileDialog::getOpenFileName(&host_.form, QStringLiteral("Select a Glossary"),
                                                      fromText(glossaryFolder()), QStringLiteral("Glossaries (*.xglo)"));
    // A cancelled dialog returns an empty name and opens nothing, but the focus still goes back to
    // the client.
    if (!file.isEmpty()) host_.core.api().openGlossary(toText(file));
    giveFocusToClient();
}

void MainWindowCommands::newGlossaryFile() {
    const QString file = QFileDialog::getSaveFileName(&host_.form, QStringLiteral("Create a New Empty Glossary"),
                                                      fromText(glossaryFolder()), QStringLiteral("Glossaries (*.xglo)"));
    if (!file.isEmpty()) {
        std::string path = toText(file);
        // The extension is added when the typed name lacks it, so "notes" becomes "notes.xglo".
        if (!path.ends_with(".xglo")) path += ".xglo";
        createGlossary(path);
    }
    giveFocusToClient();
}

void MainWindowCommands::importGlossaryFile(int source) {
    HostCore& core = host_.core;
    // The import needs the glossary pool and short-form engine of a running core.
    if (!core.running()) return;
    // The importer's warnings as warning boxes.
    class boxPrompt : public import::importPromptT {
    public:
        explicit boxPrompt(MessageBoxSink& boxes) : boxes_(boxes) {}
        void warning(const std::string& caption, const std::string& text) override {
            boxes_.show(caption, text, MessageIcon::Warning);
        }

    private:
        MessageBoxSink& boxes_;
    } prompt(host_.boxes);
    gui::QtFileDialogs qtDialogs(&host_.form);
    import::importEnvironmentT environment;
    environment.documentsFolder = configEnvironment().documentsFolder;
    environment.glossary = core.glossaries().pool.context();
    environment.prompt = &prompt;
    environment.shortFormOf = [&core](std::string_view longForm) { return core.shortForms().compute(longForm); };
    // The previous settings file is set only when an earlier installation is found in the wine
    // prefix; otherwise it stays at its default.
    if (const auto previous = migration::findPreviousVersion(migration::winePrefix()))
        environment.previousSettingsFile = previous->settingsFile;
    environment.confirmReplace = [this](const std::string& file) {
        return host_.boxes.ask(import::importerCaption, import::replaceGlossaryQuestion(file), MessageIcon::Warning);
    };
    import::importUiT ui;
    // Scripted dialogs from tests win over Qt's when set.
    ui.dialogs = importFileDialogs != nullptr ? importFileDialogs : &qtDialogs;
    ui.pool = &core.glossaries().pool;
    ui.askYesNo = [this](const std::string& caption, const std::string& text) {
        return host_.boxes.ask(caption, text, MessageIcon::Warning);
    };
    ui.openInActiveList = [&core](const std::string& file) { core.api().openGlossary(file); };
    import::importForeignGlossary(source, environment, ui);
    giveFocusToClient();
}

compiler::addEntriesT MainWindowCommands::enrichThroughMaintenance() {
    // Warnings raised while adding entries through maintenance are shown as warning boxes.
    return compiler::addThroughMaintenance(host_.core.maint(), [this](const std::string& caption, const std::string& text) {
        host_.boxes.show(caption, text, MessageIcon::Warning);
    });
}

void MainWindowCommands::enrichFromDocuments() {
    HostCore& core = host_.core;
    const activeGlossaryListT& active = core.glossaries().active;
    // Enriching needs a current glossary; index -1 means the active list has none, and nothing
    // opens.
    if (!core.running() || active.currentIndex() < 0) return;
    compiler::TCompilerForm form(active.path(active.currentIndex()), core.glossaries().pool.context(),
                                 options().compilationDocuments,
                                 [&core](std::string_view longForm) { return core.shortForms().compute(longForm); },
                                 &host_.form);
    form.showError = [this](const std::string& caption, const std::string& text) {
        host_.boxes.show(caption, text, MessageIcon::Warning);
    };
    // The compiler writes its result to a fixed name in the temp folder, overwritten on each run.
    form.resultFile = activeConfig().tempFolder + "/EnrichFromDocumentsInput.xglo";
    form.addEntries = enrichThroughMaintenance();
    if (hooks_.openHelp) form.openHelp = [this] { hooks_.openHelp(2119); };
    // "Compile" keeps the panel's values as the documents' settings.
    form.saveSettings = [](const compilationSettingsT& s) {
        setOption(opt::MinWordsFrequencyDocuments, s.minWordsFrequency);
        setOption(opt::MinWordsLengthDocuments, s.minWordsLength);
        setOption(opt::MaxWordsLengthDocuments, s.maxWordsLength);
        setOption(opt::MaxAllowedCharKindDocuments, s.maxAllowedCharKind);
        setOption(opt::MinPhrasesFrequencyDocuments, s.minPhrasesFrequency);
        setOption(opt::MinPhrasesLengthDocuments, s.minPhrasesLength);
        setOption(opt::MaxPhrasesLengthDocuments, s.maxPhrasesLength);
    };
    // runCompiler lets tests inspect the form instead of running it modally.
    if (runCompiler)
        runCompiler(form);
    else
        form.exec();
    giveFocusToClient();
}

void MainWindowCommands::enrichFromClipboard() {
    HostCore& core = host_.core;
    const activeGlossaryListT& active = core.glossaries().active;
    // The same guard as enrichFromDocuments; the clipboard text is read at once, so what the
    // compiler gets is the text as it was at the click.
    if (!core.running() || active.currentIndex() < 0) return;
    const QString clipboard = QGuiApplication::clipboard()->text();
    compiler::enrichFromClipboard(
        active.path(active.currentIndex()), toText(clipboard), options().compilationClipboard,
        core.glossaries().pool.context(), activeConfig().tempFolder,
        [&core](std::string_view longForm) { return core.shortForms().compute(longForm); },
        [this](const std::string& caption, const std::string& text) { host_.boxes.show(caption, text, MessageIcon::Warning); },
        &host_.form, runCompiler, enrichThroughMaintenance());
    giveFocusToClient();
}

bool MainWindowCommands::createGlossary(const std::string& fileName) {
    HostCore& core = host_.core;
    if (!core.running()) return false;
    std::string error;
    // The error_code overload does not throw; on a query error exists returns false and the file
    // is treated as new.
    std::error_code exists;
    // An existing file is backed up first; a backup error stops the write, so the old file is
    // never replaced without its copy.
    if (std::filesystem::exists(std::filesystem::path(toUtf8(fileName)), exists)) error = backupWithSnapshot(fileName);
    if (error.empty()) {
        const saveResultT written = createEmptyGlossaryFile(fileName, glossaryTypeT::W_N_P_GLOSSARY_TYPE, core.glossaries().pool.context());
        // A failed write keeps the writer's message for the box below.
        if (!written) error = written.error;
    }
    if (!error.empty()) {
        host_.boxes.show("Tessary", error, MessageIcon::Error);
        return false;
    }
    // True only when the new file is also opened; an open that does not return Done gives false
    // without a box here.
    return core.api().openGlossary(fileName) == ApiResult::Done;
}

void MainWindowCommands::link(linkChoiceT choice) {
    clientConfigT& config = currentClientConfig();
    tracking::ClientTracking& tracking = host_.core.tracking();
    // Without a configured client there is nothing to link, and the menu offers no current choice
    // either.
    if (!config.hasClient()) return;
    config.setFlag(clientKeyIdT::UseTessary, choice != linkChoiceT::Unlink);
    // Unlink only turns UseTessary off and leaves ActivateLinking as it was; Link and Suspend turn
    // it on and set ActivateLinking to true or false.
    if (choice != linkChoiceT::Unlink) tracking.setFocusFlag(clientKeyIdT::ActivateLinking, choice == linkChoiceT::Link);
    // Tracking re-reads the flags so docking, the caption lights and the focus follow the new
    // state.
    tracking.reevaluate(tracking::changeTypeT::LinkingToggled);
    giveFocusToClient();
}

void MainWindowCommands::dock(bool on) {
    clientConfigT& config = currentClientConfig();
    if (!config.hasClient()) return;
    config.setFlag(clientKeyIdT::EnableDocking, on);
    // Tracking reconsiders the station's place with the new flag, as with linking.
    host_.core.tracking().reevaluate(tracking::changeTypeT::DockingToggled);
    giveFocusToClient();
}

void MainWindowCommands::showEntryInViewer(int table, int row) {
    // A missing hook makes the right press do nothing, but an open modal dialog is still brought
    // forward first.
    if (!busy() && hooks_.showEntryInViewer) hooks_.showEntryInViewer(table, row);
}

void MainWindowCommands::toggleStayOnTop() {
    // The stored option is the source of truth; the window flag follows it.
    const bool on = !options().usage.tesOnTop;
    setOption(opt::TesOnTop, on);
    host_.form.setStayOnTop(on);
}

void MainWindowCommands::openOptions(optionsPageT page, optionsFocusT focus) {
    OptionsForm form(page, focus, hooks_.autostart,
                     [this](const std::string& caption, const std::string& text) {
                         host_.boxes.show(caption, text, MessageIcon::Warning);
                     },
                     &host_.form);
    form.openHelp = hooks_.openHelp;
    // Only a confirmed dialog applies options; the flag says whether the singles display changed,
    // which applyChangedOptions needs to know.
    form.onConfirmed = [this](const optionsConfirmedT& confirmed) {
        host_.core.applyChangedOptions(confirmed.displaySinglesChanged);
    };
    // runOptions lets tests look at the form instead of running it.
    if (runOptions)
        runOptions(form);
    else
        form.exec();
    giveFocusToClient();
}

void MainWindowCommands::openTips() {
    // A tip window already open is restored and brought forward instead of opening a second one.
    if (tips_) {
        if (tips_->isMinimized()) tips_->showNormal();
        tips_->raise();
        tips_->activateWindow();
        return;
    }
    const std::string file = tipsFile(fromUtf8(QCoreApplication::applicationDirPath().toStdString()), userFolder());
    std::error_code error;
    // A missing tips file is reported by name; a file that exists but does not load returns
    // silently.
    if (!std::filesystem::exists(std::filesystem::path(toUtf8(file)), error)) {
        host_.boxes.show("No Tips", "Cannot find file: " + file, MessageIcon::Error);
        return;
    }
    std::optional<std::vector<std::string>> tips = loadTips(file);
    if (!tips) return;
    tips_ = new TipForm(std::move(*tips));  // freed when it closes
    // The QPointer tracks the window, so tips_ turns null when the window is destroyed.
    tips_->showNextTime();
}

void MainWindowCommands::about() {
    // TES_VERSION falls back to "0" when the build does not define it.
    const std::string version = TES_VERSION;
    // The build date: when the program file was made (a date compiled in would be stale in a cached
    // build).
    const QString built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date().toString(Qt::ISODate);
    const QString text =
        QStringLiteral("<b>Tessary %1 Pro</b><br>Version %2<br>Build date: %3<br><br>Settings file: %4<br>User folder: %5")
            .arg(QString::fromStdString(version.substr(0, 1)), QString::fromStdString(version), built,
                 fromText(mainSettingsFile()).toHtmlEscaped(), fromText(userFolder()).toHtmlEscaped());
    QMessageBox box(QMessageBox::Information, QStringLiteral("About Tessary"), text, QMessageBox::Ok, &host_.form);
    // The program's icon at 48 by 48 replaces the standard information icon.
    box.setIconPixmap(programIcon().pixmap(48, 48));
    box.exec();
    giveFocusToClient();
}

void MainWindowCommands::saveIniConfig() {
    const QString file = QFileDialog::getSaveFileName(&host_.form, QStringLiteral("Save Current ini configuration file"),
                                                      fromText(configsFolder()), QStringLiteral("Settings (*.ini)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!file.isEmpty()) saveMainSettingsCopy(toText(file));
}

void MainWindowCommands::chooseIniConfig() {
    const QString file = QFileDialog::getOpenFileName(&host_.form, QStringLiteral("Select ini File"),
                                                      fromText(configsFolder()), QStringLiteral("Settings (*.ini)"));
    // Nothing happens when the host gives no loadIniConfig.
    if (!file.isEmpty() && host_.loadIniConfig) host_.loadIniConfig(toText(file));
}

// --- the frame ----------------------------------------------------------------------------------

void MainWindowCommands::sizeMoveEnded(int startHeight) {
    HostCore& core = host_.core;
    // Placements belong to tracking, so nothing is stored before the core runs.
    if (!core.running()) return;
    const QRect r = host_.form.geometry();
    core.tracking().storeStationPlacement(r.x(), r.y(), r.width(), r.width());
    station::gui::StationWindow* station = host_.station();
    // Rows are recounted only when the height changed and the station is horizontal; a stacked
    // station has its top and bottom locked by lockedEdges.
    if (r.height() != startHeight && station != nullptr && station->horizontal()) {
        const station::stationSizeT size = core.windows().stationSize();
        int lines = 0;
        while (lines < station::maxTableRows && size.heightForLines(lines + 1) <= r.height()) ++lines;
        // As a choice in the rows menu: the station takes the count and it is stored for the client.
        station->chooseRows(station::tableKindT::Word, lines);
        // The window is then asked to take the exact height of that count, 74 in the example, so
        // no partial line is left.
        core.platform().messages.post({mainmsg::SetHeight, static_cast<std::uintptr_t>(size.heightForLines(lines)), 0});
    }
    // A docked window's place follows the client, so it is not written as the main window's own
    // placement.
    if (!core.tracking().dockingInForce()) writeMainWindowPlacement(r.x(), r.y(), r.width());
}

Qt::Edges MainWindowCommands::lockedEdges() {
    Qt::Edges locked;
    const station::gui::StationWindow* station = host_.station();
    // A vertical station fixes the window's height through its rows, so top and bottom cannot be
    // dragged.
    if (station != nullptr && !station->horizontal()) locked |= Qt::TopEdge | Qt::BottomEdge;
    if (host_.core.running() && host_.core.tracking().dockingInForce()) {
        // Alignments 1 to 14 are a side (1 top, 2 bottom, 3 left, 4 right) plus 4 times a place.
        const int side = (currentClientConfig().stationAlignment() - 1) % 4;
        static constexpr Qt::Edge facing[] = {Qt::BottomEdge, Qt::TopEdge, Qt::RightEdge, Qt::LeftEdge};
        if (side >= 0) locked |= facing[side];
    }
    return locked;
}

// --- states --------------------------------------------------------------------------------------

glossaryMenuStateT MainWindowCommands::glossaryMenuState() {
    glossaryMenuStateT s;
    HostCore& core = host_.core;
    // With the core stopped, the glossary fields stay at their defaults; the option-derived fields
    // below are still filled.
    if (core.running()) {
        tesGlossariesT& glossaries = core.glossaries();
        s.hasCurrent = glossaries.active.currentIndex() >= 0;
        s.activeListExists = true;
        // Each viewed special kind is marked as existing when the glossary store holds one for it,
        // so the menu can disable the rest.
        for (int i = 0; i < viewedSpecialCount; ++i)
            s.specialExists[static_cast<std::size_t>(i)] =
                glossaries.special.get(specialOf(static_cast<viewedSpecialT>(i))) != nullptr;
    }
    const tessaryOptionsT& o = options();
    s.phraseExpanderSet = phraseExpanderSet(o.expansion);
    s.hotkeysEnabled = o.usage.enableHotkeys;
    s.primeIncluded = o.usage.includePrime;
    s.typosCorrected = o.usage.correctTypos;
    s.recent = readRecentList(recentListT::ActiveGlossaries);
    return s;
}

clientBannerT MainWindowCommands::clientBanner() {
    const clientConfigT& config = currentClientConfig();
    // No client: an empty banner.
    if (!config.hasClient()) return {};
    const platform::WindowId client = host_.core.tracking().clientWindow();
    const platform::Windows& windows = host_.core.platform().windows;
    const std::string title = windows.windowTitle(client);  // UTF-8
    // A window without a title falls back to the client's executable name.
    clientBannerT banner{title.empty() ? toUtf8(config.client().executableName) : title, {}};
    constexpr int kIconSize = 32;
    if (std::optional<platform::WindowIcon> icon = windows.windowIcon(client, kIconSize))
        banner.icon = QImage(reinterpret_cast<const uchar*>(icon->argb.data()), icon->width, icon->height,
                             QImage::Format_ARGB32)
                          .copy();
    return banner;
}

captionStateT MainWindowCommands::captionState(bool mainWindowInFront) {
    captionStateT s;
    s.front = mainWindowInFront;
    HostCore& core = host_.core;
    // While the core is stopped only the front flag is set; every other field stays at its
    // default.
    if (!core.running()) return s;
    const clientConfigT& config = core.tracking().config();
    const tessaryOptionsT& o = options();
    if (config.hasClient()) {
        const bool uses = config.useTessary();
        // Red when the client does not use the program, green when linking is active, orange when
        // it is suspended.
        s.link = !uses ? linkLightT::Red : config.activateLinking() ? linkLightT::Green : linkLightT::Orange;
        // The docking mark is set only for a client that uses the program and is not positioned
        // manually.
        if (uses && !config.positionTessaryManually()) s.docking = core.tracking().dockingInForce();
        const bool working = uses && config.activateLinking();
        // Capitals and spacing are shown only while linking works and the matching option is on;
        // otherwise they stay at their defaults.
        if (working && o.capitalization.autoCapitals) s.capitals = config.enableCaps();
        if (working && o.spacing.autoSpaces) s.spacing = config.enableSpacing();
    }
    bool glossaryTable = false;
    if (station::gui::StationWindow* station = host_.station())
        for (const station::tableKindT kind : station->shownTables()) glossaryTable |= kind == station::tableKindT::Glossary;
    // The caption's glossary list is hidden when the station already shows a glossary table.
    s.glossaryListShown = !glossaryTable;
    const activeGlossaryListT& active = core.glossaries().active;
    for (int i = 0; i < active.count(); ++i) s.glossaries.push_back(glossaryDisplayName(active.path(i)));
    s.currentGlossary = active.currentIndex();
    return s;
}

void MainWindowCommands::refreshCaption(bool mainWindowInFront) {
    // The actions are set again on every refresh, so the caption bar always holds callbacks into
    // this object.
    connectCaptionBar();
    const captionStateT state = captionState(mainWindowInFront);
    // The state is set only when it differs, so an unchanged refresh leaves the bar alone.
    if (state != host_.form.captionBar().state()) host_.form.captionBar().setState(state);
}

// --- wiring --------------------------------------------------------------------------------------

void MainWindowCommands::connectCaptionBar() {
    captionActionsT a;
    a.systemMenu = [this](QPoint at) { showSystemMenu(at); };
    a.linkMenu = [this](QPoint at) { showLinkMenu(at); };
    a.dockMenu = [this](QPoint at) { showDockMenu(at); };
    a.helpMenu = [this](QPoint at) { showHelpMenu(at); };
    a.optionsMenu = [this](QPoint at) { showOptionsMenu(at); };
    a.glossaryMenu = [this](QPoint at) { showGlossaryMenu(at); };
    a.close = [this] { host_.close(); };
    a.minimise = [this] { host_.form.showMinimized(); };
    if (hooks_.clientConfigurator)
        a.clientConfigurator = [this] {
            hooks_.clientConfigurator();
            giveFocusToClient();
        };
    a.toggleCapitals = [this] {
        if (host_.core.running()) host_.core.tracking().toggleCapitalization();
    };
    a.toggleSpacing = [this] {
        if (host_.core.running()) host_.core.tracking().toggleSpacing();
    };
    a.glossaryChosen = [this](int index) {
        // A negative index, no choice, is ignored; the others become the current glossary.
        if (index >= 0) host_.core.makeGlossaryCurrent(static_cast<std::size_t>(index));
    };
    a.glossaryListClosed = [this] { giveFocusToClient(); };
    host_.form.captionBar().setActions(std::move(a));
}

void MainWindowCommands::installShortcuts() {
    TesMainForm& form = host_.form;
    // The shortcut menus open at the window's top centre, computed at each press so a moved window
    // is followed.
    auto at = [this] { return shortcutMenuPoint(); };
    form.addShortcut(QKeySequence(QStringLiteral("Ctrl+.")), [this] {
        // Without a configurator hook the shortcut does nothing.
        if (!hooks_.clientConfigurator) return;
        hooks_.clientConfigurator();
        giveFocusToClient();
    });
    form.addShortcut(QKeySequence(QStringLiteral("Ctrl+D")), [this] {
        if (host_.core.running()) host_.core.tracking().toggleDocking();
    });
    form.addShortcut(QKeySequence(QStringLiteral("Ctrl+L")), [this] {
        if (host_.core.running()) host_.core.tracking().toggleLinking();
    });
    // Both keys open the options menu; likewise Ctrl+R and Ctrl+W both open the rows menu below.
    for (const char* keys : {"Ctrl+O", "Ctrl+P"})
        form.addShortcut(QKeySequence(QString::fromLatin1(keys)), [this, at] { showOptionsMenu(at()); });
    form.addShortcut(QKeySequence(QStringLiteral("Ctrl+G")), [this, at] { showGlossaryMenu(at()); });
    for (const char* keys : {"Ctrl+R", "Ctrl+W"})
        form.addShortcut(QKeySequence(QString::fromLatin1(keys)), [this, at] { showRowsMenu(at()); });
    form.addShortcut(QKeySequence(QStringLiteral("Ctrl+H")), [this, at] { showHelpMenu(at()); });
    // Escape clears the engine's typing context and then refreshes the advice, which depends on
    // that context.
    form.addShortcut(QKeySequence(Qt::Key_Escape), [this] {
        if (!host_.core.running()) return;
        host_.core.engine().resetTypingContext();
        host_.core.refreshAdvice();
    });
    form.addShortcut(QKeySequence(Qt::Key_F1), [this] {
        // Help context 0 is passed when F1 is pressed.
        if (hooks_.openHelp) hooks_.openHelp(0);
    });
    form.addShortcut(QKeySequence(QStringLiteral("Alt+Space")), [this] {
        QWidget& icon = host_.form.captionBar().iconButton();
        // The system menu opens just below the caption bar's icon button, as a click on the icon
        // would.
        showSystemMenu(icon.mapToGlobal(QPoint(0, icon.height())));
    });
}

void MainWindowCommands::showTrayIcon() {
    // The menu is built even without a tray, so trayMenu() is never null after this call.
    trayMenu_ = std::make_unique<QMenu>();
    // The main menus as submenus, filled afresh each time they open.
    auto addSubmenu = [this](const QString& title, std::function<void(QMenu&)> fill) {
        QMenu* submenu = trayMenu_->addMenu(title);
        // Filling on aboutToShow keeps the items in step with the hooks and glossary state at each
        // opening, not at creation.
        QObject::connect(submenu, &QMenu::aboutToShow, submenu, [this, submenu, fill] {
            submenu->clear();
            fill(*submenu);
            installMenuHelp(*submenu, hooks_.openHelp);
        });
    };
    addSubmenu(QStringLiteral("&Options"), [this](QMenu& m) { buildOptionsMenu(m, menuActions()); });
    addSubmenu(QStringLiteral("&Glossary"), [this](QMenu& m) { buildGlossaryMenu(m, menuActions(), glossaryMenuState()); });
    addSubmenu(QStringLiteral("&Help"), [this](QMenu& m) { buildHelpMenu(m, menuActions()); });
    trayMenu_->addSeparator();
    // "Show Tessary" goes through the same path as a left click on the icon.
    QObject::connect(trayMenu_->addAction(QStringLiteral("Show &Tessary")), &QAction::triggered, trayMenu_.get(),
                     [this] { trayIconActivated(QSystemTrayIcon::Trigger); });
    QObject::connect(trayMenu_->addAction(QStringLiteral("&Quit")), &QAction::triggered, trayMenu_.get(),
                     [this] { host_.close(); });
    // Without a system tray no icon is made and tray_ stays null.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    tray_ = std::make_unique<QSystemTrayIcon>(programIcon());
    tray_->setToolTip(QStringLiteral("Tessary"));
    tray_->setContextMenu(trayMenu_.get());
    // trayMenu_ is the context object, so the connection ends when the menu is destroyed.
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, trayMenu_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) { trayIconActivated(reason); });
    tray_->show();
}

void MainWindowCommands::trayIconActivated(QSystemTrayIcon::ActivationReason reason) {
    // A left click (as "Show Tessary"): the main window shown and in front, the keyboard left where it is.
    if (reason != QSystemTrayIcon::Trigger) return;
    // showNormal also restores a minimised window before it is raised.
    host_.form.showNormal();
    host_.form.raise();
}

}  // namespace tes::host
