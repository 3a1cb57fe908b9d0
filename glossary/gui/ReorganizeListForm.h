#pragma once
// "Reorganize Glossary List": the active glossaries in their order, reordered (Up, Down, dragging),
// added and removed. Nothing changes until the caller applies files() after OK.
#include <QDialog>
#include <string>
#include <vector>

#include "glossary/gui/MaintForms.h"

class QListWidget;

namespace tes::gui {

class ReorganizeListForm final : public QDialog {
public:
    // files: the active list in order (program text); current: the row shown in bold (-1: none).
    ReorganizeListForm(const std::vector<std::string>& files, int current, chooseFilesT choose,
                       QWidget* parent = nullptr);
    QListWidget& list() const { return *list_; }
    // The files in the list's order.
    std::vector<std::string> files() const;
    // "&Add...": words-and-phrases glossaries join the list after the selected row; others are refused
    // with the active list's messages; a file already listed is selected.
    void addFiles();
    void removeSelected();
    void moveSelected(int by);

private:
    void addRow(int row, const std::string& file, bool bold);

    chooseFilesT choose_;
    QListWidget* list_ = nullptr;
};

}  // namespace tes::gui
