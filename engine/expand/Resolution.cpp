/*
 * ProductionCollector gathers one expansion's resolved output and, item by item, the facts
 * composing needs: the last produced character, the line as the client will show it, and the flags
 * set by directives and picks. A resolution pass calls itemMet for each command and append for its
 * output text; pickMet records a pick and then calls itemMet. deletePreviousWordBackspaces counts
 * the characters a DeletePreviousWord would erase before the typed text.
 */
#include "engine/expand/Resolution.h"

#include "base/CharClass.h"
#include "base/Text.h"
#include "engine/TextSteps.h"

namespace tes::engine {

namespace {

// Gives a reference's code point only when the reference ends the text; otherwise the last byte is
// mapped from code page 1252. Empty text gives 0.
char32_t lastCharacterOf(std::string_view text) {
    const std::size_t start = lastCharacterStart(text);
    if (start >= text.size()) return 0;
    if (const auto ref = parseNumericRef(text, start); ref && start + ref->length == text.size())
        return ref->codePoint;
    return cp1252ToUnicode(text[start]);
}

// A lone command that takes content turns off case conversion for the whole production.
bool isCommandWithContent(const keySequenceT& item) {
    return item.items.size() == 1 && item.first().takesContent;
}

bool producesText(std::uint8_t kind) {
    return kind == TEXT_KEY || kind == STRING_KEY || kind == PASTE_TEXT_KEY || kind == PLAY_TEXT_KEY ||
           kind == POST_TEXT_KEY;
}

}  // namespace

ProductionCollector::ProductionCollector(std::string lineBefore) { facts_.lineAfter = std::move(lineBefore); }

void ProductionCollector::append(std::string_view resolved) { facts_.raw.append(resolved); }

// Form, Pick or Stop as the last item means the walk paused there.
bool ProductionCollector::pausedAtLastItem() const {
    const std::uint8_t kind = facts_.lastCommand;
    return kind == TESSARY_FORM_KEY || kind == PICK_KEY || kind == STOP_KEY;
}

// Text containing a tab or line break restarts the line at its last break, which is kept. Example:
// lineAfter "abc" and text "x\ny" give "\ny".
void ProductionCollector::appendToLine(std::string_view text) {
    const std::size_t lineBreak = text.find_last_of("\t\n\r");
    if (lineBreak != std::string_view::npos)
        facts_.lineAfter.assign(text.substr(lineBreak));
    else
        facts_.lineAfter.append(text);
}

void ProductionCollector::itemMet(const keySequenceT& item, std::string_view produced) {
    // An empty item changes nothing, not even lastCommand.
    if (item.items.empty()) return;
    const std::uint8_t kind = item.kind();
    facts_.lastCommand = kind;
    if (isCommandWithContent(item)) facts_.caseConversionAllowed = false;
    const bool singleKey = item.items.size() == 1;

    if (producesText(kind)) {
        if (!produced.empty()) facts_.lastProduced = lastCharacterOf(produced);
        appendToLine(produced);
        return;
    }
    switch (kind) {
        case ENTER_KEY:
            // Enter, Tab, Space and Backspace count as themselves only when alone; in a
            // combination they fall through to the unknown case below.
            if (!singleKey) break;
            facts_.lastProduced = '\r';
            facts_.lineAfter.assign("\r");
            return;
        case TAB_KEY:
            if (!singleKey) break;
            facts_.lastProduced = '\t';
            facts_.lineAfter.assign("\t");
            return;
        case SPACE_KEY:
            if (!singleKey) break;
            facts_.lastProduced = ' ';
            // A space with repeat count 3 adds three spaces to the line; count 0 adds none but
            // still sets the last character.
            if (item.repeatCount > 0) facts_.lineAfter.append(static_cast<std::size_t>(item.repeatCount), ' ');
            return;
        case BACKSPACE_KEY:
            if (!singleKey) break;
            facts_.lastProduced = 0;
            if (item.repeatCount > 0)
                eraseTrailingCharacters(facts_.lineAfter, static_cast<std::size_t>(item.repeatCount));
            return;
        case UNICODE_KEY:
            facts_.lastProduced = 'U';
            facts_.lineAfter.clear();
            return;
        case DATE_TIME_KEY:
            facts_.lastProduced = produced.empty() ? 0 : lastCharacterOf(produced);
            appendToLine(produced);
            return;
        case TESSARY_FORM_KEY:
        case PICK_KEY:
        case STOP_KEY:
            return;
        case COMPLETE_LAST_WORD_KEY:
            facts_.noSpacing = facts_.wordCompletion = true;
            return;
        case DECLARE_TYPING_CONTEXT_UNCHANGED_KEY:
            facts_.contextUnchanged = true;
            return;
        case NO_SPACING_KEY:
            facts_.noSpacing = true;
            return;
        case RESET_TYPING_CONTEXT_KEY:
            facts_.resetAfter = true;
            return;
        case DELETE_HIGHLIGHTED_EXPANSION_KEY:
        case EDIT_HIGHLIGHTED_EXPANSION_KEY:
        case MOVE_HIGHLIGHTED_EXPANSION_KEY:
        case VIEW_HIGHLIGHTED_EXPANSION_KEY:
            // These commands break rather than return, so they also clear the last character and
            // the line.
            facts_.deferredRefresh = true;
            break;
        default:
            break;
    }
    facts_.lastProduced = 0;
    // What the client shows after any other key or command is not known from here.
    facts_.lineAfter.clear();
}

void ProductionCollector::pickMet(const keySequenceT& item, PickFacts pick) {
    // Marks a pick met before any output, which lets the picked entry take the typed case later.
    if (facts_.raw.empty()) facts_.pickFirst = true;
    itemMet(item);
    facts_.pick = std::move(pick);
}

// Returns nullopt when the typed text is longer than the line, when only blanks precede it, or
// when the word reaches the start of the line.
std::optional<int> deletePreviousWordBackspaces(std::string_view contextLine, std::size_t typedLength) {
    // The line up to the typed text, stepped back by whole characters.
    std::string line(contextLine);
    if (eraseTrailingCharacters(line, typedLength) < typedLength) return std::nullopt;
    const std::size_t typedStart = line.size();

    auto lastByte = [&line] { return line[lastCharacterStart(line)]; };
    auto isReference = [&line] { return line.size() - lastCharacterStart(line) > 1; };
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\xA0'; };
    auto white = [](char c) { return charClass(c) == charclass::Space || c == '\xA0'; };

    while (!line.empty() && !isReference() && blank(lastByte())) line.resize(lastCharacterStart(line));
    if (line.empty()) return std::nullopt;
    // The character before the blanks sets the run kind, either word characters or other non-white
    // characters, and the run ends at white space or a change of kind. Example: line "say hello "
    // with nothing typed skips the blank, stops before "hello", and returns 6 (hello plus the
    // blank).
    const bool wordSort = !isReference() && isWordChar(lastByte());
    while (!line.empty()) {
        const bool reference = isReference();
        const char c = lastByte();
        if (!reference && white(c)) break;
        if ((!reference && isWordChar(c)) != wordSort) break;
        line.resize(lastCharacterStart(line));
    }
    if (line.empty()) return std::nullopt;
    return static_cast<int>(characterCount(contextLine.substr(line.size(), typedStart - line.size())));
}

}  // namespace tes::engine
