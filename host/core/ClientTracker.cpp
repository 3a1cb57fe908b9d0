/*
 * Tracks the client window (the root of the foreground window) and its focus window, and has
 * clientConfigT read the per-application configuration whenever either changes. reevaluate asks
 * the desktop for both windows and passes them to take. The keyboard hook reaches take through
 * keyboardTrigger. windowGone clears the stored windows, so the next take reads them again.
 * delivery and the engine::ClientFacts answers only read the stored configuration.
 */
#include "host/core/ClientTracker.h"

#include "host/config/TesOptions.h"

namespace tes::host {

ClientTracker::ClientTracker(platform::Windows& windows, clientConfigT& config, std::function<void()> onClientChange)
    : windows_(windows), config_(config), onClientChange_(std::move(onClientChange)) {}

void ClientTracker::reevaluate() {
    const platform::WindowId foreground = windows_.foregroundWindow();
    const platform::WindowId focus =
        foreground == platform::kNoWindow ? platform::kNoWindow : windows_.focusWindowOfThread(windows_.threadOf(foreground));
    take(foreground, focus == platform::kNoWindow ? foreground : focus);
}

void ClientTracker::take(platform::WindowId foreground, platform::WindowId focus) {
    // A missing foreground window or one of this program's own processes never becomes the client,
    // so the previous client and focus stay in place.
    if (foreground == platform::kNoWindow || windows_.processOf(foreground) == windows_.currentProcess()) return;
    const platform::WindowId client = windows_.rootWindow(foreground);
    bool clientChanged = false;
    // The configuration is re-read only when the root window differs from the stored client, so
    // repeated events for the same client cost nothing.
    if (client != config_.client().window) {
        const windowIdentityT identity = readWindowIdentity(windows_, client);
        config_.readClientConfiguration(identity,
                                        dockingDefaultFor(!windows_.hasCaption(client), windows_.windowRect(client)));
        clientChanged = true;
    }
    // The focus configuration is read after the client's, and again after every client change even
    // when the focus window is the same.
    if (focus != config_.focus().window || clientChanged) config_.readFocusConfiguration(readWindowIdentity(windows_, focus));
    if (clientChanged) {
        // The options take the new station values before the callback runs, so the callback sees
        // both configurations and the options already updated.
        mutableOptions().currentClientConfig = config_.stationValues();
        if (onClientChange_) onClientChange_();
    }
}

void ClientTracker::windowGone(platform::WindowId window) {
    if (window == platform::kNoWindow) return;
    // Losing the client also clears the focus, whereas losing only the focus window keeps the
    // client.
    if (window == config_.client().window) {
        config_.clearClient();
        config_.clearFocus();
    } else if (window == config_.focus().window) {
        config_.clearFocus();
    }
}

platform::ThreadId ClientTracker::clientThread() const {
    // The focus window's thread is preferred; without a focus window the client's thread is
    // answered, whatever clientConfigT holds when there is no client.
    if (config_.hasFocus()) return config_.focus().thread;
    return config_.client().thread;
}

bool ClientTracker::enableHotkeys() const { return options().usage.enableHotkeys; }

std::uint32_t ClientTracker::sliceDelimiterVk() const {
    return validSliceDelimiter(options().technical.sliceDelimiterVk);
}

void ClientTracker::keyboardTrigger(engine::WindowKind kind, platform::WindowId foreground, platform::WindowId focus) {
    // Only keyboard triggers of kind Client change the tracked windows; other kinds are ignored.
    if (kind == engine::WindowKind::Client) take(foreground, focus);
}

clientDeliveryT ClientTracker::delivery() const {
    clientDeliveryT d;
    if (!config_.hasClient()) return d;
    const windowIdentityT& client = config_.client();
    // Without a separate focus window, the focus window, process and thread all come from the
    // client's identity.
    const windowIdentityT& focus = config_.hasFocus() ? config_.focus() : client;
    d.hasClientContext = true;
    d.executableName = client.executableName;
    d.topWindow = client.window;
    d.focusWindow = focus.window;
    d.focusProcess = focus.process;
    d.thread = focus.thread;
    d.applicationFrameHost = client.applicationFrameHost;
    d.packagedApplication = false;  // no packaged applications here
    d.copyPasteLevel = config_.copyPasteLevel();
    d.smartPaste = config_.smartPaste();
    d.sendOneByOneMethod = config_.sendOneByOneMethod();
    d.postTabMethod = config_.postTabMethod();
    d.postReturnMethod = config_.postReturnMethod();
    d.postOtherCharacterMethod = config_.postOtherCharacterMethod();
    d.pasteMethod = config_.pasteMethod();
    d.throttle = config_.throttle();
    d.tabCommandId = config_.tabCommandId();
    d.returnCommandId = config_.returnCommandId();
    d.copyCommandId = config_.copyCommandId();
    d.selectAllCommandId = config_.selectAllCommandId();
    d.leftCommandId = config_.leftCommandId();
    d.selectAllMethod = config_.selectAllMethod();
    d.copySelectionMethod = config_.copySelectionMethod();
    d.leftArrowMethod = config_.leftArrowMethod();
    return d;
}

}  // namespace tes::host
