/*
 * Rewrites previous-version long forms into the current command language. convertOldLongForm
 * chooses by prefix: rich text is wrapped whole, while a "{command}" form loses that prefix and
 * goes through convertOldCommands. Either way except rich text, convertEndMarker then turns a
 * trailing "_" or "|" into commands. convertOldCommands walks the parser's tokens and splices in
 * convertCommand's text only for retired meta commands, copying everything else verbatim.
 */
#include "tools/import/DeDeprecate.h"

#include "base/AsciiCase.h"
#include "production/KeyArgs.h"
#include "production/KeyParse.h"
#include "production/KeySequenceDef.h"
#include "tools/import/TextFormats.h"

namespace tes::import {

namespace {

// The new text of a retired command, or nothing for a token that stays as written.
std::optional<std::string> convertCommand(const keySequenceT& token) {
    // Only a single-item token of the Meta class can be a retired command; anything else is left
    // as written.
    if (token.items.size() != 1 || token.keyClass() != KeyClass::Meta) return std::nullopt;
    const std::string_view name = token.first().name;
    const std::string_view content = token.content();
    const auto is = [&](std::string_view n) { return equalsIgnoreAsciiCase(name, n); };
    if (is("AddGlossaryEntry"))
        return writeCommand("CopySelection") + writeCommand("AddGlossaryEntryDialog", "input = \"text\"");
    if (is("EditSnippet") || is("EditBoilerplate")) {
        const keyArgsT old = keyArgsT::parse(content);
        keyArgsT args;
        // snippetName wins when present; otherwise the old boilerplateName is carried over, so an
        // EditBoilerplate argument survives the rename.
        args.setText("snippetName", old.getText("snippetName", old.getText("boilerplateName")));
        if (old.has("resumeUponOK")) args.setText("resumeUponOK", old.getText("resumeUponOK"));
        return writeCommand("EditSnippet", args.writePretty());
    }
    // An empty string rather than nullopt, so loop commands are removed from the text instead of
    // being kept.
    if (is("PickLoop") || is("PickSnippetLoop")) return std::string();
    if (is("Pick") || is("PickList")) return writeCommand("Pick", content);
    if (is("Boilerplate") || is("Snippet") || is("SnippetLoop")) return writeCommand("Snippet", content);
    if (is("ViewBoilerplateGlossary")) return writeCommand("ViewSnippetGlossary");
    if (is("ViewPickListGlossary")) return writeCommand("ViewPickGlossary");
    if (is("ViewShortsGlossary")) return writeCommand("ViewShieldGlossary");
    return std::nullopt;
}

}  // namespace

std::string convertOldCommands(std::string_view longForm) {
    parserT parser;
    parser.setText(toLfLineBreaks(longForm));
    // Token offsets refer to the parser's LF-converted text, so copying must use that text and not
    // longForm.
    const std::string_view text = parser.text();
    std::string out;
    std::size_t copied = 0;  // text between tokens is copied as it stands
    while (const std::optional<keySequenceT> token = parser.next()) {
        const std::optional<std::string> converted = convertCommand(*token);
        if (!converted) continue;
        out += text.substr(copied, token->tokenStart - copied);
        out += *converted;
        copied = token->tokenEnd;
    }
    out += text.substr(copied);
    return toLfLineBreaks(out);
}

std::string convertEndMarker(std::string longForm) {
    if (longForm.ends_with('_')) {
        longForm.pop_back();
        // After the "_" is removed, an empty text has no last character; '\0' does not end a
        // sentence, so "_" alone becomes only {NoSpacing}.
        const char last = longForm.empty() ? '\0' : longForm.back();
        const bool endsSentence = last == '\t' || last == '\n' || last == '\r' || last == '!' || last == '.' ||
                                  last == ':' || last == '?';
        if (endsSentence) longForm += writeCommand("NoCapitalization");
        longForm += writeCommand("NoSpacing");
    } else if (longForm.ends_with('|')) {
        longForm.pop_back();
        longForm += writeCommand("NoCapitalization");
    }
    return longForm;
}

std::string convertOldLongForm(std::string_view longForm) {
    if (startsWithIgnoringCase(longForm, "{\\rtf")) return writeCommand("PasteRichText", longForm);
    // Nine is the length of "{command}", which is dropped before the commands are converted.
    if (startsWithIgnoringCase(longForm, "{command}")) return convertEndMarker(convertOldCommands(longForm.substr(9)));
    return convertEndMarker(std::string(longForm));
}

}  // namespace tes::import
