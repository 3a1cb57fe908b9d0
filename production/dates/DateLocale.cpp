/*
 * Reads the LC_TIME locale's date and time patterns with nl_langinfo_l and spells out their
 * composite conversions. From these it derives the long-date and minute-only patterns that the C
 * library lacks. The constructor works out all four patterns once. format then renders any pattern
 * with strftime_l in that locale, converts the bytes to program text and refuses results over
 * kMaxResult characters.
 */
#include "production/dates/DateLocale.h"

#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

#include "base/Text.h"

namespace tes::dates {

namespace {

locale_t asLocale(void* l) { return static_cast<locale_t>(l); }

// The composite conversions spelled out, so that seconds can be found and taken away.
std::string expandComposites(std::string_view pattern, locale_t locale) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char c = pattern[++i];
        if (c == 'T') out += "%H:%M:%S";
        else if (c == 'R') out += "%H:%M";
        else if (c == 'D') out += "%m/%d/%y";
        else if (c == 'F') out += "%Y-%m-%d";
        else if (c == 'r') out += expandComposites(nl_langinfo_l(T_FMT_AMPM, locale), locale);
        else out += {'%', c};
    }
    return out;
}

}  // namespace

std::string longDatePatternFor(std::string_view shortPattern) {
    const std::size_t day = shortPattern.find_first_of("de", shortPattern.find('%'));
    const std::size_t monthPos = shortPattern.find("%m");
    const std::size_t yearPos = shortPattern.find_first_of("Yy", shortPattern.find('%'));
    const std::size_t dayPos = day == std::string_view::npos ? day : day - 1;
    // Example "%d.%m.%Y": dayPos is 0 (the '%' before the 'd' at 1), monthPos 3, yearPos 7.
    // Neither year nor month comes first, so the dot test decides.
    if (yearPos != std::string_view::npos && yearPos < monthPos && yearPos < dayPos) return "%Y %B %-d, %A";
    if (monthPos != std::string_view::npos && monthPos < dayPos) return "%A, %B %-d, %Y";
    if (shortPattern.find('.') != std::string_view::npos) return "%A, %-d. %B %Y";
    return "%A %-d %B %Y";
}

std::string withoutSeconds(std::string_view pattern) {
    std::string out(pattern);
    const std::size_t s = out.find("%S");
    if (s == std::string::npos) return out;
    // The separator before the seconds goes with them.
    std::size_t from = s;
    while (from > 0 && out[from - 1] != 'M' && out[from - 1] != 'H' && out[from - 1] != 'I') --from;
    // Example "%I:%M:%S %p": s is 6 and the walk stops after the 'M' at 4, so ":%S" (bytes 5 to 7)
    // goes, leaving "%I:%M %p".
    out.erase(from, s + 2 - from);
    return out;
}

DateLocale::DateLocale(std::string_view name) {
    const std::string localeName(name);
    locale_t l = newlocale(LC_TIME_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    valid_ = l != static_cast<locale_t>(nullptr);
    if (!valid_) l = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    locale_ = l;
    // When even "C" cannot be loaded, every pattern stays empty and format answers every call with
    // empty text.
    if (l == static_cast<locale_t>(nullptr)) return;
    shortDate_ = expandComposites(nl_langinfo_l(D_FMT, l), l);
    longDate_ = longDatePatternFor(shortDate_);
    longTime_ = expandComposites(nl_langinfo_l(T_FMT, l), l);
    shortTime_ = withoutSeconds(longTime_);
}

DateLocale::~DateLocale() {
    if (locale_ != nullptr) freelocale(asLocale(locale_));
}

std::optional<std::string> DateLocale::format(std::string_view pattern, const localTimeT& t) const {
    // No locale or an empty pattern gives empty text, not nothing.
    if (locale_ == nullptr || pattern.empty()) return std::string();
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    // Fills the day of the week and of the year without touching the fields above.
    std::tm probe = tm;
    // timegm reads the fields as UTC, so no daylight-saving shift can move the day. Only the probe
    // copy is normalised.
    const std::time_t when = timegm(&probe);
    std::tm normal{};
    gmtime_r(&when, &normal);
    tm.tm_wday = normal.tm_wday;
    tm.tm_yday = normal.tm_yday;

    const std::string fmt(pattern);
    // Four bytes per character leave room for any result within the bound.
    std::string buffer(kMaxResult * 4 + 1, '\0');
    const std::size_t length = strftime_l(buffer.data(), buffer.size(), fmt.c_str(), &tm, asLocale(locale_));
    if (length == 0) return std::nullopt;  // empty patterns were answered above: the result did not fit
    buffer.resize(length);
    std::string text = fromUtf8(buffer);
    if (characterCount(text) > kMaxResult) return std::nullopt;
    return text;
}

}  // namespace tes::dates
