// Throughput of the text helpers on glossary-like text (MB/s of input).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/Case.h"
#include "base/Text.h"
#include "base/Xml.h"

namespace {

// A long form as glossaries hold it: mostly ASCII, some accented bytes, a few references and line
// breaks.
std::string sampleText(std::size_t size) {
    // The piece mixes what the helpers must handle: &, <, >, double quotes, CRLF and numeric
    // references for the XML helpers, and single high bytes for case folding and encoding
    // conversion.
    static const std::string piece =
        "Thanks & regards, Ren\xE9 M\xFCller \x96 caf\xE9 <b>bold</b> \"quoted\" &#x3B1;&#x3B2; 5\x80\r\n";
    std::string text;
    while (text.size() < size) text += piece;
    // Whole pieces are appended until size is reached, so the text can exceed size by up to one
    // piece less a byte.
    return text;
}

// Input per call is 64 KiB, the figure used for bytes processed.
constexpr std::size_t sampleSize = 64 * 1024;

void BM_XmlEscape(benchmark::State& state) {
    const std::string text = sampleText(sampleSize);
    for (auto _ : state) benchmark::DoNotOptimize(tes::xmlEscape(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XmlEscape);

void BM_XmlUnescape(benchmark::State& state) {
    // Unescaping is timed on the escaped output, and throughput is counted on that larger escaped
    // size.
    const std::string escaped = tes::xmlEscape(sampleText(sampleSize));
    for (auto _ : state) benchmark::DoNotOptimize(tes::xmlUnescape(escaped));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * escaped.size()));
}
BENCHMARK(BM_XmlUnescape);

void BM_FoldText(benchmark::State& state) {
    const std::string text = sampleText(sampleSize);
    for (auto _ : state) benchmark::DoNotOptimize(tes::foldText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FoldText);

void BM_UpperText(benchmark::State& state) {
    const std::string text = sampleText(sampleSize);
    for (auto _ : state) benchmark::DoNotOptimize(tes::upperText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UpperText);

void BM_ToUtf8(benchmark::State& state) {
    const std::string text = sampleText(sampleSize);
    for (auto _ : state) benchmark::DoNotOptimize(tes::toUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ToUtf8);

void BM_FromUtf8(benchmark::State& state) {
    // Decoding starts from the converted text, and throughput is counted on its size rather than
    // the sample's.
    const std::string utf8 = tes::toUtf8(sampleText(sampleSize));
    for (auto _ : state) benchmark::DoNotOptimize(tes::fromUtf8(utf8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_FromUtf8);

void BM_ToUtf16(benchmark::State& state) {
    const std::string text = sampleText(sampleSize);
    for (auto _ : state) benchmark::DoNotOptimize(tes::toUtf16(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ToUtf16);

// One reader over many glossary lines, as the glossary loader uses it.
void BM_XmlLineReader(benchmark::State& state) {
    // The empty line is rejected by read, as the table tests show, yet it still counts as an item
    // and adds no bytes.
    const std::vector<std::string> lines = {
        "<entry short=\"thx\" long=\"thanks &amp; regards&#xD;&#xA;\" />",
        "<data short=\"brb\" long=\"be right back\" />",
        "<data short=\"addr\" long=\"Stra\xDF" "e 5&#xD;&#xA;Z\xFCrich\" display=\"address\" />",
        "",
        "</entries>",
    };
    tes::XmlLineReader reader;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(reader.read(line));
            // Summed per line, so the total equals the five lines' sizes times the iterations.
            bytes += line.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    // An item is one line, five per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_XmlLineReader);

}  // namespace

BENCHMARK_MAIN();
