#include "production/Producer.h"

#include <algorithm>

#include "base/Text.h"
#include "production/ClientMethods.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes {

using platform::Message;

namespace {

int millisecondsOf(const std::optional<std::string>& text) {
    int value = 0;
    if (!text || !parseArgumentInt(*text, value) || value < 0) return 0;
    return value;
}

}  // namespace

void Producer::Display::showMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
    ++shown_;
    producer_.abortProduction();
    routine_.showMessage(caption, text, icon);
}

void Producer::Display::showContinuing(std::string_view caption, std::string_view text, MessageIcon icon) {
    ++shown_;
    producer_.boxKeepsProduction_ = true;
    routine_.showMessage(caption, text, icon);
    producer_.boxKeepsProduction_ = false;
}

Producer::Producer(const platform::Platform& platform, ProducerHost& host, PlaybackLibrary& library,
                   MessageDisplay& display, CommandRunner& commands)
    : platform_(platform),
      host_(host),
      commands_(commands),
      display_(*this, display),
      clipboard_(platform.clipboard, platform.messages, display_),
      cache_(clipboard_),
      playback_(Playback::Services{platform.input, platform.keyboard, platform.layouts, platform.messages, library, host}),
      posting_(Posting::Services{playback_, clipboard_, cache_, platform.windows, platform.layouts, platform.messages,
                                 platform.clock, platform.processes, display_, host, *this}) {
    playback_.setFailureHandler([this](playbackFailureT failure) { onPlaybackFailure(failure); });
}

Producer::~Producer() {
    platform_.messages.killTimer(producertimer::Pause);
    platform_.messages.killTimer(producertimer::Watchdog);
}

// ------------------------------------------------------------------------------ start and steps

void Producer::startProduction(int eraseCount, std::string_view longForm, productionOriginT origin) {
    if (playback_.isPlaying()) playback_.abort();
    platform_.messages.killTimer(producertimer::Pause);
    pauseProduction_ = 0;
    startedAt_ = platform_.clock.nowMs();
    if (!producing_) host_.holdKeyboard(true);
    producing_ = true;
    ++productionId_;
    posting_.stack().clear();
    typedAhead_.clear();
    endAction_ = nullptr;
    // Nothing of an earlier production may go out with this one.
    playback_.clearInput();
    holdUnsentReplay();
    cache_.discard();
    clipboard_.forgetPasteDirective();

    posting_.stack().push({PLAY_EXPANSION_KEY, 0, std::string(longForm), origin == productionOriginT::Outside});
    if (eraseCount > 0) posting_.stack().push({PLAY_BACKSPACES_KEY, 0, std::to_string(eraseCount), false});
    postNextStep(productionId_);
}

void Producer::registerEndAction(std::function<void()> action) {
    if (!producing_) {
        if (action) action();
        return;
    }
    endAction_ = std::move(action);
}

void Producer::pushStep(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text) {
    if (!producing_) return;
    posting_.stack().push({kind, subKind, std::move(text), false});
}

void Producer::postNextStep(std::uintptr_t production) {
    platform_.messages.post({platform::WM_NEXT_STEP, production, 0});
}

void Producer::requestAbort() { platform_.messages.post({platform::WM_ABORT_PRODUCTION, 0, 0}); }

void Producer::reportSliceDelivered() { platform_.messages.post({platform::WM_NEXT_SLICE, 0, 0}); }

namespace {

constexpr std::uint64_t kReplayDeadlineMs = 3000;

platform::InputEvent replayedKey(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) {
    return platform::InputEvent{static_cast<std::uint16_t>(vk), static_cast<std::uint16_t>(scanCode),
                                flags & (platform::keyeventf::ExtendedKey | platform::keyeventf::KeyUp), 0,
                                producerextra::Replayed};
}

}  // namespace

void Producer::recordTypedKey(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) {
    if (producing_) typedAhead_.push_back(replayedKey(vk, scanCode, flags));
}

bool Producer::holdBehindReplay(std::uint32_t vk, std::uint32_t scanCode, std::uint32_t flags) {
    // A replay that has not come back by now never will (the hook was off meanwhile): what waited
    // behind it goes now, and this key behind that.
    if (replayOnItsWay_ > 0 && platform_.clock.nowMs() - replaySentAt_ > kReplayDeadlineMs) {
        replayOnItsWay_ = 0;
        releaseBehindReplay();
    }
    if (replayOnItsWay_ == 0) return false;
    behindReplay_.push_back(replayedKey(vk, scanCode, flags));
    return true;
}

void Producer::replayedKeySeen() {
    if (replayOnItsWay_ == 0 || --replayOnItsWay_ > 0) return;
    releaseBehindReplay();
}

void Producer::releaseBehindReplay() {
    std::vector<platform::InputEvent> behind = std::move(behindReplay_);
    behindReplay_.clear();
    // A replayed key began a production: the held keys follow the rest of the replay after it.
    if (producing_) {
        typedAhead_.insert(typedAhead_.end(), behind.begin(), behind.end());
    } else {
        replay(behind);
    }
}

void Producer::holdUnsentReplay() {
    // Keys of a replay the desktop has not taken yet would reach the client after this production's
    // first keys (and be taken back as keys typed during it): they wait behind the rest of the
    // replay instead, as keys typed before those the user types now.
    std::vector<platform::InputEvent> unsent = platform_.input.withdrawPending(producerextra::Replayed);
    if (unsent.empty()) return;
    behindReplay_.insert(behindReplay_.begin(), unsent.begin(), unsent.end());
    replayOnItsWay_ -= std::min(replayOnItsWay_, unsent.size());
    if (replayOnItsWay_ == 0) releaseBehindReplay();
}

void Producer::replay(const std::vector<platform::InputEvent>& keys) {
    if (keys.empty()) return;
    // Counted before they go: a desktop may hand them to the hooks at once.
    replayOnItsWay_ += keys.size();
    replaySentAt_ = platform_.clock.nowMs();
    const std::size_t refused = keys.size() - platform_.input.sendInput(keys);
    replayOnItsWay_ -= std::min(replayOnItsWay_, refused);
}

bool Producer::handleMessage(const Message& message) {
    switch (message.id) {
        case platform::WM_NEXT_STEP:
            // A step message of another production (one that ended or was replaced) does nothing.
            if (stillCurrent(message.wParam)) nextStep();
            return true;
        case platform::WM_NEXT_SLICE: playback_.onNextSlice(message); return true;
        case platform::WM_ABORT_PRODUCTION: abortProduction(); return true;
        case platform::WM_TIMER:
            if (message.wParam == producertimer::Watchdog) {
                playback_.onWatchdog();
                return true;
            }
            if (message.wParam == producertimer::Pause) {
                onPauseTimer();
                return true;
            }
            return false;
        default: return false;
    }
}

void Producer::nextStep() {
    if (!producing_) return;
    std::optional<postedKeyT> step = posting_.stack().pop();
    executeStep(step ? std::move(*step) : postedKeyT{END_OF_PRODUCTION_KEY, 0, std::nullopt, false});
}

typingTargetT Producer::targetFor(const clientDeliveryT& client) const {
    typingTargetT target;
    target.layout = platform_.layouts.layoutOfThread(client.thread);
    const std::string exe = client.executableName;
    target.altNumpad = platform_.input.typesAltKeypadCodes() &&
                       (!client.hasClientContext || equalsIgnoringAsciiCase(exe, "virtualbox.exe") ||
                        equalsIgnoringAsciiCase(exe, "virtualboxvm.exe"));
    return target;
}

bool Producer::postsFirst(std::uint8_t kind, const producerSettingsT& settings) const {
    switch (kind) {
        case ADD_GLOSSARY_ENTRY_DIALOG_KEY: return settings.showAddEntryModally;
        case DELETE_HIGHLIGHTED_EXPANSION_KEY: return settings.showDeleteEntryModally;
        case EDIT_HIGHLIGHTED_EXPANSION_KEY:
        case EDIT_SNIPPET_KEY:
        case EDIT_VARIABLE_KEY: return settings.showEditEntryModally;
        case ENRICH_GLOSSARY_KEY:
        case TESSARY_FORM_KEY: return true;
        default: return false;
    }
}

void Producer::executeStep(postedKeyT step) {
    const std::uintptr_t id = productionId_;
    const clientDeliveryT client = platform_.windows.deliversWindowMessages() ? host_.client()
                                                                              : withoutWindowMessages(host_.client());
    const producerSettingsT settings = host_.settings();
    playback_.setTarget(targetFor(client));
    posting_.setContext(client, settings);
    shownAtStepStart_ = display_.shown();

    // A playback under way finishes first; its completion runs this step again.
    if (playback_.isPlaying()) {
        posting_.stack().push(std::move(step));
        return;
    }
    // Input collected before a step that is not input is delivered before that step runs.
    if (!isInputOnlyKind(step.kind) && playback_.hasInput()) {
        posting_.stack().push(std::move(step));
        playback_.start(engagesHookLibrary(client), settings.sliceDelimiterVk, [this, id] { postNextStep(id); });
        return;
    }
    // Consecutive clipboard transformations write the clipboard once, before the next other step.
    if (step.kind != PLAY_EXPANSION_KEY && step.kind != TRANSFORM_CLIPBOARD_KEY) {
        const bool flushed = cache_.flush();
        if (!stillCurrent(id)) return;
        if (!flushed) {
            failStep({});
            return;
        }
    }
    host_.trace(producertrace::ProducedKey, step.kind, step.subKind);

    if (opensProgramDialog(step.kind, step.subKind) && host_.modalDialogOpen()) {
        // Refused; and the production ends, so that the keyboard is not held for nothing.
        failStep(kModalDialogPreventsExpansion);
        host_.bringModalDialogToFront();
        return;
    }
    // A dialog that keeps the production's keyboard: the steps after it run from its message loop.
    const bool postedFirst = postsFirst(step.kind, settings);
    if (postedFirst) postNextStep(id);

    const stepResultT result = runHandler(step);
    if (!postedFirst && result == stepResultT::Continue && stillCurrent(id)) postNextStep(id);
}

stepResultT Producer::runHandler(const postedKeyT& step) {
    switch (step.kind) {
        case END_OF_PRODUCTION_KEY: endProduction(); return stepResultT::Scheduled;
        case THROTTLE_KEY:
        case WAIT_KEY: pause(std::chrono::milliseconds(millisecondsOf(step.text))); return stepResultT::Scheduled;
        case HOOK_LOOP_KEY: {
            const std::uintptr_t id = productionId_;
            playback_.hookLoop(host_.settings().sliceDelimiterVk, [this, id] { postNextStep(id); });
            return stepResultT::Scheduled;
        }
        default: break;
    }
    if (Posting::handles(step.kind)) return posting_.run(step);
    // Text from another program types and pastes, but never starts programs.
    if (step.kind == SHELL_EXECUTE_KEY && step.fromOutside) {
        failStep(step.translation ? kTranslationCannotLaunch : kOutsideCannotLaunch);
        return stepResultT::Ended;
    }
    if (producesNothing(step.kind)) return stepResultT::Continue;
    switch (commands_.run(step.kind, step.subKind, step.text, *this)) {
        case commandResultT::Continue: return stepResultT::Continue;
        case commandResultT::Scheduled: return stepResultT::Scheduled;
        case commandResultT::Ended: return stepResultT::Ended;
    }
    return stepResultT::Continue;
}

commandResultT Producer::pause(std::chrono::milliseconds duration) {
    const std::uintptr_t id = productionId_;
    if (duration.count() <= 0 || !platform_.messages.setTimer(producertimer::Pause, duration)) {
        postNextStep(id);
        return commandResultT::Scheduled;
    }
    pauseProduction_ = id;
    return commandResultT::Scheduled;
}

void Producer::onPauseTimer() {
    platform_.messages.killTimer(producertimer::Pause);
    const std::uintptr_t id = pauseProduction_;
    pauseProduction_ = 0;
    if (stillCurrent(id)) nextStep();
}

// ---------------------------------------------------------------------------------- end and abort

void Producer::endProduction() {
    const std::uintptr_t id = productionId_;
    posting_.stack().clear();
    std::function<void()> action = std::move(endAction_);
    endAction_ = nullptr;
    if (action) action();
    // The action started another production: that one goes on.
    if (productionId_ != id || !producing_) return;
    producing_ = false;
    playback_.clearInput();
    clipboard_.forgetPasteDirective();
    // What the user typed meanwhile reaches the client after the expansion, in order.
    std::vector<platform::InputEvent> typed = std::move(typedAhead_);
    typedAhead_.clear();
    replay(typed);
    host_.holdKeyboard(false);
    const std::uint64_t elapsed = platform_.clock.nowMs() - startedAt_;
    host_.trace(producertrace::Chrono, producertrace::ProducerChronoSlot, static_cast<std::intptr_t>(elapsed));
}

void Producer::abortProduction() {
    if (boxKeepsProduction_) {
        // The box routine's request before a box that only ends its command: let it pass once.
        boxKeepsProduction_ = false;
        return;
    }
    if (!producing_) return;
    producing_ = false;
    // Nothing of an aborted production reaches the client afterwards.
    platform_.input.withdrawPending(producerextra::Produced);
    host_.holdKeyboard(false);
    platform_.messages.killTimer(producertimer::Pause);
    pauseProduction_ = 0;
    if (playback_.isPlaying()) playback_.abort();
    cache_.discard();
    clipboard_.forgetPasteDirective();
    host_.resetTypingContext();
    posting_.stack().clear();
    playback_.clearInput();
    typedAhead_.clear();
    endAction_ = nullptr;
}

// ---------------------------------------------------------------------------------------- failures

commandResultT Producer::fail(std::string_view message) {
    display_.showMessage(kExpansionAbortedCaption, message, MessageIcon::Warning);
    return commandResultT::Ended;
}

commandResultT Producer::report(std::string_view message) {
    const std::uintptr_t id = productionId_;
    // The typed-ahead buffer is discarded first, and the keyboard is free while the user
    // reads the box.
    typedAhead_.clear();
    host_.holdKeyboard(false);
    display_.showContinuing(kExpansionAbortedCaption, message, MessageIcon::Warning);
    if (!stillCurrent(id)) return commandResultT::Ended;
    host_.holdKeyboard(true);
    return commandResultT::Continue;
}

void Producer::failStep(std::string_view message) {
    if (message.empty()) {
        // Shown already (the clipboard could not be opened, a copy timed out): the box ended it.
        if (display_.shown() != shownAtStepStart_) {
            abortProduction();
            return;
        }
        message = kClipboardWriteFailed;
    }
    display_.showMessage(kExpansionAbortedCaption, message, MessageIcon::Warning);
}

void Producer::onPlaybackFailure(playbackFailureT failure) {
    failStep(failure == playbackFailureT::Stalled ? kPlaybackStalled : kInjectionFailed);
}

}  // namespace tes
