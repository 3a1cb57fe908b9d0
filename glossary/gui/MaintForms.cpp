/*
 * Builds the small maintenance dialogs, most of them a list beside a column of buttons over OK and
 * Cancel. Each list dialog edits its own working copy (the rows of files, an include list or an
 * entry run) and changes no glossary until accept(). accept() hands that copy to the maintenance
 * operation. A failed operation is warned and the dialog stays open, while a successful one closes
 * it. Shared helpers build the buttons and layouts, turn stored colours into QColor and supply the
 * Qt open-files chooser.
 */
#include "glossary/gui/MaintForms.h"

#include <QButtonGroup>
#include <algorithm>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/FileList.h"
#include "glossary/GlossaryIO.h"
#include "glossary/gui/MaintUi.h"
#include "glossary/maint/MassMaint.h"
#include "glossary/pool/TesGloNames.h"

namespace tes::gui {

namespace {

// Side buttons are not auto-default, so Enter in the dialog reaches OK rather than a focused side
// button; the action runs with the owner as connection context.
QPushButton* addButton(QBoxLayout& column, const QString& text, QWidget* owner, std::function<void()> action) {
    auto* button = new QPushButton(text, owner);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, owner, std::move(action));
    column.addWidget(button);
    return button;
}

// OK and Cancel call the dialog's accept and reject, so each form's overridden accept() runs its
// operation.
QDialogButtonBox* okCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// The list beside a column of buttons, OK and Cancel below.
QVBoxLayout* listWithButtons(QDialog& dialog, QListWidget* list) {
    // Returns the empty button column for the caller to fill; the list takes the row's spare width
    // through stretch factor 1.
    auto* column = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(column);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row, 1);
    layout->addWidget(okCancel(dialog));
    return column;
}

// Moves the current row by a step and keeps it selected; for example, row 2 with by -1 becomes row
// 1. No current row, or a move past either end, does nothing.
void moveRow(QListWidget& list, int by) {
    const int row = list.currentRow(), to = row + by;
    if (row < 0 || to < 0 || to >= list.count()) return;
    list.insertItem(to, list.takeItem(row));
    list.setCurrentRow(to);
}

// The stored colour keeps red in its low byte, green in the next and blue in the third; for
// example, 0x0000FF is pure red.
QColor qColor(colorT color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Radio button ids are these enum values cast to int, so chosenType can cast the checked id back.
constexpr std::pair<glossaryTypeT, const char*> newGlossaryTypes[] = {
    {glossaryTypeT::W_N_P_GLOSSARY_TYPE, "Varir i' Ravevur glossary"},
    {glossaryTypeT::HOTKEY_GLOSSARY_TYPE, "Hotkey glossary"},
    {glossaryTypeT::MAP_GLOSSARY_TYPE, "Map glossary"},
    {glossaryTypeT::PICK_GLOSSARY_TYPE, "Pick glossary"},
    {glossaryTypeT::SHIELD_GLOSSARY_TYPE, "Shield glossary"},
    {glossaryTypeT::SINGLES_GLOSSARY_TYPE, "Singles glossary"},
    {glossaryTypeT::SNIPPET_GLOSSARY_TYPE, "Snippet glossary"},
    {glossaryTypeT::TYPO_GLOSSARY_TYPE, "Typo glossary"},
    {glossaryTypeT::VARIABLE_GLOSSARY_TYPE, "Variable glossary"},
};

}  // namespace

// Cancelling the dialog yields an empty list, which callers treat as cancelled.
chooseFilesT qtFileChooser(QWidget* owner) {
    return [owner](const std::string& title, glossaryTypeT type) {
        std::vector<std::string> files;
        for (const QString& file : QFileDialog::getOpenFileNames(owner, qText(title), qText(initialGlossaryFolder(type)),
                                                                 QObject::tr("Glossaries (*.xglo)")))
            files.push_back(programText(file));
        return files;
    };
}

MergeForm::MergeForm(GlossaryMaint& maint, const std::string& viewedFile, chooseFilesT choose, QWidget* parent)
    : QDialog(parent), maint_(maint), viewed_(normalizePath(viewedFile)), choose_(std::move(choose)) {
    setWindowTitle(qText("Merge \"" + glossaryT(viewed_).displayName() + "\" with Other Glossaries"));
    list_ = new QListWidget(this);
    // Row 0 is always the viewed file: Up, Down and Delete never move or remove it, and accept()
    // treats it as the merge target.
    list_->addItem(qText(viewed_));
    QVBoxLayout* column = listWithButtons(*this, list_);
    addButton(*column, tr("&Add"), this, [this] { addFiles(); });
    // Only rows from 2 down can move up, so nothing takes row 0's place.
    addButton(*column, tr("&Up"), this, [this] { if (list_->currentRow() > 1) moveRow(*list_, -1); });
    // Row 0 cannot move down, and moveRow stops the last row at the end.
    addButton(*column, tr("&Down"), this, [this] { if (list_->currentRow() > 0) moveRow(*list_, 1); });
    addButton(*column, tr("D&elete"), this, [this] {
        if (list_->currentRow() > 0) delete list_->takeItem(list_->currentRow());
    });
    column->addStretch();
    resize(520, 300);
}

std::vector<std::string> MergeForm::files() const {
    std::vector<std::string> files;
    for (int i = 0; i < list_->count(); ++i) files.push_back(programText(list_->item(i)->text()));
    return files;
}

void MergeForm::addFiles() {
    // The chooser is offered the viewed file's type, and names are normalized before comparing.
    for (const std::string& chosen : choose_("Select Files to Merge", peekGlossaryType(viewed_))) {
        const std::string name = normalizePath(chosen);
        // Reread for each chosen file, so a file picked twice in one batch is refused as well.
        const std::vector<std::string> listed = files();
        if (std::find(listed.begin(), listed.end(), name) != listed.end()) {
            warn("Merging Glossaries", name + " is already selected.");
            continue;
        }
        list_->addItem(qText(name));
    }
}

void MergeForm::accept() {
    std::vector<std::string> others = files();
    // Drops row 0, the viewed file, which receives the merge rather than being a source.
    others.erase(others.begin());
    // result_ keeps the outcome for result(); on failure the dialog stays open.
    result_ = mergeGlossaries(maint_, viewed_, others);
    if (!result_) {
        warnIfFailed(result_);
        return;
    }
    QDialog::accept();
}

EditIncludesForm::EditIncludesForm(GlossaryMaint& maint, const std::string& file, chooseFilesT choose,
                                   QWidget* parent)
    : QDialog(parent), maint_(maint), file_(normalizePath(file)), choose_(std::move(choose)) {
    setWindowTitle(tr("Edit Glossary Includes"));
    // The type and a copy of the include list come from the pooled glossary, which is released at
    // once. If the file cannot be opened, the type stays NULL_GLOSSARY_TYPE and the list starts
    // empty.
    if (glossaryT* glossary = maint_.pool().open(file_)) {
        type_ = glossary->glossaryType();
        includes_ = glossary->includes;
        maint_.pool().release(glossary);
    }
    // Guarantees a shell line for the file itself: inserted at the top, level 0, white, when
    // missing.
    if (includes_.indexOf(file_) < 0) includes_.insert(0, file_, includeInfoT{0, 0xFFFFFF, false, false, nullptr});
    list_ = new QListWidget(this);
    QVBoxLayout* column = listWithButtons(*this, list_);
    addButton(*column, tr("&Up"), this, [this] { moveCurrent(-1); });
    addButton(*column, tr("&Down"), this, [this] { moveCurrent(1); });
    addButton(*column, tr("&Add Include"), this, [this] { addIncludes(); });
    addButton(*column, tr("D&elete Include"), this, [this] { deleteInclude(); });
    addButton(*column, tr("&Change Color"), this, [this] {
        if (!onIncludeLine()) return;
        const colorT now = includes_.item(list_->currentRow()).color;
        const QColor color = QColorDialog::getColor(qColor(now), this, tr("Pick Include Color"));
        // Packs the picked colour back in qColor's byte order, red lowest.
        if (color.isValid())
            changeColor(static_cast<colorT>(color.red() | (color.green() << 8) | (color.blue() << 16)));
    });
    column->addStretch();
    fill(0);
    resize(560, 300);
}

void EditIncludesForm::fill(int current) {
    list_->clear();
    for (int i = 0; i < includes_.count(); ++i) {
        // Level 0 marks the shell line; every other level is shown as an include.
        const bool shell = includes_.item(i).level == 0;
        auto* item = new QListWidgetItem(qText(std::string(shell ? "Shell" : "Include") + "   " + includes_.path(i)));
        item->setBackground(qColor(includes_.item(i).color));
        list_->addItem(item);
    }
    // Clamps the wanted row to the last one; for example, after deleting row 2 of 3 the selection
    // falls to row 1. An empty list gets -1, which means no selection.
    list_->setCurrentRow(std::min(current, list_->count() - 1));
}

bool EditIncludesForm::onIncludeLine() {
    const int row = list_->currentRow();
    // Both the shell line and a list with no current row fail.
    if (row >= 0 && includes_.item(row).level != 0) return true;
    warn("Editing Includes", "The current line is not an include entry.\r\nFirst place the cursor on an include "
                             "entry before retrying.");
    return false;
}

void EditIncludesForm::addIncludes() {
    for (const std::string& chosen : choose_("Select Files to Include", type_)) {
        // Each chosen file is checked against the current list, the type and the file itself; a
        // refused one is warned and skipped, and the rest are still added.
        const maintResultT check = checkIncludeCandidate(includes_, type_, file_, chosen);
        if (!check) {
            warnIfFailed(check);
            continue;
        }
        // New includes go in at level 1 with the settings' include colour.
        includes_.add(chosen, 1, false, false, maint_.pool().settings().colors.include);
    }
    fill(includes_.count() - 1);
}

void EditIncludesForm::deleteInclude() {
    if (!onIncludeLine()) return;
    const int row = list_->currentRow();
    includes_.deleteAt(row);
    fill(row);
}

void EditIncludesForm::changeColor(colorT color) {
    if (!onIncludeLine()) return;
    const int row = list_->currentRow();
    includes_.item(row).color = color;
    fill(row);
}

void EditIncludesForm::moveCurrent(int by) {
    const int row = list_->currentRow(), to = row + by;
    // Unlike deleting and recolouring, moving accepts any row within bounds.
    if (row < 0 || to < 0 || to >= includes_.count()) return;
    includes_.move(row, to);
    fill(to);
}

void EditIncludesForm::accept() {
    // The edited list reaches the glossary only here.
    const maintResultT result = applyIncludeList(maint_, file_, includes_);
    if (!result) {
        warnIfFailed(result);
        return;
    }
    QDialog::accept();
}

MoveEntriesForm::MoveEntriesForm(GlossaryMaint& maint, const std::string& file, const entryFormsT& entry,
                                 QWidget* parent)
    : QDialog(parent), maint_(maint), file_(normalizePath(file)), entry_(entry) {
    setWindowTitle(tr("Move Expansions"));
    if (glossaryT* glossary = maint_.pool().open(file_)) {
        // The run is copied out of the pooled glossary, which is then released; a file that cannot
        // be opened leaves entries_ empty, and openMoveEntries reports that as not found.
        entries_ = entryRun(*glossary, entry_);
        maint_.pool().release(glossary);
    }
    list_ = new QListWidget(this);
    QVBoxLayout* column = listWithButtons(*this, list_);
    addButton(*column, tr("&Up"), this, [this] { moveSelected(list_->currentRow() - 1); });
    addButton(*column, tr("&Down"), this, [this] { moveSelected(list_->currentRow() + 1); });
    addButton(*column, tr("&Top"), this, [this] { moveSelected(0); });
    // Bottom is the run's last index; with an empty run it is -1, which moveSelected rejects.
    addButton(*column, tr("&Bottom"), this, [this] { moveSelected(static_cast<int>(entries_.size()) - 1); });
    addButton(*column, tr("D&elete"), this, [this] { deleteSelected(); });
    column->addStretch();
    // Starts on the requested entry; if it is not in the run, the index equals the size and fill
    // clamps it to the last row.
    const auto chosen = std::find(entries_.begin(), entries_.end(), entry_);
    fill(static_cast<int>(chosen - entries_.begin()));
    resize(480, 260);
}

void MoveEntriesForm::fill(int current) {
    list_->clear();
    for (const entryFormsT& e : entries_) {
        // Rows show the display form, or the long form when that is empty, cut at the first line
        // break.
        const std::string_view text = e.displayForm.empty() ? std::string_view(e.longForm) : e.displayForm;
        list_->addItem(qText(text.substr(0, text.find('\n'))));
    }
    list_->setCurrentRow(std::min(current, list_->count() - 1));
}

void MoveEntriesForm::moveSelected(int to) {
    const int from = list_->currentRow();
    // Rejects no selection, a target outside the run and a move onto itself.
    if (from < 0 || to < 0 || to >= static_cast<int>(entries_.size()) || to == from) return;
    // Removing first and then inserting at to lands the entry directly at its final index; for
    // example, A B C with from 0 and to 2 gives B C A.
    entryFormsT moved = std::move(entries_[static_cast<std::size_t>(from)]);
    entries_.erase(entries_.begin() + from);
    entries_.insert(entries_.begin() + to, std::move(moved));
    fill(to);
}

void MoveEntriesForm::deleteSelected() {
    const int row = list_->currentRow();
    if (row < 0) return;
    // Only the working list loses the entry; fill keeps a row selected near the deleted one.
    entries_.erase(entries_.begin() + row);
    fill(row);
}

void MoveEntriesForm::accept() {
    // The edited run, reordered and with any deletions, is applied only here.
    const maintResultT result = reorderRun(maint_, file_, entry_, entries_);
    if (!result) {
        warnIfFailed(result);
        return;
    }
    QDialog::accept();
}

CreateNewGlossaryForm::CreateNewGlossaryForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Create New Glossary"));
    auto* group = new QGroupBox(tr("Choose a glossary type:"), this);
    auto* column = new QVBoxLayout(group);
    types_ = new QButtonGroup(this);
    for (const auto& [type, label] : newGlossaryTypes) {
        auto* button = new QRadioButton(qText(label), group);
        types_->addButton(button, static_cast<int>(type));
        column->addWidget(button);
    }
    // Preselects the first type, so a button is checked from the start and chosenType has a real
    // id to cast.
    choose(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(okCancel(*this));
}

glossaryTypeT CreateNewGlossaryForm::chosenType() const { return static_cast<glossaryTypeT>(types_->checkedId()); }

void CreateNewGlossaryForm::choose(glossaryTypeT type) {
    // A type without a button leaves the current choice unchanged.
    if (QAbstractButton* button = types_->button(static_cast<int>(type))) button->setChecked(true);
}

}  // namespace tes::gui
