/*
 * Wires a Producer to the simulated desktop through stub and recording collaborators, so that a
 * test can drive a production and then inspect what happened. The fixture constructor builds the
 * text client and points the host's delivery at it. It also routes every posted message through
 * handled_ and onMessage_ before the producer sees it, and installs onKey as the keyboard hook.
 * The producer's input passes through RecordingInjector on its way to the desktop. The hook counts
 * slice delimiters on that injector, so each recorded batch knows how many confirmations came
 * before it. A test calls produce, or startProduction followed by settle, and then reads text(),
 * clientKeys() or the recorders.
 */
#pragma once
// A producer on the simulated desktop, with a keyboard hook that plays the program's part during a
// production (confirming slice delimiters, holding typed keys, Escape), a text client, a host whose
// client configuration the tests set, a hook library on the virtual clock, and recorders of what
// goes out.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/sim/SimDesktop.h"
#include "production/Producer.h"
#include "production/ProducerCommands.h"
#include "production/tests/ClipboardTestSupport.h"

namespace tes::testing {

// A host whose answers are plain public fields that a test sets, and whose side effects only bump
// counters.
class TestProducerHost : public ProducerHost {
public:
    clientDeliveryT delivery;
    producerSettingsT config;
    bool capsWasOn = false;
    bool modal = false;
    int modalFronted = 0;
    int contextResets = 0;
    int idleWaits = 0;
    std::vector<std::uint32_t> traces;

    clientDeliveryT client() const override { return delivery; }
    producerSettingsT settings() const override { return config; }
    bool capsLockWasOn() const override { return capsWasOn; }
    void resetTypingContext() override { ++contextResets; }
    bool modalDialogOpen() const override { return modal; }
    void bringModalDialogToFront() override { ++modalFronted; }
    void waitForInputIdle(platform::WindowId, std::chrono::milliseconds) override { ++idleWaits; }
    // Only the code is kept; the two value arguments are dropped, so count() can tell how many
    // times a code was traced but not with what values.
    void trace(std::uint32_t code, std::uintptr_t, std::intptr_t) override { traces.push_back(code); }
    int count(std::uint32_t code) const {
        int n = 0;
        for (auto c : traces) n += c == code ? 1 : 0;
        return n;
    }
};

class TestPlaybackLibrary : public PlaybackLibrary {
public:
    explicit TestPlaybackLibrary(const platform::Clock& clock) : clock_(clock) {}
    void activateKeyboardHook() override { ++activations; active = true; }
    void suspendKeyboardHook() override { ++suspensions; active = false; }
    void heartbeat() override { last_ = clock_.nowMs(); }
    // The elapsed time is the clock's current time minus the last heartbeat, cut to 32 bits: a
    // heartbeat at 1200 ms read at 1450 ms gives 250. Before any heartbeat, last_ is 0, so the
    // result is the whole virtual time so far.
    std::uint32_t sinceLastHeartbeat() const override { return static_cast<std::uint32_t>(clock_.nowMs() - last_); }

    int activations = 0;
    int suspensions = 0;
    bool active = false;

private:
    const platform::Clock& clock_;
    std::uint64_t last_ = 0;
};

// Records each batch of injected input with the number of delimiters the hook had seen before it.
class RecordingInjector : public platform::InputInjector {
public:
    explicit RecordingInjector(platform::InputInjector& next) : next_(next) {}
    // The batch is recorded and onSend runs even when failAll is set. In that case nothing reaches
    // the desktop and 0 events are reported sent. delimitersSeen is read before forwarding, so
    // delimiters that this very batch makes the hook see are not counted in it.
    std::size_t sendInput(std::span<const platform::InputEvent> events) override {
        batches.push_back({std::vector<platform::InputEvent>(events.begin(), events.end()), delimitersSeen});
        if (onSend) onSend(events);
        if (failAll) return 0;
        return next_.sendInput(events);
    }
    // Passes straight through, so pending input is withdrawn from the desktop's own injector.
    std::vector<platform::InputEvent> withdrawPending(std::uintptr_t extraInfo) override {
        return next_.withdrawPending(extraInfo);
    }
    bool typesAltKeypadCodes() const override { return next_.typesAltKeypadCodes(); }
    struct Batch {
        std::vector<platform::InputEvent> events;
        int delimitersSeenBefore = 0;
    };
    std::vector<Batch> batches;
    int delimitersSeen = 0;
    bool failAll = false;
    // Runs inside sendInput, before the events go on (a desktop that hands them to the hooks at once).
    std::function<void(std::span<const platform::InputEvent>)> onSend;

private:
    platform::InputInjector& next_;
};

// Records the commands that reach the command runner, with the client's text at that moment.
class RecordingCommands : public CommandRunner {
public:
    struct Call {
        std::uint8_t kind;
        std::uint8_t subKind;
        std::optional<std::string> text;
        std::string clientText;
        std::uint64_t time = 0;
    };
    std::function<std::string()> clientText;
    const platform::Clock* clock = nullptr;
    std::vector<Call> calls;
    // Always answers Continue. Without a clientText function the snapshot is an empty string, and
    // without a clock the time is 0.
    commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                       ProductionSteps&) override {
        calls.push_back({kind, subKind, text, clientText ? clientText() : std::string(),
                         clock != nullptr ? clock->nowMs() : 0});
        return commandResultT::Continue;
    }
};

class ProducerFixture {
protected:
    // Runs after every member has been constructed. The message handler and the hook therefore
    // capture a complete fixture through this.
    ProducerFixture() {
        client_ = desk_.createTextClient("/usr/bin/gedit", "GtkWindow", "us");
        desk_.activate(client_.edit);
        host_.delivery.hasClientContext = true;
        host_.delivery.executableName = "gedit";
        host_.delivery.topWindow = client_.top;
        host_.delivery.focusWindow = client_.edit;
        host_.delivery.focusProcess = client_.process;
        host_.delivery.thread = client_.thread;
        // The program's own hook confirms the delimiters unless a test engages the library.
        host_.delivery.applicationFrameHost = true;
        commands_.clientText = [this] { return text(); };
        commands_.clock = &desk_.platform().clock;
        basic_.setNext(&commands_);
        // Each message is recorded, then shown to the test's observer, and only then given to the
        // producer. An observer can therefore change fixture state before the producer acts. The
        // handler always returns 0.
        desk_.platform().messages.setHandler([this](const platform::Message& m) -> std::intptr_t {
            handled_.push_back(m);
            if (onMessage_) onMessage_(m);
            producer_.handleMessage(m);
            return 0;
        });
        hook_ = desk_.platform().keyboard.installHook([this](const platform::KeyEvent& e) { return onKey(e); });
    }

    // The program's hook during a production.
    platform::HookResult onKey(const platform::KeyEvent& e) {
        // Outside a production, every key reaches the client untouched.
        if (!producer_.isProducing()) return platform::HookResult::Pass;
        // Only keys the producer itself injected count as playback. They refresh the library's
        // heartbeat, as the real hook would.
        if (producer_.isPlaying() && e.extraInfo == producerextra::Produced) {
            library_.heartbeat();
            // The delimiter is counted even when it is lost or held. Lost delimiters are checked
            // before held ones, so with both set a delimiter is lost first.
            if (e.vk == host_.config.sliceDelimiterVk) {
                ++injector_.delimitersSeen;
                if (delimitersToLose_ > 0) {
                    --delimitersToLose_;
                    return platform::HookResult::Swallow;
                }
                if (holdConfirmations_) {
                    ++heldConfirmations_;
                    return platform::HookResult::Swallow;
                }
                desk_.platform().messages.post({platform::WM_NEXT_SLICE, 0, 0});
                // A confirmed delimiter reaches the client only when the hook library is engaged;
                // otherwise the program's hook swallows it.
                return producer_.hookLibraryEngaged() ? platform::HookResult::Deliver : platform::HookResult::Swallow;
            }
            return platform::HookResult::Deliver;
        }
        // Escape aborts only when pressed by the user: an Escape the producer plays is handled as
        // playback above.
        if (e.isKeyDown() && e.vk == platform::vk::Escape) {
            desk_.platform().messages.post({platform::WM_ABORT_PRODUCTION, 0, 0});
            return platform::HookResult::Swallow;
        }
        // The user's other keys are kept back for the producer. Bit 0 of the flags marks an
        // extended key and bit 1 a key-up, so an extended key released gives 3.
        producer_.recordTypedKey(e.vk, e.scanCode, (e.isExtended() ? 1u : 0u) | (e.isKeyUp() ? 2u : 0u));
        return platform::HookResult::Swallow;
    }

    void releaseHeldConfirmations() {
        // Holding is turned off before posting, so delimiters seen afterwards are confirmed at
        // once. Each held delimiter gets one WM_NEXT_SLICE.
        holdConfirmations_ = false;
        for (; heldConfirmations_ > 0; --heldConfirmations_)
            desk_.platform().messages.post({platform::WM_NEXT_SLICE, 0, 0});
    }

    // Runs a production to its end (pauses included).
    void produce(int erase, std::string_view longForm) {
        producer_.startProduction(erase, longForm);
        settle();
    }
    void settle() {
        desk_.runUntilIdle();
        // After the desktop is idle, virtual time moves on in 50 ms steps, at most 200 of them (10
        // s), until the production ends. If it has not ended by then, settle returns anyway.
        for (int i = 0; i < 200 && producer_.isProducing(); ++i) desk_.advance(std::chrono::milliseconds(50));
    }

    std::string text() { return desk_.editBox(client_.edit)->textUtf8(); }
    void setText(std::string_view utf8) { desk_.editBox(client_.edit)->setTextUtf8(utf8); }
    std::string clipboardText() { return desk_.clipboard().textUtf8(); }
    const std::vector<platform::KeyEvent>& clientKeys() { return desk_.keysReceived(client_.edit); }
    int keyDownsOf(std::uint32_t vk) {
        int n = 0;
        // Counts key-downs only, so a full press and release of a key counts once.
        for (const auto& e : clientKeys()) n += (e.vk == vk && e.isKeyDown()) ? 1 : 0;
        return n;
    }

    platform::sim::SimDesktop desk_;
    platform::sim::SimClient client_;
    // The platform below uses this injector in place of the desktop's own input, so everything the
    // producer sends is recorded.
    RecordingInjector injector_{desk_.platform().input};
    platform::Platform platform_{desk_.platform().keyboard, desk_.platform().layouts, injector_,
                                 desk_.platform().windows,  desk_.platform().messages, desk_.platform().clock,
                                 desk_.platform().clipboard, desk_.platform().processes, desk_.platform().shared,
                                 desk_.platform().keyStore};
    TestProducerHost host_;
    TestPlaybackLibrary library_{desk_.platform().clock};
    RecordingDisplay display_;
    RecordingCommands commands_;
    BasicCommands basic_;
    // Members are built in declaration order, so the producer must come after every object it
    // references.
    Producer producer_{platform_, host_, library_, display_, basic_};
    platform::HookId hook_ = 0;
    std::vector<platform::Message> handled_;
    std::function<void(const platform::Message&)> onMessage_;
    // The number of coming delimiters the hook swallows without confirming them.
    int delimitersToLose_ = 0;
    // While set, delimiters are swallowed and counted in heldConfirmations_ until
    // releaseHeldConfirmations posts their confirmations.
    bool holdConfirmations_ = false;
    int heldConfirmations_ = 0;
};

}  // namespace tes::testing
