// Glossary maintenance benchmarks: one entry added to a 100,000-entry glossary that three open
// glossaries include (propagated and saved with its backup), and a mass copy of 10,000 entries.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/BenchUserFolder.h"
#include "glossary/maint/GlossaryMaint.h"
#include "glossary/maint/MassMaint.h"

namespace {

using namespace tes;

class userFolder : public bench::benchUserFolder {
public:
    // Passes false to benchUserFolder as it stands; this class only adds the write helper.
    userFolder() : benchUserFolder(false) {}

    // A glossary file of the type with `count` entries "eNNNN", optionally including another file.
    std::string write(const std::string& name, const char* type, int count, const std::string& include = {}) const {
        // Every file goes into the user folder's Glossary directory; the full path is returned.
        const std::string file = path() + "/Glossary/" + name;
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary type=\"" << type
            << "\" timestamp=\"12/10/2020 5:44:22 PM\" >\r\n\r\n";
        // The include is written as given, for example "Glossary/base.xglo", and omitted when
        // empty.
        if (!include.empty()) out << "<include file=\"" << include << "\" />\r\n";
        out << "<entries>\r\n";
        // A count of 0 writes an empty entries section; BM_MassCopy uses this for its targets.
        for (int i = 0; i < count; ++i)
            out << "<data short=\"e" << i << "\" long=\"entry number " << i << " of the glossary\" />\r\n";
        out << "</entries>\r\n\r\n</glossary>\r\n";
        // out closes when the function returns, so the caller gets the path of a fully written
        // file.
        return file;
    }
};

void BM_AddToAnIncludedGlossary(benchmark::State& state) {
    userFolder user;
    // base is never opened directly; it reaches the pool only through the three glossaries that
    // include it.
    const std::string base = user.write("base.xglo", "W_N_P_GLOSSARY_TYPE", 100000);
    GlossaryPool pool(user.settings());
    for (int i = 0; i < 3; ++i)
        pool.open(user.write("top" + std::to_string(i) + ".xglo", "W_N_P_GLOSSARY_TYPE", 10, "Glossary/base.xglo"));
    GlossaryMaint maint(pool);
    int n = 0;
    for (auto _ : state) {
        // The counter makes each short form unique (new0, new1, ...), so every iteration adds a
        // new entry and base grows. The second flag comes from Arg 1 or 0.
        const maintResultT r = maint.applyAdd({true, state.range(0) != 0}, base, {"new" + std::to_string(n++), "a new entry", ""});
        if (!r) state.SkipWithError(r.text.c_str());
    }
}
BENCHMARK(BM_AddToAnIncludedGlossary)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MassCopy(benchmark::State& state) {
    userFolder user;
    const std::string source = user.write("source.xglo", "SNIPPET_GLOSSARY_TYPE", static_cast<int>(state.range(0)));
    GlossaryPool pool(user.settings());
    GlossaryMaint maint(pool);
    glossaryT* from = pool.open(source);
    // Every source entry is tagged and collected once, outside the timed loop, so each iteration
    // copies the same marked list.
    for (pairT* p : from->pairs.items()) p->tag = markedTag;
    const std::vector<markedEntryT> marked = collectMarked(*from);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a new empty target (target0.xglo, target1.xglo, ...), written while
        // timing is paused.
        const std::string target = user.write("target" + std::to_string(n++) + ".xglo", "SNIPPET_GLOSSARY_TYPE", 0);
        state.ResumeTiming();
        const massResultT r = massMaintain(maint, massOperationT::Copy, *from, target, marked, true);
        // With Arg 10000, r.done must be exactly 10,000.
        if (r.done != state.range(0)) state.SkipWithError("not every entry was copied");
    }
}
BENCHMARK(BM_MassCopy)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
