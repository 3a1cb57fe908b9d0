#pragma once
// Reading and writing the clipboard in the program's formats. Each operation opens the clipboard
// (with retries, as another program may hold it for a moment), does its work and closes it again;
// no handle is kept between operations. Main thread only.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "production/ClipboardFormats.h"
#include "production/MessageDisplay.h"

namespace tes {

inline constexpr int kClipboardOpenAttempts = 10;
inline constexpr std::chrono::milliseconds kClipboardOpenRetryDelay{20};
inline constexpr std::string_view kFailedToOpenClipboard = "Failed to open clipboard.";
// The program's error display (its application title), which shows this failure.
inline constexpr std::string_view kClipboardErrorCaption = "Tessary";

// What one write puts on the clipboard. Text given in one text form only gets the other made from
// it; no text at all writes neither. Rich text and HTML are written only when not empty, the
// directive only when not None.
struct clipboardWriteT {
    std::optional<std::string> ansiText;  // Windows-1252 bytes (CF_TEXT)
    std::optional<std::u16string> unicodeText;
    std::string richText;  // RTF bytes
    std::string html;      // a whole "HTML Format" envelope (buildHtmlFormat)
    PasteDirective directive = PasteDirective::None;

    bool writesNothing() const {
        return !ansiText && !unicodeText && richText.empty() && html.empty() &&
               directive == PasteDirective::None;
    }
};

// Every format the program reads, taken in one opening. Absent formats are empty optionals;
// data is cut at its first zero and the text formats have CR LF line ends.
struct clipboardContentT {
    std::optional<std::string> ansiText;
    std::optional<std::u16string> unicodeText;
    std::optional<std::string> richText;
    std::optional<std::string> html;  // the whole envelope
};

class ClipboardAccess {
public:
    // The queue waits between attempts to open (its messages are handled meanwhile); the display
    // shows "Failed to open clipboard.".
    ClipboardAccess(platform::Clipboard& clipboard, platform::MessageQueue& messages, MessageDisplay& display);

    platform::Clipboard& clipboard() { return clipboard_; }
    const platform::Clipboard& clipboard() const { return clipboard_; }

    // Without opening the clipboard.
    bool hasFormat(platform::ClipFormat format) const { return clipboard_.hasFormat(format); }
    std::uint32_t sequenceNumber() const { return clipboard_.sequenceNumber(); }

    // Each read returns nothing when the clipboard could not be opened (the failure has been
    // shown); an absent format reads as empty.
    std::optional<std::string> readText();                // CF_TEXT, line breaks CR LF
    std::optional<std::u16string> readUnicodeText();      // line breaks CR LF
    std::optional<std::string> readRichText();
    std::optional<std::string> readHtml();                // the whole envelope
    std::optional<PasteDirective> readPasteDirective();
    // The clipboard's text as program text: from the Unicode text when there is one, so that a
    // character outside code page 1252 arrives as its reference rather than as "?"; else CF_TEXT.
    std::optional<std::string> readProgramText();
    std::optional<clipboardContentT> readAll();

    // One opening; the first format written empties the clipboard. False when it could not be
    // opened (shown) or a format could not be set; the clipboard is closed in every case.
    // Writing nothing leaves the clipboard as it is.
    bool write(const clipboardWriteT& content);
    // Opens the clipboard and empties it.
    bool empty();

    // The directive the next paste honours, taken once. It is the one this program last wrote,
    // and only while the clipboard still holds exactly what was written with it: a directive left
    // on the clipboard by an earlier transformation never turns a later, unrelated paste into a
    // Right arrow or a Delete.
    PasteDirective takePasteDirective();
    // At the end or abort of a production: a directive nobody pasted is dropped.
    void forgetPasteDirective() { pendingDirective_.reset(); }

private:
    // Up to kClipboardOpenAttempts attempts, kClipboardOpenRetryDelay apart; shows the failure.
    bool open();
    std::optional<std::string> readBytes(platform::ClipFormat format);
    clipboardContentT readOpen() const;

    struct PendingDirective {
        PasteDirective directive;
        std::uint32_t sequence;  // the clipboard's sequence number right after the write
    };

    platform::Clipboard& clipboard_;
    platform::MessageQueue& messages_;
    MessageDisplay& display_;
    std::optional<PendingDirective> pendingDirective_;
};

}  // namespace tes
