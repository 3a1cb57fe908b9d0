/*
 * Lists a glossary's entries in a five-column table and lets the user mark them for a bulk
 * operation; each mark is the markedTag bit of the entry's own tag. PairsTableModel reads the
 * glossary's pairs directly and keeps no copy, so SelectPairsForm changes marks through it and
 * then calls marksChanged to repaint the mark column and refresh the count in the status line. The
 * Mark and Unmark buttons, the M, U and space keys caught by the event filter, and the Edit menu's
 * rule-based items all end in setMarked. The Search menu and the query dialog run findNext, which
 * remembers its last test for Find Next. accept asks before finishing with nothing marked.
 */
#include "glossary/gui/SelectPairsForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QTableView>
#include <QVBoxLayout>

#include "base/Case.h"
#include "base/CharClass.h"
#include "glossary/PairDef.h"
#include "glossary/Tokenizer.h"
#include "glossary/gui/MaintUi.h"
#include "glossary/maint/MassMaint.h"

namespace tes::gui {

// The glossary's entries as rows: mark, short form, long form (its first line), display form, file.
class PairsTableModel final : public QAbstractTableModel {
public:
    // Keeps only a reference: every call reads glossary.pairs afresh, so the table shows the live
    // entries and their tags.
    explicit PairsTableModel(glossaryT& glossary, QObject* parent) : QAbstractTableModel(parent), glossary_(glossary) {}

    // A flat table: only the invisible root has rows, one per glossary pair, and a valid parent
    // has none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : glossary_.pairs.count(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const pairT& pair = *glossary_.pairs.at(index.row());
        if (role == Qt::BackgroundRole) {
            // The mark column gets a fixed highlight only when the entry is marked. It never takes
            // the include colour, because this branch returns first.
            if (index.column() == 0) return marked(pair) ? QVariant(QColor(0xFF, 0xD7, 0x60)) : QVariant();
            // Each file's entries in its include colour, as the viewer shows them.
            const int file = pair.includeIndex();
            // An entry whose include index lies outside the hierarchy gets no background.
            if (file < 0 || file >= glossary_.hierarchy.count()) return {};
            const colorT color = glossary_.hierarchy.item(file).color;
            // The stored colour keeps red in the low byte, then green, then blue, so 0x0000FF
            // gives pure red.
            return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        }
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
            case 0: return marked(pair) ? QStringLiteral("\u2714") : QString();
            case 1: return qText(pair.shortView());
            case 2: {
                const std::string_view text = pair.longView();
                // Shows only the first line of a multi-line long form. With no newline, find
                // returns npos and substr keeps the whole text.
                return qText(text.substr(0, text.find('\n')));
            }
            case 3: return qText(pair.displayView());
            case 4: {
                const int file = pair.includeIndex();
                // Loads a glossaryT for the included file's path to show its display name; an
                // index out of range leaves the cell empty.
                return file >= 0 && file < glossary_.hierarchy.count()
                           ? qText(glossaryT(glossary_.hierarchy.path(file)).displayName())
                           : QString();
            }
            default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // The titles of the short and long form columns depend on the glossary type.
        const glossaryTypeT type = glossary_.glossaryType();
        switch (section) {
            case 0: return tr("Mark");
            case 1: return qText(shortFormLabel(type));
            case 2: return qText(longFormLabel(type));
            case 3: return tr("Display");
            case 4: return tr("Glossary");
            default: return {};
        }
    }
    static bool marked(const pairT& pair) { return (pair.tag & markedTag) != 0; }
    void setMarked(int row, bool mark) {
        pairT& pair = *glossary_.pairs.at(row);
        // Sets or clears only the markedTag bit and keeps the tag's other bits. It emits no
        // signal, so callers call marksChanged once after a batch.
        pair.tag = mark ? (pair.tag | markedTag) : (pair.tag & ~markedTag);
    }
    // An empty reset that makes attached views drop and reread every row, used after an entry has
    // been edited.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void marksChanged() {
        // Only column 0 shows the mark, so the changed range covers that column from the first row
        // to the last; an empty table emits nothing.
        if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }

private:
    glossaryT& glossary_;
};

namespace {

// A byte counts as part of a word when its charClass is at most 6; whole-word matching treats
// every other byte as a boundary.
bool wordByte(char c) { return charClass(c) <= 6; }

// Where the text occurs in the form: anywhere, at its start or at its end; whole words only when asked.
bool occurs(std::string_view form, std::string_view text, int where, bool wholeWord) {
    // An empty search text never matches, and neither does one longer than the form.
    if (text.empty() || text.size() > form.size()) return false;
    const auto bounded = [&](std::size_t at) {
        // A match starting at at is a whole word when the byte just before it and the byte just
        // after it are each outside the form or not word bytes.
        if (!wholeWord) return true;
        const std::size_t end = at + text.size();
        return (at == 0 || !wordByte(form[at - 1])) && (end == form.size() || !wordByte(form[end]));
    };
    // where 1 tests a prefix and 2 a suffix, each at its one possible position; any other value
    // searches the whole form.
    if (where == 1) return form.starts_with(text) && bounded(0);
    if (where == 2) return form.ends_with(text) && bounded(form.size() - text.size());
    // Restarts at at + 1 instead of after the match, so every occurrence, overlapping ones
    // included, gets its own whole-word check; the first one that passes wins.
    for (std::size_t at = form.find(text); at != std::string_view::npos; at = form.find(text, at + 1))
        if (bounded(at)) return true;
    return false;
}

// Listed in the order of queryCriterionT, because the combo box index is cast straight to the enum
// and back.
constexpr const char* criterionNames[] = {"Expansion contains", "Expansion starts with", "Expansion ends with",
                                          "Short contains",     "Short starts with",     "Short ends with"};

}  // namespace

bool queryMatches(const pairQueryT& query, const pairT& pair) {
    const int criterion = static_cast<int>(query.criterion);
    // The first three criteria test the long form and the last three the short form.
    const std::string_view form = criterion < 3 ? pair.longView() : pair.shortView();
    // criterion % 3 picks the position: ShortEndsWith is 5, which selects the short form, and 5 %
    // 3 = 2 selects the end test.
    if (query.matchCase) return occurs(form, query.text, criterion % 3, query.wholeWord);
    // Without match case, both sides are folded with foldText before comparing.
    return occurs(foldText(form), foldText(query.text), criterion % 3, query.wholeWord);
}

QueryPairForm::QueryPairForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Query"));
    criterion_ = new QComboBox(this);
    for (const char* name : criterionNames) criterion_->addItem(tr(name));
    // Starts on "Expansion starts with", which is also pairQueryT's default.
    criterion_->setCurrentIndex(static_cast<int>(queryCriterionT::ExpansionStartsWith));
    text_ = new QLineEdit(this);
    wholeWord_ = new QCheckBox(tr("Match whole word"), this);
    matchCase_ = new QCheckBox(tr("Match case"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setEnabled(false);
    // OK follows the text and is enabled only while the text is non-empty. setQuery's setText
    // fires this too, so a restored non-empty query enables OK.
    connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) { ok_->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(criterion_, text_);
    layout->addRow(wholeWord_);
    layout->addRow(matchCase_);
    layout->addRow(buttons);
}

pairQueryT QueryPairForm::query() const {
    // The combo index is cast to queryCriterionT, which relies on criterionNames matching the enum
    // order.
    return {static_cast<queryCriterionT>(criterion_->currentIndex()), programText(text_->text()),
            wholeWord_->isChecked(), matchCase_->isChecked()};
}

void QueryPairForm::setQuery(const pairQueryT& query) {
    criterion_->setCurrentIndex(static_cast<int>(query.criterion));
    text_->setText(qText(query.text));
    wholeWord_->setChecked(query.wholeWord);
    matchCase_->setChecked(query.matchCase);
}

bool wordCountMatches(int code, int words) {
    // Code 0 accepts every count.
    if (code == 0) return true;
    // The tens digit is the lower bound and the units digit the upper bound. 22 means exactly 2, 3
    // means 0 to 3, and 30 means 3 or more, because an upper bound of 0 is ignored.
    const int low = code / 10, high = code % 10;
    return words >= low && (high == 0 || words <= high);
}

SelectPairsForm::SelectPairsForm(glossaryT& glossary, const std::string& caption, const std::string& verb,
                                 bool markAll, QWidget* parent)
    : QDialog(parent), glossary_(glossary), verb_(verb) {
    setWindowTitle(caption.empty() ? tr("Select Pairs") : qText(caption));
    setObjectName("TSelectPairsForm");
    // Overwrites every tag with markedTag or 0, so other tag bits set before the dialog are
    // cleared and the starting state is all marked or none.
    for (pairT* pair : glossary_.pairs.items()) pair->tag = markAll ? markedTag : 0;

    model_ = new PairsTableModel(glossary_, this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 44);
    table_->setColumnWidth(2, 240);
    // The dialog filters the table's key presses so M, U and space mark entries before the table
    // uses those keys.
    table_->installEventFilter(this);

    auto* mark = new QPushButton(qText("&Mark for " + verb), this);
    mark->setToolTip(tr("Click the Mark button or type M to mark the selected entries.\nYou can toggle the marking of "
                        "selected entries with the space bar."));
    auto* unmark = new QPushButton(qText("&Unmark for " + verb), this);
    unmark->setToolTip(tr("Click the Unmark button or type U to unmark the selected entries.\nYou can toggle the "
                          "marking of selected entries with the space bar."));
    // Neither side button may become the default, so Enter in the dialog goes to OK.
    mark->setAutoDefault(false);
    unmark->setAutoDefault(false);
    connect(mark, &QPushButton::clicked, this, [this] { markSelected(true); });
    connect(unmark, &QPushButton::clicked, this, [this] { markSelected(false); });
    connect(table_, &QTableView::doubleClicked, this, [this] { editSelected(); });

    // The Edit menu: the same choices to mark and to unmark.
    auto* bar = new QMenuBar(this);
    QMenu* edit = bar->addMenu(tr("Edit"));
    edit->addAction(tr("Edit Selected Entry"), QKeySequence(Qt::CTRL | Qt::Key_E), this, [this] { editSelected(); });
    // Default delimiter set used to count the words of long forms; each word-count action copies
    // it into its closure.
    const delimiterSetT delimiters;
    // Rule-based choices shared by the Mark and Unmark submenus; shell entries are those whose
    // include index is the glossary's own.
    const std::vector<std::pair<QString, std::function<bool(const pairT&)>>> choices = {
        {tr("All Entries"), [](const pairT&) { return true; }},
        {tr("All Shell Entries"), [this](const pairT& p) { return p.includeIndex() == glossary_.ownIndex(); }},
        {tr("All Included Entries"), [this](const pairT& p) { return p.includeIndex() != glossary_.ownIndex(); }},
        {tr("All Entries with Text"), [](const pairT& p) { return isPlainTextLongForm(p.longView()); }},
        {tr("All Entries with Commands"), [](const pairT& p) { return !isPlainTextLongForm(p.longView()); }},
    };
    // Builds the same submenu twice, once to mark and once to unmark.
    for (const bool on : {true, false}) {
        QMenu* menu = edit->addMenu(on ? tr("Mark") : tr("Unmark"));
        for (const auto& [label, test] : choices)
            menu->addAction(label, this, [this, test, on] { markWhere(test, on); });
        QMenu* counts = menu->addMenu(tr("Entries of a Word Count"));
        std::vector<std::pair<QString, int>> codes;
        // Word-count codes in the form wordCountMatches reads: 11 is exactly 1 word, 22 to 44 are
        // exactly 2 to 4, 2 to 9 are up to n words, and 20 to 90 are at least n.
        codes.emplace_back(tr("1 Word"), 11);
        for (int n = 2; n <= 4; ++n) codes.emplace_back(tr("%1 Words").arg(n), n * 11);
        for (int n = 2; n <= 9; ++n) codes.emplace_back(tr("%1 or Less Words").arg(n), n);
        for (int n = 2; n <= 9; ++n) codes.emplace_back(tr("%1 or More Words").arg(n), n * 10);
        for (const auto& [label, code] : codes)
            counts->addAction(label, this, [this, code, on, delimiters] {
                // The test reads code and the closure's delimiters by reference; this holds
                // because markWhere runs the test before it returns.
                markWhere([&](const pairT& p) { return wordCountMatches(code, countWords(p.longView(), delimiters)); },
                          on);
            });
    }

    addSearchMenu(*bar);

    status_ = new QLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectPairsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectPairsForm::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(mark);
    row->addWidget(unmark);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(table_, 1);
    layout->addLayout(row);
    layout->addWidget(status_);
    resize(680, 460);
    // Shows the starting count, such as 0/4, or 4/4 when markAll was set.
    marksChanged();
}

SelectPairsForm::~SelectPairsForm() = default;

void SelectPairsForm::markSelected(bool mark) {
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) model_->setMarked(index.row(), mark);
    marksChanged();
}

void SelectPairsForm::toggleSelected() {
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        model_->setMarked(index.row(), !PairsTableModel::marked(*glossary_.pairs.at(index.row())));
    marksChanged();
}

void SelectPairsForm::markWhere(const std::function<bool(const pairT&)>& test, bool mark) {
    for (int row = 0; row < glossary_.pairs.count(); ++row)
        if (test(*glossary_.pairs.at(row))) model_->setMarked(row, mark);
    marksChanged();
}

int SelectPairsForm::markedCount() const {
    int count = 0;
    for (const pairT* pair : glossary_.pairs.items()) count += PairsTableModel::marked(*pair) ? 1 : 0;
    return count;
}

QString SelectPairsForm::statusText() const {
    // Status line text, such as "Marked for Delete Entries: 1/4".
    return qText("Marked for " + verb_ + " Entries: " + std::to_string(markedCount()) + "/" +
                 std::to_string(glossary_.pairs.count()));
}

void SelectPairsForm::marksChanged() {
    model_->marksChanged();
    status_->setText(statusText());
}

void SelectPairsForm::addSearchMenu(QMenuBar& bar) {
    QMenu* search = bar.addMenu(tr("Search"));
    const delimiterSetT delimiters;
    // Adds a Search action that runs findNext with the test and its not-found message, both moved
    // into the action.
    const auto item = [this, search](const QString& label, std::function<bool(const pairT&)> test, std::string notFound) {
        search->addAction(label, this, [this, test = std::move(test), notFound = std::move(notFound)] {
            findNext(test, notFound);
        });
    };
    item(tr("Find Next Marked Entry"), [](const pairT& p) { return PairsTableModel::marked(p); }, "No marked entry found");
    item(tr("Find Next Shell Entry"), [this](const pairT& p) { return p.includeIndex() == glossary_.ownIndex(); },
         "No shell entry found");
    item(tr("Find Next Included Entry"), [this](const pairT& p) { return p.includeIndex() != glossary_.ownIndex(); },
         "No included entry found");
    search->addAction(tr("Find Entry with Text..."), QKeySequence(Qt::CTRL | Qt::Key_F), this, [this] { findWithText(); });
    item(tr("Find Next Entry with Commands"), [](const pairT& p) { return !isPlainTextLongForm(p.longView()); },
         "No entry with commands found");
    item(tr("Find Next Capitalized Entry"),
         [](const pairT& p) {
             const std::string_view text = p.longView();
             return !text.empty() && text.front() >= 'A' && text.front() <= 'Z';
         },
         "No capitalized entry found");
    QMenu* counts = search->addMenu(tr("Find Next Entry of a Word Count"));
    // The same codes as the Edit menu's word-count items, read by wordCountMatches.
    for (const int code : {11, 22, 33, 44, 2, 3, 4, 5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90}) {
        const int low = code / 10, high = code % 10;
        // low == high gives an exact count, high 0 gives "n or more" and anything else "n or
        // less"; for code 11 the label reads "1 Words".
        const QString label = low == high ? tr("%1 Words").arg(low) : high == 0 ? tr("%1 or More Words").arg(low)
                                                                                 : tr("%1 or Less Words").arg(high);
        const std::string notFound = low == high ? "No entry with " + std::to_string(low) + " words found"
                                     : high == 0 ? "No entry with more than " + std::to_string(low) + " words found"
                                                 : "No entry with less than " + std::to_string(high) + " words found";
        // The action holds its own copy of delimiters, and the test refers to that copy while
        // findNext runs.
        counts->addAction(label, this, [this, code, notFound, delimiters] {
            findNext([code, &delimiters](const pairT& p) { return wordCountMatches(code, countWords(p.longView(), delimiters)); },
                     notFound);
        });
    }
    search->addSeparator();
    search->addAction(tr("Find Next"), QKeySequence(Qt::Key_F3), this, [this] { findAgain(); });
}

bool SelectPairsForm::findNext(const std::function<bool(const pairT&)>& test, const std::string& notFound) {
    // Kept for findAgain, which replays this test with its message.
    lastTest_ = test;
    lastNotFound_ = notFound;
    const int count = glossary_.pairs.count();
    const QModelIndex current = table_->currentIndex();
    // Without a current row the search starts at row 0.
    const int start = current.isValid() ? current.row() : -1;
    for (int step = 1; step <= count; ++step) {
        // Visits each row once and the current row last: with 4 rows and row 2 current it tries
        // rows 3, 0, 1 and 2; with start -1, step 1 gives row 0.
        const int row = (start + step + count) % count;
        if (!test(*glossary_.pairs.at(row))) continue;
        // Selecting the row also makes it current, so the next search continues after it.
        table_->selectRow(row);
        table_->scrollTo(model_->index(row, 0));
        return true;
    }
    // With no match, including an empty glossary where the loop never runs, warns under the
    // application's display name, or under a fixed title when that name is empty.
    warn(programText(QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Tessary")
                                                                       : QApplication::applicationDisplayName()),
         notFound);
    return false;
}

void SelectPairsForm::editSelected() {
    const QModelIndex current = table_->currentIndex();
    // Does nothing when no editEntry callback is set or no row is current.
    if (!editEntry || !current.isValid()) return;
    editEntry(*glossary_.pairs.at(current.row()));
    // The edit may change the entry, so the whole table and the count are reread.
    model_->reset();
    marksChanged();
}

// Returns false without a message when no search has run yet.
bool SelectPairsForm::findAgain() { return lastTest_ ? findNext(lastTest_, lastNotFound_) : false; }

void SelectPairsForm::findWithText() {
    QueryPairForm form(this);
    // The dialog opens with the previous query; Cancel keeps that query.
    form.setQuery(lastQuery_);
    if (form.exec() != QDialog::Accepted) return;
    lastQuery_ = form.query();
    // The query is copied into the test, so a later query does not change what Find Next repeats.
    findNext([query = lastQuery_](const pairT& p) { return queryMatches(query, p); },
             "Cannot find " + lastQuery_.text + " in any entry");
}

bool SelectPairsForm::markKey(const QKeyEvent& event) {
    // Keys with Ctrl or Alt pass through so menu shortcuts and mnemonics still work. Shift is not
    // checked, so Shift+M also marks.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
    switch (event.key()) {
        case Qt::Key_Space: toggleSelected(); return true;
        case Qt::Key_M: markSelected(true); return true;
        case Qt::Key_U: markSelected(false); return true;
        default: return false;
    }
}

bool SelectPairsForm::eventFilter(QObject* watched, QEvent* event) {
    // Before the table's own use of these keys (selection, search by typing).
    if (watched == table_ && event->type() == QEvent::KeyPress && markKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SelectPairsForm::accept() {
    // OK with nothing marked asks first: Yes leaves as Cancel does, and No returns to the dialog,
    // which stays open.
    if (markedCount() == 0) {
        if (ask("No entries have been marked for processing",
                "Click Yes to exit without processing any entries.\r\nClick No to go back and mark entries for "
                "processing."))
            reject();
        return;
    }
    QDialog::accept();
}

}  // namespace tes::gui
