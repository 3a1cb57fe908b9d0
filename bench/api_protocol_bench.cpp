// Building and reading API requests: the work each side does per request besides the socket.
#include <benchmark/benchmark.h>

#include <string>

#include "api/protocol/RequestArgs.h"
#include "api/protocol/RequestReader.h"
#include "api/protocol/RequestWriter.h"
#include "api/protocol/WireText.h"

namespace {

// Repeats a sentence containing quotes, &, angle brackets and CRLF, then cuts the result to
// exactly size bytes, possibly mid-sentence. Even the 64-byte case holds characters that need
// escaping.
std::string longForm(std::size_t size) {
    std::string s;
    while (s.size() < size) s += "Dear \"Sir\" & <Madam>,\r\nthank you for your letter. ";
    s.resize(size);
    return s;
}

// The file name, short form and empty display form are fixed, so only the long form varies with
// the benchmark argument.
std::string addRequest(const std::string& longText) {
    return tes::RequestWriter(tes::ApiRequest::AddGlossaryEntry)
        .text("filename", "/home/user/Documents/TessaryWNP/Glossaries/Main.xglo")
        .text("shortForm", "thx")
        .text("longForm", longText)
        .text("displayForm", "")
        .str();
}

void BM_WriteAddEntryRequest(benchmark::State& state) {
    const std::string text = longForm(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(addRequest(text));
    // Throughput counts only the long form's bytes, while the read benchmark counts the whole
    // request.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WriteAddEntryRequest)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_ReadAddEntryRequest(benchmark::State& state) {
    const std::string request = addRequest(longForm(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const tes::ParsedRequest r = tes::ParsedRequest::parse(request);
        // Both parsing and argument extraction are timed; the folder passed is the prefix of the
        // request's filename.
        benchmark::DoNotOptimize(tes::readEntryArgs(r, "/home/user/Documents/TessaryWNP"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_ReadAddEntryRequest)->Arg(64)->Arg(4096)->Arg(1 << 20);

// Each char16_t is U+00E9, a non-ASCII unit; bytes are counted as two per input unit.
void BM_WideToWire(benchmark::State& state) {
    std::u16string text(static_cast<std::size_t>(state.range(0)), u'\u00E9');
    for (auto _ : state) benchmark::DoNotOptimize(tes::wideToWire(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_WideToWire)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
