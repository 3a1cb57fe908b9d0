/*
 * Supplies the default answer of every request handler and the check of glossary type names. Every
 * handler ignores its arguments and returns a fixed result. The entry operations addGlossaryEntry,
 * deleteGlossaryEntry, editGlossaryEntry, moveGlossaryEntry and transferGlossaryEntry answer
 * GlossaryNotLoaded, and the rest answer Done. The one exception is createGlossary, which answers
 * UnknownGlossaryType whenever isGlossaryTypeName rejects the given type.
 */
#include "api/endpoint/TesAPIHandlers.h"

#include <array>
#include <string_view>

namespace tes {

namespace {

// Maps only the ASCII letters a to z and leaves every other byte as it is, including UTF-8 bytes
// of 0x80 and above, so the result never depends on the locale.
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool isGlossaryTypeName(const std::string& name) {
    // Compared exactly after upper-casing: "snippet_glossary_type" becomes "SNIPPET_GLOSSARY_TYPE"
    // and matches, while a name with extra spaces does not.
    static constexpr std::array<std::string_view, 13> names = {
        "NULL_GLOSSARY_TYPE",     "HOTKEY_GLOSSARY_TYPE",    "MAP_GLOSSARY_TYPE",
        "PICK_GLOSSARY_TYPE",     "SHIELD_GLOSSARY_TYPE",    "SINGLES_GLOSSARY_TYPE",
        "SNIPPET_GLOSSARY_TYPE",  "TYPO_GLOSSARY_TYPE",      "VARIABLE_GLOSSARY_TYPE",
        "W_N_P_GLOSSARY_TYPE",    "BOILERPLATE_GLOSSARY_TYPE", "SHORTS_GLOSSARY_TYPE",
        "PICK_LIST_GLOSSARY_TYPE",
    };
    // Works on a copy, so the caller's name is unchanged. An empty name matches no entry and gives
    // false.
    std::string upper = name;
    for (char& c : upper) c = asciiUpper(c);
    for (const std::string_view n : names)
        if (upper == n) return true;
    return false;
}

// Requests that answer 1 whatever happened answer 1 here too; an entry operation that finds no
// glossary answers "could not be loaded", as the operation itself does.
ApiResult TesAPIHandlers::activateGlossary(const std::string&) { return ApiResult::Done; }
ApiResult TesAPIHandlers::activateGlossaryNumber(std::int64_t) { return ApiResult::Done; }
ApiResult TesAPIHandlers::addGlossaryEntry(const EntryRequestArgs&) { return ApiResult::GlossaryNotLoaded; }
// The dialog variant answers Done, unlike the other entry operations, which answer
// GlossaryNotLoaded.
ApiResult TesAPIHandlers::addGlossaryEntryDialog(const EntryRequestArgs&) { return ApiResult::Done; }
ApiResult TesAPIHandlers::closeCurrentGlossary() { return ApiResult::Done; }
ApiResult TesAPIHandlers::closeTessary() { return ApiResult::Done; }
ApiResult TesAPIHandlers::createGlossary(const std::string&, const std::string& glossaryType) {
    // The file name plays no part here; only the type decides between Done and
    // UnknownGlossaryType.
    return isGlossaryTypeName(glossaryType) ? ApiResult::Done : ApiResult::UnknownGlossaryType;
}
ApiResult TesAPIHandlers::deleteGlossaryEntry(const EntryRequestArgs&) { return ApiResult::GlossaryNotLoaded; }
ApiResult TesAPIHandlers::editGlossaryEntry(const EntryRequestArgs&) { return ApiResult::GlossaryNotLoaded; }
ApiResult TesAPIHandlers::expand(const std::string&) { return ApiResult::Done; }
ApiResult TesAPIHandlers::linkToClient(std::int64_t) { return ApiResult::Done; }
ApiResult TesAPIHandlers::minimizeTessary() { return ApiResult::Done; }
ApiResult TesAPIHandlers::moveGlossaryEntry(const EntryRequestArgs&) { return ApiResult::GlossaryNotLoaded; }
ApiResult TesAPIHandlers::openGlossary(const std::string&) { return ApiResult::Done; }
ApiResult TesAPIHandlers::refreshAdvice() { return ApiResult::Done; }
ApiResult TesAPIHandlers::reopenCurrentGlossary() { return ApiResult::Done; }
ApiResult TesAPIHandlers::resetExpanderContext() { return ApiResult::Done; }
ApiResult TesAPIHandlers::restoreTessary() { return ApiResult::Done; }
ApiResult TesAPIHandlers::setStationLines(int) { return ApiResult::Done; }
ApiResult TesAPIHandlers::transferGlossaryEntry(const EntryRequestArgs&) { return ApiResult::GlossaryNotLoaded; }
ApiResult TesAPIHandlers::unlinkFromClient() { return ApiResult::Done; }
ApiResult TesAPIHandlers::viewCurrentGlossary() { return ApiResult::Done; }
ApiResult TesAPIHandlers::viewGlossary(const std::string&) { return ApiResult::Done; }

}  // namespace tes
