#pragma once
// The line transformations of the text side: lines end at CR or VT, and on rich text each line keeps
// its formats wherever it goes. A line end at the very end of the text stays there.
#include <string>
#include <string_view>

#include "richtext/RichDocument.h"

namespace tes {

RichDocument removeBlankLines(const RichDocument& document);      // empty after trimming
RichDocument removeEmptyLines(const RichDocument& document);      // exactly empty
RichDocument removeDuplicateLines(const RichDocument& document);  // first of each, compared without case

struct sortOptionsT {
    bool ascending = true;
    bool caseSensitive = true;
    bool removeDuplicates = false;  // lines equal under the case rule kept once (the first)
};
// Stable sort with the collation of the sort locale.
RichDocument sortLines(const RichDocument& document, const sortOptionsT& options);

// The locale whose collation orders sorted lines: the user's (from the environment) unless set; a
// name the system does not know falls back to code point order. Tests fix it; "" restores the user's.
void setSortLocale(std::string_view name);

}  // namespace tes
