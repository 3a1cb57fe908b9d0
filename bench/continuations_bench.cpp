// Continuation rows for a glossary of 100,000 phrases: the search from the tails of the context line
// through the sorted clause index, at a word's end and with the first letter of the next word.
// Target: under 100 microseconds a key.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/continuations/ContinuationExpert.h"
#include "engine/suggest/ExpansionListDef.h"
#include "glossary/GlossaryDef.h"

namespace {

using namespace tes;
using namespace tes::engine;

// Phrases of five to twelve words from a vocabulary of 200, so that common word pairs begin many
// clauses.
std::unique_ptr<glossaryT> phraseGlossary(int entries) {
    auto glossary = std::make_unique<glossaryT>();
    glossary->setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    glossary->addToHierarchy("/mem/big.xglo", 0, false, false, 0xFFFFFF);
    std::vector<std::string> words;
    for (int i = 0; i < 200; ++i) words.push_back("w" + std::to_string(i * 7919 % 1000));
    std::mt19937 random(42);
    for (int i = 0; i < entries; ++i) {
        std::string phrase;
        const int length = 5 + static_cast<int>(random() % 8);
        for (int w = 0; w < length; ++w) phrase += (w ? " " : "") + words[random() % words.size()];
        glossary->pairs.appendPair("s" + std::to_string(i), phrase, "", 0);
    }
    glossary->pairs.sort();
    glossary->buildClauses({2, 6});
    glossary->sortClauses();
    glossary->attachClauses();
    return glossary;
}

void BM_ContinuationsFor100000Phrases(benchmark::State& state) {
    static const std::unique_ptr<glossaryT> glossary = phraseGlossary(100000);
    ContinuationExpert expert({2, 6});
    // The lines typed: the first words of phrases of the glossary, after a space or with a letter.
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < 64; ++i) {
        const std::string_view phrase = glossary->pairs.at(i * 1500)->longView();
        const std::size_t two = phrase.find(' ', phrase.find(' ') + 1);
        const std::string words(phrase.substr(0, two + 1));
        keys.emplace_back("", "and then " + words);
        keys.emplace_back(std::string(1, phrase[two + 1]), "and then " + words + phrase[two + 1]);
    }
    rankedPairListT list;
    std::size_t i = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto& [word, line] = keys[i];
        list.reset();
        expert.suggest(word, line, glossary.get(), 10, list);
        rows += list.entries.size();
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows per key"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContinuationsFor100000Phrases);

}  // namespace

BENCHMARK_MAIN();
