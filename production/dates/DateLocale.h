#pragma once
// The user's date and time formats and names (the LC_TIME locale), the Linux form of the system's
// date and time formatting. Results are program text (Windows-1252 with references).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "production/dates/DateClock.h"

namespace tes::dates {

class DateLocale {
public:
    // A result longer than this many characters gives no text.
    static constexpr std::size_t kMaxResult = 256;

    // name: a locale name ("de_DE.UTF-8"); empty: the user's LC_TIME as the environment sets it.
    // A locale that cannot be loaded falls back on the "C" locale (valid() false).
    explicit DateLocale(std::string_view name = {});
    ~DateLocale();
    DateLocale(const DateLocale&) = delete;
    DateLocale& operator=(const DateLocale&) = delete;

    bool valid() const { return valid_; }

    std::optional<std::string> shortDate(const localTimeT& t) const { return format(shortDate_, t); }
    std::optional<std::string> longDate(const localTimeT& t) const { return format(longDate_, t); }
    std::optional<std::string> shortTime(const localTimeT& t) const { return format(shortTime_, t); }
    std::optional<std::string> longTime(const localTimeT& t) const { return format(longTime_, t); }
    std::optional<std::string> monthName(const localTimeT& t, bool abbreviated) const {
        return format(abbreviated ? "%b" : "%B", t);
    }
    std::optional<std::string> dayName(const localTimeT& t, bool abbreviated) const {
        return format(abbreviated ? "%a" : "%A", t);
    }

    // strftime in this locale, converted to program text; nothing when the result would exceed
    // kMaxResult characters.
    std::optional<std::string> format(std::string_view pattern, const localTimeT& t) const;

    const std::string& shortDatePattern() const { return shortDate_; }
    const std::string& longDatePattern() const { return longDate_; }
    const std::string& shortTimePattern() const { return shortTime_; }
    const std::string& longTimePattern() const { return longTime_; }

private:
    void* locale_ = nullptr;  // locale_t
    bool valid_ = false;
    std::string shortDate_, longDate_, shortTime_, longTime_;
};

// The long-date pattern derived from the locale's short one (the C library has no long date):
// month first ("%m/%d/%Y") gives "%A, %B %-d, %Y"; day first with dots ("%d.%m.%Y") gives
// "%A, %-d. %B %Y"; other day-first forms "%A %-d %B %Y"; year first "%Y %B %-d, %A".
std::string longDatePatternFor(std::string_view shortDatePattern);
// The time pattern without its seconds ("%H:%M:%S" gives "%H:%M", "%I:%M:%S %p" gives "%I:%M %p").
std::string withoutSeconds(std::string_view timePattern);

}  // namespace tes::dates
