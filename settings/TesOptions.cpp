/*
 * Loads and saves the program's options in the main settings file named by the active
 * configuration, and derives sizes and colors from them. One process-wide state holds the current
 * options record and the screen's pixels per inch: readAllOptions replaces the record from the
 * file, and the set functions change the record first and then edit the file. Tuples of option
 * descriptors, each giving a section, a key, a member group and a field, let one list of keys
 * drive reading, copying and writing. Short-form rules, station contrast colors and productivity
 * history are read by hand because their keys are numbered or their defaults depend on other
 * values.
 */
#include "settings/TesOptions.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <cmath>
#include <cstdio>

#include "settings/TesConfig.h"

namespace tes {
namespace {

// The record starts as the defaults at 96 pixels per inch with a default-constructed date; it
// holds file values only after readAllOptions. The function-local static below creates it on first
// use.
struct optionsStateT {
    tessaryOptionsT options = defaultOptions(96, calendarDateT{});
    int pixelsPerInch = 96;
};

optionsStateT& optionsState() {
    static optionsStateT s;
    return s;
}

// For integers, a value read outside the option's range is replaced by the default when the
// option's invalid value is readsAsDefault, and otherwise by that invalid value. The other types
// are returned as their readers give them. The static_assert limits the types to these five.
template <class Group, class T>
T readValue(const iniTextT& ini, const optionT<Group, T>& option, const T& defaultValue) {
    if constexpr (std::is_same_v<T, bool>) {
        return readBoolean(ini, option.section, option.key, defaultValue);
    } else if constexpr (std::is_same_v<T, int>) {
        const int value = readInteger(ini, option.section, option.key, defaultValue);
        if (option.inRange(value)) return value;
        return option.invalid == readsAsDefault ? defaultValue : option.invalid;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return readString(ini, option.section, option.key, defaultValue);
    } else if constexpr (std::is_same_v<T, colorT>) {
        return readColor(ini, option.section, option.key, defaultValue);
    } else {
        static_assert(std::is_same_v<T, fontStyleT>);
        return readFontStyle(ini, option.section, option.key, defaultValue);
    }
}

// Any type not matched by the first four branches is handed to writeFontStyle.
template <class T>
void writeValue(iniTextT& ini, std::string_view section, std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) writeBoolean(ini, section, key, value);
    else if constexpr (std::is_same_v<T, int>) writeInteger(ini, section, key, value);
    else if constexpr (std::is_same_v<T, std::string>) writeString(ini, section, key, value);
    else if constexpr (std::is_same_v<T, colorT>) writeColor(ini, section, key, value);
    else writeFontStyle(ini, section, key, value);
}

// Reads each described key into the record, the defaults taken from the same place in another.
template <class... Options>
void readKeys(const iniTextT& ini, tessaryOptionsT& out, const tessaryOptionsT& defaults,
              const std::tuple<Options...>& keys) {
    // The fold runs once per descriptor, in tuple order. group and field are member pointers, so
    // out.*group.*field selects one field of one group, such as a station font size, in both the
    // output and the defaults record.
    std::apply(
        [&](const auto&... option) {
            ((out.*(option.group).*(option.field) = readValue(ini, option, defaults.*(option.group).*(option.field))),
             ...);
        },
        keys);
}

// Only the listed fields are assigned; every other field of the target keeps its value.
template <class... Options>
void copyKeys(tessaryOptionsT& to, const tessaryOptionsT& from, const std::tuple<Options...>& keys) {
    std::apply([&](const auto&... option) { ((to.*(option.group).*(option.field) = from.*(option.group).*(option.field)), ...); },
               keys);
}

// Each listed field is written under its own descriptor's section and key.
template <class... Options>
void writeKeys(iniTextT& ini, const tessaryOptionsT& from, const std::tuple<Options...>& keys) {
    std::apply([&](const auto&... option) { (writeValue(ini, option.section, option.key, from.*(option.group).*(option.field)), ...); },
               keys);
}

// Every described key outside [Station].
constexpr auto generalKeys = std::make_tuple(
    opt::NbSingleLines, opt::DisplaySinglesInPhraseTable, opt::MinLettersForWordSuggestion, opt::AutoCapitals,
    opt::CapsAfterEnter, opt::CapsAfterTab, opt::CapsAfterColon, opt::ColorWheel, opt::MinWordsFrequencyClipboard,
    opt::MinWordsLengthClipboard, opt::MaxWordsLengthClipboard, opt::MaxAllowedCharKindClipboard,
    opt::MinPhrasesFrequencyClipboard, opt::MinPhrasesLengthClipboard, opt::MaxPhrasesLengthClipboard,
    opt::MinWordsFrequencyDocuments, opt::MinWordsLengthDocuments, opt::MaxWordsLengthDocuments,
    opt::MaxAllowedCharKindDocuments, opt::MinPhrasesFrequencyDocuments, opt::MinPhrasesLengthDocuments,
    opt::MaxPhrasesLengthDocuments, opt::SuggestContinuations, opt::MinWordsBeforeContinue, opt::MinContinueLength,
    opt::RefineContinuationsUponInitial, opt::UseTessary, opt::StationAlignment, opt::NbStationLines,
    opt::StationTableOrder, opt::WordTableVisibility, opt::PhraseTableVisibility, opt::GlossaryTableVisibility,
    opt::NbWordTableLines, opt::NbPhraseTableLines, opt::NbGlossaryTableLines, opt::WildcardsThreshold,
    opt::WordMarkerKeys, opt::PhraseMarkersKeys, opt::PhraseExpandersKeys, opt::SpaceExpands, opt::EnterExpands,
    opt::TabExpands, opt::AutoSpaces, opt::SpacesAfterDot, opt::SpacesAfterComma, opt::SpacesAfterColon,
    opt::SpacesAfterSemi, opt::SpacesAfterQuestion, opt::SpacesAfterExclam, opt::SliceDelimiterVk,
    opt::SlowKeyThrottle, opt::ShowAddGlossaryEntryModally, opt::ShowEditGlossaryEntryModally,
    opt::ShowDeleteGlossaryEntryModally, opt::ShowTransferGlossaryEntryModally, opt::AllowUseInAddGlossaryEntry,
    opt::AllowUseInEditGlossaryEntry, opt::TipsDuJour, opt::LastTip, opt::EnableHotkeys, opt::IncludePrime,
    opt::CorrectTypos, opt::TesOnTop, opt::ViewerShortColumnWidth, opt::ViewerFontName, opt::ViewerFontSize,
    opt::ViewerFontStyle, opt::ViewerPreviewVisible, opt::ViewerPreviewHeight, opt::ViewerSideBarVisible,
    opt::ViewerFindBarVisible, opt::ViewerStatusBarVisible, opt::ShellColor, opt::IncludeColor, opt::ShieldColor,
    opt::PrimeColor, opt::StringKeyColor, opt::HardwareKeyboardKeyColor, opt::CompountKeyboardKeyColor,
    opt::MetaKeyColor, opt::MetaKeyDataColor, opt::DateTimeKeyColor, opt::DateTimeKeyDataColor,
    opt::DirectiveKeyColor, opt::WrapKeyColor, opt::Migrated);

// What the visual configuration wizard writes on OK.
constexpr auto stationLookKeys = std::make_tuple(
    opt::StationHeaderFontName, opt::StationHeaderFontSize, opt::StationHeaderFontStyle, opt::StationFontName,
    opt::StationFontSize, opt::StationFontStyle, opt::ExpansionNumberColumnFontName,
    opt::ExpansionNumberColumnFontSize, opt::ExpansionNumberColumnFontStyle, opt::ExpansionNumberColumnColor,
    opt::ExpansionNumberColumnTextColor, opt::ExpansionEvenRowColor, opt::ExpansionOddRowColor,
    opt::ExpansionHighlightColor, opt::SkippedShortCharsColorEvenRow, opt::SkippedShortCharsColorOddRow,
    opt::RemainingShortCharsColorEvenRow, opt::RemainingShortCharsColorOddRow, opt::ShowWordNumberColumn,
    opt::ShowPhraseNumberColumn, opt::GlossaryTableWidth, opt::ShowGlossaryNumberColumn,
    opt::GlossaryNumberColumnFontName, opt::GlossaryNumberColumnFontSize, opt::GlossaryNumberColumnFontStyle,
    opt::GlossaryRowColor, opt::GlossaryRowTextColor, opt::GlossaryHighlightColor, opt::GlossaryHighlightTextColor);

constexpr std::string_view shortFormsSection = "Short Forms";
// Leading and trailing letter counts: a short form is at most 255 characters.
constexpr int maxLetterCount = 255;

// For example, ruleKey(3, "first", 2) gives "3-word-expansion-first_2".
std::string ruleKey(int words, const char* part, int index) {
    return std::to_string(words) + "-word-expansion-" + part + "_" + std::to_string(index);
}

// Unlike the rule keys, this key has spaces and no underscore: separatorKey(2) gives "2-word
// expansion separator".
std::string separatorKey(int words) { return std::to_string(words) + "-word expansion separator"; }

// A count outside 0..255, such as -1 or 300, falls back to the default instead of being clamped.
int readCount(const iniTextT& ini, std::string_view key, int defaultValue) {
    const int value = readInteger(ini, shortFormsSection, key, defaultValue);
    return value >= 0 && value <= maxLetterCount ? value : defaultValue;
}

// Gregorian rule: a year divisible by 100 is a leap year only if it is also divisible by 400.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1..12, because it indexes the table directly; parseHistoryDate checks this before
// calling.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Loads, edits and stores the file at the active configuration's main settings path; the result is
// editIniFile's success flag.
bool saveToMainSettings(const std::function<void(iniTextT&)>& edit) {
    return editIniFile(mainSettingsFile(), edit);
}

}  // namespace

// Zero or negative values fall back to 96 so that scaling never multiplies by a non-positive
// count.
void setScreenPixelsPerInch(int pixelsPerInch) { optionsState().pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96; }

int screenPixelsPerInch() { return optionsState().pixelsPerInch; }

// The product is taken in 64 bits so that large values cannot overflow int. Example: 1 at 144
// pixels per inch gives 144, then (144 + 48) / 96 = 2, so 1.5 rounds to 2; -1 gives (-144 - 48) /
// 96 = -2.
int scaleToScreen(int valueAt96, int pixelsPerInch) {
    const std::int64_t product = static_cast<std::int64_t>(valueAt96) * pixelsPerInch;
    // Rounds half away from zero, as the system's multiply-divide does.
    const std::int64_t half = 48;
    return static_cast<int>(product >= 0 ? (product + half) / 96 : (product - half) / 96);
}

// Uses local time; tm_year counts from 1900 and tm_mon from 0, which is why both are adjusted.
calendarDateT todayDate() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return calendarDateT{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Pixel sizes are stated at 96 pixels per inch and scaled. For example, a glossary table of 150 at
// 120 pixels per inch gives (18000 + 48) / 96 = 188. All other fields keep tessaryOptionsT's own
// initial values.
tessaryOptionsT defaultOptions(int pixelsPerInch, calendarDateT today) {
    tessaryOptionsT defaults;
    defaults.station.expansionShortColumnWidth = scaleToScreen(120, pixelsPerInch);
    defaults.station.glossaryTableWidth = scaleToScreen(150, pixelsPerInch);
    defaults.viewer.shortColumnWidth = scaleToScreen(250, pixelsPerInch);
    defaults.viewer.previewHeight = scaleToScreen(100, pixelsPerInch);
    defaults.productivity.historyDate = today;
    return defaults;
}

// readKeys works on whole option records, so the station defaults are wrapped in one. Only the
// fields listed in stationKeys are assigned in out; any station field not listed keeps its
// default-constructed value, not the value from defaults.
stationOptionsT readStationOptions(const iniTextT& ini, const stationOptionsT& defaults, bool contrastDefaults) {
    tessaryOptionsT in;
    tessaryOptionsT out;
    in.station = defaults;
    readKeys(ini, out, in, stationKeys);
    // When set, the four short-character colors are read with defaults chosen as black or white to
    // contrast with the row colors just read. A file without those keys then gets readable text on
    // each row color. loadVisualConfiguration turns this off, so missing keys keep the current
    // values.
    if (contrastDefaults) {
        stationOptionsT& s = out.station;
        const colorT even = contrastColor(s.evenRowColor);
        const colorT odd = contrastColor(s.oddRowColor);
        s.skippedColorEvenRow = readColor(ini, "Station", opt::SkippedShortCharsColorEvenRow.key, even);
        s.skippedColorOddRow = readColor(ini, "Station", opt::SkippedShortCharsColorOddRow.key, odd);
        s.remainingColorEvenRow = readColor(ini, "Station", opt::RemainingShortCharsColorEvenRow.key, even);
        s.remainingColorOddRow = readColor(ini, "Station", opt::RemainingShortCharsColorOddRow.key, odd);
    }
    return out.station;
}

// Defaults come from a default-constructed rules record. A rule for n words has n leading and n
// trailing counts: 3 words reads first_1 to first_3 and last_1 to last_3, plus its separator.
shortFormRulesOptionsT readShortFormRules(const iniTextT& ini) {
    const shortFormRulesOptionsT defaults;
    shortFormRulesOptionsT rules;
    rules.hyphensSeparateWords = readBoolean(ini, shortFormsSection, "Hyphens Separate Words", defaults.hyphensSeparateWords);
    rules.underscoresSeparateWords =
        readBoolean(ini, shortFormsSection, "Underscores Separate Words", defaults.underscoresSeparateWords);
    rules.capitalsSeparateWords = readBoolean(ini, shortFormsSection, "Capitals Separate Words", defaults.capitalsSeparateWords);
    rules.substitutionsOnlyFor1Word = readBoolean(ini, shortFormsSection, "Substitutions only for 1-word expansions",
                                                  defaults.substitutionsOnlyFor1Word);
    for (int words = 1; words <= 4; ++words) {
        wordCountRuleT& rule = rules.rules[static_cast<std::size_t>(words - 1)];
        const wordCountRuleT& factory = defaults.rules[static_cast<std::size_t>(words - 1)];
        for (int i = 1; i <= words; ++i) {
            const auto slot = static_cast<std::size_t>(i - 1);
            rule.first[slot] = readCount(ini, ruleKey(words, "first", i), factory.first[slot]);
            rule.last[slot] = readCount(ini, ruleKey(words, "last", i), factory.last[slot]);
        }
        // A 1-word expansion has no separator.
        if (words > 1) rule.separator = readString(ini, shortFormsSection, separatorKey(words), factory.separator);
    }
    rules.nbFirstInitials = readCount(ini, "nb first initials", defaults.nbFirstInitials);
    rules.nbLastInitials = readCount(ini, "nb last initials", defaults.nbLastInitials);
    return rules;
}

// Writes month/day/year as MM/DD/YYYY. The modulo operations keep each field within its width, so
// the text always fits the 16-byte buffer.
std::string formatHistoryDate(calendarDateT date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month % 100, date.day % 100, date.year % 10000);
    return text;
}

// Accepts only M/D/YYYY: one or two digits for month and day, exactly four for the year, and
// exactly two slashes. A third slash, any other character, or a fifth digit fails at once; the
// digit cap also keeps each part far from int overflow.
std::optional<calendarDateT> parseHistoryDate(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int index = 0;
    for (const char c : text) {
        if (c == '/') {
            if (++index > 2) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            if (++digits[index] > 4) return std::nullopt;
            parts[index] = parts[index] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // Rejects too few slashes and empty or overlong parts before checking the ranges.
    if (index != 2 || digits[0] == 0 || digits[0] > 2 || digits[1] == 0 || digits[1] > 2 || digits[2] != 4)
        return std::nullopt;
    // The text order is month, day, year, while calendarDateT is built as year, month, day. A 29
    // February in a year that is not a leap year fails the check that follows.
    const calendarDateT date{parts[2], parts[0], parts[1]};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

productivityHistoryT readProductivityHistory(const iniTextT& ini, calendarDateT today) {
    productivityHistoryT history;
    const std::optional<std::string> date = ini.read("Productivity", "History Date");
    // A missing date, or one that fails to parse, becomes today's date.
    history.historyDate = date ? parseHistoryDate(*date).value_or(today) : today;
    // Counts never go negative.
    history.keysTyped = std::max<std::int64_t>(0, readInteger64(ini, "Productivity", "History KeysTyped", 0));
    history.characters = std::max<std::int64_t>(0, readInteger64(ini, "Productivity", "History Characters", 0));
    return history;
}

// Order matters here. General keys come first, and then currentClientConfig is taken from the
// defaultClientConfig just read, with linkedToClient cleared. The station group is read separately
// so that its contrast defaults can depend on the row colors in the file.
tessaryOptionsT readOptions(const iniTextT& ini, int pixelsPerInch, calendarDateT today) {
    const tessaryOptionsT defaults = defaultOptions(pixelsPerInch, today);
    tessaryOptionsT result = defaults;
    readKeys(ini, result, defaults, generalKeys);
    result.currentClientConfig = result.defaultClientConfig;
    result.linkedToClient = false;
    result.shortForms = readShortFormRules(ini);
    result.station = readStationOptions(ini, defaults.station, true);
    result.productivity = readProductivityHistory(ini, today);
    return result;
}

// Needs an active configuration for mainSettingsFile. It uses the stored pixels per inch, so
// setScreenPixelsPerInch should come first for the scaled defaults to match the screen.
void readAllOptions() {
    optionsState().options = readOptions(loadIniText(mainSettingsFile()), optionsState().pixelsPerInch, todayDate());
}

const tessaryOptionsT& options() { return optionsState().options; }

// Changes made through this reference stay in memory; they reach the file only through the set
// functions or writeOptionValue.
tessaryOptionsT& mutableOptions() { return optionsState().options; }

// Each overload writes one value straight into the main settings file and leaves the in-memory
// record unchanged.
bool writeOptionValue(std::string_view section, std::string_view key, bool value) {
    return TSafeIniFile::writeBoolean(mainSettingsFile(), section, key, value);
}

bool writeOptionValue(std::string_view section, std::string_view key, int value) {
    return TSafeIniFile::writeInteger(mainSettingsFile(), section, key, value);
}

bool writeOptionValue(std::string_view section, std::string_view key, const std::string& value) {
    return TSafeIniFile::writeString(mainSettingsFile(), section, key, value);
}

bool writeOptionValue(std::string_view section, std::string_view key, colorT value) {
    return TSafeIniFile::writeColor(mainSettingsFile(), section, key, value);
}

bool writeOptionValue(std::string_view section, std::string_view key, fontStyleT value) {
    return TSafeIniFile::writeFontStyle(mainSettingsFile(), section, key, value);
}

// The record is updated before the file is written, so a failed write still leaves the new rules
// in memory while false is returned. The size checks skip slots the count arrays do not have.
bool setShortFormRules(const shortFormRulesOptionsT& rules) {
    mutableOptions().shortForms = rules;
    return saveToMainSettings([&](iniTextT& ini) {
        writeBoolean(ini, shortFormsSection, "Hyphens Separate Words", rules.hyphensSeparateWords);
        writeBoolean(ini, shortFormsSection, "Underscores Separate Words", rules.underscoresSeparateWords);
        writeBoolean(ini, shortFormsSection, "Capitals Separate Words", rules.capitalsSeparateWords);
        writeBoolean(ini, shortFormsSection, "Substitutions only for 1-word expansions", rules.substitutionsOnlyFor1Word);
        for (int words = 1; words <= 4; ++words) {
            const wordCountRuleT& rule = rules.rules[static_cast<std::size_t>(words - 1)];
            for (int i = 1; i <= words; ++i) {
                const auto slot = static_cast<std::size_t>(i - 1);
                if (slot < rule.first.size()) writeInteger(ini, shortFormsSection, ruleKey(words, "first", i), rule.first[slot]);
                if (slot < rule.last.size()) writeInteger(ini, shortFormsSection, ruleKey(words, "last", i), rule.last[slot]);
            }
            if (words > 1) writeString(ini, shortFormsSection, separatorKey(words), rule.separator);
        }
        writeInteger(ini, shortFormsSection, "nb first initials", rules.nbFirstInitials);
        writeInteger(ini, shortFormsSection, "nb last initials", rules.nbLastInitials);
    });
}

// Only the fields in stationLookKeys are copied into the live record and written; the other
// station fields keep their values both in memory and in the file.
bool setStationLook(const stationOptionsT& look) {
    tessaryOptionsT from;
    from.station = look;
    copyKeys(mutableOptions(), from, stationLookKeys);
    return saveToMainSettings([&](iniTextT& ini) { writeKeys(ini, from, stationLookKeys); });
}

// The date is stored as MM/DD/YYYY text, which readProductivityHistory parses back.
bool setProductivityHistory(const productivityHistoryT& history) {
    mutableOptions().productivity = history;
    return saveToMainSettings([&](iniTextT& ini) {
        writeString(ini, "Productivity", "History Date", formatHistoryDate(history.historyDate));
        writeInteger(ini, "Productivity", "History KeysTyped", history.keysTyped);
        writeInteger(ini, "Productivity", "History Characters", history.characters);
    });
}

// Writes the full stationKeys set into any file, without touching the live options or the main
// settings file.
bool saveVisualConfiguration(std::string_view file, const stationOptionsT& station) {
    tessaryOptionsT from;
    from.station = station;
    return editIniFile(file, [&](iniTextT& ini) { writeKeys(ini, from, stationKeys); });
}

// Keys missing from the file keep their values from current, and no contrast defaults are applied.
stationOptionsT loadVisualConfiguration(std::string_view file, const stationOptionsT& current) {
    return readStationOptions(loadIniText(file), current, false);
}

// The color is read with red in the low byte, green in the next byte and blue in the third. Each
// channel is linearized from its sRGB encoding and then weighted, giving 0 for black and 1 for
// white.
double relativeLuminance(colorT color) {
    const auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color & 0xFF) + 0.7152 * linear((color >> 8) & 0xFF) + 0.0722 * linear((color >> 16) & 0xFF);
}

// The ratio runs from 1 for equal luminance to 21 for black against white: (1 + 0.05) / (0 +
// 0.05).
double contrastRatio(colorT a, colorT b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    const double lighter = std::max(la, lb);
    const double darker = std::min(la, lb);
    return (lighter + 0.05) / (darker + 0.05);
}

colorT contrastColor(colorT color) {
    return contrastRatio(color, colorBlack) > contrastRatio(color, colorWhite) ? colorBlack : colorWhite;
}

// Adds a margin of 2, 4 or 6 pixels by font height: 14 gives 16, 15 gives 19, and 20 gives 26.
int headerRowHeight(int headerFontHeight) {
    const int k = headerFontHeight <= 14 ? 1 : headerFontHeight <= 19 ? 2 : 3;
    return headerFontHeight + 2 * k;
}

// scale is the screen's percentage of 96 pixels per inch. At 192 it reaches 200, so the row gets 9
// extra pixels; at 144 it is 150, so the row gets 5.
int stationRowHeight(int fontHeight, int pixelsPerInch) {
    const int scale = 100 * pixelsPerInch / 96;
    return fontHeight + (scale >= 200 ? 9 : 5);
}

// measurer may be null, and either measurement may return nothing. In that case the height falls
// back to points × pixels per inch / 72 (9 points at 96 gives 12), and the width falls back to
// characters × height × 0.6. For example, "50" at height 12 gives 14, so the number column is 24
// wide.
stationDerivedT deriveStationValues(const stationOptionsT& station, int pixelsPerInch, const fontMeasurerT* measurer) {
    const auto height = [&](const fontSpecT& font) {
        if (measurer)
            if (const std::optional<int> h = measurer->cellHeight(font)) return *h;
        return font.size * pixelsPerInch / 72;
    };
    const auto width = [&](const fontSpecT& font, std::string_view text) {
        if (measurer)
            if (const std::optional<int> w = measurer->textWidth(font, text)) return *w;
        return static_cast<int>(text.size()) * height(font) * 6 / 10;
    };
    const fontSpecT header{station.headerFontName, station.headerFontSize, station.headerFontStyle};
    const fontSpecT rows{station.fontName, station.fontSize, station.fontStyle};
    const fontSpecT expansionNumbers{station.expansionNumberFontName, station.expansionNumberFontSize,
                                     station.expansionNumberFontStyle};
    const fontSpecT glossaryNumbers{station.glossaryNumberFontName, station.glossaryNumberFontSize,
                                    station.glossaryNumberFontStyle};
    stationDerivedT derived;
    derived.headerRowHeight = headerRowHeight(height(header));
    derived.rowHeight = stationRowHeight(height(rows), pixelsPerInch);
    derived.expansionNumberColumnWidth = width(expansionNumbers, "50") + 10;
    derived.glossaryNumberColumnWidth = width(glossaryNumbers, "99") + 10;
    return derived;
}

}  // namespace tes
