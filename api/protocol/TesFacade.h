#pragma once
// The names the client library writes and the program reads: the value of "api" for each request and
// the attribute names. Both sides take them from here so that they cannot drift apart.
#include <optional>
#include <string_view>

namespace tes {

// Every request the program answers, in the order in which they are matched.
enum class ApiRequest {
    ActivateGlossary,
    ActivateGlossaryNumber,
    AddGlossaryEntry,
    AddGlossaryEntryDialog,
    CloseCurrentGlossary,
    CloseTessary,
    CreateGlossary,
    DeleteGlossaryEntry,
    EditGlossaryEntry,
    Expand,
    LinkToClient,
    MinimizeTessary,
    MoveGlossaryEntry,
    OpenGlossary,
    RefreshAdvice,
    ReopenCurrentGlossary,
    ResetExpanderContext,
    RestoreTessary,
    SetStationLines,
    TransferGlossaryEntry,
    UnlinkFromClient,
    ViewCurrentGlossary,
    ViewGlossary,
};
inline constexpr int apiRequestCount = static_cast<int>(ApiRequest::ViewGlossary) + 1;

namespace facade {
// Attribute names (compared exactly, with case).
inline constexpr std::string_view api = "api";
inline constexpr std::string_view filename = "filename";
inline constexpr std::string_view targetFilename = "targetFilename";
inline constexpr std::string_view glossaryNumber = "glossaryNumber";
inline constexpr std::string_view glossaryType = "glossaryType";
inline constexpr std::string_view shortForm = "shortForm";
inline constexpr std::string_view longForm = "longForm";
inline constexpr std::string_view displayForm = "displayForm";
inline constexpr std::string_view newShortForm = "newShortForm";
inline constexpr std::string_view newLongForm = "newLongForm";
inline constexpr std::string_view newDisplayForm = "newDisplayForm";
inline constexpr std::string_view moveToTop = "moveToTop";
inline constexpr std::string_view moveDirection = "moveDirection";
inline constexpr std::string_view poolMaintenance = "poolMaintenance";
inline constexpr std::string_view fileMaintenance = "fileMaintenance";
inline constexpr std::string_view clientWindow = "clientWindow";
inline constexpr std::string_view lines = "lines";
}  // namespace facade

// The value of "api" that names the request.
std::string_view requestName(ApiRequest request);
// The request whose name equals the value, ignoring ASCII case; nullopt for an unknown name.
std::optional<ApiRequest> findRequest(std::string_view value);

}  // namespace tes
