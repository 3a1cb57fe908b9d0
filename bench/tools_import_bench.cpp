// Import benchmarks: a CSV file of 100,000 entries converted into a glossary file (target under
// 1 s), reading and writing included, and the reading alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "glossary/tests/GlossaryTestUtil.h"
#include "tools/import/Importer.h"

namespace {

using namespace tes;

// "short,long" lines: short forms of 2 to 8 letters, long forms of 2 to 6 words, one in ten quoted
// with a comma inside.
std::string generateCsv(std::size_t entries) {
    // The fixed seed makes every run generate the same CSV, so each timing measures the same bytes
    // and entries.
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> letter('a', 'z');
    // Builds one word: a length drawn uniformly from minLength to maxLength inclusive, then each
    // character a random lowercase letter; it draws from the shared rng, so the order of calls
    // decides the output.
    const auto word = [&](int minLength, int maxLength) {
        std::string w(static_cast<std::size_t>(std::uniform_int_distribution<int>(minLength, maxLength)(rng)), ' ');
        for (char& c : w) c = static_cast<char>(letter(rng));
        return w;
    };
    std::string csv;
    for (std::size_t i = 0; i < entries; ++i) {
        std::string longForm;
        const int words = std::uniform_int_distribution<int>(2, 6)(rng);
        // Words are joined by single spaces with none before the first (w is 0), so three words
        // give, for example, "ab cde fg".
        for (int w = 0; w < words; ++w) longForm += (w ? " " : "") + word(2, 9);
        csv += word(2, 8) + ",";
        // Entries 0, 10, 20 and so on are quoted with ", etc." appended, which puts a comma inside
        // the quotes; 100,000 entries give 10,000 such lines.
        csv += i % 10 == 0 ? "\"" + longForm + ", etc.\"" : longForm;
        csv += "\r\n";
    }
    return csv;
}

// folder is declared before path so that path's initializer can use it; bytes is generated in the
// initializer list and written to path in the constructor body.
struct csvSource {
    tes::testing::tempFolder folder;
    std::string path = folder.file("list.csv");
    std::string bytes;
    explicit csvSource(std::size_t entries) : bytes(generateCsv(entries)) {
        // Binary mode writes the "\r\n" endings byte for byte.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

void BM_ImportCsvFile(benchmark::State& state) {
    const csvSource source(static_cast<std::size_t>(state.range(0)));
    import::importEnvironmentT environment;
    environment.glossary.userFolder = source.folder.path();
    const std::string target = source.folder.file("list.xglo");
    for (auto _ : state) {
        // The converter is built inside the loop, so its construction counts in each iteration's
        // time.
        const auto converter = import::makeConverter(2, environment);
        const import::importReportT report = converter->convert(source.path, target);
        // state.range(0) is the number of generated entries, so a report that failed or added any
        // other count marks the benchmark as errored.
        if (!report.ok || report.entriesAdded != state.range(0)) state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.bytes.size()));
    // Throughput is reported both as CSV bytes and as entries per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportCsvFile)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reading, normalizing and sorting alone, in memory.
void BM_ReadCsvEntries(benchmark::State& state) {
    const csvSource source(static_cast<std::size_t>(state.range(0)));
    // A default environment, unlike the file benchmark, which points the user folder at the
    // temporary folder.
    const import::importEnvironmentT environment;
    for (auto _ : state) {
        // A fresh glossary each iteration keeps entries from accumulating across iterations; the
        // CSV bytes already in memory are passed along with its path.
        glossaryT glossary(source.folder.file("memory.xglo"));
        const auto converter = import::makeConverter(2, environment);
        benchmark::DoNotOptimize(converter->readInto(glossary, source.path, source.bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.bytes.size()));
}
BENCHMARK(BM_ReadCsvEntries)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
