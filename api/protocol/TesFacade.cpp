/*
 * Maps each ApiRequest to the text sent as its api value and back, with the reverse lookup
 * ignoring ASCII case.
 */
#include "api/protocol/TesFacade.h"

#include <array>

namespace tes {
namespace {

// Index i must hold the name of the enum value numbered i; the size is fixed by apiRequestCount,
// so a longer list fails to compile.
constexpr std::array<std::string_view, apiRequestCount> names = {
    "ActivateGlossary",    "ActivateGlossaryNumber", "AddGlossaryEntry",      "AddGlossaryEntryDialog",
    "CloseCurrentGlossary", "CloseTessary",          "CreateGlossary",        "DeleteGlossaryEntry",
    "EditGlossaryEntry",   "Expand",                 "LinkToClient",          "MinimizeTessary",
    "MoveGlossaryEntry",   "OpenGlossary",           "RefreshAdvice",         "ReopenCurrentGlossary",
    "ResetExpanderContext", "RestoreTessary",        "SetStationLines",       "TransferGlossaryEntry",
    "UnlinkFromClient",    "ViewCurrentGlossary",    "ViewGlossary",
};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

}  // namespace

// at() throws std::out_of_range for a value outside the enum.
std::string_view requestName(ApiRequest request) { return names.at(static_cast<std::size_t>(request)); }

std::optional<ApiRequest> findRequest(std::string_view value) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringAsciiCase(value, names[i])) return static_cast<ApiRequest>(i);
    return std::nullopt;
}

}  // namespace tes
