#pragma once
// Title case in the usual editorial styles. Words are runs of letters and digits; an apostrophe
// between two of them belongs to the word ("don't" stays one word and becomes "Don't").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/RichDocument.h"

namespace tes {

enum class titleCaseStyleT { START, AP, APA, CHICAGO, NYT, WIKIPEDIA };

// The style of the titleCaseStyle argument, compared without case; anything else is CHICAGO.
titleCaseStyleT parseTitleCaseStyle(std::string_view name);

// A word of the text: its text (after the expert's decision) and its place in the text.
struct wordBufferT {
    std::u16string text;
    std::size_t start = 0;
    std::size_t end = 0;
};

class titleCaseExpertT {
public:
    explicit titleCaseExpertT(titleCaseStyleT style) : style_(style) {}

    // The words of the text in their title case.
    std::vector<wordBufferT> words(std::u16string_view text) const;
    // Title case of the whole document; formats stay (case maps one unit to one).
    void apply(RichDocument& document) const;

private:
    std::u16string titleCaseOf(std::u16string_view word, bool firstOrLast) const;

    titleCaseStyleT style_;
};

}  // namespace tes
