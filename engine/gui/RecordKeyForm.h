#pragma once
// The Record Key dialog: "Record a Hotkey" (key ups, so that lone modifiers can be recorded) for the
// entry editor's short form, "Record a Key" (key downs) for the long-form editor. While it is open
// it is the keyboard hook's key recorder; OK returns the recorded key name.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "engine/hotkeys/KeyRecording.h"

class QLineEdit;

namespace tes::engine::gui {

class RecordKeyForm final : public QDialog {
public:
    // hook: the program's keyboard hook (none in tests, which report names themselves).
    RecordKeyForm(RecordDirection direction, KeyboardHook* hook, QWidget* parent = nullptr);
    ~RecordKeyForm() override;

    // A key name the hook interpreted in the program's own windows.
    void keyReported(std::string_view keyName);
    std::string boxText() const;
    std::optional<std::string> result() const { return recording_.result(); }

protected:
    bool event(QEvent* event) override;

private:
    KeyRecording recording_;
    std::unique_ptr<KeyRecorderSession> session_;
    QLineEdit* box_ = nullptr;
};

// Opens the dialog; the recorded key name on OK, nothing on Cancel.
std::optional<std::string> recordKey(RecordDirection direction, KeyboardHook& hook, QWidget* parent);

}  // namespace tes::engine::gui
