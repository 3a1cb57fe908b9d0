// Glossary pool benchmarks: starting the glossaries of a new user's data (the special glossaries and
// the active list of the shipped data folder), the same start once every file is trusted, and the
// pool's look-up of a glossary that is already open among many.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileList.h"
#include "bench/BenchUserFolder.h"
#include "glossary/GlossaryParse_xglo.h"
#include "glossary/pool/TesGlossaries.h"
#include "settings/TesConfig.h"

namespace {

using namespace tes;
namespace fs = std::filesystem;

// A copy of the shipped data folder as a user folder, made the active configuration.
class userFolder : public bench::benchUserFolder {
public:
    userFolder() : benchUserFolder(true) {}
};

void BM_StartShippedData(benchmark::State& state) {
    const bool trusted = state.range(0) != 0;
    userFolder user;
    if (trusted) {
        // Saved once by the program: every later load takes the fast path.
        tesGlossariesT glossaries(user.settings());
        glossaries.start();
        for (int i = 0; i < glossaries.pool.count(); ++i) glossaries.pool.save(*glossaries.pool.at(i));
    }
    int entries = 0;
    for (auto _ : state) {
        tesGlossariesT glossaries(user.settings());
        glossaries.start();
        entries = 0;
        for (int i = 0; i < glossaries.pool.count(); ++i) entries += glossaries.pool.at(i)->entryCount();
        glossaries.stop();
    }
    state.counters["entries"] = entries;
    state.SetLabel(trusted ? "trusted" : "checked");
}
BENCHMARK(BM_StartShippedData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenAlreadyOpen(benchmark::State& state) {
    userFolder user;
    const int open = static_cast<int>(state.range(0));
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary "
        "type=\"W_N_P_GLOSSARY_TYPE\" timestamp=\"12/10/2020 5:44:22 PM\" >\r\n<entries>\r\n<data short=\"a\" "
        "long=\"apple\" />\r\n</entries>\r\n</glossary>\r\n";
    GlossaryPool pool(user.settings());
    std::string last;
    for (int i = 0; i < open; ++i) {
        last = user.path() + "/Glossary/g" + std::to_string(i) + ".xglo";
        std::ofstream(last, std::ios::binary) << text;
        pool.open(last);
    }
    for (auto _ : state) {
        glossaryT* g = pool.open(last);
        benchmark::DoNotOptimize(g);
        pool.release(g);
    }
}
BENCHMARK(BM_OpenAlreadyOpen)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
