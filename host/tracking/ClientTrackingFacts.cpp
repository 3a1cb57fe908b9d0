/*
 * Answers the keyboard hook's per-key questions from the options, the host and the client
 * tracking, and turns a keyboard trigger into a re-evaluation of change type Keyboard.
 */
#include "host/tracking/ClientTrackingFacts.h"

#include "settings/TesOptions.h"
#include "host/tracking/WindowClassification.h"

namespace tes::tracking {

bool ClientTrackingFacts::assistanceAllowedIn(platform::WindowId ownWindow) const {
    // Whether a key in one of the program's own windows is assisted depends on that window's
    // class, the technical options and whether a modal dialog is open.
    return isAssistedOwnWindow(windows_.className(ownWindow), options().technical, host_.modalDialogOpen());
}

bool ClientTrackingFacts::enableHotkeys() const { return options().usage.enableHotkeys; }

std::uint32_t ClientTrackingFacts::sliceDelimiterVk() const {
    return static_cast<std::uint32_t>(options().technical.sliceDelimiterVk);
}

void ClientTrackingFacts::keyboardTrigger(engine::WindowKind kind, platform::WindowId foreground,
                                          platform::WindowId focus) {
    // A key with no window kind starts no re-evaluation.
    if (kind == engine::WindowKind::None) return;
    tracking_.reevaluate(changeTypeT::Keyboard, foreground, focus);
}

}  // namespace tes::tracking
