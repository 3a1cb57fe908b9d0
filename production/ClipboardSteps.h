#pragma once
// The production steps that use the clipboard: putting text, rich text or HTML on it for a paste,
// emptying it, what the paste step sends, and copying the client's selection. The parts that need
// the producer (its posting stack, the client's copy keystroke) go through SelectionCopyProducer,
// which the producer implements.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "production/ClipboardAccess.h"
#include "production/MessageDisplay.h"

namespace tes {

// --- putting content on the clipboard (each false when the clipboard could not be opened: the
// failure has been shown, and the step ends the production)

// COPY_TEXT_TO_CLIPBOARD_KEY: program text as Unicode text (its references decoded) and the
// code page 1252 text made from that.
bool copyTextToClipboard(ClipboardAccess& access, std::string_view text);
// COPY_RICH_TEXT_TO_CLIPBOARD_KEY: the RTF's plain text as Unicode text, the 1252 text made from
// it, and the RTF as "Rich Text Format".
bool copyRichTextToClipboard(ClipboardAccess& access, std::string_view rtf);
// COPY_HTML_TO_CLIPBOARD_KEY: the HTML's plain text as Unicode text, the 1252 text made from it,
// and the "HTML Format" built from the HTML as UTF-8.
bool copyHtmlToClipboard(ClipboardAccess& access, std::string_view html);
// EMPTY_CLIPBOARD_KEY.
inline bool emptyClipboard(ClipboardAccess& access) { return access.empty(); }

// --- the paste step (PASTE_KEY)

enum class PasteAction {
    Paste,       // the client's paste keystroke, between the two "Slow Key Throttle" pauses
    RightArrow,  // the transformation changed nothing: leave the selection, caret after it
    Delete,      // its result is empty: delete the selection
};

// Takes the paste directive (ClipboardAccess::takePasteDirective): only the paste that follows the
// transformation that wrote it is turned into Right or Delete.
PasteAction pasteActionFor(ClipboardAccess& access);

// --- copying the client's selection

// Implemented by the producer.
class SelectionCopyProducer {
public:
    virtual ~SelectionCopyProducer() = default;
    // Pushes a step on the posting stack: it runs before the steps pushed earlier.
    virtual void pushStep(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text) = 0;
    // Pushes the client's copy keystroke as a key-combination step: Control + C, or Control +
    // Insert for the client's "CopySelectionMethod" 2.
    virtual void pushCopyKeystroke() = 0;
};

// COPY_KEY for "CopySelectionMethod" 1 and 2 (arguments: timeout, abortOnTimeout): pushes
// WAIT_FOR_CLIPBOARD_CHANGE_KEY with oldId = the clipboard's sequence number now, then the copy
// keystroke, which thus goes to the client first; the wait runs once the keystroke is delivered.
void pushCopySelection(SelectionCopyProducer& producer, std::uint32_t sequenceNumber, std::string_view arguments);

// The argument text of WAIT_FOR_CLIPBOARD_CHANGE_KEY.
std::string clipboardWaitArguments(std::uint32_t oldId, int timeoutMs, bool abortOnTimeout);

inline constexpr int kDefaultCopyTimeoutMs = 500;
inline constexpr std::chrono::milliseconds kClipboardPollInterval{50};
// How long a paste waits for the client to ask for the clipboard's data, then for it to take the
// data in (a client that asked is pasting, but a loaded one may lag seconds behind its input), and
// how often it looks.
inline constexpr std::uint64_t kPasteFetchTimeoutMs = 1000;
// A window that asked for the data after a paste keystroke before will again: it is given longer to
// ask (a loaded client can lag more than a second).
inline constexpr std::uint64_t kPasteFetchKnownClientTimeoutMs = 5000;
inline constexpr std::uint64_t kPasteReceiveTimeoutMs = 30000;
inline constexpr std::chrono::milliseconds kPasteFetchPollInterval{2};
inline constexpr std::string_view kFailedToCopySelection = "Failed to copy selection";
inline constexpr std::string_view kExpansionAbortedCaption = "Expansion Aborted";

struct clipboardWaitT {
    enum class Outcome {
        Changed,   // the sequence number moved: something was copied
        TimedOut,  // nothing was copied; the production goes on
        Failed,    // nothing was copied and abortOnTimeout was set: "Failed to copy selection"
                   // has been shown and the production ends
    };
    Outcome outcome = Outcome::TimedOut;
    std::uint32_t oldId = 0;
    std::uint32_t newId = 0;
    std::uint64_t waitedMs = 0;  // for the trace events "Clipboard change" and its time-out
};

// WAIT_FOR_CLIPBOARD_CHANGE_KEY (arguments oldId, timeout default 500 ms, abortOnTimeout default
// no): polls the sequence number every 50 ms, handling the program's messages in between (the
// client's copy keystroke is delivered meanwhile), until it moves or the time-out has passed.
clipboardWaitT waitForClipboardChange(const platform::Clipboard& clipboard, platform::MessageQueue& messages,
                                      const platform::Clock& clock, MessageDisplay& display,
                                      std::string_view arguments);

}  // namespace tes
