#pragma once
// Case changes of the text side beyond whole-text lower, upper and toggle case: capitalizing words,
// and the case pattern of a text that replace-all and translate carry over to their replacement.
// Case maps one UTF-16 unit to one (richtext/CaseMap.h), so positions and formats stay where they are;
// characters above U+FFFF keep their case.
#include <string>
#include <string_view>

#include "richtext/RichDocument.h"

namespace tes {

// The first character upper case, the rest lower case.
std::u16string capitalizeWord(std::u16string_view word);

// Capitalize: after the separators at the start of the text, the first word capitalized.
void capitalizeText(RichDocument& document);
// Uncapitalize: when the text is capitalized (its first letter upper case and every other letter
// lower case), its first word to lower case.
void uncapitalizeText(RichDocument& document);

enum class casePatternT {
    Other,        // no letters, or mixed case
    Lower,        // every letter lower case
    Upper,        // every letter upper case, more than one letter
    Capitalized,  // the first letter upper case, the others lower case
};
casePatternT casePatternOf(std::u16string_view text);
// The text with the pattern applied: Capitalized makes only its first letter upper case; Other
// leaves it as it is.
std::u16string applyCasePattern(casePatternT pattern, std::u16string_view text);

}  // namespace tes
