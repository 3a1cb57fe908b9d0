#include "host/core/HostCore.h"

#include "engine/expand/ExpanderOptions.h"
#include "engine/suggest/SuggestOptions.h"
#include "host/config/ConfigMessages.h"
#include "host/config/KeyStore.h"
#include "host/config/TesConfig.h"
#include "host/config/TesOptions.h"

namespace tes::host {

namespace {

MessageIcon boxIcon(messageIconT icon) { return icon == messageIconT::Error ? MessageIcon::Error : MessageIcon::Warning; }

}  // namespace

HostCore::HostCore(const platform::Platform& platform, engine::HookLibrary& library, MessageBoxSink& boxes,
                   CommandRunner* commands)
    : platform_(platform),
      library_(library),
      messageBox_(boxes),
      tracker_(platform.windows, currentClientConfig()),
      typingSwitches_(currentClientConfig()),
      locks_(platform.keyboard),
      producerHost_(tracker_, engine_, trace_, platform.messages),
      playbackLibrary_(library),
      commands_(commands != nullptr ? commands : &noCommands_),
      producer_(platform, producerHost_, playbackLibrary_, messageBox_, commands_),
      hook_(engine::HookPlatform::from(platform), engine_, services_) {
    services_.client = &tracker_;
    services_.producer = &producerPort_;
    services_.trace = &trace_;
    services_.hookLibrary = &library_;
    // Every box of the program ends a running production first.
    messageBox_.setBeforeEachBox([this] { producer_.abortProduction(); });
    producerHost_.setCapsLockSource([this] { return hook_.capsLockWasOn(); });
    tracker_.setOnClientChange([this] { clientChanged(); });
    glossaryRelay_.setOnChange([this] {
        if (suggestions_) suggestions_->refreshAdvice();
    });
}

HostCore::~HostCore() { stop(); }

bool HostCore::start(const hostStartT& start) {
    if (running_) return true;
    // Settings messages go to the program's boxes, the key store values to the platform's store.
    setConfigMessageSink([this](messageIconT icon, const std::string& caption, const std::string& text) {
        messageBox_.showMessage(caption, text, boxIcon(icon));
    });
    setConfigKeyStore(&platform_.keyStore);
    commandLineT switches;
    switches.userFolder = start.userFolder;
    if (!applyConfig(switches)) return false;
    readAllOptions();

    clientConfigT& clientConfig = currentClientConfig();
    clientConfig.setUp(clientConfigFilesFromActiveConfig());
    clientConfig.disableOwnExecutable(ownExecutableName(platform_.windows));

    glossaries_ = std::make_unique<tesGlossariesT>(poolSettingsFrom(activeConfig(), options()), &poolMessages_, nullptr,
                                                   &glossaryRelay_);
    glossaries_->start();

    suggestionGlossaries_ = std::make_unique<PoolSuggestionGlossaries>(*glossaries_);
    suggestions_ = std::make_unique<engine::SuggestionEngine>(engine_.context(), *suggestionGlossaries_,
                                                              engine::suggestOptionsFrom(options()));
    suggestions_->setTrace(&trace_);
    highlights_ = std::make_unique<HighlightedRows>(*suggestions_);
    expander_ = std::make_unique<engine::Expander>(
        engine_, engine::ExpanderPorts{highlights_.get(), nullptr, nullptr, &typingSwitches_, &locks_},
        engine::expanderOptionsFrom(options()));
    services_.suggestions = suggestions_.get();
    services_.decisions = expander_.get();
    resumer_.setResumeRequest([this] { expander_->resume(); });

    platform_.messages.setHandler([this](const platform::Message& m) { return handleMessage(m); });
    library_.SetTessaryContext(tracker_.mainWindow(), tracker_.sliceDelimiterVk(), platform::WM_NEXT_SLICE,
                               platform::WM_CLIENT_MAXIMIZE);
    if (hook_.install() != engine::HookInstall::Installed) {
        messageBox_.showMessage("Tessary Startup", "Tessary initialization failed: (2)", MessageIcon::Error);
        stop();
        return false;
    }
    hook_.setEnabled(true);
    running_ = true;
    tracker_.reevaluate();
    return true;
}

void HostCore::stop() {
    hook_.setEnabled(false);
    if (hook_.installed()) hook_.uninstall();
    producer_.abortProduction();
    if (expander_) engine_.resetTypingContext();
    // The engine falls back on its trivial decisions and suggestions before those objects go.
    const engine::EngineServices defaults;
    services_.decisions = defaults.decisions;
    services_.suggestions = defaults.suggestions;
    expander_.reset();
    highlights_.reset();
    suggestions_.reset();
    suggestionGlossaries_.reset();
    if (glossaries_) glossaries_->stop();
    glossaries_.reset();
    if (running_) {
        platform_.messages.setHandler({});
        setConfigMessageSink({});
        setConfigKeyStore(nullptr);
    }
    running_ = false;
}

std::intptr_t HostCore::handleMessage(const platform::Message& message) {
    if (producer_.handleMessage(message)) return 0;
    switch (message.id) {
        case platform::WM_CLIENT_FOCUS:
        case platform::WM_FOREGROUND_CHANGED:
        case platform::WM_MOUSE_RELEASED:
            // While a production runs the client stays the one it was started for.
            if (!producer_.isProducing()) tracker_.reevaluate();
            return 0;
        case platform::WM_CLIENT_DESTROYED:
            tracker_.windowGone(static_cast<platform::WindowId>(message.wParam));
            return 0;
        case platform::WM_CLIENT_THREAD_ENDED:
            if (static_cast<platform::ThreadId>(message.wParam) == tracker_.clientThread())
                tracker_.windowGone(tracker_.clientWindow());
            return 0;
        default: return 0;
    }
}

bool HostCore::activateGlossary(const std::string& fileName, bool makeCurrent) {
    if (!glossaries_) return false;
    activeGlossaryListT& active = glossaries_->active;
    const int previous = active.currentIndex();
    const insertResultT result = active.append(fileName);
    if (result != insertResultT::Inserted && result != insertResultT::AlreadyListed) return false;
    if (!makeCurrent && previous >= 0) active.setCurrent(previous);
    if (suggestions_) {
        if (const glossaryT* current = active.currentGlossary()) suggestions_->prepare(*current);
        suggestions_->refreshAdvice();
    }
    return true;
}

void HostCore::clientChanged() {
    engine_.resetTypingContext();
    refreshSuggestionSettings();
}

void HostCore::refreshSuggestionSettings() {
    if (suggestions_) suggestions_->setOptions(engine::suggestOptionsFrom(options()));
}

}  // namespace tes::host
