#include "glossary/gui/EntryEditorForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/Case.h"
#include "base/Text.h"
#include "glossary/GlossaryIO.h"
#include "production/KeyDef.h"
#include "glossary/gui/MaintUi.h"
#include "richtext/Rtf.h"

namespace tes::gui {

namespace {

constexpr int maxFormLength = 255;

bool typedAsIs(glossaryTypeT type) {
    return type == glossaryTypeT::HOTKEY_GLOSSARY_TYPE || type == glossaryTypeT::MAP_GLOSSARY_TYPE ||
           type == glossaryTypeT::TYPO_GLOSSARY_TYPE;
}

glossaryTypeT typeOf(GlossaryPool& pool, const std::string& file) {
    if (const glossaryT* open = pool.find(file)) return open->glossaryType();
    return peekGlossaryType(file);
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

int virtualKeyOfQtKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    static constexpr std::pair<int, int> named[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
        {Qt::Key_Pause, 19},    {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},       {Qt::Key_Right, 39},  {Qt::Key_Down, 40},     {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46}, {Qt::Key_Menu, 93},
    };
    for (const auto& [qt, vk] : named)
        if (qt == qtKey) return vk;
    return 0;
}

HotkeyRecorder::HotkeyRecorder(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Record a Hotkey"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Press the key combination of the hotkey."), this));
    auto* cancel = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancel->button(QDialogButtonBox::Cancel)->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(cancel);
}

void HotkeyRecorder::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers();
    if (event->key() == Qt::Key_Escape && (held & ~Qt::KeypadModifier) == Qt::NoModifier) {
        reject();
        return;
    }
    KeyModifiers modifiers;
    modifiers.ctrl = (held & Qt::ControlModifier) != 0;
    modifiers.alt = (held & Qt::AltModifier) != 0;
    modifiers.win = (held & Qt::MetaModifier) != 0;
    modifiers.shift = (held & Qt::ShiftModifier) != 0;
    const int vk = virtualKeyOfQtKey(event->key());
    // Modifiers alone, or a key that only types text, wait for more.
    const std::string name = vk != 0 ? keyCombinationName(vk, false, modifiers) : std::string();
    if (name.empty()) return;
    combination_ = name;
    accept();
}

std::string entryEditorCaption(entryEditorModeT mode, const std::string& targetFile) {
    switch (mode) {
        case entryEditorModeT::Add: return "Add Glossary Entry";
        case entryEditorModeT::Edit: return "Edit Glossary Entry";
        case entryEditorModeT::Delete: return "Delete Glossary Entry";
        case entryEditorModeT::Transfer: return "Transfer Glossary Entry to " + glossaryT(targetFile).displayName();
    }
    return {};
}

std::string richTextDisplayForm(std::string_view longForm) {
    constexpr std::string_view open = "{PasteRichText}", close = "{/PasteRichText}";
    if (!longForm.starts_with(open) || !longForm.ends_with(close) || longForm.size() < open.size() + close.size())
        return {};
    std::string_view content = longForm.substr(open.size(), longForm.size() - open.size() - close.size());
    if (content.find(open) != std::string_view::npos) return {};
    std::string text = lowerAscii(std::string(content.substr(0, 5))) == "{\\rtf" ? fromUtf16(rtfToPlainText(content))
                                                                                : std::string(content);
    // Up to the end of the fifth word.
    std::size_t end = 0;
    for (int words = 0; words < 5; ++words) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", end);
        if (start == std::string::npos) break;
        end = text.find_first_of(" \t\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
            break;
        }
    }
    const std::string_view words = trimAsciiSpace(std::string_view(text).substr(0, end));
    return words.empty() ? std::string() : "\xAB" + std::string(words) + "\xBB";
}

EntryEditorForm::EntryEditorForm(GlossaryMaint& maint, shortFormComputerT* computer, entryEditorRequestT request,
                                 QWidget* parent, dateTimeContextT dateTimes)
    : QDialog(parent), maint_(maint), computer_(computer), request_(std::move(request)) {
    type_ = typeOf(maint_.pool(), request_.file);
    setWindowTitle(qText(entryEditorCaption(request_.mode, request_.targetFile)));
    setObjectName("TMaintainEntryForm");

    long_ = new QPlainTextEdit(this);
    long_->setObjectName("longForm");
    long_->setTabChangesFocus(true);
    short_ = new QLineEdit(this);
    short_->setObjectName("shortForm");
    short_->setMaxLength(type_ == glossaryTypeT::SINGLES_GLOSSARY_TYPE ? 1 : maxFormLength);
    short_->installEventFilter(this);
    display_ = new QLineEdit(this);
    display_->setObjectName("displayForm");
    display_->setMaxLength(maxFormLength);
    // Hotkeys are recorded as pressed.
    auto* shortRow = new QHBoxLayout;
    shortRow->addWidget(short_);
    if (type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE) {
        auto* record = new QPushButton(QStringLiteral("\u2026"), this);
        record->setObjectName("recordHotkey");
        record->setToolTip(tr("Record a Hotkey"));
        record->setAutoDefault(false);
        record->setEnabled(editing());
        connect(record, &QPushButton::clicked, this, [this] {
            HotkeyRecorder recorder(this);
            if (recorder.exec() == QDialog::Accepted) short_->setText(qText(recorder.combination()));
        });
        shortRow->addWidget(record);
    }
    moveToTop_ = new QCheckBox(tr("Move to top"), this);
    moveToTop_->setChecked(request_.moveToTop);
    moveToTop_->setVisible(request_.mode == entryEditorModeT::Add);

    auto* form = new QFormLayout;
    form->addRow(qText(longFormLabel(type_, labelCaseT::Title, ":")), long_);
    form->addRow(qText(shortFormLabel(type_, labelCaseT::Title, ":")), shortRow);
    form->addRow(tr("Display as:"), display_);
    const bool shield = type_ == glossaryTypeT::SHIELD_GLOSSARY_TYPE;
    if (shield) form->setRowVisible(display_, false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &EntryEditorForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EntryEditorForm::reject);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    auto* path = new QLabel(this);
    path->setText(fontMetrics().elidedText(qText(request_.file), Qt::ElideMiddle, 480));
    path->setToolTip(qText(request_.file));
    status->addWidget(path, 1);

    // The menus have no mnemonics or shortcuts: every key stays with the editors.
    auto* menus = new QMenuBar(this);
    dateTimeMenus_ = new DateTimeMenus(*menus, std::move(dateTimes), [this](const std::string& keys) {
        long_->insertPlainText(qText(keys));
        long_->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(form);
    layout->addWidget(moveToTop_);
    layout->addWidget(buttons);
    layout->addWidget(status);
    resize(520, 300);

    entryFormsT shown = request_.entry;
    if (shield) {
        // The long form is the short form itself.
        if (request_.mode == entryEditorModeT::Add)
            shown.shortForm = normalizeShortForm(type_, shown.shortForm.empty() ? shown.longForm : shown.shortForm);
        shown.longForm = shown.shortForm;
        long_->setEnabled(false);
        connect(short_, &QLineEdit::textChanged, long_, &QPlainTextEdit::setPlainText);
    }
    long_->setPlainText(qText(shown.longForm));
    // Hotkeys as given, every other type in lower case.
    const bool hotkeys = type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE;
    short_->setText(qText(hotkeys ? shown.shortForm : lowerAscii(shown.shortForm)));
    display_->setText(qText(shown.displayForm));
    const bool longFormEditable = editing() && !shield;
    dateTimeMenus_->dateMenu().menuAction()->setEnabled(longFormEditable);
    dateTimeMenus_->timeMenu().menuAction()->setEnabled(longFormEditable);
    if (!editing()) {
        long_->setReadOnly(true);
        short_->setReadOnly(true);
        display_->setReadOnly(true);
    }
    recordAutomaticShortForm();
    long_->setFocus();
}

bool EntryEditorForm::computesShortForms() const {
    return computer_ != nullptr && editing() &&
           (type_ == glossaryTypeT::W_N_P_GLOSSARY_TYPE || type_ == glossaryTypeT::SINGLES_GLOSSARY_TYPE);
}

std::string EntryEditorForm::computedShortForm(bool identifier) const {
    const std::string longForm = programText(long_->toPlainText());
    std::string computed = identifier ? computer_->computeIdentifier(longForm) : computer_->compute(longForm);
    if (type_ == glossaryTypeT::SINGLES_GLOSSARY_TYPE && computed.size() > 1) computed.resize(1);
    return computed;
}

void EntryEditorForm::recordAutomaticShortForm() {
    if (!computesShortForms()) return;
    const QString typed = short_->text();
    automaticShortForm_ = typed.isEmpty() || programText(typed) == computedShortForm(false);
}

entryFormsT EntryEditorForm::forms() const {
    entryFormsT forms{programText(short_->text()), programText(long_->toPlainText()), programText(display_->text())};
    if (type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE) {
        const std::string combination = normalizeShortForm(type_, forms.shortForm);
        if (!combination.empty()) forms.shortForm = combination;
    }
    if (type_ == glossaryTypeT::SHIELD_GLOSSARY_TYPE) forms.longForm = forms.shortForm;
    if (forms.displayForm.empty()) forms.displayForm = richTextDisplayForm(forms.longForm);
    return forms;
}

void EntryEditorForm::accept() {
    const entryFormsT entry = forms();
    const std::string& file = request_.file;
    switch (request_.mode) {
        case entryEditorModeT::Add:
            result_ = maint_.applyAdd(request_.flags, file, entry, moveToTop_->isChecked());
            break;
        case entryEditorModeT::Edit: result_ = maint_.applyEdit(request_.flags, file, request_.entry, entry); break;
        case entryEditorModeT::Delete: result_ = maint_.applyDelete(request_.flags, file, request_.entry); break;
        case entryEditorModeT::Transfer:
            result_ = maint_.applyTransfer(request_.flags, file, request_.targetFile, request_.entry);
            break;
    }
    if (!result_) {
        warnIfFailed(result_);
        return;
    }
    QDialog::accept();
}

bool EntryEditorForm::shortFormKey(const QString& typed) {
    if (typed.size() != 1 || !typed.at(0).isPrint()) return false;
    if (computesShortForms() && type_ == glossaryTypeT::W_N_P_GLOSSARY_TYPE && (typed == ";" || typed == "*")) {
        short_->setText(qText(computedShortForm(typed == "*")));
        return true;
    }
    if (type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE) return false;
    const std::string byte = programText(typed);
    const std::string shown = typedAsIs(type_) ? lowerAscii(byte) : foldText(byte);
    if (shown == byte) return false;
    short_->insert(qText(shown));
    return true;
}

bool EntryEditorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != short_ || !editing()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::SelectAll)) return true;
            if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && shortFormKey(key->text()))
                return true;
            break;
        }
        case QEvent::FocusIn:
            if (computesShortForms() && automaticShortForm_) {
                short_->setText(qText(computedShortForm(false)));
                short_->end(false);
            }
            break;
        case QEvent::FocusOut: recordAutomaticShortForm(); break;
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tes::gui
