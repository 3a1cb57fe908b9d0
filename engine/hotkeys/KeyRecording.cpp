/*
 * Keeps box_ (shown), remembered_ (the last name) and two flags that pair a dialog key with the
 * hook's name for it. reported and dialogKey may arrive in either order. KeyRecorderSession routes
 * the hook's names into reported while it lives.
 */
#include "engine/hotkeys/KeyRecording.h"

namespace tes::engine {

namespace {

bool namesKey(std::string_view keyName, DialogKey key) {
    switch (key) {
    case DialogKey::Enter: return keyName == "Enter" || keyName == "NumEnter";
    case DialogKey::Tab: return keyName == "Tab";
    case DialogKey::Escape: return keyName == "Escape";
    }
    return false;
}

}  // namespace

bool isDialogKeyName(std::string_view keyName) {
    return keyName == "Enter" || keyName == "NumEnter" || keyName == "Escape" || keyName == "Tab" ||
           keyName == "Shift Tab";
}

void KeyRecording::reported(std::string_view keyName) {
    // Empty names are ignored entirely.
    if (keyName.empty()) return;
    remembered_ = keyName;
    if (!isDialogKeyName(keyName)) {
        // An ordinary name always takes the box, replacing what was there and ending any wait.
        box_ = remembered_;
        rememberedUnclaimed_ = false;
        awaiting_.reset();
        return;
    }
    // A dialog-key name fills the box only when it matches the awaited key; "Shift Tab" never
    // matches, so it is only remembered.
    if (awaiting_ && namesKey(keyName, *awaiting_)) {
        box_ = remembered_;
        awaiting_.reset();
        rememberedUnclaimed_ = false;
        return;
    }
    rememberedUnclaimed_ = true;
}

bool KeyRecording::dialogKey(DialogKey key) {
    // A non-empty box lets the key act as usual.
    if (!box_.empty()) return false;
    // Recording key downs, the hook may have reported this very key before the dialog sees it.
    if (direction_ == RecordDirection::KeyDown && rememberedUnclaimed_ && namesKey(remembered_, key)) {
        box_ = remembered_;
        rememberedUnclaimed_ = false;
        return true;
    }
    // Otherwise the box waits for the hook's name. In the key-up direction, an earlier "Tab" is
    // not taken when Escape is pressed.
    awaiting_ = key;
    return true;
}

std::optional<std::string> KeyRecording::result() const {
    if (box_.empty()) return std::nullopt;
    return box_;
}

KeyRecorderSession::KeyRecorderSession(KeyboardHook& hook, KeyRecording& recording, RecordDirection direction,
                                       std::function<void()> reported)
    : hook_(hook) {
    hook_.setKeyRecorder(
        [&recording, reported = std::move(reported)](std::string_view keyName, std::string_view) {
            recording.reported(keyName);
            if (reported) reported();
        },
        direction == RecordDirection::KeyDown);
}

// Unregisters the recorder, so no name reaches the recording after the dialog is gone.
KeyRecorderSession::~KeyRecorderSession() { hook_.clearKeyRecorder(); }

}  // namespace tes::engine
