#pragma once
// What the Record Key dialogs ("Record a Hotkey", "Record a Key") do with the key names the keyboard
// hook reports while one of them is open, without the window: the dialog shows box(), hands Enter,
// Tab and Escape pressed without a modifier to dialogKey(), and takes result() on OK.
//
// Every reported name is remembered and shown, except Enter, NumEnter, Escape, Tab and Shift Tab,
// which are only remembered. Enter, Tab and Escape record themselves when pressed while the box is
// empty; otherwise they act as usual. The name they record is the one reported for that very key:
// in the key-up direction it arrives after the dialog saw the key go down, so the box waits for it
// rather than taking whatever key was released before.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/KeyboardHook.h"

namespace tes::engine {

enum class RecordDirection { KeyDown, KeyUp };

enum class DialogKey { Enter, Tab, Escape };

class KeyRecording {
public:
    explicit KeyRecording(RecordDirection direction) : direction_(direction) {}

    // A key name from the hook.
    void reported(std::string_view keyName);
    // Enter, Tab or Escape pressed in the dialog without a modifier: true when the key records itself
    // (the dialog then does nothing else with it), false when it acts as usual.
    bool dialogKey(DialogKey key);

    const std::string& box() const { return box_; }
    const std::string& remembered() const { return remembered_; }
    // The name in the box (none when empty).
    std::optional<std::string> result() const;

private:
    RecordDirection direction_;
    std::string box_;
    std::string remembered_;
    bool rememberedUnclaimed_ = false;    // a dialog key reported but not yet taken by the box
    std::optional<DialogKey> awaiting_;  // a dialog key whose name the box waits for
};

// Only remembered, never shown on their own.
bool isDialogKeyName(std::string_view keyName);

// The key recorder of the hook for as long as a Record Key dialog is open: registered on
// construction, removed on destruction.
class KeyRecorderSession {
public:
    // reported: called after each name the recording took (the dialog shows the box again).
    KeyRecorderSession(KeyboardHook& hook, KeyRecording& recording, RecordDirection direction,
                       std::function<void()> reported = {});
    ~KeyRecorderSession();
    KeyRecorderSession(const KeyRecorderSession&) = delete;
    KeyRecorderSession& operator=(const KeyRecorderSession&) = delete;

private:
    KeyboardHook& hook_;
};

}  // namespace tes::engine
