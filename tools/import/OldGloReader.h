#pragma once
// The previous version's glossary files (.glo): sections of entry lines "short [display] long", with
// include lines that pull in other .glo files.
#include <string>

#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryEnv.h"

namespace tes::import {

// Includes deeper than this are not followed (a chain of files each including the next).
inline constexpr int maxOldIncludeDepth = 32;

// Reads the file at level 0 with its includes into the glossary (whose type decides how short forms
// are normalized), silently: missing or unreadable files are left out, but a missing file of level 0
// or 1 keeps its place in the include list. Entries are appended in file order with the index of the
// file they come from; long forms are converted to today's command language. An include naming the
// singles file is left out.
void readOldGlossary(glossaryT& glossary, const std::string& fileName, const std::string& singlesFile,
                     const glossaryColorsT& colors);

// One entry line, the short form folded; nothing when the line is not an entry.
struct oldEntryT {
    std::string shortForm;
    std::string displayForm;
    std::string longForm;  // as written, "¶" made a line feed
};
std::optional<oldEntryT> parseOldEntryLine(std::string_view line);

}  // namespace tes::import
