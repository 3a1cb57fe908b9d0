#pragma once
// The headless host: the program's engine without windows. It applies the configuration of a user
// folder, opens the special and active glossaries, and joins the typing engine (keyboard hook,
// typing context, expander, suggestion lists), the client configuration and tracking, the hook
// library and the producer, with the main window's message handlers they need. It runs on any
// platform::Platform: the simulated desktop (tes-sim, the scenario tests) and the desktop host.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "engine/DefaultServices.h"
#include "engine/EngineServices.h"
#include "engine/HookLibrary.h"
#include "engine/KeyboardHook.h"
#include "engine/TypingEngine.h"
#include "engine/expand/Expander.h"
#include "engine/continuations/ContinuationExpert.h"
#include "engine/hotkeys/HotkeyGlossary.h"
#include "engine/typos/TypoCorrector.h"
#include "engine/resolve/LongFormResolution.h"
#include "engine/resolve/PickItems.h"
#include "engine/resolve/PoolSources.h"
#include "engine/suggest/SuggestionEngine.h"
#include "glossary/maint/GlossaryMaint.h"
#include "glossary/maint/ShortFormRules.h"
#include "glossary/pool/TesGlossaries.h"
#include "settings/TesConfig.h"
#include "host/core/GlossaryTranslations.h"
#include "host/core/HotkeyGrabs.h"
#include "host/core/HostAdapters.h"
#include "host/core/HostWindows.h"
#include "host/core/MessageBoxes.h"
#include "host/core/ProgramApi.h"
#include "host/tracking/ClientTracking.h"
#include "host/tracking/ClientTrackingFacts.h"
#include "host/tracking/ProcessWatch.h"
#include "host/tracking/SharedClientContext.h"
#include "platform/Platform.h"
#include "production/ProducerCommands.h"
#include "production/Producer.h"
#include "production/Resumer.h"
#include "production/dates/DateClock.h"
#include "production/dates/DateLocale.h"
#include "production/dates/DateTimeTokens.h"

namespace tes::host {

// The configuration the engine starts on: the command-line switches (an empty one takes its
// default; the user folder must hold the settings files and sub-folders). firstUse: the program's
// start (not another main settings file): the user folder is first filled with what it lacks of the
// shipped data.
struct hostStartT {
    commandLineT switches;
    bool firstUse = false;
};

class HostCore {
public:
    // The hook library, the message-box sink and the windows must outlive the host. commands: the
    // long-form commands beyond the producer's own (none when null). windows: the program's windows
    // (none when null). watch: tells when the client's program ends (nothing watched when null).
    HostCore(const platform::Platform& platform, engine::HookLibrary& library, MessageBoxSink& boxes,
             CommandRunner* commands = nullptr, HostWindows* windows = nullptr,
             std::unique_ptr<tracking::ClientProcessWatch> watch = nullptr);
    ~HostCore();
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    // The engine start: configuration, settings, glossaries, suggestions, expander, the shared
    // client context, hooks, the client tracking. False (with the reason shown in a box) when the
    // configuration is invalid, the shared client context cannot be opened or the hook cannot be
    // installed.
    bool start(const hostStartT& start);
    // Where the hotkeys' keys are registered with the desktop (nowhere when null); set before start().
    void setHotkeyRegistrar(HotkeyRegistrar* registrar) { hotkeyRegistrar_ = registrar; }
    // The hotkey glossary or "Enable hotkeys" may have changed: the registered keys follow.
    void refreshHotkeys();
    // Where date and time tokens take "now" from (the system's clock when null); set before start().
    void setDateClock(const dates::DateClock* clock) { dateClock_ = clock; }

    // The engine stop, in the reverse order. Also run by the destructor.
    void stop();
    bool running() const { return running_; }

    // The main window's procedure: the production messages and timers, and the client tracking's
    // notifications. Installed on the platform's queue by start().
    std::intptr_t handleMessage(const platform::Message& message);

    // Opens a glossary into the active list (made current when asked); false when it could not be.
    bool activateGlossary(const std::string& fileName, bool makeCurrent);
    // Makes a glossary of the active list current (the station's glossary table, the API), through the
    // glossary handler: saved to [Active Glossaries] and recorded for the focus application. False
    // when there is no such entry.
    bool makeGlossaryCurrent(std::size_t index);
    // A row of the word or phrase table chosen with the mouse: it is highlighted, the client comes
    // back to the front and the row's entry is expanded in place of the typed word. False when there
    // is no such row or nothing was produced.
    bool expandRow(engine::suggestionTableT table, int row);
    // A line count of the client's station (NbStationLines, Nb...TableLines) chosen by the user:
    // stored for the client, and the station follows it.
    bool setClientStationLines(clientKeyIdT key, int lines);

    engine::TypingEngine& engine() { return engine_; }
    engine::KeyboardHook& hook() { return hook_; }
    engine::SuggestionEngine& suggestions() { return *suggestions_; }
    engine::Expander& expander() { return *expander_; }
    engine::LongFormResolution& resolution() { return *resolution_; }
    // Pick failures wait for the production before the pick to end before they are shown.
    bool pickFailuresPending() const { return !pickFailures_.empty(); }
    tesGlossariesT& glossaries() { return *glossaries_; }
    // The glossary maintenance operations and the API's handlers (while running).
    GlossaryMaint& maint() { return *maint_; }
    ProgramApiHandlers& api() { return *api_; }
    // The entry dialogs the API opens; kept across engine restarts (the handlers are made at each start).
    void setEntryDialogs(EntryDialogs* dialogs);
    // Short forms proposed for new entries by the user's rules (while running).
    shortFormComputerT& shortForms() { return *shortForms_; }
    HostWindows& windows() { return windows_; }
    const platform::Platform& platform() const { return platform_; }
    // The suggestions computed again and shown.
    void refreshAdvice();
    // Settings changed by the user (the options dialog, the glossary toggles): the trigger table is
    // built again, the glossaries are reloaded when what loading gives changed (else only the
    // singles glossary, when displaySinglesChanged), and the suggestions are computed again.
    void applyChangedOptions(bool displaySinglesChanged);
    Producer& producer() { return producer_; }
    tracking::ClientTracking& tracking() { return tracking_; }
    const tracking::SharedClientContext& clientContext() const { return context_; }
    Resumer& resumer() { return resumer_; }
    ProgramMessageBox& messageBox() { return messageBox_; }

private:
    class TrackingHost;
    class NotifyingSuggestions;
    class MaintHost;

    // The commands of long forms act on the program through this (HostCommands.cpp).
    class CommandHostImpl final : public commands::CommandHost {
    public:
        explicit CommandHostImpl(HostCore& core) : core_(core) {}
        std::string userFolder() const override;
        std::vector<commands::activeGlossaryT> activeGlossaries() const override;
        std::optional<std::size_t> currentGlossary() const override;
        bool makeGlossaryCurrent(std::size_t index) override;
        bool loadGlossary(const std::string& path) override;
        bool closeCurrentGlossary() override;
        std::optional<std::string> specialGlossaryPath(commands::specialGlossaryT which) const override;
        std::optional<std::string> editIncludes(const std::string& includeList) override;
        void moveInTables(commands::tableMoveT move) override;
        std::optional<commands::entryRefT> highlightedEntry() const override;
        std::optional<commands::entryRefT> findSnippet(const std::string& name) const override;
        std::optional<commands::entryRefT> findVariable(const std::string& name) const override;
        bool toggle(commands::programModeT mode) override;
        void mainWindow(commands::mainWindowActionT action) override;
        void refreshClient() override;
        void settleLaunchedProcess(platform::ProcessId process) override;
        commands::dialogAnswerT openDialog(const commands::dialogRequestT& request) override;
        commands::formAnswerT showForm(const formT& form) override;
        std::optional<std::string> setVariable(const std::string& glossaryFile, const std::string& name,
                                               const std::string& value) override;
        void holdPrivateVariable(const std::string& name, const std::string& value) override;
        void resume() override;

    private:
        HostCore& core_;
    };

    void clientChanged();
    // The run's productivity counters join the stored history (the engine stop).
    void flushProductivity();
    // A pick list could not be built: the box comes once the production before the pick has ended
    // (never from inside the key that started it).
    void reportPickFailure(const std::string& message);
    void showPickFailures();
    // A glossary changed or leaves the active list: the suggestion rows and stopped rests from it go.
    void forgetRowsOf(const glossaryT& glossary);
    // A glossary taken out of the active list goes back to the pool once no production runs.
    void releaseAfterProduction(glossaryT* glossary);
    void releaseHeldGlossaries();
    void refreshSuggestionSettings();
    void suggestionsUpdated();
    void currentGlossaryChanged();

    platform::Platform platform_;
    engine::HookLibrary& library_;
    ProgramMessageBox messageBox_;
    engine::NoTrace trace_;
    engine::EngineServices services_;
    engine::TypingEngine engine_{services_};
    HostWindows noWindows_;
    HostWindows& windows_;
    std::unique_ptr<TrackingHost> trackingHost_;
    tracking::SharedClientContext context_;
    tracking::ClientTracking tracking_;
    tracking::ClientTrackingFacts facts_;
    std::unique_ptr<NotifyingSuggestions> notifying_;
    PoolMessages poolMessages_{messageBox_};
    GlossaryChangeRelay glossaryRelay_;
    std::unique_ptr<tesGlossariesT> glossaries_;
    std::unique_ptr<MaintHost> maintHost_;
    std::unique_ptr<GlossaryMaint> maint_;
    std::unique_ptr<ProgramApiHandlers> api_;
    EntryDialogs* entryDialogs_ = nullptr;
    std::unique_ptr<shortFormComputerT> shortForms_;
    std::unique_ptr<GlossaryTranslations> translations_;
    std::unique_ptr<PoolSuggestionGlossaries> suggestionGlossaries_;
    engine::ContinuationExpert continuations_;  // the suggestion engine's source of continuation rows
    std::unique_ptr<engine::SuggestionEngine> suggestions_;
    std::unique_ptr<HighlightedRows> highlights_;
    dates::SystemDateClock systemClock_;
    const dates::DateClock* dateClock_ = nullptr;
    std::unique_ptr<dates::DateLocale> dateLocale_;
    std::unique_ptr<dates::DateTimeTokens> dateTokens_;
    std::unique_ptr<engine::PoolSources> resolveSources_;
    std::unique_ptr<engine::LongFormResolution> resolution_;
    std::unique_ptr<engine::PickItems> pickItems_;
    std::vector<std::string> pickFailures_;
    std::vector<glossaryT*> heldGlossaries_;
    static constexpr std::uintptr_t glossaryReleaseTimerId = 0x7A51;
    static constexpr std::uintptr_t pickFailureTimerId = 0x7A50;
    static constexpr std::chrono::milliseconds pickFailurePoll{20};
    ClientTypingSwitches typingSwitches_;
    engine::PlatformKeyboardLocks locks_;
    std::unique_ptr<engine::TypoCorrector> typos_;
    std::unique_ptr<engine::Expander> expander_;
    std::unique_ptr<engine::HotkeyGlossary> hotkeys_;
    HotkeyRegistrar* hotkeyRegistrar_ = nullptr;
    std::vector<engine::HotkeyKey> registeredHotkeys_;
    ProducerHostAdapter producerHost_;
    PlaybackLibraryAdapter playbackLibrary_;
    NoCommands noCommands_;
    CommandHostImpl commandHost_{*this};
    commands::CommandModules commandModules_;
    BasicCommands commands_;
    Producer producer_;
    ProducerPortAdapter producerPort_{producer_};
    engine::KeyboardHook hook_;
    Resumer resumer_;
    bool running_ = false;
    bool configHooked_ = false;  // the settings' message sink and key store are this host's
};

}  // namespace tes::host
