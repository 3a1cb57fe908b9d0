/*
 * Builds a dialog that puts a LongFormEditor between a menu bar and OK and Cancel buttons.
 * setLongForm and longForm pass straight through to that editor, so the form keeps no copy of the
 * text itself.
 */
#include "production/gui/LongFormEditorForm.h"

#include <QDialogButtonBox>
#include <QMenuBar>
#include <QVBoxLayout>

#include "production/gui/LongFormEditor.h"

namespace tes::gui {

LongFormEditorForm::LongFormEditorForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TLongFormEditorForm");
    setWindowTitle("Long-Form Editor");
    editor_ = new LongFormEditor(this);
    menus_ = new QMenuBar(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // setMenuBar keeps the bar at the top of the layout. The stretch factor of 1 on the editor
    // gives it all spare height when the dialog is resized.
    layout->setMenuBar(menus_);
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);
    resize(560, 400);
    editor_->setFocus();
}

void LongFormEditorForm::setLongForm(std::string_view longForm) { editor_->setLongForm(longForm); }

std::string LongFormEditorForm::longForm() const { return editor_->longForm(); }

}  // namespace tes::gui
