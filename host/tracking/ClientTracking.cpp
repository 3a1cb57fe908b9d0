/*
 * Follows the window in front and its focused window, and keeps the station (the program's main
 * window) linked to them and docked beside them. Desktop notices arrive on a reporting thread;
 * onWindowEvent only queues foreground windows under foregroundMutex_ and posts messages, which
 * the main thread's handleMessage turns into calls to reevaluate. reevaluate takes the client and
 * focus windows again, classifies them, reads their per-client configuration, hooks the focus
 * thread's input and then asks the host to redo only the station parts that changed. Station
 * placements are written to the client's configuration, but during a mouse drag they are held back
 * and written once the drag ends. start() must run before any notice arrives, and stop() undoes
 * it.
 */
#include "host/tracking/ClientTracking.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <iterator>

#include "settings/TesOptions.h"
#include "station/DockGeometry.h"
#include "host/tracking/WindowClassification.h"

namespace tes::tracking {

using platform::Message;
using platform::Rect;
using platform::ShowState;
using platform::WindowEvent;
using platform::WindowId;
using Key = clientKeyIdT;

// Type 1 maps to ForegroundTrigger itself; any other type maps to ForegroundTrigger plus its
// number, so type 5 gives ForegroundTrigger + 5.
std::uint32_t trackingtrace::changeTypeEvent(changeTypeT type) {
    const int t = static_cast<int>(type);
    return t == 1 ? ForegroundTrigger : ForegroundTrigger + static_cast<std::uint32_t>(t);
}

namespace {

// Compares the enum's integer value, so callers name sets of change types by number, as in {5, 6,
// 7}.
bool typeIn(changeTypeT type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), static_cast<int>(type)) != types.end();
}

// A client that has just come forward is sampled at this interval until two samples agree.
constexpr auto dockSampleInterval = std::chrono::milliseconds(100);
// Samples start at 1 and count up on each tick, so a client that never settles is given up on at
// the ninth tick, about 0.9 s.
constexpr int dockSampleLimit = 10;

}  // namespace

// A null process watch is replaced by NoProcessWatch, so watch_ is never null. The config change
// listener captures this, and the destructor clears it.
ClientTracking::ClientTracking(trackingPlatformT platform, SharedClientContext& context, clientConfigT& config,
                               engine::HookLibrary& hookLibrary, trackingHostT& host, engine::TraceSink* trace,
                               std::unique_ptr<ClientProcessWatch> watch)
    : windows_(platform.windows),
      messages_(platform.messages),
      layouts_(platform.layouts),
      context_(context),
      config_(config),
      hookLibrary_(hookLibrary),
      host_(host),
      trace_(trace),
      watch_(watch ? std::move(watch) : std::make_unique<NoProcessWatch>()),
      mouseHook_(platform.windows, platform.messages, host) {
    config_.setChangeListener([this](clientPartT part) { onConfigChanged(part); });
}

ClientTracking::~ClientTracking() {
    // stop() runs while the listener still points here, because flushing a pending placement
    // writes into config_.
    stop();
    config_.setChangeListener({});
}

void ClientTracking::trace(std::uint32_t code, std::uintptr_t w, std::intptr_t l) {
    // Without a sink, tracing is a no-op.
    if (trace_ != nullptr) trace_->emit(code, w, l);
}

// ---------------------------------------------------------------- notifications

void ClientTracking::start() {
    // A non-zero subscription id means start() has already run, so a second call subscribes
    // nothing twice.
    if (subscription_ != 0) return;
    subscription_ = windows_.subscribe([this](WindowEvent event, WindowId window) { onWindowEvent(event, window); });
    mouseSubscription_ = windows_.subscribeMouse([this](const platform::MouseButtonEvent& event) {
        // Mouse buttons bypass the message queue: each one is converted and handed straight to
        // mouseHook_.
        mouseHook_.onMouseEvent(mouseEventT{mouseActionOf(event), event.window, event.x, event.y, 0});
    });
}

void ClientTracking::stop() {
    // The ids are zeroed so that start() can subscribe again later.
    if (subscription_ != 0) windows_.unsubscribe(subscription_);
    if (mouseSubscription_ != 0) windows_.unsubscribeMouse(mouseSubscription_);
    subscription_ = 0;
    mouseSubscription_ = 0;
    // Cancels the dock wait and writes any held-back placement before unlinking, so the last
    // dragged position still reaches the client's configuration. watch(0, 0) stops watching any
    // process.
    cancelDockWait();
    flushPlacement();
    unlink();
    watch_->watch(0, 0);
}

// Runs where the desktop reports: only posts to the main window.
void ClientTracking::onWindowEvent(WindowEvent event, WindowId window) {
    // Reads the show state when the notice arrives, on the reporting thread.
    auto notMinimized = [&] { return windows_.showState(window) != ShowState::Minimized; };
    switch (event) {
        case WindowEvent::Foreground:
        case WindowEvent::MinimizeEnd: {
            // A window that comes forward while minimized starts no re-evaluation. Its MinimizeEnd
            // notice arrives once it is restored.
            if (!notMinimized()) return;
            {
                // The queue is shared with onForegroundMessage on the main thread, which swaps it
                // out under the same mutex.
                std::lock_guard lock(foregroundMutex_);
                postedForeground_.push_back(window);
            }
            const std::intptr_t code =
                event == WindowEvent::Foreground ? windowevent::Foreground : windowevent::MinimizeEnd;
            messages_.post(Message{platform::WM_FOREGROUND_CHANGED, window, code});
            return;
        }
        case WindowEvent::MoveSizeStart:
            // Any window's move-size loop sets moving_, not only the client's, so that
            // LocationChange notices during the loop are passed on.
            moving_ = true;
            if (notMinimized()) messages_.post(Message{platform::WM_WINDOW_MOVED, window, windowevent::MoveSizeStart});
            return;
        case WindowEvent::MoveSizeEnd:
            moving_ = false;
            if (notMinimized()) messages_.post(Message{platform::WM_WINDOW_MOVED, window, windowevent::MoveSizeEnd});
            return;
        case WindowEvent::LocationChange:
            // During a move-size loop, and the client's own moves by any means (a program, the
            // keyboard): other windows' location changes are someone else's business.
            if ((moving_ || (window != platform::kNoWindow && window == clientWindow_)) && notMinimized())
                messages_.post(Message{platform::WM_WINDOW_MOVED, window, windowevent::LocationChange});
            return;
        case WindowEvent::Destroy:
            // Only the current client's destruction matters; other windows' ends are dropped here.
            if (window != platform::kNoWindow && window == clientWindow_)
                messages_.post(Message{platform::WM_CLIENT_DESTROYED, window, 0});
            return;
        case WindowEvent::Focus:
            // The focus moved to the client or one of its windows in a thread other than the focus
            // thread (an embedded program): the keyboard would not notice until the next key.
            if (clientWindow_ != platform::kNoWindow && window != platform::kNoWindow &&
                windows_.rootWindow(window) == clientWindow_ && windows_.threadOf(window) != focusThread_) {
                // The message carries the focused window, and onClientFocus re-evaluates with it
                // as the focus.
                messages_.post(Message{platform::WM_CLIENT_FOCUS, window, 0});
            }
            return;
    }
}

std::optional<std::intptr_t> ClientTracking::handleMessage(const Message& m) {
    // wParam carries the window for every message here, and the thread id for
    // WM_CLIENT_THREAD_ENDED.
    const auto window = static_cast<WindowId>(m.wParam);
    switch (m.id) {
        case platform::WM_CLIENT_FOCUS:
            // While the tracking is inactive each message is consumed and ignored. The foreground
            // case also empties the queue, so that it cannot grow.
            if (active_) onClientFocus(window);
            return 0;
        case platform::WM_FOREGROUND_CHANGED:
            if (active_) {
                onForegroundMessage();
            } else {
                std::lock_guard lock(foregroundMutex_);
                postedForeground_.clear();
            }
            return 0;
        case platform::WM_CLIENT_DESTROYED:
            if (active_ && window != platform::kNoWindow && window == clientWindow_) clientGone();
            return 0;
        case platform::WM_WINDOW_MOVED:
            if (active_) onWindowMoved(window, m.lParam);
            return 0;
        case platform::WM_CLIENT_MAXIMIZE:
            // The show code is in the low 16 bits of lParam. The return value (1 when the client
            // was docked) goes back to the sender.
            return active_ ? onClientShow(window, m.lParam & 0xFFFF) : 0;
        case platform::WM_MOUSE_RELEASED:
            if (active_) reevaluate(changeTypeT::MouseClick);
            return 0;
        case platform::WM_CLIENT_THREAD_ENDED:
            // A zero wParam never matches, even when no client thread is recorded.
            if (active_ && m.wParam != 0 && m.wParam == clientThread_) clientGone();
            return 0;
        case platform::WM_TIMER:
            // The dock-wait timer is checked first, then the process watch's timers; any other
            // timer is left for other handlers through nullopt.
            if (m.wParam == dockWaitTimerId) {
                onDockWaitTimer();
                return 0;
            }
            if (watch_->onTimer(m.wParam)) return 0;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void ClientTracking::onForegroundMessage() {
    // Only the newest foreground state is used: the queued windows serve only to name the notices
    // that are dropped.
    std::vector<WindowId> posted;
    {
        std::lock_guard lock(foregroundMutex_);
        posted.swap(postedForeground_);
    }
    // A burst of foreground changes costs one re-evaluation: the later notices are outdated.
    const std::size_t dropped = messages_.removePending(platform::WM_FOREGROUND_CHANGED);
    const WindowId current = windows_.foregroundWindow();
    for (std::size_t i = 0; i < dropped; ++i) {
        // posted[0] belongs to the notice being handled, so the i-th dropped notice is named by
        // posted[i + 1]. With three queued and two dropped, posted[1] and posted[2] are traced; a
        // missing entry is traced as kNoWindow.
        const WindowId window = i + 1 < posted.size() ? posted[i + 1] : platform::kNoWindow;
        trace(trackingtrace::OutdatedForeground, window, current);
    }
    reevaluate(changeTypeT::Foreground, current, focusOf(current));
}

void ClientTracking::onClientFocus(WindowId window) {
    if (window == platform::kNoWindow || !windows_.exists(window)) return;
    // The foreground window stays whatever is in front; only the focus is taken from the notice.
    reevaluate(changeTypeT::Focus, windows_.foregroundWindow(), window);
}

void ClientTracking::onWindowMoved(WindowId window, std::intptr_t event) {
    // Moves of windows other than the client, including the station itself, are ignored.
    if (window == platform::kNoWindow || window != clientWindow_) return;
    trace(trackingtrace::ClientMoveSize, window, event);
    if (event == windowevent::MoveSizeStart) {
        // While clientMoving_ is set, keepPlacement holds the station's place back instead of
        // writing it to the configuration.
        clientMoving_ = true;
        return;
    }
    if (event == windowevent::LocationChange && !clientMoving_) {
        // Moved without the mouse: the station follows once the client stands somewhere new (a
        // restacking reports a location too), and a client that has just come forward is left to
        // the wait for it to settle.
        if (dockWait_.active || windows_.windowRect(window) == dockedClientRect_) return;
    }
    // The station follows the client only while the main window is shown and docking applies.
    if (!host_.mainWindowMinimized() && dockingApplies()) dock(false);
    if (event == windowevent::MoveSizeEnd) {
        clientMoving_ = false;
        // Flushed after the last dock, so the final docked place is the one written.
        flushPlacement();
    }
}

std::intptr_t ClientTracking::onClientShow(WindowId window, std::intptr_t code) {
    trace(trackingtrace::ClientShowState, window, code);
    // dockingMaximized_ is set while this code maximises the client itself, so the show-state
    // report this produces is not acted on. 0 means not handled.
    if (window == platform::kNoWindow || window != clientWindow_ || dockingMaximized_) return 0;
    if (!dockingApplies()) return 0;
    if (code == engine::clientshow::Maximized) return dockMaximized() ? 1 : 0;
    if (code == engine::clientshow::Restored) {
        // A restored client is forced to Normal first, so dock() does not take the maximised path.
        if (windows_.showState(window) != ShowState::Normal) windows_.setShowState(window, ShowState::Normal);
        dock(false);
        return 1;
    }
    return 0;
}

void ClientTracking::onConfigChanged(clientPartT part) {
    if (part == clientPartT::Client) {
        // The client's values are written first, and a held-back placement overwrites X, Y and W,
        // so the shared context shows where the station stands during a drag rather than the last
        // saved place.
        context_.writeClientValues(config_);
        if (pendingPlacement_) {
            context_.writeValue(Key::TessaryX, pendingPlacement_->x);
            context_.writeValue(Key::TessaryY, pendingPlacement_->y);
            context_.writeValue(Key::TessaryW, pendingPlacement_->width);
        }
    } else {
        context_.writeFocusValues(config_);
    }
    context_.notify(windows_, part);
}

void ClientTracking::clientGone() {
    resetClient();
    // The caption bar is told whether the program's own window is now in front.
    host_.refreshCaptionBar(windows_.foregroundWindow() == host_.mainWindow());
}

void ClientTracking::resetClient() {
    // Cancels the wait and flushes the placement before config_.clearClient(), because
    // writePlacement writes nothing once config_ has no client.
    cancelDockWait();
    dockedClientRect_.reset();
    flushPlacement();
    clientMoving_ = false;
    unlink();
    config_.clearClient();
    config_.clearFocus();
    context_.clearClassification();
    context_.clearClient();
    context_.clearFocus();
    // Both parts are notified only after the context has been cleared, so listeners see the empty
    // state.
    context_.notify(windows_, clientPartT::Client);
    context_.notify(windows_, clientPartT::Focus);
    clientWindow_ = platform::kNoWindow;
    clientThread_ = 0;
    focusRoot_ = platform::kNoWindow;
    focusThread_ = 0;
    focusWindow_ = platform::kNoWindow;
    ignored_ = excluded_ = linked_ = false;
    lastForeground_ = lastFocus_ = platform::kNoWindow;
    watch_->watch(0, 0);
    // Keeps the options' link flag in step with linked_, which is now false.
    mutableOptions().linkedToClient = false;
}

WindowId ClientTracking::focusOf(WindowId foreground) const {
    if (foreground == platform::kNoWindow) return platform::kNoWindow;
    // Uses the focused window of the foreground window's thread; when that thread has none, the
    // foreground window stands for the focus.
    const WindowId focus = windows_.focusWindowOfThread(windows_.threadOf(foreground));
    return focus == platform::kNoWindow ? foreground : focus;
}

// ---------------------------------------------------------------- re-evaluation

void ClientTracking::reevaluate(changeTypeT type) {
    // Both windows are read at call time, not from any queued notice.
    const WindowId foreground = windows_.foregroundWindow();
    reevaluate(type, foreground, focusOf(foreground));
}

// Holds everything that decides which station parts need redoing. reevaluate compares one snapshot
// taken before the client is taken again with one taken after.
ClientTracking::snapshotT ClientTracking::takeSnapshot() const {
    const tessaryOptionsT& options = tes::options();
    snapshotT s;
    s.clientWindow = clientWindow_;
    s.clientProcess = config_.client().process;
    s.linked = linked_;
    s.linking = config_.activateLinking();
    s.docking = dockingInForce();
    s.alignment = config_.stationAlignment();
    s.tableOrder = config_.stationTableOrder();
    s.wordTable = config_.wordTableVisibility();
    s.phraseTable = config_.phraseTableVisibility();
    s.glossaryTable = config_.glossaryTableVisibility();
    s.wordLines = config_.nbWordTableLines();
    s.phraseLines = config_.nbPhraseTableLines();
    s.glossaryLines = config_.nbGlossaryTableLines();
    s.stationLines = config_.nbStationLines();
    s.glossary = host_.currentGlossaryIndex();
    // Auto capitals and spacing count only when both the global option and the client's own flag
    // are on.
    s.capitalization = options.capitalization.autoCapitals && config_.enableCaps();
    s.spacing = options.spacing.autoSpaces && config_.enableSpacing();
    return s;
}

void ClientTracking::reevaluate(changeTypeT type, WindowId w, WindowId f) {
    if (!active_) return;
    // Keys and refreshes, and a foreground change right after the options or the lines changed,
    // look only at what changed; everything else reads the client and the focus again.
    const bool onlyWhatChanged =
        type == changeTypeT::Keyboard || type == changeTypeT::RealTimeRefresh ||
        (type == changeTypeT::Foreground &&
         (lastType_ == changeTypeT::Options || lastType_ == changeTypeT::StationLines));
    // For example, a Keyboard change with the same foreground and focus as last time does nothing
    // at all, not even a trace.
    if (onlyWhatChanged && w == lastForeground_ && f == lastFocus_) return;

    // Recorded before any work, so that the next Foreground change and applyPending can see it.
    lastType_ = type;
    const snapshotT before = takeSnapshot();
    // A full re-evaluation takes the client and the focus again even when neither window changed,
    // so their configuration is read afresh.
    if (w != lastForeground_ || !onlyWhatChanged) takeClient(w);
    if (f != lastFocus_ || !onlyWhatChanged) takeFocus(f);
    lastForeground_ = w;
    lastFocus_ = f;
    host_.hotkeyScopeChanged();
    // The client's station settings changed while the program's own window is in front (its rows
    // menu by Ctrl+R): the client stays, and the station takes its new values.
    if ((ignored_ || excluded_) && linked_ && typeIn(type, {5, 6, 7}) && clientWindow_ != platform::kNoWindow)
        adoptStationValues();

    // For types 1 to 4 on an ignored or excluded window, only a trace is made: the station, the
    // expander and pending_ stay as they are.
    if (typeIn(type, {1, 2, 3, 4})) {
        if (ignored_) {
            trace(trackingtrace::SpyContext, w, f);
            return;
        }
        if (excluded_) {
            trace(trackingtrace::SystemContext, w, f);
            return;
        }
    }
    trace(trackingtrace::changeTypeEvent(type), w, f);
    const snapshotT after = takeSnapshot();

    // The expander is never reset while a production runs.
    if (!host_.productionRunning() && shouldResetExpander(type, before, after)) host_.resetExpander();
    // Updated after shouldResetExpander, which compares the foreground client with the previously
    // linked one.
    if (after.linked) lastLinkedClient_ = after.clientWindow;

    if (host_.mainWindowMinimized()) {
        // The refresh is owed and done in full by applyPending once the main window is shown
        // again.
        pending_ = true;
        return;
    }
    refreshStation(type, before, after);
}

// Rules in order. A preferences change resets when linked or when linking changed. A linked
// Foreground change resets only on a different linked client. Mouse clicks and linking toggles
// always reset. Otherwise any change of client, link or linking resets. When unlinked, it resets
// whenever the client belongs to another process.
bool ClientTracking::shouldResetExpander(changeTypeT type, const snapshotT& before, const snapshotT& after) const {
    const bool linkingChanged = before.linking != after.linking;
    const bool linkedChanged = before.linked != after.linked;
    const bool clientChanged = before.clientWindow != after.clientWindow;
    if (type == changeTypeT::ClientPreferences && (after.linked || linkingChanged)) return true;
    if (after.linked) {
        if (type == changeTypeT::Foreground) return after.clientWindow != lastLinkedClient_;
        if (type == changeTypeT::MouseClick || type == changeTypeT::LinkingToggled) return true;
        return clientChanged || linkedChanged || linkingChanged;
    }
    return after.clientProcess != windows_.currentProcess();
}

void ClientTracking::refreshStation(changeTypeT type, const snapshotT& before, const snapshotT& after) {
    // A pending refresh redoes every part, whatever the type or the snapshots say.
    const bool all = pending_;
    const bool layoutChanged =
        before.alignment != after.alignment || before.tableOrder != after.tableOrder ||
        before.wordTable != after.wordTable || before.phraseTable != after.phraseTable ||
        before.glossaryTable != after.glossaryTable || before.wordLines != after.wordLines ||
        before.phraseLines != after.phraseLines || before.glossaryLines != after.glossaryLines ||
        before.stationLines != after.stationLines;
    const bool clientChanged = before.clientWindow != after.clientWindow;
    // Each part is chosen either by type numbers or by a difference between the snapshots. A
    // glossary change alone refreshes only the caption and tables if the type is among those
    // listed, otherwise the tables only.
    const bool relayout = all || typeIn(type, {5, 6, 7}) || layoutChanged;
    const bool reposition = all || typeIn(type, {1, 5, 6, 7, 9}) || clientChanged;
    const bool caption = all || typeIn(type, {1, 5, 7, 8, 9, 10, 11}) || clientChanged ||
                         before.linked != after.linked || before.linking != after.linking ||
                         before.docking != after.docking || before.capitalization != after.capitalization ||
                         before.spacing != after.spacing;
    const bool tables = all || typeIn(type, {5, 6, 7}) || before.glossaryTable != after.glossaryTable ||
                        before.glossaryLines != after.glossaryLines || before.stationLines != after.stationLines ||
                        before.glossary != after.glossary;

    if (relayout) host_.relayoutStation();
    if (reposition) this->reposition(type, before, after);
    // Stacking is redone after any size or place change, since either can expose or cover the
    // client.
    if (relayout || reposition) host_.orderStationWindows();
    if (caption) host_.refreshCaptionBar(lastForeground_ != platform::kNoWindow && lastForeground_ == host_.mainWindow());
    if (tables) host_.refreshTables();
    // Cleared last, so a refresh redone from pending_ is counted as done.
    pending_ = false;
}

// Both snapshots are the same, so only pending_ (set, since the check above passed) chooses the
// parts, and all of them are redone.
void ClientTracking::applyPending() {
    if (!active_ || !pending_ || host_.mainWindowMinimized()) return;
    const snapshotT now = takeSnapshot();
    refreshStation(lastType_.value_or(changeTypeT::RealTimeRefresh), now, now);
}

// ---------------------------------------------------------------- taking windows

void ClientTracking::takeClient(WindowId window) {
    // The keyboard hook is re-armed even when the window is gone or is later ignored.
    host_.rearmKeyboardHook();
    if (window == platform::kNoWindow || !windows_.exists(window)) return;
    // Every existing foreground window, ignored ones too, enters stack_, which
    // activateMostRecentClient later searches.
    stack_.push(window, windows_);

    const windowIdentityT identity = readWindowIdentity(windows_, window);
    const bool ownProcess = identity.process == windows_.currentProcess();
    // Whether one of this program's own windows counts as assisted depends on its class, the
    // technical options and whether a modal dialog is open.
    const bool assisted =
        ownProcess && isAssistedOwnWindow(windows_.className(window), options().technical, host_.modalDialogOpen());
    const windowClassT kind = classifyWindow(identity, ownProcess, assisted);
    if (kind == windowClassT::Ignored) {
        ignored_ = true;
        excluded_ = false;
        context_.setIgnored(identity.executablePath, identity.className);
    } else if (kind == windowClassT::Excluded) {
        excluded_ = true;
        ignored_ = false;
        context_.setExcluded(identity.executablePath, identity.className);
    } else {
        ignored_ = excluded_ = false;
        context_.clearClassification();
        // Settings still owed to the previous client go to it, not to this one.
        flushPlacement();
        cancelDockWait();
        clientMoving_ = false;
        // The docking default depends on whether the window lacks a caption and on its rectangle.
        const dockingDefaultT docking = dockingDefaultFor(!windows_.hasCaption(window), windows_.windowRect(window));
        config_.readClientConfiguration(identity, docking);
        context_.writeClient(identity, config_);
        context_.notify(windows_, clientPartT::Client);
        clientWindow_ = window;
        clientThread_ = identity.thread;
        // The program's own process is not watched (0); another client's process and thread are.
        watch_->watch(ownProcess ? 0 : identity.process, identity.thread);
    }
    // The caption bar is refreshed for ignored and excluded windows too, before the early return.
    host_.refreshCaptionBar(window == host_.mainWindow());
    if (ignored_ || excluded_) return;

    // The link state comes from the client's configuration and is mirrored into the options.
    linked_ = config_.useTessary();
    tessaryOptionsT& options = mutableOptions();
    options.linkedToClient = linked_;
    if (linked_)
        adoptStationValues();
    else
        unlink();
}

// Copies only the station layout fields from the client's configuration into the current options;
// other current values stay.
void ClientTracking::adoptStationValues() {
    const clientConfigValuesT station = config_.stationValues();
    clientConfigValuesT& current = mutableOptions().currentClientConfig;
    current.stationAlignment = station.stationAlignment;
    current.stationTableOrder = station.stationTableOrder;
    current.wordTableVisible = station.wordTableVisible;
    current.phraseTableVisible = station.phraseTableVisible;
    current.glossaryTableVisible = station.glossaryTableVisible;
    current.nbWordTableLines = station.nbWordTableLines;
    current.nbPhraseTableLines = station.nbPhraseTableLines;
    current.nbGlossaryTableLines = station.nbGlossaryTableLines;
    current.nbStationLines = station.nbStationLines;
}

void ClientTracking::takeFocus(WindowId window) {
    // Ignored or excluded windows leave the previous focus, and its link, in place.
    if (ignored_ || excluded_) return;
    if (window == platform::kNoWindow || !windows_.exists(window)) return;
    // The previous root window and thread decide below whether the hooks must be moved.
    const WindowId previousRoot = focusRoot_;
    const platform::ThreadId previousThread = focusThread_;

    const windowIdentityT identity = readWindowIdentity(windows_, window);
    config_.readFocusConfiguration(identity);
    context_.writeFocus(identity, config_);
    context_.notify(windows_, clientPartT::Focus);
    focusWindow_ = window;
    focusRoot_ = windows_.rootWindow(window);
    focusThread_ = identity.thread;

    linked_ = config_.useTessary();
    if (!linked_) {
        unlink();
        return;
    }
    // Re-hooks only when not hooked or when focus moved to another thread; a focus change within
    // one thread keeps the hooks.
    if (!link_.hooked || focusThread_ != previousThread) {
        unlink();
        linkTo(focusRoot_ != previousRoot);
    }
    // Switches glossary only when the focus configuration names one of the active glossaries and
    // it differs from the current one.
    if (const auto index = config_.focusGlossaryIndex(host_.activeGlossaryPaths())) {
        if (host_.currentGlossaryIndex() != index) host_.makeGlossaryCurrent(*index);
    }
}

void ClientTracking::linkTo(bool focusRootChanged) {
    link_.hooked = true;
    link_.focusThread = focusThread_;
    // A console's keys are read by another process than its window's: hook every thread.
    link_.thread = isConsoleProgram(config_.focus().executableName) ? 0 : focusThread_;
    // The focus thread's keyboard layout is recorded and passed to the host.
    link_.layout = layouts_.layoutOfThread(focusThread_);
    host_.keyboardLayoutLinked(link_.layout);
    hookLibrary_.InstallMouseHook(link_.thread);
    // Read before the hook is activated; stackStation later passes it on when raising the station.
    link_.inputAttached = config_.attachInput();
    hookLibrary_.ActivateMouseHook();
    // Bit 0 says the input is attached and bit 16 that the root window changed: both give 0x10001.
    const std::intptr_t flags = (link_.inputAttached ? 1 : 0) | ((focusRootChanged ? 1 : 0) << 16);
    trace(trackingtrace::LinkToClient, link_.thread, flags);
}

void ClientTracking::unlink() {
    // Unhooks only once; link_ is reset to its defaults, so hooked reads false afterwards.
    if (!link_.hooked) return;
    hookLibrary_.UninstallMouseHook();
    trace(trackingtrace::UnlinkFromClient, link_.thread, 0);
    link_ = linkStateT{};
}

// ---------------------------------------------------------------- the station's place

bool ClientTracking::dockingInForce() const {
    // With docking disabled in the client's configuration, nothing docks regardless of the
    // program.
    if (!config_.enableDocking()) return false;
    // Edge's caption-less windows are its pop-ups and notifications.
    if (!isEdgeProgram(config_.client().executableName)) return true;
    return clientWindow_ != platform::kNoWindow && windows_.hasCaption(clientWindow_);
}

bool ClientTracking::dockingApplies() const {
    const WindowId c = clientWindow_;
    // Docking also needs a live linked client and no manual positioning.
    return c != platform::kNoWindow && linked_ && windows_.exists(c) && !config_.positionTessaryManually() &&
           dockingInForce();
}

void ClientTracking::reposition(changeTypeT type, const snapshotT& before, const snapshotT& after) {
    const WindowId c = clientWindow_;
    // A minimized, hidden or unlinked client leaves the station where it is.
    if (c == platform::kNoWindow || !windows_.exists(c) || windows_.showState(c) == ShowState::Minimized ||
        !windows_.isVisible(c) || !linked_) {
        return;
    }
    if (!config_.positionTessaryManually() && dockingInForce()) {
        // Docking wins over stored positions. After a foreground change it waits for the client to
        // settle before docking.
        dock(type == changeTypeT::Foreground);
        return;
    }
    if (type == changeTypeT::DockingToggled) {
        // Docking was just switched off: the main window returns to its place from the layout.
        host_.placeMainWindowFromLayout();
        trace(trackingtrace::StartupPosition, 0, 0);
        return;
    }
    const bool clientIsThisProgram = windows_.processOf(c) == windows_.currentProcess();
    // Without a station-settings change (types 5 to 7) or a change of client process, the station
    // stays put, unless the client is this program.
    if (!typeIn(type, {5, 6, 7}) && before.clientProcess == after.clientProcess && !clientIsThisProgram) return;
    placeAtStoredPosition(clientIsThisProgram);
}

void ClientTracking::placeAtStoredPosition(bool clientIsThisProgram) {
    const WindowId main = host_.mainWindow();
    const std::optional<Rect> current = windows_.windowRect(main);
    if (!current) return;
    Rect r = *current;
    if (clientIsThisProgram) {
        trace(trackingtrace::RefreshingPosition, 0, 0);
    } else if (config_.tessaryW() > 0) {
        // Rect holds edges, not a size. With X=100, Y=50, W=400 and a current height of 120, r
        // becomes {100, 50, 500, 170} before the clamps.
        r = Rect{config_.tessaryX(), config_.tessaryY(), config_.tessaryX() + config_.tessaryW(),
                 config_.tessaryY() + current->height()};
    }
    const station::stationSizeT station = host_.stationSize();
    // Width and height are clamped to the station's limits, then the rectangle is pulled onto the
    // monitors' work areas.
    r.right = r.left + station.clampWidth(r.width());
    r.bottom = r.top + station.clampHeight(r.height());
    r = station::clampToWorkAreas(r, windows_.monitors());
    if (r != *current) windows_.moveWindow(main, r);
    // The clamped place is kept even when the window did not move, so the configuration matches
    // where the station stands.
    keepPlacement(r);
    if (!clientIsThisProgram) trace(trackingtrace::PositionForClient, clientWindow_, 0);
}

void ClientTracking::dock(bool waiting) {
    cancelDockWait();
    const WindowId c = clientWindow_;
    // A maximised client takes the maximised layout instead of docking beside it.
    if (windows_.showState(c) == ShowState::Maximized) {
        dockMaximized();
        return;
    }
    const std::optional<Rect> rect = windows_.windowRect(c);
    if (!rect) return;
    if (waiting) {
        // A window that has just come forward may still be moving into place (an animation):
        // dock once two samples 100 ms apart agree.
        dockWait_ = dockWaitT{true, 1, c, *rect};
        // If the timer cannot be set, the wait is dropped and the station docks at once at the
        // current rectangle.
        if (messages_.setTimer(dockWaitTimerId, dockSampleInterval)) return;
        dockWait_ = dockWaitT{};
    }
    dockAt(*rect);
}

void ClientTracking::onDockWaitTimer() {
    const WindowId c = clientWindow_;
    // The wait ends without docking when the client changed or disappeared since it began.
    if (!dockWait_.active || c != dockWait_.client || !windows_.exists(c)) {
        cancelDockWait();
        return;
    }
    const std::optional<Rect> rect = windows_.windowRect(c);
    ++dockWait_.samples;
    // Two equal samples count only if the client lies on the virtual screen, so a window parked
    // off-screen is not docked to.
    if (rect && *rect == dockWait_.last && rect->intersects(station::virtualScreen(windows_.monitors()))) {
        cancelDockWait();
        if (windows_.showState(c) == ShowState::Maximized)
            dockMaximized();
        else
            dockAt(*rect);
        return;
    }
    if (dockWait_.samples >= dockSampleLimit) {
        cancelDockWait();  // it never settled on the screen: the station stays
        return;
    }
    // The newest rectangle becomes the one the next sample is compared with; a missing rectangle
    // keeps the previous one.
    if (rect) dockWait_.last = *rect;
}

void ClientTracking::cancelDockWait() {
    // The timer is killed only when a wait is running, but the state is reset either way.
    if (dockWait_.active) messages_.killTimer(dockWaitTimerId);
    dockWait_ = dockWaitT{};
}

void ClientTracking::dockAt(const Rect& clientRect) {
    const WindowId c = clientWindow_;
    const WindowId main = host_.mainWindow();
    const std::optional<Rect> stationRect = windows_.windowRect(main);
    if (!stationRect) return;
    const std::vector<platform::Monitor> monitors = windows_.monitors();
    const platform::Monitor* monitor = station::monitorOf(monitors, clientRect);
    // A client on no monitor is not docked.
    if (monitor == nullptr) return;

    station::dockInputT in;
    in.alignment = config_.stationAlignment();
    in.client = clientRect;
    // Margins are the difference between a window's rectangle and its visible part; a missing
    // visible rectangle gives zero margins.
    in.clientMargins =
        station::frameMargins(windows_.windowRect(c).value_or(clientRect), windows_.visibleRect(c).value_or(clientRect));
    in.stationMargins = station::frameMargins(*stationRect, windows_.visibleRect(main).value_or(*stationRect));
    in.workArea = monitor->workArea;
    in.monitor = monitor->bounds;
    in.station = host_.stationSize();
    // The width combines the client's wanted width, the station's current width and its limits.
    in.width = station::dockWidth(config_.tessaryWantedW(), stationRect->width(), in.station);

    const Rect r = station::dockedStationInSight(in, monitors);
    // The placement is kept, and the window moved, only when the docked rectangle differs.
    const bool moved = r != *stationRect;
    if (moved) {
        keepPlacement(r);
        windows_.moveWindow(main, r);
    }
    // Recorded so that a later LocationChange at this same rectangle does not dock again.
    dockedClientRect_ = clientRect;
    stackStation(r, station::visibleOf(clientRect, in.clientMargins), moved);
    trace(trackingtrace::DockingToClient, c, 0);
}

void ClientTracking::stackStation(const Rect& stationRect, const Rect& clientVisible, bool moved) {
    const WindowId c = clientWindow_;
    const bool onTop = options().usage.tesOnTop;
    // Unless the station is kept on top, it goes above the client when it overlaps the client's
    // visible part, or behind it when it moved without overlapping. Either way the host may still
    // raise it if it is covered.
    if (!onTop && stationRect.intersects(clientVisible))
        host_.placeStationAbove(c);
    else if (!onTop && moved)
        host_.placeStationBehind(c);
    host_.raiseStationIfCovered(c, onTop, link_.inputAttached);
}

bool ClientTracking::dockMaximized() {
    const WindowId c = clientWindow_;
    // With the main window minimized, the client is left alone and false is returned.
    if (host_.mainWindowMinimized()) {
        trace(trackingtrace::ClientAloneFullScreen, c, 0);
        return false;
    }
    const WindowId main = host_.mainWindow();
    const std::optional<Rect> stationRect = windows_.windowRect(main);
    const std::optional<Rect> clientRect = windows_.windowRect(c);
    if (!stationRect || !clientRect) return false;
    const std::vector<platform::Monitor> monitors = windows_.monitors();
    const platform::Monitor* monitor = station::monitorOf(monitors, *clientRect);
    if (monitor == nullptr) return false;

    // Maximising and moving the client makes the desktop report its show state again.
    dockingMaximized_ = true;
    const station::stationSizeT station = host_.stationSize();
    station::maximizedInputT in;
    in.alignment = config_.stationAlignment();
    in.workArea = monitor->workArea;
    in.clientMargins = station::frameMargins(*clientRect, windows_.visibleRect(c).value_or(*clientRect));
    in.stationMargins = station::frameMargins(*stationRect, windows_.visibleRect(main).value_or(*stationRect));
    // The stored width is used when set, otherwise the current one, clamped to the station's
    // limits; the height is the content height, clamped.
    in.width = station.clampWidth(config_.tessaryW() > 0 ? config_.tessaryW() : stationRect->width());
    in.height = station.clampHeight(station.contentHeight());
    const station::maximizedLayoutT layout = station::maximizedLayout(in);

    // Show state first, then the exact client rectangle from the layout, so maximising cannot undo
    // the move.
    if (windows_.showState(c) != ShowState::Maximized) windows_.setShowState(c, ShowState::Maximized);
    if (windows_.windowRect(c) != layout.client) windows_.moveWindow(c, layout.client);
    const bool moved = windows_.windowRect(main) != layout.station;
    if (moved) windows_.moveWindow(main, layout.station);
    // A window manager may keep a maximised window whole, under the station's band.
    dockedClientRect_ = windows_.windowRect(c).value_or(*clientRect);
    stackStation(layout.station, windows_.visibleRect(c).value_or(*clientRect), moved);
    // Cleared only after every call that makes the desktop report the show state again; nothing
    // between its setting and here returns early.
    dockingMaximized_ = false;
    trace(trackingtrace::ClientDuoFullScreen, c, 0);
    return true;
}

// While the user drags the client the station follows at every step, but its place is written to
// the preferences file once, when the drag ends; the shared context shows it at once.
void ClientTracking::keepPlacement(const Rect& stationRect) {
    const placementT placement{stationRect.left, stationRect.top, stationRect.width()};
    // During a drag only the shared context is updated; the held-back value is written by
    // flushPlacement.
    if (clientMoving_) {
        pendingPlacement_ = placement;
        context_.writeValue(Key::TessaryX, placement.x);
        context_.writeValue(Key::TessaryY, placement.y);
        context_.writeValue(Key::TessaryW, placement.width);
        return;
    }
    writePlacement(placement);
}

void ClientTracking::writePlacement(const placementT& placement) {
    // Without a client there is nowhere to store it. Only values that differ are written.
    if (!config_.hasClient()) return;
    if (config_.tessaryX() != placement.x) config_.setInteger(Key::TessaryX, placement.x);
    if (config_.tessaryY() != placement.y) config_.setInteger(Key::TessaryY, placement.y);
    if (config_.tessaryW() != placement.width) config_.setInteger(Key::TessaryW, placement.width);
}

void ClientTracking::flushPlacement() {
    if (!pendingPlacement_) return;
    const placementT placement = *pendingPlacement_;
    // Reset before writing, so a re-entrant flush finds nothing left to write.
    pendingPlacement_.reset();
    writePlacement(placement);
}

// ---------------------------------------------------------------- toggles and setters

bool ClientTracking::toggleLinking() {
    // The flag's save result is ignored; a linked client is always re-evaluated and true is
    // returned.
    if (!linked_) return false;
    setFocusFlag(Key::ActivateLinking, !config_.activateLinking());
    reevaluate(changeTypeT::LinkingToggled);
    return true;
}

bool ClientTracking::toggleDocking() {
    if (!linked_ || config_.positionTessaryManually()) return false;
    // Writes the opposite of what is in force, not of the stored flag.
    config_.setFlag(Key::EnableDocking, !dockingInForce());
    reevaluate(changeTypeT::DockingToggled);
    return true;
}

// Steps through a fixed cycle of 14 values: 1 gives 4, and the last one, 3, wraps to 5. Any value
// not in the cycle starts it again at 5.
int nextAlignmentClockwise(int alignment) {
    // Top left, top middle, top right, top, then down the right side, back along the bottom and up
    // the left side.
    static constexpr int kCycle[] = {5, 9, 13, 1, 4, 8, 12, 14, 10, 6, 2, 11, 7, 3};
    constexpr int kCount = static_cast<int>(std::size(kCycle));
    for (int i = 0; i < kCount; ++i)
        if (kCycle[i] == alignment) return kCycle[(i + 1) % kCount];
    return 5;
}

// Manual positioning alternates between minimizing the main window with the client filling the
// screen and restoring both. Otherwise a shown main window docks beside a maximised client, or
// minimizes when the client is already maximised.
clientSizeStepT clientSizeStep(bool manualPositioning, bool mainWindowMinimized, bool clientMaximized) {
    if (manualPositioning)
        return mainWindowMinimized ? clientSizeStepT::RestoreBoth : clientSizeStepT::MinimizeMainAndFill;
    if (mainWindowMinimized) return clientMaximized ? clientSizeStepT::RestoreBoth : clientSizeStepT::Fill;
    return clientMaximized ? clientSizeStepT::MinimizeMainAndFill : clientSizeStepT::DockMaximized;
}

bool ClientTracking::toggleClientSize() {
    const WindowId c = clientWindow_;
    if (!linked_ || c == platform::kNoWindow || !windows_.exists(c)) return false;
    switch (clientSizeStep(config_.positionTessaryManually(), host_.mainWindowMinimized(),
                           windows_.showState(c) == ShowState::Maximized)) {
        case clientSizeStepT::DockMaximized: return dockMaximized();
        // Falls through to fillMonitorWithClient after minimizing the main window.
        case clientSizeStepT::MinimizeMainAndFill: host_.minimizeMainWindow(); break;
        case clientSizeStepT::Fill: break;
        case clientSizeStepT::RestoreBoth:
            host_.restoreMainWindow();
            // Both windows are restored: the main window and the client at Normal.
            windows_.setShowState(c, ShowState::Normal);
            return true;
    }
    fillMonitorWithClient();
    return true;
}

// Maximised, then set to the work area of its monitor (the primary one when it is on none); the
// Z-order stays as it is.
void ClientTracking::fillMonitorWithClient() {
    const WindowId c = clientWindow_;
    trace(trackingtrace::ClientAloneFullScreen, c, 0);
    const std::vector<platform::Monitor> monitors = windows_.monitors();
    const std::optional<Rect> clientRect = windows_.windowRect(c);
    const platform::Monitor* monitor = clientRect ? station::monitorOf(monitors, *clientRect) : nullptr;
    if (monitor == nullptr) {
        // A client on no monitor falls back to the primary one. With no primary monitor the client
        // is only maximised, not moved.
        const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
        monitor = primary != monitors.end() ? &*primary : nullptr;
    }
    // The desktop reports the show state again: the station must not dock beside it meanwhile.
    dockingMaximized_ = true;
    if (windows_.showState(c) != ShowState::Maximized) windows_.setShowState(c, ShowState::Maximized);
    if (monitor != nullptr && windows_.windowRect(c) != monitor->workArea) windows_.moveWindow(c, monitor->workArea);
    dockingMaximized_ = false;
}

bool ClientTracking::toggleAlignment(bool mainWindowMinimized) {
    const WindowId c = clientWindow_;
    if (mainWindowMinimized || !linked_ || c == platform::kNoWindow || !windows_.exists(c) ||
        windows_.showState(c) == ShowState::Minimized || !windows_.isVisible(c) || config_.positionTessaryManually() ||
        !dockingInForce())
        return false;
    // Saves the next alignment in the cycle; a ClientPreferences re-evaluation then repositions
    // and redraws the station.
    config_.setInteger(Key::StationAlignment, nextAlignmentClockwise(config_.stationAlignment()));
    reevaluate(changeTypeT::ClientPreferences);
    return true;
}

bool ClientTracking::toggleCapitalization() {
    // Allowed only while auto capitals is on globally; the spacing toggle below follows the same
    // rule.
    if (!linked_ || !options().capitalization.autoCapitals) return false;
    setFocusFlag(Key::EnableCaps, !config_.enableCaps());
    reevaluate(changeTypeT::CapitalizationToggled);
    return true;
}

bool ClientTracking::toggleSpacing() {
    if (!linked_ || !options().spacing.autoSpaces) return false;
    setFocusFlag(Key::EnableSpacing, !config_.enableSpacing());
    reevaluate(changeTypeT::SpacingToggled);
    return true;
}

bool ClientTracking::setFocusFlag(clientKeyIdT key, bool value) {
    // Only keys of the focus part are accepted, and only while both the client and focus windows
    // exist.
    if (clientKeyDef(key).part != clientPartT::Focus) return false;
    if (!windows_.exists(clientWindow_) || !windows_.exists(focusWindow_)) return false;
    return config_.setFlag(key, value);
}

bool ClientTracking::setFocusGlossary(std::string_view path) {
    if (!windows_.exists(clientWindow_) || !windows_.exists(focusWindow_)) return false;
    return config_.setGlossary(path);
}

bool ClientTracking::storeStationPlacement(int x, int y, int width, int wantedWidth) {
    if (!config_.hasClient()) return false;
    // Any held-back placement is written first, so that it cannot overwrite these values later.
    flushPlacement();
    bool saved = true;
    // setInteger is evaluated before && saved, so every value is still written after an earlier
    // failure, and saved reports whether all of them succeeded.
    if (config_.tessaryX() != x) saved = config_.setInteger(Key::TessaryX, x) && saved;
    if (config_.tessaryY() != y) saved = config_.setInteger(Key::TessaryY, y) && saved;
    if (config_.tessaryW() != width) saved = config_.setInteger(Key::TessaryW, width) && saved;
    if (config_.tessaryWantedW() != wantedWidth) saved = config_.setInteger(Key::TessaryWantedW, wantedWidth) && saved;
    return saved;
}

// ---------------------------------------------------------------- focus

void ClientTracking::activateMostRecentClient(bool skipMainWindow) {
    // The main window can be skipped when looking for the most recent window that can be
    // activated.
    const WindowId skip = skipMainWindow ? host_.mainWindow() : platform::kNoWindow;
    const std::optional<WindowId> window = stack_.mostRecentActivatable(windows_, skip);
    if (!window) return;
    windows_.setForegroundWindow(*window);
    trace(trackingtrace::SetLogicalNextForeground, *window, 0);
}

void ClientTracking::giveFocusToClient() {
    const WindowId c = clientWindow_;
    if (!linked_ || c == platform::kNoWindow || !windows_.exists(c)) return;
    if (windows_.showState(c) == ShowState::Minimized || !windows_.isVisible(c)) return;
    windows_.setForegroundWindow(c);
    trace(trackingtrace::ResetInputFocus, c, 0);
}

void ClientTracking::giveFocusBackToClient() {
    const WindowId front = windows_.foregroundWindow();
    // (a dialog just closed may still be named the active window after it is gone)
    if (windows_.exists(front) && windows_.processOf(front) != windows_.currentProcess()) return;
    giveFocusToClient();
}

bool ClientTracking::forceForeground(WindowId window) {
    const bool done = windows_.setForegroundWindow(window);
    // The attempt is traced whether or not the window came forward.
    trace(trackingtrace::ForceForeground, window, 0);
    return done;
}

}  // namespace tes::tracking
