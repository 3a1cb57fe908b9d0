#pragma once
// The producer: delivers an expansion to the client as a message-driven state machine of the main
// window. A production (a number of characters to erase and a long form) becomes steps on the
// posting stack, run one per next-step message, strictly in order; input collected by the steps is
// delivered in slices before any step that is not input runs; keys the user types meanwhile are held
// and replayed at the end, or dropped when Escape aborts the production.
//
// Every next-step message and pause carries the production it belongs to, so that a production
// started while another one (or its playback) is still under way never runs two chains of steps.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "production/ClipboardAccess.h"
#include "production/MessageDisplay.h"
#include "production/Playback.h"
#include "production/Posting.h"
#include "production/ProducerServices.h"
#include "production/TransformCache.h"

namespace tes {

inline constexpr std::string_view kModalDialogPreventsExpansion =
    "An open Tessary modal dialog prevents expansion to be produced.";
inline constexpr std::string_view kPlaybackStalled =
    "The application did not take the keystrokes of the expansion in time.";
inline constexpr std::string_view kInjectionFailed =
    "The keystrokes of the expansion could not be sent to the application.";
inline constexpr std::string_view kClipboardWriteFailed = "Failed to write to the clipboard.";

inline constexpr std::string_view kOutsideCannotLaunch =
    "This long form did not come from your glossaries: it cannot launch programs.";
// A translation comes from a glossary of the user's, but it is played from the clipboard, which any
// program may change meanwhile.
inline constexpr std::string_view kTranslationCannotLaunch =
    "A translation is played from the clipboard, which other programs can change: it cannot launch programs.";

// Where a long form comes from: the user's own glossaries, or another program (the client API's
// Expand, the clipboard), whose long forms never launch programs.
enum class productionOriginT { Glossary, Outside };

class Producer final : public ProductionSteps, private StepFailure {
public:
    // display: the program's message-box routine. commands: the long-form commands that are not
    // input (NoCommands runs none).
    Producer(const platform::Platform& platform, ProducerHost& host, PlaybackLibrary& library,
             MessageDisplay& display, CommandRunner& commands);
    ~Producer() override;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;

    // --- operations of the rest of the program (main thread)

    // Aborts a running playback, begins the production and posts the first step.
    void startProduction(int eraseCount, std::string_view longForm,
                         productionOriginT origin = productionOriginT::Glossary);
    // Runs the action once when the running production ends normally, before the typed-ahead keys
    // are replayed (at once when no production runs).
    void registerEndAction(std::function<void()> action);
    bool isProducing() const { return producing_; }
    bool isPlaying() const { return playback_.isPlaying(); }
    bool hookLibraryEngaged() const { return playback_.hookLibraryEngaged(); }
    // A key the user typed during the production (flags: 1 extended, 2 key up).
    void recordTypedKey(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags);
    // The keys typed during a production go out again after it and come back through the hook some
    // time later; a key the user types before all of them are back is held and goes out after them
    // (false: no replay is on its way).
    bool holdBehindReplay(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags);
    // One key of the replay has been through the hook.
    void replayedKeySeen();
    // A hotkey fired with Control held.
    void controlWasHeld() { playback_.requestControlRestore(); }
    void requestAbort();
    void reportSliceDelivered();

    // Ends a running production without replaying the typed-ahead keys: Escape, and the routine that
    // every message box of the program calls first.
    void abortProduction();

    // The main window's production messages (0x801B, 0x801C, 0x801D) and timers 1 and 3; false for
    // any other message.
    bool handleMessage(const platform::Message& message);

    // --- ProductionSteps (the command steps)
    void pushStep(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text) override;
    void postNextStep() override { postNextStep(productionId_); }
    void appendCodePoint(char32_t codePoint) override { playback_.appendCodePoint(codePoint); }
    commandResultT pause(std::chrono::milliseconds duration) override;
    commandResultT fail(std::string_view message) override;
    commandResultT report(std::string_view message) override;
    clientDeliveryT client() const override { return host_.client(); }
    producerSettingsT settings() const override { return host_.settings(); }

    // --- inspection (tests, the headless host)
    const postingStackT& postingStack() const { return posting_.stack(); }
    const std::vector<platform::InputEvent>& typedAhead() const { return typedAhead_; }
    const Playback& playback() const { return playback_; }
    ClipboardAccess& clipboardAccess() { return clipboard_; }
    TransformCache& transformCache() { return cache_; }
    std::uintptr_t productionId() const { return productionId_; }

private:
    // Every message the producer shows goes through here: the production ends and the keys typed
    // meanwhile are dropped before the box opens.
    class Display final : public MessageDisplay {
    public:
        explicit Display(Producer& producer, MessageDisplay& routine) : producer_(producer), routine_(routine) {}
        void showMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
        // The same box, but the production survives it (the program's routine asks for the end of a
        // running production before every box: that one request is let pass).
        void showContinuing(std::string_view caption, std::string_view text, MessageIcon icon);
        std::uint64_t shown() const { return shown_; }

    private:
        Producer& producer_;
        MessageDisplay& routine_;
        std::uint64_t shown_ = 0;
    };

    void postNextStep(std::uintptr_t production);
    bool stillCurrent(std::uintptr_t production) const { return producing_ && productionId_ == production; }
    void nextStep();
    void executeStep(postedKeyT step);
    stepResultT runHandler(const postedKeyT& step);
    void endProduction();
    void replay(const std::vector<platform::InputEvent>& keys);
    void holdUnsentReplay();
    // The keys held behind a replay follow it: after the running production, or now.
    void releaseBehindReplay();
    void onPauseTimer();
    void onPlaybackFailure(playbackFailureT failure);
    typingTargetT targetFor(const clientDeliveryT& client) const;
    static bool engagesHookLibrary(const clientDeliveryT& client) {
        return !client.applicationFrameHost && !client.packagedApplication;
    }
    bool postsFirst(std::uint8_t kind, const producerSettingsT& settings) const;

    // StepFailure
    void failStep(std::string_view message) override;
    bool stillProducing() const override { return producing_; }

    platform::Platform platform_;
    ProducerHost& host_;
    CommandRunner& commands_;
    Display display_;
    ClipboardAccess clipboard_;
    TransformCache cache_;
    Playback playback_;
    Posting posting_;

    bool producing_ = false;
    std::uintptr_t productionId_ = 0;
    std::uintptr_t pauseProduction_ = 0;  // the production timer 3 pauses
    std::vector<platform::InputEvent> typedAhead_;
    std::size_t replayOnItsWay_ = 0;  // keys of the replay not yet back through the hook
    std::vector<platform::InputEvent> behindReplay_;
    std::uint64_t replaySentAt_ = 0;
    std::function<void()> endAction_;
    std::uint64_t startedAt_ = 0;
    std::uint64_t shownAtStepStart_ = 0;
    bool boxKeepsProduction_ = false;  // the next abort request is the box routine's, for a report
};

}  // namespace tes
