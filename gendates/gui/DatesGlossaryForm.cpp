/*
 * Builds the dialog that turns a date format into a dates glossary for one chosen year. The
 * constructor lays out a year combo, a format editor, a read-only preview and two buttons, then
 * adds token menus from a static table and connects signals. Year and text changes re-evaluate the
 * format into the preview, and caret moves keep the preview on the editor's line. Each menu
 * refreshes its captions with sample values when it opens. Generate depends on the public
 * pickOutputFile, askYesNo and showFile functions and does nothing when pickOutputFile is unset.
 */
#include "gendates/gui/DatesGlossaryForm.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/Text.h"
#include "gendates/DatesGlossary.h"

namespace tes::gendates {

namespace {

// Program strings pass through toUtf8 before reaching Qt; programText undoes this for text going
// back to evaluateFormat and writeDatesGlossary.
QString qText(std::string_view text) { return QString::fromStdString(toUtf8(text)); }
std::string programText(const QString& text) { return fromUtf8(text.toStdString()); }

// One menu entry: the caption shown in the menu and the token name that is inserted inside braces.
struct tokenItemT {
    const char* caption;
    // A separator's caption is never read.
    const char* token;  // empty: a separator
};
struct tokenMenuT {
    const char* title;
    std::vector<tokenItemT> items;
    // In the table only the Year menu sets this, so its sample follows the combo while the other
    // menus show today's values.
    bool fromReferenceDay;  // sample values of the chosen year, else of today
};

// Built once on first use and never modified, so the item pointers that addMenus keeps in its
// lambdas stay valid for the program's life.
const std::vector<tokenMenuT>& tokenMenus() {
    static const std::vector<tokenMenuT> menus = {
        {"Year", {{"Year Long Number", "YearLongNumber"}, {"Year Short Number", "YearShortNumber"}}, true},
        {"Month",
         {{"Month long number", "MonthLongNumber"},
          {"Month short number (no leading zero)", "MonthShortNumber"},
          {"", ""},
          {"Month long name", "MonthLongName"},
          {"Month short name", "MonthShortName"}},
         false},
        {"Week", {{"Week long number", "WeekLongNumber"}, {"Week short number (no leading zero)", "WeekShortNumber"}}, false},
        {"Day",
         {{"Day long number", "DayLongNumber"},
          {"Day short number (no leading zero)", "DayShortNumber"},
          {"", ""},
          {"Day ordinal indicator", "DayOrdinalIndicator"},
          {"", ""},
          {"Day long name", "DayLongName"},
          {"Day short name", "DayShortName"}},
         false},
    };
    return menus;
}

}  // namespace

// Clock and locale are held by reference. The year is selected before any signal is connected, so
// that selection does not trigger updatePreview; the final updatePreview call fills the preview
// once.
TGenericDatesGlossaryForm::TGenericDatesGlossaryForm(const dates::DateClock& clock, const dates::DateLocale& locale,
                                                     QWidget* parent)
    : QDialog(parent), clock_(clock), locale_(locale) {
    setObjectName(QStringLiteral("TGenericDatesGlossaryForm"));
    setWindowTitle(QStringLiteral("Create Dates Glossary"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(634, 352);
    setMinimumSize(300, 300);
    setMaximumWidth(800);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menus_ = new QMenuBar(this);
    layout->setMenuBar(menus_);

    auto* yearStrip = new QWidget(this);
    yearStrip->setAutoFillBackground(true);
    QPalette sky = yearStrip->palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));  // sky blue
    yearStrip->setPalette(sky);
    auto* yearRow = new QHBoxLayout(yearStrip);
    auto* yearLabel = new QLabel(QStringLiteral("Year:"), yearStrip);
    years_ = new QComboBox(yearStrip);
    // One item per year in ascending order, so an item's index is the year minus firstYear, which
    // the initial selection below relies on.
    for (int year = firstYear; year <= lastYear; ++year) years_->addItem(QString::number(year));
    yearLabel->setBuddy(years_);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(years_);
    yearRow->addStretch();
    layout->addWidget(yearStrip);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 6);
    format_ = new QTextEdit(this);
    format_->setAcceptRichText(false);
    format_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets eventFilter see Escape in the editor before the editor handles it.
    format_->installEventFilter(this);
    preview_ = new QTextEdit(this);
    preview_->setReadOnly(true);
    auto* formatLabel = new QLabel(QStringLiteral("Date format:"), this);
    formatLabel->setBuddy(format_);
    body->addWidget(formatLabel);
    body->addWidget(format_, 1);
    body->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    body->addWidget(preview_, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addStretch();
    auto* generateButton = new QPushButton(QStringLiteral("Generate Dates Glossary"), this);
    generateButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(generateButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    const int thisYear = clock_.now().year;
    // The clock's year is selected when the list holds it, else the first year. With the clock at
    // 2026 the index is 2026 minus firstYear.
    years_->setCurrentIndex(thisYear >= firstYear && thisYear <= lastYear ? thisYear - firstYear : 0);
    addMenus();

    connect(years_, &QComboBox::currentIndexChanged, this, [this] { updatePreview(); });
    connect(format_, &QTextEdit::textChanged, this, [this] { updatePreview(); });
    // Caret moves alone do not change the preview text, so only the preview's caret line is
    // updated.
    connect(format_, &QTextEdit::cursorPositionChanged, this, [this] { followCaret(); });
    connect(generateButton, &QPushButton::clicked, this, [this] { generate(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    updatePreview();
}

// Falls back to the clock's year when the combo text is not an integer, for example when nothing
// is selected.
int TGenericDatesGlossaryForm::selectedYear() const {
    bool ok = false;
    const int year = years_->currentText().toInt(&ok);
    return ok ? year : clock_.now().year;
}

// Today's month and day in the selected year; the tests show 29 February becoming 28 February in a
// common year.
dates::localTimeT TGenericDatesGlossaryForm::referenceDay() const { return referenceDate(clock_.now(), selectedYear()); }

void TGenericDatesGlossaryForm::addMenus() {
    for (const tokenMenuT& tokens : tokenMenus()) {
        QMenu* menu = menus_->addMenu(QString::fromLatin1(tokens.title));
        // Each action paired with its table item, so the aboutToShow handler can rebuild every
        // caption.
        std::vector<std::pair<QAction*, const tokenItemT*>> items;
        for (const tokenItemT& item : tokens.items) {
            if (item.token[0] == '\0') {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            // Copied into a std::string so the lambda owns its token.
            const std::string token = item.token;
            connect(action, &QAction::triggered, this, [this, token] { insertToken(token); });
            items.emplace_back(action, &item);
        }
        // Each caption shows its value when the menu opens.
        const bool fromReferenceDay = tokens.fromReferenceDay;
        connect(menu, &QMenu::aboutToShow, this, [this, items, fromReferenceDay] {
            const dates::localTimeT now = clock_.now();
            // Non-Year menus use today stripped to year, month and day. With the clock at 28
            // February 2026 and 2030 chosen, the Year caption shows 2030 but the Day name shows
            // Saturday, the 2026 weekday.
            const dates::localTimeT day = fromReferenceDay ? referenceDay() : dates::localTimeT{now.year, now.month, now.day};
            for (const auto& [action, item] : items) {
                // The token alone, in braces, is evaluated as a one-token format. The tab puts the
                // value into the column Qt menus keep for shortcut text.
                const std::string value = evaluateFormat("{" + std::string(item->token) + "}", day, locale_);
                action->setText(QString::fromLatin1(item->caption) + QLatin1Char('\t') + qText(value));
            }
        });
    }
}

void TGenericDatesGlossaryForm::insertToken(const std::string& token) {
    // Inserting through the cursor edits the editor's document, so textChanged fires and the
    // preview follows.
    format_->textCursor().insertText(QString::fromStdString("{" + token + "}"));
    format_->ensureCursorVisible();
}

void TGenericDatesGlossaryForm::updatePreview() {
    // followCaret runs after the text is replaced so the preview's caret lands on the editor's
    // line in the new text.
    preview_->setPlainText(qText(evaluateFormat(programText(format_->toPlainText()), referenceDay(), locale_)));
    followCaret();
}

void TGenericDatesGlossaryForm::followCaret() {
    const int line = format_->textCursor().blockNumber();
    const QTextBlock block = preview_->document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    preview_->setTextCursor(cursor);
    preview_->ensureCursorVisible();
}

bool TGenericDatesGlossaryForm::eventFilter(QObject* watched, QEvent* event) {
    // Only Escape pressed in the format editor is taken; it rejects the dialog and is consumed so
    // the editor never sees it. Every other event goes on to QDialog.
    if (watched == format_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TGenericDatesGlossaryForm::generate() {
    // Without a file picker nothing can be chosen, so false is returned with no message.
    if (!pickOutputFile) return false;
    const std::optional<std::string> file = pickOutputFile(outputFolder);
    if (!file) return false;
    glossaryContextT context;
    // The output folder doubles as the glossary context's user folder.
    context.userFolder = outputFolder;
    const saveResultT saved =
        writeDatesGlossary(*file, selectedYear(), programText(format_->toPlainText()), locale_, context);
    // The user is told the writer's error here, so callers only need the returned false.
    if (!saved) {
        QMessageBox::critical(this, QStringLiteral("Create Dates Glossary"), qText(saved.error));
        return false;
    }
    // The offer to show the file is made only when both functions are set. The file has been
    // written either way, so the result is true even after No.
    if (askYesNo && showFile && askYesNo("Created dates glossary", "Do you want to see the resulting glossary"))
        showFile(*file);
    return true;
}

}  // namespace tes::gendates
