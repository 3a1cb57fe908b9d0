#pragma once
// Replace-all on the text side.
#include <optional>
#include <string>

#include "richtext/RichDocument.h"

namespace tes {

struct replaceOptionsT {
    std::u16string findWhat;     // line ends as paragraph marks (CR)
    std::u16string replaceWith;  // the same
    bool wholeWord = false;
    bool matchCase = false;
    bool preserveCase = false;
    // The replacement with its own formats; none: replaceWith in the format of the found text.
    std::optional<RichDocument> formattedReplacement;
};

// Replaces every occurrence of findWhat, searched from the start of the text, occurrences not
// overlapping. An empty findWhat finds nothing.
RichDocument replaceAll(const RichDocument& document, const replaceOptionsT& options);

}  // namespace tes
