/*
 * Builds the program core and drives its life cycle. The constructor wires tracking, production,
 * commands and the keyboard hook to a shared set of engine services. start() reads the settings,
 * then creates the glossaries, suggestions, long form resolution, expander and hotkeys in
 * dependency order, opens the shared client context, installs the hook and starts tracking. stop()
 * takes the same parts down in roughly reverse order and also runs after a failed start and from
 * the destructor. Three nested adapters let tracking, the suggestion engine and glossary
 * maintenance call back into the core and its windows. Two timers hold back pick-failure boxes and
 * held glossaries until no production is running.
 */
#include "host/core/HostCore.h"

#include "engine/expand/ExpanderOptions.h"
#include "engine/resolve/SnippetCircularity.h"
#include "glossary/EntryType.h"
#include "glossary/Tokenizer.h"
#include "production/KeyParse.h"
#include "production/KeySequenceDef.h"
#include "engine/suggest/SuggestOptions.h"
#include "production/ClipboardSteps.h"
#include "settings/ConfigMessages.h"
#include "settings/FirstUse.h"
#include "settings/SettingsCheck.h"
#include "settings/KeyStore.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "host/core/HostWindows.h"
#include "host/core/PickWindows.h"

namespace tes::host {

namespace {

// Only Error keeps the error icon; every other settings icon is shown as a warning.
MessageIcon boxIcon(messageIconT icon) { return icon == messageIconT::Error ? MessageIcon::Error : MessageIcon::Warning; }

// The values are given in the settings struct's member order: the minimum words before a
// continuation, then the minimum continuation length.
engine::continuationSettingsT continuationSettingsFrom(const tessaryOptionsT& options) {
    return {options.continuations.minWordsBeforeContinue, options.continuations.minContinueLength};
}

}  // namespace

// The client tracking's view of the program: the engine's parts here, the windows' from HostWindows.
class HostCore::TrackingHost final : public tracking::trackingHostT {
public:
    // The windows are the object the core was given, or the core's own noWindows_ when it was
    // given none.
    TrackingHost(HostCore& core, HostWindows& windows) : core_(core), windows_(windows) {}

    bool productionRunning() const override { return core_.producer_.isProducing(); }
    bool modalDialogOpen() const override { return windows_.modalDialogOpen(); }
    void beep() override { windows_.beep(); }
    void bringModalDialogToFront() override { windows_.bringModalDialogToFront(); }
    void cancelPopupMenu() override { windows_.cancelPopupMenu(); }
    bool isButton(platform::WindowId window) const override { return windows_.isButton(window); }

    platform::WindowId mainWindow() const override { return windows_.mainWindow(); }
    bool mainWindowMinimized() const override { return windows_.mainWindowMinimized(); }
    void minimizeMainWindow() override { windows_.minimizeMainWindow(); }
    void restoreMainWindow() override { windows_.restoreMainWindow(); }
    station::stationSizeT stationSize() const override { return windows_.stationSize(); }

    // A client change resets the typing context, re-reads the suggestion settings and re-registers
    // the hotkeys.
    void resetExpander() override { core_.clientChanged(); }
    void rearmKeyboardHook() override {
        // Before start, or after stop has uninstalled the hook, there is nothing to rearm.
        if (core_.hook_.installed()) core_.hook_.reinstall();
    }
    // The key-name tables read the layout of the keyboard's thread at each key: nothing to keep.
    void keyboardLayoutLinked(platform::LayoutId) override {}
    void hotkeyScopeChanged() override { core_.refreshHotkeys(); }

    std::vector<std::string> activeGlossaryPaths() const override {
        std::vector<std::string> paths;
        if (!core_.glossaries_) return paths;
        const activeGlossaryListT& active = core_.glossaries_->active;
        for (int i = 0; i < active.count(); ++i) paths.push_back(active.path(i));
        return paths;
    }
    std::optional<std::size_t> currentGlossaryIndex() const override {
        if (!core_.glossaries_ || core_.glossaries_->active.currentIndex() < 0) return std::nullopt;
        return static_cast<std::size_t>(core_.glossaries_->active.currentIndex());
    }
    // A refused index is dropped without a report to the tracking.
    void makeGlossaryCurrent(std::size_t index) override { core_.makeGlossaryCurrent(index); }

    void relayoutStation() override {
        // The client's station and suggestion settings were read again.
        core_.refreshSuggestionSettings();
        windows_.relayoutStation();
    }
    void orderStationWindows() override { windows_.orderStationWindows(); }
    void refreshCaptionBar(bool mainWindowInFront) override { windows_.refreshCaptionBar(mainWindowInFront); }
    void refreshTables() override { windows_.refreshTables(); }
    void placeMainWindowFromLayout() override { windows_.placeMainWindowFromLayout(); }
    void placeStationBehind(platform::WindowId client) override { windows_.placeStationBehind(client); }
    void placeStationAbove(platform::WindowId client) override { windows_.placeStationAbove(client); }
    void raiseStationIfCovered(platform::WindowId client, bool tesOnTop, bool inputAttached) override {
        windows_.raiseStationIfCovered(client, tesOnTop, inputAttached);
    }

private:
    HostCore& core_;
    HostWindows& windows_;
};

// The suggestion engine as the typing engine feeds it; the windows hear of every new list.
class HostCore::NotifyingSuggestions final : public engine::SuggestionSink {
public:
    // Each call goes to the real sink first and only then notifies the windows, so they always
    // redraw from the new list.
    NotifyingSuggestions(engine::SuggestionSink& sink, std::function<void()> updated)
        : sink_(sink), updated_(std::move(updated)) {}
    void advise(const adviceInfoT& advice) override {
        sink_.advise(advice);
        updated_();
    }
    void refresh() override {
        sink_.refresh();
        updated_();
    }
    void clear() override {
        sink_.clear();
        updated_();
    }

private:
    engine::SuggestionSink& sink_;
    std::function<void()> updated_;
};

// Entry changes reach the suggestions and the station; snippets are checked against the snippets.
class HostCore::MaintHost final : public maintHostT {
public:
    explicit MaintHost(HostCore& core) : core_(core) {}
    // Stale rows and resume points are dropped before the advice is recomputed and the tables
    // redraw. The hotkeys are registered again, because the changed glossary may be the hotkey
    // glossary.
    void glossaryChanged(const glossaryT& glossary) override {
        core_.forgetRowsOf(glossary);
        core_.refreshAdvice();
        core_.windows_.refreshTables();
        core_.refreshHotkeys();
    }
    std::optional<maintResultT> snippetSelfReference(const glossaryT& snippets, std::string_view name,
                                                     std::string_view longForm) override {
        // A long form that does not loop through the snippets gives nullopt. Otherwise the
        // maintenance gets a SnippetSelfReference result carrying the engine's title and message.
        const auto error = engine::checkSnippetCircularity(&snippets, name, longForm);
        if (!error) return std::nullopt;
        return maintResultT{maintCodeT::SnippetSelfReference, error->title, error->message};
    }

private:
    HostCore& core_;
};

// Initializers here use members built earlier in the list: windows_ for trackingHost_,
// trackingHost_ for tracking_ and facts_, and commands_ for producer_. This only works while the
// members are declared in that order.
HostCore::HostCore(const platform::Platform& platform, engine::HookLibrary& library, MessageBoxSink& boxes,
                   CommandRunner* commands, HostWindows* windows, std::unique_ptr<tracking::ClientProcessWatch> watch)
    : platform_(platform),
      library_(library),
      messageBox_(boxes),
      windows_(windows != nullptr ? *windows : noWindows_),
      trackingHost_(std::make_unique<TrackingHost>(*this, windows_)),
      tracking_(tracking::trackingPlatformT::from(platform), context_, currentClientConfig(), library, *trackingHost_,
                &trace_, std::move(watch)),
      facts_(tracking_, platform.windows, *trackingHost_),
      typingSwitches_(currentClientConfig()),
      locks_(platform.keyboard),
      producerHost_(currentClientConfig(), engine_, trace_, platform.messages),
      playbackLibrary_(library),
      commandModules_(platform, commandHost_, commands != nullptr ? commands : &noCommands_),
      commands_(&commandModules_),
      producer_(platform, producerHost_, playbackLibrary_, messageBox_, commands_),
      hook_(engine::HookPlatform::from(platform), engine_, services_) {
    // Only the client, producer, trace and hook library services are known here. Suggestions,
    // decisions and hotkeys are filled in by start and reset by stop.
    services_.client = &facts_;
    services_.producer = &producerPort_;
    services_.trace = &trace_;
    services_.hookLibrary = &library_;
    // Every box of the program ends a running production first.
    messageBox_.setBeforeEachBox([this] { producer_.abortProduction(); });
    // Caps lock, modal dialogs, input hold and input idle waits are all answered by the hook and
    // the windows.
    producerHost_.setCapsLockSource([this] { return hook_.capsLockWasOn(); });
    producerHost_.setModalDialogs([this] { return windows_.modalDialogOpen(); },
                                  [this] { windows_.bringModalDialogToFront(); });
    producerHost_.setKeyboardHold([this](bool on) { windows_.holdUserInput(on); });
    producerHost_.setInputIdleWait([this](platform::WindowId focus, std::chrono::milliseconds timeout) {
        return windows_.waitForInputIdle(focus, timeout);
    });
    // Any change of the current glossary from the relay refreshes the suggestions, the windows and
    // the hotkeys.
    glossaryRelay_.setOnChange([this] { currentGlossaryChanged(); });
    // Rows and histories of a glossary that leaves the active list must not outlive it.
    glossaryRelay_.setOnClosing([this](const glossaryT& glossary) { forgetRowsOf(glossary); });
}

// Every step of stop checks its own object, so it also runs for a core that never started or that
// failed to start.
HostCore::~HostCore() { stop(); }

void HostCore::forgetRowsOf(const glossaryT& glossary) {
    if (suggestions_) suggestions_->glossaryChanged(glossary);
    if (resolution_) resolution_->resumeStack().glossaryChanged(&glossary);
}

void HostCore::setEntryDialogs(EntryDialogs* dialogs) {
    // The dialogs are kept for start, which passes them to the handlers it creates; handlers that
    // already exist get them now.
    entryDialogs_ = dialogs;
    if (api_) api_->setEntryDialogs(dialogs);
}

bool HostCore::start(const hostStartT& start) {
    // A second start while running does nothing and reports success.
    if (running_) return true;
    // Settings messages go to the program's boxes, the key store values to the platform's store.
    setConfigMessageSink([this](messageIconT icon, const std::string& caption, const std::string& text) {
        messageBox_.showMessage(caption, text, boxIcon(icon));
    });
    setConfigKeyStore(&platform_.keyStore);
    // Set before any step that can fail, so stop also removes the hooks after an early return.
    configHooked_ = true;
    if (start.firstUse && !prepareForFirstUse(start.switches)) return false;
    if (!applyConfig(start.switches)) return false;
    // A settings file that cannot be used is told, and replaced by the shipped one where it can be.
    checkSettingsFiles(activeConfig(), configEnvironment().dataFolder);
    readAllOptions();
    // Hotkey short forms are read as the keyboard hook names keys; a plain long form is the
    // parser's single text item.
    setKeyCombinationNormalizer(normalizeKeyCombination);
    setPlainTextTest(isPlainText);

    clientConfigT& clientConfig = currentClientConfig();
    clientConfig.setUp(clientConfigFilesFromActiveConfig());
    clientConfig.disableOwnExecutable(ownExecutableName(platform_.windows));

    // The pool's changes reach the core through glossaryRelay_.
    glossaries_ = std::make_unique<tesGlossariesT>(poolSettingsFrom(activeConfig(), options()), &poolMessages_, nullptr,
                                                   &glossaryRelay_);
    glossaries_->start();
    maintHost_ = std::make_unique<MaintHost>(*this);
    maint_ = std::make_unique<GlossaryMaint>(glossaries_->pool, maintHost_.get());
    api_ = std::make_unique<ProgramApiHandlers>(*this);
    api_->setEntryDialogs(entryDialogs_);
    shortForms_ = std::make_unique<shortFormComputerT>(
        [this] { return glossaries_->special.prefixes(); }, [this] { return glossaries_->special.endings(); },
        [this](const std::string& file) { glossaries_->pool.reload(file); });
    translations_ = std::make_unique<GlossaryTranslations>(*glossaries_);
    // The producer's transform cache reads translations from the glossaries; stop detaches it
    // before the translations go.
    producer_.transformCache().setGlossaries(translations_.get());

    suggestionGlossaries_ = std::make_unique<PoolSuggestionGlossaries>(*glossaries_);
    suggestions_ = std::make_unique<engine::SuggestionEngine>(engine_.context(), *suggestionGlossaries_,
                                                              engine::suggestOptionsFrom(options()));
    suggestions_->setTrace(&trace_);
    continuations_.setSettings(continuationSettingsFrom(options()));
    suggestions_->setContinuations(&continuations_);
    highlights_ = std::make_unique<HighlightedRows>(*suggestions_);

    // Long forms resolve against the special glossaries, with dates in the user's LC_TIME locale.
    dateLocale_ = std::make_unique<dates::DateLocale>();
    // A date clock set on the core takes the place of the system clock.
    dateTokens_ = std::make_unique<dates::DateTimeTokens>(dateClock_ != nullptr ? *dateClock_ : systemClock_,
                                                          *dateLocale_);
    resolveSources_ = std::make_unique<engine::PoolSources>(
        *glossaries_,
        [this](const std::string& message) { reportPickFailure(message); },
        [this](const glossaryT& changed) { forgetRowsOf(changed); });
    resolveSources_->setWindowSource([this] { return pickableWindows(platform_.windows); });
    resolution_ = std::make_unique<engine::LongFormResolution>(*resolveSources_, *dateTokens_);
    // A reload or a close of any glossary frees its entries: the rests stopped in them are forgotten.
    pairCollectionT::setClearHook([this](const pairCollectionT& entries) {
        if (resolution_) resolution_->resumeStack().entriesReleased(entries);
    });
    pickItems_ = std::make_unique<engine::PickItems>(*resolveSources_, *resolveSources_,
                                                     resolution_->snippetLoopGlossary());
    suggestions_->setPickListBuilder(pickItems_.get());
    // The typo glossary and the correctTypos option are read at each call, so reloads and option
    // changes apply without a restart.
    typos_ = std::make_unique<engine::TypoCorrector>(
        [this]() -> const glossaryT* { return glossaries_ ? glossaries_->special.typos() : nullptr; },
        [] { return options().usage.correctTypos; });
    // The expander is built last because it uses the highlights, resolution, typos, typing
    // switches and locks made above.
    expander_ = std::make_unique<engine::Expander>(
        engine_, engine::ExpanderPorts{highlights_.get(), resolution_.get(), typos_.get(), &typingSwitches_, &locks_},
        engine::expanderOptionsFrom(options()));
    // The engine gets the notifying wrapper, not the suggestion engine itself, so the windows
    // redraw after every update.
    notifying_ = std::make_unique<NotifyingSuggestions>(*suggestions_, [this] { suggestionsUpdated(); });
    services_.suggestions = notifying_.get();
    services_.decisions = expander_.get();
    hotkeys_ = std::make_unique<engine::HotkeyGlossary>(
        [this]() -> const glossaryT* { return glossaries_ ? glossaries_->special.hotkeys() : nullptr; }, *expander_);
    services_.hotkeys = hotkeys_.get();
    resumer_.setResumeRequest([this] { expander_->resume(); });

    // The shared client context: what other programs read about the client.
    if (!context_.open(platform_.shared)) {
        messageBox_.showMessage("Tessary Startup", "Tessary initialization failed: (1)" + context_.failureMessage(),
                                MessageIcon::Error);
        stop();
        return false;
    }
    platform_.messages.setHandler([this](const platform::Message& m) { return handleMessage(m); });
    // The hook library is told the main window, the slice delimiter key and the two messages it
    // may post to the core.
    library_.SetTessaryContext(windows_.mainWindow(), facts_.sliceDelimiterVk(), platform::WM_NEXT_SLICE,
                               platform::WM_CLIENT_MAXIMIZE);
    if (hook_.install() != engine::HookInstall::Installed) {
        messageBox_.showMessage("Tessary Startup", "Tessary initialization failed: (2)", MessageIcon::Error);
        stop();
        return false;
    }
    // The hook is enabled and running_ set before tracking starts. The final Foreground
    // reevaluation picks up whatever window is in front now.
    hook_.setEnabled(true);
    running_ = true;
    tracking_.resetClient();
    tracking_.start();
    tracking_.setActive(true);
    tracking_.mouseHook().setEnabled(true);
    windows_.activeGlossariesChanged();
    refreshHotkeys();
    tracking_.reevaluate(tracking::changeTypeT::Foreground);
    return true;
}

void HostCore::stop() {
    // The productivity counters are saved only for a running core. Pick failures still pending are
    // dropped without a box.
    if (running_) flushProductivity();
    if (!pickFailures_.empty()) {
        platform_.messages.killTimer(pickFailureTimerId);
        pickFailures_.clear();
    }
    // The production is ended before the held glossaries are released, so none of them is still in
    // use.
    producer_.abortProduction();
    releaseHeldGlossaries();
    tracking_.mouseHook().setEnabled(false);
    tracking_.setActive(false);
    tracking_.stop();
    hook_.setEnabled(false);
    if (hook_.installed()) hook_.uninstall();
    producer_.abortProduction();
    if (expander_) engine_.resetTypingContext();
    // The engine falls back on its trivial decisions and suggestions before those objects go.
    const engine::EngineServices defaults;
    services_.decisions = defaults.decisions;
    services_.suggestions = defaults.suggestions;
    services_.hotkeys = defaults.hotkeys;
    hotkeys_.reset();
    // An empty key list withdraws the keys that were registered.
    if (hotkeyRegistrar_ != nullptr && !registeredHotkeys_.empty()) hotkeyRegistrar_->registerKeys({});
    registeredHotkeys_.clear();
    notifying_.reset();
    expander_.reset();
    typos_.reset();
    highlights_.reset();
    // The pick list builder is detached before the pick items are destroyed.
    if (suggestions_) suggestions_->setPickListBuilder(nullptr);
    pickItems_.reset();
    pairCollectionT::setClearHook({});
    resolution_.reset();
    // The pick-list glossaries go back to the pool before it stops.
    resolveSources_.reset();
    dateTokens_.reset();
    dateLocale_.reset();
    suggestions_.reset();
    suggestionGlossaries_.reset();
    producer_.transformCache().setGlossaries(nullptr);
    translations_.reset();
    shortForms_.reset();
    api_.reset();
    maint_.reset();
    maintHost_.reset();
    if (glossaries_) glossaries_->stop();
    glossaries_.reset();
    context_.close();
    // Also after a failed start: the queue and the settings must not reach a host that is gone.
    if (configHooked_) {
        // Without a handler, queued messages no longer reach this core.
        platform_.messages.setHandler({});
        setConfigMessageSink({});
        setConfigKeyStore(nullptr);
        configHooked_ = false;
    }
    running_ = false;
}

std::intptr_t HostCore::handleMessage(const platform::Message& message) {
    // The pick-failure timer shows the queued failures.
    if (message.id == platform::WM_TIMER && message.wParam == pickFailureTimerId) {
        showPickFailures();
        return 0;
    }
    if (message.id == platform::WM_TIMER && message.wParam == glossaryReleaseTimerId) {
        // While a production runs the timer is left running, so the release is tried again on its
        // next tick. releaseHeldGlossaries kills the timer.
        if (!producer_.isProducing()) releaseHeldGlossaries();
        return 0;
    }
    // Then tracking, then production get the message; every message the core does not answer
    // returns 0.
    if (auto result = tracking_.handleMessage(message)) return *result;
    if (producer_.handleMessage(message)) return 0;
    return 0;
}

bool HostCore::activateGlossary(const std::string& fileName, bool makeCurrent) {
    if (!glossaries_) return false;
    activeGlossaryListT& active = glossaries_->active;
    // Example: the list is A, B with A current, and C is activated with makeCurrent false. C is
    // appended, and index 0, A, is set current again before the suggestions prepare for it.
    const int previous = active.currentIndex();
    const insertResultT result = active.append(fileName);
    // Any other append result gives false with no notification.
    if (result != insertResultT::Inserted && result != insertResultT::AlreadyListed) return false;
    if (!makeCurrent && previous >= 0) active.setCurrent(previous);
    if (suggestions_) {
        if (const glossaryT* current = active.currentGlossary()) suggestions_->prepare(*current);
    }
    currentGlossaryChanged();
    return true;
}

bool HostCore::makeGlossaryCurrent(std::size_t index) {
    // An index past the end of the list is refused here, before the handler is asked.
    if (!glossaries_ || index >= static_cast<std::size_t>(glossaries_->active.count())) return false;
    // The handler saves the list, records the glossary for the application and calls back
    // currentGlossaryChanged().
    return glossaries_->handler.makeCurrent(static_cast<int>(index));
}

void HostCore::refreshAdvice() {
    if (!suggestions_) return;
    suggestions_->refreshAdvice();
    suggestionsUpdated();
}

// Needs running_, because the expander and glossaries exist only between start and stop. The
// tracking reevaluates last, after the new settings are in place.
void HostCore::applyChangedOptions(bool displaySinglesChanged) {
    if (!running_) return;
    expander_->applyOptions(engine::expanderOptionsFrom(options()));
    glossaries_->applySettings(poolSettingsFrom(activeConfig(), options()), displaySinglesChanged);
    refreshSuggestionSettings();
    windows_.refreshTables();
    refreshAdvice();
    tracking_.reevaluate(tracking::changeTypeT::Options);
}

bool HostCore::expandRow(engine::suggestionTableT table, int row) {
    // Refused while a production runs. The row is highlighted and redrawn first, and the client
    // gets the focus before the expansion, so the produced text goes to the client.
    if (!running_ || !suggestions_ || !expander_ || producer_.isProducing()) return false;
    if (!suggestions_->highlightRow(table, row)) return false;
    suggestionsUpdated();
    const engine::listEntryT* entry = suggestions_->highlightedEntry(table);
    if (entry == nullptr || entry->pair == nullptr) return false;
    tracking_.giveFocusToClient();
    return expander_->expandEntry(true, *entry->pair, entry->kind, entry->flags, entry->glossary);
}

bool HostCore::setClientStationLines(clientKeyIdT key, int lines) {
    if (!running_) return false;
    // A key the client settings refuse changes nothing and does not reevaluate.
    if (!currentClientConfig().setInteger(key, lines)) return false;
    tracking_.reevaluate(tracking::changeTypeT::StationLines);
    return true;
}

void HostCore::currentGlossaryChanged() {
    if (suggestions_) {
        if (const glossaryT* current = glossaries_ ? glossaries_->active.currentGlossary() : nullptr)
            suggestions_->prepare(*current);
        suggestions_->refreshAdvice();
        suggestionsUpdated();
    }
    windows_.activeGlossariesChanged();
    refreshHotkeys();
}

// Adds this run's counters to the saved history and then zeroes them, so a second flush adds
// nothing twice. Example: 100 saved keys plus 20 typed gives 120 saved and 0 counted.
void HostCore::flushProductivity() {
    engine::ProductivityCounters& run = engine_.productivity();
    productivityHistoryT history = options().productivity;
    history.keysTyped += run.keysTyped();
    history.characters += run.charactersObtained();
    setProductivityHistory(history);
    run.reset();
}

void HostCore::refreshHotkeys() {
    if (hotkeyRegistrar_ == nullptr || !hotkeys_) return;
    // Only the keys of hotkeys that fire in the foreground window are held: any other key reaches
    // the window as typed, with its modifiers (a key the program holds is passed on without them).
    std::vector<engine::HotkeyKey> keys;
    // With no hotkey kind active now, the list stays empty and every registered key is withdrawn.
    if (const std::uint8_t kinds = hook_.hotkeyKindsNow(); kinds != 0) {
        std::vector<std::string> names = hotkeys_->keyNames();
        // A name is kept only if its kind bits overlap the kinds active now.
        std::erase_if(names, [&](const std::string& name) { return (hotkeys_->hotkeyKind(name) & kinds) == 0; });
        // Characters are turned into keys with the layout of the current thread.
        const platform::LayoutId layout = platform_.layouts.layoutOfThread(platform_.windows.currentThread());
        keys = engine::hotkeyKeysOf(names, [this, layout](char32_t ch) { return platform_.layouts.keyForChar(layout, ch); });
    }
    // An unchanged list is not registered again.
    if (keys == registeredHotkeys_) return;
    registeredHotkeys_ = std::move(keys);
    hotkeyRegistrar_->registerKeys(registeredHotkeys_);
}

void HostCore::suggestionsUpdated() { windows_.suggestionsUpdated(); }

void HostCore::reportPickFailure(const std::string& message) {
    pickFailures_.push_back(message);
    // If the timer cannot be set, the failures are shown at once.
    if (!platform_.messages.setTimer(pickFailureTimerId, pickFailurePoll)) showPickFailures();
}

void HostCore::showPickFailures() {
    // During a production the timer is set again and the boxes wait. If it cannot be set, the
    // boxes are shown anyway, and each box ends the production first.
    if (producer_.isProducing() && platform_.messages.setTimer(pickFailureTimerId, pickFailurePoll)) return;
    platform_.messages.killTimer(pickFailureTimerId);
    std::vector<std::string> failures;
    // The queue is emptied before any box opens, so failures reported while a box is open start a
    // new queue.
    failures.swap(pickFailures_);
    for (const std::string& failure : failures)
        messageBox_.showMessage(kExpansionAbortedCaption, failure, MessageIcon::Warning);
}

void HostCore::releaseAfterProduction(glossaryT* glossary) {
    heldGlossaries_.push_back(glossary);
    // If the release timer cannot be set, the held glossaries are released at once.
    if (!platform_.messages.setTimer(glossaryReleaseTimerId, pickFailurePoll)) releaseHeldGlossaries();
}

void HostCore::releaseHeldGlossaries() {
    platform_.messages.killTimer(glossaryReleaseTimerId);
    std::vector<glossaryT*> held;
    held.swap(heldGlossaries_);
    // Glossaries still held when the glossaries are already gone are dropped from the list without
    // a release.
    for (glossaryT* glossary : held)
        if (glossaries_) glossaries_->active.pool().release(glossary);
}

void HostCore::clientChanged() {
    // The typing context of the previous client is cleared first, then the suggestion settings are
    // re-read and the tables redrawn.
    engine_.resetTypingContext();
    refreshSuggestionSettings();
    suggestionsUpdated();
    // Settings read again with the client ("Enable hotkeys" among them) decide the registered keys.
    refreshHotkeys();
}

void HostCore::refreshSuggestionSettings() {
    // Continuation settings are updated even before start; the suggestion options only once the
    // engine exists.
    continuations_.setSettings(continuationSettingsFrom(options()));
    if (suggestions_) suggestions_->setOptions(engine::suggestOptionsFrom(options()));
}

}  // namespace tes::host
