#pragma once
// The searches that fill the suggestion lists from the glossaries: singles, words and phrases, and
// the refinement of a list when the typed word grows. Searches start from a binary-search lower bound
// in the glossary's sorted entries and stop at the end of the matching run; the subsequence steps go
// over the run in order of promise (the candidates sharing the longest prefix with the typed word
// first), through a table kept per glossary (searchIndexT), so that most entries are passed over
// without touching their strings and the search ends as soon as no remaining candidate could enter a
// full list. The lists come out as a plain pass over the run in glossary order would leave them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/suggest/ExpansionListDef.h"
#include "engine/suggest/StrMatch.h"

namespace tes {
class glossaryT;
}

namespace tes::engine {

// What the subsequence steps read of each entry without touching its strings, by position in the
// glossary's collection. The key text is the word text for a word (one-character short form) and the
// short form for a phrase: its presence and order masks, its first 8 folded bytes and its length in bytes (with
// a mark when it holds a "&", which may start a reference); and what a row made of it needs, so that
// rows are made without reading the entry either. Built on first use and rebuilt when the
// collection's size or storage changed; forget() drops it when the glossary changes in place.
struct searchTableT {
    static constexpr std::uint16_t hasAmpersand = 0x8000;
    static constexpr std::uint16_t sizeMask = 0x7FFF;  // longer texts count as 0x7FFF bytes

    std::vector<charMaskT> masks;
    std::vector<charMaskT> orders;  // order masks
    std::vector<std::uint64_t> heads;
    std::vector<std::uint16_t> sizes;
    std::vector<std::uint64_t> hashes;  // of the three forms (hashPairForms)
    std::vector<std::uint8_t> kinds;    // the row kind of a phrase: phrase or shield phrase
};

class searchIndexT {
public:
    const searchTableT& tableFor(const glossaryT& glossary);
    void forget(const glossaryT* glossary);
    void clear() { cache_.clear(); }

private:
    // What tells a table still fits its glossary: the collection's size and storage, and entries
    // sampled from it (a glossary made anew may get the old one's address and storage).
    struct fingerprintT {
        std::size_t count = 0;
        const void* storage = nullptr;
        const void* samples[3] = {};
        bool operator==(const fingerprintT&) const = default;
    };
    struct entryT {
        const glossaryT* glossary = nullptr;
        fingerprintT fingerprint;
        searchTableT table;
    };
    static fingerprintT fingerprintOf(const glossaryT& glossary);
    std::vector<entryT> cache_;
};

// Which lists the singles of a typed character go to.
enum class singlesTargetT { WordList, PhraseList };

// Up to limit singles for the typed character c, in glossary order, of the classes the target takes.
void addSingles(const glossaryT& singles, char c, int limit, singlesTargetT target, bool displaySinglesInPhraseTable,
                rankedPairListT& list);

// Words of the current glossary for the folded word w (at least two characters): the words whose
// text begins with w, then (unless prefix-only) the other words of its first letter that hold w as a
// subsequence.
void addWords(const glossaryT& glossary, std::string_view w, bool prefixOnly, searchIndexT& index,
              rankedPairListT& list);

// Phrases of the current glossary for the folded word w (at least two characters): the short forms
// that begin with w, then (unless prefix-only, and only when w is longer than the wildcards
// threshold t) the short forms that begin with w's first t characters and hold w as a subsequence.
void addPhrases(const glossaryT& glossary, std::string_view w, int wildcardsThreshold, bool prefixOnly,
                searchIndexT& index, rankedPairListT& list);

// The entries of `from` still matching the grown word w (all of them, or only those kept by an earlier
// refinement), reinserted with their new rank into `to`, which gets the key w. Singles and
// continuations are dropped; a list in digit mode gives an empty list.
void refineInto(const rankedPairListT& from, rankedPairListT& to, std::string_view w, int wildcardsThreshold,
                bool refineAll, bool prefixOnly);

}  // namespace tes::engine
