// Glossary maintenance benchmarks: one entry added to a 100,000-entry glossary that three open
// glossaries include (propagated and saved with its backup), and a mass copy of 10,000 entries.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "glossary/maint/GlossaryMaint.h"
#include "glossary/maint/MassMaint.h"
#include "settings/TesConfig.h"

namespace {

using namespace tes;
namespace fs = std::filesystem;

class userFolder {
public:
    userFolder() {
        std::string pattern = (fs::temp_directory_path() / "tes-maint-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = fs::canonical(pattern).string();
        for (const char* sub : {"Glossary", "Settings", "Configs", "Temp"}) fs::create_directories(path_ + "/" + sub);
        config_ = computeConfig({path_, "", "", false}, configEnvironmentT{});
        for (const std::string& f : {config_.mainSettingsFile, config_.userPreferencesFile, config_.technicalPreferencesFile})
            std::ofstream(f, std::ios::app);
        setActiveConfig(config_);
    }
    ~userFolder() {
        resetConfigForTests();
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    userFolder(const userFolder&) = delete;
    userFolder& operator=(const userFolder&) = delete;

    poolSettingsT settings() const {
        poolSettingsT s;
        s.folders = glossaryFoldersT::of(config_);
        return s;
    }
    // A glossary file of the type with `count` entries "eNNNN", optionally including another file.
    std::string write(const std::string& name, const char* type, int count, const std::string& include = {}) const {
        const std::string file = path_ + "/Glossary/" + name;
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary type=\"" << type
            << "\" timestamp=\"12/10/2020 5:44:22 PM\" >\r\n\r\n";
        if (!include.empty()) out << "<include file=\"" << include << "\" />\r\n";
        out << "<entries>\r\n";
        for (int i = 0; i < count; ++i)
            out << "<data short=\"e" << i << "\" long=\"entry number " << i << " of the glossary\" />\r\n";
        out << "</entries>\r\n\r\n</glossary>\r\n";
        return file;
    }

private:
    std::string path_;
    tessaryConfigT config_;
};

void BM_AddToAnIncludedGlossary(benchmark::State& state) {
    userFolder user;
    const std::string base = user.write("base.xglo", "W_N_P_GLOSSARY_TYPE", 100000);
    GlossaryPool pool(user.settings());
    for (int i = 0; i < 3; ++i)
        pool.open(user.write("top" + std::to_string(i) + ".xglo", "W_N_P_GLOSSARY_TYPE", 10, "Glossary/base.xglo"));
    GlossaryMaint maint(pool);
    int n = 0;
    for (auto _ : state) {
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
    for (pairT* p : from->pairs.items()) p->tag = markedTag;
    const std::vector<markedEntryT> marked = collectMarked(*from);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = user.write("target" + std::to_string(n++) + ".xglo", "SNIPPET_GLOSSARY_TYPE", 0);
        state.ResumeTiming();
        const massResultT r = massMaintain(maint, massOperationT::Copy, *from, target, marked, true);
        if (r.done != state.range(0)) state.SkipWithError("not every entry was copied");
    }
}
BENCHMARK(BM_MassCopy)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
