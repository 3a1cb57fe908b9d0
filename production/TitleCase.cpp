/*
 * Puts words into title case following an editorial style. words finds the words, joining
 * apostrophes, and decides each one with titleCaseOf; apply writes each result over its word in
 * the document. The first and last words, and every word in START style, are capitalized, or kept
 * as written when all in upper case. Other words may be lowered or capitalized by the style's
 * lists, which are matched on an ASCII lower-case key.
 */
#include "production/TitleCase.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/AsciiCase.h"
#include "production/CaseOperations.h"
#include "production/TextClasses.h"
#include "richtext/CaseMap.h"

namespace tes {
namespace {

// Keep returns the word exactly as written.
enum class wordRuleT { Capitalize, Lower, Keep };

// A linear search: each list is short.
template <std::size_t N>
bool isOneOf(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

constexpr std::string_view kArticles[] = {"a", "an", "the"};
constexpr std::string_view kConjunctions[] = {"and", "but", "for", "nor", "or", "so", "yet"};
// Words capitalized in Chicago style although they appear in the conjunction list; styleRule
// checks them before that list.
constexpr std::string_view kChicagoCapitalized[] = {"so", "yet"};
// NYT exceptions: for example "nor" is a conjunction and "up" a two-letter preposition, but both
// are capitalized, because this list is checked before the generic lists.
constexpr std::string_view kNytCapitalized[] = {"bar", "mid", "nor", "off", "out", "per", "pro",
                                                              "qua", "re",  "so",  "til", "up",  "yet"};
// Prepositions: Chicago lowers them all, and the other styles decide by length (see styleRule).
// "but" and "for" are also conjunctions, so they are lowered before this list is reached.
constexpr std::string_view kPrepositions[] = {
    "as", "at", "by", "en", "in", "of", "on", "re", "to", "up", "vs", "bar", "but", "for", "off", "out", "per",
    "pro", "qua", "via", "vs.", "amid", "anti", "atop", "down", "from", "into", "less", "like", "near", "next",
    "onto", "over", "past", "plus", "sans", "save", "than", "thru", "till", "unto", "upon", "with", "about",
    "above", "after", "along", "among", "below", "circa", "given", "minus", "round", "since", "times", "under",
    "until", "aboard", "absent", "across", "amidst", "around", "aslant", "before", "behind", "beside", "beyond",
    "during", "except", "inside", "toward", "unlike", "versus", "within", "against", "amongst", "astride",
    "beneath", "besides", "between", "betwixt", "despite", "failing", "outside", "pending", "through",
    "towards", "without", "opposite", "touching", "according", "alongside", "excepting", "excluding",
    "following", "including", "regarding", "concerning", "respecting", "throughout", "underneath",
    "considering", "notwithstanding"};

// The word in lower case as ASCII; none when it holds any other character (no list word does).
std::optional<std::string> asciiKey(std::u16string_view word) {
    std::string key;
    key.reserve(word.size());
    for (char16_t unit : word) {
        // Any unit of 0x80 or above gives no key, so such a word keeps its default rule
        // (Capitalize, or Keep for an acronym).
        if (unit >= 0x80) return std::nullopt;
        const char c = static_cast<char>(unit);
        key.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

std::optional<wordRuleT> styleRule(titleCaseStyleT style, std::string_view key) {
    // Style exceptions must come before the generic lists; otherwise "so" would be lowered as a
    // conjunction in Chicago style.
    if (style == titleCaseStyleT::CHICAGO && isOneOf(kChicagoCapitalized, key)) return wordRuleT::Capitalize;
    if (style == titleCaseStyleT::NYT) {
        if (key == "if") return wordRuleT::Lower;
        if (isOneOf(kNytCapitalized, key)) return wordRuleT::Capitalize;
    }
    // Only START never reaches this point (titleCaseOf skips it), so the default branch below
    // covers AP, APA and NYT.
    if (isOneOf(kArticles, key) || isOneOf(kConjunctions, key)) return wordRuleT::Lower;
    if (isOneOf(kPrepositions, key)) {
        switch (style) {
            case titleCaseStyleT::CHICAGO: return wordRuleT::Lower;
            // Wikipedia lowers prepositions of up to four letters: "with" is lowered, "about" is
            // capitalized. The default branch lowers only up to three, so "with" is capitalized
            // there.
            case titleCaseStyleT::WIKIPEDIA: return key.size() < 5 ? wordRuleT::Lower : wordRuleT::Capitalize;
            default: return key.size() < 4 ? wordRuleT::Lower : wordRuleT::Capitalize;
        }
    }
    // An unlisted word keeps the rule the caller chose.
    return std::nullopt;
}

}  // namespace

titleCaseStyleT parseTitleCaseStyle(std::string_view name) {
    constexpr std::pair<std::string_view, titleCaseStyleT> kNames[] = {
        {"start", titleCaseStyleT::START}, {"ap", titleCaseStyleT::AP},   {"apa", titleCaseStyleT::APA},
        {"chicago", titleCaseStyleT::CHICAGO}, {"nyt", titleCaseStyleT::NYT}, {"wikipedia", titleCaseStyleT::WIKIPEDIA}};
    for (const auto& [text, style] : kNames)
        if (equalsIgnoreAsciiCase(name, text)) return style;
    // An empty or unknown name falls back to CHICAGO.
    return titleCaseStyleT::CHICAGO;
}

std::u16string titleCaseExpertT::titleCaseOf(std::u16string_view word, bool firstOrLast) const {
    // A word entirely in upper case (NASA) is an acronym: it is left as it is unless a rule says
    // otherwise.
    const bool acronym = casePatternOf(word) == casePatternT::Upper;
    wordRuleT rule = acronym ? wordRuleT::Keep : wordRuleT::Capitalize;
    // A listed rule overrides the acronym rule: "THE" in mid-title becomes "the".
    if (!firstOrLast && style_ != titleCaseStyleT::START) {
        if (const std::optional<std::string> key = asciiKey(word))
            if (const std::optional<wordRuleT> listed = styleRule(style_, *key)) rule = *listed;
    }
    switch (rule) {
        case wordRuleT::Lower: return lowerText16(word);
        case wordRuleT::Capitalize: return capitalizeWord(word);
        case wordRuleT::Keep: break;
    }
    return std::u16string(word);
}

std::vector<wordBufferT> titleCaseExpertT::words(std::u16string_view text) const {
    // Every range comes from the unchanged text, so each word's position refers to the text as it
    // was.
    const std::vector<TextRange> ranges = text::findWords(text, true);
    std::vector<wordBufferT> words;
    words.reserve(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const TextRange r = ranges[i];
        // A single word is both first and last; a word counts as last when it is the last range
        // found.
        words.push_back({titleCaseOf(text.substr(r.start, r.length()), i == 0 || i + 1 == ranges.size()), r.start,
                         r.end});
    }
    return words;
}

void titleCaseExpertT::apply(RichDocument& document) const {
    // The positions come from the text before any overwrite, so this loop needs each new word to
    // have the same length as the old one.
    for (const wordBufferT& word : words(document.text())) document.overwrite(word.start, word.text);
}

}  // namespace tes
