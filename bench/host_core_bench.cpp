// Characters per second that the producer delivers into a simulated text client: a long form of
// 10,000 characters typed (in confirmed slices of keyboard input) and pasted (through the
// clipboard and the paste keystroke). The host is the whole headless program on the simulated
// desktop: keyboard hook, hook library, producer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/core/SimHost.h"

namespace {

constexpr std::size_t kLength = 10000;

std::string sampleText() {
    static const std::string words[] = {"the ", "quick ", "brown ", "fox ", "Jumps ", "over ", "a ", "lazy ", "dog. "};
    std::string text;
    for (std::size_t i = 0; text.size() < kLength; ++i) text += words[i % std::size(words)];
    text.resize(kLength);
    return text;
}

void deliver(benchmark::State& state, const char* command) {
    tes::host::SimHost host{tes::host::simHostOptionsT{}};
    std::string error;
    if (!host.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string text = sampleText();
    const std::string longForm = std::string("{") + command + "}" + text + "{/" + command + "}";
    auto* edit = host.desktop().editBox(host.client().edit);
    for (auto _ : state) {
        state.PauseTiming();
        edit->setTextUtf8("");
        state.ResumeTiming();
        host.core().producer().startProduction(0, longForm);
        host.settle();
    }
    if (edit->textUtf8() != text) state.SkipWithError("the client did not get the text");
    state.counters["chars/s"] =
        benchmark::Counter(static_cast<double>(kLength) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_TypedLongForm(benchmark::State& state) { deliver(state, "PlayText"); }
void BM_PastedLongForm(benchmark::State& state) { deliver(state, "PasteText"); }

BENCHMARK(BM_TypedLongForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastedLongForm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
