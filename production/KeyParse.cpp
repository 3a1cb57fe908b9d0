/*
 * Cuts long-form text into tokens. parseKeyToken reads one token at a given opening mark.
 * parserT::next scans ahead for the next opening mark where such a token parses, and hands out the
 * plain text before it as text and line-break tokens. A command that takes content searches ahead
 * for its closing tag through a per-text cache, which setText resets. Tokens wait in a four-slot
 * ring so that one scan can yield several tokens in text order. isOneToken and isPlainText run a
 * fresh parser and check what is left after its first token.
 */
#include "production/KeyParse.h"

#include <cstring>
#include <utility>

#include "base/AsciiCase.h"
#include "base/CharClass.h"

namespace tes {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Opening and closing marks are interchangeable, so "{name>" and "<name}" read like "{name}".
bool isOpeningMark(char c) { return c == '{' || c == '<'; }
bool isClosingMark(char c) { return c == '}' || c == '>'; }
bool isLineBreak(char c) { return c == '\r' || c == '\n' || c == '\v'; }

// Letters, digits, hyphen and underscore (classes 0, 2, 4, 5) may form a name.
bool isKeyNameChar(char c) {
    const std::uint8_t cls = charClass(c);
    return cls == charclass::Letter || cls == charclass::Digit || cls == charclass::Hyphen ||
           cls == charclass::Underscore;
}

// Position of the opening mark of the first closing tag of the command at or after from.
std::size_t scanClosingTag(std::string_view text, const keyDefT& command, std::size_t from) {
    const std::size_t len = command.nameLength;
    std::size_t i = from + 1;  // the "/" follows an opening mark at or after from
    while (i < text.size()) {
        const void* hit = std::memchr(text.data() + i, '/', text.size() - i);
        if (hit == nullptr) return npos;
        const auto slash = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        // A slash counts only when an opening mark comes right before it, the name matches
        // ignoring ASCII case, and a closing mark follows the name; slash - 1 stays in range
        // because the search starts at from + 1.
        if (isOpeningMark(text[slash - 1]) && slash + 1 + len < text.size() &&
            isClosingMark(text[slash + 1 + len]) &&
            equalsIgnoreAsciiCase(text.substr(slash + 1, len), command.name))
            return slash - 1;
        // A rejected slash resumes the search one past it, so a candidate that starts inside a
        // rejected one is still tried.
        i = slash + 1;
    }
    return npos;
}

std::size_t findClosingTag(std::string_view text, const keyDefT& command, std::size_t from,
                           closeTagCacheT* cache) {
    if (cache == nullptr) return scanClosingTag(text, command, from);
    const auto table = keyTable();
    // Only records inside the key table get a cache slot; any other record is scanned every time.
    const auto index = static_cast<std::size_t>(&command - table.data());
    if (index >= table.size()) return scanClosingTag(text, command, from);
    // New slots hold generation 0, which never matches a live generation because reset skips 0.
    if (cache->entries.size() != table.size()) cache->entries.resize(table.size());
    closeTagCacheT::Entry& e = cache->entries[index];
    // No closing tag lies between an earlier search start and what it found.
    if (e.generation == cache->generation && from >= e.from && (e.found == npos || e.found >= from))
        return e.found;
    e.generation = cache->generation;
    e.from = from;
    // A miss overwrites the slot, so a later call starting before this from scans again.
    e.found = scanClosingTag(text, command, from);
    return e.found;
}

// A repeat count: decimal digits followed by a closing mark. Returns the position after the mark.
std::size_t readRepeatCount(std::string_view text, std::size_t i, int& count) {
    const std::size_t start = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Digits past the cap are consumed but no longer added: "123456}" stops adding at 12345
        // and yields 10000, and the value never reaches 100000.
        if (value < kMaxRepeatCount) value = value * 10 + (text[i] - '0');
        ++i;
    }
    // No digits, the end of the text or a missing closing mark means there is no count.
    if (i == start || i >= text.size() || !isClosingMark(text[i])) return npos;
    count = static_cast<int>(value < kMaxRepeatCount ? value : kMaxRepeatCount);
    return i + 1;
}

bool allModifiers(const std::vector<const keyDefT*>& items) {
    for (const keyDefT* item : items)
        if (!isModifierKey(*item)) return false;
    return true;
}

// A span token has no closing structure, so its content is the whole span.
keySequenceT makeSpanToken(std::string_view text, const keyDefT& def, std::size_t start, std::size_t end) {
    keySequenceT t;
    t.items.push_back(&def);
    t.source = text;
    t.tokenStart = start;
    t.tokenEnd = end;
    t.contentStart = start;
    t.contentLength = end - start;
    return t;
}

}  // namespace

void closeTagCacheT::reset() {
    // Bumping the generation outdates every entry at once without touching them; on a wrap to 0
    // the entries are cleared and counting restarts at 1, since 0 is what a fresh entry holds.
    if (++generation == 0) {  // wrapped: forget every entry
        entries.clear();
        generation = 1;
    }
}

std::optional<keySequenceT> parseKeyToken(std::string_view text, std::size_t pos, closeTagCacheT* cache) {
    const std::size_t n = text.size();
    if (pos >= n || !isOpeningMark(text[pos])) return std::nullopt;
    std::size_t i = pos + 1;
    while (i < n && isKeyNameChar(text[i])) ++i;
    // A name must end at a space, where a combination or a count follows, or at a closing mark.
    if (i >= n || !(text[i] == ' ' || isClosingMark(text[i]))) return std::nullopt;
    const keyDefT* def = findKeyName(text.substr(pos + 1, i - pos - 1));
    if (def == nullptr) return std::nullopt;

    keySequenceT token;
    token.source = text;
    token.tokenStart = pos;
    token.items.push_back(def);

    if (def->takesContent) {
        // A content-taking command allows no space after its name; its content starts right after
        // the closing mark.
        if (!isClosingMark(text[i])) return std::nullopt;
        const std::size_t contentStart = i + 1;
        const std::size_t tag = findClosingTag(text, *def, contentStart, cache);
        if (tag == npos) return std::nullopt;
        token.contentStart = contentStart;
        token.contentLength = tag - contentStart;
        // The end lies past the opening mark, the slash, the name and the closing mark: in
        // "{Abc}x{/Abc}" the tag starts at 6, so the end is 6 + 2 + 3 + 1 = 12.
        token.tokenEnd = tag + 2 + def->nameLength + 1;
        return token;
    }
    // A lone name without content gets an empty content placed at its end.
    if (isClosingMark(text[i])) {
        token.tokenEnd = i + 1;
        token.contentStart = token.tokenEnd;
        return token;
    }

    // A combination: further names separated by single spaces, all keyboard keys.
    if (def->keyClass() != KeyClass::Keyboard) return std::nullopt;
    for (;;) {
        // i sits on the space that ended the previous word, so each round starts on the next word.
        ++i;  // the single space
        const std::size_t wordStart = i;
        std::size_t j = i;
        while (j < n && isKeyNameChar(text[j])) ++j;
        // A word counts as a name only when a space or a closing mark follows it and the key table
        // knows it; any other word falls through.
        if (j > wordStart && j < n && (text[j] == ' ' || isClosingMark(text[j]))) {
            if (const keyDefT* item = findKeyName(text.substr(wordStart, j - wordStart))) {
                if (item->keyClass() != KeyClass::Keyboard) return std::nullopt;
                token.items.push_back(item);
                i = j;
                if (isClosingMark(text[i])) {
                    token.tokenEnd = i + 1;
                    token.contentStart = token.tokenEnd;
                    return token;
                }
                continue;
            }
        }
        // Not a name: after modifiers only, a character; otherwise a repeat count.
        if (allModifiers(token.items)) {
            if (i >= n || static_cast<unsigned char>(text[i]) <= 32) return std::nullopt;
            token.items.push_back(&characterKeyDef());
            token.contentStart = i;
            token.contentLength = 1;
            ++i;
            if (i < n && isClosingMark(text[i])) {
                token.tokenEnd = i + 1;
                return token;
            }
            if (i >= n || text[i] != ' ') return std::nullopt;
            ++i;
        }
        const std::size_t end = readRepeatCount(text, i, token.repeatCount);
        if (end == npos) return std::nullopt;
        token.tokenEnd = end;
        // A character key keeps its character as content; any other last item gets an empty
        // content at the token's end.
        if (token.items.back()->kind != CHARACTER_KEY) token.contentStart = end;
        return token;
    }
}

void parserT::setText(std::string text, bool boundary) {
    text_ = std::move(text);
    boundary_ = boundary;
    scanPos_ = 0;
    lastEnd_ = 0;
    pendingHead_ = 0;
    pendingCount_ = 0;
    // The close-tag cache is only valid for one text, so a new text starts a new generation.
    closeTags_.reset();
}

void parserT::push(keySequenceT token) {
    // Four slots are the most one scan pushes: a leading line break, a text run, a trailing line
    // break and the key token.
    pending_[(pendingHead_ + pendingCount_) % pending_.size()] = std::move(token);
    ++pendingCount_;
}

std::optional<keySequenceT> parserT::next() {
    if (pendingCount_ == 0) {
        const std::string_view text = text_;
        const std::size_t n = text.size();
        if (scanPos_ >= n) return std::nullopt;

        // The next opening mark where a valid key token starts.
        std::optional<keySequenceT> key;
        std::size_t keyPos = n;
        // Not every opening mark starts a token; the first one that parses wins, and everything
        // before it is plain text.
        for (std::size_t j = scanPos_; j < n; ++j) {
            if (!isOpeningMark(text[j])) continue;
            key = parseKeyToken(text, j, &closeTags_);
            if (key) {
                keyPos = j;
                break;
            }
        }

        // A token right at the scan position goes out directly, bypassing the queue.
        if (keyPos == scanPos_) {
            scanPos_ = key->tokenEnd;
            lastEnd_ = key->tokenEnd;
            return key;
        }

        // The run of text before the key token (or up to the end).
        std::size_t a = scanPos_;
        std::size_t b = keyPos;
        const std::size_t runLength = b - a;
        // A line break that opens the run is split off, except at the very start of a text that
        // follows no other text.
        if (isLineBreak(text[a]) && (boundary_ || a != 0)) {
            push(makeSpanToken(text, lineBreakKeyDef(), a, a + 1));
            ++a;
        }
        // A single line break that ends the run before a key token becomes its own token, while
        // two breaks in a row stay in the text: "ab\n" before a key gives the text "ab", a line
        // break, then the key. runLength > 1 keeps b - 2 at or after the scan position.
        const bool trailingBreak =
            key && runLength > 1 && isLineBreak(text[b - 1]) && !isLineBreak(text[b - 2]);
        if (trailingBreak) --b;
        if (a < b) push(makeSpanToken(text, textKeyDef(), a, b));
        if (trailingBreak) push(makeSpanToken(text, lineBreakKeyDef(), b, b + 1));
        if (key) {
            scanPos_ = key->tokenEnd;
            push(std::move(*key));
        } else {
            // With no key ahead, the run reaches the end of the text and the scan is done.
            scanPos_ = n;
        }
    }
    keySequenceT token = std::move(pending_[pendingHead_]);
    pendingHead_ = (pendingHead_ + 1) % pending_.size();
    --pendingCount_;
    // lastEnd_ follows the tokens handed out, not the scan, so rest() still covers tokens that are
    // queued.
    lastEnd_ = token.tokenEnd;
    return token;
}

std::string_view parserT::rest() const {
    const std::string_view text = text_;
    const std::string_view r = lastEnd_ < text.size() ? text.substr(lastEnd_) : std::string_view();
    if (r.size() == 1 && isLineBreak(r.front())) return {};
    return r;
}

bool isOneToken(std::string_view text) {
    parserT parser;
    parser.setText(std::string(text));
    return parser.next().has_value() && parser.rest().empty();
}

bool isPlainText(std::string_view text) {
    parserT parser;
    parser.setText(std::string(text));
    const auto token = parser.next();
    // Without a key token the default of no boundary leaves a non-empty text as one run, so this
    // holds when no opening mark in it starts a token.
    return token && token->kind() == TEXT_KEY && parser.rest().empty();
}

}  // namespace tes
