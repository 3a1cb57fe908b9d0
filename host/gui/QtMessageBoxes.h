#pragma once
// The program's message boxes on the desktop: a modal QMessageBox with the error or warning icon,
// kept on top and brought to the front. The host's message-box routine ends a running production
// before it calls this.
#include <memory>

#include "host/core/MessageBoxes.h"

class QLabel;

namespace tes::host {

class QtMessageBoxes final : public MessageBoxSink {
public:
    QtMessageBoxes();
    ~QtMessageBoxes() override;
    void show(std::string_view caption, std::string_view text, MessageIcon icon) override;
    bool ask(std::string_view caption, std::string_view text, MessageIcon icon) override;
    // The splash window: a small frameless box with the text, in the middle of the screen, painted at
    // once (the glossaries load before the event loop runs).
    void showStartupWindow(std::string_view text) override;
    void hideStartupWindow() override;

private:
    std::unique_ptr<QLabel> splash_;
};

// Shown before any window exists (start-up failures): a box when a display can be used, else a line
// on standard error. caption and text are program text.
void showStartupMessage(std::string_view text, bool displayUsable);

}  // namespace tes::host
