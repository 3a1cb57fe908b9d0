#pragma once
// The program's handlers of the client API requests: the active glossary list through the glossary
// handler, the entry operations with their checks, the expander, the station and the main window.
// Entry operations answer the API's codes and never show their messages.
#include <string>

#include "api/endpoint/ApiEndpoint.h"
#include "api/endpoint/TesAPIHandlers.h"
#include "api/endpoint/TesXMLHandler.h"
#include "glossary/maint/GlossaryMaint.h"

namespace tes::host {

class HostCore;

// The add-entry dialog, shown by whoever has one (the entry editor). Without one the request
// answers as when no dialog could be shown.
class EntryDialogs {
public:
    virtual ~EntryDialogs() = default;
    virtual void showAddEntry(const std::string& file, const entryFormsT& entry, bool moveToTop, maintFlagsT flags) = 0;
};

// The API's number of an entry operation's result.
ApiResult apiResultOf(const maintResultT& result);

class ProgramApiHandlers final : public TesAPIHandlers {
public:
    explicit ProgramApiHandlers(HostCore& core) : core_(core) {}
    void setEntryDialogs(EntryDialogs* dialogs) { dialogs_ = dialogs; }

    std::string userFolder() const override;
    void bringModalDialogToFront() override;

    ApiResult activateGlossary(const std::string& filename) override;
    ApiResult activateGlossaryNumber(std::int64_t glossaryNumber) override;
    ApiResult addGlossaryEntry(const EntryRequestArgs& args) override;
    ApiResult addGlossaryEntryDialog(const EntryRequestArgs& args) override;
    ApiResult closeCurrentGlossary() override;
    ApiResult closeTessary() override;
    ApiResult createGlossary(const std::string& filename, const std::string& glossaryType) override;
    ApiResult deleteGlossaryEntry(const EntryRequestArgs& args) override;
    ApiResult editGlossaryEntry(const EntryRequestArgs& args) override;
    ApiResult expand(const std::string& longForm) override;
    ApiResult linkToClient(std::int64_t clientWindow) override;
    ApiResult minimizeTessary() override;
    ApiResult moveGlossaryEntry(const EntryRequestArgs& args) override;
    ApiResult openGlossary(const std::string& filename) override;
    ApiResult refreshAdvice() override;
    ApiResult reopenCurrentGlossary() override;
    ApiResult resetExpanderContext() override;
    ApiResult restoreTessary() override;
    ApiResult setStationLines(int lines) override;
    ApiResult transferGlossaryEntry(const EntryRequestArgs& args) override;
    ApiResult unlinkFromClient() override;

private:
    HostCore& core_;
    EntryDialogs* dialogs_ = nullptr;
};

// The requests as the endpoint hands them over: refused with 4 while a modal dialog of the program
// is open (the dialog comes to the front), else dispatched to the handlers.
class ProgramApiSink final : public ApiRequestSink {
public:
    ProgramApiSink(HostCore& core, TesAPIHandlers& handlers) : core_(core), dispatcher_(handlers) {}
    int handleRequest(std::string_view text) override;
    void refusedWhileModal() override { dispatcher_.refusedWhileModal(); }

private:
    HostCore& core_;
    TesXMLHandler dispatcher_;
};

}  // namespace tes::host
