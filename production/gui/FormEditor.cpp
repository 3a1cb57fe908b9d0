/*
 * Edits a form definition as a title and a grid of input lines, each a row widget holding a type
 * combo, label, name and value fields and "+" and "x" buttons. lines_ mirrors the grid's rows in
 * the same order, and selected_ names the highlighted line that Up, Down, Top and Bottom move. An
 * event filter on each line's fields selects the line on focus, moves the selection with the arrow
 * keys and reshapes what is typed into names and values. OK validates every line before writing
 * the definition into result_, which editFormDefinition returns only when the dialog is accepted.
 */
#include "production/gui/FormEditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/Case.h"
#include "base/Text.h"
#include "glossary/EntryType.h"

namespace tes::gui {

namespace {

// Cap on lines: addBelow refuses a new one and update hides every "+" once it is reached. It also
// sizes the scroll area: 10 rows of 35 pixels plus 4 gives a minimum height of 354.
constexpr std::size_t kShownLines = 10;
// The combo's items, in this order; setLine falls back to index 0 ("text") when a type's name is
// not among them.
const char* const kTypes[] = {"text", "lowercase text", "uppercase text", "number"};

// fq turns program text into a QString through toUtf8, and fp turns field text back through
// fromUtf8; each field crossing goes through them.
QString fq(std::string_view text) { return QString::fromStdString(toUtf8(text)); }
std::string fp(const QString& text) { return fromUtf8(text.toStdString()); }

// A combo text that names no type counts as plain text, so lineInput never hands an Invalid type
// to the definition writer.
inputTypeT typeAt(const QComboBox& combo) {
    const inputTypeT type = inputTypeFromName(combo.currentText().toStdString());
    return type == inputTypeT::Invalid ? inputTypeT::Text : type;
}

}  // namespace

// Builds the title row, the navy header, the scrolling grid and the buttons, and only then the
// lines, so update(), which each appendLine calls, finds the move buttons in buttons_.
FormEditor::FormEditor(const std::optional<std::string>& definition, QWidget* owner,
                       std::function<void(const formT& form, QWidget* owner)> preview)
    : QDialog(owner), preview_(std::move(preview)) {
    setWindowTitle("Tessary Form Command Input");
    setObjectName("TFormInputForm");
    // Clears only the minimize button hint and keeps every other window flag.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    title_ = new QLineEdit(this);
    title_->setObjectName("title");
    auto* top = new QFormLayout;
    top->addRow("Form title:", title_);

    // The header row: white on navy.
    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    auto* headerLayout = new QHBoxLayout(header);
    // The four captions stretch equally like the four fields of a row; the 60-pixel spacing stands
    // over the "+" and "x" columns so the captions line up with the fields.
    for (const char* caption : {"Input Type", "Label", "Name", "Value"}) headerLayout->addWidget(new QLabel(caption, header), 1);
    headerLayout->addSpacing(60);

    auto* gridWidget = new QWidget(this);
    grid_ = new QVBoxLayout(gridWidget);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    // The stretch stays last: rows are inserted before it, so they pack at the top and a row's
    // index in grid_ equals its index in lines_.
    grid_->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(gridWidget);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(static_cast<int>(kShownLines) * 35 + 4);

    auto* buttons = new QDialogButtonBox(this);
    // Every button goes into buttons_ so button() can find it by caption; autoDefault is off so
    // Enter reaches OK, the one default button, instead of whichever button last had focus.
    auto addButton = [&](const QString& caption, QDialogButtonBox::ButtonRole role) {
        QPushButton* button = buttons->addButton(caption, role);
        button->setAutoDefault(false);
        buttons_.push_back(button);
        return button;
    };
    QPushButton* ok = addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    addButton("Cancel", QDialogButtonBox::RejectRole);
    QPushButton* help = addButton("Help", QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [this] {
        // The topic number goes out only when a help handler has been set; otherwise Help does
        // nothing.
        if (openHelp) openHelp(1406);
    });
    // Up and Down move the selected line one place; Top and Bottom repeat the move until it
    // reaches the first or last line.
    connect(addButton("Up", QDialogButtonBox::ActionRole), &QPushButton::clicked, this, [this] { moveSelected(-1, false); });
    connect(addButton("Down", QDialogButtonBox::ActionRole), &QPushButton::clicked, this, [this] { moveSelected(1, false); });
    connect(addButton("Top", QDialogButtonBox::ActionRole), &QPushButton::clicked, this, [this] { moveSelected(-1, true); });
    connect(addButton("Bottom", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            [this] { moveSelected(1, true); });
    connect(addButton("Preview Form", QDialogButtonBox::ActionRole), &QPushButton::clicked, this, [this] {
        // The preview reads the grid as it stands, unvalidated, so lines OK would refuse can still
        // be previewed.
        const formT form = currentForm();
        if (preview_) {
            preview_(form, this);
            return;
        }
        // A plain preview: the labels and initial values, nothing stored.
        QDialog shown(this);
        // An empty title is shown as the default form title.
        shown.setWindowTitle(fq(form.title.empty() ? std::string(kDefaultFormTitle) : form.title));
        auto* layout = new QFormLayout(&shown);
        for (const inputElementT& input : form.inputs) layout->addRow(fq(input.label), new QLineEdit(fq(input.value), &shown));
        auto* close = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &shown);
        connect(close, &QDialogButtonBox::accepted, &shown, &QDialog::accept);
        connect(close, &QDialogButtonBox::rejected, &shown, &QDialog::reject);
        layout->addRow(close);
        // Only shows the form: whichever button closes it, nothing is read back.
        shown.exec();
    });
    // Routes to FormEditor::accept, the override that validates, not to QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &FormEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(header);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(720, 520);

    // An existing definition fills the title and one line per input (also beyond ten).
    std::string error;
    std::optional<formT> form;
    // A definition that fails to parse leaves form unset and its error text unused, so the editor
    // opens as for a new form.
    if (definition) form = parseFormDefinition(*definition, error);
    if (form) {
        title_->setText(fq(form->title));
        // Each input is appended at the end; appendLine itself has no limit, so a stored form with
        // more than ten inputs loads in full.
        for (const inputElementT& input : form->inputs) appendLine(input, lines_.size());
    }
    // The grid always holds at least one line, and the first one starts selected.
    if (lines_.empty()) appendLine(inputElementT{}, 0);
    select(0);
}

// An unknown caption yields the first button added, OK, rather than failing.
QPushButton& FormEditor::button(const QString& caption) const {
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return *b;
    return *buttons_.front();
}

// Builds one row and inserts it at index at in both the layout and lines_; at must not exceed
// lines_.size().
void FormEditor::appendLine(const inputElementT& input, std::size_t at) {
    Line line;
    line.row = new QWidget(this);
    line.row->setAutoFillBackground(true);
    line.row->setFixedHeight(35);
    auto* layout = new QHBoxLayout(line.row);
    layout->setContentsMargins(2, 2, 2, 2);
    line.type = new QComboBox(line.row);
    for (const char* type : kTypes) line.type->addItem(type);
    line.label = new QLineEdit(line.row);
    line.name = new QLineEdit(line.row);
    line.value = new QLineEdit(line.row);
    line.add = new QPushButton("+", line.row);
    line.remove = new QPushButton("x", line.row);
    for (QPushButton* b : {line.add, line.remove}) {
        b->setFixedWidth(26);
        b->setAutoDefault(false);
    }
    layout->addWidget(line.type, 1);
    layout->addWidget(line.label, 1);
    layout->addWidget(line.name, 1);
    layout->addWidget(line.value, 1);
    layout->addWidget(line.add);
    layout->addWidget(line.remove);
    // The dialog filters events of the four fields to select the line on focus and to handle
    // arrows and typed characters.
    for (QWidget* field : std::initializer_list<QWidget*>{line.type, line.label, line.name, line.value})
        field->installEventFilter(this);
    QWidget* row = line.row;
    // The handlers find their line by its row pointer at click time, because indices shift
    // whenever a line is added or removed above it.
    connect(line.add, &QPushButton::clicked, this, [this, row] {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].row == row) return addBelow(i);
    });
    connect(line.remove, &QPushButton::clicked, this, [this, row] {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].row == row) return removeLine(i);
    });
    connect(line.type, &QComboBox::currentIndexChanged, this, [this, row] {
        for (Line& l : lines_)
            if (l.row == row) typeChosen(l);
    });
    // The fields are filled before the row joins lines_, with the combo's signals blocked by
    // setLine.
    setLine(line, input);
    grid_->insertWidget(static_cast<int>(at), line.row);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
    update();
}

void FormEditor::setLine(Line& line, const inputElementT& input) {
    // Blocks currentIndexChanged so loading a type does not run typeChosen and reshape the value
    // being loaded.
    const QSignalBlocker quiet(line.type);
    const std::string_view type = inputTypeName(input.type);
    const int index = line.type->findText(QString::fromUtf8(type.data(), static_cast<int>(type.size())));
    line.type->setCurrentIndex(index >= 0 ? index : 0);
    line.label->setText(fq(input.label));
    line.name->setText(fq(input.name));
    line.value->setText(fq(input.value));
}

inputElementT FormEditor::lineInput(const Line& line) const {
    inputElementT input;
    input.type = typeAt(*line.type);
    input.label = fp(line.label->text());
    input.name = fp(line.name->text());
    input.value = fp(line.value->text());
    return input;
}

void FormEditor::typeChosen(Line& line) {
    // The value follows the type: lower or upper case, cleared for a number unless it is digits.
    const inputTypeT type = typeAt(*line.type);
    const std::string value = fp(line.value->text());
    if (type == inputTypeT::LowercaseText || type == inputTypeT::UppercaseText)
        line.value->setText(fq(typedIntoField(type, value)));
    // A number type clears the value whenever typedIntoField would change it; the plain text type
    // leaves the value as it is.
    if (type == inputTypeT::Number && typedIntoField(type, value) != value) line.value->clear();
}

void FormEditor::select(std::size_t index) {
    // An out-of-range index is ignored and leaves the selection and colours unchanged.
    if (index >= lines_.size()) return;
    selected_ = index;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        QPalette palette = lines_[i].row->palette();
        palette.setColor(QPalette::Window, i == index ? QColor(204, 232, 255) : QColor(Qt::white));
        lines_[i].row->setPalette(palette);
    }
    const Line& line = lines_[index];
    QWidget* focused = focusWidget();
    // Focus is taken to the label only when it is not already in one of this line's fields, so a
    // click into the name or value keeps its caret.
    if (focused != line.type && focused != line.label && focused != line.name && focused != line.value)
        line.label->setFocus();
    update();
}

void FormEditor::addBelow(std::size_t index) {
    // At kShownLines lines the "+" request is refused silently.
    if (lines_.size() >= kShownLines) return;
    appendLine(inputElementT{}, index + 1);
    select(index + 1);
}

void FormEditor::removeLine(std::size_t index) {
    if (index >= lines_.size()) return;
    // The line is cleared first: when it is the only line it stays, now empty, since the grid
    // never goes below one line.
    setLine(lines_[index], inputElementT{});
    if (lines_.size() > 1) {
        delete lines_[index].row;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
        // The selection goes to the line that took its place, or to the new last line; removing
        // index 2 of 3 leaves 2 lines and selects index 1.
        select(std::min(index, lines_.size() - 1));
    }
    update();
}

void FormEditor::moveSelected(int step, bool toEnd) {
    do {
        const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(selected_) + step;
        if (to < 0 || to >= static_cast<std::ptrdiff_t>(lines_.size())) break;
        const inputElementT here = lineInput(lines_[selected_]);
        const inputElementT there = lineInput(lines_[static_cast<std::size_t>(to)]);
        setLine(lines_[selected_], there);
        setLine(lines_[static_cast<std::size_t>(to)], here);
        select(static_cast<std::size_t>(to));
    } while (toEnd);
}

void FormEditor::update() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // "+" shows only while another line fits; "x" is hidden only on a sole line.
        lines_[i].add->setVisible(lines_.size() < kShownLines);
        lines_[i].remove->setVisible(!(i == 0 && lines_.size() == 1));
    }
    if (buttons_.size() >= 7) {
        button("Up").setEnabled(selected_ > 0);
        button("Top").setEnabled(selected_ > 0);
        button("Down").setEnabled(selected_ + 1 < lines_.size());
        button("Bottom").setEnabled(selected_ + 1 < lines_.size());
    }
}

formT FormEditor::currentForm() const {
    formT form;
    form.title = fp(title_->text());
    for (const Line& line : lines_) form.inputs.push_back(lineInput(line));
    return form;
}

// Lines are checked in order: the first failing one is selected, its warning shown through warn or
// a message box, and the dialog stays open.
void FormEditor::accept() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const inputElementT input = lineInput(lines_[i]);
        std::string failure;
        if (input.label.empty())
            failure = "Missing Input Label";
        else if (!isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, input.name))
            failure = "Invalid Input Name: " + input.name;
        if (failure.empty()) continue;
        select(i);
        if (warn)
            warn("Invalid Input Line", failure);
        else
            QMessageBox::warning(this, "Invalid Input Line", fq(failure));
        return;
    }
    formT form = currentForm();
    // The variable glossary is emptied before writing, so only the title and the inputs go into
    // the definition.
    form.variableGlossary.clear();
    result_ = writeFormDefinition(form);
    QDialog::accept();
}

bool FormEditor::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (watched != line.type && watched != line.label && watched != line.name && watched != line.value) continue;
        // Focus entering any field of another line selects that line; every event other than a key
        // press then passes on unhandled.
        if (event->type() == QEvent::FocusIn && i != selected_) select(i);
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (watched != line.type && plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const std::size_t to = key->key() == Qt::Key_Up ? (i == 0 ? 0 : i - 1) : std::min(i + 1, lines_.size() - 1);
            select(to);
            if (focusWidget() != lines_[to].label) lines_[to].label->setFocus();
            return true;
        }
        const QString typed = key->text();
        // Select-all on the name is done here explicitly and the event consumed.
        if (watched == line.name && key->matches(QKeySequence::SelectAll)) {
            line.name->selectAll();
            return true;
        }
        // Keys with Ctrl or Alt, multi-character text and non-printable keys go through
        // unfiltered.
        if (!plain || typed.size() != 1 || !typed.at(0).isPrint()) return false;
        if (watched == line.name) {
            // Folded to lower case without accents; the space is refused.
            if (typed == " ") return true;
            const std::string byte = fp(typed);
            const std::string folded = foldText(byte);
            // An unchanged character is left to the field's own insertion; a changed one is
            // inserted in folded form and the original key swallowed.
            if (folded == byte) return false;
            line.name->insert(fq(folded));
            return true;
        }
        if (watched == line.value) {
            const std::string byte = fp(typed);
            const std::string kept = typedIntoField(typeAt(*line.type), byte);
            if (kept == byte) return false;
            // The key is swallowed either way; when typedIntoField keeps nothing, nothing is
            // inserted.
            if (!kept.empty()) line.value->insert(fq(kept));
            return true;
        }
        return false;
    }
    // Events of widgets that are not line fields go to the base class.
    return QDialog::eventFilter(watched, event);
}

std::optional<std::string> editFormDefinition(const std::optional<std::string>& definition, QWidget* owner,
                                              std::function<void(const formT& form, QWidget* owner)> preview) {
    FormEditor editor(definition, owner, std::move(preview));
    // A cancelled dialog yields nothing; an accepted one yields the definition accept wrote.
    if (editor.exec() != QDialog::Accepted) return std::nullopt;
    return editor.result();
}

}  // namespace tes::gui
