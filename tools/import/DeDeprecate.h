#pragma once
// The previous version's long forms in today's command language: its retired commands become their
// successors, and the end markers "_" and "|" become commands.
#include <string>
#include <string_view>

namespace tes::import {

// Old commands converted: AddGlossaryEntry, EditBoilerplate, Pick/PickList, Boilerplate, Snippet
// loops, the old view commands; every other token is copied. Line breaks become LF.
std::string convertOldCommands(std::string_view longForm);

// A final "_" becomes {NoSpacing} (after {NoCapitalization} when the text then ends a sentence or a
// line); a final "|" becomes {NoCapitalization}.
std::string convertEndMarker(std::string longForm);

// An old long form as a new one: rich text wrapped for pasting, "{command}" forms with their commands
// converted, and the end markers.
std::string convertOldLongForm(std::string_view longForm);

}  // namespace tes::import
