// tes-compile: the words and phrases that occur often in documents, as a glossary file (.xglo) with
// their short forms, from scripts.
//
//   tes-compile [--clipboard] [--settings W,L,M,C,P,N,X] DOCUMENT... OUT.xglo
//
// Documents are plain text (UTF-8, UTF-16 with its mark, or Windows-1252), RTF or HTML. The filters
// are the documents' defaults (--clipboard: the clipboard's), or the seven values given: minimum
// word frequency, minimum and maximum word length, highest character class, minimum phrase
// frequency, minimum and maximum phrase length. The counts go to the standard output. The exit
// status is 0 when the glossary was written, 1 when it could not be, 2 for a wrong command line.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/maint/ShortFormRules.h"
#include "tools/compiler/CompExpert.h"
#include "tools/compiler/CompText.h"

namespace {

using namespace tes;

int usage() {
    std::fputs("usage: tes-compile [--clipboard] [--settings W,L,M,C,P,N,X] DOCUMENT... OUT.xglo\n", stderr);
    return 2;
}

bool parseSettings(std::string_view text, compilationSettingsT& settings) {
    int* const fields[] = {&settings.minWordsFrequency, &settings.minWordsLength,      &settings.maxWordsLength,
                           &settings.maxAllowedCharKind, &settings.minPhrasesFrequency, &settings.minPhrasesLength,
                           &settings.maxPhrasesLength};
    for (int* field : fields) {
        const std::size_t comma = text.find(',');
        const std::string_view value = text.substr(0, comma);
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), *field);
        if (error != std::errc() || end != value.data() + value.size() || *field < 0) return false;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return text.empty();
}

}  // namespace

int main(int argc, char** argv) {
    compilationSettingsT settings = tessaryOptionsT{}.compilationDocuments;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--clipboard") {
            settings = tessaryOptionsT{}.compilationClipboard;
        } else if (arg == "--settings" && i + 1 < argc) {
            if (!parseSettings(argv[++i], settings)) return usage();
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            files.push_back(normalizePath(fromUtf8(arg)));
        }
    }
    if (files.size() < 2) return usage();
    const std::string output = files.back();
    files.pop_back();

    std::vector<std::string> texts;
    for (const std::string& file : files) texts.push_back(compiler::documentText(file));
    compiler::compilationExpertT expert(settings);
    expert.compile(texts);
    shortFormComputerT rules([] { return nullptr; }, [] { return nullptr; });
    glossaryContextT context;
    context.userFolder = output.substr(0, output.find_last_of('/'));
    const saveResultT saved =
        expert.writeResult(output, context, [&rules](std::string_view text) { return rules.compute(text, {}).shortForm; });
    std::printf("words kept: %zu\nphrases kept: %zu\n", expert.keptWords().size(), expert.keptPhrases().size());
    if (!saved) {
        std::fprintf(stderr, "%s\n", toUtf8(saved.error).c_str());
        return 1;
    }
    std::printf("written: %s\n", toUtf8(output).c_str());
    return 0;
}
