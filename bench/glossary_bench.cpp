// Glossary model and file benchmarks: sorting and searching a collection of 1,000,000 entries;
// loading (trusted and checked) and saving generated glossaries of 100,000 and 1,000,000 entries,
// in MB/s, with the memory an entry costs beyond its text; the type peek of a 50 MB file without
// line breaks (target under 5 ms) and opening a chain of 100 nested includes (target under 50 ms).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "glossary/tests/GlossaryTestUtil.h"

namespace {

using namespace tes;

// Holds one generated short and long form before it goes into a glossary, and feeds textBytes for
// the per-entry memory figure.
struct generatedEntry {
    std::string shortForm;
    std::string longForm;
};

// Draws the length first, uniform in [minLength, maxLength] with both ends included, then one
// letter from 'a' to 'z' per character. The output therefore depends on the order of calls on the
// shared rng; randomWord(rng, 2, 6) gives 2 to 6 lowercase letters.
std::string randomWord(std::mt19937& rng, int minLength, int maxLength) {
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string word(static_cast<std::size_t>(length(rng)), ' ');
    for (char& c : word) c = static_cast<char>(letter(rng));
    return word;
}

// A words-and-phrases glossary: a third words (one-letter short forms, one word long), the rest
// phrases (short forms of 2 to 6 letters, long forms of a few words).
std::vector<generatedEntry> generateEntries(std::size_t count) {
    // A fixed seed makes every run generate the same entries, so timings, file sizes and overhead
    // figures compare across runs.
    std::mt19937 rng(20261210);
    std::vector<generatedEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        generatedEntry e;
        if (i % 3 == 0) {
            e.longForm = randomWord(rng, 3, 12);
            // The short form is taken before the capital below is applied, so it stays lowercase
            // even when the long form starts with a capital.
            e.shortForm = e.longForm.substr(0, 1);
            // Subtracting 32 turns an ASCII lowercase letter into its capital. Only i divisible by
            // both 3 and 7 reaches here: i = 0, 21, 42, ...
            if (i % 7 == 0) e.longForm[0] = static_cast<char>(e.longForm[0] - 32);  // some capitals
        } else {
            e.shortForm = randomWord(rng, 2, 6);
            // Each phrase has 2 to 8 words of 2 to 9 letters, joined by single spaces.
            const int words = std::uniform_int_distribution<int>(2, 8)(rng);
            for (int w = 0; w < words; ++w) {
                if (w > 0) e.longForm += ' ';
                e.longForm += randomWord(rng, 2, 9);
            }
            // Among phrase entries, only indices divisible by 5 get the trailing period (i = 5,
            // 10, 20, 25, ...).
            if (i % 5 == 0) e.longForm += ".";
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Counts only the characters of both forms, with no terminator or string object size. load()
// subtracts this from the heap growth so that the remainder is the cost per entry.
std::size_t textBytes(const std::vector<generatedEntry>& entries) {
    std::size_t bytes = 0;
    for (const auto& e : entries) bytes += e.shortForm.size() + e.longForm.size();
    return bytes;
}

constexpr std::size_t million = 1'000'000;

const std::vector<generatedEntry>& millionEntries() {
    // A function-local static, so the million entries are generated once, on first use. The sort,
    // lower-bound and file benchmarks all call it before their timed loops.
    static const std::vector<generatedEntry> entries = generateEntries(million);
    return entries;
}

// Appends in generation order without sorting, so callers sort afterwards. The fourth argument is
// 0 here, not a glossary's ownIndex() as in glossaryFile.
void fill(pairCollectionT& pairs, const std::vector<generatedEntry>& entries) {
    for (const auto& e : entries) pairs.appendPair(e.shortForm, e.longForm, {}, 0);
}

void BM_SortMillion(benchmark::State& state) {
    glossaryT g;
    g.setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, millionEntries());
    for (auto _ : state) {
        state.PauseTiming();
        // Without this untimed reorder, the second and third iterations would time sort() on the
        // collection that the previous iteration had already sorted.
        g.pairs.sortByText();  // a different order to start from each time
        state.ResumeTiming();
        g.pairs.sort();
    }
    // Three iterations of 1,000,000 entries report 3,000,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(million));
}
BENCHMARK(BM_SortMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LowerBoundMillion(benchmark::State& state) {
    glossaryT g;
    g.setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    fill(g.pairs, millionEntries());
    // lowerBound searches the sorted order, so sort() must run before any lookup.
    g.pairs.sort();
    // Keys as the suggestion lists build them: a word prefix under its letter, or a phrase short form.
    std::vector<std::string> shorts, longs;
    // A second fixed seed picks 4096 sample entries, so the same keys are looked up on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 4096; ++i) {
        const auto& e = millionEntries()[rng() % million];
        shorts.push_back(e.shortForm);
        // For word entries the long key is the long form's first 3 letters; words have at least 3
        // letters, so it is always 3 long. Phrase entries get an empty string, which becomes
        // nullptr below.
        longs.push_back(e.shortForm.size() == 1 ? e.longForm.substr(0, 3) : std::string());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // 4096 is a power of two, so & 4095 wraps the counter: i = 4097 gives k = 1. The keys
        // cycle through the prebuilt samples and no string is built inside the timed loop.
        const std::size_t k = i++ & 4095;
        const pairT key(shorts[k].c_str(), longs[k].empty() ? nullptr : longs[k].c_str(), nullptr, anyIncludeIndex);
        // DoNotOptimize keeps the lookup result alive so that the search is not optimised away.
        benchmark::DoNotOptimize(g.pairs.lowerBound(key));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LowerBoundMillion);


// A glossary file written by the program (so trusted on load) in a temporary folder.
struct glossaryFile {
    // Declared first because members are initialised in declaration order: folder reads
    // where.path(), so where must already exist.
    const tes::testing::tempFolder where;
    std::string folder = where.path();
    std::string path;
    // bytes is the saved file size, used for the MB/s rates. textBytes is the generated text, used
    // for the overhead counter.
    std::size_t bytes = 0;
    std::size_t textBytes = 0;

    explicit glossaryFile(std::size_t count) {
        path = folder + "/bench.xglo";
        // Only the million count reuses the shared entries; any other count generates its own.
        const auto entries = count == million ? millionEntries() : generateEntries(count);
        textBytes = ::textBytes(entries);
        glossaryContextT context;
        context.userFolder = folder;
        // The order matters: create an empty file, load it so that g has an ownIndex(), append,
        // sort, then save. Any failure aborts, because no load or save benchmark can run without
        // the file.
        if (!createEmptyGlossaryFile(path, glossaryTypeT::W_N_P_GLOSSARY_TYPE, context)) std::abort();
        glossaryT g(path);
        if (!loadGlossary(g, context)) std::abort();
        for (const auto& e : entries) g.pairs.appendPair(e.shortForm, e.longForm, {}, g.ownIndex());
        g.pairs.sort();
        if (!saveGlossary(g, context)) std::abort();
        bytes = std::filesystem::file_size(path);
    }
};

const glossaryFile& benchFile(std::size_t count) {
    // Both statics are reached on the first call, so the first caller builds both files. Any count
    // other than million returns the 100,000-entry file.
    static const glossaryFile small(100'000);
    static const glossaryFile large(million);
    return count == million ? large : small;
}

void load(benchmark::State& state, bool checked) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const glossaryFile& file = benchFile(count);
    glossaryContextT context;
    context.userFolder = file.folder;
    context.checkEveryLine = checked;
    double overhead = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh glossary is made each iteration, and free heap is returned before the reading.
        // The before value then includes g's own object but not what the load allocates.
        auto g = std::make_unique<glossaryT>(file.path);
        malloc_trim(0);
        // uordblks is glibc's total of bytes in allocated chunks.
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        if (!loadGlossary(*g, context)) state.SkipWithError("load failed");
        state.PauseTiming();
        const std::size_t after = mallinfo2().uordblks;
        // Gives the heap growth less the text, divided by entries. For example, a growth of
        // 120,000,000 bytes with 40,000,000 text bytes and 1,000,000 entries gives 80 bytes. Only
        // the last iteration's value is reported.
        overhead = (static_cast<double>(after) - static_cast<double>(before) - static_cast<double>(file.textBytes)) /
                   static_cast<double>(g->entryCount());
        // The glossary is freed while timing is paused, so its destruction is not counted in the
        // load time.
        g.reset();
        state.ResumeTiming();
    }
    // Each iteration counts the whole file size, so the reported rate is the file's MB/s.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));
    state.counters["entries"] = static_cast<double>(count);
    state.counters["overhead_bytes_per_entry"] = overhead;
}

void BM_TrustedLoad(benchmark::State& state) { load(state, false); }
void BM_CheckedLoad(benchmark::State& state) { load(state, true); }
BENCHMARK(BM_TrustedLoad)->Arg(100'000)->Arg(million)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckedLoad)->Arg(100'000)->Arg(million)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save(benchmark::State& state) {
    const glossaryFile& file = benchFile(static_cast<std::size_t>(state.range(0)));
    glossaryContextT context;
    context.userFolder = file.folder;
    glossaryT g(file.path);
    // The glossary is loaded once, outside the loop. Each iteration then rewrites file.path from
    // the same loaded glossary.
    if (!loadGlossary(g, context)) state.SkipWithError("load failed");
    for (auto _ : state) {
        if (!saveGlossary(g, context)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));
}
BENCHMARK(BM_Save)->Arg(100'000)->Arg(million)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeekTypeWithoutLineBreaks(benchmark::State& state) {
    const tes::testing::tempFolder folder;
    const std::string path = folder.file("oneline.xglo");
    {
        // The inner scope closes the stream, flushing all 50 blocks before the first peek.
        std::ofstream out(path, std::ios::binary);
        // Fifty blocks of 1 << 20 bytes give 52,428,800 'x' characters, with no line break
        // anywhere.
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) out << block;
    }
    for (auto _ : state) benchmark::DoNotOptimize(peekGlossaryType(path));
}
BENCHMARK(BM_PeekTypeWithoutLineBreaks)->Unit(benchmark::kMillisecond);

// level0.xglo includes level1.xglo, which includes level2.xglo, ... each with one entry.
void BM_OpenIncludeChain(benchmark::State& state) {
    const tes::testing::tempFolder folder;
    const int depth = static_cast<int>(state.range(0));
    for (int level = 0; level < depth; ++level) {
        std::ofstream out(folder.file("level" + std::to_string(level) + ".xglo"), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
            << "<glossary type=\"W_N_P_GLOSSARY_TYPE\" timestamp=\"\" >\r\n";
        // The last level has no include, which ends the chain. With depth 100, files level0 to
        // level98 each include the next file.
        if (level + 1 < depth) out << "<include file=\"level" << level + 1 << ".xglo\" color=\"#FF0000\" />\r\n";
        // Each level's short form is distinct (s0, s1, ...).
        out << "<entries>\r\n<data short=\"s" << level << "\" long=\"entry " << level << "\" />\r\n</entries>\r\n"
            << "</glossary>\r\n";
    }
    glossaryContextT context;
    context.userFolder = folder.path();
    for (auto _ : state) {
        glossaryT g(folder.file("level0.xglo"));
        // Only level0 is opened directly. The check expects entryCount to equal depth, one entry
        // per level gathered through the includes, so 100 for Arg 100.
        if (!loadGlossary(g, context) || g.entryCount() != depth) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_OpenIncludeChain)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
