/*
 * Shows an ordered list of glossary files in a dialog where the user can edit it. The constructor
 * adds one row per file. Up, Down, Add and Remove call moveSelected, addFiles and removeSelected,
 * and dragging reorders rows inside the list. Each row keeps its file in pathRole, and files()
 * reads the rows back in their current order, so the caller sees the edited order only by calling
 * files() after the dialog closes. addFiles gets candidates from the stored choose_ callback and
 * admits only words-and-phrases glossaries.
 */
#include "glossary/gui/ReorganizeListForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FileList.h"
#include "glossary/GlossaryIO.h"
#include "glossary/gui/MaintUi.h"
#include "glossary/pool/TesLists.h"

namespace tes::gui {

namespace {

// Item data role that holds the file path, so files() does not depend on the row's display text.
constexpr int pathRole = Qt::UserRole;

}  // namespace

ReorganizeListForm::ReorganizeListForm(const std::vector<std::string>& files, int current, chooseFilesT choose,
                                       QWidget* parent)
    : QDialog(parent), choose_(std::move(choose)) {
    setWindowTitle(tr("Reorganize Glossary List"));
    list_ = new QListWidget(this);
    // InternalMove lets a drag only reorder rows inside this list, and the move action keeps a
    // dropped row from being copied.
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < static_cast<int>(files.size()); ++i) addRow(i, files[static_cast<std::size_t>(i)], i == current);
    // With no bold row (current -1) the first row starts selected, so Up, Down and Remove have a
    // row to act on.
    list_->setCurrentRow(current >= 0 ? current : 0);

    auto* column = new QVBoxLayout;
    const auto addButton = [this, column](const QString& text, std::function<void()> action) {
        auto* button = new QPushButton(text, this);
        // Off so that a focused side button never becomes the dialog's default button; Enter stays
        // with the button box's OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        column->addWidget(button);
    };
    addButton(tr("&Up"), [this] { moveSelected(-1); });
    addButton(tr("&Down"), [this] { moveSelected(1); });
    column->addSpacing(12);
    addButton(tr("&Add..."), [this] { addFiles(); });
    addButton(tr("&Remove"), [this] { removeSelected(); });
    column->addStretch();

    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(column);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(tr("The active glossaries in their order (drag them or use Up and Down). The current one is in bold."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    resize(560, 320);
}

void ReorganizeListForm::addRow(int row, const std::string& file, bool bold) {
    auto* item = new QListWidgetItem(qText(file));
    item->setData(pathRole, qText(file));
    item->setToolTip(qText(glossaryDisplayName(file)));
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    list_->insertItem(row, item);
}

std::vector<std::string> ReorganizeListForm::files() const {
    std::vector<std::string> files;
    for (int i = 0; i < list_->count(); ++i) files.push_back(programText(list_->item(i)->data(pathRole).toString()));
    return files;
}

void ReorganizeListForm::addFiles() {
    // New files go right after the selected row. With no selection, currentRow() is -1 and they go
    // to the top. Example: with row 2 selected and two files chosen, they land at rows 3 and 4 in
    // the order chosen.
    int at = list_->currentRow() + 1;
    for (const std::string& chosen : choose_("Select a Glossary", glossaryTypeT::W_N_P_GLOSSARY_TYPE)) {
        const std::string file = normalizePath(chosen);
        // Read again for each chosen file, so a file picked twice in one choice is caught as
        // already listed once its first copy has been added.
        const std::vector<std::string> listed = files();
        // A file already in the list is only selected, not added again, and at stays where it was.
        if (const auto found = std::find(listed.begin(), listed.end(), file); found != listed.end()) {
            list_->setCurrentRow(static_cast<int>(found - listed.begin()));
            continue;
        }
        // Only words-and-phrases glossaries may join; any other type shows the active list's
        // refusal message and is skipped.
        if (const glossaryTypeT type = peekGlossaryType(file); type != glossaryTypeT::W_N_P_GLOSSARY_TYPE) {
            const glossaryMessageT refusal = activeListRefusal(type);
            warn(refusal.caption, refusal.text);
            continue;
        }
        addRow(at, file, false);
        // at++ places the next chosen file after this one, keeping the chosen order.
        list_->setCurrentRow(at++);
    }
}

void ReorganizeListForm::removeSelected() {
    const int row = list_->currentRow();
    if (row < 0) return;
    delete list_->takeItem(row);
    // Selects the row that took the removed one's place, or the new last row. Removing row 2 of 3
    // selects row 1; removing the only row gives -1, so nothing is selected.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void ReorganizeListForm::moveSelected(int by) {
    const int row = list_->currentRow(), to = row + by;
    // Does nothing without a selection or when the move would leave the list, such as Up on row 0
    // or Down on the last row.
    if (row < 0 || to < 0 || to >= list_->count()) return;
    list_->insertItem(to, list_->takeItem(row));
    list_->setCurrentRow(to);
}

}  // namespace tes::gui
