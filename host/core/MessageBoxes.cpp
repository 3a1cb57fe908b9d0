/*
 * Records boxes for headless runs and routes the program's boxes to a sink. RecordingMessageBoxes
 * keeps each box, echoes it when given a stream and answers questions from a scripted queue.
 * ProgramMessageBox runs its before-box routine first, then hands the box to the sink.
 */
#include "host/core/MessageBoxes.h"

#include <ostream>

#include "base/Text.h"

namespace tes::host {

void RecordingMessageBoxes::show(std::string_view caption, std::string_view text, MessageIcon icon) {
    shown_.push_back({std::string(caption), std::string(text), icon});
    if (echo_ != nullptr) *echo_ << toUtf8(caption) << ": " << toUtf8(text) << '\n';
}

bool RecordingMessageBoxes::ask(std::string_view caption, std::string_view text, MessageIcon icon) {
    show(caption, text, icon);
    // Once the scripted answers are used up, every further question is answered No.
    if (answers_.empty()) return false;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool ProgramMessageBox::ask(std::string_view caption, std::string_view text, MessageIcon icon) {
    if (before_) before_();
    return sink_.ask(caption, text, icon);
}

void ProgramMessageBox::showMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
    if (before_) before_();
    sink_.show(caption, text, icon);
}

}  // namespace tes::host
