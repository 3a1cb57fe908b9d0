/*
 * A simulated clipboard for tests. open is refused while another holder is set, or for a countdown
 * of failures, and every attempt is counted. Writes and reads need the clipboard open, and each
 * change bumps a sequence number.
 */
#include "platform/sim/SimClipboard.h"

namespace tes::platform::sim {

// A held clipboard refuses without using up the countdown; otherwise each of the failuresLeft_
// refusals is spent once.
bool SimClipboard::open() {
    ++openAttempts_;
    if (heldByOther_) return false;
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return false;
    }
    open_ = true;
    return true;
}

void SimClipboard::close() { open_ = false; }

bool SimClipboard::empty() {
    if (!open_) return false;
    formats_.clear();
    ++sequence_;
    return true;
}

bool SimClipboard::setData(ClipFormat format, std::string_view bytes) {
    if (!open_) return false;
    formats_[format] = std::string(bytes);
    ++sequence_;
    return true;
}

std::optional<std::string> SimClipboard::data(ClipFormat format) const {
    if (!open_) return std::nullopt;
    auto it = formats_.find(format);
    if (it == formats_.end()) return std::nullopt;
    return it->second;
}

// Unlike data, this answers whether or not the clipboard is open.
bool SimClipboard::hasFormat(ClipFormat format) const { return formats_.count(format) != 0; }

void SimClipboard::replaceContent(std::map<ClipFormat, std::string> formats) {
    formats_ = std::move(formats);
    ++sequence_;
}

void SimClipboard::putText(std::string_view utf8) {
    // Both text formats are written in one change, so the sequence number goes up only once.
    replaceContent({{ClipFormat::UnicodeText, utf8ToUtf16le(utf8)}, {ClipFormat::Text, utf8ToAnsi(utf8)}});
}

std::string SimClipboard::textUtf8() const {
    // The Unicode format is preferred; the plain-text one is used only when the Unicode one is
    // missing.
    if (auto it = formats_.find(ClipFormat::UnicodeText); it != formats_.end())
        return utf16leToUtf8(it->second);
    if (auto it = formats_.find(ClipFormat::Text); it != formats_.end()) return ansiToUtf8(it->second);
    return {};
}

}  // namespace tes::platform::sim
