// Settings: reading all option groups at engine start, reading and writing one key of a settings
// file the way every setter and the client configuration do (open, one operation, atomic save).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/IniText.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"

namespace {

namespace fs = std::filesystem;

std::string shippedSettings() {
    // Run from the build tree, the data folder is the repository's.
    std::ifstream in(tes::detectEnvironment().dataFolder + "/Settings/Tessary.ini", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A user preferences file after years of use: one group of sections per application.
std::string manyApplications(int applications) {
    std::string text;
    for (int i = 0; i < applications; ++i) {
        const std::string app = "application" + std::to_string(i);
        text += "[" + app + "]\r\nUseTessary=Y\r\nStationAlignment=2\r\nNbStationLines=6\r\nTessaryX=10\r\nTessaryW=900\r\n\r\n";
        text += "[" + app + "::MainWindowClass]\r\nEnableDocking=Y\r\n\r\n";
        text += "[" + app + "::MainWindowClass::" + app + "::EditClass]\r\nEnableSpacing=Y\r\nEnableCaps=N\r\n\r\n";
    }
    return text;
}

struct tempFileT {
    tempFileT() {
        std::string pattern = (fs::temp_directory_path() / "tes_config_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        file = (folder / "UserPref.ini").string();
    }
    ~tempFileT() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::string file;
};

void BM_ReadAllOptions(benchmark::State& state) {
    const tes::iniTextT ini(shippedSettings());
    for (auto _ : state) benchmark::DoNotOptimize(tes::readOptions(ini, 96, tes::calendarDateT{2025, 1, 1}));
}
BENCHMARK(BM_ReadAllOptions);

void BM_ReadOneKeyInMemory(benchmark::State& state) {
    const tes::iniTextT ini(manyApplications(static_cast<int>(state.range(0))));
    const std::string section = "application" + std::to_string(state.range(0) - 1) + "::MainWindowClass";
    for (auto _ : state) benchmark::DoNotOptimize(tes::readBoolean(ini, section, "EnableDocking", false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(ini.bytes().size()));
}
BENCHMARK(BM_ReadOneKeyInMemory)->Arg(10)->Arg(300);

void BM_ReadOneKeyFromFile(benchmark::State& state) {
    tempFileT temp;
    std::ofstream(temp.file, std::ios::binary) << manyApplications(static_cast<int>(state.range(0)));
    const std::string section = "application" + std::to_string(state.range(0) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(tes::TSafeIniFile::readInteger(temp.file, section, "TessaryW", 0));
}
BENCHMARK(BM_ReadOneKeyFromFile)->Arg(10)->Arg(300);

// Includes the flush to disk that makes the save survive a crash.
void BM_WriteOneKeyToFile(benchmark::State& state) {
    tempFileT temp;
    std::ofstream(temp.file, std::ios::binary) << manyApplications(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tes::TSafeIniFile::writeInteger(temp.file, "application0", "TessaryX", ++value));
}
BENCHMARK(BM_WriteOneKeyToFile)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
