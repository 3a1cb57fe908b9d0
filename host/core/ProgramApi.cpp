/*
 * Carries out the requests of the program's API on the running host. ProgramApiHandlers turns each
 * request into calls on HostCore's glossary maintenance, glossary handler, tracking, windows or
 * expander, and reports an ApiResult. ProgramApiSink decides whether a request text reaches its
 * dispatcher at all. Entry operations take their maintenance flags and forms from the request
 * arguments and map the maintenance code to an ApiResult. Most handlers answer Done even when
 * nothing changed. Only glossary creation, glossary opening and the entry operations passed
 * through apiResultOf report failures.
 */
#include "host/core/ProgramApi.h"

#include "glossary/FileIO.h"
#include "host/clientcfg/ClientIdentity.h"
#include "settings/IniUtils.h"
#include "glossary/maint/MassMaint.h"
#include "host/core/HostCore.h"
#include "settings/TesConfig.h"

namespace tes::host {
namespace {

maintFlagsT flagsOf(const EntryRequestArgs& args) { return {args.poolMaintenance, args.fileMaintenance}; }
entryFormsT formsOf(const EntryForms& e) { return {e.shortForm, e.longForm, e.displayForm}; }

}  // namespace

// The maintenance code is passed on as its int value, and apiResultFromEntryOperation picks the
// ApiResult.
ApiResult apiResultOf(const maintResultT& result) { return apiResultFromEntryOperation(static_cast<int>(result.code)); }

std::string ProgramApiHandlers::userFolder() const { return core_.glossaries().pool.settings().folders.userFolder; }

void ProgramApiHandlers::bringModalDialogToFront() { core_.windows().bringModalDialogToFront(); }

ApiResult ProgramApiHandlers::activateGlossary(const std::string& filename) {
    // An empty file name is answered Done and changes nothing.
    if (filename.empty()) return ApiResult::Done;
    // A glossary that is not in the list is not opened.
    if (const int index = core_.glossaries().active.indexOfFile(filename); index >= 0)
        core_.makeGlossaryCurrent(static_cast<std::size_t>(index));
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::activateGlossaryNumber(std::int64_t glossaryNumber) {
    // glossaryNumber counts from 1, so 1 selects index 0. A value of 0, a negative value or one
    // above the active count changes nothing and still answers Done.
    if (glossaryNumber >= 1 && glossaryNumber <= core_.glossaries().active.count())
        core_.makeGlossaryCurrent(static_cast<std::size_t>(glossaryNumber - 1));
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::addGlossaryEntry(const EntryRequestArgs& args) {
    return apiResultOf(core_.maint().applyAdd(flagsOf(args), args.filename, formsOf(args.entry), args.moveToTop));
}

ApiResult ProgramApiHandlers::addGlossaryEntryDialog(const EntryRequestArgs& args) {
    // With file maintenance, the file is checked for writing before any dialog opens. On failure
    // the reason is shown in a box and the request still answers Done. While no entry dialogs are
    // set, nothing opens.
    if (args.fileMaintenance) {
        if (const maintResultT check = checkWritable(args.filename, false); !check) {
            core_.messageBox().showMessage(check.caption, check.text, MessageIcon::Warning);
            return ApiResult::Done;
        }
    }
    if (dialogs_ != nullptr) dialogs_->showAddEntry(args.filename, formsOf(args.entry), args.moveToTop, flagsOf(args));
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::closeCurrentGlossary() {
    core_.glossaries().handler.closeCurrent();
    core_.tracking().giveFocusToClient();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::closeTessary() {
    core_.windows().closeMainWindow();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::createGlossary(const std::string& filename, const std::string& glossaryType) {
    // The type name is checked before the file name, so an unknown type is reported even when the
    // file name is empty.
    if (!isGlossaryTypeName(glossaryType)) return ApiResult::UnknownGlossaryType;
    if (filename.empty()) return ApiResult::Done;
    // An existing file is never replaced from outside: the caller learns that nothing was created.
    const maintResultT r = createNewGlossary(core_.maint(), filename, parseGlossaryType(glossaryType), nullptr);
    // Any failure of createNewGlossary becomes EntryOperationFailed.
    return r ? ApiResult::Done : ApiResult::EntryOperationFailed;
}

ApiResult ProgramApiHandlers::deleteGlossaryEntry(const EntryRequestArgs& args) {
    return apiResultOf(core_.maint().applyDelete(flagsOf(args), args.filename, formsOf(args.entry)));
}

ApiResult ProgramApiHandlers::editGlossaryEntry(const EntryRequestArgs& args) {
    return apiResultOf(
        core_.maint().applyEdit(flagsOf(args), args.filename, formsOf(args.entry), formsOf(args.newEntry)));
}

ApiResult ProgramApiHandlers::expand(const std::string& longForm) {
    if (!longForm.empty()) core_.expander().expandText(longForm, true);
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::linkToClient(std::int64_t clientWindow) {
    // "ActivateLinking" = Y in the section of the window's program, then the client is looked at again.
    const platform::Windows& windows = core_.platform().windows;
    const auto window = static_cast<platform::WindowId>(clientWindow);
    // Non-positive handles and windows that no longer exist are ignored.
    if (clientWindow <= 0 || !windows.exists(window)) return ApiResult::Done;
    // The preferences section is the executable file name of the window's process. When that name
    // is empty, nothing is written.
    const std::string program = executableFileName(windows.executablePath(windows.processOf(window)));
    if (program.empty()) return ApiResult::Done;
    // The flag is written to the user preferences file of the active client configuration, and
    // then the tracking is re-evaluated for changed client preferences.
    TSafeIniFile::writeBoolean(clientConfigFilesFromActiveConfig().userPreferences, program, "ActivateLinking", true);
    core_.tracking().reevaluate(tracking::changeTypeT::ClientPreferences);
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::unlinkFromClient() {
    // The tracking is re-evaluated only when setFlag returns true.
    if (currentClientConfig().setFlag(clientKeyIdT::ActivateLinking, false))
        core_.tracking().reevaluate(tracking::changeTypeT::ClientPreferences);
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::minimizeTessary() {
    core_.windows().minimizeMainWindow();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::moveGlossaryEntry(const EntryRequestArgs& args) {
    // Directions outside 1 to 4 become 0. For example, 7 is passed to applyMove as 0.
    const int direction = args.moveDirection >= 1 && args.moveDirection <= 4 ? static_cast<int>(args.moveDirection) : 0;
    return apiResultOf(core_.maint().applyMove(flagsOf(args), args.filename, direction, formsOf(args.entry)));
}

ApiResult ProgramApiHandlers::openGlossary(const std::string& filename) {
    if (filename.empty()) return ApiResult::Done;
    // A missing file answers GlossaryNotFound. An existing file goes to the glossary handler, and
    // the request answers Done whatever the handler does.
    if (!fileExists(filename)) return ApiResult::GlossaryNotFound;
    core_.glossaries().handler.openGlossary(filename);
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::refreshAdvice() {
    core_.refreshAdvice();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::reopenCurrentGlossary() {
    core_.glossaries().handler.reloadCurrent();
    core_.tracking().giveFocusToClient();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::resetExpanderContext() {
    core_.engine().resetTypingContext();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::restoreTessary() {
    core_.windows().restoreMainWindow();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::setStationLines(int lines) {
    // The count is stored as NbStationLines for the current client before the focus returns to the
    // client.
    core_.setClientStationLines(clientKeyIdT::NbStationLines, lines);
    core_.tracking().giveFocusToClient();
    return ApiResult::Done;
}

ApiResult ProgramApiHandlers::transferGlossaryEntry(const EntryRequestArgs& args) {
    return apiResultOf(
        core_.maint().applyTransfer(flagsOf(args), args.filename, args.targetFilename, formsOf(args.entry)));
}

int ProgramApiSink::handleRequest(std::string_view text) {
    // While the host is not running, or while a modal dialog is open, every request answers Busy.
    // An open dialog is also brought to the front.
    if (!core_.running()) return toInt(ApiResult::Busy);
    if (core_.windows().modalDialogOpen()) {
        core_.windows().bringModalDialogToFront();
        return toInt(ApiResult::Busy);
    }
    return dispatcher_.handleRequest(text);
}

}  // namespace tes::host
