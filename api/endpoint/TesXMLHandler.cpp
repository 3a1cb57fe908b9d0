/*
 * Parses one request's text and calls the matching TesAPIHandlers member, then turns its ApiResult
 * into the integer answer. The user folder is fetched once per request. The file and entry lambdas
 * read their attributes only when a case calls them, so a request reads only the attributes it
 * uses.
 */
#include "api/endpoint/TesXMLHandler.h"

#include <algorithm>

#include "api/protocol/RequestArgs.h"
#include "api/protocol/RequestReader.h"
#include "api/protocol/TesFacade.h"

namespace tes {

// Clamps in 64 bits before narrowing, so a huge value cannot wrap: 25 gives 20, -3 gives 0, and
// 2^40 gives 20.
int clampStationLines(std::int64_t lines) { return static_cast<int>(std::clamp<std::int64_t>(lines, 0, 20)); }

int TesXMLHandler::handleRequest(std::string_view text) {
    const ParsedRequest r = ParsedRequest::parse(text);
    const std::string* api = r.find(facade::api);
    // A missing "api" attribute and an unrecognised name both end in nullopt and the
    // UnknownRequest answer.
    const auto request = api ? findRequest(*api) : std::nullopt;
    if (!request) return toInt(ApiResult::UnknownRequest);

    TesAPIHandlers& h = handlers_;
    // Called even for requests that take no file name.
    const std::string folder = h.userFolder();
    const auto file = [&] { return r.fileName(facade::filename, folder); };
    const auto entry = [&] { return readEntryArgs(r, folder); };

    // Stays UnknownRequest for an enumerator that no case below handles.
    ApiResult result = ApiResult::UnknownRequest;
    switch (*request) {
    case ApiRequest::ActivateGlossary: result = h.activateGlossary(file()); break;
    case ApiRequest::ActivateGlossaryNumber:
        // The default applies when the attribute is absent. The value goes to the handler
        // unclamped.
        result = h.activateGlossaryNumber(r.integer(facade::glossaryNumber, defaultGlossaryNumber));
        break;
    case ApiRequest::AddGlossaryEntry: result = h.addGlossaryEntry(entry()); break;
    case ApiRequest::AddGlossaryEntryDialog: result = h.addGlossaryEntryDialog(entry()); break;
    case ApiRequest::CloseCurrentGlossary: result = h.closeCurrentGlossary(); break;
    case ApiRequest::CloseTessary: result = h.closeTessary(); break;
    // The type text is passed on as read; createGlossary decides whether it names a known type.
    case ApiRequest::CreateGlossary: result = h.createGlossary(file(), r.text(facade::glossaryType)); break;
    case ApiRequest::DeleteGlossaryEntry: result = h.deleteGlossaryEntry(entry()); break;
    case ApiRequest::EditGlossaryEntry: result = h.editGlossaryEntry(entry()); break;
    case ApiRequest::Expand: result = h.expand(r.text(facade::longForm)); break;
    case ApiRequest::LinkToClient:
        result = h.linkToClient(r.integer(facade::clientWindow, defaultClientWindow));
        break;
    case ApiRequest::MinimizeTessary: result = h.minimizeTessary(); break;
    case ApiRequest::MoveGlossaryEntry: result = h.moveGlossaryEntry(entry()); break;
    case ApiRequest::OpenGlossary: result = h.openGlossary(file()); break;
    case ApiRequest::RefreshAdvice: result = h.refreshAdvice(); break;
    case ApiRequest::ReopenCurrentGlossary: result = h.reopenCurrentGlossary(); break;
    case ApiRequest::ResetExpanderContext: result = h.resetExpanderContext(); break;
    case ApiRequest::RestoreTessary: result = h.restoreTessary(); break;
    case ApiRequest::SetStationLines:
        // Clamped here, so every handler receives a value from 0 to 20.
        result = h.setStationLines(clampStationLines(r.integer(facade::lines, defaultStationLines)));
        break;
    case ApiRequest::TransferGlossaryEntry: result = h.transferGlossaryEntry(entry()); break;
    case ApiRequest::UnlinkFromClient: result = h.unlinkFromClient(); break;
    case ApiRequest::ViewCurrentGlossary: result = h.viewCurrentGlossary(); break;
    case ApiRequest::ViewGlossary: result = h.viewGlossary(file()); break;
    }
    return toInt(result);
}

}  // namespace tes
