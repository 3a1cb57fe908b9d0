/*
 * Wraps the platform clipboard. Opening is retried, and an error message is shown when it fails.
 * Each read format is cut at its first zero byte, and text is given CRLF line ends. A write
 * empties the clipboard and sets every given format in one pass. Each public operation opens the
 * clipboard and, through CloseOnExit, closes it on every return path. A paste directive written
 * with the data is remembered with the clipboard's sequence number, and takePasteDirective gives
 * it out only while that number still matches.
 */
#include "production/ClipboardAccess.h"

#include "base/Text.h"

namespace tes {
namespace {

using platform::ClipFormat;

// Closes the clipboard when the operation that opened it ends, whichever way it ends.
class CloseOnExit {
public:
    explicit CloseOnExit(platform::Clipboard& clipboard) : clipboard_(clipboard) {}
    ~CloseOnExit() { clipboard_.close(); }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    platform::Clipboard& clipboard_;
};

std::u16string unicodeFromBytes(std::string_view bytes) {
    const std::u16string units = platform::clipBytesToUtf16(bytes);
    return withCrLf(upToFirstZero(std::u16string_view(units)));
}

}  // namespace

ClipboardAccess::ClipboardAccess(platform::Clipboard& clipboard, platform::MessageQueue& messages,
                                 MessageDisplay& display)
    : clipboard_(clipboard), messages_(messages), display_(display) {}

// Between attempts, but not after the last, pending messages are dispatched for the retry delay;
// the error message is shown once, after every attempt has failed.
bool ClipboardAccess::open() {
    for (int attempt = 1; attempt <= kClipboardOpenAttempts; ++attempt) {
        if (clipboard_.open()) return true;
        if (attempt < kClipboardOpenAttempts) messages_.dispatchFor(kClipboardOpenRetryDelay);
    }
    display_.showMessage(kClipboardErrorCaption, kFailedToOpenClipboard, MessageIcon::Error);
    return false;
}

// Expects the clipboard to be open already; a format that is absent leaves its member empty.
clipboardContentT ClipboardAccess::readOpen() const {
    clipboardContentT content;
    if (auto bytes = clipboard_.data(ClipFormat::Text)) content.ansiText = withCrLf(upToFirstZero(*bytes));
    if (auto bytes = clipboard_.data(ClipFormat::UnicodeText)) content.unicodeText = unicodeFromBytes(*bytes);
    if (auto bytes = clipboard_.data(ClipFormat::RichText)) content.richText = std::string(upToFirstZero(*bytes));
    if (auto bytes = clipboard_.data(ClipFormat::Html)) content.html = std::string(upToFirstZero(*bytes));
    return content;
}

// Only a failed open gives nullopt. A format the clipboard lacks gives an empty string, so the
// read functions then return empty text.
std::optional<std::string> ClipboardAccess::readBytes(ClipFormat format) {
    if (!open()) return std::nullopt;
    CloseOnExit closer(clipboard_);
    const std::optional<std::string> bytes = clipboard_.data(format);
    return bytes ? *bytes : std::string();
}

std::optional<std::string> ClipboardAccess::readText() {
    auto bytes = readBytes(ClipFormat::Text);
    if (!bytes) return std::nullopt;
    return withCrLf(upToFirstZero(*bytes));
}

std::optional<std::u16string> ClipboardAccess::readUnicodeText() {
    auto bytes = readBytes(ClipFormat::UnicodeText);
    if (!bytes) return std::nullopt;
    return unicodeFromBytes(*bytes);
}

std::optional<std::string> ClipboardAccess::readRichText() {
    auto bytes = readBytes(ClipFormat::RichText);
    if (!bytes) return std::nullopt;
    return std::string(upToFirstZero(*bytes));
}

std::optional<std::string> ClipboardAccess::readHtml() {
    auto bytes = readBytes(ClipFormat::Html);
    if (!bytes) return std::nullopt;
    return std::string(upToFirstZero(*bytes));
}

std::optional<PasteDirective> ClipboardAccess::readPasteDirective() {
    auto bytes = readBytes(ClipFormat::PasteDirective);
    if (!bytes) return std::nullopt;
    return pasteDirectiveFromBytes(*bytes);
}

// UTF-16 text is preferred and converted with fromUtf16. ANSI text is used only when there is no
// UTF-16 text, and an empty string when there is neither.
std::optional<std::string> ClipboardAccess::readProgramText() {
    auto content = readAll();
    if (!content) return std::nullopt;
    if (content->unicodeText) return fromUtf16(*content->unicodeText);
    return content->ansiText.value_or(std::string());
}

std::optional<clipboardContentT> ClipboardAccess::readAll() {
    if (!open()) return std::nullopt;
    CloseOnExit closer(clipboard_);
    return readOpen();
}

bool ClipboardAccess::write(const clipboardWriteT& content) {
    if (content.writesNothing()) return true;

    std::optional<std::string> ansi = content.ansiText;
    std::optional<std::u16string> unicode = content.unicodeText;
    // Each text is filled in from the other, so a writer that gives only one encoding still sets
    // both formats.
    if (ansi && !unicode) unicode = utf16FromAnsi(*ansi);
    if (unicode && !ansi) ansi = ansiFromUtf16(*unicode);

    // A directive from before this write no longer describes the clipboard.
    pendingDirective_.reset();
    if (!open()) return false;
    bool ok = false;
    {
        CloseOnExit closer(clipboard_);
        // Emptying comes first, so no format from an earlier write remains. The first step that
        // fails skips the rest and makes the write return false, keeping whatever was already set.
        ok = clipboard_.empty();
        if (ok && ansi) ok = clipboard_.setData(ClipFormat::Text, withCrLf(*ansi));
        if (ok && unicode)
            ok = clipboard_.setData(ClipFormat::UnicodeText, platform::utf16ToClipBytes(withCrLf(*unicode)));
        if (ok && !content.richText.empty()) ok = clipboard_.setData(ClipFormat::RichText, content.richText);
        if (ok && content.directive != PasteDirective::None)
            ok = clipboard_.setData(ClipFormat::PasteDirective, pasteDirectiveBytes(content.directive));
        if (ok && !content.html.empty()) ok = clipboard_.setData(ClipFormat::Html, content.html);
    }
    // Taken once the clipboard is closed, as what the paste will find.
    if (ok && content.directive != PasteDirective::None)
        pendingDirective_ = PendingDirective{content.directive, clipboard_.sequenceNumber()};
    return ok;
}

bool ClipboardAccess::empty() {
    // Reset before opening, so even an empty that fails leaves no directive behind.
    pendingDirective_.reset();
    if (!open()) return false;
    CloseOnExit closer(clipboard_);
    return clipboard_.empty();
}

// The directive can be used once, since every call drops it. It is returned only while the
// sequence number is unchanged since the write and the directive format is still on the clipboard;
// otherwise the result is None.
PasteDirective ClipboardAccess::takePasteDirective() {
    const std::optional<PendingDirective> pending = pendingDirective_;
    pendingDirective_.reset();
    if (!pending || pending->sequence != clipboard_.sequenceNumber() ||
        !clipboard_.hasFormat(ClipFormat::PasteDirective))
        return PasteDirective::None;
    return pending->directive;
}

}  // namespace tes
