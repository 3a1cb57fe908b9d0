/*
 * Prepares the enrichment of a glossary from clipboard text. enrichSettings reads the filter
 * values from the command arguments, and enrichProblem says whether the target and the text can be
 * used. clipboardTextFileT writes the text to a temporary file that is removed along with the
 * object.
 */
#include "tools/compiler/Enrich.h"

#include <filesystem>

#include "base/Text.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryIO.h"
#include "production/KeyArgs.h"

namespace tes::compiler {

compilationSettingsT enrichSettings(std::string_view arguments) {
    // The panel's defaults, the same for the command (they once differed in word length).
    const compilationSettingsT d = tessaryOptionsT{}.compilationClipboard;
    const keyArgsT args = keyArgsT::parse(arguments);
    // The braces fill the settings in the order of compilationSettingsT's members, each key
    // falling back to the panel's value.
    return {args.getInt("minFrequencyWords", d.minWordsFrequency),   args.getInt("minLenWords", d.minWordsLength),
            args.getInt("maxLenWords", d.maxWordsLength),            args.getInt("maxAllowedCharKind", d.maxAllowedCharKind),
            args.getInt("minFrequencyPhrases", d.minPhrasesFrequency), args.getInt("minLenPhrases", d.minPhrasesLength),
            args.getInt("maxLenPhrases", d.maxPhrasesLength)};
}

std::optional<enrichProblemT> enrichProblem(const std::string& targetFile, std::string_view clipboardText) {
    const glossaryT target(targetFile);
    // The checks run in this order, so a read-only target is reported even when the clipboard is
    // empty.
    if (target.isReadOnly())
        return enrichProblemT{"Invalid Glossary Maintenance",
                              "The glossary " + target.displayName() + " is read-only and cannot be edited."};
    if (const glossaryTypeT type = peekGlossaryType(targetFile); type != glossaryTypeT::W_N_P_GLOSSARY_TYPE)
        return enrichProblemT{"Invalid Glossary Maintenance",
                              "Target glossary " + target.displayName() + " is of type " +
                                  std::string(glossaryTypeName(type)) +
                                  ".\r\n\r\nEnrich is not supported for this type of glossary."};
    // Text made only of ASCII white space counts as no text.
    if (trimAsciiSpace(clipboardText).empty())
        return enrichProblemT{"Missing Compilation Input", "You need to copy some text to the clipboard."};
    return std::nullopt;
}

clipboardTextFileT::clipboardTextFileT(const std::string& tempFolder, std::string_view text)
    : path_(tempFolder + "/clipboardText.txt") {
    std::error_code ignored;
    // A failure to create the folder is ignored here; it then shows as a failed write.
    std::filesystem::create_directories(toUtf8(tempFolder), ignored);
    // written_ is true when writeFileAtomically returns an empty string.
    written_ = writeFileAtomically(path_, toUtf8(text)).empty();
}

clipboardTextFileT::~clipboardTextFileT() {
    std::error_code ignored;
    // Removal errors are ignored, so a file that was never written costs nothing.
    std::filesystem::remove(toUtf8(path_), ignored);
}

}  // namespace tes::compiler
