// Compiler benchmarks: counting the words of 100 MB of plain text (target at least 50 MB/s on one
// core, faster with two workers), and the words and phrases of 10 MB, with the documents' settings.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "tools/compiler/CompExpert.h"

namespace {

using namespace tes;

// Sentences of words drawn from a vocabulary of 5,000 (Zipf-like: a few common, many rare), with
// commas, full stops and line breaks, in texts of 1 MB.
std::vector<std::string> generateTexts(std::size_t megabytes) {
    std::mt19937 rng(20261214);
    std::vector<std::string> vocabulary;
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(2, 11);
    for (int i = 0; i < 5000; ++i) {
        std::string w(static_cast<std::size_t>(length(rng)), ' ');
        for (char& c : w) c = static_cast<char>(letter(rng));
        vocabulary.push_back(std::move(w));
    }
    std::vector<double> weights;
    for (int i = 0; i < 5000; ++i) weights.push_back(1.0 / (i + 1));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> sentence(4, 18);
    std::vector<std::string> texts;
    for (std::size_t m = 0; m < megabytes; ++m) {
        std::string text;
        while (text.size() < (1u << 20)) {
            const int words = sentence(rng);
            for (int w = 0; w < words; ++w) {
                std::string word = vocabulary[static_cast<std::size_t>(pick(rng))];
                if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
                text += word;
                text += w + 1 == words ? ".\n" : (w % 7 == 6 ? ", " : " ");
            }
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

// range(0): megabytes of text in texts of 1 MB; range(1): the workers counting them.
void compile(benchmark::State& state, const compilationSettingsT& settings) {
    const std::vector<std::string> texts = generateTexts(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (const std::string& t : texts) bytes += t.size();
    for (auto _ : state) {
        compiler::compilationExpertT expert(settings);
        expert.setWorkers(static_cast<std::size_t>(state.range(1)));
        benchmark::DoNotOptimize(expert.compile(texts));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Words only (phrases of at most one word are not counted).
void BM_CompileWords(benchmark::State& state) { compile(state, {5, 6, 60, 0, 2, 2, 1}); }
BENCHMARK(BM_CompileWords)->Args({100, 1})->Args({100, 2})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Words and phrases of 2 to 8 words, the documents' settings.
void BM_CompileWordsAndPhrases(benchmark::State& state) { compile(state, {5, 6, 60, 0, 2, 2, 8}); }
BENCHMARK(BM_CompileWordsAndPhrases)->Args({10, 1})->Args({10, 2})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
