#pragma once
// The long-form editor form (TLongFormEditorForm): the editor filling a dialog with OK and Cancel,
// for editing one long form on its own (tes-editor, and wherever a dialog edits a long form).
#include <QDialog>
#include <string>
#include <string_view>

class QMenuBar;

namespace tes::gui {

class LongFormEditor;

class LongFormEditorForm final : public QDialog {
public:
    explicit LongFormEditorForm(QWidget* parent = nullptr);

    LongFormEditor& editor() const { return *editor_; }
    // The form's main menu (the command menu is put here by those who have one).
    QMenuBar& menuBar() const { return *menus_; }

    void setLongForm(std::string_view longForm);
    std::string longForm() const;

private:
    LongFormEditor* editor_ = nullptr;
    QMenuBar* menus_ = nullptr;
};

}  // namespace tes::gui
