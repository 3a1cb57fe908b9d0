// tes-import: converts another product's abbreviation list into a glossary file (.xglo) from scripts.
//
//   tes-import FORMAT SOURCE OUT.xglo
//
// FORMAT is the format's name in lower case: autocorrect, csv, dictaphone, docqscribe, fastfox,
// flashforward, formulas, prd, quickcorrect, quickkeys, shortcut, shorthand, smartype, text or
// tessary7 (a previous-version glossary with its includes, converted below OUT's folder). The
// result report goes to the standard output, warnings to the standard error, in UTF-8. An existing
// OUT.xglo is backed up first (.bak, .~xglo). Text files get their short forms from the default
// short-form rules. The exit status is 0 when the glossary was written, 1 when the import failed, 2
// for a wrong command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/maint/ShortFormRules.h"
#include "settings/TesConfig.h"
#include "tools/import/Importer.h"

namespace {

using namespace tes;

class consolePrompt : public import::importPromptT {
public:
    void warning(const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "%s\n%s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
    }
};

int usage() {
    std::string formats;
    for (const import::foreignSourceT& source : import::foreignSources()) {
        formats += formats.empty() ? "" : ", ";
        formats += source.commandName;
    }
    std::fprintf(stderr, "usage: tes-import FORMAT SOURCE OUT.xglo\nformats: %s\n", formats.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (args.size() != 3) return usage();
    const import::foreignSourceT* source = import::findForeignSource(args[0]);
    if (source == nullptr) return usage();

    consolePrompt prompt;
    import::importEnvironmentT environment;
    environment.prompt = &prompt;
    environment.documentsFolder = configEnvironment().documentsFolder;
    const std::string target = normalizePath(fromUtf8(args[2]));
    environment.glossary.userFolder = target.substr(0, target.find_last_of('/'));
    shortFormComputerT rules([] { return nullptr; }, [] { return nullptr; });
    environment.shortFormOf = [&rules](std::string_view longForm) { return rules.compute(longForm, {}).shortForm; };

    const auto converter = import::makeConverter(source->number, environment);
    const import::importReportT report = converter->convert(normalizePath(fromUtf8(args[1])), target);
    const std::string text = toUtf8(import::reportText(report));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return report.ok ? 0 : 1;
}
