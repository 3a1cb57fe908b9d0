#pragma once
// Values put into long forms (variables, picked paths, dates) stay what they are: text. A value is
// never read as keys or commands, whatever it holds ("{Enter}", "<", "{/String}"), and a value put
// into a command's argument cannot end its quotes or the command.
#include <string>
#include <string_view>

#include "production/KeySequenceDef.h"

namespace tes {
class glossaryT;
class pairT;
}  // namespace tes

namespace tes::engine {

// The value with the marks that open and close tokens ("{", "}", "<", ">") written as character
// references: typed, they are the same characters; parsed, they are plain text.
std::string asPlainText(std::string_view value);

// References resolved in text that is typed: every value as plain text.
std::string resolveInText(std::string_view text, const VariableLookup& lookup);
// References resolved in a command's content. When the content is an argument list, each argument
// value gets its references resolved and the list is written back (its values escaped as arguments);
// any other content is text.
std::string resolveInContent(std::string_view content, const VariableLookup& lookup);

// The text without the spaces, tabs and line breaks around it (names in command contents).
std::string_view trimmed(std::string_view text);

// The first entry of the glossary (all its include files) with that short form; null when none.
const pairT* findByShortForm(const glossaryT* glossary, std::string_view shortForm);
// The lookup of "$(name)": the long forms of the variable glossary's entries.
VariableLookup variableLookup(const glossaryT* variables);

}  // namespace tes::engine
