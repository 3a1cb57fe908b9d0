// tes-gendates: writes the dates glossary from scripts, as the TesGenDates window does.
//
//   tes-gendates [--year Y] [--format TEXT] OUT.xglo
//
// One entry per day of the year Y (default: the current year), short forms 1jan to 31dec, each long
// form the format (UTF-8, a long form with date tokens such as {DayLongName}) evaluated for its day in
// the user's date locale. The exit status is 0 when the glossary was written, 1 when it could not
// be, 2 for a wrong command line.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/FileList.h"
#include "base/Text.h"
#include "gendates/DatesGlossary.h"

namespace {

using namespace tes;

constexpr char defaultFormat[] = "{DayLongName}, {MonthLongName} {DayShortNumber}, {YearLongNumber}";

int usage() {
    std::fputs("usage: tes-gendates [--year Y] [--format TEXT] OUT.xglo\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int year = dates::SystemDateClock().now().year;
    std::string format = defaultFormat;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--year" || arg == "--format") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (arg == "--format") {
                format = fromUtf8(value);
                continue;
            }
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), year);
            if (error != std::errc() || end != value.data() + value.size() || year < 1 || year > 9999) return usage();
        } else if (output.empty() && !arg.starts_with("--")) {
            output = normalizePath(fromUtf8(arg));
        } else {
            return usage();
        }
    }
    if (output.empty()) return usage();

    const dates::DateLocale locale;
    glossaryContextT context;
    context.userFolder = output.substr(0, output.find_last_of('/'));
    if (const saveResultT saved = gendates::writeDatesGlossary(output, year, format, locale, context); !saved) {
        std::fprintf(stderr, "%s\n", toUtf8(saved.error).c_str());
        return 1;
    }
    return 0;
}
