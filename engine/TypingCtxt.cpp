/*
 * Mirrors the text before the caret in the client. line_ runs from the last line break, word_ is
 * the word being typed and foldedWord_ is its folded copy. applyProduction replays a production's
 * backspaces and then its tokens through applyToken, which appends to, erases from or clears the
 * line. updateWord adjusts the word after a typed key or a finished expansion. changed_ is set
 * whenever the line changes, and updateWord uses it to tell whether a hotkey expansion altered
 * anything.
 */
#include "engine/TypingCtxt.h"

#include <algorithm>

#include "base/Case.h"
#include "base/CharClass.h"
#include "engine/EngineServices.h"
#include "engine/TextSteps.h"

namespace tes::engine {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Keys whose production leaves the text before the caret as it was.
bool keyLeavesLine(std::uint8_t kind) {
    switch (kind) {
        case BROWSER_KEY:
        case LAUNCH_APP_KEY:
        case MEDIA_KEY:
        case CAPS_LOCK_KEY:
        case INSERT_KEY:
        case NUM_LOCK_KEY:
        case NUMPAD_DIGIT_KEY:
        case PAUSE_KEY:
        case PRINT_KEY:
        case PRINT_SCREEN_KEY:
        case VOLUME_KEY:
        case ZOOM_KEY:
            return true;
        default:
            return false;
    }
}

// Ctrl+B, Ctrl+I, Ctrl+U: character formatting, the text stays.
bool isFormattingCombination(const keySequenceT& token) {
    // Matches exactly Control plus one character key whose content is a single byte. OR-ing 0x20
    // lowers ASCII capitals, so Ctrl+B and Ctrl+b both match.
    if (token.items.size() != 2 || token.items[0]->kind != CONTROL_KEY || token.items[1]->kind != CHARACTER_KEY)
        return false;
    const std::string_view c = token.content();
    if (c.size() != 1) return false;
    const char lower = static_cast<char>(c[0] | 0x20);
    return lower == 'b' || lower == 'i' || lower == 'u';
}

// Commands after which the program no longer knows what precedes the caret.
bool commandClearsLine(const keySequenceT& token) {
    switch (token.kind()) {
        case PASTE_KEY:
        case PASTE_HTML_KEY:
        case PASTE_RICH_TEXT_KEY:
        case SELECT_ALL_KEY:
        case UNSELECT_KEY:
        case TAP_KEY:
        case TRANSFORM_SELECTION_KEY:
        case UNICODE_KEY:
        case WINDOWS_MESSAGE_KEY:
            return true;
        case TOGGLE_KEY:
            // Only the linking toggle clears the line; other toggles leave it.
            return token.subKind() == subkind::ToggleLinking;
        default:
            return false;
    }
}

bool commandAppendsText(std::uint8_t kind) {
    return kind == STRING_KEY || kind == PASTE_TEXT_KEY || kind == PLAY_TEXT_KEY || kind == POST_TEXT_KEY;
}

}  // namespace

bool TypingCtxt::wordIsDigits() const {
    // An empty word never counts as digits.
    return !foldedWord_.empty() && std::all_of(foldedWord_.begin(), foldedWord_.end(), isAsciiDigit);
}

bool TypingCtxt::wordIsLetterAfterApostrophe() const {
    // Assumes word_ ends line_. Example: the line "don't" with word "t" qualifies.
    if (word_.size() != 1 || line_.size() < 2) return false;
    return line_[line_.size() - 2] == '\'';
}

bool TypingCtxt::wordIsCapitalsAndDigits() const {
    std::size_t digits = 0;
    std::size_t capitals = 0;
    for (char c : word_) {
        if (isAsciiDigit(c))
            ++digits;
        else if (isAsciiCapital(c))
            ++capitals;
        else
            return false;
    }
    // Example: "A12" qualifies, while "AB1" (one digit), "12" (no capital) and "A-12" (another
    // character) do not.
    return digits >= 2 && capitals >= 1;
}

void TypingCtxt::clear() {
    line_.clear();
    clearWord();
    // pendingSpaces_ is reset only here, not by clearLine.
    pendingSpaces_ = 0;
}

void TypingCtxt::applyProduction(int backspaces, std::string_view text) {
    // Backspaces are erased first, and the text is then added after what remains.
    eraseCharacters(backspaces);
    if (text.empty()) return;
    // Text without an opening mark holds no key or command: no need to parse it.
    if (text.find_first_of("{<") == std::string_view::npos) {
        appendText(text);
        return;
    }
    // The parser receives a copy of the text, and each token then updates the line in turn.
    parser_.setText(std::string(text));
    while (auto token = parser_.next()) applyToken(*token);
}

void TypingCtxt::applyToken(const keySequenceT& token) {
    switch (token.keyClass()) {
        case KeyClass::LineBreak:
        case KeyClass::String:
            appendText(token.sourceText());
            return;
        case KeyClass::Keyboard: {
            if (token.items.size() != 1) {
                if (!isFormattingCombination(token)) clearLine();
                return;
            }
            const std::uint8_t kind = token.kind();
            // A negative repeat count acts as 0, so it neither erases nor adds spaces.
            const int count = std::max(token.repeatCount, 0);
            if (kind == BACKSPACE_KEY) {
                eraseCharacters(count);
            } else if (kind == SPACE_KEY) {
                if (count > 0) appendText(std::string(static_cast<std::size_t>(count), ' '));
            } else if (kind == ENTER_KEY) {
                // Enter and Tab clear the line and the word, then start the new line with the
                // break character itself, just as appendText keeps breaks found inside text.
                clearLine();
                appendText("\r");
            } else if (kind == TAB_KEY) {
                clearLine();
                appendText("\t");
            } else if (!keyLeavesLine(kind)) {
                // Any other single key clears the line unless keyLeavesLine lists it.
                clearLine();
            }
            return;
        }
        case KeyClass::Meta:
            if (commandAppendsText(token.kind()))
                appendText(token.content());
            else if (commandClearsLine(token))
                clearLine();
            return;
        default:
            return;  // date and time items, directives: no effect on the line
    }
}

void TypingCtxt::appendText(std::string_view text) {
    if (text.empty()) return;
    // With a tab, line feed or carriage return inside, only the text from the last break on is
    // kept, and the word is cleared too. Example: appending "ab\ncd" leaves the line "\ncd".
    const std::size_t lineBreak = text.find_last_of("\t\n\r");
    if (lineBreak != std::string_view::npos) {
        clearLine();
        line_.assign(text.substr(lineBreak));
    } else {
        line_.append(text);
    }
    changed_ = true;
}

void TypingCtxt::eraseCharacters(int count) {
    if (count <= 0) return;
    // changed_ is set only when at least one character was actually removed.
    if (eraseTrailingCharacters(line_, static_cast<std::size_t>(count)) > 0) changed_ = true;
}

void TypingCtxt::clearLine() {
    line_.clear();
    clearWord();
    changed_ = true;
}

void TypingCtxt::clearWord() {
    word_.clear();
    foldedWord_.clear();
}

void TypingCtxt::recomputeWordFromLine() {
    std::size_t start = line_.size();
    while (start > 0 && isWordChar(line_[start - 1])) --start;
    word_.assign(line_, start, std::string::npos);
    foldedWord_ = foldText(word_);
}

void TypingCtxt::updateWord(const KeyProduction& production) {
    // After an expansion, word completion rebuilds the word from the line. A hotkey whose
    // expansion left the line unchanged keeps the word, and any other expansion clears it.
    if (production.expanding) {
        if (production.wordCompletion)
            recomputeWordFromLine();
        else if (!(production.hotkey && !changed_))
            clearWord();
        return;
    }
    const char typed = production.typed.byte;
    if (typed == '\b') {
        // A backspace drops the last word character and its folded copy. With an empty word, the
        // word is rebuilt from the line instead.
        if (word_.empty()) {
            recomputeWordFromLine();
        } else {
            word_.pop_back();
            foldedWord_.pop_back();
        }
    } else if (typed != 0 && isWordChar(typed)) {
        // When the production reports a capital, that capital replaces the typed byte in the word.
        const char c = production.capital != 0 ? production.capital : typed;
        word_.push_back(c);
        foldedWord_.push_back(foldChar(c));
    } else {
        // Any other key, or a byte that is not a word character, ends the word.
        clearWord();
    }
}

}  // namespace tes::engine
