/*
 * Implements the clipboard production steps on top of ClipboardAccess and the format helpers. Each
 * copy function fills one clipboardWriteT with Unicode text and, where given, RTF or an HTML
 * envelope; the access layer makes the 1252 text from the Unicode text. pasteActionFor maps the
 * directive taken from the access to a paste action. The selection copy pushes a wait step and
 * then the copy keystroke, so the stack sends the keystroke first. waitForClipboardChange reads
 * back the arguments made by clipboardWaitArguments and polls the sequence number while
 * dispatching messages.
 */
#include "production/ClipboardSteps.h"

#include <algorithm>
#include <charconv>

#include "base/Text.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"
#include "richtext/HtmlText.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// A wait whose clock never moves would never time out; this many polls without progress end it.
constexpr int kMaxPollsWithoutTime = 1000;

// Empty text, a sign, trailing characters or a value beyond 32 bits all give 0.
std::uint32_t readSequenceNumber(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

bool copyTextToClipboard(ClipboardAccess& access, std::string_view text) {
    clipboardWriteT content;
    // Only the Unicode text is set; the write makes the 1252 text from it.
    content.unicodeText = toUtf16(text);
    return access.write(content);
}

bool copyRichTextToClipboard(ClipboardAccess& access, std::string_view rtf) {
    clipboardWriteT content;
    content.richText = rtfFromProgramText(rtf);
    // The plain text comes from the converted RTF, not from the input.
    content.unicodeText = rtfToPlainText(content.richText);
    return access.write(content);
}

bool copyHtmlToClipboard(ClipboardAccess& access, std::string_view html) {
    // The HTML is converted once; both the plain text and the envelope are made from the same
    // UTF-8, and no SourceURL is given.
    const std::string utf8 = htmlUtf8FromProgramText(html);
    clipboardWriteT content;
    content.unicodeText = htmlToPlainText(utf8);
    content.html = buildHtmlFormat(utf8);
    return access.write(content);
}

PasteAction pasteActionFor(ClipboardAccess& access) {
    switch (access.takePasteDirective()) {
        case PasteDirective::Unchanged: return PasteAction::RightArrow;
        case PasteDirective::Empty: return PasteAction::Delete;
        case PasteDirective::None: break;
    }
    return PasteAction::Paste;
}

std::string clipboardWaitArguments(std::uint32_t oldId, int timeoutMs, bool abortOnTimeout) {
    keyArgsT args;
    args.setInt("oldId", oldId);
    args.setInt("timeout", timeoutMs);
    args.setBool("abortOnTimeout", abortOnTimeout);
    return args.writeCompact();
}

// The wait is pushed before the keystroke, so the keystroke runs first. The timeout and
// abortOnTimeout are carried over from the COPY_KEY arguments, with defaults of 500 ms and false.
void pushCopySelection(SelectionCopyProducer& producer, std::uint32_t sequenceNumber, std::string_view arguments) {
    const keyArgsT args = keyArgsT::parse(arguments);
    producer.pushStep(WAIT_FOR_CLIPBOARD_CHANGE_KEY, subkind::None,
                      clipboardWaitArguments(sequenceNumber, args.getInt("timeout", kDefaultCopyTimeoutMs),
                                             args.getBool("abortOnTimeout", false)));
    producer.pushCopyKeystroke();
}

clipboardWaitT waitForClipboardChange(const platform::Clipboard& clipboard, platform::MessageQueue& messages,
                                      const platform::Clock& clock, MessageDisplay& display,
                                      std::string_view arguments) {
    const keyArgsT args = keyArgsT::parse(arguments);
    clipboardWaitT result;
    result.oldId = readSequenceNumber(args.getText("oldId"));
    // A negative timeout becomes 0, so the wait ends after its first check unless that check
    // already sees a change.
    const auto timeout = static_cast<std::uint64_t>(std::max(0, args.getInt("timeout", kDefaultCopyTimeoutMs)));
    const bool abortOnTimeout = args.getBool("abortOnTimeout", false);

    const std::uint64_t start = clock.nowMs();
    std::uint64_t lastNow = start;
    int pollsWithoutTime = 0;
    for (;;) {
        result.newId = clipboard.sequenceNumber();
        const std::uint64_t now = clock.nowMs();
        result.waitedMs = now - start;
        // The change test comes before the time test, so a change seen on the last poll still
        // counts as Changed.
        if (result.newId != result.oldId) {
            result.outcome = clipboardWaitT::Outcome::Changed;
            return result;
        }
        // The counter counts consecutive polls with the same clock reading and resets as soon as
        // the clock moves.
        pollsWithoutTime = now == lastNow ? pollsWithoutTime + 1 : 0;
        lastNow = now;
        if (result.waitedMs >= timeout || pollsWithoutTime > kMaxPollsWithoutTime) {
            if (!abortOnTimeout) {
                result.outcome = clipboardWaitT::Outcome::TimedOut;
                return result;
            }
            result.outcome = clipboardWaitT::Outcome::Failed;
            display.showMessage(kExpansionAbortedCaption, kFailedToCopySelection, MessageIcon::Warning);
            return result;
        }
        // Here waitedMs is below the timeout, so left is positive. The last sleep is cut short:
        // with a 500 ms timeout and 480 ms waited, messages are dispatched for 20 ms instead of
        // 50.
        const auto left = std::chrono::milliseconds(static_cast<std::int64_t>(timeout - result.waitedMs));
        messages.dispatchFor(std::min(kClipboardPollInterval, left));
    }
}

}  // namespace tes
