#pragma once
// The glossary maintenance dialogs in the running program: the entry editor opened by the long-form
// commands (once the production that ran them has ended) and by the client API, and one function per
// dialog for the main window's glossary menu, each on the current glossary. Their warnings and
// questions go through the program's message-box routine.
#include <QObject>
#include <string>

#include "commands/CommandHost.h"
#include "glossary/gui/MaintDialogs.h"
#include "host/core/ProgramApi.h"

class QWidget;

namespace tes::host {

class HostCore;

class MaintDialogHost final : public EntryDialogs {
public:
    MaintDialogHost(HostCore& core, QWidget* owner);
    ~MaintDialogHost() override;
    MaintDialogHost(const MaintDialogHost&) = delete;
    MaintDialogHost& operator=(const MaintDialogHost&) = delete;

    // The entry dialogs of the long-form commands: shown once the production has ended (the keyboard
    // is the user's again); the stopped expansion resumes after OK when the request asks for it.
    commands::dialogAnswerT openDialog(const commands::dialogRequestT& request);
    // The API's add-entry dialog, modal when [Technical] "Show Add Glossary Entry Modally" is on.
    void showAddEntry(const std::string& file, const entryFormsT& entry, bool moveToTop, maintFlagsT flags) override;

    // --- the glossary menu, on the current glossary (nothing when there is none)
    void addEntry();
    void massDelete();
    void massCopy();
    void massTransfer();
    void merge();
    void editIncludes();
    void createNewGlossary();
    void convertShortForms();
    // "Move Expansions" for the entry highlighted in the station.
    void moveHighlightedEntries();

private:
    gui::maintDialogContextT context();
    std::string currentGlossary() const;
    void openEntryEditor(const gui::entryEditorRequestT& request, bool modal, bool resumeUponOK);

    HostCore& core_;
    QWidget* owner_;
    // Dialogs still to be shown go with this object.
    QObject lifetime_;
};

}  // namespace tes::host
