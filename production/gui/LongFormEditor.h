#pragma once
// The long-form editor: a QTextEdit that shows the command language coloured by token
// class, keeps its protected tokens (commands, directives, line breaks) whole while the user edits,
// shows the content of PasteRichText formatted and turns it back into RTF on read-out, copies as
// plain text, RTF and coloured HTML, pastes Unicode text, HTML or rich text, and rewrites the long
// form one token per line on request (Ctrl+P).
//
// The text is held as Unicode; the long form going in and out is program text (characters beyond
// Windows-1252 as references, Overview).
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/LongFormLayout.h"

class QMenu;
class QSyntaxHighlighter;

namespace tes::gui {

// A token in document positions.
struct docSpanT {
    int start = 0;
    int end = 0;
    int contentStart = 0;
    int contentEnd = 0;
    tokenSpanT token;
};

class LongFormEditor : public QTextEdit {
public:
    explicit LongFormEditor(QWidget* parent = nullptr);
    ~LongFormEditor() override;

    // Font and colours ([Viewer] settings).
    void setLongFormStyle(const longFormStyleT& style);
    const longFormStyleT& longFormStyle() const { return style_; }

    // Shows a long form (program text); PasteRichText content shows formatted.
    void setLongForm(std::string_view longForm);
    // The long form as shown: line breaks LF, rich content turned back into RTF commands.
    std::string longForm() const;

    // Inserts a key or text at the selection on a line of its own.
    void insertOnOwnLine(std::string_view programText);
    // A command written with write command (a PasteRichText with RTF content shows formatted).
    void insertCommand(std::string_view name, std::optional<std::string> content);
    // A recorded key ("Tab", "Ctrl c"): merged with equal keys next to the selection.
    void insertRecordedKey(std::string_view combination);
    // The canonical layout (Ctrl+P).
    void prettify();

    // The next occurrence at or after from that respects the tokens: for every protected token it
    // touches it covers the whole token or lies inside the token's content. [start, end) or nothing.
    std::optional<std::pair<int, int>> findText(const QString& text, QTextDocument::FindFlags flags, int from = 0) const;
    // Every such occurrence replaced, as one undo step; the caret after the last. Returns the count.
    int replaceAll(const QString& text, const QString& replacement, QTextDocument::FindFlags flags);

    // The tokens of the text as it stands (recomputed after each change).
    const std::vector<docSpanT>& spans() const;
    // The token the position lies in (start < pos < end), if any.
    const docSpanT* spanInside(int pos) const;
    // Whether the position lies inside the content of a PasteRichText command.
    bool insideRichContent(int pos) const;
    // The selection, when it is exactly one token (for "Edit Command").
    std::optional<docSpanT> selectedToken() const;

    // The input dialog of a command: content or nothing; unset, "Edit Command" is not
    // offered. Takes the command's name and current content.
    std::function<std::optional<std::string>(std::string_view name, std::optional<std::string> content)> commandDialog;
    // Whether a command has an input dialog.
    std::function<bool(std::string_view name)> hasCommandDialog;
    // The context menu at a position of the viewport ("Edit Command" first when it applies).
    QMenu* createContextMenu(const QPoint& position);
    // Opens the selected command's input dialog and puts the command back with the new content.
    void editCommand();
    // "Edit Snippet" (a Snippet, SnippetLoop or Boilerplate command selected) and "View Pick" (a Pick
    // or PickList command, when the editor's window is not modal): unset, the item is not offered.
    std::function<void(const std::string& name)> editSnippet;
    std::function<void(const std::string& name)> viewPick;
    // Beeps (tests count them).
    int beeps() const { return beeps_; }

    // The program text of the document and the document position of each of its bytes.
    std::string programTextOf(int from, int to) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class Highlighter;
    friend class Highlighter;

    void beep();
    void adjustSelection();
    bool atomicBackspace();
    bool atomicDelete();
    void wordBackspace();
    void wordDelete();
    bool enterKey();
    void styleKey(int style);
    void deleteRange(int from, int to);
    void insertRichContent(QTextCursor& cursor, std::string_view rtf);
    void replaceSelectionWithCommand(std::string_view name, const std::string& content);
    const docSpanT* firstEndingAtOrAfter(int pos) const;
    const docSpanT* firstEndingAfter(int pos) const;

    longFormStyleT style_;
    Highlighter* highlighter_ = nullptr;
    mutable std::vector<docSpanT> spans_;
    mutable int spansRevision_ = -1;
    mutable int spansLength_ = -1;
    int previousStart_ = -1;
    int previousEnd_ = -1;
    bool mouseDown_ = false;
    bool adjusting_ = false;
    bool editedSinceMove_ = false;
    int beeps_ = 0;
};

// The Unicode text of the document as program text, with the document position of every byte (and
// one past the end). Paragraph and line separators become LF.
std::string documentProgramText(const QString& raw, std::vector<int>* positions);

}  // namespace tes::gui
