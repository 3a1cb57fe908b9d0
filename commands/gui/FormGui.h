#pragma once
// The run-time dialog of the form command: one labelled field per input, OK (the default: Enter) and
// Cancel (Escape), the first field focused. A field follows its input's type: typed letters in lower
// or upper case, only digits for a number, a password masked. The dialog's lengths are those of a
// 96 dpi screen, scaled to the screen's.
#include <QDialog>
#include <QLineEdit>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandHost.h"

namespace tes::commands::gui {

// One field: what is typed into it is kept as its input's type says (the initial value as given).
class FormGuiLine final : public QLineEdit {
public:
    FormGuiLine(const inputElementT& input, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    inputTypeT type_;
};

class FormGui final : public QDialog {
public:
    FormGui(const formT& form, QWidget* owner);

    // The fields' texts in program text, in the order of the inputs.
    std::vector<std::string> values() const;
    FormGuiLine* field(std::size_t index) const { return fields_.at(index); }
    // Centred on the window, the division rounding towards zero.
    void centreOn(const QRect& window);

private:
    std::vector<FormGuiLine*> fields_;
};

// Shows the form modally, centred on clientWindow when there is one; shown() runs once the dialog is
// on screen (to bring it to the front). Ok with the fields' texts, or Cancel.
formAnswerT runForm(const formT& form, QWidget* owner, std::optional<QRect> clientWindow,
                    const std::function<void(QWidget&)>& shown = {});

}  // namespace tes::commands::gui
