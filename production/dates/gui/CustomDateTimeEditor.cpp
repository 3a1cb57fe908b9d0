/*
 * Builds the custom date-time dialog: a keys editor, menus that insert token commands into it, and
 * a read-only preview of what the keys produce through the resolver. Each text change runs produce
 * again and turns the pieces' byte offsets into UTF-16 editor positions stored in spans_. It then
 * redraws the preview. Each caret move looks up the span under the caret and highlights its output
 * in the preview.
 */
#include "production/dates/gui/CustomDateTimeEditor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Text.h"
#include "production/KeySequenceDef.h"

namespace tes::gui {

namespace {

struct tokenMenuT {
    const char* title;
    std::vector<std::pair<const char*, const char*>> items;  // caption, token name
};

// The printing tokens by unit; every item shows its value but the AM PM indicator.
const std::vector<tokenMenuT>& tokenMenus() {
    // Built once, on first call; menus and items appear in this order, and the token name is what
    // each item writes.
    static const std::vector<tokenMenuT> menus = {
        {"Year", {{"Year Long Number", "YearLongNumber"}, {"Year Short Number", "YearShortNumber"}}},
        {"Month",
         {{"Month long number", "MonthLongNumber"},
          {"Month short number (no leading zero)", "MonthShortNumber"},
          {"Month long name", "MonthLongName"},
          {"Month short name", "MonthShortName"}}},
        {"Week", {{"Week long number", "WeekLongNumber"}, {"Week short number (no leading zero)", "WeekShortNumber"}}},
        {"Day",
         {{"Day long number", "DayLongNumber"},
          {"Day short number (no leading zero)", "DayShortNumber"},
          {"Day ordinal indicator", "DayOrdinalIndicator"},
          {"Day long name", "DayLongName"},
          {"Day short name", "DayShortName"}}},
        {"Hour",
         {{"12-hour clock long number", "Hour12LongNumber"},
          {"12-hour clock short number (no leading zero)", "Hour12ShortNumber"},
          {"AM PM indicator", "AM_PM_string"},
          {"24-hour clock long number", "Hour24LongNumber"},
          {"24-hour clock short number (no leading zero)", "Hour24ShortNumber"}}},
        {"Minute",
         {{"Minute long number", "MinuteLongNumber"}, {"Minute short number (no leading zero)", "MinuteShortNumber"}}},
        {"Second",
         {{"Second long number", "SecondLongNumber"}, {"Second short number (no leading zero)", "SecondShortNumber"}}},
        {"Millisecond",
         {{"Millisecond long number", "MilliLongNumber"},
          {"Millisecond short number (no leading zero)", "MilliShortNumber"}}},
    };
    return menus;
}

// The register steps, one unit back or forward.
std::vector<dateTimeItemT> adjustItems() {
    static constexpr std::pair<const char*, const char*> units[] = {
        {"Year", "AdjustYear"},     {"Month", "AdjustMonth"},   {"Week", "AdjustWeek"},
        {"Day", "AdjustDay"},       {"Hour", "AdjustHour"},     {"Minute", "AdjustMinute"},
        {"Second", "AdjustSecond"}, {"Millisecond", "AdjustMilli"},
    };
    std::vector<dateTimeItemT> items;
    for (const auto& [unit, name] : units) {
        // Each unit gives two items, a step back written with content "-1" and a step forward with
        // "+1", both with the third field false.
        items.push_back({QStringLiteral("1 %1 ago").arg(QLatin1String(unit)), writeCommand(name, "-1"), false});
        items.push_back({QStringLiteral("1 %1 later").arg(QLatin1String(unit)), writeCommand(name, "+1"), false});
    }
    return items;
}

// Qt editor positions count UTF-16 code units, so a byte range of program text is measured by the
// length of its UTF-16 form.
int utf16Length(std::string_view text) { return static_cast<int>(toUtf16(text).size()); }

}  // namespace

CustomDateTimeEditor::CustomDateTimeEditor(const dateTimeContextT& context, QWidget* parent)
    : QDialog(parent), resolver_(context) {
    setWindowTitle(QStringLiteral("Custom Date Time Editor"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    keys_ = new QPlainTextEdit(this);
    keys_->setObjectName("keys");
    // Tab moves focus instead of typing a tab character into the keys.
    keys_->setTabChangesFocus(true);
    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName("preview");
    preview_->setReadOnly(true);
    auto* previewLabel = new QLabel(QStringLiteral("Preview:"), this);
    previewLabel->setBuddy(preview_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    // Help is enabled only when the context supplies openHelp; the lambda keeps its own copy of
    // it.
    help->setEnabled(static_cast<bool>(context.openHelp));
    connect(help, &QPushButton::clicked, this, [openHelp = context.openHelp] { openHelp(kCustomDateTimeHelpTopic); });

    menus_ = new QMenuBar(this);
    addMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus_);
    layout->addWidget(keys_, 3);
    layout->addWidget(previewLabel);
    layout->addWidget(preview_, 2);
    layout->addWidget(buttons);
    resize(560, 360);

    // These are connected last, once preview_ exists, since both slots write into it.
    connect(keys_, &QPlainTextEdit::textChanged, this, &CustomDateTimeEditor::updatePreview);
    connect(keys_, &QPlainTextEdit::cursorPositionChanged, this, &CustomDateTimeEditor::highlightTokenUnderCaret);
    keys_->setFocus();
}

CustomDateTimeEditor::~CustomDateTimeEditor() {
    // The editors go after the resolver: they must not ask for a preview any more.
    keys_->disconnect(this);
}

// Converts the editor's text to program text, the form the resolver parses.
std::string CustomDateTimeEditor::keys() const { return dateProgramText(keys_->toPlainText()); }

void CustomDateTimeEditor::addMenus() {
    auto insert = [this](const std::string& keys) { insertKeys(keys); };
    addDateTimeMenu(*menus_, QStringLiteral("Adjust"), adjustItems(), resolver_, insert);
    for (const tokenMenuT& menu : tokenMenus()) {
        std::vector<dateTimeItemT> items;
        for (const auto& [caption, name] : menu.items) {
            const std::string_view token = name;
            // Token items write the bare command with no content; the third field is false only
            // for AM_PM_string.
            items.push_back({QString::fromLatin1(caption), writeCommand(token), token != "AM_PM_string"});
        }
        addDateTimeMenu(*menus_, QString::fromLatin1(menu.title), std::move(items), resolver_, insert);
    }
}

void CustomDateTimeEditor::insertKeys(const std::string& keys) {
    // The insertion fires textChanged, so the preview is rebuilt at once. Focus returns to the
    // keys so typing can go on after a menu pick.
    keys_->insertPlainText(dateGuiText(keys));
    keys_->setFocus();
}

void CustomDateTimeEditor::updatePreview() {
    const std::string keys = this->keys();
    const dates::producedTextT produced = resolver_.produce(keys);
    // Byte offsets of program text to positions in the editors, piece by piece.
    spans_.clear();
    // Pieces come in keys order with rising offsets, so each advance converts only the bytes since
    // the previous boundary and adds them to the running position.
    std::size_t keysByte = 0, textByte = 0;
    int keysPos = 0, textPos = 0;
    auto advance = [](std::string_view text, std::size_t& byte, int& pos, std::size_t to) {
        // Bytes between pieces are counted too, because the substring starts at the last boundary
        // reached.
        pos += utf16Length(text.substr(byte, to - byte));
        byte = to;
        return pos;
    };
    for (const dates::producedPieceT& piece : produced.pieces) {
        spanT span{};
        span.keysStart = advance(keys, keysByte, keysPos, piece.keysStart);
        span.keysEnd = advance(keys, keysByte, keysPos, piece.keysEnd);
        span.textStart = advance(produced.text, textByte, textPos, piece.textStart);
        span.textEnd = advance(produced.text, textByte, textPos, piece.textEnd);
        spans_.push_back(span);
    }
    // The preview text is replaced, so the highlight is redone even when the caret did not move.
    preview_->setPlainText(dateGuiText(produced.text));
    highlightTokenUnderCaret();
}

void CustomDateTimeEditor::highlightTokenUnderCaret() {
    // The token that holds the caret or ends at it (the one just typed or inserted).
    const int caret = keys_->textCursor().position();
    // Spans are in order, so the first one ending at or after the caret holds it. At a boundary
    // between two tokens, the one ending there wins; a caret past every token finds none.
    const auto under = std::find_if(spans_.begin(), spans_.end(), [caret](const spanT& s) { return s.keysEnd >= caret; });
    QList<QTextEdit::ExtraSelection> highlight;
    // Tokens that printed nothing, such as register tokens, highlight nothing.
    if (under != spans_.end() && under->textEnd > under->textStart) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(preview_->document());
        // characterCount includes the document's final paragraph separator, so one less is the
        // last valid position, and spans are clamped to it.
        const int end = preview_->document()->characterCount() - 1;
        selection.cursor.setPosition(std::min(under->textStart, end));
        selection.cursor.setPosition(std::min(under->textEnd, end), QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        highlight.push_back(selection);
    }
    // An empty list clears the previous highlight.
    preview_->setExtraSelections(highlight);
}

}  // namespace tes::gui
