/*
 * Edits a long form as formatted text: program text is shown in a QTextEdit whose tokens are
 * located by spans recomputed lazily from the document, coloured by a syntax highlighter and kept
 * whole by selection snapping, key handling and search. documentProgramText maps document
 * characters to program bytes and back, so each span offset becomes a document position. Rich
 * content of PasteRichText commands lives in the document as formatted text; setLongForm reads it
 * from RTF and longForm writes it back as RTF. The adjusting_ flag marks the editor's own cursor
 * moves so the selection hooks skip them, and previousStart_ and previousEnd_ remember the last
 * settled selection to tell which way the user moved.
 */
#include "production/gui/LongFormEditor.h"

#include "production/KeySequenceDef.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "base/Text.h"
#include "production/KeyParse.h"
#include "richtext/HtmlDocument.h"
#include "richtext/HtmlText.h"
#include "richtext/Rtf.h"
#include "richtext/gui/QtRichText.h"

namespace tes::gui {

namespace {

// The editor's own clipboard type; its data is "rich" or "text", telling whether the copied
// selection started inside rich content.
constexpr const char* kOwnFormat = "application/x-tessary-long-form";
constexpr const char* kRtfFormat = "text/rtf";

QString fromProgram(std::string_view text) { return QString::fromStdString(toUtf8(text)); }

// The colour value holds red in the low byte and blue in bits 16 to 23: 0x800000 gives red 0,
// green 0, blue 128.
QColor qColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Only A to Z are lowered; every other byte, including non-ASCII ones, is left as it is.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A keyboard key token's combination without its count, and the count ("{Tab 2}" -> "{tab", 2).
bool keyParts(std::string_view source, std::string& body, int& count) {
    parserT parser;
    parser.setText(std::string(source));
    const auto token = parser.next();
    // Only a source that parses to exactly one keyboard-class token counts; anything else, or a
    // second token, returns false and leaves body and count untouched.
    if (!token || token->keyClass() != KeyClass::Keyboard || parser.next()) return false;
    std::string canonical = token->canonicalText();
    // A negative repeat count is reported as 0.
    count = std::max(token->repeatCount, 0);
    if (token->repeatCount != 1) {
        const std::size_t space = canonical.rfind(' ');
        // With a count, the text is cut at its last space, dropping the count and the closing
        // brace; without a space only the last character goes.
        canonical.erase(space == std::string::npos ? canonical.size() - 1 : space);
    } else {
        canonical.pop_back();
    }
    body = std::move(canonical);
    return true;
}

// Raw document text marks block ends with U+2029 and soft breaks with U+2028; both count as line
// separators here, as does a plain line feed.
bool isSeparator(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == '\n'; }

}  // namespace

// Builds program text one UTF-16 unit at a time. positions gets one entry per output byte, the
// index of the unit that produced it, plus a final entry equal to raw.size(), so positions[k] maps
// a program offset to a document position and the text's end maps to the document's end.
std::string documentProgramText(const QString& raw, std::vector<int>* positions) {
    std::string out;
    out.reserve(static_cast<std::size_t>(raw.size()));
    if (positions != nullptr) {
        positions->clear();
        positions->reserve(static_cast<std::size_t>(raw.size()) + 1);
    }
    static const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < raw.size(); ++i) {
        const char16_t u = raw.at(i).unicode();
        const std::size_t before = out.size();
        if (u == 0x2029 || u == 0x2028) {
            out += '\n';
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (const std::optional<char> byte = unicodeTo1252(u); byte && !(u >= 0xD800 && u <= 0xDFFF)) {
            out += *byte;
        } else {
            // Any other unit becomes a hex reference: U+4E2D gives "&#x4E2D;", eight bytes all
            // mapped in positions to the one source index.
            out += "&#x";
            std::string digits;
            for (unsigned v = u; v != 0; v >>= 4) digits.insert(digits.begin(), hex[v & 0xF]);
            out += digits;
            out += ';';
        }
        // One entry per byte just written, so a reference's bytes all point back to the same
        // character.
        if (positions != nullptr) positions->insert(positions->end(), out.size() - before, i);
    }
    if (positions != nullptr) positions->push_back(static_cast<int>(raw.size()));
    return out;
}

// Colours the tokens of each block from the editor's spans (formats of the layout: no undo steps).
class LongFormEditor::Highlighter final : public QSyntaxHighlighter {
public:
    Highlighter(LongFormEditor& editor) : QSyntaxHighlighter(editor.document()), editor_(editor) {}

protected:
    // Colours only the part of each span inside this block; the binary search relies on spans
    // ordered by end and finds the first span ending after the block's start.
    void highlightBlock(const QString& text) override {
        const std::vector<docSpanT>& spans = editor_.spans();
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + static_cast<int>(text.size());
        auto colour = [&](int from, int to, tokenColorT color) {
            from = std::max(from, blockStart);
            to = std::min(to, blockEnd);
            if (to <= from || color == tokenColorT::None) return;
            setFormat(from - blockStart, to - from, qColor(editor_.style_.colorOf(color)));
        };
        auto it = std::upper_bound(spans.begin(), spans.end(), blockStart,
                                   [](int pos, const docSpanT& span) { return pos < span.end; });
        int state = 0;
        // The scan stops at the first span that starts past the block's end.
        for (; it != spans.end() && it->start <= blockEnd; ++it) {
            const docSpanT& span = *it;
            if (span.start < blockEnd) {
                if (span.token.withContent) {
                    colour(span.start, span.contentStart, span.token.color);
                    // Content of a rich token keeps its own formatting and is not recoloured;
                    // plain content takes the token's content colour.
                    if (!span.token.richContent) colour(span.contentStart, span.contentEnd, span.token.contentColor);
                    colour(span.contentEnd, span.end, span.token.color);
                } else {
                    colour(span.start, span.end, span.token.color);
                }
            }
            // What crosses the block's end: the next block goes on with it.
            if (span.start <= blockEnd && span.end > blockEnd) {
                const bool inContent = span.contentStart <= blockEnd && blockEnd < span.contentEnd;
                // Encodes the crossing span's colour, whether the block's end lies in its content,
                // and the rich flag, plus 1 so 0 means nothing crosses: colour 3 in plain content
                // gives 1 + 12 + 2 = 15. A changed state makes QSyntaxHighlighter rehighlight the
                // next block.
                state = 1 + static_cast<int>(span.token.color) * 4 + (inContent ? 2 : 0) + (span.token.richContent ? 1 : 0);
            }
        }
        setCurrentBlockState(state);
    }

private:
    LongFormEditor& editor_;
};

// Accepts rich text, lets Tab move focus, and wires the hooks that keep spans current and tokens
// whole.
LongFormEditor::LongFormEditor(QWidget* parent) : QTextEdit(parent) {
    setObjectName("longFormEditor");
    setAcceptRichText(true);
    setTabChangesFocus(true);
    setUndoRedoEnabled(true);
    // The spans follow every change before the highlighter reads them.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        // Marks the span cache stale; spans() rebuilds it on its next call.
        spansRevision_ = -2;
        editedSinceMove_ = true;
    });
    // Created after the connection above, so the highlighter's own contentsChange handling runs
    // after the spans are marked stale.
    highlighter_ = new Highlighter(*this);
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        // While the mouse is held, adjustment waits for the release; moves the editor makes itself
        // are marked by adjusting_ and skipped.
        if (!mouseDown_ && !adjusting_) adjustSelection();
    });
    // A caret moved into a tag (arrow keys, a click) takes the whole token; one moved by typing, which
    // may have just made a token around it, stays where the typing left it.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        const bool edited = editedSinceMove_;
        editedSinceMove_ = false;
        // A selection is left to the selectionChanged hook.
        if (mouseDown_ || adjusting_ || textCursor().hasSelection()) return;
        if (edited) {
            previousStart_ = previousEnd_ = textCursor().position();
            return;
        }
        adjustSelection();
    });
    // Applies the default style, which also sets the document font and rehighlights.
    setLongFormStyle(longFormStyleT{});
}

LongFormEditor::~LongFormEditor() = default;

void LongFormEditor::setLongFormStyle(const longFormStyleT& style) {
    style_ = style;
    QFont font(QString::fromStdString(toUtf8(style.fontName)));
    // A font size below 1 is raised to 1.
    font.setPointSize(std::max(style.fontSize, 1));
    font.setBold(style.bold);
    document()->setDefaultFont(font);
    // Token colours come from style_, so every block is recoloured.
    highlighter_->rehighlight();
}

const std::vector<docSpanT>& LongFormEditor::spans() const {
    // Rebuilds when a change marked the cache stale or the character count no longer matches the
    // last build.
    if (spansRevision_ == -2 || spansLength_ != document()->characterCount()) {
        std::vector<int> positions;
        const std::string text = documentProgramText(document()->toRawText(), &positions);
        spans_.clear();
        for (const tokenSpanT& token : longFormSpans(text)) {
            docSpanT span;
            span.token = token;
            // Each program offset of the token is turned into a document position through the map
            // built alongside the text.
            span.start = positions[token.start];
            span.end = positions[token.end];
            span.contentStart = positions[token.contentStart];
            span.contentEnd = positions[token.contentEnd];
            spans_.push_back(span);
        }
        spansRevision_ = 0;
        spansLength_ = document()->characterCount();
    }
    return spans_;
}

const docSpanT* LongFormEditor::spanInside(int pos) const {
    // Strict bounds: a caret at a token's first or last position is not inside it.
    for (const docSpanT& span : spans())
        if (span.start < pos && pos < span.end) return &span;
    return nullptr;
}

const docSpanT* LongFormEditor::firstEndingAtOrAfter(int pos) const {
    const std::vector<docSpanT>& all = spans();
    // The first span whose end is at or after pos; with spans [2,7) and [9,14), pos 7 gives [2,7).
    auto it = std::lower_bound(all.begin(), all.end(), pos, [](const docSpanT& span, int p) { return span.end < p; });
    return it == all.end() ? nullptr : &*it;
}

const docSpanT* LongFormEditor::firstEndingAfter(int pos) const {
    const std::vector<docSpanT>& all = spans();
    // The first span whose end is strictly after pos; with spans [2,7) and [9,14), pos 7 gives
    // [9,14).
    auto it = std::upper_bound(all.begin(), all.end(), pos, [](int p, const docSpanT& span) { return p < span.end; });
    return it == all.end() ? nullptr : &*it;
}

bool LongFormEditor::insideRichContent(int pos) const {
    // Both content bounds count, so a caret right after an opening tag or right before a closing
    // tag is inside.
    for (const docSpanT& span : spans())
        if (span.token.richContent && span.contentStart <= pos && pos <= span.contentEnd) return true;
    return false;
}

std::optional<docSpanT> LongFormEditor::selectedToken() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return std::nullopt;
    // Only a selection covering exactly one span's start and end counts as a selected token.
    for (const docSpanT& span : spans())
        if (span.start == cursor.selectionStart() && span.end == cursor.selectionEnd()) return span;
    return std::nullopt;
}

std::string LongFormEditor::programTextOf(int from, int to) const {
    return documentProgramText(document()->toRawText().mid(from, to - from), nullptr);
}

// ------------------------------------------------------------------------------ loading and reading

void LongFormEditor::insertRichContent(QTextCursor& cursor, std::string_view rtf) {
    // Text that looks like RTF is parsed and inserted as a formatted document; anything else goes
    // in as plain text with an empty format, so no neighbouring formatting spreads into it.
    if (looksLikeRtf(rtf)) {
        insertRichDocument(cursor, readRtf(rtf).document);
    } else {
        cursor.insertText(fromProgram(rtf), QTextCharFormat());
    }
}

void LongFormEditor::setLongForm(std::string_view longForm) {
    // Line breaks are made line feeds before spans are computed, and read-only is lifted only for
    // the rebuild and restored after it.
    const std::string text = toLfLineBreaks(longForm);
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    // Suppresses the selection hooks while the document is cleared and refilled.
    adjusting_ = true;
    document()->clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    std::size_t last = 0;
    for (const tokenSpanT& span : longFormSpans(text)) {
        // Only rich-content tokens need work: text up to each content start, tags included, goes
        // in as plain text, and the content itself as a formatted document.
        if (!span.richContent) continue;
        cursor.insertText(fromProgram(std::string_view(text).substr(last, span.contentStart - last)), QTextCharFormat());
        insertRichContent(cursor, std::string_view(text).substr(span.contentStart, span.contentEnd - span.contentStart));
        last = span.contentEnd;
    }
    cursor.insertText(fromProgram(std::string_view(text).substr(last)), QTextCharFormat());
    cursor.endEditBlock();
    // The load is one edit block and its undo history is cleared, so it cannot be undone.
    document()->clearUndoRedoStacks();
    cursor.setPosition(0);
    setTextCursor(cursor);
    adjusting_ = false;
    previousStart_ = previousEnd_ = 0;
    setReadOnly(readOnly);
}

std::string LongFormEditor::longForm() const {
    std::vector<int> positions;
    const std::string text = documentProgramText(document()->toRawText(), &positions);
    std::string out;
    std::size_t last = 0;
    for (const tokenSpanT& span : longFormSpans(text)) {
        if (!span.richContent) continue;
        // Plain text is copied as program text; each rich token, tags included, is rewritten whole
        // from writeCommand around the RTF of its document range.
        out += text.substr(last, span.start - last);
        const RichDocument rich =
            richDocumentFromRange(*document(), positions[span.contentStart], positions[span.contentEnd]);
        out += writeCommand("PasteRichText", writeRtf(rich));
        last = span.end;
    }
    out += text.substr(last);
    return out;
}

// ----------------------------------------------------------------------------------- insertions

void LongFormEditor::insertOnOwnLine(std::string_view programText) {
    QTextCursor cursor = textCursor();
    const int s = cursor.selectionStart(), e = cursor.selectionEnd();
    const QString raw = document()->toRawText();
    // A line break is added before when the selection does not start the document or follow a
    // separator, and after when the next character is not a separator, unless a WRAP_KEY token
    // starts right there: inserting X at "ab|cd" gives "ab", X and "cd" on three lines.
    const bool before = s > 0 && !isSeparator(raw.at(s - 1));
    bool after = e < raw.size() && !isSeparator(raw.at(e));
    if (after)
        for (const docSpanT& span : spans())
            if (span.start == e && span.token.kind == WRAP_KEY) after = false;
    // Removal and insertion form one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText((before ? QString("\n") : QString()) + fromProgram(programText) + (after ? QString("\n") : QString()),
                      QTextCharFormat());
    cursor.endEditBlock();
    adjusting_ = true;
    setTextCursor(cursor);
    adjusting_ = false;
}

void LongFormEditor::insertCommand(std::string_view name, std::optional<std::string> content) {
    if (name == "PasteRichText" && content && looksLikeRtf(*content)) {
        insertOnOwnLine("{PasteRichText}{/PasteRichText}");
        QTextCursor cursor = textCursor();
        // Back before "{/PasteRichText}" (and the line break after it, when one was added).
        int closing = cursor.position() - 16;
        const QString raw = document()->toRawText();
        // One more step back when insertOnOwnLine also added a line break after the closing tag.
        if (closing >= 1 && isSeparator(raw.at(cursor.position() - 1))) closing -= 1;
        cursor.setPosition(closing);
        cursor.beginEditBlock();
        insertRichContent(cursor, *content);
        cursor.endEditBlock();
        // After the content, the caret moves past the closing tag, clamped to the last position
        // before the document's final separator.
        cursor.setPosition(std::min(cursor.position() + 16, document()->characterCount() - 1));
        adjusting_ = true;
        setTextCursor(cursor);
        adjusting_ = false;
        return;
    }
    // Without content the command is written as a name only.
    insertOnOwnLine(content ? writeCommand(name, *content) : writeCommand(name));
}

void LongFormEditor::insertRecordedKey(std::string_view combination) {
    std::string body;
    int count = 1;
    // A recording that is not a single keyboard token is inserted as its own line instead of
    // merged.
    if (!keyParts(writeKey(combination), body, count)) {
        insertOnOwnLine(writeKey(combination));
        return;
    }
    QTextCursor cursor = textCursor();
    int s = cursor.selectionStart(), e = cursor.selectionEnd();
    int total = count;
    // Keyboard tokens touching the selection with the same combination, ignoring ASCII case, are
    // absorbed and their counts summed: "{Tab 2}" ending at the caret plus a recorded Tab becomes
    // one token with count 3.
    for (const docSpanT& span : spans()) {
        if (span.token.keyClass != KeyClass::Keyboard) continue;
        if (span.end != s && span.start != e) continue;
        std::string other;
        int n = 1;
        if (!keyParts(programTextOf(span.start, span.end), other, n) || lowerAscii(other) != lowerAscii(body)) continue;
        total += n;
        if (span.end == s) s = span.start;
        if (span.start == e) e = span.end;
    }
    cursor.setPosition(s);
    cursor.setPosition(e, QTextCursor::KeepAnchor);
    // A total of 1 writes no count.
    cursor.insertText(fromProgram(body + (total != 1 ? " " + std::to_string(total) : std::string()) + "}"),
                      QTextCharFormat());
    adjusting_ = true;
    setTextCursor(cursor);
    adjusting_ = false;
}

void LongFormEditor::prettify() {
    // Goes through longForm, so rich content survives as RTF; as with any setLongForm, the undo
    // history is cleared.
    const std::string pretty = prettifyLongForm(longForm());
    setLongForm(pretty);
}

// ------------------------------------------------------------------------------ find and replace

std::optional<std::pair<int, int>> LongFormEditor::findText(const QString& text, QTextDocument::FindFlags flags,
                                                           int from) const {
    // An empty search text finds nothing.
    if (text.isEmpty()) return std::nullopt;
    int pos = from;
    while (true) {
        // The search always runs forward from pos; the backward flag is dropped.
        const QTextCursor found = document()->find(text, pos, flags & ~QTextDocument::FindBackward);
        if (found.isNull()) return std::nullopt;
        const int s = found.selectionStart(), e = found.selectionEnd();
        bool accepted = true;
        for (const docSpanT& span : spans()) {
            // The early stop relies on spans in document order.
            if (span.start >= e) break;
            if (!span.token.isProtected() || span.end <= s) continue;
            const bool whole = s <= span.start && e >= span.end;
            const bool inside = span.token.withContent && s >= span.contentStart && e <= span.contentEnd;
            // A hit that cuts a protected token, neither covering it whole nor lying inside its
            // content, is rejected.
            if (!whole && !inside) {
                accepted = false;
                break;
            }
        }
        if (accepted) return std::make_pair(s, e);
        // After a rejection the search resumes one character past the rejected start, so every
        // later hit is still tried.
        pos = s + 1;
    }
}

int LongFormEditor::replaceAll(const QString& text, const QString& replacement, QTextDocument::FindFlags flags) {
    int count = 0;
    int pos = 0;
    QTextCursor cursor(document());
    // All replacements form one edit block, so a single undo reverts them.
    cursor.beginEditBlock();
    while (const auto found = findText(text, flags, pos)) {
        cursor.setPosition(found->first);
        cursor.setPosition(found->second, QTextCursor::KeepAnchor);
        cursor.insertText(replacement, QTextCharFormat());
        // The next search starts after the replacement, so a replacement that contains the search
        // text is not found again.
        pos = cursor.position();
        ++count;
    }
    cursor.endEditBlock();
    // The view's cursor moves only when something was replaced.
    if (count > 0) {
        adjusting_ = true;
        setTextCursor(cursor);
        adjusting_ = false;
    }
    return count;
}

// ------------------------------------------------------------------------------ protection

void LongFormEditor::beep() {
    // Counts every beep in beeps_ in addition to sounding it.
    ++beeps_;
    QApplication::beep();
}

void LongFormEditor::deleteRange(int from, int to) {
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    adjusting_ = true;
    setTextCursor(cursor);
    adjusting_ = false;
    // The caret at from becomes the settled selection, so the next adjustment starts fresh there.
    previousStart_ = previousEnd_ = from;
}

void LongFormEditor::adjustSelection() {
    QTextCursor cursor = textCursor();
    int s = cursor.selectionStart(), e = cursor.selectionEnd();
    bool widen = true;
    // Works out whether to widen or shrink and which end keeps the caret, by comparing with the
    // last settled selection.
    bool caretAtEnd = cursor.position() == e;
    if (s == e) {
        widen = true;
        // A caret always widens to the whole token; it ends up at the token's end when it moved
        // right or stayed, at its start when it moved left.
        caretAtEnd = previousEnd_ <= s;
    } else if (s == previousStart_) {
        // Only the end moved: growing widens, shrinking pulls the end back to the token's start.
        // Extending [3,5] to [3,8] across a token [6,10] gives [3,10]; shrinking [3,12] to [3,8]
        // gives [3,6].
        widen = e > previousEnd_;
        caretAtEnd = true;
    } else if (e == previousEnd_) {
        widen = s < previousStart_;
        caretAtEnd = false;
    }
    const int s0 = s, e0 = e;
    for (const docSpanT& span : spans()) {
        if (span.start > e0) break;
        if (!span.token.isProtected()) continue;
        // A caret snaps only when strictly inside a token; a selection, when it overlaps one
        // without covering it whole or lying inside its content.
        const bool overlaps = s0 == e0 ? span.start < s0 && s0 < span.end : span.start < e0 && span.end > s0;
        if (!overlaps) continue;
        if (span.start >= s0 && span.end <= e0) continue;
        if (span.token.withContent && s0 >= span.contentStart && e0 <= span.contentEnd) continue;
        if (s > span.start && s < span.end) s = widen ? span.start : span.end;
        if (e > span.start && e < span.end) e = widen ? span.end : span.start;
    }
    // Shrinking both ends can cross them; the swap keeps s before e.
    if (s > e) std::swap(s, e);
    if (s != s0 || e != e0) {
        QTextCursor adjusted(document());
        // The anchor goes to the end away from the caret, so the caret stays on the side the user
        // moved.
        adjusted.setPosition(caretAtEnd ? s : e);
        adjusted.setPosition(caretAtEnd ? e : s, QTextCursor::KeepAnchor);
        adjusting_ = true;
        setTextCursor(adjusted);
        adjusting_ = false;
    }
    // The result becomes the reference for the next adjustment.
    previousStart_ = s;
    previousEnd_ = e;
}

bool LongFormEditor::atomicBackspace() {
    const int c = textCursor().position();
    // At position 0, or when no protected token ends at or after the caret, false leaves the key
    // to the default handling.
    if (c <= 0) return false;
    const docSpanT* span = firstEndingAtOrAfter(c);
    if (span == nullptr || !span->token.isProtected()) return false;
    // Backspace inside a token's content deletes a character normally.
    if (span->token.withContent && span->contentStart < c && c <= span->contentEnd) return false;
    // A token ending at the caret is deleted whole; any other position, such as inside its tag,
    // beeps and consumes the key.
    if (span->end == c) {
        deleteRange(span->start, span->end);
    } else {
        beep();
    }
    return true;
}

bool LongFormEditor::atomicDelete() {
    const int c = textCursor().position();
    const docSpanT* span = firstEndingAfter(c);
    if (span == nullptr || !span->token.isProtected()) return false;
    // Mirrors atomicBackspace: inside content Delete works normally, a token starting at the caret
    // goes whole, any other position beeps.
    if (span->token.withContent && span->contentStart <= c && c < span->contentEnd) return false;
    if (span->start == c) {
        deleteRange(span->start, span->end);
    } else {
        beep();
    }
    return true;
}

void LongFormEditor::wordBackspace() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        return;
    }
    const int c = cursor.position();
    const docSpanT* span = firstEndingAtOrAfter(c);
    // Any token that is not of the string class and ends at the caret is deleted whole, protected
    // or not.
    if (span != nullptr && span->token.keyClass != KeyClass::String && span->end == c) {
        deleteRange(span->start, span->end);
        return;
    }
    int limit = 0;
    // The word deletion stops at the content start when the caret is in the token's content, else
    // at the token's start; with no span it may reach position 0.
    if (span != nullptr)
        limit = span->token.withContent && span->contentStart <= c ? span->contentStart : span->start;
    // When that limit is not before the caret, nothing is deleted.
    if (limit >= c) return;
    cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    // PreviousWord is clamped to the limit: from 12 with content starting at 10, a word start at 4
    // is cut back to 10.
    if (cursor.position() < limit) cursor.setPosition(limit, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void LongFormEditor::wordDelete() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        return;
    }
    const int c = cursor.position();
    for (const docSpanT& span : spans()) {
        // A token that is not of the string class and starts at the caret is deleted whole.
        if (span.start == c && span.token.keyClass != KeyClass::String) {
            deleteRange(span.start, span.end);
            return;
        }
    }
    const docSpanT* span = firstEndingAfter(c);
    // The default limit is the last position before the document's final separator.
    int limit = document()->characterCount() - 1;
    if (span != nullptr) limit = span->token.withContent && c <= span->contentEnd ? span->contentEnd : span->end;
    if (limit <= c) return;
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    if (cursor.position() > limit) cursor.setPosition(limit, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

bool LongFormEditor::enterKey() {
    const std::optional<docSpanT> token = selectedToken();
    // Only a selected whole token with content handles Enter; otherwise false lets Enter insert a
    // line break.
    if (!token || !token->token.withContent) return false;
    QTextCursor cursor = textCursor();
    // The caret lands on the content's start, where adjustSelection leaves it, since a caret
    // inside content is not snapped.
    cursor.setPosition(token->contentStart);
    setTextCursor(cursor);
    return true;
}

void LongFormEditor::styleKey(int style) {
    QTextCursor cursor = textCursor();
    // Both ends inside rich content: the style is toggled against the format at the cursor, codes
    // 1 for bold, 2 for italic and 4 for underline.
    if (insideRichContent(cursor.selectionStart()) && insideRichContent(cursor.selectionEnd())) {
        QTextCharFormat format;
        const QTextCharFormat current = cursor.charFormat();
        if (style == 1) format.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        if (style == 2) format.setFontItalic(!current.fontItalic());
        if (style == 4) format.setFontUnderline(!current.fontUnderline());
        cursor.mergeCharFormat(format);
        return;
    }
    const QString key = style == 1 ? "{Ctrl B}" : style == 2 ? "{Ctrl I}" : "{Ctrl U}";
    const int s = cursor.selectionStart(), e = cursor.selectionEnd();
    cursor.beginEditBlock();
    // With a selection the key token goes after it first, so the start stays valid for the second
    // insertion: "abc" at [5,8] with Ctrl+B becomes "{Ctrl B}abc{Ctrl B}".
    if (s != e) {
        cursor.setPosition(e);
        cursor.insertText(key, QTextCharFormat());
    }
    cursor.setPosition(s);
    cursor.insertText(key, QTextCharFormat());
    cursor.endEditBlock();
}

void LongFormEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Modifier keys alone are ignored.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return;
    // Only Shift, Ctrl, Alt and Meta are compared, so other modifier flags such as the keypad's do
    // not stop a match.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = mods == Qt::ControlModifier, shiftCtrl = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool shift = mods == Qt::ShiftModifier, none = mods == Qt::NoModifier;
    // Copy works even when read-only.
    if (((ctrl || shiftCtrl) && key == Qt::Key_C) || (ctrl && key == Qt::Key_Insert)) {
        copy();
        return;
    }
    // A read-only editor gets default handling for every remaining key.
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (none && (key == Qt::Key_Return || key == Qt::Key_Enter) && enterKey()) return;
    if (none && key == Qt::Key_Backspace && !textCursor().hasSelection() && atomicBackspace()) return;
    if (none && key == Qt::Key_Delete && !textCursor().hasSelection() && atomicDelete()) return;
    if (ctrl && key == Qt::Key_Backspace) return wordBackspace();
    if (ctrl && key == Qt::Key_Delete) return wordDelete();
    // Cut only with a selection; otherwise the key is consumed doing nothing.
    if (((ctrl || shiftCtrl) && key == Qt::Key_X) || (shift && key == Qt::Key_Delete)) {
        if (textCursor().hasSelection()) cut();
        return;
    }
    // Paste goes through paste(), which reaches insertFromMimeData.
    if (((ctrl || shiftCtrl) && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) {
        paste();
        return;
    }
    if (ctrl && (key == Qt::Key_B || key == Qt::Key_I || key == Qt::Key_U)) {
        styleKey(key == Qt::Key_B ? 1 : key == Qt::Key_I ? 2 : 4);
        return;
    }
    if (ctrl && key == Qt::Key_P) return prettify();
    // These shortcuts are refused with a beep and consumed, so the base class never handles them.
    if ((ctrl && (key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_5 || key == Qt::Key_E || key == Qt::Key_J ||
                  key == Qt::Key_L || key == Qt::Key_R || key == Qt::Key_Equal)) ||
        (shiftCtrl && (key == Qt::Key_Equal || key == Qt::Key_Plus || key == Qt::Key_L))) {
        beep();
        return;
    }
    // The existing comment covers a plain Tab when tabChangesFocus() is off; in that case it is
    // consumed.
    if (key == Qt::Key_Tab && none && !tabChangesFocus()) return;  // a typed Tab is dropped
    // Typing inside a tag would cut the token: refused (typing in a command's content is editing it).
    const QString typed = event->text();
    // Only a printable, unselected insertion typed with no modifier or with Shift is checked.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !textCursor().hasSelection() && (none || shift)) {
        const int c = textCursor().position();
        if (const docSpanT* span = spanInside(c); span != nullptr && span->token.isProtected() &&
                                                  !(span->token.withContent && span->contentStart <= c &&
                                                    c <= span->contentEnd)) {
            beep();
            return;
        }
    }
    // Everything else, including typing in content and ordinary text, gets default handling.
    QTextEdit::keyPressEvent(event);
}

void LongFormEditor::mousePressEvent(QMouseEvent* event) {
    // While the left button is held the selection hooks wait, so a drag is not snapped midway.
    if (event->button() == Qt::LeftButton) mouseDown_ = true;
    QTextEdit::mousePressEvent(event);
}

void LongFormEditor::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    // Release settles the drag with one adjustment.
    if (event->button() == Qt::LeftButton) {
        mouseDown_ = false;
        adjustSelection();
    }
}

// Each notch of the wheel scrolls five lines.
void LongFormEditor::wheelEvent(QWheelEvent* event) {
    // 120 angle units are one wheel notch; angleDelta 240 gives 2 notches and scrolls up 10 single
    // steps.
    const int notches = event->angleDelta().y() / 120;
    // Partial notches from fine-grained wheels, where the division gives 0, and Ctrl+wheel go to
    // the default handling.
    if (notches == 0 || (event->modifiers() & Qt::ControlModifier)) {
        QTextEdit::wheelEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - notches * 5 * bar->singleStep());
    event->accept();
}

// ---------------------------------------------------------------------------- clipboard

QMimeData* LongFormEditor::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    const QTextCursor cursor = textCursor();
    const int s = cursor.selectionStart(), e = cursor.selectionEnd();
    // An empty selection yields empty clipboard data.
    if (s == e) return mime;
    QString plain = document()->toRawText().mid(s, e - s);
    // Plain text gets real line feeds in place of the document's separators.
    plain.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    mime->setText(plain);
    mime->setData(kRtfFormat, QByteArray::fromStdString(writeRtf(richDocumentFromRange(*document(), s, e))));
    mime->setHtml(QString::fromStdString(longFormHtml(programTextOf(s, e), style_)));
    // Marks whether the selection began inside rich content.
    mime->setData(kOwnFormat, insideRichContent(s) ? "rich" : "text");
    return mime;
}

// Accepts plain text, HTML or either RTF type.
bool LongFormEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || source->hasHtml() || source->hasFormat(kRtfFormat) ||
           source->hasFormat("application/rtf");
}

void LongFormEditor::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    // The editor's own copy keeps its rich form when it holds rich content (a PasteRichText command);
    // otherwise its text is the long form itself.
    const bool own = source->hasFormat(kOwnFormat) && source->data(kOwnFormat) == "text" &&
                     source->text().contains("{PasteRichText}", Qt::CaseInsensitive);
    // The formatted path is taken when the copy is the editor's own text holding a PasteRichText
    // command, or when pasting inside rich content.
    const bool rich = insideRichContent(cursor.selectionStart());
    cursor.beginEditBlock();
    if (own || rich) {
        // The copy's rich content: RTF, else HTML laid over the plain text, else the text.
        const QString rtfFormat = source->hasFormat(kRtfFormat) ? kRtfFormat : "application/rtf";
        if (source->hasFormat(rtfFormat)) {
            cursor.removeSelectedText();
            insertRichDocument(cursor, readRtf(source->data(rtfFormat).toStdString()).document);
        } else if (source->hasHtml()) {
            const std::string html = source->html().toStdString();
            // Without plain text the HTML's own text is extracted and used under the formatting.
            const std::u16string plain = source->hasText() ? source->text().toStdU16String() : htmlToPlainText(html);
            cursor.removeSelectedText();
            insertRichDocument(cursor, formatFromHtml(plain, html));
        } else {
            cursor.insertText(source->text(), QTextCharFormat());
        }
    } else {
        // Another program's copy outside rich content: its Unicode text (from the HTML when it
        // offers no text), characters beyond the code page kept.
        QString text = source->hasText() ? source->text()
                                         : QString::fromStdU16String(htmlToPlainText(source->html().toStdString()));
        // Windows line breaks become single line feeds before insertion.
        text.replace("\r\n", "\n");
        cursor.insertText(text, QTextCharFormat());
    }
    cursor.endEditBlock();
    // The cursor move after pasting is the editor's own, so the selection hooks skip it.
    adjusting_ = true;
    setTextCursor(cursor);
    adjusting_ = false;
}

// ---------------------------------------------------------------------------- context menu

void LongFormEditor::replaceSelectionWithCommand(std::string_view name, const std::string& content) {
    QTextCursor cursor = textCursor();
    // RTF content is placed between empty tags, stepping back over the 16-character closing tag;
    // any other content is written by writeCommand in place of the selection.
    if (name == "PasteRichText" && looksLikeRtf(content)) {
        cursor.beginEditBlock();
        cursor.insertText("{PasteRichText}{/PasteRichText}", QTextCharFormat());
        cursor.setPosition(cursor.position() - 16);
        insertRichContent(cursor, content);
        cursor.endEditBlock();
    } else {
        cursor.insertText(fromProgram(writeCommand(name, content)), QTextCharFormat());
    }
    adjusting_ = true;
    setTextCursor(cursor);
    adjusting_ = false;
}

void LongFormEditor::editCommand() {
    const std::optional<docSpanT> token = selectedToken();
    // Needs a whole selected token and a dialog callback; otherwise nothing happens.
    if (!token || !commandDialog) return;
    parserT parser;
    parser.setText(programTextOf(token->start, token->end));
    const auto parsed = parser.next();
    // The token's text is parsed again to learn its command name.
    if (!parsed || parsed->items.empty()) return;
    const std::string name(parsed->first().name);
    std::optional<std::string> content;
    // Rich content is offered as RTF from the document range, plain content as parsed; a token
    // without content passes nothing.
    if (token->token.richContent) {
        content = writeRtf(richDocumentFromRange(*document(), token->contentStart, token->contentEnd));
    } else if (token->token.withContent) {
        content = std::string(parsed->content());
    }
    const std::optional<std::string> edited = commandDialog(name, content);
    // A cancelled dialog leaves the token unchanged.
    if (!edited) return;
    replaceSelectionWithCommand(name, *edited);
}

QMenu* LongFormEditor::createContextMenu(const QPoint& position) {
    QMenu* menu = createStandardContextMenu(position);
    const std::optional<docSpanT> token = selectedToken();
    // Extra items appear only when a whole token is selected.
    if (!token) return menu;
    parserT parser;
    parser.setText(programTextOf(token->start, token->end));
    const auto parsed = parser.next();
    if (!parsed || parsed->items.empty()) return menu;
    const std::string name(parsed->first().name);
    const std::string content(trimAsciiSpace(parsed->content()));
    // New items go above the first standard item; with an empty menu, first is null and
    // insertAction appends.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    bool added = false;
    auto add = [&](const QString& caption, std::function<void()> action) {
        QAction* item = new QAction(caption, menu);
        connect(item, &QAction::triggered, this, std::move(action));
        menu->insertAction(first, item);
        added = true;
    };
    // Each item appears only when its callback is set and the command name matches.
    if (editSnippet && (name == "Snippet" || name == "SnippetLoop" || name == "Boilerplate"))
        add("Edit Snippet", [this, content] { editSnippet(content); });
    if (!isReadOnly() && commandDialog && hasCommandDialog && hasCommandDialog(name))
        add("Edit Command", [this] { editCommand(); });
    // View Pick is not offered inside a modal window.
    if (viewPick && (name == "Pick" || name == "PickList") && !window()->isModal())
        add("View Pick", [this, content] { viewPick(content); });
    // A separator divides the added items from the standard ones only when something was added.
    if (added) menu->insertSeparator(first);
    return menu;
}

void LongFormEditor::contextMenuEvent(QContextMenuEvent* event) {
    // Focus is taken first so the editor is active while the menu runs.
    setFocus();
    QMenu* menu = createContextMenu(event->pos());
    menu->exec(event->globalPos());
    // The menu came from createStandardContextMenu, which passes ownership to the caller, so it is
    // deleted here after running.
    delete menu;
}

}  // namespace tes::gui
