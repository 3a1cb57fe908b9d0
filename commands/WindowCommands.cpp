/*
 * Carries out the window steps of a long form. run picks the case by kind and subkind: main-window
 * actions go to the host, while scrolling and show-state changes for the client's top window go to
 * the platform windows. ActivateWindow goes through activateWindow and then activate. activate
 * restores a minimized window and asks for it to come to the foreground. It then dispatches queued
 * messages until the window's root is reported in front or the wait runs out, so the steps typed
 * next reach that window.
 */
#include "commands/WindowCommands.h"

#include <algorithm>

#include "base/Text.h"
#include "platform/Clipboard.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes::commands {

namespace {

// Upper bound on the wait in activate; polled every 20 ms, the loop dispatches messages at most
// about 50 times (1000 / 20) before the steps go on regardless.
constexpr std::uint64_t kActivationWaitMs = 1000;
constexpr std::chrono::milliseconds kActivationPoll{20};

// Folded for a comparison without case: ASCII and the letters of the program's code page.
std::u32string folded(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : platform::utf8ToU32(utf8)) {
        // Only 'A' to 'Z' and code points 0xC0 to 0xDE other than 0xD7 move up by 0x20, so "NoTes"
        // folds to "notes"; both sides of a comparison pass through here, which makes the match
        // blind to case for those letters only.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
        out += c;
    }
    return out;
}

}  // namespace

platform::WindowId findWindowByTitle(const platform::Windows& windows, std::string_view titlePart) {
    const std::u32string wanted = folded(titlePart);
    for (platform::WindowId window : windows.topLevelWindows()) {
        const std::string title = windows.windowTitle(window);
        // Untitled windows are skipped, so an empty part (which every string contains) still
        // cannot pick a window with no title.
        if (title.empty()) continue;
        // The first window in the order topLevelWindows returns wins; that order is the
        // platform's, not creation order.
        if (folded(title).find(wanted) != std::u32string::npos) return window;
    }
    return platform::kNoWindow;
}

commandResultT WindowCommands::run(std::uint8_t kind, std::uint8_t subKind, const std::string& content,
                                   ProductionSteps& steps) {
    // RefreshClient is chosen by kind alone and returns before the subkind is looked at.
    if (kind == REFRESH_CLIENT_KEY) {
        host_.refreshClient();
        return commandResultT::Continue;
    }
    // Read once for the three client cases; when the delivery has no top window it is kNoWindow
    // and those cases do nothing.
    const platform::WindowId client = steps.client().topWindow;
    switch (subKind) {
        case subkind::ActivateTessary: host_.mainWindow(mainWindowActionT::Activate); break;
        case subkind::MinimizeTessary: host_.mainWindow(mainWindowActionT::Minimize); break;
        case subkind::RestoreTessary: host_.mainWindow(mainWindowActionT::Restore); break;
        case subkind::ActivateWindow: activateWindow(content); break;
        case subkind::ScrollWheel: {
            int notches = 0;
            // Unparsable content and zero are both ignored: "-3" turns three notches, while "0"
            // and "x" turn none.
            if (parseArgumentInt(content, notches) && notches != 0) windows_.scrollWheel(notches);
            break;
        }
        case subkind::MinimizeClient:
            if (client != platform::kNoWindow) windows_.setShowState(client, platform::ShowState::Minimized);
            break;
        case subkind::MaximizeClient:
            if (client != platform::kNoWindow) windows_.setShowState(client, platform::ShowState::Maximized);
            break;
        case subkind::RestoreClient:
            if (client != platform::kNoWindow) windows_.setShowState(client, platform::ShowState::Normal);
            break;
        default: break;
    }
    return commandResultT::Continue;
}

void WindowCommands::activateWindow(const std::string& content) {
    const keyArgsT args = keyArgsT::parse(content);
    // A nonzero handle wins over any title; the value is converted through unsigned int before it
    // becomes a window id.
    const int handle = args.getInt("handle", 0);
    if (handle != 0) {
        activate(static_cast<platform::WindowId>(static_cast<unsigned int>(handle)));
        return;
    }
    const std::string title = args.getText("title");
    // An empty title activates nothing, rather than the first titled window that findWindowByTitle
    // would return for an empty part.
    if (title.empty()) return;
    activate(findWindowByTitle(windows_, toUtf8(title)));
}

void WindowCommands::activate(platform::WindowId window) {
    // A stale or zero id is dropped before any state is changed.
    if (window == platform::kNoWindow || !windows_.exists(window)) return;
    if (windows_.showState(window) == platform::ShowState::Minimized)
        windows_.setShowState(window, platform::ShowState::Normal);
    // If the platform refuses the request there is nothing to wait for, so the steps go on at
    // once.
    if (!windows_.setForegroundWindow(window)) return;
    // A window manager activates it a little later: what the long form types next must reach it.
    const platform::WindowId top = windows_.rootWindow(window);
    const std::uint64_t start = clock_.nowMs();
    // Elapsed time is the unsigned difference of two clock readings; dispatching messages between
    // checks lets the activation be delivered while waiting.
    while (windows_.foregroundWindow() != top && clock_.nowMs() - start < kActivationWaitMs)
        messages_.dispatchFor(kActivationPoll);
}

}  // namespace tes::commands
