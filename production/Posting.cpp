/*
 * Runs the input and clipboard steps of a production and expands each one into smaller steps on
 * the posting stack. run dispatches a popped step by kind. Most handlers append input to Playback,
 * post or send window messages, or write the clipboard, and they may push follow-up steps. Because
 * the stack is last-in first-out, a handler pushes the step that must run last first. The waits
 * poll the platform while dispatching the message queue, and they end early once StepFailure
 * reports that the production has stopped. client_, settings_, parser_ and pastingWindows_ are
 * member state that the calls share, and setContext must supply the client before run is called.
 */
#include "production/Posting.h"

#include <algorithm>
#include <charconv>

#include "base/Text.h"
#include "platform/VirtualKeys.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes {

namespace vk = platform::vk;
namespace wm = platform::wm;

namespace {

// Time-out that copySelection and selectAll pass as p7 when they send their command message with a
// time-out (how 3).
constexpr int kCopyMessageTimeoutMs = 1000;
constexpr int kAbortIfHung = 2;  // SMTO_ABORTIFHUNG
// A send without a time-out still must not hang the program on a client that never answers.
constexpr std::chrono::milliseconds kPlainSendTimeout{30000};
// Pause between the zero-time-out process checks in waitForProcess, during which window messages
// are dispatched.
constexpr std::chrono::milliseconds kProcessPollInterval{50};
// Upper bound on the input-idle wait that POST_TEXT_WEAK_SYNC_KEY pushes after posting its text.
constexpr int kWeakSyncIdleMs = 5000;

// A method outside its range acts as the first one.
int method(int value, int last) { return value >= 1 && value <= last ? value : 1; }

// Trims only space characters, not tabs, and the whole remainder must parse as a decimal. For
// example " 42 " gives 42, while "4x", "" and "+4" fail because from_chars accepts no plus sign.
bool parseDecimal(std::string_view text, long long& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Negative values become 0 and values too large for int become 0x7FFFFFFF. For example "-5" gives
// 0, "3000000000" gives 2147483647, and text that does not parse also gives 0.
int decimalOrZero(const std::string& text) {
    long long value = 0;
    if (!parseDecimal(text, value)) return 0;
    return static_cast<int>(std::clamp<long long>(value, 0, 0x7FFFFFFF));
}

// A missing argument gives 0. If a present one is not plain decimal, parseArgumentInt gets a
// second try, and 0 is returned if that fails as well.
long long argumentNumber(const keyArgsT& args, std::string_view name) {
    long long value = 0;
    const std::string* text = args.find(name);
    if (text == nullptr) return 0;
    if (!parseDecimal(*text, value)) {
        int small = 0;
        return parseArgumentInt(*text, small) ? small : 0;
    }
    return value;
}

bool isLineBreakChar(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool isInputOnlyKind(std::uint8_t kind) {
    switch (kind) {
        case COPY_KEY:
        case PASTE_KEY:
        case PASTE_HTML_KEY:
        case PASTE_RICH_TEXT_KEY:
        case PASTE_TEXT_KEY:
        case PLAY_BACKSPACES_KEY:
        case PLAY_CLIPBOARD_KEY:
        case PLAY_EXPANSION_KEY:
        case PLAY_KEYBOARD_KEY_SEQUENCE_KEY:
        case PLAY_TEXT_KEY:
        case SELECT_ALL_KEY:
        case TEXT_KEY:
        case STRING_KEY:
        case TRANSFORM_SELECTION_KEY:
        case UNSELECT_KEY: return true;
        default: return false;
    }
}

// TOGGLE_KEY and WINDOW_CONTROL_KEY count only for the listed sub-kinds; their other sub-kinds
// return false.
bool opensProgramDialog(std::uint8_t kind, std::uint8_t subKind) {
    switch (kind) {
        case ADD_GLOSSARY_ENTRY_DIALOG_KEY:
        case ADD_GLOSSARY_ENTRY_SELECTED_TEXT_KEY:
        case DELETE_HIGHLIGHTED_EXPANSION_KEY:
        case EDIT_GLOSSARY_INCLUDES_KEY:
        case EDIT_HIGHLIGHTED_EXPANSION_KEY:
        case EDIT_SNIPPET_KEY:
        case EDIT_VARIABLE_KEY:
        case ENRICH_GLOSSARY_KEY:
        case TESSARY_FORM_KEY:
        case MOVE_HIGHLIGHTED_EXPANSION_KEY:
        case VIEW_GLOSSARY_KEY:
        case VIEW_HIGHLIGHTED_EXPANSION_KEY: return true;
        case TOGGLE_KEY:
            return subKind == subkind::ToggleLinking || subKind == subkind::ToggleDocking ||
                   subKind == subkind::ToggleFocus || subKind == subkind::ToggleAlignment ||
                   subKind == subkind::ToggleClientSize || subKind == subkind::ToggleMinimizeRestoreTessary;
        case WINDOW_CONTROL_KEY: return subKind == subkind::MinimizeTessary || subKind == subkind::RestoreTessary;
        default: return false;
    }
}

// The key class is checked first, so every kind in those four classes counts even if it is not in
// the list below.
bool producesNothing(std::uint8_t kind) {
    switch (classOfKind(kind)) {
        case KeyClass::LineBreak:
        case KeyClass::DateTime:
        case KeyClass::Directive:
        case KeyClass::None: return true;
        default: break;
    }
    switch (kind) {
        case SNIPPET_KEY:
        case SET_VARIABLE_KEY:
        case STOP_KEY:
        case RESUME_KEY:
        case CANCEL_RESUME_KEY:
        case PICK_KEY:
        case DELETE_PREVIOUS_WORD_KEY:
        case TAP_KEY:
        case ROTATE_KEY: return true;
        default: return false;
    }
}

// Writes the integers under the keys p1 to p7 in compact form, and windowsMessage reads them back.
// Defaulted flags and time-out are still written as 0.
std::string windowsMessageArguments(int how, platform::WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam, int flags, int timeoutMs) {
    keyArgsT args;
    args.setInt("p1", how);
    args.setInt("p2", window);
    args.setInt("p3", message);
    args.setInt("p4", static_cast<long long>(wParam));
    args.setInt("p5", lParam);
    args.setInt("p6", flags);
    args.setInt("p7", timeoutMs);
    return args.writeCompact();
}

// Example: "Hello  big world \n" gives firstWord "Hello " (wordEnd 5, plus that space), middle "
// big world" and trailing " \n". Text with no white space, including empty text, goes wholly into
// firstWord. A leading space makes firstWord just that space.
smartPartsT splitForSmartPaste(std::string_view text) {
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    smartPartsT parts;
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && !isSpace(text[wordEnd])) ++wordEnd;
    if (wordEnd == text.size()) {
        parts.firstWord = std::string(text);
        return parts;
    }
    parts.firstWord = std::string(text.substr(0, wordEnd + 1));
    std::string_view rest = text.substr(wordEnd + 1);
    std::size_t middleEnd = rest.size();
    while (middleEnd > 0 && isSpace(rest[middleEnd - 1])) --middleEnd;
    parts.middle = std::string(rest.substr(0, middleEnd));
    parts.trailing = std::string(rest.substr(middleEnd));
    return parts;
}

// ------------------------------------------------------------------------------------------ steps

bool Posting::handles(std::uint8_t kind) {
    // Must list the same kinds that run dispatches. A kind that is missing here never reaches run,
    // even though run has a case for it.
    switch (kind) {
        case PLAY_EXPANSION_KEY:
        case TEXT_KEY:
        case STRING_KEY:
        case PLAY_TEXT_KEY:
        case PLAY_BACKSPACES_KEY:
        case PLAY_KEYBOARD_KEY_SEQUENCE_KEY:
        case POST_TEXT_KEY:
        case POST_TEXT_WEAK_SYNC_KEY:
        case POST_TEXT_NO_SYNC_KEY:
        case PASTE_TEXT_KEY:
        case PASTE_RICH_TEXT_KEY:
        case PASTE_HTML_KEY:
        case SMART_PASTE_KEY:
        case PASTE_KEY:
        case WAIT_FOR_PASTE_FETCH_KEY:
        case COPY_KEY:
        case WAIT_FOR_CLIPBOARD_CHANGE_KEY:
        case SELECT_ALL_KEY:
        case UNSELECT_KEY:
        case WINDOWS_MESSAGE_KEY:
        case WAIT_FOR_INPUT_IDLE_KEY:
        case WAIT_FOR_PROCESS_TERMINATION_KEY:
        case PLAY_CLIPBOARD_KEY:
        case COPY_TEXT_TO_CLIPBOARD_KEY:
        case COPY_RICH_TEXT_TO_CLIPBOARD_KEY:
        case COPY_HTML_TO_CLIPBOARD_KEY:
        case EMPTY_CLIPBOARD_KEY:
        case TRANSFORM_CLIPBOARD_KEY:
        case TRANSFORM_SELECTION_KEY: return true;
        default: return false;
    }
}

// A step without text is handled as empty text. Cases that return ask for the production to end or
// report a wait result; all others fall through to Continue.
stepResultT Posting::run(const postedKeyT& step) {
    const std::string text = step.text.value_or(std::string());
    switch (step.kind) {
        case PLAY_EXPANSION_KEY: return playExpansion(step);
        case TEXT_KEY:
        case STRING_KEY: textRun(text); break;
        case PLAY_TEXT_KEY: playText(text); break;
        case PLAY_BACKSPACES_KEY: playBackspaces(text); break;
        case PLAY_KEYBOARD_KEY_SEQUENCE_KEY: playCombination(text); break;
        // HOOK_LOOP_KEY is pushed last, so it is popped before the posting step.
        case POST_TEXT_KEY:
            push(POST_TEXT_NO_SYNC_KEY, 0, text);
            push(HOOK_LOOP_KEY, 0, std::nullopt);
            break;
        // The idle wait is on top, so it runs before the text is posted without sync.
        case POST_TEXT_WEAK_SYNC_KEY:
            push(POST_TEXT_NO_SYNC_KEY, 0, text);
            push(WAIT_FOR_INPUT_IDLE_KEY, 0, std::to_string(kWeakSyncIdleMs));
            break;
        case POST_TEXT_NO_SYNC_KEY: postText(text); break;
        case PASTE_TEXT_KEY: pasteText(COPY_TEXT_TO_CLIPBOARD_KEY, text); break;
        // The clipboard write is on top and runs first; the paste keystroke then pastes what it
        // put there.
        case PASTE_RICH_TEXT_KEY:
            push(PASTE_KEY, 0, std::nullopt);
            push(COPY_RICH_TEXT_TO_CLIPBOARD_KEY, 0, text);
            break;
        case PASTE_HTML_KEY:
            push(PASTE_KEY, 0, std::nullopt);
            push(COPY_HTML_TO_CLIPBOARD_KEY, 0, text);
            break;
        case SMART_PASTE_KEY: smartPaste(text); break;
        case PASTE_KEY: paste(); break;
        case WAIT_FOR_PASTE_FETCH_KEY: waitForPasteFetch(text); break;
        case COPY_KEY: copySelection(text); break;
        case WAIT_FOR_CLIPBOARD_CHANGE_KEY: return waitForClipboardChange(text);
        case SELECT_ALL_KEY: selectAll(); break;
        case UNSELECT_KEY: unselect(); break;
        case WINDOWS_MESSAGE_KEY: windowsMessage(text); break;
        case WAIT_FOR_INPUT_IDLE_KEY:
            // No wait happens for a zero or unparsable time-out.
            if (const int ms = decimalOrZero(text); ms != 0)
                s_.host.waitForInputIdle(client_.focusWindow, std::chrono::milliseconds(ms));
            break;
        case WAIT_FOR_PROCESS_TERMINATION_KEY: return waitForProcess(text);
        case PLAY_CLIPBOARD_KEY: return playClipboard(step);
        case COPY_TEXT_TO_CLIPBOARD_KEY: return clipboardWrite(copyTextToClipboard(s_.clipboard, text));
        case COPY_RICH_TEXT_TO_CLIPBOARD_KEY: return clipboardWrite(copyRichTextToClipboard(s_.clipboard, text));
        case COPY_HTML_TO_CLIPBOARD_KEY: return clipboardWrite(copyHtmlToClipboard(s_.clipboard, text));
        case EMPTY_CLIPBOARD_KEY: return clipboardWrite(emptyClipboard(s_.clipboard));
        case TRANSFORM_CLIPBOARD_KEY: return transformClipboard(step.subKind, text);
        case TRANSFORM_SELECTION_KEY: transformSelection(step.subKind, text); break;
        default: break;
    }
    return stepResultT::Continue;
}

stepResultT Posting::clipboardWrite(bool ok) {
    if (ok) return stepResultT::Continue;
    // A failure to open the clipboard has been shown; a format that could not be set has not.
    s_.failure.failStep({});
    return stepResultT::Ended;
}

// A non-empty failure text from the cache is shown through failStep. Otherwise the outcome depends
// only on whether the clipboard could be opened.
stepResultT Posting::transformClipboard(std::uint8_t subKind, const std::string& arguments) {
    const TransformCache::applyResultT result = s_.cache.apply(subKind, arguments);
    if (!result.failure.empty()) {
        s_.failure.failStep(result.failure);
        return stepResultT::Ended;
    }
    return clipboardWrite(result.opened);
}

// Executed in this order: copy the selection, transform the clipboard, paste it back. A translation
// is played rather than pasted, so that the keys and commands of its long form are produced.
void Posting::transformSelection(std::uint8_t subKind, const std::string& arguments) {
    // (subKind 1 of PLAY_CLIPBOARD_KEY: the played long form is the translation.)
    push(subKind == subkind::Translate ? PLAY_CLIPBOARD_KEY : PASTE_KEY, subKind == subkind::Translate ? 1 : 0,
         std::nullopt);
    push(TRANSFORM_CLIPBOARD_KEY, subKind, arguments);
    keyArgsT copy;
    // Only copy methods 1 and 2 (and out-of-range ones) use these arguments, through
    // pushCopySelection. Methods 3 and 4 send a message and ignore them.
    copy.setInt("timeout", kDefaultCopyTimeoutMs);
    copy.setBool("abortOnTimeout", true);
    push(COPY_KEY, subkind::CopySelectionTimeout, copy.writeCompact());
}

// The long form is cut lazily: its first token becomes a step, on top of the rest.
stepResultT Posting::playExpansion(const postedKeyT& step) {
    // A rest follows the token before it: a line break at its start is the one next to that token,
    // as when the whole long form is read at once.
    const bool isRest = step.subKind != 0;
    // parser_ is a shared member that is reset with each call, so only the current token and its
    // rest matter. Nothing is kept between steps.
    parser_.setText(step.text.value_or(std::string()), isRest);
    const std::optional<keySequenceT> token = parser_.next();
    // Empty text, or text with no token left, ends the step with nothing pushed.
    if (!token) return stepResultT::Continue;
    // The rest is pushed before the token's own step, so it lies below it and is cut only after
    // the token has run. Sub-kind 1 marks it as a rest, and the outside and translation flags pass
    // along with it.
    if (const std::string_view rest = parser_.rest(); !rest.empty())
        push(PLAY_EXPANSION_KEY, 1, std::string(rest), step.fromOutside, step.translation);
    s_.host.tokenPlayed(*token);
    // A keyboard token is passed on as its canonical text, and playCombination parses that text
    // again with parseKeyToken.
    if (token->keyClass() == KeyClass::Keyboard) {
        push(PLAY_KEYBOARD_KEY_SEQUENCE_KEY, 0, token->canonicalText(), step.fromOutside, step.translation);
        return stepResultT::Continue;
    }
    if (token->items.empty() || producesNothing(token->kind())) return stepResultT::Continue;
    const keyDefT& item = token->first();
    std::optional<std::string> content;
    // Only text keys and kinds that take content get the token's content as their text; others are
    // pushed with no text.
    if (item.kind == TEXT_KEY || item.takesContent) content = std::string(token->content());
    push(item.kind, item.subKind, std::move(content), step.fromOutside, step.translation);
    return stepResultT::Continue;
}

void Posting::textRun(const std::string& text) {
    // Text longer than copyPasteLevel characters is pasted instead of typed. For example, with a
    // level of 20, a 25-character text goes to SMART_PASTE_KEY or PASTE_TEXT_KEY, and a
    // 20-character one is typed.
    if (static_cast<long long>(characterCount(text)) > client_.copyPasteLevel) {
        push(client_.smartPaste ? SMART_PASTE_KEY : PASTE_TEXT_KEY, 0, text);
        return;
    }
    // Method 2 posts the text, method 3 posts it with the weak sync, and method 1 or any
    // out-of-range value such as 0 or 7 plays it as input.
    switch (method(client_.sendOneByOneMethod, 3)) {
        case 2: push(POST_TEXT_KEY, 0, text); break;
        case 3: push(POST_TEXT_WEAK_SYNC_KEY, 0, text); break;
        default: push(PLAY_TEXT_KEY, 0, text); break;
    }
}

void Posting::playText(const std::string& text) {
    if (text.empty()) return;
    if (client_.throttle <= 0) {
        s_.playback.appendString(text);
        return;
    }
    // Each character in its own slice, followed by a pause.
    const std::size_t first = characterLength(text, 0);
    s_.playback.appendString(std::string_view(text).substr(0, first));
    if (first < text.size()) push(PLAY_TEXT_KEY, 0, text.substr(first));
    pushThrottle(client_.throttle);
}

void Posting::playBackspaces(const std::string& text) {
    // Example: "3" with a throttle of 20 appends one backspace, then pushes "2" beneath the
    // throttle, so each later backspace follows a pause.
    const int count = decimalOrZero(text);
    if (count < 1) return;
    if (client_.throttle <= 0) {
        s_.playback.appendBackspaces(count);
        s_.host.backspacesPlayed(count);
        return;
    }
    s_.playback.appendBackspaces(1);
    s_.host.backspacesPlayed(1);
    if (count >= 2) push(PLAY_BACKSPACES_KEY, 0, std::to_string(count - 1));
    pushThrottle(client_.throttle);
}

void Posting::playCombination(const std::string& text) {
    std::optional<keySequenceT> token = parseKeyToken(text, 0);
    // Text that is not a single keyboard token produces nothing.
    if (!token || token->keyClass() != KeyClass::Keyboard) return;
    // Example: a token repeated 3 times with a throttle plays once now, then a pause, then the
    // same token with a repeat of 2, and so on until the repeat is 1.
    if (client_.throttle > 0 && token->repeatCount > 1) {
        keySequenceT less = *token;
        less.repeatCount = token->repeatCount - 1;
        push(PLAY_KEYBOARD_KEY_SEQUENCE_KEY, 0, less.canonicalText());
        pushThrottle(client_.throttle);
        s_.playback.appendCombination(*token, 1);
        return;
    }
    // A negative repeat count plays the combination zero times.
    s_.playback.appendCombination(*token, std::max(token->repeatCount, 0));
}

void Posting::pasteText(std::uint8_t copyKind, const std::string& text) {
    if (!text.empty() && isLineBreakChar(text.back())) {
        // Each trailing line break is typed as Enter after the paste; CR LF is one line break.
        std::size_t cut = text.size() - 1;
        // Example: "abc\r\n" gives cut 3. PASTE_TEXT "abc" is on top and runs before the "\r".
        // With "a\n\n", each pass removes one break, and text that is only "\n" leaves an empty
        // paste that does nothing.
        if (text.back() == '\n' && cut > 0 && text[cut - 1] == '\r') --cut;
        push(PLAY_TEXT_KEY, 0, std::string("\r"));
        push(PASTE_TEXT_KEY, 0, text.substr(0, cut));
        return;
    }
    if (text.empty()) return;
    // Pushed first so that the clipboard write on top fills the clipboard before the keystroke
    // pastes it. copyKind is used only here; the line-break path re-enters through PASTE_TEXT_KEY.
    push(PASTE_KEY, 0, std::nullopt);
    push(copyKind, 0, text);
}

void Posting::smartPaste(const std::string& text) {
    // Pushed in reverse, so the first word is typed, the middle is pasted, and the trailing white
    // space is typed last.
    const smartPartsT parts = splitForSmartPaste(text);
    if (!parts.trailing.empty()) push(PLAY_TEXT_KEY, 0, parts.trailing);
    if (!parts.middle.empty()) push(PASTE_TEXT_KEY, 0, parts.middle);
    if (!parts.firstWord.empty()) push(PLAY_TEXT_KEY, 0, parts.firstWord);
}

void Posting::paste() {
    // A paste action other than Paste replaces the paste with a single Right or Delete keystroke.
    switch (pasteActionFor(s_.clipboard)) {
        case PasteAction::RightArrow: pushCombination(combination::Right); return;
        case PasteAction::Delete: pushCombination(combination::Delete); return;
        case PasteAction::Paste: break;
    }
    // pasteMethod 2 uses Shift+Insert and every other value uses Ctrl+V.
    const std::string_view keystroke = client_.pasteMethod == 2 ? combination::ShiftInsert : combination::CtrlV;
    // Where the desktop tells when the client has taken the data in, that is waited for instead of
    // fixed pauses around the keystroke.
    if (const std::optional<platform::Clipboard::Fetches> before = s_.clipboard.clipboard().fetches()) {
        // The counts travel as "requested received" text. The wait sits below the keystroke, so it
        // runs right after the paste keystroke.
        push(WAIT_FOR_PASTE_FETCH_KEY, 0, std::to_string(before->requested) + " " + std::to_string(before->received));
        pushCombination(keystroke);
        return;
    }
    // Without fetch counts, pauses of slowKeyThrottle come before and after the keystroke. The
    // order of pushes does not matter, since the two pauses are the same.
    const int slow = settings_.slowKeyThrottle;
    if (slow > 0) pushThrottle(slow);
    pushCombination(keystroke);
    if (slow > 0) pushThrottle(slow);
}

void Posting::waitForPasteFetch(const std::string& fetchesBefore) {
    // The text: the counts of requests and receipts before the keystroke.
    platform::Clipboard::Fetches before;
    const char* end = fetchesBefore.data() + fetchesBefore.size();
    const char* next = std::from_chars(fetchesBefore.data(), end, before.requested).ptr;
    // next + 1 skips the single space between the counts. Without a second number, received keeps
    // its initial value.
    if (next != end) std::from_chars(next + 1, end, before.received);
    // What follows the paste may only go once the client has inserted the text: it asks for the
    // data, then takes it in (a client that handles the answer in a later turn of its event loop
    // would otherwise get the next keys first). A client that does not paste on the keystroke never
    // asks, and one that asked but never reports the data taken holds the production up for a
    // bounded time only.
    const std::uint64_t start = s_.clock.nowMs();
    const platform::WindowId window = client_.focusWindow;
    // A window already seen asking for paste data gets kPasteFetchKnownClientTimeoutMs; others get
    // kPasteFetchTimeoutMs.
    const std::uint64_t fetchTimeout =
        pastingWindows_.contains(window) ? kPasteFetchKnownClientTimeoutMs : kPasteFetchTimeoutMs;
    std::optional<std::uint64_t> askedAt;
    for (;;) {
        const std::optional<platform::Clipboard::Fetches> now = s_.clipboard.clipboard().fetches();
        // Only the first rise in the request count is recorded. From that point the receive
        // time-out is measured from askedAt.
        if (now && !askedAt && now->requested > before.requested) {
            askedAt = s_.clock.nowMs();
            constexpr std::size_t kRemembered = 64;
            // The whole set is cleared at 64 entries, which keeps it small at the cost of
            // forgetting the known clients.
            if (pastingWindows_.size() >= kRemembered) pastingWindows_.clear();
            pastingWindows_.insert(window);
        }
        // Ends at once when the clipboard gives no counts, and when any new receipt appears.
        if (!now || now->received > before.received) return;
        const std::uint64_t waited = s_.clock.nowMs() - askedAt.value_or(start);
        // Before any request, the wait is measured from start against fetchTimeout; after one, it
        // is measured from askedAt against kPasteReceiveTimeoutMs.
        if (waited >= (askedAt ? kPasteReceiveTimeoutMs : fetchTimeout) || !s_.failure.stillProducing()) return;
        // Messages are handled while waiting, and a production ended meanwhile is caught by
        // stillProducing on the next pass.
        s_.messages.dispatchFor(kPasteFetchPollInterval);
    }
}

void Posting::pushCopyKeystroke() {
    // copySelectionMethod 2 uses Ctrl+Insert and every other value uses Ctrl+C.
    pushCombination(client_.copySelectionMethod == 2 ? combination::CtrlInsert : combination::CtrlC);
}

void Posting::copySelection(const std::string& arguments) {
    // Method 3 sends copyCommandId as a command to the top window with a time-out. Method 4 sends
    // a copy message to the focus window, capped by kPlainSendTimeout. Methods 1, 2 and
    // out-of-range values go through pushCopySelection with the current clipboard sequence number.
    switch (method(client_.copySelectionMethod, 4)) {
        case 3:
            push(WINDOWS_MESSAGE_KEY, 0,
                 windowsMessageArguments(3, client_.topWindow, wm::Command,
                                         static_cast<std::uintptr_t>(client_.copyCommandId), 0, kAbortIfHung,
                                         kCopyMessageTimeoutMs));
            return;
        case 4: push(WINDOWS_MESSAGE_KEY, 0, windowsMessageArguments(2, client_.focusWindow, wm::Copy, 0, 0)); return;
        default: pushCopySelection(*this, s_.clipboard.sequenceNumber(), arguments); return;
    }
}

void Posting::selectAll() {
    // Method 2 sends selectAllCommandId to the top window with a time-out; every other value types
    // Ctrl+A.
    if (method(client_.selectAllMethod, 2) == 2) {
        push(WINDOWS_MESSAGE_KEY, 0,
             windowsMessageArguments(3, client_.topWindow, wm::Command,
                                     static_cast<std::uintptr_t>(client_.selectAllCommandId), 0, kAbortIfHung,
                                     kCopyMessageTimeoutMs));
        return;
    }
    pushCombination(combination::CtrlA);
}

void Posting::unselect() {
    // Method 2 posts leftCommandId to the top window. Method 3 posts only a key-down of Left to
    // the focus window. Every other value types Left.
    switch (method(client_.leftArrowMethod, 3)) {
        case 2:
            push(WINDOWS_MESSAGE_KEY, 0,
                 windowsMessageArguments(1, client_.topWindow, wm::Command,
                                         static_cast<std::uintptr_t>(client_.leftCommandId), 0));
            return;
        case 3: push(WINDOWS_MESSAGE_KEY, 0, windowsMessageArguments(1, client_.focusWindow, wm::KeyDown, vk::Left, 0)); return;
        default: pushCombination(combination::Left); return;
    }
}

void Posting::windowsMessage(const std::string& arguments) {
    const keyArgsT args = keyArgsT::parse(arguments);
    const long long how = argumentNumber(args, "p1");
    const auto window = static_cast<platform::WindowId>(argumentNumber(args, "p2"));
    const auto message = static_cast<std::uint32_t>(argumentNumber(args, "p3"));
    const auto wParam = static_cast<std::uintptr_t>(argumentNumber(args, "p4"));
    const auto lParam = static_cast<std::intptr_t>(argumentNumber(args, "p5"));
    // The time-out is kept within 0 to 0x7FFFFFFF, so a negative p7 becomes 0.
    const long long timeout = std::clamp<long long>(argumentNumber(args, "p7"), 0, 0x7FFFFFFF);
    // A missing or unknown p1 sends nothing. how 2 is still bounded by kPlainSendTimeout.
    switch (how) {
        case 1: s_.windows.postMessage(window, message, wParam, lParam); break;
        case 2: s_.windows.sendMessage(window, message, wParam, lParam, kPlainSendTimeout); break;
        case 3: s_.windows.sendMessage(window, message, wParam, lParam, std::chrono::milliseconds(timeout)); break;
        default: break;
    }
}

// --- posting text as window messages

void Posting::postKeyMessages(std::uint32_t key, std::intptr_t downParam, std::intptr_t upParam) {
    s_.windows.postMessage(client_.focusWindow, wm::KeyDown, key, downParam);
    s_.windows.postMessage(client_.focusWindow, wm::KeyUp, key, upParam);
}

void Posting::postUnit(char16_t unit) {
    const platform::WindowId focus = client_.focusWindow;
    auto postChar = [&](char16_t c) { s_.windows.postMessage(focus, wm::Char, c, 1); };
    const bool tab = unit == u'\t';
    // A line feed is handled like a carriage return: it uses the Return key and posts '\r' as its
    // character.
    const bool ret = unit == u'\r' || unit == u'\n';
    if (tab || ret) {
        const std::uint32_t key = tab ? vk::Tab : vk::Return;
        const char16_t ch = tab ? u'\t' : u'\r';
        // Method 2 posts a key-down only, method 3 posts down, character and up, method 4 posts
        // the configured command to the top window, and method 5 posts a down and up pair with
        // fixed lParams. Any other value posts just the character.
        switch (tab ? client_.postTabMethod : client_.postReturnMethod) {
            case 2: s_.windows.postMessage(focus, wm::KeyDown, key, 1); return;
            case 3:
                s_.windows.postMessage(focus, wm::KeyDown, key, 1);
                postChar(ch);
                s_.windows.postMessage(focus, wm::KeyUp, key, 1);
                return;
            case 4:
                s_.windows.postMessage(client_.topWindow, wm::Command,
                                       static_cast<std::uintptr_t>(tab ? client_.tabCommandId : client_.returnCommandId),
                                       0);
                return;
            case 5:
                if (tab)
                    postKeyMessages(key, 0xF0001, 0xC00F0001);
                else
                    postKeyMessages(key, 0x1C0001, 0xC01C0001);
                return;
            default: postChar(ch); return;
        }
    }
    // A negative key means the client's layout has no key for this unit, and it is posted as a
    // character message instead.
    if (client_.postOtherCharacterMethod == 2) {
        const platform::LayoutId layout = s_.layouts.layoutOfThread(client_.thread);
        const int key = s_.layouts.keyForChar(layout, unit);
        if (key >= 0) {
            // Only the low byte of the layout's result is used as the virtual key, and the scan
            // code is placed at bit 16 of both lParams.
            const auto keyVk = static_cast<std::uint32_t>(key & 0xFF);
            const auto scan = static_cast<std::intptr_t>(
                s_.layouts.mapVirtualKey(layout, keyVk, platform::MapType::VkToScan) & 0xFF);
            postKeyMessages(keyVk, (scan << 16) + 1, (scan << 16) + 0xC0000001);
            return;
        }
    }
    postChar(unit);
}

void Posting::postText(const std::string& text) {
    // Without a focus window, the text is dropped.
    if (client_.focusWindow == platform::kNoWindow) return;
    // Each UTF-16 code unit is posted separately, in order.
    for (char16_t unit : toUtf16(text)) postUnit(unit);
}

// --- waits and the clipboard

stepResultT Posting::waitForClipboardChange(const std::string& arguments) {
    const clipboardWaitT wait =
        tes::waitForClipboardChange(s_.clipboard.clipboard(), s_.messages, s_.clock, s_.display, arguments);
    switch (wait.outcome) {
        // The trace records the old and new clipboard ids on a change. A time-out only traces and
        // the production goes on, while a failure traces the same way and ends the production.
        case clipboardWaitT::Outcome::Changed:
            s_.host.trace(producertrace::ClipboardChange, wait.oldId, static_cast<std::intptr_t>(wait.newId));
            return stepResultT::Continue;
        case clipboardWaitT::Outcome::TimedOut:
            s_.host.trace(producertrace::ClipboardTimeout, static_cast<std::uintptr_t>(wait.waitedMs), 0);
            return stepResultT::Continue;
        case clipboardWaitT::Outcome::Failed:
            s_.host.trace(producertrace::ClipboardTimeout, static_cast<std::uintptr_t>(wait.waitedMs), 0);
            s_.failure.failStep({});
            return stepResultT::Ended;
    }
    return stepResultT::Continue;
}

stepResultT Posting::waitForProcess(const std::string& text) {
    long long pid = 0;
    // Text that is not a positive decimal process id skips the wait.
    if (!parseDecimal(text, pid) || pid <= 0) return stepResultT::Continue;
    for (;;) {
        const platform::WaitOutcome outcome =
            s_.processes.wait(static_cast<platform::ProcessId>(pid), std::chrono::milliseconds(0));
        // A zero-length wait only checks the process. Any result other than TimedOut, including a
        // failed wait, ends the loop and the production continues.
        if (outcome.result != platform::WaitResult::TimedOut) break;
        s_.messages.dispatchFor(kProcessPollInterval);
        // Escape ends the wait with the production.
        if (!s_.failure.stillProducing()) return stepResultT::Ended;
    }
    return stepResultT::Continue;
}

stepResultT Posting::playClipboard(const postedKeyT& step) {
    const std::optional<std::string> text = s_.clipboard.readProgramText();
    // Clipboard text that cannot be read ends the production with a failure that is not shown
    // again.
    if (!text) {
        s_.failure.failStep({});
        return stepResultT::Ended;
    }
    // Plain text is pasted as it stands. Anything else is played as a long form marked as coming
    // from outside, and it is a translation when subKind is 1.
    if (isPlainText(*text))
        push(PASTE_KEY, 0, std::nullopt);
    else
        push(PLAY_EXPANSION_KEY, 0, *text, true, step.subKind == 1);
    return stepResultT::Continue;
}

}  // namespace tes
