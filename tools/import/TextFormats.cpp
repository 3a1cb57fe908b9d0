/*
 * Trimming, a prefix test and a replace-all used by the line-based readers. Both comparisons
 * ignore ASCII case only.
 */
#include "tools/import/TextFormats.h"

#include "base/AsciiCase.h"

namespace tes::import {

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // find_last_not_of cannot return npos here, since a non-blank character was found above.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::string replaceAllIgnoringCase(std::string_view text, std::string_view pattern, std::string_view replacement) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // An empty pattern copies the text unchanged. Matches do not overlap, because scanning
        // resumes after each one: "aAa" with pattern "aa" gives the replacement followed by "a".
        if (!pattern.empty() && i + pattern.size() <= text.size() &&
            equalsIgnoreAsciiCase(text.substr(i, pattern.size()), pattern)) {
            out.append(replacement);
            i += pattern.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

}  // namespace tes::import
