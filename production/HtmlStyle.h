#pragma once
// SetStyle on the HTML side: the fragment wrapped in a SPAN that carries the style, and the same CSS
// properties cleared from the style of every element inside it, so that the new style wins.
#include <string>
#include <string_view>
#include <vector>

#include "production/StyleArguments.h"

namespace tes {

// The fragment unchanged when there is nothing to set.
std::string styleHtmlFragment(std::string_view fragment, const std::vector<cssDeclarationT>& css);

}  // namespace tes
