/*
 * Routes a transformation sub-kind to the matching virtual method. A representation that does not
 * override that method gets the base version, which deactivates it.
 */
#include "production/FormatTransformer.h"

#include "production/KeyDef.h"

namespace tes {

void formatTransformerT::apply(std::uint8_t subKind, const keyArgsT& args, transformServicesT& services) {
    switch (subKind) {
        case subkind::Capitalize: capitalize(args); break;
        case subkind::LowerCase: lowerCase(args); break;
        case subkind::RemoveBlankLines: removeBlankLines(args); break;
        case subkind::RemoveDuplicateLines: removeDuplicateLines(args); break;
        case subkind::RemoveEmptyLines: removeEmptyLines(args); break;
        case subkind::ReplaceAll: replaceAll(args); break;
        case subkind::SetStyle: setStyle(args); break;
        case subkind::SortLines: sortLines(args); break;
        case subkind::SwissKnife: swissKnife(args); break;
        case subkind::TitleCase: titleCase(args); break;
        case subkind::ToggleCase: toggleCase(args); break;
        // Only Translate gets the services: it needs the glossaries and may report a failure.
        case subkind::Translate: translate(args, services); break;
        case subkind::Trim: trim(args); break;
        case subkind::TrimLeft: trimLeft(args); break;
        case subkind::TrimRight: trimRight(args); break;
        case subkind::Uncapitalize: uncapitalize(args); break;
        case subkind::UpperCase: upperCase(args); break;
        // An unknown sub-kind leaves the transformer inactive, so nothing is written back from it.
        default: deactivate(); break;
    }
}

}  // namespace tes
