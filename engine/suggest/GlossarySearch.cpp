#include "engine/suggest/GlossarySearch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "glossary/GlossaryDef.h"
#include "glossary/PairDef.h"

namespace tes::engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithBytes(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A search key of at least two characters, so that the words-and-phrases order compares it as a
// phrase: a one-character prefix is followed by the byte 1, below every stored short-form byte.
std::string phraseKey(std::string_view prefix) {
    std::string key(prefix);
    if (key.size() == 1) key.push_back('\x01');
    return key;
}

// First position whose short form does not begin with prefix (phrases of the collection).
int endOfPhraseRun(const pairCollectionT& pairs, std::string_view prefix) {
    std::string next(prefix);
    while (!next.empty() && static_cast<unsigned char>(next.back()) == 0xFF) next.pop_back();
    if (next.empty()) return pairs.count();
    next.back() = static_cast<char>(static_cast<unsigned char>(next.back()) + 1);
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

// The best rank a match of n typed characters that is not a prefix match can have: the first n - 1
// characters in place and the last one a position later.
rankT bestNonPrefixRank(std::size_t n) { return prefixRank(n - 1) | rankBit(n); }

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

const std::vector<charMaskT>& searchIndexT::masksFor(const glossaryT& glossary) {
    const auto& items = glossary.pairs.items();
    auto it = std::find_if(cache_.begin(), cache_.end(), [&](const entryT& e) { return e.glossary == &glossary; });
    if (it == cache_.end()) {
        cache_.push_back({&glossary, 0, nullptr, {}});
        it = cache_.end() - 1;
    } else if (it->count == items.size() && it->storage == items.data()) {
        return it->masks;
    }
    it->count = items.size();
    it->storage = items.data();
    it->masks.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const pairT& p = *items[i];
        it->masks[i] = p.shortView().size() == 1 ? textMask(wordText(p)) : textMask(p.shortView());
    }
    return it->masks;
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
        const int cls = isDigit(c) ? 1 : shortForm == p->longView() ? 4 : 2;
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
    const std::string word(w);
    const pairT letterKey(letter.c_str(), nullptr, nullptr, anyIncludeIndex);
    const int runStart = pairs.lowerBound(letterKey);
    const int runEnd = pairs.upperBound(letterKey);

    // The first word whose text is not below w. Words whose text folds to w but sorts before the key
    // (another case or accent of the same word) begin with w too.
    int first = pairs.lowerBound(pairT(letter.c_str(), word.c_str(), nullptr, anyIncludeIndex));
    while (first > runStart && startsWithFolded(wordText(*items[static_cast<std::size_t>(first - 1)]), w)) --first;

    const rankT rank = prefixRank(w.size());
    int taken = first;
    for (; taken < runEnd; ++taken) {
        const pairT* p = items[static_cast<std::size_t>(taken)];
        if (!startsWithFolded(wordText(*p), w)) break;
        list.insert(listEntryT::make(p, rowkind::Word, rank, 0, &glossary));
        if (list.full()) return;
    }
    if (prefixOnly) return;

    // The other words of that letter, matched as subsequences: none can rank as high as a prefix match.
    const std::vector<charMaskT>& masks = index.masksFor(glossary);
    const charMaskT need = textMask(w);
    const rankT best = bestNonPrefixRank(w.size());
    for (int j = runStart; j < runEnd; ++j) {
        if (j == first && taken > first) {
            j = taken - 1;
            continue;
        }
        if (!maskCovers(masks[static_cast<std::size_t>(j)], need)) continue;
        if (list.full() && !list.wouldPlace(best, 1)) return;
        const pairT* p = items[static_cast<std::size_t>(j)];
        const auto subsequence = subsequenceRank(wordText(*p), w);
        if (!subsequence || !list.wouldPlace(*subsequence, 1)) continue;
        list.insert(listEntryT::make(p, rowkind::Word, *subsequence, 0, &glossary));
    }
}

void addPhrases(const glossaryT& glossary, std::string_view w, int wildcardsThreshold, bool prefixOnly,
                searchIndexT& index, rankedPairListT& list) {
    const pairCollectionT& pairs = glossary.pairs;
    if (w.size() < 2 || pairs.comparison() == nullptr) return;
    const auto& items = pairs.items();
    const int count = pairs.count();
    const shieldKindsT kinds(glossary);

    // Step 1: the run of short forms that begin with w.
    const int first = pairs.lowerBound(phraseKey(w), nullptr, anyIncludeIndex);
    const rankT rank = prefixRank(w.size());
    int taken = first;
    bool stoppedFull = false;
    for (; taken < count; ++taken) {
        const pairT* p = items[static_cast<std::size_t>(taken)];
        if (!startsWithBytes(p->shortView(), w)) break;
        if (list.full()) {
            stoppedFull = true;
            break;
        }
        list.insert(listEntryT::make(p, kinds.kindOf(*p), rank, 0, &glossary));
    }

    // Step 2: the first t characters exactly, later ones as a subsequence.
    const auto t = static_cast<std::size_t>(std::max(wildcardsThreshold, 1));
    if (prefixOnly || w.size() <= t) return;
    const std::string_view fixed = w.substr(0, t);
    const int start = pairs.lowerBound(phraseKey(fixed), nullptr, anyIncludeIndex);
    const int end = endOfPhraseRun(pairs, fixed);
    // Entries past a run cut short by a full list may still be prefix matches.
    const rankT best = stoppedFull ? rank : bestNonPrefixRank(w.size());
    const auto shortest = static_cast<std::uint32_t>(stoppedFull ? w.size() : w.size() + 1);
    if (list.full() && !list.wouldPlace(best, shortest)) return;

    const std::vector<charMaskT>& masks = index.masksFor(glossary);
    const charMaskT need = textMask(w);
    for (int j = start; j < end; ++j) {
        if (j == first && taken > first) {
            j = taken - 1;
            continue;
        }
        if (!maskCovers(masks[static_cast<std::size_t>(j)], need)) continue;
        const pairT* p = items[static_cast<std::size_t>(j)];
        const std::string_view shortForm = p->shortView();
        const auto subsequence = subsequenceRank(shortForm, w);
        if (!subsequence || !list.wouldPlace(*subsequence, static_cast<std::uint32_t>(shortForm.size()))) continue;
        list.insert(listEntryT::make(p, kinds.kindOf(*p), *subsequence, 0, &glossary));
        if (list.full() && !list.wouldPlace(best, shortest)) return;
    }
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
