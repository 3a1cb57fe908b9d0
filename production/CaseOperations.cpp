/*
 * Carries out the case operations: it finds the first word after the leading separators,
 * capitalizes or lowers that word in place through overwrite, classifies a text's case pattern by
 * counting letters one UTF-16 unit at a time, and applies a pattern to a replacement. Each change
 * writes back as many units as it read, so positions stay where they were.
 */
#include "production/CaseOperations.h"

#include "production/TextClasses.h"
#include "richtext/CaseMap.h"

namespace tes {
namespace {

bool isLetter(char32_t c) { return isUpperChar(c) || isLowerChar(c); }

// The first word after the separators at the start (empty range when there is none).
TextRange firstWord(std::u16string_view text) {
    std::size_t length = 0;
    std::size_t start = 0;
    while (start < text.size() && text::isSeparator(text::charAt(text, start, length))) start += length;
    std::size_t end = start;
    while (end < text.size() && text::isWordChar(text::charAt(text, end, length))) end += length;
    return {start, end};
}

}  // namespace

std::u16string capitalizeWord(std::u16string_view word) {
    std::u16string out = lowerText16(word);
    if (!out.empty()) out[0] = static_cast<char16_t>(upperChar(out[0]));
    return out;
}

void capitalizeText(RichDocument& document) {
    const TextRange word = firstWord(document.text());
    if (!word.empty()) document.overwrite(word.start, capitalizeWord(document.text(word)));
}

void uncapitalizeText(RichDocument& document) {
    const TextRange word = firstWord(document.text());
    // The pattern is judged over the whole text, not only the word. "Hello World" has two
    // capitals, so it counts as Other and is left unchanged.
    if (word.empty() || casePatternOf(document.text()) != casePatternT::Capitalized) return;
    document.overwrite(word.start, lowerText16(document.text(word)));
}

// For example, "Hello" has five letters, one of them upper case and first, so it is Capitalized;
// "HI" is Upper; a lone "A" is Capitalized, since Upper needs more than one letter; "hEllo" is
// Other.
casePatternT casePatternOf(std::u16string_view text) {
    std::size_t letters = 0;
    std::size_t upper = 0;
    bool firstUpper = false;
    for (char16_t unit : text) {
        if (!isLetter(unit)) continue;
        const bool isUpper = isUpperChar(unit);
        if (letters == 0) firstUpper = isUpper;
        ++letters;
        if (isUpper) ++upper;
    }
    if (letters == 0) return casePatternT::Other;
    if (upper == 0) return casePatternT::Lower;
    if (upper == letters && letters > 1) return casePatternT::Upper;
    if (upper == 1 && firstUpper) return casePatternT::Capitalized;
    return casePatternT::Other;
}

std::u16string applyCasePattern(casePatternT pattern, std::u16string_view text) {
    switch (pattern) {
        case casePatternT::Lower: return lowerText16(text);
        case casePatternT::Upper: return upperText16(text);
        case casePatternT::Capitalized: {
            // Only the first letter: the rest of a replacement (a name, a long form) keeps its case.
            std::u16string out(text);
            for (char16_t& unit : out) {
                if (!isLetter(unit)) continue;
                unit = static_cast<char16_t>(upperChar(unit));
                break;
            }
            return out;
        }
        case casePatternT::Other: break;
    }
    return std::u16string(text);
}

}  // namespace tes

