/*
 * Opens each glossary maintenance dialog from one context of shared services: the maintenance
 * object and its pool, short-form rules, owner window, file choosers, a written callback and
 * entry-editor services. Entry points that change an existing file first refuse a read-only one.
 * Mass maintenance and short-form conversion hold the glossary open in the pool through heldT for
 * as long as the selection dialog needs it. On OK they hand the user's marks to the matching
 * maintenance operation. Failures reach the user through warnIfFailed, and glossaryWritten follows
 * a successful merge, include edit, creation or conversion.
 */
#include "glossary/gui/MaintDialogs.h"

#include <QFileDialog>
#include <QPointer>

#include "glossary/GlossaryIO.h"
#include "glossary/gui/MaintUi.h"
#include "glossary/gui/SelectPairsForm.h"
#include "glossary/pool/TesGloNames.h"

namespace tes::gui {

namespace {

// A glossary of the pool held while a dialog works on it.
class heldT {
public:
    // Opens the file through the pool on construction; glossary_ is null when the pool cannot open
    // it, so callers test get() before using it.
    heldT(GlossaryPool& pool, const std::string& file) : pool_(pool), glossary_(pool.open(file)) {}
    // Releases only a glossary that was opened, so a failed open gives nothing back to the pool.
    ~heldT() {
        if (glossary_ != nullptr) pool_.release(glossary_);
    }
    // Copying is deleted so each successful open is released exactly once.
    heldT(const heldT&) = delete;
    heldT& operator=(const heldT&) = delete;
    glossaryT* get() const { return glossary_; }

private:
    GlossaryPool& pool_;
    glossaryT* glossary_;
};

chooseFilesT filesOf(const maintDialogContextT& context) {
    // A context without its own chooser falls back to Qt's open-files dialog, owned by the
    // context's window.
    return context.chooseFiles ? context.chooseFiles : qtFileChooser(context.owner);
}

// Builds a glossaryT from the path only to ask for its display name, which is wrapped in double
// quotes for captions.
std::string quoted(const std::string& file) { return "\"" + glossaryT(file).displayName() + "\""; }

// Delete names only the source, while Copy and Transfer name both source and target; an
// out-of-range value gives an empty caption.
std::string massCaption(massOperationT operation, const std::string& source, const std::string& target) {
    switch (operation) {
        case massOperationT::Delete: return "Mass Delete - from " + quoted(source);
        case massOperationT::Copy: return "Mass Copy - from " + quoted(source) + " to " + quoted(target);
        case massOperationT::Transfer: return "Mass Transfer - from " + quoted(source) + " to " + quoted(target);
    }
    return {};
}

// The action word passed to the selection dialog together with massCaption's caption for the same
// operation.
const char* verbOf(massOperationT operation) {
    switch (operation) {
        case massOperationT::Delete: return "Delete";
        case massOperationT::Copy: return "Copy";
        case massOperationT::Transfer: return "Transfer";
    }
    return "";
}

// The selection dialog's "Edit Selected Entry": the entry editor on the file the entry comes from.
void offerEditing(const maintDialogContextT& context, SelectPairsForm& select, const glossaryT& glossary) {
    // The lambda keeps references to context and glossary, which outlive the selection dialog
    // because each caller runs that dialog to its end inside its own scope.
    select.editEntry = [&context, &glossary](const pairT& pair) {
        // An entry whose include index lies outside the glossary's hierarchy has no file to edit
        // in, so the request is dropped.
        if (pair.includeIndex() < 0 || pair.includeIndex() >= glossary.hierarchy.count()) return;
        entryEditorRequestT request;
        request.mode = entryEditorModeT::Edit;
        request.file = glossary.hierarchy.path(pair.includeIndex());
        request.entry = {std::string(pair.shortView()), std::string(pair.longView()), std::string(pair.displayView())};
        // Modal, so the selection dialog waits until the editor closes.
        openEntryEditor(context, request, true);
    };
}

void written(const maintDialogContextT& context, const std::string& file) {
    if (context.glossaryWritten) context.glossaryWritten(file);
}

}  // namespace

bool openEntryEditor(const maintDialogContextT& context, const entryEditorRequestT& request, bool modal,
                     std::function<void()> afterOk) {
    // Writability is checked only for a request that saves: the edited file, and for Transfer also
    // the target file.
    if (request.flags.save) {
        maintResultT check = checkWritable(request.file, false);
        if (check && request.mode == entryEditorModeT::Transfer) check = checkWritable(request.targetFile, true);
        if (!check) {
            warnIfFailed(check);
            return false;
        }
    }
    // Heap-allocated because a modeless editor outlives this call; WA_DeleteOnClose frees it when
    // it closes, in either mode.
    auto* editor = new EntryEditorForm(context.maint, context.shortForms, request, context.owner, {}, context.entryEditor);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Using the editor as the connection's context ends the connection, and afterOk with it, when
    // the editor is deleted.
    if (afterOk) QObject::connect(editor, &QDialog::accepted, editor, std::move(afterOk));
    if (!modal) {
        editor->show();
        editor->raise();
        editor->activateWindow();
        // Modeless: the outcome is not known yet, so false is returned and afterOk reports success
        // later.
        return false;
    }
    return editor->exec() == QDialog::Accepted;
}

void openMassMaintenance(const maintDialogContextT& context, massOperationT operation, const std::string& source,
                         std::string target) {
    GlossaryMaint& maint = context.maint;
    // Delete and Transfer are refused on a read-only source; Copy is only checked on its target
    // below.
    if (operation != massOperationT::Copy && refuseReadOnly(source)) return;
    heldT from(maint.pool(), source);
    if (from.get() == nullptr) return;
    // Stays empty for Delete, which has no target.
    std::unique_ptr<heldT> to;
    if (operation != massOperationT::Delete) {
        if (target.empty()) {
            // The chooser is offered the source's glossary type; only the first chosen file is
            // used, and cancelling ends the command.
            const std::vector<std::string> chosen = filesOf(context)("Choose the target glossary", from.get()->glossaryType());
            if (chosen.empty()) return;
            target = chosen.front();
        }
        to = std::make_unique<heldT>(maint.pool(), target);
        if (to->get() == nullptr) return;
        // Source and target must be of the same type, and the target must be writable, before the
        // selection dialog opens.
        if (const maintResultT same = checkSameType(*from.get(), *to->get()); !same) return warnIfFailed(same);
        if (const maintResultT check = checkWritable(target, true); !check) return warnIfFailed(check);
    }
    glossaryT& glossary = *from.get();
    SelectPairsForm select(glossary, massCaption(operation, source, target), verbOf(operation), false, context.owner);
    offerEditing(context, select, glossary);
    // Cancelling clears the user's marks so they do not linger in the pooled glossary.
    if (select.exec() != QDialog::Accepted) {
        glossary.pairs.resetTags();
        return;
    }
    // Marks are collected before the reset below clears them.
    const std::vector<markedEntryT> marked = collectMarked(glossary);
    glossary.pairs.resetTags();
    // Both glossaries stay held by from and to until the operation has finished.
    const massResultT result = massMaintain(maint, operation, glossary, target, marked, true);
    warnIfFailed(result.result);
}

void openMerge(const maintDialogContextT& context, const std::string& file) {
    if (refuseReadOnly(file)) return;
    // MergeForm runs the merge itself in its accept(), so acceptance means the merge succeeded.
    MergeForm merge(context.maint, file, filesOf(context), context.owner);
    if (merge.exec() == QDialog::Accepted) written(context, file);
}

void openEditIncludes(const maintDialogContextT& context, const std::string& file) {
    if (refuseReadOnly(file)) return;
    EditIncludesForm includes(context.maint, file, filesOf(context), context.owner);
    if (includes.exec() == QDialog::Accepted) written(context, file);
}

void openMoveEntries(const maintDialogContextT& context, const std::string& file, const entryFormsT& entry) {
    if (refuseReadOnly(file)) return;
    MoveEntriesForm move(context.maint, file, entry, context.owner);
    // An entry with no run in the file gets the not-found warning instead of an empty dialog.
    if (move.entries().empty()) return warnIfFailed(entryNotFound(maintVerbT::Move));
    move.exec();
}

void openCreateNewGlossary(const maintDialogContextT& context) {
    CreateNewGlossaryForm form(context.owner);
    if (form.exec() != QDialog::Accepted) return;
    const glossaryTypeT type = form.chosenType();
    constexpr const char* title = "Choose a name for the new glossary";
    std::string file;
    if (context.chooseNewFile) {
        file = context.chooseNewFile(title, type);
    } else {
        // The replace question is ours (below), after the file's name is known.
        file = programText(QFileDialog::getSaveFileName(context.owner, title, qText(initialGlossaryFolder(type)),
                                                        QObject::tr("Glossaries (*.xglo)"), nullptr,
                                                        QFileDialog::DontConfirmOverwrite));
        // Qt's dialog may return a name without the extension; for example, notes becomes
        // notes.xglo. A name from chooseNewFile is used as given.
        if (!file.empty() && !file.ends_with(".xglo")) file += ".xglo";
    }
    if (file.empty()) return;
    // The callback asks whether to replace an existing file, naming the chosen file.
    const maintResultT result = createNewGlossary(context.maint, file, type, [&file] {
        return ask("Create New Glossary", file + " already exists.\r\nDo you want to replace it?");
    });
    // written is called only on success; warnIfFailed shows nothing when the result succeeded.
    if (result) written(context, file);
    warnIfFailed(result);
}

void openConvertShortForms(const maintDialogContextT& context, const std::string& file) {
    // Without short-form rules there is nothing to compute, so the command does nothing.
    if (refuseReadOnly(file) || context.shortForms == nullptr) return;
    heldT held(context.maint.pool(), file);
    if (held.get() == nullptr) return;
    glossaryT& glossary = *held.get();
    SelectPairsForm select(glossary, "Convert Short Forms - from " + quoted(file), "Convert", false, context.owner);
    offerEditing(context, select, glossary);
    const bool confirmed = select.exec() == QDialog::Accepted;
    // Marks are read only when the user confirmed, and the tags are cleared on both paths before
    // returning.
    const std::vector<markedEntryT> marked = confirmed ? collectMarked(glossary) : std::vector<markedEntryT>{};
    glossary.pairs.resetTags();
    if (!confirmed) return;
    const maintResultT result = convertShortForms(context.maint, *context.shortForms, glossary, marked, true);
    if (result) written(context, file);
    warnIfFailed(result);
}

}  // namespace tes::gui
