#pragma once
// The program's one message-box routine. Every message box of the program goes through it, and it
// first calls the routine that ends a running production (a box would otherwise leave the keyboard
// held while the user reads it). How a box appears is the sink's business: a modal dialog in the
// GUI, a record (and a line on standard error) when the program runs headless.
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "production/MessageDisplay.h"

namespace tes::host {

class MessageBoxSink {
public:
    virtual ~MessageBoxSink() = default;
    // caption and text are program text.
    virtual void show(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    // A question with Yes (the default button) and No; true for Yes. A sink that cannot ask shows
    // the text and answers No.
    virtual bool ask(std::string_view caption, std::string_view text, MessageIcon icon) {
        show(caption, text, icon);
        return false;
    }
    // The start-up window while the glossaries load ("Starting Tessary Pro..."): shown with a text
    // (again: the text changes), then hidden. Nothing to show headless.
    virtual void showStartupWindow(std::string_view text) { (void)text; }
    virtual void hideStartupWindow() {}
};

struct shownBoxT {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::Warning;
};

// Headless: keeps every box, and writes "caption: text" as UTF-8 lines to a stream when one is given.
class RecordingMessageBoxes final : public MessageBoxSink {
public:
    explicit RecordingMessageBoxes(std::ostream* echo = nullptr) : echo_(echo) {}
    void show(std::string_view caption, std::string_view text, MessageIcon icon) override;
    // Questions are recorded as boxes and answered from the script, No once it is used up.
    bool ask(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void scriptAnswers(std::deque<bool> answers) { answers_ = std::move(answers); }
    const std::vector<shownBoxT>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    std::ostream* echo_;
    std::vector<shownBoxT> shown_;
    std::deque<bool> answers_;
};

class ProgramMessageBox final : public MessageDisplay {
public:
    explicit ProgramMessageBox(MessageBoxSink& sink) : sink_(sink) {}
    // The routine called before every box (the end of a running production).
    void setBeforeEachBox(std::function<void()> routine) { before_ = std::move(routine); }
    void showMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
    bool ask(std::string_view caption, std::string_view text, MessageIcon icon);
    void showStartupWindow(std::string_view text) { sink_.showStartupWindow(text); }
    void hideStartupWindow() { sink_.hideStartupWindow(); }

private:
    MessageBoxSink& sink_;
    std::function<void()> before_;
};

}  // namespace tes::host
