/*
 * Builds continuation rows from the current glossary's clause index. continuationTails finds where
 * the last one to six words of the context line begin. suggest walks those tails from the longest
 * down to the required count: searchTail cuts the text that follows each matching clause into one,
 * two or more words, and addCandidate stores each distinct cut in the pool. emit then prunes and
 * caps the pool into the phrase list. count_, depthCounts_, maxDepth_ and minLength_ are reset in
 * suggest and shared by the three private steps for that one call.
 */
#include "engine/continuations/ContinuationExpert.h"

#include <algorithm>
#include <cstring>

#include "base/Text.h"
#include "engine/expand/SpacingRules.h"
#include "engine/suggest/ExpansionListDef.h"
#include "glossary/ClausesDef.h"
#include "glossary/GlossaryDef.h"

namespace tes::engine {

namespace {

constexpr std::size_t kMaxTailLength = 64;

// Every byte up to the space, control bytes included, separates words; bytes above 127 never do.
bool blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Quotes and brackets that may open a word.
bool opensWord(char c) {
    switch (static_cast<unsigned char>(c)) {
    case '"': case '\'': case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}':
    case 130: case 132: case 139: case 145: case 146: case 147: case 148: case 155: case 171: case 187:
        return true;
    default:
        return false;
    }
}

bool sentencePunctuation(char c) { return c == '!' || c == '.' || c == ':' || c == ';' || c == '?'; }

// The word [start, end) is followed by punctuation that ends a sentence. A period does not after a
// single letter, an abbreviation or a dotted abbreviation.
bool endsSentence(std::string_view text, std::size_t start, std::size_t end) {
    // Example: "Done." strips one period, and "Done" is no single letter or abbreviation, so the
    // sentence ends. In "what?" the punctuation is not only periods, so it ends at once.
    std::size_t core = end;
    while (core > start && sentencePunctuation(text[core - 1])) --core;
    if (core == end) return false;
    if (text.substr(core, end - core).find_first_not_of('.') != std::string_view::npos) return true;
    const std::string_view word = text.substr(start, core - start);
    return !(isSingleLetter(word) || isAbbreviation(word) || endsWithDottedAbbreviation(text.substr(0, end)));
}

bool startsWithIgnoringCase(const char* clause, std::string_view prefix) {
    // strnlen reads at most prefix.size() bytes, so a shorter clause fails on length without being
    // scanned to its end.
    const std::size_t length = strnlen(clause, prefix.size());
    return length == prefix.size() && equalsIgnoringAsciiCase(std::string_view(clause, length), prefix);
}

}  // namespace

continuationTailsT continuationTails(std::string_view line) {
    continuationTailsT tails;
    std::size_t end = line.size();
    // Example: "the quick b" gives tail 1 "b" at 10, tail 2 "quick b" at 4 and tail 3 at 0. Each
    // tail runs to the line end, trailing blanks included.
    while (tails.count < tails.starts.size()) {
        while (end > 0 && blank(line[end - 1])) --end;
        if (end == 0) break;
        std::size_t start = end;
        while (start > 0 && !blank(line[start - 1])) --start;
        // A word that ends a sentence gives no tail, nor does any word before it.
        if (endsSentence(line, start, end)) break;
        std::size_t tailStart = start;
        while (tailStart < end && opensWord(line[tailStart])) ++tailStart;
        // Tails only grow, so the first one over 64 bytes ends the walk.
        if (line.size() - tailStart > kMaxTailLength) break;
        // A word made only of opening marks adds no tail, but the walk goes on past it.
        if (tailStart < end) tails.starts[tails.count++] = tailStart;
        end = start;
    }
    return tails;
}

ContinuationExpert::ContinuationExpert(continuationSettingsT settings) : settings_(settings), pool_(kPoolSize) {}

void ContinuationExpert::suggest(std::string_view word, std::string_view contextLine, const glossaryT* current,
                                 int rows, rankedPairListT& phraseList) {
    if (current == nullptr || current->clauseCount() == 0) return;
    // Only whether a word is being typed counts, since its letters end tail 1 and so need one
    // extra tail. Example: word "b", line "the quick b" and two minimum words require tail 3.
    const std::size_t typedLetters = std::min<std::size_t>(word.size(), 1);
    const continuationTailsT tails = continuationTails(contextLine);

    // Counts read from a file may be anything: at least one word, and nothing beyond six.
    const int required = std::max(settings_.minWordsBeforeContinue, 1) + static_cast<int>(typedLetters);
    if (required > kMaxTails) return;
    count_ = 0;
    depthCounts_.fill(0);
    maxDepth_ = kMaxDepth;
    const std::size_t minContinue = static_cast<std::size_t>(std::clamp(settings_.minContinueLength, 0, static_cast<int>(kMaxText)));

    for (int k = static_cast<int>(tails.count); k >= required && maxDepth_ >= 2; --k) {
        const std::string_view tail = contextLine.substr(tails.starts[static_cast<std::size_t>(k - 1)]);
        minLength_ = minContinue;
        // A longer tail lowers the minimum by the length of tail k - required. Example: "so the
        // quick " at k = 3 with two words required subtracts the 6 bytes of "quick " from 6, so
        // "brown" passes.
        if (k > required) {
            const std::size_t shorter = contextLine.size() - tails.starts[static_cast<std::size_t>(k - required - 1)];
            minLength_ = minContinue > shorter ? minContinue - shorter : 0;
        }
        searchTail(*current, tail, typedLetters);
    }
    emit(*current, rows, phraseList);
}

void ContinuationExpert::searchTail(const glossaryT& glossary, std::string_view tail, std::size_t typedLetters) {
    const clauseCollectionT& clauses = glossary.clauses;
    // The continuation starts right after the tail, or at the typed letter, which then begins the
    // clause word offered.
    const std::size_t point = tail.size() - typedLetters;
    const char* previous = nullptr;
    // The index is sorted, so matches start at lowerBound and end at the first clause that does
    // not begin with the tail, case ignored.
    for (int i = clauses.lowerBound(tail); i < clauses.count() && maxDepth_ >= 2; ++i) {
        const char* clause = clauses.at(i);
        if (!startsWithIgnoringCase(clause, tail)) break;
        const std::size_t length = std::strlen(clause);
        if (length <= tail.size()) continue;
        const char* from = clause + point;
        // Only at the start of one of the clause's words.
        if (blank(*from) || (point > 0 && !blank(from[-1]))) continue;
        // Only the last accepted clause is compared, so just adjacent repeats are skipped.
        if (previous != nullptr && std::strncmp(previous, from, kMaxText) == 0) continue;
        previous = from;

        const std::string_view rest(from, length - point);
        std::size_t end = 0;
        // Each depth adds one word: "brown fox. It ran" gives "brown", then "brown fox.", then
        // stops at the sentence end.
        for (int depth = 1; depth <= maxDepth_; ++depth) {
            while (end < rest.size() && blank(rest[end])) ++end;
            if (end == rest.size()) break;
            const std::size_t wordStart = end;
            while (end < rest.size() && !blank(rest[end])) ++end;
            addCandidate(rest.substr(0, end), depth, from);
            if (endsSentence(rest, wordStart, end)) break;
        }
    }
}

void ContinuationExpert::addCandidate(std::string_view text, int depth, const char* clause) {
    // Longer text would not fit the fixed buffer.
    if (count_ >= pool_.size() || text.size() < minLength_ || text.size() > kMaxText) return;
    for (std::size_t i = 0; i < count_; ++i) {
        const candidateT& c = pool_[i];
        if (c.depth == depth && c.length == text.size() && std::memcmp(c.text.data(), text.data(), text.size()) == 0)
            return;
    }
    candidateT& c = pool_[count_++];
    std::memcpy(c.text.data(), text.data(), text.size());
    c.text[text.size()] = 0;
    c.length = text.size();
    c.depth = depth;
    c.clause = clause;
    c.dropped = false;
    c.pair = pairT("", c.text.data(), nullptr, 0);
    // When 128 candidates share a depth, deeper words stop being gathered. If depth 1 or 2 fills,
    // maxDepth_ falls below 2 and both search loops end.
    if (++depthCounts_[static_cast<std::size_t>(depth)] >= kMaxRows) maxDepth_ = std::min(maxDepth_, depth - 1);
}

void ContinuationExpert::emit(const glossaryT& glossary, int rows, rankedPairListT& phraseList) {
    // Pruning runs only when there are more candidates than table rows.
    if (count_ > static_cast<std::size_t>(std::max(rows, 0))) {
        // One word that a two-word candidate already begins with says nothing more.
        for (std::size_t i = 0; i < count_; ++i) {
            candidateT& one = pool_[i];
            if (one.depth != 1) continue;
            for (std::size_t j = 0; j < count_; ++j) {
                const candidateT& two = pool_[j];
                if (two.depth == 2 && two.length > one.length &&
                    std::memcmp(two.text.data(), one.text.data(), one.length) == 0) {
                    // Example: "brown" is dropped beside "brown fox", and its count falls so that
                    // it claims no room.
                    one.dropped = true;
                    --depthCounts_[1];
                    break;
                }
            }
        }
    }
    // Room for at least every depth-1 and depth-2 row and at most 128 rows, given to the
    // shallowest depths first.
    int remaining = std::min(std::max(rows, depthCounts_[1] + depthCounts_[2]), kMaxRows);
    std::array<int, kMaxDepth + 1> room{};
    for (int d = 1; d <= kMaxDepth; ++d) {
        room[static_cast<std::size_t>(d)] = std::min(depthCounts_[static_cast<std::size_t>(d)], remaining);
        remaining -= room[static_cast<std::size_t>(d)];
    }
    for (std::size_t i = 0; i < count_ && !phraseList.full(); ++i) {
        const candidateT& c = pool_[i];
        int& left = room[static_cast<std::size_t>(c.depth)];
        if (c.dropped || left == 0) continue;
        --left;
        // Rows hold the address of the pool pair, which the next suggest call overwrites.
        phraseList.insert(listEntryT::make(&c.pair, rowkind::Continuation, 0, 0, &glossary, c.clause));
    }
}

}  // namespace tes::engine
