/*
 * Implements the spacing and capitalization tests on the text before the caret. spacingRule and
 * startsSentence both read the last token or word of that line, which they get from backward scans
 * over character classes. Both skip spacing or capitals for address-like tokens and for known or
 * dotted abbreviations.
 */
#include "engine/expand/SpacingRules.h"

#include <array>

#include "base/CharClass.h"

namespace tes::engine {

namespace {

bool isWhite(char c) { return charClass(c) == charclass::Space; }
// This relies on the class order: every class numbered at or below Accented counts as a letter.
bool isLetter(char c) { return charClass(c) <= charclass::Accented; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::string_view lastToken(std::string_view line) {
    std::size_t start = line.size();
    while (start > 0 && !isWhite(line[start - 1])) --start;
    return line.substr(start);
}

std::string_view lastWord(std::string_view line) {
    std::size_t start = line.size();
    while (start > 0 && isWordChar(line[start - 1])) --start;
    return line.substr(start);
}

bool looksLikeAddress(std::string_view token) {
    return contains(token, ":\\") || contains(token, ":/") || contains(token, "www") || contains(token, "http") ||
           contains(token, "ftp") || contains(token, "@");
}

bool isSingleLetter(std::string_view token) {
    return token.size() == 1 && ((token[0] >= 'A' && token[0] <= 'Z') || (token[0] >= 'a' && token[0] <= 'z'));
}

bool isAbbreviation(std::string_view word) {
    static constexpr std::array<std::string_view, 7> twoLetters{"Dr", "Jr", "Mr", "Ms", "al", "cf", "vs"};
    static constexpr std::array<std::string_view, 2> threeLetters{"Mrs", "etc"};
    if (word.size() == 2) {
        for (std::string_view a : twoLetters)
            if (word == a) return true;
    } else if (word.size() == 3) {
        for (std::string_view a : threeLetters)
            if (word == a) return true;
    }
    return false;
}

bool endsWithDottedAbbreviation(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && isWhite(line[end - 1])) --end;
    // Only white space is trimmed, so "e.g.," fails here because the comma is the last character.
    if (end == 0 || line[end - 1] != '.') return false;
    std::size_t start = end - 1;
    bool letter = false;
    // For "e.g. " the trim leaves end at 4 and the period sits at 3. The scan passes 'g' to start
    // 2, finds '.' at 1, and so succeeds.
    while (start > 0 && isWordChar(line[start - 1])) {
        letter = letter || isLetter(line[start - 1]);
        --start;
    }
    // start < end - 1 demands at least one word character between the periods, and start > 0
    // demands a character before them, which must itself be a period.
    return start < end - 1 && letter && start > 0 && line[start - 1] == '.';
}

int spacingRule(char32_t c, std::string_view lineBefore, int fallback, const spacingOptionsT& spacing,
                bool spacingActive) {
    // Blank characters never get spaces, whatever the fallback.
    if (!spacingActive || isBlank(c)) return 0;
    switch (c) {
        case '!':
            return spacing.spacesAfterExclam;
        case ',':
            return spacing.spacesAfterComma;
        case '.': {
            const std::string_view token = lastToken(lineBefore);
            if (looksLikeAddress(token)) return 0;
            if (isSingleLetter(token) || isAbbreviation(lastWord(lineBefore))) return 1;
            return spacing.spacesAfterDot;
        }
        case ':':
            return looksLikeAddress(lastToken(lineBefore)) ? 0 : spacing.spacesAfterColon;
        case ';':
            return spacing.spacesAfterSemi;
        case '?':
            return spacing.spacesAfterQuestion;
        default:
            return fallback;
    }
}

bool startsSentence(std::string_view line, const capitalizationOptionsT& capitalization) {
    // Only plain spaces are skipped, so a trailing tab, newline or return decides the case itself.
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) return false;
    switch (line[last]) {
        case '\t':
            return capitalization.capsAfterTab;
        case '\n':
        case '\r':
            return capitalization.capsAfterEnter;
        case '!':
        case '?':
            return true;
        case '.':
            // The " cf. " and " vs. " tests match only that exact ending, with one space on each
            // side.
            return !line.ends_with(" cf. ") && !line.ends_with(" vs. ") && !endsWithDottedAbbreviation(line) &&
                   !looksLikeAddress(lastToken(line));
        case ':':
            return capitalization.capsAfterColon;
        default:
            return false;
    }
}

}  // namespace tes::engine
