// The keyboard hook's cost per key: the hook procedure with its window classification, capability
// bits, rules, translation and the typing-context update, on a minimal in-process desktop (no
// simulated queues, so only the engine's own work is measured). Target: under 2 microseconds a key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchDesk.h"

namespace {

using namespace tes::bench;

// Key presses (down and up) of typed prose: words, spaces, a correction, a new line now and then.
std::vector<platform::KeyEvent> prose() {
    std::vector<platform::KeyEvent> events;
    const std::string text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOGG\b AND RUNS AWAY FROM THE FARM\r";
    for (char c : text) {
        std::uint32_t code = static_cast<unsigned char>(c);
        if (c == ' ') code = vk::Space;
        if (c == '\b') code = vk::Back;
        if (c == '\r') code = vk::Return;
        events.push_back(key(code, false));
        events.push_back(key(code, true));
    }
    return events;
}

void BM_HookTypingProse(benchmark::State& state) {
    BenchDesk desk;
    const std::vector<platform::KeyEvent> events = prose();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.hook.onKey(events[i]));
        benchmark::DoNotOptimize(desk.hook.onKey(events[i + 1]));
        i = (i + 2) % events.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("key presses (down and up)");
}
BENCHMARK(BM_HookTypingProse);

void BM_HookNavigationKey(benchmark::State& state) {
    BenchDesk desk;
    const platform::KeyEvent down = key(vk::Left, false);
    const platform::KeyEvent up = key(vk::Left, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.hook.onKey(down));
        benchmark::DoNotOptimize(desk.hook.onKey(up));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HookNavigationKey);

void BM_HookDuringProduction(benchmark::State& state) {
    struct Busy final : ProducerPort {
        bool isProducing() const override { return true; }
        bool isPlaying() const override { return true; }
        bool hookLibraryEngaged() const override { return false; }
        void recordTypedKey(std::uint32_t, std::uint32_t, std::uint32_t) override {}
        bool holdBehindReplay(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
        void replayedKeySeen() override {}
        void startProduction(int, std::string_view) override {}
        void controlWasHeld() override {}
        void deferUntilProductionEnds(std::function<void()>) override {}
    } busy;
    BenchDesk desk;
    desk.services.producer = &busy;
    platform::KeyEvent produced = key('A', false);
    produced.flags |= platform::keyflag::Injected;
    produced.extraInfo = extrainfo::Produced;
    for (auto _ : state) benchmark::DoNotOptimize(desk.hook.onKey(produced));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HookDuringProduction);

void BM_ApplyProductionWithCommands(benchmark::State& state) {
    TypingCtxt ctx;
    const std::string production = "{String}Dear Sir,{/String}{Enter}{Tab}Thank you{Space 2}{Ctrl B}";
    for (auto _ : state) {
        ctx.applyProduction(3, production);
        benchmark::DoNotOptimize(ctx.line().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyProductionWithCommands);

}  // namespace

BENCHMARK_MAIN();
