#pragma once
// Reading glossary files (.xglo) with their include hierarchy.
#include <string_view>

#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryEnv.h"

namespace tes {

// Reads the glossary's file (its fileName) with every include into the glossary, sorts the entries,
// removes duplicates unless the file is trusted, and builds the clause index of a words-and-phrases
// glossary when continuations are suggested. Errors are shown through the context's prompt.
//
// The file is read into a fresh object whose content replaces the glossary's only when the load
// succeeds. When it fails or the user aborts it, the glossary keeps its previous content and is
// marked loadFailed, so that no save writes a partial glossary over the file.
bool loadGlossary(glossaryT& glossary, const glossaryContextT& context);
// The same for a glossary that is open already (clear, then load).
inline bool reloadGlossary(glossaryT& glossary, const glossaryContextT& context) {
    return loadGlossary(glossary, context);
}

// Reads glossary text as if it were the glossary's file (fuzzing and tests). Includes are read from
// the file system.
bool loadGlossaryFromText(glossaryT& glossary, std::string_view text, const glossaryContextT& context);

// The long-form prefix rules of checked lines: "{command}" is dropped, a long form starting with
// "{\rtf" is wrapped into a rich-text paste command with its line breaks turned into LF.
std::string applyLongFormPrefixRules(std::string_view longForm);

}  // namespace tes
