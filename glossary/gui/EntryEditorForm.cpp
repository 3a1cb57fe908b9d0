/*
 * Builds the entry editor dialog and carries out its one operation. The constructor reads the
 * glossary's type first, because field lengths, the hotkey record button, the shield layout and
 * short-form handling all depend on it. An event filter on the short-form field rewrites typed
 * keys and fills in computed short forms. The flag automaticShortForm_ is set on focus out and
 * read on focus in. accept() builds the forms, hands them to GlossaryMaint for the request's mode,
 * and closes only when the result succeeds. recordInClient installs a key listener on the hook,
 * and the destructor removes it again.
 */
#include "glossary/gui/EntryEditorForm.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <memory>
#include <QPointer>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/Case.h"
#include "engine/KeyboardHook.h"
#include "engine/gui/RecordKeyForm.h"
#include "production/gui/LongFormEditor.h"
#include "settings/TesOptions.h"
#include "base/Text.h"
#include "glossary/GlossaryIO.h"
#include "production/KeyDef.h"
#include "glossary/gui/MaintUi.h"
#include "richtext/Rtf.h"

namespace tes::gui {

namespace {

// Length limit of the short and display fields; a singles glossary's short field is cut to 1
// instead.
constexpr int maxFormLength = 255;

// Types whose typed short-form letters are only lowered by shortFormKey, where other types get
// foldText.
bool typedAsIs(glossaryTypeT type) {
    return type == glossaryTypeT::HOTKEY_GLOSSARY_TYPE || type == glossaryTypeT::MAP_GLOSSARY_TYPE ||
           type == glossaryTypeT::TYPO_GLOSSARY_TYPE;
}

// An open glossary in the pool answers from memory; otherwise the type is peeked from the file
// itself.
glossaryTypeT typeOf(GlossaryPool& pool, const std::string& file) {
    if (const glossaryT* open = pool.find(file)) return open->glossaryType();
    return peekGlossaryType(file);
}

// Only the bytes A to Z change; every other byte, including those above 127, is kept as it is.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// Transfer builds a glossaryT from targetFile only to ask for its display name.
std::string entryEditorCaption(entryEditorModeT mode, const std::string& targetFile) {
    switch (mode) {
        case entryEditorModeT::Add: return "Add Glossary Entry";
        case entryEditorModeT::Edit: return "Edit Glossary Entry";
        case entryEditorModeT::Delete: return "Delete Glossary Entry";
        case entryEditorModeT::Transfer: return "Transfer Glossary Entry to " + glossaryT(targetFile).displayName();
    }
    return {};
}

// Example: "{PasteRichText}one two three four five six{/PasteRichText}" gives the five words "one
// two three four five", wrapped in the two marker bytes.
std::string richTextDisplayForm(std::string_view longForm) {
    constexpr std::string_view open = "{PasteRichText}", close = "{/PasteRichText}";
    // With both tags present, the size test keeps the content length in the next line from going
    // below zero.
    if (!longForm.starts_with(open) || !longForm.ends_with(close) || longForm.size() < open.size() + close.size())
        return {};
    std::string_view content = longForm.substr(open.size(), longForm.size() - open.size() - close.size());
    // A second opening tag inside means more than one command, which gets no display form.
    if (content.find(open) != std::string_view::npos) return {};
    // Content starting with "{\rtf", in any letter case, is converted from RTF to plain text; any
    // other content is used as it stands.
    std::string text = lowerAscii(std::string(content.substr(0, 5))) == "{\\rtf" ? fromUtf16(rtfToPlainText(content))
                                                                                : std::string(content);
    // Up to the end of the fifth word.
    std::size_t end = 0;
    // Each pass skips blanks and then finds the end of one word; text that runs out stops the
    // count early.
    for (int words = 0; words < 5; ++words) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", end);
        if (start == std::string::npos) break;
        end = text.find_first_of(" \t\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
            break;
        }
    }
    // Content that is empty or only blanks gives an empty display form rather than bare marks.
    const std::string_view words = trimAsciiSpace(std::string_view(text).substr(0, end));
    return words.empty() ? std::string() : "\xAB" + std::string(words) + "\xBB";
}

// type_ is set before any widget is made, because the widgets below read it.
EntryEditorForm::EntryEditorForm(GlossaryMaint& maint, shortFormComputerT* computer, entryEditorRequestT request,
                                 QWidget* parent, dateTimeContextT dateTimes, entryEditorServicesT services)
    : QDialog(parent), maint_(maint), computer_(computer), request_(std::move(request)), services_(std::move(services)) {
    type_ = typeOf(maint_.pool(), request_.file);
    setWindowTitle(qText(entryEditorCaption(request_.mode, request_.targetFile)));
    setObjectName("TMaintainEntryForm");

    long_ = new LongFormEditor(this);
    // The [Viewer] font and colours.
    {
        const viewerOptionsT& viewer = options().viewer;
        longFormStyleT style;
        style.fontName = viewer.fontName;
        style.fontSize = viewer.fontSize;
        style.bold = viewer.fontStyle.bold;
        style.stringKey = viewer.stringKeyColor;
        style.hardwareKey = viewer.hardwareKeyboardKeyColor;
        style.compoundKey = viewer.compoundKeyboardKeyColor;
        style.metaKey = viewer.metaKeyColor;
        style.metaKeyData = viewer.metaKeyDataColor;
        style.dateTimeKey = viewer.dateTimeKeyColor;
        style.dateTimeKeyData = viewer.dateTimeKeyDataColor;
        style.directiveKey = viewer.directiveKeyColor;
        style.wrapKey = viewer.wrapKeyColor;
        long_->setLongFormStyle(style);
    }
    // The snippet and pick actions are offered only when the service is set, and they pass this
    // dialog as owner.
    if (services_.editSnippet)
        long_->editSnippet = [this](const std::string& name) { services_.editSnippet(name, this); };
    if (services_.viewPick) long_->viewPick = [this](const std::string& name) { services_.viewPick(name, this); };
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
        // Outside Add and Edit the record button stays disabled, matching the read-only fields.
        record->setEnabled(editing());
        connect(record, &QPushButton::clicked, this, [this] {
            // The program's key recorder: key ups, so that lone modifiers, Ctrl+/ and keys that are hotkeys
            // already can be recorded.
            engine::gui::RecordKeyForm recorder(engine::RecordDirection::KeyUp, services_.hook, this);
            // The short field is changed only when the recorder is accepted and returns a key.
            if (recorder.exec() == QDialog::Accepted)
                if (const std::optional<std::string> key = recorder.result()) short_->setText(qText(*key));
        });
        shortRow->addWidget(record);
        QWidget::setTabOrder(short_, record);  // the button follows its field
    }
    moveToTop_ = new QCheckBox(tr("Move to top"), this);
    moveToTop_->setChecked(request_.moveToTop);
    moveToTop_->setVisible(request_.mode == entryEditorModeT::Add);

    auto* form = new QFormLayout;
    form->addRow(qText(longFormLabel(type_, labelCaseT::Title, ":")), long_);
    form->addRow(qText(shortFormLabel(type_, labelCaseT::Title, ":")), shortRow);
    form->addRow(tr("Display as:"), display_);
    const bool shield = type_ == glossaryTypeT::SHIELD_GLOSSARY_TYPE;
    // A shield entry has no separate display form, so its row is hidden.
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
    // The shared command context is copied, and its recordKey records on key down, unlike the
    // hotkey button, which records on key up.
    commandMenuContextT commands = services_.commands;
    commands.recordKey = [this](QWidget* owner) -> std::optional<std::string> {
        engine::gui::RecordKeyForm recorder(engine::RecordDirection::KeyDown, services_.hook, owner);
        if (recorder.exec() != QDialog::Accepted) return std::nullopt;
        return recorder.result();
    };
    // The command menus insert into long_, which therefore has to exist before this line.
    commandMenus_ = new CommandMenus(*long_, std::move(commands), this);
    commandMenus_->addKeyAndCommandMenus(*menus);
    // Record in Client: the editor stays on top and takes the keys typed in the client (the hook's
    // key listener), as keys or as text.
    QAction* inClient = commandMenus_->keyMenu().addAction(tr("Record in Client"));
    inClient->setObjectName("RecordInClient");
    inClient->setCheckable(true);
    inClient->setEnabled(services_.hook != nullptr);
    connect(inClient, &QAction::toggled, this, [this](bool on) { recordInClient(on); });
    commandMenus_->keyMenu().addSeparator();
    commandMenus_->addPrettifyItem(commandMenus_->keyMenu());
    // Date and time keys go in as plain text at the caret, and focus returns to the long form.
    dateTimeMenus_ = new DateTimeMenus(*menus, std::move(dateTimes), [this](const std::string& keys) {
        long_->insertPlainText(qText(keys));
        long_->setFocus();
    });
    commandMenus_->addDirectiveMenu(*menus);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(form);
    layout->addWidget(moveToTop_);
    layout->addWidget(buttons);
    layout->addWidget(status);
    resize(520, 300);

    // A copy, so that request_.entry keeps the entry as given for Edit, Delete and Transfer.
    entryFormsT shown = request_.entry;
    if (shield) {
        // The long form is the short form itself.
        if (request_.mode == entryEditorModeT::Add)
            shown.shortForm = normalizeShortForm(type_, shown.shortForm.empty() ? shown.longForm : shown.shortForm);
        shown.longForm = shown.shortForm;
        long_->setEnabled(false);
        // From here on the disabled long form mirrors every change to the short form.
        connect(short_, &QLineEdit::textChanged, long_, &QTextEdit::setPlainText);
    }
    long_->setLongForm(shown.longForm);
    // Hotkeys as given, every other type in lower case.
    const bool hotkeys = type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE;
    // Hotkey names keep their case because it is part of the key name.
    short_->setText(qText(hotkeys ? shown.shortForm : lowerAscii(shown.shortForm)));
    display_->setText(qText(shown.displayForm));
    // The insert menus are disabled when the long form cannot be edited: in Delete and Transfer,
    // and for shield glossaries.
    const bool longFormEditable = editing() && !shield;
    dateTimeMenus_->dateMenu().menuAction()->setEnabled(longFormEditable);
    dateTimeMenus_->timeMenu().menuAction()->setEnabled(longFormEditable);
    commandMenus_->keyMenu().menuAction()->setEnabled(longFormEditable);
    commandMenus_->commandMenu().menuAction()->setEnabled(longFormEditable);
    commandMenus_->directiveMenu().menuAction()->setEnabled(longFormEditable);
    if (!editing()) {
        long_->setReadOnly(true);
        short_->setReadOnly(true);
        display_->setReadOnly(true);
    }
    // Records whether the initial short form is empty or already matches the computed one, so that
    // it keeps following the long form.
    recordAutomaticShortForm();
    long_->setFocus();
}

EntryEditorForm::~EntryEditorForm() {
    // The listener is cleared only if this form installed it.
    if (recordingInClient_ && services_.hook != nullptr) services_.hook->clearKeyListener();
}

// A repeated call with the current state does nothing, so the hook listener is neither set twice
// nor cleared by mistake.
void EntryEditorForm::recordInClient(bool on) {
    if (services_.hook == nullptr || on == recordingInClient_) return;
    recordingInClient_ = on;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides a visible window, so it is shown again.
    if (shown) show();
    if (!on) {
        services_.hook->clearKeyListener();
        return;
    }
    // The listener can outlive the editor, so it holds a guarded pointer that becomes null when
    // the editor is deleted.
    QPointer<LongFormEditor> editor(long_);
    // The hook hears the server's keys on a connection of its own: the Return that chose this item
    // may reach it after the item turned recording on. Keys of the first 300 ms are not the user's
    // typing in the client (who has to go there first).
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The insertion is queued to the editor's thread rather than done inside the listener call.
    services_.hook->setKeyListener([editor, started](std::string_view name, std::string_view chars) {
        if (started->elapsed() < 300) return;
        const std::string key(name), text(chars);
        QMetaObject::invokeMethod(
            editor,
            [editor, key, text] {
                if (!editor) return;
                // Text from an unnamed or one-character key goes in as typed text; any other named
                // key goes in as a recorded key command; a key with neither a name nor text is
                // dropped.
                if (!text.empty() && (key.empty() || key.size() == 1))
                    editor->insertPlainText(qText(text));
                else if (!key.empty())
                    editor->insertRecordedKey(key);
            },
            Qt::QueuedConnection);
    });
}

// Short forms are computed only with a computer, while adding or editing, and only in
// words-and-phrases or singles glossaries.
bool EntryEditorForm::computesShortForms() const {
    return computer_ != nullptr && editing() &&
           (type_ == glossaryTypeT::W_N_P_GLOSSARY_TYPE || type_ == glossaryTypeT::SINGLES_GLOSSARY_TYPE);
}

std::string EntryEditorForm::computedShortForm(bool identifier) const {
    const std::string longForm = long_->longForm();
    std::string computed = identifier ? computer_->computeIdentifier(longForm) : computer_->compute(longForm);
    // Singles keep the first byte, for example computed "ab" becomes "a".
    if (type_ == glossaryTypeT::SINGLES_GLOSSARY_TYPE && computed.size() > 1) computed.resize(1);
    return computed;
}

void EntryEditorForm::recordAutomaticShortForm() {
    if (!computesShortForms()) return;
    const QString typed = short_->text();
    // An empty field also counts as automatic, so the computed form fills it on the next focus.
    automaticShortForm_ = typed.isEmpty() || programText(typed) == computedShortForm(false);
}

entryFormsT EntryEditorForm::forms() const {
    entryFormsT forms{programText(short_->text()), long_->longForm(), programText(display_->text())};
    if (type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE) {
        // A hotkey that fails to normalize (empty result) keeps the text as typed.
        const std::string combination = normalizeShortForm(type_, forms.shortForm);
        if (!combination.empty()) forms.shortForm = combination;
    }
    if (type_ == glossaryTypeT::SHIELD_GLOSSARY_TYPE) forms.longForm = forms.shortForm;
    // An empty display form is filled only for a lone PasteRichText long form; for others it stays
    // empty.
    if (forms.displayForm.empty()) forms.displayForm = richTextDisplayForm(forms.longForm);
    return forms;
}

void EntryEditorForm::accept() {
    const entryFormsT entry = forms();
    const std::string& file = request_.file;
    switch (request_.mode) {
        case entryEditorModeT::Add:
            // Only Add reads the Move to top box.
            result_ = maint_.applyAdd(request_.flags, file, entry, moveToTop_->isChecked());
            break;
        case entryEditorModeT::Edit: result_ = maint_.applyEdit(request_.flags, file, request_.entry, entry); break;
        // Delete and Transfer act on the entry as it was given; any edits in the fields are
        // ignored.
        case entryEditorModeT::Delete: result_ = maint_.applyDelete(request_.flags, file, request_.entry); break;
        case entryEditorModeT::Transfer:
            result_ = maint_.applyTransfer(request_.flags, file, request_.targetFile, request_.entry);
            break;
    }
    // On failure the warning is shown, the result is kept for result(), and the dialog stays open.
    if (!result_) {
        warnIfFailed(result_);
        return;
    }
    QDialog::accept();
}

// Returns true when the key was handled here, so the line edit must not insert it again.
bool EntryEditorForm::shortFormKey(const QString& typed) {
    if (typed.size() != 1 || !typed.at(0).isPrint()) return false;
    if (computesShortForms() && type_ == glossaryTypeT::W_N_P_GLOSSARY_TYPE && (typed == ";" || typed == "*")) {
        // ";" puts the computed short form in place of the whole field; "*" puts the computed
        // identifier there.
        short_->setText(qText(computedShortForm(typed == "*")));
        return true;
    }
    if (type_ == glossaryTypeT::HOTKEY_GLOSSARY_TYPE) return false;
    const std::string byte = programText(typed);
    const std::string shown = typedAsIs(type_) ? lowerAscii(byte) : foldText(byte);
    // When lowering or folding leaves the character unchanged, the line edit inserts it itself.
    // For example "A" in a typo glossary is inserted as "a" here.
    if (shown == byte) return false;
    short_->insert(qText(shown));
    return true;
}

bool EntryEditorForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the short field in Add or Edit is filtered; read-only modes keep the default handling.
    if (watched != short_ || !editing()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Select All is swallowed in the short field.
            if (key->matches(QKeySequence::SelectAll)) return true;
            // Keys with Ctrl or Alt pass through unchanged.
            if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && shortFormKey(key->text()))
                return true;
            break;
        }
        case QEvent::FocusIn:
            // On focus, an automatic short form is recomputed from the current long form, and the
            // cursor is put at its end without a selection.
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
