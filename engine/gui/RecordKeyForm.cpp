/*
 * Wraps a KeyRecording in a modal Qt dialog. Key names come either from a KeyRecorderSession on
 * the hook or, without a hook, from keyReported, and each one rewrites the read-only box from
 * recording_.box(). Enter, Tab and Escape pressed without a modifier are caught in event() and
 * offered to the recording first. Only when the recording declines do they reach QDialog for the
 * usual accept, reject or focus move. recordKey runs the dialog and returns the recording's result
 * on OK.
 */
#include "engine/gui/RecordKeyForm.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tes::engine::gui {

namespace {

std::optional<DialogKey> dialogKeyOf(const QKeyEvent& key) {
    // Any modifier except the keypad one disqualifies the key, so keypad Enter still counts as
    // Enter.
    if (key.modifiers() & ~Qt::KeypadModifier) return std::nullopt;  // with a modifier: as usual
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return DialogKey::Enter;
    case Qt::Key_Tab: return DialogKey::Tab;
    case Qt::Key_Escape: return DialogKey::Escape;
    default: return std::nullopt;
    }
}

}  // namespace

RecordKeyForm::RecordKeyForm(RecordDirection direction, KeyboardHook* hook, QWidget* parent)
    : QDialog(parent), recording_(direction) {
    setWindowTitle(direction == RecordDirection::KeyUp ? "Record a Hotkey" : "Record a Key");
    setModal(true);
    auto* press = new QLabel("Press a key");
    auto* combine = new QLabel("You may combine it with any modifier key:");
    auto* modifiers = new QLabel("Ctrl   Alt   Shift   Win");
    modifiers->setFrameShape(QFrame::Panel);
    modifiers->setAlignment(Qt::AlignCenter);
    box_ = new QLineEdit;
    box_->setReadOnly(true);
    // The box never takes focus and is read-only, so key presses go to the dialog's event handler
    // instead of editing the text.
    box_->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help)->setEnabled(false);  // help topic 1201: no help file yet
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(press);
    layout->addWidget(combine);
    layout->addWidget(modifiers);
    layout->addWidget(box_);
    layout->addWidget(buttons);
    // session_ is declared after recording_, so it is destroyed first and removes the hook's
    // recorder before the recording its callback refers to goes away.
    if (hook != nullptr)
        session_ = std::make_unique<KeyRecorderSession>(*hook, recording_, direction,
                                                        [this] { box_->setText(QString::fromStdString(recording_.box())); });
}

RecordKeyForm::~RecordKeyForm() = default;

void RecordKeyForm::keyReported(std::string_view keyName) {
    recording_.reported(keyName);
    box_->setText(QString::fromStdString(recording_.box()));
}

std::string RecordKeyForm::boxText() const { return box_->text().toStdString(); }

bool RecordKeyForm::event(QEvent* event) {
    // Tab reaches the dialog here, before the focus chain takes it.
    if (event->type() == QEvent::KeyPress) {
        // Returning true consumes the key, so Enter does not accept, Escape does not reject and
        // Tab does not move focus while the key records itself.
        if (const auto key = dialogKeyOf(static_cast<const QKeyEvent&>(*event)); key && recording_.dialogKey(*key)) {
            box_->setText(QString::fromStdString(recording_.box()));
            return true;
        }
    }
    return QDialog::event(event);
}

std::optional<std::string> recordKey(RecordDirection direction, KeyboardHook& hook, QWidget* parent) {
    RecordKeyForm form(direction, &hook, parent);
    // Cancel, Escape or closing gives nothing; on OK, result() is still empty when the box is
    // empty.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.result();
}

}  // namespace tes::engine::gui
