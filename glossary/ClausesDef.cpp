/*
 * Finds clause tails in plain-text long forms and keeps them as an index of pointers. clauseTails
 * scans words clause by clause with scanWord and yields a pointer at each word start that still
 * leaves enough text to continue. addClauses appends, inserts or removes these pointers; Insert
 * and Remove binary-search items_, so they need it in clauseLess order, which sort restores after
 * appends. lowerBound searches that same order by a text prefix.
 */
#include "glossary/ClausesDef.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "glossary/Tokenizer.h"

namespace tes {
namespace {

// Only this many leading characters take part in ordering; longer tails that agree this far are
// ordered by address.
constexpr std::size_t comparedLength = 64;
// Words beyond this count in one clause are not stored, though the clause end still advances past
// them.
constexpr std::size_t maxKeptWords = 128;

unsigned char asciiLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

// Stops at the first difference or at a shared NUL. A string that ends first sorts lower, since
// its NUL is below any other byte.
int comparePrefix(const char* a, const char* b, std::size_t limit) {
    for (std::size_t i = 0; i < limit; ++i) {
        const unsigned char ca = asciiLower(a[i]);
        const unsigned char cb = asciiLower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

bool clauseLess(const char* a, const char* b) { return compareClauses(a, b) < 0; }

}  // namespace

// Text ties are broken by address with std::less, which gives a total order on pointers. So 0
// means the same pointer, and equal-text tails from different long forms still have fixed places.
int compareClauses(const char* a, const char* b) {
    if (const int c = comparePrefix(a, b, comparedLength); c != 0) return c;
    if (std::less<const char*>()(a, b)) return -1;
    if (std::less<const char*>()(b, a)) return 1;
    return 0;
}

std::vector<const char*> clauseCollectionT::clauseTails(const char* longForm, const clauseSettingsT& settings) {
    std::vector<const char*> tails;
    if (longForm == nullptr) return tails;
    const std::string_view text(longForm);
    if (!isPlainTextLongForm(text)) return tails;
    // Both settings are kept in range: m within 0 to 128, a negative length read as 0.
    const int m = std::clamp(settings.minWordsBeforeContinue, 0, static_cast<int>(maxKeptWords));
    const std::size_t minLength = static_cast<std::size_t>(std::max(settings.minContinueLength, 0));
    const delimiterSetT noDelimiters;
    std::array<wordSpanT, maxKeptWords> words;

    std::size_t cursor = 0;
    while (cursor < text.size()) {
        const std::size_t clauseStart = cursor;
        std::size_t kept = 0;
        std::size_t clauseEnd = 0;
        while (true) {
            const std::size_t before = cursor;
            const wordScanT scan = scanWord(text, true, cursor, noDelimiters);
            if (!scan.found) {
                // When scanWord neither found a word nor advanced, jumping to the end prevents an
                // endless loop.
                if (cursor == before && cursor < text.size()) cursor = text.size();  // nothing consumed
                break;
            }
            if (kept < maxKeptWords) words[kept++] = scan.span;
            clauseEnd = scan.span.end;
            if (scan.clauseEnd) break;
        }
        // A clause that consumed nothing ends the scan.
        if (cursor == clauseStart) break;
        const auto n = static_cast<int>(kept);
        // A tail starting at word i is kept when the text from word i + m to the clause end is at
        // least minLength long. With five words and m = 2 the candidates start at words 1 to 3.
        // Later tails are shorter, so the first that fails ends the clause.
        for (int i = 1; i <= n - m; ++i) {
            const wordSpanT& next = words[static_cast<std::size_t>(i + m - 1)];  // word i + m (1-based)
            // A word starting past the clause end counts as length 0.
            const std::size_t length = clauseEnd >= next.rawStart ? clauseEnd - next.rawStart + 1 : 0;
            if (length < minLength) break;
            const wordSpanT& first = words[static_cast<std::size_t>(i - 1)];
            tails.push_back(longForm + (first.quoteBalance != 0 ? first.start : first.rawStart));
        }
    }
    return tails;
}

void clauseCollectionT::addClauses(const char* longForm, clauseModeT mode) {
    for (const char* tail : clauseTails(longForm, settings_)) {
        switch (mode) {
        case clauseModeT::Append: items_.push_back(tail); break;
        case clauseModeT::Insert:
            // Insertion at the lower bound keeps items_ sorted, so it needs items_ already in
            // order.
            items_.insert(std::lower_bound(items_.begin(), items_.end(), tail, clauseLess), tail);
            break;
        case clauseModeT::Remove: {
            const auto it = std::lower_bound(items_.begin(), items_.end(), tail, clauseLess);
            // Only the identical pointer is erased; an equal-text tail from another long form sits
            // at a different address and stays.
            if (it != items_.end() && *it == tail) items_.erase(it);
            break;
        }
        }
    }
}

void clauseCollectionT::sort() { std::sort(items_.begin(), items_.end(), clauseLess); }

// Compares at most min(prefix size, 64) characters. An item shorter than the prefix sorts below
// it, and an item agreeing on every compared character counts as not below. The result is the
// first item starting with the prefix, or where one would go. An empty prefix gives 0.
int clauseCollectionT::lowerBound(std::string_view prefix) const {
    const std::size_t limit = std::min(prefix.size(), comparedLength);
    const auto it = std::lower_bound(items_.begin(), items_.end(), prefix, [limit](const char* item, std::string_view key) {
        for (std::size_t i = 0; i < limit; ++i) {
            const unsigned char ca = asciiLower(item[i]);
            const unsigned char cb = asciiLower(key[i]);
            if (ca != cb) return ca < cb;
            if (ca == 0) return false;
        }
        return false;
    });
    return static_cast<int>(it - items_.begin());
}

}  // namespace tes
