#pragma once
// Client window tracking: which application the user is typing into. Window notifications (the
// foreground, moves, the client's destruction, button releases), the keyboard hook and the
// client-process watch all end in one routine, Re-evaluate, on the main thread: it takes the new
// client and focus windows (unless they are the program's own, ignored or excluded), reads their
// configuration into the shared client context, links the keyboard handling to the client's thread,
// resets the expander where what the user sees has changed, and moves the station beside the client.
//
// The host program forwards the main window's messages WM_CLIENT_FOCUS .. WM_CLIENT_THREAD_ENDED and
// WM_TIMER to handleMessage; WM_CLIENT_MAXIMIZE is sent (the hook library waits for the answer).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/EngineServices.h"
#include "engine/HookLibrary.h"
#include "host/clientcfg/ClientConfig.h"
#include "host/tracking/MouseHook.h"
#include "host/tracking/ProcessWatch.h"
#include "host/tracking/SharedClientContext.h"
#include "host/tracking/TrackingHost.h"
#include "host/tracking/WindowStack.h"
#include "platform/Layout.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

namespace tes::tracking {

// The station alignment after this one, clockwise around the client (values outside 1..14 give 5).
int nextAlignmentClockwise(int alignment);

// What the client-size toggle does next, by the positioning and the state of the two windows.
enum class clientSizeStepT {
    DockMaximized,        // the client maximised beside the station
    MinimizeMainAndFill,  // the main window minimised, the client alone on its monitor
    Fill,                 // the client alone on its monitor
    RestoreBoth,          // the main window and the client restored
};
clientSizeStepT clientSizeStep(bool manualPositioning, bool mainWindowMinimized, bool clientMaximized);

enum class changeTypeT : int {
    Foreground = 1,         // the foreground window changed
    Focus = 2,              // the focus moved inside the client
    Keyboard = 3,           // a key (from the keyboard hook)
    MouseClick = 4,         // a button released over another program
    Options = 5,            // the options changed
    StationLines = 6,       // the station's line counts changed
    ClientPreferences = 7,  // the client's preferences changed (configurator, link request)
    LinkingToggled = 8,
    DockingToggled = 9,
    CapitalizationToggled = 10,
    SpacingToggled = 11,
    RealTimeRefresh = 12,
};

// Trace event codes of the client tracking.
namespace trackingtrace {
inline constexpr std::uint32_t SpyContext = 0x812C;      // stopped: the window is ignored
inline constexpr std::uint32_t SystemContext = 0x8136;   // stopped: the window is excluded
inline constexpr std::uint32_t ForegroundTrigger = 0x8190;
inline constexpr std::uint32_t OutdatedForeground = 0x8191;  // a queued foreground notice dropped
inline constexpr std::uint32_t LinkToClient = 0x81F4;
inline constexpr std::uint32_t UnlinkFromClient = 0x81FE;
inline constexpr std::uint32_t ResetInputFocus = 0x8226;
inline constexpr std::uint32_t SetLogicalNextForeground = 0x8230;
inline constexpr std::uint32_t ForceForeground = 0x823A;
inline constexpr std::uint32_t ClientMoveSize = 0x8258;
inline constexpr std::uint32_t ClientShowState = 0x8262;
inline constexpr std::uint32_t DockingToClient = 0x82BC;
inline constexpr std::uint32_t PositionForClient = 0x82C6;
inline constexpr std::uint32_t StartupPosition = 0x82D0;
inline constexpr std::uint32_t RefreshingPosition = 0x82DA;
inline constexpr std::uint32_t ClientAloneFullScreen = 0x82E4;
inline constexpr std::uint32_t ClientDuoFullScreen = 0x82EE;
// The trigger event of a change type (0x8190, then 0x8192 to 0x819C for types 2 to 12).
std::uint32_t changeTypeEvent(changeTypeT type);
}  // namespace trackingtrace

// The event codes carried in lParam of WM_FOREGROUND_CHANGED and WM_WINDOW_MOVED.
namespace windowevent {
inline constexpr std::intptr_t Foreground = 0x0003;
inline constexpr std::intptr_t MinimizeEnd = 0x0017;
inline constexpr std::intptr_t MoveSizeStart = 0x000A;
inline constexpr std::intptr_t MoveSizeEnd = 0x000B;
inline constexpr std::intptr_t LocationChange = 0x800B;
}  // namespace windowevent

struct trackingPlatformT {
    platform::Windows& windows;
    platform::MessageQueue& messages;
    platform::Layouts& layouts;

    static trackingPlatformT from(const platform::Platform& p) { return {p.windows, p.messages, p.layouts}; }
};

// The keyboard handling's link to the client's thread.
struct linkStateT {
    bool hooked = false;
    platform::ThreadId thread = 0;  // the hooked thread; 0: all threads (a console)
    platform::ThreadId focusThread = 0;
    platform::LayoutId layout = 0;
    bool inputAttached = false;
};

class ClientTracking {
public:
    static constexpr std::uintptr_t dockWaitTimerId = 0x7A44;

    // trace may be null; watch null watches nothing. The context is written only while it is open.
    ClientTracking(trackingPlatformT platform, SharedClientContext& context, clientConfigT& config,
                   engine::HookLibrary& hookLibrary, trackingHostT& host, engine::TraceSink* trace,
                   std::unique_ptr<ClientProcessWatch> watch);
    ~ClientTracking();
    ClientTracking(const ClientTracking&) = delete;
    ClientTracking& operator=(const ClientTracking&) = delete;

    // Starts and stops following the desktop's window notifications.
    void start();
    void stop();
    // The main window's active flag: no handler does anything while it is off.
    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }

    MouseHook& mouseHook() { return mouseHook_; }

    // The main window's messages of the client tracking; nullopt for any other message.
    std::optional<std::intptr_t> handleMessage(const platform::Message& message);

    // Re-evaluate with the given foreground and focus windows, or with the desktop's current ones.
    void reevaluate(changeTypeT type, platform::WindowId foreground, platform::WindowId focus);
    void reevaluate(changeTypeT type);
    // The main window was restored: what accumulated while it was minimised is applied in full.
    void applyPending();

    // Engine start and a vanished client: the client and focus parts are cleared and the keyboard
    // handling unlinked.
    void resetClient();

    // --- toggles (only while linked; false when refused)
    bool toggleLinking();
    bool toggleDocking();
    bool toggleCapitalization();
    bool toggleSpacing();
    // The station's place around the client moves on clockwise (only while docked beside a client
    // that is shown; never while the main window is minimised).
    bool toggleAlignment(bool mainWindowMinimized);
    // Steps the client and the main window through their sizes (clientSizeStep).
    bool toggleClientSize();

    // --- setters of the focus part: only while both the client and the focus windows exist
    bool setFocusFlag(clientKeyIdT key, bool value);
    bool setFocusGlossary(std::string_view path);
    // The station was moved or sized by the user: its place for the current client.
    bool storeStationPlacement(int x, int y, int width, int wantedWidth);

    // --- focus
    void activateMostRecentClient(bool skipMainWindow);
    void giveFocusToClient();
    // A window or menu of the program has closed: the keyboard goes back to the client, unless the
    // user has meanwhile put another program in front (the foreground is the program's own window,
    // or none at all, or a window that has gone).
    void giveFocusBackToClient();
    bool forceForeground(platform::WindowId window);

    // --- state
    platform::WindowId clientWindow() const { return clientWindow_; }
    platform::ThreadId clientThread() const { return clientThread_; }
    bool linked() const { return linked_; }
    bool ignored() const { return ignored_; }
    bool excluded() const { return excluded_; }
    const linkStateT& link() const { return link_; }
    // The thread whose keyboard layout the keys of the linked client use; 0 when not linked.
    platform::ThreadId linkedThread() const { return link_.hooked ? link_.focusThread : 0; }
    bool pending() const { return pending_; }
    std::optional<changeTypeT> lastChangeType() const { return lastType_; }
    bool dockingInForce() const;
    bool clientMoving() const { return clientMoving_; }
    const windowStackT& windowStack() const { return stack_; }
    const clientConfigT& config() const { return config_; }
    const SharedClientContext& context() const { return context_; }

private:
    struct snapshotT {
        platform::WindowId clientWindow = platform::kNoWindow;
        platform::ProcessId clientProcess = 0;
        bool linked = false;
        bool linking = false;
        bool docking = false;
        int alignment = 0;
        int tableOrder = 0;
        bool wordTable = false;
        bool phraseTable = false;
        bool glossaryTable = false;
        int wordLines = 0;
        int phraseLines = 0;
        int glossaryLines = 0;
        int stationLines = 0;
        std::optional<std::size_t> glossary;
        bool capitalization = false;
        bool spacing = false;
    };
    struct placementT {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    struct dockWaitT {
        bool active = false;
        int samples = 0;
        platform::WindowId client = platform::kNoWindow;
        platform::Rect last;
    };

    void onWindowEvent(platform::WindowEvent event, platform::WindowId window);
    void onForegroundMessage();
    void onWindowMoved(platform::WindowId window, std::intptr_t event);
    std::intptr_t onClientShow(platform::WindowId window, std::intptr_t code);
    void onClientFocus(platform::WindowId window);
    void onConfigChanged(clientPartT part);
    void clientGone();

    snapshotT takeSnapshot() const;
    void takeClient(platform::WindowId window);
    void takeFocus(platform::WindowId window);
    // The linked client's station settings become the current ones the station shows.
    void adoptStationValues();
    void linkTo(bool focusRootChanged);
    void unlink();
    bool shouldResetExpander(changeTypeT type, const snapshotT& before, const snapshotT& after) const;
    void refreshStation(changeTypeT type, const snapshotT& before, const snapshotT& after);

    bool dockingApplies() const;
    void reposition(changeTypeT type, const snapshotT& before, const snapshotT& after);
    void placeAtStoredPosition(bool clientIsThisProgram);
    void dock(bool waiting);
    void dockAt(const platform::Rect& clientRect);
    bool dockMaximized();
    // The station in the stacking order once docked: above the client where it lies over it.
    void stackStation(const platform::Rect& stationRect, const platform::Rect& clientVisible, bool moved);
    void fillMonitorWithClient();
    void onDockWaitTimer();
    void cancelDockWait();

    void keepPlacement(const platform::Rect& stationRect);
    void writePlacement(const placementT& placement);
    void flushPlacement();

    platform::WindowId focusOf(platform::WindowId foreground) const;
    void trace(std::uint32_t code, std::uintptr_t w, std::intptr_t l);

    platform::Windows& windows_;
    platform::MessageQueue& messages_;
    platform::Layouts& layouts_;
    SharedClientContext& context_;
    clientConfigT& config_;
    engine::HookLibrary& hookLibrary_;
    trackingHostT& host_;
    engine::TraceSink* trace_;
    std::unique_ptr<ClientProcessWatch> watch_;
    MouseHook mouseHook_;

    platform::SubscriptionId subscription_ = 0;
    platform::SubscriptionId mouseSubscription_ = 0;
    bool active_ = false;
    bool moving_ = false;  // a move-size loop runs somewhere (notification side)
    std::mutex foregroundMutex_;
    std::vector<platform::WindowId> postedForeground_;  // windows of the queued foreground notices

    platform::WindowId lastForeground_ = platform::kNoWindow;
    platform::WindowId lastFocus_ = platform::kNoWindow;
    std::optional<changeTypeT> lastType_;
    platform::WindowId lastLinkedClient_ = platform::kNoWindow;
    bool pending_ = false;

    platform::WindowId clientWindow_ = platform::kNoWindow;  // the destroy notice follows it
    platform::ThreadId clientThread_ = 0;
    platform::WindowId focusRoot_ = platform::kNoWindow;
    platform::ThreadId focusThread_ = 0;
    platform::WindowId focusWindow_ = platform::kNoWindow;
    bool ignored_ = false;
    bool excluded_ = false;
    bool linked_ = false;
    linkStateT link_;
    windowStackT stack_;

    bool clientMoving_ = false;  // the user drags the client: its placement is written at the end
    std::optional<placementT> pendingPlacement_;
    dockWaitT dockWait_;
    bool dockingMaximized_ = false;
    // The client's rectangle the station was last docked at: a move notice without a change (a
    // restacking) docks nothing again.
    std::optional<platform::Rect> dockedClientRect_;
};

}  // namespace tes::tracking
