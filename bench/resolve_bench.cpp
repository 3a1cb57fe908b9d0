// Resolving a long form of 50 commands (variable references, nested snippets, date and time tokens
// and their register, keys) into the raw production, as the expander does for each expansion.
// Target: under 50 microseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resolve/LongFormResolution.h"
#include "engine/resolve/MemorySources.h"
#include "production/dates/DateTimeTokens.h"

namespace {

using namespace tes;
using namespace tes::engine;

// Ten commands a block: a reference, a snippet (holding another), a key, five dates, an adjustment, a key.
std::string fiftyCommands() {
    std::string longForm;
    for (int i = 0; i < 5; ++i)
        longForm += "Dear $(name), {Snippet}greet{/Snippet}{Tab}{DayLongName} {DayShortNumber}{DayOrdinalIndicator} "
                    "{MonthLongName} {YearLongNumber}{AdjustDay}1{/AdjustDay}{Enter}";
    return longForm;
}

void BM_ResolveFiftyCommands(benchmark::State& state) {
    MemorySources sources;
    MemorySources::add(sources.variableGlossary, "name", "Ann");
    MemorySources::add(sources.variableGlossary, "city", "Paris");
    MemorySources::add(sources.snippetGlossary, "greet", "Greetings from $(city) {Snippet}sign{/Snippet}");
    MemorySources::add(sources.snippetGlossary, "sign", "-- A.");
    const dates::FixedDateClock clock(dates::localTimeT{2026, 12, 13, 18, 30, 0, 0});
    const dates::DateLocale locale("en_US.UTF-8");
    dates::DateTimeTokens tokens(clock, locale);
    LongFormResolution pass(sources, tokens);
    const std::string longForm = fiftyCommands();
    for (auto _ : state) {
        ProductionCollector collector(std::string{});
        pass.resolve({longForm, nullptr, false, {}, 0}, collector);
        benchmark::DoNotOptimize(collector.facts().raw.data());
    }
}
BENCHMARK(BM_ResolveFiftyCommands)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
