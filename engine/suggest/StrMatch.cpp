/*
 * Matches typed words against entry texts in folded form. Each candidate character is folded
 * through the fold table, except a numeric reference starting with "&", which counts as one
 * character folding to 0 and so equals no typed byte. On this walk sit the common-prefix length,
 * the subsequence rank (one bit per candidate character position a typed character took) and two
 * masks, one of folded characters present and one of character pairs in order, which searches
 * compare to pass over entries without walking their text.
 */
#include "engine/suggest/StrMatch.h"

#include <array>

#include "base/Case.h"
#include "base/Text.h"
#include "glossary/PairDef.h"

namespace tes::engine {
namespace {

// Folded value of a reference character: no typed byte folds to 0.
constexpr unsigned char referenceChar = 0;

// Folds the character at pos and returns its length in bytes.
inline std::size_t foldedCharAt(const ByteTable& fold, std::string_view text, std::size_t pos, unsigned char& out) {
    const char c = text[pos];
    // A "&" is read as a whole reference only when parseNumericRef accepts one there; otherwise it
    // folds as a plain byte.
    if (c == '&') {
        if (const auto ref = parseNumericRef(text, pos)) {
            out = referenceChar;
            return ref->length;
        }
    }
    out = fold[static_cast<unsigned char>(c)];
    return 1;
}

// Letters take bits 0–25, digits 26–35, "-" 36 and "_" 37; every other byte shares one of bits
// 38–63 by b % 26, so unrelated bytes may set the same bit and the mask can only let extra entries
// through.
std::array<charMaskT, 256> makeMaskBits() {
    std::array<charMaskT, 256> bits{};
    for (int b = 0; b < 256; ++b) {
        int bit;
        if (b >= 'a' && b <= 'z')
            bit = b - 'a';
        else if (b >= '0' && b <= '9')
            bit = 26 + (b - '0');
        else if (b == '-')
            bit = 36;
        else if (b == '_')
            bit = 37;
        else
            bit = 38 + b % 26;
        bits[static_cast<std::size_t>(b)] = charMaskT{1} << bit;
    }
    return bits;
}

const std::array<charMaskT, 256>& maskBits() {
    static const std::array<charMaskT, 256> bits = makeMaskBits();
    return bits;
}

}  // namespace

namespace {

// Common prefix, looking at no more than limit typed characters.
std::size_t commonPrefix(std::string_view candidate, std::string_view typed, std::size_t limit) {
    if (limit > typed.size()) limit = typed.size();
    const ByteTable& fold = foldTable();
    std::size_t pos = 0;
    std::size_t i = 0;
    // i counts typed characters and pos candidate bytes: a reference moves pos by its length but i
    // by one.
    for (; i < limit && pos < candidate.size(); ++i) {
        unsigned char c;
        pos += foldedCharAt(fold, candidate, pos, c);
        // A reference folds to 0, so it ends the common prefix.
        if (c != fold[static_cast<unsigned char>(typed[i])]) break;
    }
    return i;
}

}  // namespace

std::size_t commonPrefixLength(std::string_view candidate, std::string_view typed) {
    return commonPrefix(candidate, typed, typed.size());
}

bool prefixMatch(std::string_view candidate, std::string_view typed, std::size_t n) {
    if (n > typed.size()) n = typed.size();
    return commonPrefix(candidate, typed, n) == n;
}

// Example: candidate "abc", typed "ac": "a" at 0 sets bit 0, "b" is passed, "c" at 2 sets bit 2.
// None when the candidate runs out first.
std::optional<rankT> subsequenceRank(std::string_view candidate, std::string_view typed) {
    const ByteTable& fold = foldTable();
    rankT rank = 0;
    std::size_t pos = 0;
    std::size_t position = 0;  // in characters
    for (const char t : typed) {
        const unsigned char want = fold[static_cast<unsigned char>(t)];
        for (;;) {
            if (pos >= candidate.size()) return std::nullopt;
            unsigned char c;
            pos += foldedCharAt(fold, candidate, pos, c);
            // Positions count characters, so a reference moves later bits by one, not by its byte
            // length.
            const std::size_t here = position++;
            if (c == want) {
                rank |= rankBit(here);
                break;
            }
        }
    }
    return rank;
}

std::string_view wordText(const pairT& pair) {
    const std::string_view longForm = pair.longView();
    const std::size_t start = pair.letterPosition();
    // A start past the end gives an empty view rather than a throwing substr.
    return start < longForm.size() ? longForm.substr(start) : std::string_view();
}

std::string_view pickText(const pairT& pair) {
    const char* text = pair.displayText();
    if (text == nullptr) return {};
    const std::string_view view(text);
    const std::size_t start = pair.wordTextStart();
    return start < view.size() ? view.substr(start) : std::string_view();
}

charMaskT textMask(std::string_view text) {
    const ByteTable& fold = foldTable();
    const auto& bits = maskBits();
    charMaskT mask = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        unsigned char c;
        pos += foldedCharAt(fold, text, pos, c);
        if (c != referenceChar) mask |= bits[c];
    }
    return mask;
}

charMaskT orderMask(std::string_view text) {
    const ByteTable& fold = foldTable();
    unsigned char chars[orderMaskLength];
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        unsigned char c;
        pos += foldedCharAt(fold, text, pos, c);
        if (c == referenceChar) continue;
        // A text longer than orderMaskLength characters gets every bit, so it passes any order
        // test.
        if (count == orderMaskLength) return ~charMaskT{0};
        chars[count++] = c;
    }
    charMaskT mask = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) {
            // Each pair with i before j lands on one of 64 bits by the hash's top six bits; the
            // two multipliers differ, so a pair and its reverse usually land apart.
            const std::uint32_t h = (std::uint32_t{chars[i]} * 0x9E3779B1u) ^ (std::uint32_t{chars[j]} * 0x85EBCA77u);
            mask |= charMaskT{1} << (h >> 26);
        }
    return mask;
}

}  // namespace tes::engine
