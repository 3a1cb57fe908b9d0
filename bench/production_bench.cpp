// Parse throughput of the long-form command language.
#include <benchmark/benchmark.h>

#include <string>

#include "production/ClipboardFormats.h"
#include "production/KeyArgs.h"
#include "production/KeyParse.h"

namespace {

// A typical long form: text with line breaks, variable references, keys, combinations, commands
// with text and with named arguments, and angle brackets that start no token.
const std::string& typicalLongForm() {
    static const std::string form = [] {
        const std::string piece =
            "Dear Mr. $(name),\r\n"
            "Thank you for your letter of {LongDate}. We have {PasteText}enclosed the documents you "
            "asked for{/PasteText} and a <b>summary</b> of the 3 < 4 points.{Enter}\r\n"
            "{Ctrl Shift End}{Tab 2}Yours sincerely,{Enter}{Backspace 3}"
            "{SetVariable}\r\n    variableName  = \"city\"\r\n    variableValue = \"Paris &amp; Lyon\"\r\n"
            "{/SetVariable}{Wait}100{/Wait}{Alt F4}\r\n";
        std::string text;
        while (text.size() < 64 * 1024) text += piece;
        return text;
    }();
    return form;
}

void BM_ParseLongForm(benchmark::State& state) {
    const std::string& form = typicalLongForm();
    tes::parserT parser;
    std::size_t tokens = 0;
    for (auto _ : state) {
        parser.setText(form);
        while (auto t = parser.next()) {
            benchmark::DoNotOptimize(t->tokenEnd);
            ++tokens;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * form.size()));
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseLongForm);

// The producer's way: one token, then the rest parsed again.
void BM_ProduceTokenByToken(benchmark::State& state) {
    const std::string form = typicalLongForm().substr(0, 2048);
    tes::parserT parser;
    for (auto _ : state) {
        std::string rest = form;
        while (!rest.empty()) {
            parser.setText(std::move(rest));
            const auto t = parser.next();
            if (!t) break;
            benchmark::DoNotOptimize(t->kind());
            rest = std::string(parser.rest());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * form.size()));
}
BENCHMARK(BM_ProduceTokenByToken);

void BM_CanonicalTextAndArguments(benchmark::State& state) {
    const std::string& form = typicalLongForm();
    tes::parserT parser;
    for (auto _ : state) {
        parser.setText(form);
        while (auto t = parser.next()) {
            if (t->keyClass() == tes::KeyClass::Keyboard || t->keyClass() == tes::KeyClass::Meta)
                benchmark::DoNotOptimize(t->canonicalText());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * form.size()));
}
BENCHMARK(BM_CanonicalTextAndArguments);

void BM_FindKeyName(benchmark::State& state) {
    const char* names[] = {"Tab", "ctrl", "PasteText", "MoveHighlightedExpansionBottom", "Foo", "F12"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tes::findKeyName(names[i % 6]));
        ++i;
    }
}
BENCHMARK(BM_FindKeyName);

// The clipboard's "HTML Format": the envelope built for a paste, and one of another program read.
const std::string& typicalHtml() {
    static const std::string html = [] {
        const std::string piece =
            "<p class=\"note\">Caf\xC3\xA9 <b>cr\xC3\xA8me</b> &amp; <i>\xE4\xB8\xAD\xE6\x96\x87</i></p>\r\n";
        std::string text;
        while (text.size() < 64 * 1024) text += piece;
        return text;
    }();
    return html;
}

void BM_BuildHtmlFormat(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tes::buildHtmlFormat(typicalHtml()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * typicalHtml().size()));
}
BENCHMARK(BM_BuildHtmlFormat);

void BM_ParseHtmlFormat(benchmark::State& state) {
    const std::string envelope = tes::buildHtmlFormat(typicalHtml(), "https://example.org/");
    for (auto _ : state) benchmark::DoNotOptimize(tes::parseHtmlFormat(envelope).fragment);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * envelope.size()));
}
BENCHMARK(BM_ParseHtmlFormat);

}  // namespace

BENCHMARK_MAIN();
