// Throughput of the rich-text engine on generated documents of about 5 MB: RTF read and write, HTML
// tokenizing, the HTML case change, HTML to plain text, the HTML's formats over its text and the
// HTML fragment written. Figures are bytes of input (for writing:
// of output) per second.
#include <benchmark/benchmark.h>

#include <string>

#include "richtext/HtmlDocument.h"
#include "richtext/HtmlText.h"
#include "richtext/HtmlTokenizer.h"
#include "richtext/Rtf.h"

namespace {

// 5 × 1024 × 1024 = 5,242,880 bytes. The HTML sample grows to at least this size, and the RTF
// document's size is derived from it.
constexpr std::size_t kTargetBytes = 5 * 1024 * 1024;

// A document of paragraphs with changing formats, accented letters and characters beyond 1252.
tes::RichDocument makeDocument() {
    tes::RichDocument doc;
    tes::CharFormat plain;
    plain.fontName = u"Calibri";
    tes::CharFormat bold = plain;
    bold.bold = true;
    tes::CharFormat colour = plain;
    colour.textColour = 0x00C08040;
    colour.underline = tes::Underline::Double;
    tes::CharFormat mono = plain;
    mono.fontName = u"Consolas";
    // Half points, so 18 gives a 9-point size.
    mono.sizeHalfPoints = 18;
    // Paragraphs are added until the document holds 5,242,880 × 9 / 16 = 2,949,120 characters. The
    // factor counts on the written RTF being about 16/9 times as long as the text.
    for (int i = 0; doc.length() < kTargetBytes * 9 / 16; ++i) {  // about 5 MB of RTF
        doc.append(u"The quick brown fox jumps over the lazy dog; caf\u00E9 cr\u00E8me br\u00FBl\u00E9e ", plain);
        doc.append(u"important", bold);
        doc.append(u" \u201Cquoted\u201D \u4E2D\u6587 ", colour);
        // Every third paragraph (i % 3 == 0) carries braces and a backslash, RTF's own control
        // characters, and a tab.
        doc.append(i % 3 == 0 ? u"code {x} \\ y\t" : u"more text\t", mono);
        doc.append(u"end of the paragraph.\r", plain);
    }
    return doc;
}

// Written once from makeDocument, so the reader times the same RTF that the writer produces.
const std::string& rtfSample() {
    static const std::string rtf = tes::writeRtf(makeDocument());
    return rtf;
}

const std::string& htmlSample() {
    static const std::string html = [] {
        const std::string block =
            "<p class=\"MsoNormal\" style=\"margin:0\"><span style=\"font-family:Calibri\">The quick brown "
            "<b>fox</b> jumps over the <a href=\"https://example.org/x?a=1&amp;b=2\">lazy dog</a>; "
            "caf&eacute; cr\xC3\xA8me &#8220;quoted&#8221; \xE4\xB8\xAD\xE6\x96\x87<br>\n"
            "<!-- a comment --></span></p>\n<table><tr><td>cell</td><td>cell&nbsp;2</td></tr></table>\n"
            "<script>var s = '<p>not text</p>';</script>\n";
        // Fragment markers surround the repeated blocks. Each block includes a comment, entities,
        // a table and a script whose content holds tags.
        std::string out = "<html><body><!--StartFragment-->";
        while (out.size() < kTargetBytes) out += block;
        out += "<!--EndFragment--></body></html>";
        return out;
    }();
    return html;
}

// The rate is in input bytes: iterations times the RTF size, both widened to int64_t before they
// are multiplied.
void BM_RtfRead(benchmark::State& state) {
    const std::string& rtf = rtfSample();
    for (auto _ : state) benchmark::DoNotOptimize(tes::readRtf(rtf));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
    // The label gives the size in KiB by integer division, so 5,400,000 bytes read as 5273 KiB.
    state.SetLabel(std::to_string(rtf.size() / 1024) + " KiB of RTF");
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

// bytes keeps the last output's size. The same document is written each time, so every iteration
// yields that size.
void BM_RtfWrite(benchmark::State& state) {
    const tes::RichDocument doc = makeDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string rtf = tes::writeRtf(doc);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

void BM_HtmlTokenize(benchmark::State& state) {
    const std::string& html = htmlSample();
    for (auto _ : state) benchmark::DoNotOptimize(tes::tokenizeHtml(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_HtmlTokenize)->Unit(benchmark::kMillisecond);

void BM_HtmlUpperCase(benchmark::State& state) {
    const std::string& html = htmlSample();
    for (auto _ : state) benchmark::DoNotOptimize(tes::upperCaseHtml(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_HtmlUpperCase)->Unit(benchmark::kMillisecond);

void BM_HtmlToPlainText(benchmark::State& state) {
    const std::string& html = htmlSample();
    for (auto _ : state) benchmark::DoNotOptimize(tes::htmlToPlainText(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_HtmlToPlainText)->Unit(benchmark::kMillisecond);

// The formats of the HTML laid over its plain text, and the fragment written back (what a clipboard
// transformation of an HTML copy does besides the transformation itself).
void BM_HtmlFormatsOverText(benchmark::State& state) {
    const std::string& html = htmlSample();
    // The plain text is derived once, outside timing. Only formatFromHtml is timed, with bytes
    // counted on the HTML input.
    const std::u16string plain = tes::htmlToPlainText(html);
    for (auto _ : state) benchmark::DoNotOptimize(tes::formatFromHtml(plain, html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_HtmlFormatsOverText)->Unit(benchmark::kMillisecond);

// Output sizes are summed over all iterations and go straight to SetBytesProcessed, so the rate is
// bytes written per second.
void BM_HtmlFragmentWrite(benchmark::State& state) {
    const tes::RichDocument doc = makeDocument();
    std::size_t written = 0;
    for (auto _ : state) {
        const std::string html = tes::writeHtmlFragment(doc);
        written += html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_HtmlFragmentWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
