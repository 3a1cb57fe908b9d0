#pragma once
// What the commands of long forms act on beyond the desktop: the active glossary list, the station's
// tables and highlighted row, the program's modes, its main window and its dialogs. The host
// implements it; every call has a trivial default (nothing there, nothing done), so the commands run
// headless in tests and a dialog that does not exist yet answers Unavailable.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "production/FormInputDef.h"

namespace tes::commands {

// An entry of the active glossary list (program text).
struct activeGlossaryT {
    std::string path;
    std::string shortName;
};

enum class tableMoveT { PageDown, PageUp, HighlightNext, HighlightPrevious };

enum class programModeT { Linking, Docking, Capitalization, Spacing, Focus, Alignment, ClientSize, MinimizeRestore };

enum class mainWindowActionT { Activate, Minimize, Restore };

enum class rowKindT { Plain, Continuation, QuickPick, DynamicExpansion, DynamicPick };

// An entry of a glossary (program text), with the part of its long form a row shows.
struct entryRefT {
    std::string glossaryPath;
    std::string shortForm;
    std::string longForm;
    std::string displayForm;
    rowKindT row = rowKindT::Plain;
    int selStart = 0;
    int selLength = 0;
};

enum class specialGlossaryT { Current, Hotkey, Pick, Prime, Shield, Singles, Snippet, Typo, Variable };

enum class dialogT { AddEntry, EditEntry, DeleteEntry, EnrichGlossary, ViewGlossary };

// What a dialog is opened with.
struct dialogRequestT {
    dialogT dialog = dialogT::AddEntry;
    entryRefT entry;        // the glossary and, but for AddEntry's short form, the entry
    std::string arguments;  // EnrichGlossary: its argument list as written
    bool moveToTop = false;
    bool resumeUponOK = false;
    bool modal = false;
};

// Shown: the dialog opens once the running production has ended; the host resumes after its OK.
enum class dialogAnswerT { Unavailable, Ok, Cancel, Shown };

enum class entryMoveT { Up, Down, Top, Bottom };

// What the user answered in a form: with Ok, the fields' texts (program text) in the order of its inputs.
struct formAnswerT {
    dialogAnswerT answer = dialogAnswerT::Unavailable;
    std::vector<std::string> values;
};

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // --- glossaries
    // The user folder that relative names are resolved against (program text).
    virtual std::string userFolder() const { return {}; }
    virtual std::vector<activeGlossaryT> activeGlossaries() const { return {}; }
    virtual std::optional<std::size_t> currentGlossary() const { return std::nullopt; }
    // Makes an entry of the active list current, saves the list, refreshes the status.
    virtual bool makeGlossaryCurrent(std::size_t /*index*/) { return false; }
    // Opens a glossary into the active list, makes it current, records it among the recent ones.
    virtual bool loadGlossary(const std::string& /*path*/) { return false; }
    virtual bool closeCurrentGlossary() { return false; }
    virtual bool glossaryTableHidden() const { return false; }
    virtual void dropDownGlossaryList() {}
    virtual std::optional<std::string> specialGlossaryPath(specialGlossaryT /*which*/) const { return std::nullopt; }
    // A failure message, or nothing when the include list was applied (or there is no way to).
    virtual std::optional<std::string> editIncludes(const std::string& /*includeList*/) { return std::nullopt; }

    // --- the station
    virtual void moveInTables(tableMoveT) {}
    virtual std::optional<entryRefT> highlightedEntry() const { return std::nullopt; }
    virtual bool moveHighlightedEntry(entryMoveT) { return false; }
    virtual std::optional<entryRefT> findSnippet(const std::string& /*name*/) const { return std::nullopt; }
    virtual std::optional<entryRefT> findVariable(const std::string& /*name*/) const { return std::nullopt; }

    // --- modes and windows; false when the mode did not change (not linked, not allowed)
    virtual bool toggle(programModeT) { return false; }
    virtual void mainWindow(mainWindowActionT) {}
    virtual void refreshClient() {}
    // A program was launched without waiting for its end: waits (at most a second) until it can
    // take input, so that the keys after the launch reach its window.
    virtual void settleLaunchedProcess(platform::ProcessId /*process*/) {}

    // --- dialogs
    virtual dialogAnswerT openDialog(const dialogRequestT&) { return dialogAnswerT::Unavailable; }
    // Shows a form in front of the client and waits for the user's answer; the client has the focus
    // again afterwards.
    virtual formAnswerT showForm(const formT&) { return {}; }

    // --- variables
    // Sets a variable as SetVariable does (empty file: the special variable glossary); the message
    // on failure.
    virtual std::optional<std::string> setVariable(const std::string& /*glossaryFile*/, const std::string& /*name*/,
                                                   const std::string& /*value*/) {
        return std::nullopt;
    }
    // A value that references see until the expansion that goes on now ends; never written to a file.
    virtual void holdPrivateVariable(const std::string& /*name*/, const std::string& /*value*/) {}
    // Continues the expansion that was stopped to show a dialog (a production of "{Resume}").
    virtual void resume() {}
};

}  // namespace tes::commands
