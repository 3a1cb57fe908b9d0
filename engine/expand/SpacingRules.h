#pragma once
// Automatic spacing and capitalization: the tests on the context line (the text before the caret,
// without the character being typed), the number of spaces that follow a character, and whether a
// letter typed at the end of the line starts a sentence.
#include <string_view>

#include "settings/TesOptions.h"

namespace tes::engine {

// The run of characters at the end of the line that are not white space (class 9); empty when the
// line ends with white space.
std::string_view lastToken(std::string_view line);
// The run of word characters (class 6 or less) at the end of the line.
std::string_view lastWord(std::string_view line);
// The token contains ":\", ":/", "www", "http", "ftp" or "@".
bool looksLikeAddress(std::string_view token);
// One letter A-Z or a-z.
bool isSingleLetter(std::string_view token);
// "Dr", "Jr", "Mr", "Ms", "al", "cf", "vs", "Mrs", "etc" (case-sensitive).
bool isAbbreviation(std::string_view word);
// Trailing white space aside, the line ends with a period preceded by word characters that hold a
// letter, and those by another period ("e.g.", "i.e.").
bool endsWithDottedAbbreviation(std::string_view line);

// Code 32 or less, or the non-breaking space.
inline bool isBlank(char32_t c) { return c <= 32 || c == 160; }

// Spaces to add after the character c typed or produced at the end of lineBefore; fallback for the
// characters the rule does not name. 0 whenever automatic spacing is not active.
int spacingRule(char32_t c, std::string_view lineBefore, int fallback, const spacingOptionsT& spacing,
                bool spacingActive);

// A letter typed at the end of the line is to be a capital (automatic capitalization being active):
// decided by the last character of the line that is not a space.
bool startsSentence(std::string_view line, const capitalizationOptionsT& capitalization);

}  // namespace tes::engine
