#pragma once
// The small adapters that join the parts of the headless host: the producer as the keyboard hook
// sees it, the rest of the program as the producer sees it, the hook library's playback calls, the
// glossaries and highlighted rows as the suggestion engine and the expander see them, and the
// glossary pool's message boxes.
#include "engine/EngineServices.h"
#include "engine/HookLibrary.h"
#include "engine/TypingEngine.h"
#include "engine/expand/ExpanderPorts.h"
#include "engine/suggest/SuggestionEngine.h"
#include "glossary/pool/TesGlossaries.h"
#include "host/clientcfg/ClientConfig.h"
#include "host/core/MessageBoxes.h"
#include "production/Producer.h"

namespace tes::host {

class ProducerPortAdapter final : public engine::ProducerPort {
public:
    explicit ProducerPortAdapter(Producer& producer) : producer_(producer) {}
    bool isProducing() const override { return producer_.isProducing(); }
    bool isPlaying() const override { return producer_.isPlaying(); }
    bool hookLibraryEngaged() const override { return producer_.hookLibraryEngaged(); }
    void recordTypedKey(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) override {
        producer_.recordTypedKey(vk, scanCode, flags);
    }
    bool holdBehindReplay(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) override {
        return producer_.holdBehindReplay(vk, scanCode, flags);
    }
    void replayedKeySeen() override { producer_.replayedKeySeen(); }
    void startProduction(int backspaces, std::string_view text) override { producer_.startProduction(backspaces, text); }
    void startOutsideProduction(int backspaces, std::string_view text) override {
        producer_.startProduction(backspaces, text, productionOriginT::Outside);
    }
    void controlWasHeld() override { producer_.controlWasHeld(); }
    void deferUntilProductionEnds(std::function<void()> action) override {
        producer_.registerEndAction(std::move(action));
    }

private:
    Producer& producer_;
};

class PlaybackLibraryAdapter final : public PlaybackLibrary {
public:
    explicit PlaybackLibraryAdapter(engine::HookLibrary& library) : library_(library) {}
    void activateKeyboardHook() override { library_.ActivateKeyboardHook(); }
    void suspendKeyboardHook() override { library_.SuspendKeyboardHook(); }
    void heartbeat() override { library_.Heartbeat(); }
    std::uint32_t sinceLastHeartbeat() const override { return library_.SinceLastHeartbeat(); }

private:
    engine::HookLibrary& library_;
};

// How the current client takes text (defaults without a client).
clientDeliveryT clientDeliveryFrom(const clientConfigT& config);

// What the producer asks of the program. The keyboard hook is set once it exists.
class ProducerHostAdapter final : public ProducerHost {
public:
    ProducerHostAdapter(const clientConfigT& config, engine::TypingEngine& engine, engine::TraceSink& trace,
                        platform::MessageQueue& messages)
        : config_(config), engine_(engine), trace_(trace), messages_(messages) {}
    void setCapsLockSource(std::function<bool()> source) { capsLock_ = std::move(source); }
    void setModalDialogs(std::function<bool()> open, std::function<void()> toFront) {
        modalOpen_ = std::move(open);
        modalToFront_ = std::move(toFront);
    }
    void setKeyboardHold(std::function<void(bool)> hold) { hold_ = std::move(hold); }
    // A desktop that can tell when a client has handled its input; false: it cannot.
    void setInputIdleWait(std::function<bool(platform::WindowId, std::chrono::milliseconds)> wait) {
        idleWait_ = std::move(wait);
    }

    clientDeliveryT client() const override { return clientDeliveryFrom(config_); }
    producerSettingsT settings() const override;
    bool capsLockWasOn() const override { return capsLock_ && capsLock_(); }
    void resetTypingContext() override { engine_.resetTypingContext(); }
    bool modalDialogOpen() const override { return modalOpen_ && modalOpen_(); }
    void bringModalDialogToFront() override {
        if (modalToFront_) modalToFront_();
    }
    // Where the desktop cannot tell, the program's queue is worked off.
    void waitForInputIdle(platform::WindowId focusWindow, std::chrono::milliseconds timeout) override {
        if (!idleWait_ || !idleWait_(focusWindow, timeout)) messages_.dispatchFor(std::chrono::milliseconds(0));
    }
    void trace(std::uint32_t code, std::uintptr_t w, std::intptr_t l) override { trace_.emit(code, w, l); }
    void tokenPlayed(const keySequenceT& token) override { engine_.productivity().countToken(token); }
    void backspacesPlayed(int count) override { engine_.productivity().subtractCharacters(count); }
    void holdKeyboard(bool on) override {
        if (hold_) hold_(on);
    }

private:
    const clientConfigT& config_;
    engine::TypingEngine& engine_;
    engine::TraceSink& trace_;
    platform::MessageQueue& messages_;
    std::function<bool()> capsLock_;
    std::function<bool()> modalOpen_;
    std::function<void()> modalToFront_;
    std::function<void(bool)> hold_;
    std::function<bool(platform::WindowId, std::chrono::milliseconds)> idleWait_;
};

// The current glossary of the active list and the singles glossary.
class PoolSuggestionGlossaries final : public engine::SuggestionGlossaries {
public:
    explicit PoolSuggestionGlossaries(const tesGlossariesT& glossaries) : glossaries_(glossaries) {}
    const glossaryT* currentGlossary() const override { return glossaries_.active.currentGlossary(); }
    const glossaryT* singlesGlossary() const override { return glossaries_.special.singles(); }

private:
    const tesGlossariesT& glossaries_;
};

class HighlightedRows final : public engine::HighlightedSuggestions {
public:
    explicit HighlightedRows(const engine::SuggestionEngine& suggestions) : suggestions_(suggestions) {}
    std::optional<engine::HighlightedEntry> highlighted(engine::SuggestionTable table) const override;

private:
    const engine::SuggestionEngine& suggestions_;
};

class ClientTypingSwitches final : public engine::ClientTypingOptions {
public:
    explicit ClientTypingSwitches(const clientConfigT& config) : config_(config) {}
    bool enableSpacing() const override { return !config_.hasClient() || config_.enableSpacing(); }
    bool enableCaps() const override { return !config_.hasClient() || config_.enableCaps(); }

private:
    const clientConfigT& config_;
};

// The glossary pool's messages, its Yes/No questions and its start-up window in the program's boxes.
class PoolMessages final : public glossaryPoolUiT {
public:
    explicit PoolMessages(ProgramMessageBox& boxes) : boxes_(boxes) {}
    void showError(const glossaryMessageT& message) override;
    bool askYesNo(const glossaryMessageT& message) override;
    void showWarning(const glossaryMessageT& message) override;
    void showStartupWindow(std::string_view text) override { boxes_.showStartupWindow(text); }
    void setStartupText(std::string_view text) override { boxes_.showStartupWindow(text); }
    void hideStartupWindow() override { boxes_.hideStartupWindow(); }

private:
    ProgramMessageBox& boxes_;
};

// The current glossary changed: the suggestions follow it.
class GlossaryChangeRelay final : public glossaryHandlerHostT {
public:
    void setOnChange(std::function<void()> action) { onChange_ = std::move(action); }
    void setOnClosing(std::function<void(const glossaryT&)> action) { onClosing_ = std::move(action); }
    void recordClientGlossary(const std::string& fileName) override { currentClientConfig().setGlossary(fileName); }
    void currentGlossaryChanged() override {
        if (onChange_) onChange_();
    }
    void glossaryClosing(const glossaryT& glossary) override {
        if (onClosing_) onClosing_(glossary);
    }

private:
    std::function<void()> onChange_;
    std::function<void(const glossaryT&)> onClosing_;
};

}  // namespace tes::host
