/*
 * Connects the glossary maintenance dialogs to the program core and its message boxes. The
 * constructor installs the warning and question routines and registers this object as the core's
 * entry dialogs; the destructor clears both. Each dialog gets a fresh context from context(),
 * which supplies table refreshes, the keyboard hook, name lists of the special glossaries, the
 * form preview and the snippet and pick lookups. Requests from commands are not shown at once:
 * they are queued as end actions of the production and then posted to the event loop, both steps
 * guarded by lifetime_. The menu functions act on the current glossary and do nothing when there
 * is none.
 */
#include "host/gui/MaintDialogHost.h"

#include <QMessageBox>
#include <QPointer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "commands/gui/FormGui.h"
#include "base/Text.h"
#include "glossary/PairDef.h"
#include "glossary/gui/MaintUi.h"
#include "host/core/HostCore.h"
#include "production/gui/FormEditor.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "tools/gui/CompilerForm.h"

namespace tes::host {

namespace {

// Maps a command dialog to an editor mode; every value other than EditEntry and DeleteEntry,
// AddEntry included, gives Add.
gui::entryEditorModeT modeOf(commands::dialogT dialog) {
    switch (dialog) {
        case commands::dialogT::EditEntry: return gui::entryEditorModeT::Edit;
        case commands::dialogT::DeleteEntry: return gui::entryEditorModeT::Delete;
        default: return gui::entryEditorModeT::Add;
    }
}

}  // namespace

MaintDialogHost::MaintDialogHost(HostCore& core, QWidget* owner) : core_(core), owner_(owner) {
    // The first routine shows a warning and the second asks a question, both through the core's
    // message box with the warning icon; the destructor replaces them with an empty set.
    gui::setMaintUi({[this](const std::string& caption, const std::string& text) {
                         core_.messageBox().showMessage(caption, text, MessageIcon::Warning);
                     },
                     [this](const std::string& caption, const std::string& text) {
                         return core_.messageBox().ask(caption, text, MessageIcon::Warning);
                     }});
    // Cleared again in the destructor, so the core stops calling into this object once it is
    // destroyed.
    core_.setEntryDialogs(this);
}

MaintDialogHost::~MaintDialogHost() {
    core_.setEntryDialogs(nullptr);
    gui::setMaintUi({});
}

gui::maintDialogContextT MaintDialogHost::context() {
    // The core's maintenance, short forms and owner come first; the remaining members start
    // default and are filled below.
    gui::maintDialogContextT c{core_.maint(), &core_.shortForms(), owner_, {}, {}, {}, {}};
    // Any glossary write refreshes the windows' tables; the written path is ignored.
    c.glossaryWritten = [this](const std::string&) { core_.windows().refreshTables(); };
    // The entry editor's Record Key dialog is the keyboard hook's recorder; its command dialogs list
    // the special glossaries' names and write names relative to the user folder.
    c.entryEditor.hook = &core_.hook();
    gui::commandInputContextT& inputs = c.entryEditor.commands.inputs;
    inputs.userFolder = core_.glossaries().pool.settings().folders.userFolder;
    // Takes a member-function pointer on specialGlossariesT and returns a lambda that reads the
    // glossary each time it is called, so the names reflect the glossaries then, not when the
    // context was built.
    auto namesOf = [this](glossaryT* (specialGlossariesT::*which)() const) {
        return [this, which] {
            std::vector<std::string> names;
            if (const glossaryT* glossary = (core_.glossaries().special.*which)())
                for (int i = 0; i < glossary->pairs.count(); ++i) {
                    std::string name(glossary->pairs.at(i)->shortView());
                    // Only consecutive equal names collapse: short forms "a", "a", "b", "a" give
                    // "a", "b", "a".
                    if (names.empty() || names.back() != name) names.push_back(std::move(name));
                }
            return names;
        };
    };
    inputs.snippetNames = namesOf(&specialGlossariesT::snippets);
    inputs.variableNames = namesOf(&specialGlossariesT::variables);
    inputs.pickNames = namesOf(&specialGlossariesT::picks);
    // The form editor's preview is the run-time form dialog, centred on the editor, storing nothing.
    c.entryEditor.commands.formEditor = [](const std::optional<std::string>& definition, QWidget* owner) {
        // The preview callback builds the run-time form, centres it on the editor's frame and runs
        // it modally; its result is not used.
        return gui::editFormDefinition(definition, owner, [](const formT& form, QWidget* editor) {
            commands::gui::FormGui preview(form, editor);
            preview.centreOn(editor->frameGeometry());
            preview.exec();
        });
    };
    // Edit Snippet: the named snippet in the entry editor; View Pick: the items of the named pick.
    c.entryEditor.editSnippet = [this](const std::string& name, QWidget* owner) {
        const glossaryT* snippets = core_.glossaries().special.snippets();
        int index = 0;
        // A missing snippets glossary and an unknown name both end in the same error box and
        // nothing opens.
        if (snippets == nullptr || !snippets->pairs.findShort(name, anyIncludeIndex, index)) {
            core_.messageBox().showMessage("Cannot Edit Snippet", "Cannot find snippet name: " + name, MessageIcon::Error);
            return;
        }
        const pairT& pair = *snippets->pairs.at(index);
        gui::entryEditorRequestT request;
        request.mode = gui::entryEditorModeT::Edit;
        // The include file that holds the pair when its include index lies within the hierarchy;
        // otherwise, for example with index -1, the snippets glossary's own file.
        request.file = pair.includeIndex() >= 0 && pair.includeIndex() < snippets->hierarchy.count()
                           ? snippets->hierarchy.path(pair.includeIndex())
                           : snippets->fileName;
        request.entry = {std::string(pair.shortView()), std::string(pair.longView()), std::string(pair.displayView())};
        // Built through context() again so the nested editor has the same Edit Snippet and View
        // Pick actions; it is parented to the calling dialog and opened modally.
        gui::maintDialogContextT inner = context();
        inner.owner = owner;
        gui::openEntryEditor(inner, request, true);
    };
    c.entryEditor.viewPick = [this](const std::string& name, QWidget* owner) {
        const glossaryT* picks = core_.glossaries().special.picks();
        int index = 0;
        if (picks == nullptr || !picks->pairs.findShort(name, anyIncludeIndex, index)) {
            core_.messageBox().showMessage("Cannot View Pick", "Cannot find pick name: " + name, MessageIcon::Error);
            return;
        }
        QStringList items;
        // Collects the long forms of consecutive pairs, from the found index onward, while their
        // short form equals the name.
        for (; index < picks->pairs.count() && picks->pairs.at(index)->shortView() == name; ++index)
            items << QString::fromStdString(toUtf8(picks->pairs.at(index)->longView()));
        // One item per line, under the caption "Pick" followed by the name.
        QMessageBox box(QMessageBox::Information, "Pick " + QString::fromStdString(toUtf8(name)), items.join("\n"),
                        QMessageBox::Ok, owner);
        box.exec();
    };
    return c;
}

std::string MaintDialogHost::currentGlossary() const {
    const activeGlossaryListT& active = core_.glossaries().active;
    // A negative current index gives an empty string, which the menu functions treat as no
    // glossary.
    return active.currentIndex() >= 0 ? active.path(active.currentIndex()) : std::string();
}

void MaintDialogHost::openEntryEditor(const gui::entryEditorRequestT& request, bool modal, bool resumeUponOK) {
    std::function<void()> afterOk;
    // Without resumeUponOK, afterOk stays empty and OK resumes nothing.
    if (resumeUponOK) afterOk = [this] { core_.resumer().resume(); };
    gui::openEntryEditor(context(), request, modal, std::move(afterOk));
}

commands::dialogAnswerT MaintDialogHost::openDialog(const commands::dialogRequestT& request) {
    if (request.dialog == commands::dialogT::EnrichGlossary) {
        // The EnrichGlossary command: the clipboard compiled for its target once the production ended.
        const std::string target = request.entry.glossaryPath;
        // The settings are computed now from the request's arguments and captured by value
        // together with the target.
        const compilationSettingsT settings = compiler::enrichSettings(request.arguments);
        // The QPointer becomes null once lifetime_ is destroyed, so an end action running after
        // this object is gone does nothing.
        core_.producer().registerEndAction([this, guard = QPointer<QObject>(&lifetime_), target, settings] {
            if (!guard) return;
            // Posting with guard as the context also drops the call if the object is destroyed
            // before the event loop reaches it.
            QTimer::singleShot(0, guard, [this, target, settings] {
                // The clipboard is read when the posted call runs, after the production ended, not
                // when the command was issued.
                compiler::enrichFromClipboard(
                    target, fromUtf8(QGuiApplication::clipboard()->text().toStdString()), settings,
                    core_.glossaries().pool.context(), activeConfig().tempFolder,
                    [this](std::string_view longForm) { return core_.shortForms().compute(longForm); },
                    [this](const std::string& caption, const std::string& text) {
                        core_.messageBox().showMessage(caption, text, MessageIcon::Warning);
                    },
                    owner_, {},
                    compiler::addThroughMaintenance(core_.maint(), [this](const std::string& caption, const std::string& text) {
                        core_.messageBox().showMessage(caption, text, MessageIcon::Warning);
                    }));
            });
        });
        // Shown is returned at once although the compilation only runs later.
        return commands::dialogAnswerT::Shown;
    }
    // Any dialog other than the three entry dialogs is Unavailable.
    if (request.dialog != commands::dialogT::AddEntry && request.dialog != commands::dialogT::EditEntry &&
        request.dialog != commands::dialogT::DeleteEntry)
        return commands::dialogAnswerT::Unavailable;
    gui::entryEditorRequestT editor;
    editor.mode = modeOf(request.dialog);
    editor.file = request.entry.glossaryPath;
    editor.entry = {request.entry.shortForm, request.entry.longForm, request.entry.displayForm};
    editor.moveToTop = request.moveToTop;
    // Copied into locals so the queued lambda captures values and not the caller's request.
    const bool modal = request.modal, resume = request.resumeUponOK;
    // From the main loop once the production has ended: the keyboard is the user's again.
    core_.producer().registerEndAction([this, guard = QPointer<QObject>(&lifetime_), editor, modal, resume] {
        if (guard)
            QTimer::singleShot(0, guard, [this, editor, modal, resume] { openEntryEditor(editor, modal, resume); });
    });
    return commands::dialogAnswerT::Shown;
}

void MaintDialogHost::showAddEntry(const std::string& file, const entryFormsT& entry, bool moveToTop,
                                   maintFlagsT flags) {
    gui::entryEditorRequestT request;
    request.file = file;
    request.entry = entry;
    request.moveToTop = moveToTop;
    request.flags = flags;
    // Modality comes from the technical options, not from the caller.
    const bool modal = options().technical.showAddEntryModally;
    openEntryEditor(request, modal, false);
    // Runs after openEntryEditor returns, and only for the modal editor.
    if (modal) core_.tracking().giveFocusToClient();
}

void MaintDialogHost::addEntry() {
    const std::string file = currentGlossary();
    // No current glossary: nothing opens.
    if (file.empty()) return;
    gui::entryEditorRequestT request;
    request.file = file;
    openEntryEditor(request, options().technical.showAddEntryModally, false);
}

void MaintDialogHost::massDelete() {
    if (const std::string file = currentGlossary(); !file.empty())
        gui::openMassMaintenance(context(), massOperationT::Delete, file);
}

void MaintDialogHost::massCopy() {
    if (const std::string file = currentGlossary(); !file.empty())
        gui::openMassMaintenance(context(), massOperationT::Copy, file);
}

void MaintDialogHost::massTransfer() {
    if (const std::string file = currentGlossary(); !file.empty())
        gui::openMassMaintenance(context(), massOperationT::Transfer, file);
}

void MaintDialogHost::merge() {
    if (const std::string file = currentGlossary(); !file.empty()) gui::openMerge(context(), file);
}

void MaintDialogHost::editIncludes() {
    if (const std::string file = currentGlossary(); !file.empty()) gui::openEditIncludes(context(), file);
}

// Creating a glossary needs no current glossary, so no check here.
void MaintDialogHost::createNewGlossary() { gui::openCreateNewGlossary(context()); }

void MaintDialogHost::convertShortForms() {
    if (const std::string file = currentGlossary(); !file.empty()) gui::openConvertShortForms(context(), file);
}

void MaintDialogHost::moveHighlightedEntries() {
    // The second table is asked first, as the commands do.
    for (const auto table : {engine::suggestionTableT::Phrase, engine::suggestionTableT::Word}) {
        const engine::listEntryT* row = core_.suggestions().highlightedEntry(table);
        if (row == nullptr || row->pair == nullptr || row->glossary == nullptr) continue;
        const int file = row->pair->includeIndex();
        // An include index outside the hierarchy ends the search; the Word table is then not
        // tried.
        if (file < 0 || file >= row->glossary->hierarchy.count()) return;
        const pairT& pair = *row->pair;
        gui::openMoveEntries(context(), row->glossary->hierarchy.path(file),
                             {std::string(pair.shortView()), std::string(pair.longView()), std::string(pair.displayView())});
        return;
    }
}

}  // namespace tes::host
