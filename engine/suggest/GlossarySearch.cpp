#include "engine/suggest/GlossarySearch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Case.h"
#include "base/CharClass.h"
#include "glossary/GlossaryDef.h"
#include "glossary/PairDef.h"

namespace tes::engine {
namespace {


// A search key of at least two characters, so that the words-and-phrases order compares it as a
// phrase: a one-character prefix is followed by the byte 1, below every stored short-form byte.
std::string phraseKey(std::string_view prefix) {
    std::string key(prefix);
    if (key.size() == 1) key.push_back('\x01');
    return key;
}

std::string nextPrefix(std::string_view prefix);

// First position whose short form does not begin with prefix (phrases of the collection).
int endOfPhraseRun(const pairCollectionT& pairs, std::string_view prefix) {
    const std::string next = nextPrefix(prefix);
    if (next.empty()) return pairs.count();
    return pairs.lowerBound(phraseKey(next), nullptr, anyIncludeIndex);
}

// Phrases from an include marked as a shield get their own kind.
class shieldKindsT {
public:
    explicit shieldKindsT(const glossaryT& glossary) {
        shields_.reserve(static_cast<std::size_t>(glossary.hierarchy.count()));
        for (int i = 0; i < glossary.hierarchy.count(); ++i) shields_.push_back(glossary.hierarchy.item(i).isShield);
    }
    std::uint8_t kindOf(const pairT& pair) const {
        const auto index = pair.includeIndex();
        const bool shield = index >= 0 && static_cast<std::size_t>(index) < shields_.size() &&
                            shields_[static_cast<std::size_t>(index)];
        return shield ? rowkind::ShieldPhrase : rowkind::Phrase;
    }

private:
    std::vector<bool> shields_;
};

// The best rank of a candidate that begins with the first k typed characters but not the first k + 1:
// those in place, the rest one position later each.
rankT bestShellRank(std::size_t k, std::size_t n) {
    rankT rank = prefixRank(k);
    for (std::size_t p = k + 1; p <= n; ++p) rank |= rankBit(p);
    return rank;
}

// The text an entry is matched by: its word text for a word, its short form for a phrase.
std::string_view keyText(const pairT& pair) {
    return pair.shortView().size() == 1 ? wordText(pair) : pair.shortView();
}

using runT = std::pair<int, int>;

// Ranks candidates from the search table; an entry's strings are read only when its key text is
// longer than the table holds and the match needs the rest, or when it may hold a reference.
class candidateRankerT {
public:
    // For words every short form is one character; for phrases the key text is the short form.
    candidateRankerT(const searchTableT& table, const std::vector<pairT*>& items, std::string_view w, bool words)
        : table_(table), items_(items), w_(w), folded_(foldText(w)), need_(textMask(w)), needOrder_(orderMask(w)),
          words_(words) {}

    // The first position from j on (end when none) whose masks allow a match: the tight loop that
    // passes over most of a run.
    int nextCandidate(int j, int end) const {
        const charMaskT* masks = table_.masks.data();
        const charMaskT* orders = table_.orders.data();
        for (; j < end; ++j) {
            const auto i = static_cast<std::size_t>(j);
            if ((masks[i] & need_) == need_ && (orders[i] & needOrder_) == needOrder_) return j;
        }
        return end;
    }

    // The rank of a candidate that nextCandidate() gave; none when it holds no match.
    std::optional<rankT> rank(int j) const {
        const auto i = static_cast<std::size_t>(j);
        const std::uint16_t size = table_.sizes[i];
        if ((size & searchTableT::hasAmpersand) == 0) {
            const std::size_t held = std::min<std::size_t>(size, 8);
            const std::uint64_t head = table_.heads[i];
            rankT rank = 0;
            std::size_t pos = 0;
            std::size_t matched = 0;
            for (; matched < w_.size(); ++matched, ++pos) {
                const auto want = static_cast<unsigned char>(folded_[matched]);
                while (pos < held && static_cast<unsigned char>(head >> (8 * pos)) != want) ++pos;
                if (pos >= held) break;
                rank |= rankBit(pos);
            }
            if (matched == w_.size()) return rank;
            if (size <= 8) return std::nullopt;
        }
        return subsequenceRank(keyText(*items_[i]), w_);
    }

    // The row of entry j with that rank, made from the table.
    listEntryT row(int j, rankT rank, const glossaryT* glossary) const {
        const auto i = static_cast<std::size_t>(j);
        listEntryT e;
        e.pair = items_[i];
        e.glossary = glossary;
        e.rank = rank;
        e.shortLength = shortLength(j);
        e.kind = words_ ? rowkind::Word : table_.kinds[i];
        e.formsHash = table_.hashes[i];
        return e;
    }

    std::uint32_t shortLength(int j) const {
        if (words_) return 1;
        const std::uint16_t size = table_.sizes[static_cast<std::size_t>(j)] & searchTableT::sizeMask;
        if (size < searchTableT::sizeMask) return size;
        return static_cast<std::uint32_t>(items_[static_cast<std::size_t>(j)]->shortView().size());
    }

private:
    const searchTableT& table_;
    const std::vector<pairT*>& items_;
    std::string_view w_;
    std::string folded_;
    charMaskT need_;
    charMaskT needOrder_;
    bool words_;
};

// Step 2 of the word and phrase searches: the entries that begin with w's first `fixed` characters,
// outside `inner` (the run of w itself), matched as subsequences. They are taken in shells, from the
// entries sharing the longest prefix with w down to those sharing only the fixed characters: entries of
// different shells never rank equal, so the list ends as a single pass in glossary order would leave
// it, and once a full list has no room for a shell's best rank the later shells (all worse) are
// passed over.
// `shared` is the longest prefix of w that some candidate begins with: the shells above it are empty.
template <class RunOf, class MakeEntry>
void addSubsequenceShells(std::string_view w, std::size_t fixed, std::size_t shared, runT inner,
                          std::uint32_t shortest, const RunOf& runOf, const candidateRankerT& ranker,
                          const MakeEntry& make, rankedPairListT& list) {
    const std::size_t n = w.size();
    for (std::size_t k = std::min(n - 1, shared); k >= fixed && k > 0; --k) {
        const rankT best = bestShellRank(k, n);
        if (list.full() && !list.wouldPlace(best, shortest)) return;
        const runT outer = runOf(w.substr(0, k));
        const runT parts[] = {{outer.first, std::max(outer.first, inner.first)},
                              {std::min(outer.second, std::max(inner.second, outer.first)), outer.second}};
        for (const runT& part : parts) {
            for (int j = ranker.nextCandidate(part.first, part.second); j < part.second;
                 j = ranker.nextCandidate(j + 1, part.second)) {
                const auto rank = ranker.rank(j);
                if (!rank || !list.wouldPlace(*rank, ranker.shortLength(j))) continue;
                list.insert(make(j, *rank));
                if (list.full() && !list.wouldPlace(best, shortest)) return;
            }
        }
        inner = outer;
    }
}

// The last key before every text that begins with prefix, in the byte order (none: empty).
std::string nextPrefix(std::string_view prefix) {
    std::string next(prefix);
    while (!next.empty() && static_cast<unsigned char>(next.back()) == 0xFF) next.pop_back();
    if (!next.empty()) next.back() = static_cast<char>(static_cast<unsigned char>(next.back()) + 1);
    return next;
}

std::optional<rankT> refinedRank(const listEntryT& e, std::string_view w, std::size_t t, bool prefixOnly) {
    if (e.pair == nullptr) return std::nullopt;
    const pairT& pair = *e.pair;
    auto ranked = [&](std::string_view text, std::size_t fixed) -> std::optional<rankT> {
        if (prefixOnly) {
            if (!startsWithFolded(text, w)) return std::nullopt;
            return prefixRank(w.size());
        }
        if (!prefixMatch(text, w, fixed)) return std::nullopt;
        return subsequenceRank(text, w);
    };
    switch (e.kind) {
    case rowkind::Word: return ranked(wordText(pair), 1);
    case rowkind::Phrase: return ranked(pair.shortView(), t);
    case rowkind::ShieldPhrase:
        if (!startsWithFolded(pair.shortView(), w)) return std::nullopt;
        return prefixRank(w.size());
    default:
        if (isPickRowKind(e.kind)) return ranked(pickText(pair), 1);
        return std::nullopt;  // singles, continuations and other built rows
    }
}

}  // namespace

searchIndexT::fingerprintT searchIndexT::fingerprintOf(const glossaryT& glossary) {
    const auto& items = glossary.pairs.items();
    fingerprintT f;
    f.count = items.size();
    f.storage = items.data();
    if (!items.empty()) {
        f.samples[0] = items.front();
        f.samples[1] = items[items.size() / 2];
        f.samples[2] = items.back();
    }
    return f;
}

const searchTableT& searchIndexT::tableFor(const glossaryT& glossary) {
    const auto& items = glossary.pairs.items();
    const fingerprintT fingerprint = fingerprintOf(glossary);
    auto it = std::find_if(cache_.begin(), cache_.end(), [&](const entryT& e) { return e.glossary == &glossary; });
    if (it == cache_.end()) {
        cache_.push_back({&glossary, {}, {}});
        it = cache_.end() - 1;
    } else if (it->fingerprint == fingerprint) {
        return it->table;
    }
    it->fingerprint = fingerprint;
    searchTableT& table = it->table;
    const shieldKindsT kinds(glossary);
    table.masks.resize(items.size());
    table.orders.resize(items.size());
    table.hashes.resize(items.size());
    table.kinds.resize(items.size());
    table.heads.resize(items.size());
    table.sizes.resize(items.size());
    const ByteTable& fold = foldTable();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view text = keyText(*items[i]);
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < text.size() && b < 8; ++b)
            head |= std::uint64_t{fold[static_cast<unsigned char>(text[b])]} << (8 * b);
        auto size = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), searchTableT::sizeMask));
        if (text.find('&') != std::string_view::npos) size |= searchTableT::hasAmpersand;
        table.hashes[i] = hashPairForms(items[i]);
        table.kinds[i] = kinds.kindOf(*items[i]);
        table.masks[i] = textMask(text);
        table.orders[i] = orderMask(text);
        table.heads[i] = head;
        table.sizes[i] = size;
    }
    return table;
}

void searchIndexT::forget(const glossaryT* glossary) {
    std::erase_if(cache_, [&](const entryT& e) { return e.glossary == glossary; });
}

void addSingles(const glossaryT& singles, char c, int limit, singlesTargetT target, bool displaySinglesInPhraseTable,
                rankedPairListT& list) {
    const pairCollectionT& pairs = singles.pairs;
    if (pairs.comparison() == nullptr || limit <= 0) return;
    const auto& items = pairs.items();
    int taken = 0;
    for (auto i = static_cast<std::size_t>(pairs.lowerBound(std::string_view(&c, 1), nullptr, anyIncludeIndex));
         i < items.size() && taken < limit; ++i) {
        const pairT* p = items[i];
        const std::string_view shortForm = p->shortView();
        if (shortForm.empty() || shortForm.front() != c) break;
        const int cls = isAsciiDigit(c) ? 1 : shortForm == p->longView() ? 4 : 2;
        const bool wanted = target == singlesTargetT::WordList
                                ? cls == 1 || (cls == 2 && !displaySinglesInPhraseTable)
                                : cls == 4 || (cls == 2 && displaySinglesInPhraseTable);
        if (!wanted) continue;
        ++taken;
        list.insert(listEntryT::make(p, rowkind::Single, 0, 0, &singles));
    }
}

void addWords(const glossaryT& glossary, std::string_view w, bool prefixOnly, searchIndexT& index,
              rankedPairListT& list) {
    const pairCollectionT& pairs = glossary.pairs;
    // Words are found by their text only in the words-and-phrases order.
    if (w.size() < 2 || pairs.comparison() != &compareWordsAndPhrases) return;
    const auto& items = pairs.items();
    const std::string letter(1, w.front());
    const pairT letterKey(letter.c_str(), nullptr, nullptr, anyIncludeIndex);
    const runT letterRun{pairs.lowerBound(letterKey), pairs.upperBound(letterKey)};
    auto beginsWith = [&](int j, std::string_view prefix) {
        return startsWithFolded(wordText(*items[static_cast<std::size_t>(j)]), prefix);
    };
    // The words whose text begins with prefix (which begins with the letter). The words are ordered by
    // their folded text; those whose text folds to the key itself but is another case or accent of it
    // may sort just before the key, so the bounds step back over them.
    auto runOf = [&](std::string_view prefix) -> runT {
        if (prefix.size() <= 1) return letterRun;
        const std::string from(prefix);
        int lo = pairs.lowerBound(pairT(letter.c_str(), from.c_str(), nullptr, anyIncludeIndex));
        while (lo > letterRun.first && beginsWith(lo - 1, prefix)) --lo;
        const std::string next = nextPrefix(prefix);
        int hi;
        if (next.size() < prefix.size() || foldChar(next.back()) != next.back()) {
            hi = lo;  // no key bounds the run from above: go over it
            while (hi < letterRun.second && beginsWith(hi, prefix)) ++hi;
        } else {
            hi = pairs.lowerBound(pairT(letter.c_str(), next.c_str(), nullptr, anyIncludeIndex));
            while (hi > lo && beginsWith(hi - 1, next)) --hi;
        }
        return {lo, std::max(lo, hi)};
    };

    // Step 1: the words whose text begins with w; a full list ends the search.
    const candidateRankerT ranker(index.tableFor(glossary), items, w, true);
    auto make = [&](int j, rankT r) { return ranker.row(j, r, &glossary); };
    const runT prefixRun = runOf(w);
    const rankT rank = prefixRank(w.size());
    for (int j = prefixRun.first; j < prefixRun.second; ++j) {
        list.insert(make(j, rank));
        if (list.full()) return;
    }
    if (prefixOnly) return;

    // Step 2: the other words of that letter, matched as subsequences. In the order of the folded
    // word texts the longest prefix shared with w is found next to w's place.
    std::size_t shared = 1;
    for (const int j : {prefixRun.first - 1, prefixRun.first, prefixRun.second})
        if (j >= letterRun.first && j < letterRun.second)
            shared = std::max(shared, commonPrefixLength(wordText(*items[static_cast<std::size_t>(j)]), w));
    addSubsequenceShells(w, 1, shared, prefixRun, 1, runOf, ranker, make, list);
}

void addPhrases(const glossaryT& glossary, std::string_view w, int wildcardsThreshold, bool prefixOnly,
                searchIndexT& index, rankedPairListT& list) {
    const pairCollectionT& pairs = glossary.pairs;
    if (w.size() < 2 || pairs.comparison() == nullptr) return;
    const auto& items = pairs.items();
    auto runOf = [&](std::string_view prefix) -> runT {
        const int lo = pairs.lowerBound(phraseKey(prefix), nullptr, anyIncludeIndex);
        return {lo, std::max(lo, endOfPhraseRun(pairs, prefix))};
    };
    const candidateRankerT ranker(index.tableFor(glossary), items, w, false);
    auto make = [&](int j, rankT r) { return ranker.row(j, r, &glossary); };

    // Step 1: the short forms that begin with w, until the list is full.
    const runT prefixRun = runOf(w);
    const rankT rank = prefixRank(w.size());
    int taken = prefixRun.first;
    for (; taken < prefixRun.second && !list.full(); ++taken) list.insert(make(taken, rank));

    // Step 2: the first t characters exactly, later ones as a subsequence.
    const auto t = static_cast<std::size_t>(std::max(wildcardsThreshold, 1));
    if (prefixOnly || w.size() <= t) return;
    // Prefix matches past a run cut short by a full list still compete, by the length of their short form.
    for (int j = taken; j < prefixRun.second; ++j) {
        if (list.full() && !list.wouldPlace(rank, static_cast<std::uint32_t>(w.size()))) break;
        if (list.wouldPlace(rank, ranker.shortLength(j))) list.insert(make(j, rank));
    }
    // The longest prefix of w that a short form begins with, found next to w's place.
    std::size_t shared = 0;
    for (const int j : {prefixRun.first - 1, prefixRun.first, prefixRun.second}) {
        if (j < 0 || j >= pairs.count()) continue;
        const std::string_view shortForm = items[static_cast<std::size_t>(j)]->shortView();
        if (shortForm.size() < 2) continue;  // a word
        const auto mismatch = std::mismatch(w.begin(), w.end(), shortForm.begin(), shortForm.end());
        shared = std::max(shared, static_cast<std::size_t>(mismatch.first - w.begin()));
    }
    addSubsequenceShells(w, t, shared, prefixRun, static_cast<std::uint32_t>(w.size() + 1), runOf, ranker, make,
                         list);
}

void refineInto(const rankedPairListT& from, rankedPairListT& to, std::string_view w, int wildcardsThreshold,
                bool refineAll, bool prefixOnly) {
    to.reset();
    to.key.assign(w);
    to.extended = from.extended;
    if (from.digitMode) return;
    const auto t = static_cast<std::size_t>(std::max(wildcardsThreshold, 1));
    for (const listEntryT& e : from.entries) {
        if (!refineAll && (e.flags & rowflag::KeptByRefinement) == 0) continue;
        const auto rank = refinedRank(e, w, t, prefixOnly);
        if (!rank) continue;
        listEntryT kept = e;
        kept.rank = *rank;
        kept.flags |= rowflag::KeptByRefinement;
        to.insert(kept);
    }
}

}  // namespace tes::engine
