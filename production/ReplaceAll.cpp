/*
 * Walks the search text through the document, copying each stretch between matches from the source
 * with its formats through a document builder, then adding the replacement: plain text in the
 * format at the match start, or the formatted document, recased to the matched text's pattern when
 * asked.
 */
#include "production/ReplaceAll.h"

#include "production/CaseOperations.h"
#include "production/DocumentBuilder.h"
#include "production/TextClasses.h"
#include "richtext/CaseMap.h"

namespace tes {
namespace {

// A whole word has no word character just before its start or at its end; the edges of the text
// count as boundaries.
bool isWholeWord(std::u16string_view text, TextRange found) {
    std::size_t length = 0;
    if (found.start > 0 && text::isWordChar(text::charBefore(text, found.start, length))) return false;
    if (found.end < text.size() && text::isWordChar(text::charAt(text, found.end, length))) return false;
    return true;
}

}  // namespace

RichDocument replaceAll(const RichDocument& document, const replaceOptionsT& options) {
    if (options.findWhat.empty()) return document;
    // Case folding maps unit to unit, so positions in the folded text are positions in the document.
    const std::u16string folded = options.matchCase ? std::u16string() : lowerText16(document.text());
    const std::u16string foldedFind = options.matchCase ? std::u16string() : lowerText16(options.findWhat);
    const std::u16string_view haystack = options.matchCase ? std::u16string_view(document.text()) : folded;
    const std::u16string_view needle = options.matchCase ? std::u16string_view(options.findWhat) : foldedFind;

    documentBuilderT out(document);
    std::size_t copied = 0;
    std::size_t pos = 0;
    bool replaced = false;
    while ((pos = haystack.find(needle, pos)) != std::u16string_view::npos) {
        const TextRange found{pos, pos + needle.size()};
        // Moving on one unit lets a match start inside the rejected one: in "concat cat", "cat" at
        // 3 fails and the search resumes at 4, finding 7.
        if (options.wholeWord && !isWholeWord(document.text(), found)) {
            ++pos;
            continue;
        }
        out.copy({copied, found.start});
        const casePatternT pattern =
            options.preserveCase ? casePatternOf(document.text(found)) : casePatternT::Other;
        if (options.formattedReplacement) {
            RichDocument replacement = *options.formattedReplacement;
            if (pattern != casePatternT::Other) replacement.overwrite(0, applyCasePattern(pattern, replacement.text()));
            out.add(replacement);
        } else {
            out.add(applyCasePattern(pattern, options.replaceWith), found.start);
        }
        // Resuming at the match end keeps matches from overlapping.
        copied = pos = found.end;
        replaced = true;
    }
    if (!replaced) return document;
    out.copy({copied, document.length()});
    return out.take();
}

}  // namespace tes
