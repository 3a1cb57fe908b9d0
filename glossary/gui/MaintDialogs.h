#pragma once
// The entry points of the glossary maintenance dialogs, one per dialog, for the long-form commands,
// the client API and the main window's glossary menu. Each refuses a read-only glossary before it
// opens (with the operation's warning) and runs its operation when the user confirms.
#include <QWidget>
#include <functional>
#include <string>

#include "glossary/gui/EntryEditorForm.h"
#include "glossary/gui/MaintForms.h"
#include "glossary/maint/MassMaint.h"

namespace tes::gui {

struct maintDialogContextT {
    GlossaryMaint& maint;
    shortFormComputerT* shortForms = nullptr;  // the user's rules (none: no computed short forms)
    QWidget* owner = nullptr;
    chooseFilesT chooseFiles;  // empty: Qt's file dialog
    // The file a new glossary of the type is written to (empty: cancelled); empty: Qt's save dialog.
    std::function<std::string(const std::string& title, glossaryTypeT type)> chooseNewFile;
    // A glossary was created or changed as a whole (the viewer or the active list show it).
    std::function<void(const std::string& file)> glossaryWritten;
    // The entry editor's recorder and command menu (the keyboard hook, the dialogs' lists).
    entryEditorServicesT entryEditor;
};

// The entry editor. Modal: returns whether the user confirmed and the operation succeeded. Modeless:
// shows it and returns false; afterOk runs once its OK succeeded (both ways).
bool openEntryEditor(const maintDialogContextT& context, const entryEditorRequestT& request, bool modal,
                     std::function<void()> afterOk = {});

// Mass delete, copy or transfer of the entries the user marks (target: copy and transfer; empty: chosen
// in a file dialog).
void openMassMaintenance(const maintDialogContextT& context, massOperationT operation, const std::string& source,
                         std::string target = {});
void openMerge(const maintDialogContextT& context, const std::string& file);
void openEditIncludes(const maintDialogContextT& context, const std::string& file);
void openCreateNewGlossary(const maintDialogContextT& context);
// "Move Expansions" for an own entry of the file.
void openMoveEntries(const maintDialogContextT& context, const std::string& file, const entryFormsT& entry);
// Recomputes the short forms of the entries the user marks.
void openConvertShortForms(const maintDialogContextT& context, const std::string& file);

}  // namespace tes::gui
