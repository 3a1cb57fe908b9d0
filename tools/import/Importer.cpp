/*
 * Maps a source number, or a command name compared ignoring case, to its entry in a fixed table.
 * makeConverter maps the number to a new converter. The table and makeConverter's switch list the
 * same numbers, with 9 absent from both, and makeConverter returns null for any other number. The
 * file also builds the default target name and the texts of two questions, which use CR LF line
 * breaks.
 */
#include "tools/import/Importer.h"

#include <array>

#include "base/AsciiCase.h"
#include "tools/import/Readers.h"
#include "tools/import/Tes7_importer.h"

namespace tes::import {

namespace {

// The array size must equal the number of entries; both lookups return the first match, so numbers
// and command names must stay distinct.
constexpr std::array<foreignSourceT, 15> sources = {{
    {1, "AutoCorrect File", "autocorrect"},
    {2, "CSV File", "csv"},
    {3, "Dictaphone File", "dictaphone"},
    {4, "DocQScribe File", "docqscribe"},
    {5, "FastFox File", "fastfox"},
    {6, "Flash Forward File", "flashforward"},
    {7, "Formulas File", "formulas"},
    {8, "Tessary 7 Glossary", "tessary7"},
    {10, "PRD+ File", "prd"},
    {11, "QuickCorrect File", "quickcorrect"},
    {12, "QuickKeys File", "quickkeys"},
    {13, "ShortCut File", "shortcut"},
    {14, "ShortHand File", "shorthand"},
    {15, "Smartype File", "smartype"},
    {16, "Text File", "text"},
}};

}  // namespace

std::span<const foreignSourceT> foreignSources() { return sources; }

const foreignSourceT* findForeignSource(int number) {
    for (const foreignSourceT& s : sources)
        if (s.number == number) return &s;
    return nullptr;
}

// Compared ignoring ASCII case, so "TEXT" finds source 16.
const foreignSourceT* findForeignSource(std::string_view commandName) {
    for (const foreignSourceT& s : sources)
        if (equalsIgnoreAsciiCase(s.commandName, commandName)) return &s;
    return nullptr;
}

std::unique_ptr<foreignConverterT> makeConverter(int number, const importEnvironmentT& env) {
    switch (number) {
    case 1: return makeAutocorrectConverter(env);
    case 2: return makeCsvConverter(env);
    case 3: return makeDictaphoneConverter(env);
    case 4: return makeDocQScribeConverter(env);
    case 5: return makeFastFoxConverter(env);
    case 6: return makeFlashForwardConverter(env);
    case 7: return makeFormulasConverter(env);
    case 8: return makeTes7Converter(env);
    case 10: return makePrdConverter(env);
    case 11: return makeQuickCorrectConverter(env);
    case 12: return makeQuickKeysConverter(env);
    case 13: return makeShortCutConverter(env);
    case 14: return makeShortHandConverter(env);
    case 15: return makeSmartypeConverter(env);
    case 16: return makeTextConverter(env);
    default: return nullptr;
    }
}

std::string proposedTargetName(std::string_view sourcePath) {
    // Both slash kinds count as separators, so Windows and POSIX paths both lose their folder.
    const std::size_t slash = sourcePath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? sourcePath : sourcePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension is dropped, and dot > 0 keeps a name that starts with a dot whole:
    // "b/notes.csv" gives "notes.xglo", "x.tar.gz" gives "x.tar.xglo", and "/a/.txt" gives
    // ".txt.xglo".
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name) + ".xglo";
}

std::string importCompletedQuestion(const std::string& targetPath) {
    return "Conversion of the glossary is completed. The converted glossary is the file:\r\n\r\n        " +
           targetPath + "\r\n\r\nDo you want to open it in the Active Glossary List?";
}

std::string replaceGlossaryQuestion(const std::string& fileName) {
    return "The glossary\r\n\r\n        " + fileName +
           "\r\n\r\nexists already. Do you want to replace it with the converted glossary? A backup copy of it "
           "is kept (.bak).";
}

}  // namespace tes::import
