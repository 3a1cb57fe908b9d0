#pragma once
// Matching of typed text against short forms and words, and the rank of a match. All comparisons are
// on folded characters; texts are program text stepped by characters, so a "&#x...;" reference is
// one character (it never equals a typed byte, since typed words hold word characters only).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tes {
class pairT;
}

namespace tes::engine {

// Match quality: bit 62 - p is set for each position p (0 to 62) of the candidate at which a typed
// character was matched. Higher is better; 0 means unranked.
using rankT = std::uint64_t;

// Every bit set: an entry carried over by a digit, placed after all the others.
inline constexpr rankT carriedRank = ~rankT{0};

// The bit of a match at character position p (none beyond 62).
constexpr rankT rankBit(std::size_t position) { return position <= 62 ? rankT{1} << (62 - position) : 0; }

// The rank of a prefix match of n characters: the n highest bits 62 ... 62 - n + 1.
constexpr rankT prefixRank(std::size_t n) {
    rankT rank = 0;
    for (std::size_t p = 0; p < n && p <= 62; ++p) rank |= rankBit(p);
    return rank;
}

// Ranks compare as signed numbers: every real rank is positive or 0, and "every bit set" (a carried
// entry) counts as unranked, below them all.
constexpr std::int64_t signedRank(rankT rank) { return static_cast<std::int64_t>(rank); }

// How many leading characters of typed equal (folded) the first characters of candidate.
std::size_t commonPrefixLength(std::string_view candidate, std::string_view typed);

// The first n characters of typed (all of them when n exceeds its length) equal the first characters
// of candidate.
bool prefixMatch(std::string_view candidate, std::string_view typed, std::size_t n);
inline bool startsWithFolded(std::string_view candidate, std::string_view typed) {
    return prefixMatch(candidate, typed, typed.size());
}

// Each typed character in turn is searched in candidate from just after the previous match; none
// when candidate runs out first. The rank collects the matched positions.
std::optional<rankT> subsequenceRank(std::string_view candidate, std::string_view typed);

// A word entry's text as the word lists match it: its long form from its letter position (the first
// character whose folded form is its one-character short form).
std::string_view wordText(const pairT& pair);
// A pick row's text as refinement matches it: its display text from its first word character.
std::string_view pickText(const pairT& pair);

// Presence masks: one bit per folded character (letters, digits, hyphen and underscore have a bit of
// their own, other bytes share the rest). A candidate can hold typed as a subsequence only when its
// mask holds every bit of typed's mask.
using charMaskT = std::uint64_t;
charMaskT textMask(std::string_view text);
inline bool maskCovers(charMaskT candidate, charMaskT typed) { return (candidate & typed) == typed; }

// Order masks: one bit (hashed) per ordered pair of characters x before y of the text. A candidate
// can hold typed as a subsequence only when its order mask holds every bit of typed's. Texts longer
// than orderMaskLength characters get every bit.
inline constexpr std::size_t orderMaskLength = 20;
charMaskT orderMask(std::string_view text);

}  // namespace tes::engine
