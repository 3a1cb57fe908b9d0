#pragma once
// Continuations: how the sentence being typed goes on, from the clauses of the current glossary. The
// last words of the context line (tails of one to six words) are looked up in the sorted clause
// index; the text after each matching clause's tail, cut after one, two or more words, becomes a
// phrase-list row of kind 4. The candidate pool is allocated once and reused at every key.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/suggest/SuggestSources.h"
#include "glossary/PairDef.h"

namespace tes::engine {

struct continuationSettingsT {
    int minWordsBeforeContinue = 2;  // "Min Words before Continue"
    int minContinueLength = 6;       // "Min Continue Length"
};

// Where tail k (k = 1 to 6) of the line starts: at the k-th word from the end, after the quotes and
// brackets that open that word. The walk stops at a word that ends a sentence, at the line start, or
// where a tail would pass 64 bytes.
struct continuationTailsT {
    std::array<std::size_t, 6> starts{};  // starts[k - 1]: where tail k starts
    std::size_t count = 0;
};
continuationTailsT continuationTails(std::string_view line);

class ContinuationExpert final : public ContinuationSource {
public:
    static constexpr std::size_t kPoolSize = 1152;
    static constexpr std::size_t kMaxText = 128;
    static constexpr int kMaxTails = 6;
    static constexpr int kMaxDepth = 9;
    static constexpr int kMaxRows = 128;

    explicit ContinuationExpert(continuationSettingsT settings = {});
    void setSettings(const continuationSettingsT& settings) { settings_ = settings; }

    void suggest(std::string_view word, std::string_view contextLine, const glossaryT* current, int rows,
                 rankedPairListT& phraseList) override;

private:
    struct candidateT {
        std::array<char, kMaxText + 1> text{};
        std::size_t length = 0;
        int depth = 0;
        const char* clause = nullptr;  // where in the clause the candidate starts
        bool dropped = false;
        pairT pair;
    };

    void searchTail(const glossaryT& glossary, std::string_view tail, std::size_t typedLetters);
    void addCandidate(std::string_view text, int depth, const char* clause);
    void emit(const glossaryT& glossary, int rows, rankedPairListT& phraseList);

    continuationSettingsT settings_;
    std::vector<candidateT> pool_;
    std::size_t count_ = 0;
    std::array<int, kMaxDepth + 1> depthCounts_{};
    int maxDepth_ = kMaxDepth;
    std::size_t minLength_ = 0;
};

}  // namespace tes::engine
