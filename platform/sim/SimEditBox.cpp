/*
 * Applies keys, characters and commands to an edit box whose text is a UTF-32 string with a caret
 * and an anchor; the selection is the range between the two, in either order. keyDown handles
 * navigation and editing keys first, then Ctrl shortcuts, and last inserts the characters the
 * layout's translation produced. characterUnit does the same for single UTF-16 units and joins
 * surrogate pairs across calls. Every change goes through insert, backspace, deleteForward or
 * deleteSelection, which leave no selection behind. Text is converted between LF and CRLF on its
 * way to and from the clipboard.
 */
#include "platform/sim/SimEditBox.h"

#include <algorithm>

#include "base/Text.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimText.h"

namespace tes::platform::sim {
namespace {

// Line breaks on the clipboard are CRLF; inside the edit box they are LF.
std::u32string toClipboardLines(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text) {
        // Each LF gains a CR before it, so "a\nb" becomes "a\r\nb".
        if (c == U'\n') out.push_back(U'\r');
        out.push_back(c);
    }
    return out;
}

std::u32string fromClipboardLines(std::u32string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CRLF pair and a lone CR each become one LF, so "a\r\nb" and "a\rb" both give "a\nb".
        if (text[i] == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else if (text[i] != 0) {
            out.push_back(text[i]);
        } else {
            break;  // text formats end at their first zero
        }
    }
    return out;
}

}  // namespace

void SimEditBox::keyDown(std::uint32_t vk, Modifiers mods, const KeyTranslation& translation) {
    // Ctrl with Alt acts as AltGr on layouts that have it, so such keys fall through to the typing
    // step below instead of the shortcuts.
    const bool ctrlOnly = mods.ctrl && !mods.alt;
    switch (vk) {
        case vk::Left:
            // With a selection and no Shift, Left collapses the selection to its start instead of
            // moving the caret a further step; otherwise the caret moves one left, stopping at 0,
            // and Shift extends the selection.
            if (hasSelection() && !mods.shift) moveCaret(selectionStart(), false);
            else moveCaret(caret_ == 0 ? 0 : caret_ - 1, mods.shift);
            return;
        case vk::Right:
            if (hasSelection() && !mods.shift) moveCaret(selectionEnd(), false);
            else moveCaret(std::min(text_.size(), caret_ + 1), mods.shift);
            return;
        // Ctrl picks the ends of the whole text, otherwise the ends of the caret's line, found by
        // scanning for LF.
        case vk::Home: moveCaret(mods.ctrl ? 0 : lineStart(caret_), mods.shift); return;
        case vk::End: moveCaret(mods.ctrl ? text_.size() : lineEnd(caret_), mods.shift); return;
        case vk::Up: moveCaret(verticalMove(false), mods.shift); return;
        case vk::Down: moveCaret(verticalMove(true), mods.shift); return;
        case vk::Back:
            if (!mods.ctrl && !mods.alt) backspace();
            return;
        case vk::Delete:
            // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes; the other modified
            // forms of these keys do nothing.
            if (mods.shift && !mods.ctrl) cut();
            else if (!mods.ctrl && !mods.alt) deleteForward();
            return;
        case vk::Insert:
            if (ctrlOnly && !mods.shift) copy();
            else if (mods.shift && !mods.ctrl && !mods.alt) paste();
            return;
        case vk::Return:
            if (!mods.ctrl && !mods.alt) insert(U"\n");
            return;
        case vk::Tab:
            if (!mods.ctrl && !mods.alt) insert(U"\t");
            return;
        case vk::Escape:
        // Escape and the Packet key leave the text unchanged; a Packet key's character arrives
        // separately as a character unit.
        case vk::Packet:
            return;
        default: break;
    }
    // Every other Ctrl-only key returns here, bound or not, so Ctrl+letter never inserts the
    // control character the layout translates it to.
    if (ctrlOnly) {
        switch (vk) {
            case 'A': selectAll(); break;
            case 'C': copy(); break;
            case 'X': cut(); break;
            case 'V': paste(); break;
            default: break;
        }
        return;
    }
    if (mods.alt && !mods.ctrl) return;  // menu keys type nothing
    // A count of 0 means no character and -1 a dead key waiting for the next key; neither inserts
    // anything. A count of 2 is an accent that did not combine, followed by the key's own
    // character.
    if (translation.count <= 0) return;
    std::u32string typed;
    for (int i = 0; i < translation.count; ++i) {
        // Control characters in the translation are dropped, so Ctrl+Alt+Return and the like
        // insert nothing.
        if (translation.chars[static_cast<std::size_t>(i)] >= 0x20) typed.push_back(translation.chars[static_cast<std::size_t>(i)]);
    }
    insert(typed);
}

void SimEditBox::characterUnit(char16_t unit) {
    // A high surrogate is held until the next unit. Example: U+1F600 arrives as 0xD83D then
    // 0xDE00, giving 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHighSurrogate_ = unit;
        return;
    }
    char32_t c = unit;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // A low surrogate with no held high surrogate is dropped.
        if (pendingHighSurrogate_ == 0) return;
        c = 0x10000 + ((static_cast<char32_t>(pendingHighSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
    }
    // Any unit other than a high surrogate clears the held one, so a high surrogate followed by an
    // ordinary character loses its high half.
    pendingHighSurrogate_ = 0;
    switch (c) {
        case 0x08: backspace(); return;
        case 0x0D: insert(U"\n"); return;
        case 0x09: insert(U"\t"); return;
        default: break;
    }
    // DEL and the remaining C0 controls are ignored; 0x0A is among them, so only CR breaks a line
    // here.
    if (c < 0x20 || c == 0x7F) return;
    insert(std::u32string(1, c));
}

void SimEditBox::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void SimEditBox::copy() {
    if (!hasSelection()) return;
    // The selected text, with CRLF line breaks, replaces the clipboard's content in both UTF-16
    // Unicode text and ANSI text formats.
    const std::u32string selected = toClipboardLines(text_.substr(selectionStart(), selectionEnd() - selectionStart()));
    clipboard_.replaceContent({{ClipFormat::UnicodeText, utf16ToClipBytes(u32ToUtf16(selected))},
                               {ClipFormat::Text, u32ToAnsi(selected)}});
}

void SimEditBox::cut() {
    if (!hasSelection()) return;
    // The copy must come first, because deleteSelection discards the selected text.
    copy();
    deleteSelection();
}

void SimEditBox::paste() {
    const auto& formats = clipboard_.fetch();
    std::u32string pasted;
    // Unicode text is preferred; the ANSI format is read byte by byte as Windows-1252 only when no
    // Unicode text is present, and with neither the box is left unchanged.
    if (auto it = formats.find(ClipFormat::UnicodeText); it != formats.end()) {
        pasted = fromClipboardLines(utf16ToU32(clipBytesToUtf16(it->second)));
    } else if (auto ansi = formats.find(ClipFormat::Text); ansi != formats.end()) {
        std::u32string text;
        for (char b : ansi->second) text.push_back(cp1252ToUnicode(b));
        pasted = fromClipboardLines(text);
    } else {
        return;
    }
    insert(pasted);
}

bool SimEditBox::runCommand(std::uint32_t id) {
    auto it = commands_.find(id);
    if (it == commands_.end()) return false;
    switch (it->second) {
        case EditCommand::SelectAll: selectAll(); break;
        case EditCommand::Copy: copy(); break;
        case EditCommand::Cut: cut(); break;
        case EditCommand::Paste: paste(); break;
        // Left runs with no modifiers and an empty translation, so it collapses a selection or
        // steps one character left.
        case EditCommand::Left: keyDown(vk::Left, {}, {}); break;
        case EditCommand::Tab: insert(U"\t"); break;
        case EditCommand::Return: insert(U"\n"); break;
    }
    return true;
}

std::string SimEditBox::text() const { return u32ToProgram(text_); }
std::string SimEditBox::textUtf8() const { return u32ToUtf8(text_); }

std::string SimEditBox::selectedTextUtf8() const {
    return u32ToUtf8(text_.substr(selectionStart(), selectionEnd() - selectionStart()));
}

void SimEditBox::setTextUtf8(std::string_view utf8) {
    text_ = utf8ToU32(utf8);
    caret_ = anchor_ = text_.size();
}

void SimEditBox::select(std::size_t anchor, std::size_t caret) {
    // Both ends are clamped to the text's length; an anchor past the caret gives a backwards
    // selection.
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void SimEditBox::deleteSelection() {
    const std::size_t start = selectionStart();
    // With no selection the start equals the end, so nothing is erased and the caret stays.
    text_.erase(start, selectionEnd() - start);
    caret_ = anchor_ = start;
}

void SimEditBox::insert(std::u32string_view chars) {
    if (chars.empty()) return;
    // Typing replaces the selection: it is removed first, then the characters go in at the caret,
    // which ends after them with no selection.
    deleteSelection();
    text_.insert(caret_, chars);
    caret_ += chars.size();
    anchor_ = caret_;
}

void SimEditBox::moveCaret(std::size_t to, bool extend) {
    caret_ = std::min(to, text_.size());
    // Keeping the anchor lets Shift+movement grow or shrink the selection from where it began.
    if (!extend) anchor_ = caret_;
}

std::size_t SimEditBox::lineStart(std::size_t pos) const {
    while (pos > 0 && text_[pos - 1] != U'\n') --pos;
    return pos;
}

std::size_t SimEditBox::lineEnd(std::size_t pos) const {
    while (pos < text_.size() && text_[pos] != U'\n') ++pos;
    return pos;
}

std::size_t SimEditBox::verticalMove(bool down) const {
    // The column is counted in characters from the line's start and clamped to the target line's
    // length. Example: text "abcd\nxy" with the caret at 3, Down gives min(5 + 3, lineEnd(5) = 7)
    // = 7, the end of "xy".
    const std::size_t start = lineStart(caret_);
    const std::size_t column = caret_ - start;
    if (down) {
        const std::size_t end = lineEnd(caret_);
        // On the last line Down goes to the end of the text.
        if (end == text_.size()) return text_.size();
        const std::size_t next = end + 1;
        return std::min(next + column, lineEnd(next));
    }
    // On the first line Up goes to the start of the text.
    if (start == 0) return 0;
    const std::size_t previous = lineStart(start - 1);
    // start - 1 is the LF ending the previous line, so the caret lands at most at that line's end.
    return std::min(previous + column, start - 1);
}

void SimEditBox::backspace() {
    if (hasSelection()) {
        deleteSelection();
    } else if (caret_ > 0) {
        text_.erase(caret_ - 1, 1);
        // The caret steps back over the erased character and the anchor joins it, leaving no
        // selection.
        anchor_ = --caret_;
    }
}

void SimEditBox::deleteForward() {
    if (hasSelection()) deleteSelection();
    else if (caret_ < text_.size()) text_.erase(caret_, 1);
}

}  // namespace tes::platform::sim
