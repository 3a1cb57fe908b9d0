#include "host/core/MessageBoxes.h"

#include <ostream>

#include "base/Text.h"

namespace tes::host {

void RecordingMessageBoxes::show(std::string_view caption, std::string_view text, MessageIcon icon) {
    shown_.push_back({std::string(caption), std::string(text), icon});
    if (echo_ != nullptr) *echo_ << toUtf8(caption) << ": " << toUtf8(text) << '\n';
}

void ProgramMessageBox::showMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
    if (before_) before_();
    sink_.show(caption, text, icon);
}

}  // namespace tes::host
