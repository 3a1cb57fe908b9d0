#pragma once
// One handler per API request, called on the main thread with the request's typed attributes. This
// base answers every request as the program does when it cannot carry the request out (nothing open,
// nothing found): the program's own handlers override what they implement.
#include <cstdint>
#include <string>

#include "api/protocol/ApiResult.h"
#include "api/protocol/RequestArgs.h"

namespace tes {

class TesAPIHandlers {
public:
    virtual ~TesAPIHandlers() = default;

    // Relative file names in requests are taken against this folder.
    virtual std::string userFolder() const { return {}; }
    // A request came while a modal dialog is open: bring that dialog to the front.
    virtual void bringModalDialogToFront() {}

    virtual ApiResult activateGlossary(const std::string& filename);
    virtual ApiResult activateGlossaryNumber(std::int64_t glossaryNumber);  // 1 is the first
    virtual ApiResult addGlossaryEntry(const EntryRequestArgs& args);
    virtual ApiResult addGlossaryEntryDialog(const EntryRequestArgs& args);
    virtual ApiResult closeCurrentGlossary();
    virtual ApiResult closeTessary();
    virtual ApiResult createGlossary(const std::string& filename, const std::string& glossaryType);
    virtual ApiResult deleteGlossaryEntry(const EntryRequestArgs& args);
    virtual ApiResult editGlossaryEntry(const EntryRequestArgs& args);
    virtual ApiResult expand(const std::string& longForm);
    virtual ApiResult linkToClient(std::int64_t clientWindow);
    virtual ApiResult minimizeTessary();
    virtual ApiResult moveGlossaryEntry(const EntryRequestArgs& args);
    virtual ApiResult openGlossary(const std::string& filename);
    virtual ApiResult refreshAdvice();
    virtual ApiResult reopenCurrentGlossary();
    virtual ApiResult resetExpanderContext();
    virtual ApiResult restoreTessary();
    virtual ApiResult setStationLines(int lines);  // already clamped to 0..20
    virtual ApiResult transferGlossaryEntry(const EntryRequestArgs& args);
    virtual ApiResult unlinkFromClient();
    virtual ApiResult viewCurrentGlossary();
    virtual ApiResult viewGlossary(const std::string& filename);
};

// A glossary type name a request may give: the exact type names (any case) and the older names.
bool isGlossaryTypeName(const std::string& name);

}  // namespace tes
