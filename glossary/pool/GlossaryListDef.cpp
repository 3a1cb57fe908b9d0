/*
 * Display names of glossary files and their comparison without regard to case.
 */
#include "glossary/pool/GlossaryListDef.h"

namespace tes {

// "Glossary/drug names.xglo" gives "Drug names"; only an ASCII lower-case first letter is raised.
std::string glossaryDisplayName(std::string_view fileName) {
    std::string name(fileName);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // A dot at position 0, as in ".xglo", is kept, so such a name does not become empty.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Both names are lowered before comparing, so "drug Names" matches "Drug names".
bool sameDisplayName(std::string_view a, std::string_view b) { return lowerText(a) == lowerText(b); }

}  // namespace tes
