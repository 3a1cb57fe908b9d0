#pragma once
// The entry editor: adds, edits, deletes or transfers one entry of a glossary. The long form is the
// long-form editor; the Key, Command, Date, Time and Directive menus insert commands at
// its caret, the hotkey short form and "Record a Key" use the Record Key dialog. The short form
// follows the type's rules as it is typed (letters folded, ";" and "*" give the computed short form
// and identifier in words-and-phrases glossaries). OK runs the operation of the mode; a refusal is
// shown and the dialog stays open.
#include <QDialog>
#include <string>

#include "glossary/maint/GlossaryMaint.h"
#include "glossary/maint/ShortFormRules.h"
#include "production/dates/gui/DateTimeMenus.h"
#include "production/gui/CommandMenu.h"

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QStatusBar;

namespace tes::engine {
class KeyboardHook;
}

namespace tes::gui {

class LongFormEditor;

// What the entry editor's menus and recorder reach in the program (all may be left empty).
struct entryEditorServicesT {
    // The program's keyboard hook for the Record Key dialog (none: the dialog takes the names that
    // are reported to it, as in the tests).
    engine::KeyboardHook* hook = nullptr;
    commandMenuContextT commands;  // recordKey is filled by the editor
    // The long-form editor's "Edit Snippet" and "View Pick" (unset: not offered).
    std::function<void(const std::string& name, QWidget* owner)> editSnippet;
    std::function<void(const std::string& name, QWidget* owner)> viewPick;
};

enum class entryEditorModeT { Add, Edit, Delete, Transfer };

struct entryEditorRequestT {
    entryEditorModeT mode = entryEditorModeT::Add;
    std::string file;        // the glossary (program text)
    std::string targetFile;  // Transfer: where the entry goes
    entryFormsT entry;       // Add: the proposal; else the entry as it is
    bool moveToTop = false;
    maintFlagsT flags;
};

class EntryEditorForm final : public QDialog {
public:
    // computer: the user's short-form rules (none: no computed short forms). dateTimes: what the
    // Date and Time menus read.
    EntryEditorForm(GlossaryMaint& maint, shortFormComputerT* computer, entryEditorRequestT request,
                    QWidget* parent = nullptr, dateTimeContextT dateTimes = {}, entryEditorServicesT services = {});

    glossaryTypeT glossaryType() const { return type_; }
    // The forms as OK would take them.
    entryFormsT forms() const;
    // The outcome of the last OK.
    const maintResultT& result() const { return result_; }

    LongFormEditor& longFormEdit() const { return *long_; }
    CommandMenus& commandMenus() const { return *commandMenus_; }
    QLineEdit& shortFormEdit() const { return *short_; }
    QLineEdit& displayFormEdit() const { return *display_; }
    QCheckBox& moveToTopBox() const { return *moveToTop_; }
    DateTimeMenus& dateTimeMenus() const { return *dateTimeMenus_; }

    ~EntryEditorForm() override;
    void accept() override;
    // Key > Record in Client: on top, the keys typed in the client inserted (needs the hook).
    void recordInClient(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editing() const { return request_.mode == entryEditorModeT::Add || request_.mode == entryEditorModeT::Edit; }
    bool computesShortForms() const;
    std::string computedShortForm(bool identifier) const;
    // Whether the short form field is empty or holds what the long form gives (it then follows the
    // long form when it gets the focus).
    void recordAutomaticShortForm();
    bool shortFormKey(const QString& typed);

    GlossaryMaint& maint_;
    shortFormComputerT* computer_;
    entryEditorRequestT request_;
    glossaryTypeT type_ = glossaryTypeT::NULL_GLOSSARY_TYPE;
    LongFormEditor* long_ = nullptr;
    CommandMenus* commandMenus_ = nullptr;
    entryEditorServicesT services_;
    QLineEdit* short_ = nullptr;
    QLineEdit* display_ = nullptr;
    QCheckBox* moveToTop_ = nullptr;
    DateTimeMenus* dateTimeMenus_ = nullptr;
    bool automaticShortForm_ = false;
    bool recordingInClient_ = false;
    maintResultT result_;
};

// The caption of a mode ("Add Glossary Entry", ..., "Transfer Glossary Entry to %s").
std::string entryEditorCaption(entryEditorModeT mode, const std::string& targetFile);
// The display form of a long form that is one PasteRichText command: "«" + its text up to the end of
// its fifth word + "»"; empty for any other long form.
std::string richTextDisplayForm(std::string_view longForm);

}  // namespace tes::gui
