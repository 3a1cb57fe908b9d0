#pragma once
// The form editor ("Tessary Form Command Input"), the input dialog of TessaryForm: a
// title and a grid of input lines (type, label, name, value) with "+" and "x", Up, Down, Top and
// Bottom, "Preview Form", and OK checking every line before it writes the definition.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "production/FormInputDef.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tes::gui {

class FormEditor final : public QDialog {
public:
    // definition: the command's current content (none: a new form). preview: shows a form with the
    // run-time dialog (none: a plain preview of labelled fields).
    FormEditor(const std::optional<std::string>& definition, QWidget* owner = nullptr,
               std::function<void(const formT& form, QWidget* owner)> preview = {});

    // One input line of the grid.
    struct Line {
        QWidget* row = nullptr;
        QComboBox* type = nullptr;
        QLineEdit* label = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* value = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
    };

    std::size_t lineCount() const { return lines_.size(); }
    const Line& line(std::size_t index) const { return lines_.at(index); }
    std::size_t selected() const { return selected_; }
    void select(std::size_t index);
    QLineEdit& titleEdit() const { return *title_; }
    QPushButton& button(const QString& caption) const;

    // "+" and "x" of a line; Up, Down, Top, Bottom; what Preview shows.
    void addBelow(std::size_t index);
    void removeLine(std::size_t index);
    void moveSelected(int step, bool toEnd);
    formT currentForm() const;

    // The definition OK wrote.
    const std::optional<std::string>& result() const { return result_; }
    void accept() override;

    // A refused OK ("Invalid Input Line"; none: a warning box).
    std::function<void(const std::string& caption, const std::string& text)> warn;
    std::function<void(int topic)> openHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendLine(const inputElementT& input, std::size_t at);
    void setLine(Line& line, const inputElementT& input);
    inputElementT lineInput(const Line& line) const;
    void typeChosen(Line& line);
    void update();

    QLineEdit* title_ = nullptr;
    QVBoxLayout* grid_ = nullptr;
    std::vector<Line> lines_;
    std::size_t selected_ = 0;
    std::vector<QPushButton*> buttons_;
    std::function<void(const formT&, QWidget*)> preview_;
    std::optional<std::string> result_;
};

// Opens the editor modally: the new definition, or nothing when cancelled.
std::optional<std::string> editFormDefinition(const std::optional<std::string>& definition, QWidget* owner,
                                              std::function<void(const formT& form, QWidget* owner)> preview = {});

}  // namespace tes::gui
