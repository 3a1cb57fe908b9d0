// Parse throughput of the long-form command language.
#include <benchmark/benchmark.h>

#include <string>

#include "production/ClipboardFormats.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"
#include "production/KeyParse.h"
#include "production/TextTransformer.h"

namespace {

// A typical long form: text with line breaks, variable references, keys, combinations, commands
// with text and with named arguments, and angle brackets that start no token.
const std::string& typicalLongForm() {
    // Built once, on the first call, by the lambda. Whole pieces are appended until the text holds
    // at least 64 × 1024 = 65,536 bytes, so it ends on a piece boundary and is longer than that by
    // less than one piece.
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

// Each iteration gives the whole form to the parser and calls next until it yields nothing. The
// token count runs over all iterations, and kIsRate divides it by the elapsed time, which gives
// tokens per second.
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
    // Bytes are counted once per full pass. For example, 100 iterations over a 66,000-byte form
    // report 6,600,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * form.size()));
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseLongForm);

// The producer's way: one token, then the rest parsed again.
void BM_ProduceTokenByToken(benchmark::State& state) {
    // Each token below costs a copy of everything after it, so the work grows with the text's
    // length times its token count. A 2048-byte prefix keeps one iteration short.
    const std::string form = typicalLongForm().substr(0, 2048);
    tes::parserT parser;
    for (auto _ : state) {
        std::string rest = form;
        while (!rest.empty()) {
            // rest is moved from here. It is assigned again from parser.rest() before the loop
            // test reads it.
            parser.setText(std::move(rest));
            const auto t = parser.next();
            // Stops when a non-empty remainder yields no token, before t is dereferenced.
            if (!t) break;
            benchmark::DoNotOptimize(t->kind());
            // The remainder is copied into an owning string, which the next setText then takes
            // over.
            rest = std::string(parser.rest());
        }
    }
    // Only the prefix's 2048 bytes count per iteration, not the copies that are parsed again.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * form.size()));
}
BENCHMARK(BM_ProduceTokenByToken);

// The same full parse, plus canonicalText for tokens whose keyClass is Keyboard or Meta. Other
// tokens are read and skipped, so the gap to BM_ParseLongForm is the cost of canonical text.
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
    // Six names of different lengths and letter cases, looked up in turn. The 6 in the index below
    // must match the array's size.
    const char* names[] = {"Tab", "ctrl", "PasteText", "MoveHighlightedExpansionBottom", "Foo", "F12"};
    std::size_t i = 0;
    for (auto _ : state) {
        // i % 6 cycles through the array: the eighth lookup, i = 7, takes names[1], "ctrl".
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
    // The envelope is built once, with a second argument, outside the timed loop. Only the parse
    // and its fragment are timed, and the bytes count the whole envelope, not just the fragment.
    const std::string envelope = tes::buildHtmlFormat(typicalHtml(), "https://example.org/");
    for (auto _ : state) benchmark::DoNotOptimize(tes::parseHtmlFormat(envelope).fragment);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * envelope.size()));
}
BENCHMARK(BM_ParseHtmlFormat);

}  // namespace

// ------------------------------------------------------------------- text transformations

namespace transforms {

// 1 MB of text: lines of words with capitals, accents, Greek, punctuation, repeated lines and blank
// lines, as a clipboard may hold it.
const std::u16string& megabyteOfText() {
    // Lines are appended until the UTF-16 text reaches 1024 × 1024 bytes, that is 524,288 char16_t
    // units. Line i ends in CRLF when i % 3 == 0 and in LF otherwise. Since 3 divides 6, each of
    // the six lines always gets the same ending: lines[0] and lines[3] get CRLF, the others LF.
    static const std::u16string text = [] {
        // The first and last lines differ only in one capital and the spaces around them, and the
        // third and fifth lines are empty and blank. So the trims, the line filters and duplicate
        // removal all find work.
        const std::u16string lines[] = {
            u"  The quick brown Fox jumps over the lazy dog's back, doesn't it?  ",
            u"Élan vital and ÆSTHETICS: café, naïve, straße — Ωμέγα, Ελλάδα.",
            u"",
            u"the lord of the rings; a tale about time; HelloWorld snake_case well-known",
            u"   ",
            u"The quick brown fox jumps over the lazy dog's back, doesn't it?",
        };
        std::u16string out;
        std::size_t i = 0;
        while (out.size() * sizeof(char16_t) < 1024 * 1024) {
            out += lines[i % std::size(lines)];
            out += i % 3 == 0 ? u"\r\n" : u"\n";
            ++i;
        }
        return out;
    }();
    return text;
}

// Answers every lookup, whatever both arguments are, with Found and the same text. Translate
// therefore times the transformation rather than a glossary search.
class OneLongForm final : public tes::TranslationGlossaries {
public:
    tes::translationLookupT lookUp(std::string_view, std::string_view) override {
        return {tes::translationLookupT::Outcome::Found, "be right back"};
    }
};

// subKind and arguments come from each BENCHMARK_CAPTURE below. The arguments are parsed once,
// outside the loop, and the same services with the stub glossaries serve every iteration.
void BM_Transform(benchmark::State& state, std::uint8_t subKind, const char* arguments) {
    const std::u16string& text = megabyteOfText();
    const tes::keyArgsT args = tes::keyArgsT::parse(arguments);
    OneLongForm glossaries;
    tes::transformServicesT services{&glossaries, {}};
    for (auto _ : state) {
        // A fresh transformer is built for each iteration, since apply changes its document.
        // Building it is paused out, so only apply and the length read are timed.
        state.PauseTiming();
        auto transformer = tes::textTransformerT::fromPlainText(text);
        state.ResumeTiming();
        transformer->apply(subKind, args, services);
        benchmark::DoNotOptimize(transformer->document().length());
    }
    // Bytes are char16_t units times two, so one pass over the text counts about 1,048,576 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

using namespace tes::subkind;
// Each capture registers BM_Transform/<name>. It passes a tes::subkind constant and an argument
// string in the named-argument syntax that keyArgsT::parse reads; an empty string gives no
// arguments.
BENCHMARK_CAPTURE(BM_Transform, Capitalize, Capitalize, "");
BENCHMARK_CAPTURE(BM_Transform, Uncapitalize, Uncapitalize, "");
BENCHMARK_CAPTURE(BM_Transform, LowerCase, LowerCase, "");
BENCHMARK_CAPTURE(BM_Transform, UpperCase, UpperCase, "");
BENCHMARK_CAPTURE(BM_Transform, ToggleCase, ToggleCase, "");
BENCHMARK_CAPTURE(BM_Transform, Trim, Trim, "");
BENCHMARK_CAPTURE(BM_Transform, TrimLeft, TrimLeft, "");
BENCHMARK_CAPTURE(BM_Transform, TrimRight, TrimRight, "");
BENCHMARK_CAPTURE(BM_Transform, RemoveBlankLines, RemoveBlankLines, "");
BENCHMARK_CAPTURE(BM_Transform, RemoveEmptyLines, RemoveEmptyLines, "");
BENCHMARK_CAPTURE(BM_Transform, RemoveDuplicateLines, RemoveDuplicateLines, "");
BENCHMARK_CAPTURE(BM_Transform, SortLines, SortLines, R"(caseSensitive="n")");
BENCHMARK_CAPTURE(BM_Transform, ReplaceAll, ReplaceAll, R"(findWhat="the" replaceWith="a" wholeWord="y" preserveCase="y")");
BENCHMARK_CAPTURE(BM_Transform, TitleCase, TitleCase, R"(titleCaseStyle="Chicago")");
BENCHMARK_CAPTURE(BM_Transform, SwissKnife, SwissKnife,
                  R"(wordSeparator="_" wordTransform="lowerCase" capitalsSeparateWords="y" endOfLineTransform="trim")");
BENCHMARK_CAPTURE(BM_Transform, SetStyle, SetStyle, R"(fontName="Arial" fontWeight="bold" fontColor="#FF0000")");
BENCHMARK_CAPTURE(BM_Transform, Translate, Translate, "");

}  // namespace transforms

BENCHMARK_MAIN();
