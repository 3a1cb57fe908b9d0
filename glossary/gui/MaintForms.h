#pragma once
// The small maintenance dialogs: merging glossaries into the viewed one, editing a glossary's include
// list and choosing the type of a new glossary. Each checks what the user adds at once and runs its
// operation at OK; a refusal is shown and the dialog stays open.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "glossary/GlossaryDef.h"
#include "glossary/maint/GlossaryMaint.h"

class QButtonGroup;
class QListWidget;

namespace tes::gui {

// How a dialog asks for files (tests answer it): a list of files (program text), empty when cancelled.
using chooseFilesT = std::function<std::vector<std::string>(const std::string& title, glossaryTypeT type)>;
chooseFilesT qtFileChooser(QWidget* owner);

// "Merge \"%s\" with Other Glossaries".
class MergeForm final : public QDialog {
public:
    MergeForm(GlossaryMaint& maint, const std::string& viewedFile, chooseFilesT choose, QWidget* parent = nullptr);
    QListWidget& list() const { return *list_; }
    // "&Add": the chosen files join the list; one already listed is refused.
    void addFiles();
    const maintResultT& result() const { return result_; }
    void accept() override;

private:
    std::vector<std::string> files() const;

    GlossaryMaint& maint_;
    std::string viewed_;
    chooseFilesT choose_;
    QListWidget* list_ = nullptr;
    maintResultT result_;
};

// "Edit Glossary Includes": the shell line and the include lines, reordered, added, deleted and
// recoloured; OK writes the glossary with the new list.
class EditIncludesForm final : public QDialog {
public:
    EditIncludesForm(GlossaryMaint& maint, const std::string& file, chooseFilesT choose, QWidget* parent = nullptr);
    QListWidget& list() const { return *list_; }
    const includeListT& includes() const { return includes_; }
    void addIncludes();
    // Deleting or recolouring works on include lines only.
    void deleteInclude();
    void changeColor(colorT color);
    void moveCurrent(int by);
    void accept() override;

private:
    bool onIncludeLine();
    void fill(int current);

    GlossaryMaint& maint_;
    std::string file_;
    glossaryTypeT type_ = glossaryTypeT::NULL_GLOSSARY_TYPE;
    chooseFilesT choose_;
    includeListT includes_;
    QListWidget* list_ = nullptr;
};

// "Move Expansions": the run of an entry (the entries of its short form it can move among) in a list
// of its own; nothing changes in the glossary until OK gives the run that order.
class MoveEntriesForm final : public QDialog {
public:
    MoveEntriesForm(GlossaryMaint& maint, const std::string& file, const entryFormsT& entry, QWidget* parent = nullptr);
    QListWidget& list() const { return *list_; }
    const std::vector<entryFormsT>& entries() const { return entries_; }
    // The selected row up or down (by), to the top or bottom, or out of the list.
    void moveSelected(int to);
    void deleteSelected();
    void accept() override;

private:
    void fill(int current);

    GlossaryMaint& maint_;
    std::string file_;
    entryFormsT entry_;
    std::vector<entryFormsT> entries_;
    QListWidget* list_ = nullptr;
};

// "Create New Glossary": the type of the new glossary.
class CreateNewGlossaryForm final : public QDialog {
public:
    explicit CreateNewGlossaryForm(QWidget* parent = nullptr);
    glossaryTypeT chosenType() const;
    void choose(glossaryTypeT type);

private:
    QButtonGroup* types_ = nullptr;
};

}  // namespace tes::gui
