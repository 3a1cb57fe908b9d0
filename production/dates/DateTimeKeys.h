#pragma once
// What a run of keys produces when its date and time tokens are resolved in order against a fresh
// register: the preview of the custom date-time editor and the values its menus show.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "production/dates/DateTimeTokens.h"

namespace tes::dates {

// One token of the keys and the text it produced (byte offsets of program text).
struct producedPieceT {
    std::size_t keysStart = 0, keysEnd = 0;
    std::size_t textStart = 0, textEnd = 0;
};

struct producedTextT {
    std::string text;
    std::vector<producedPieceT> pieces;  // in keys order
};

// The register is reset first. Date and time tokens give their text (register tokens none); every
// other token (text, line breaks, other commands) stands as written.
producedTextT produceDateTimeKeys(std::string_view keys, DateTimeTokens& tokens);

}  // namespace tes::dates
