/*
 * Builds and runs the form command's dialog with Qt. The constructor lays out one label and one
 * FormGuiLine per input in a grid above a centred OK/Cancel bar, scaling every length from 96 dpi
 * to the screen's. Each FormGuiLine rewrites a typed character through typedIntoField for its
 * input's type before QLineEdit sees it. runForm places the dialog, schedules the shown callback
 * for the running event loop, runs the dialog modally and reads values() only when it is accepted.
 */
#include "commands/gui/FormGui.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Text.h"

namespace tes::commands::gui {

namespace {

// Program text reaches Qt through UTF-8 and comes back the same way; titles, labels, initial
// values and answers all cross here.
QString qtText(std::string_view programText) { return QString::fromStdString(toUtf8(programText)); }
std::string programText(const QString& text) { return fromUtf8(text.toStdString()); }

// A label's ampersand is the character itself, never an accelerator.
QString labelText(std::string_view label) { return qtText(label).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

FormGuiLine::FormGuiLine(const inputElementT& input, QWidget* parent) : QLineEdit(parent), type_(input.type) {
    setText(qtText(input.value));
    if (type_ == inputTypeT::Password) setEchoMode(QLineEdit::Password);
}

void FormGuiLine::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // A printable key text without Ctrl, Alt or Meta counts as a typed character; Backspace,
    // arrows and chords go to QLineEdit unchanged.
    const bool character = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Text and password fields keep what is typed as it is, so only the other input types reach
    // typedIntoField.
    if (!character || type_ == inputTypeT::Text || type_ == inputTypeT::Password) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The key's text is replaced by what the type keeps; in the tests, "é" typed into an
    // upper-case field arrives as "É" and "y" in a number field is dropped.
    const QString kept = qtText(typedIntoField(type_, programText(typed)));
    if (kept.isEmpty()) return;  // refused (a number's letter)
    // The copy keeps the key, modifiers, auto-repeat and count, so QLineEdit handles it as an
    // ordinary keystroke with the new text.
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat(),
                      static_cast<ushort>(event->count()));
    QLineEdit::keyPressEvent(&changed);
}

FormGui::FormGui(const formT& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(qtText(form.title));
    setModal(true);
    // Scales for the owner's screen when there is one, otherwise for the dialog's own; with no
    // screen at all, lengths stay at their 96 dpi values.
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr ? owner->screen() : this->screen();
    const double scale = screen != nullptr ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    // Rounds half up: at 144 dpi the scale is 1.5, so px(25) gives 37.5 + 0.5 truncated, which is
    // 38.
    auto px = [scale](int length) { return static_cast<int>(length * scale + 0.5); };

    auto* grid = new QGridLayout;
    // The panel's margins (10 left and right, 20 top, 10 bottom) around rows with a margin of 20 on
    // each side and a gap of 20 between label and field.
    grid->setContentsMargins(px(10 + 20), px(20), px(10 + 20), px(10));
    grid->setHorizontalSpacing(px(20));
    // Rows have no gap of their own; their 30 px minimum height spaces them.
    grid->setVerticalSpacing(0);
    int labelWidth = 0;
    const QFontMetrics metrics(font());
    for (std::size_t i = 0; i < form.inputs.size(); ++i) {
        const inputElementT& input = form.inputs[i];
        auto* field = new FormGuiLine(input, this);
        field->setFixedWidth(px(250));
        auto* label = new QLabel(labelText(input.label), this);
        label->setBuddy(field);
        // Measured on the label as written, without the doubled ampersands; the widest label sets
        // the first column's width.
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(qtText(input.label)));
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0, Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(field, row, 1, Qt::AlignVCenter);
        grid->setRowMinimumHeight(row, px(30));
        fields_.push_back(field);
    }
    grid->setColumnMinimumWidth(0, labelWidth);

    auto* ok = new QPushButton(tr("OK"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // As the default button, OK is pressed by Enter; QDialog itself maps Escape to reject.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttonBar = new QWidget(this);
    buttonBar->setFixedHeight(px(50));
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Stretches on both sides keep the two buttons centred in the bar.
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(grid);
    layout->addWidget(buttonBar);
    // The dialog is fixed at its layout's size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A form without inputs leaves focus to the buttons.
    if (!fields_.empty()) fields_.front()->setFocus(Qt::OtherFocusReason);
}

std::vector<std::string> FormGui::values() const {
    std::vector<std::string> values;
    for (const FormGuiLine* field : fields_) values.push_back(programText(field->text()));
    return values;
}

void FormGui::centreOn(const QRect& window) {
    adjustSize();
    // expandedTo keeps the larger of the frame and client sizes in each direction, which covers a
    // dialog whose frame is not yet known before it is shown.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // Integer division truncates: a window 801 wide and a dialog 300 wide give an offset of (801 -
    // 300) / 2, which is 250.
    move(window.left() + (window.width() - size.width()) / 2, window.top() + (window.height() - size.height()) / 2);
}

formAnswerT runForm(const formT& form, QWidget* owner, std::optional<QRect> clientWindow,
                    const std::function<void(QWidget&)>& shown) {
    FormGui dialog(form, owner);
    if (clientWindow) dialog.centreOn(*clientWindow);
    // A zero-delay timer fires only once exec has started the dialog's event loop, so shown sees
    // the dialog on screen; the dialog and shown are captured by reference and both outlive exec.
    if (shown) QTimer::singleShot(0, &dialog, [&dialog, &shown] { shown(dialog); });
    formAnswerT answer;
    // Values are read while the dialog still exists; a rejected or closed dialog gives Cancel with
    // no values.
    if (dialog.exec() == QDialog::Accepted) {
        answer.answer = dialogAnswerT::Ok;
        answer.values = dialog.values();
    } else {
        answer.answer = dialogAnswerT::Cancel;
    }
    return answer;
}

}  // namespace tes::commands::gui
