/*
 * Converts between civil local date-times and day-count doubles counted from 1899-12-30, where the
 * fraction of a day holds the time of day. It also converts between those values and time_t, file
 * modification times and timestamp text. The chrono calendar types do the date arithmetic in both
 * directions, floorDiv keeps values before the epoch on the right day, and dateTimeSeconds rounds
 * to whole seconds so that converted values compare exactly. Parsing walks a cursor by hand:
 * parseTimestamp reads the date part, hands any rest to parseTime, and keeps only the readings
 * that form valid calendar dates.
 */
#include "glossary/GlossaryTime.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/Text.h"

namespace tes {
namespace {

using namespace std::chrono;

constexpr long long secondsPerDay = 86400;

// Day count from 1899-12-30 via the chrono calendar, e.g. 1900-01-01 gives 2 and 1899-12-29 gives
// -1.
long long daysFromEpoch(int y, int m, int d) {
    const sys_days day = year_month_day{year{y}, month{static_cast<unsigned>(m)}, std::chrono::day{static_cast<unsigned>(d)}};
    const sys_days epoch = year_month_day{year{1899}, December, std::chrono::day{30}};
    return (day - epoch).count();
}

// Integer division rounded toward negative infinity rather than toward zero: floorDiv(-3, 2) is -1
// minus 1, that is -2, since the remainder is non-zero and the signs differ.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Years are limited to 1..9999; ok() then rejects days past the month's end, such as 2/30, or 2/29
// in a non-leap year.
bool validDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, std::chrono::day{static_cast<unsigned>(d)}}.ok();
}

struct numberField {
    int value = 0;
    int digits = 0;
};

// Reads up to 9 digits at pos.
bool readNumber(std::string_view s, std::size_t& pos, numberField& out) {
    out = {};
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && out.digits < 9) {
        out.value = out.value * 10 + (s[pos] - '0');
        ++out.digits;
        ++pos;
    }
    // Fails when no digit was read or when a tenth digit follows, so a number longer than 9 digits
    // is rejected rather than split in two.
    return out.digits > 0 && !(pos < s.size() && s[pos] >= '0' && s[pos] <= '9');
}

void skipSpaces(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

int fullYear(const numberField& f) {
    // Two-digit years up to 29 are read as 20xx and later ones as 19xx: "26" gives 2026, "45"
    // gives 1945.
    if (f.digits <= 2) return f.value <= 29 ? 2000 + f.value : 1900 + f.value;
    return f.value;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        // Only the first argument is upper-cased, so the second must already be upper case, as the
        // AM/PM literals are.
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (x != b[i]) return false;
    }
    return true;
}

// Time of day in seconds, or -1. Accepts "H:MM", "H:MM:SS", an optional fraction of a second, and
// an AM/PM marker after it.
long long parseTime(std::string_view s) {
    std::size_t pos = 0;
    numberField h, m, sec;
    if (!readNumber(s, pos, h) || pos >= s.size() || s[pos] != ':') return -1;
    ++pos;
    if (!readNumber(s, pos, m)) return -1;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!readNumber(s, pos, sec)) return -1;
        // The fraction must have digits, but its value is discarded; the result keeps whole
        // seconds.
        if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
            ++pos;
            numberField fraction;
            if (!readNumber(s, pos, fraction)) return -1;
        }
    }
    skipSpaces(s, pos);
    std::string_view marker = s.substr(pos);
    while (!marker.empty() && (marker.back() == ' ' || marker.back() == '\t')) marker.remove_suffix(1);
    int hour = h.value;
    if (!marker.empty()) {
        const bool am = equalsIgnoreCase(marker, "AM") || equalsIgnoreCase(marker, "A.M.");
        const bool pm = equalsIgnoreCase(marker, "PM") || equalsIgnoreCase(marker, "P.M.");
        if (!am && !pm) return -1;
        // With a marker the hour must be 1..12; 12 AM maps to 0, 12 PM to 12 and 5 PM to 17.
        if (hour < 1 || hour > 12) return -1;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Without a marker, 24-hour values up to 23:59:59 are accepted.
    if (hour > 23 || m.value > 59 || sec.value > 59) return -1;
    return hour * 3600LL + m.value * 60LL + sec.value;
}

}  // namespace

dateTimeT toDateTime(const civilTimeT& t) {
    const long long days = daysFromEpoch(t.year, t.month, t.day);
    const long long seconds = t.hour * 3600LL + t.minute * 60LL + t.second;
    return static_cast<double>(days) + static_cast<double>(seconds) / secondsPerDay;
}

long long dateTimeSeconds(dateTimeT value) { return std::llround(value * secondsPerDay); }

civilTimeT toCivil(dateTimeT value) {
    const long long total = dateTimeSeconds(value);
    // Flooring keeps the seconds part in 0..86399 for negative totals: -43200 seconds gives day -1
    // and 43200 seconds, that is 1899-12-29 12:00.
    const long long days = floorDiv(total, secondsPerDay);
    const long long seconds = total - days * secondsPerDay;
    const sys_days epoch = year_month_day{year{1899}, December, std::chrono::day{30}};
    const year_month_day ymd{epoch + std::chrono::days{days}};
    civilTimeT t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

dateTimeT roundToFileTime(dateTimeT value) {
    const long long total = dateTimeSeconds(value);
    // Odd second counts drop to the even second below: 17 becomes 16 and -3 becomes -4.
    const long long even = floorDiv(total, 2) * 2;
    return static_cast<double>(even) / secondsPerDay;
}

dateTimeT fromTimeT(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // tm_sec can be 60 during a leap second; clamping keeps the time within its minute.
    return toDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       std::min(local.tm_sec, 59)});
}

std::time_t toTimeT(dateTimeT value) {
    const civilTimeT c = toCivil(value);
    std::tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    // -1 lets mktime decide whether daylight saving time applies to this local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

dateTimeT nowDateTime() { return fromTimeT(std::time(nullptr)); }

std::string formatTimestamp(dateTimeT value) {
    const civilTimeT c = toCivil(value);
    char buffer[64];
    // Midnight is written as the date alone, which parseTimestamp reads back as zero seconds.
    if (c.hour == 0 && c.minute == 0 && c.second == 0) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", c.month, c.day, c.year);
    } else {
        // Hour 0 is shown as 12 AM and hour 13 as 1 PM, so 17:44:22 is written "5:44:22 PM".
        const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", c.month, c.day, c.year, hour12, c.minute,
                      c.second, c.hour < 12 ? "AM" : "PM");
    }
    return buffer;
}

std::vector<dateTimeT> parseTimestamp(std::string_view text) {
    std::vector<dateTimeT> values;
    std::size_t pos = 0;
    skipSpaces(text, pos);
    numberField a, b, c;
    if (!readNumber(text, pos, a) || pos >= text.size()) return values;
    const char separator = text[pos];
    if (separator != '/' && separator != '.' && separator != '-') return values;
    ++pos;
    // The separator found after the first number must also follow the second, so "10.12-2026" is
    // rejected.
    if (!readNumber(text, pos, b) || pos >= text.size() || text[pos] != separator) return values;
    ++pos;
    if (!readNumber(text, pos, c)) return values;
    if (separator == '.' && pos < text.size() && text[pos] == '.') ++pos;  // "10.12.2026."

    long long seconds = 0;
    if (pos < text.size()) {
        // After the date there may be nothing, or a space or 'T' followed by a time; anything else
        // yields no value, and only blanks after it leave the time at midnight.
        if (text[pos] != ' ' && text[pos] != 'T') return values;
        ++pos;
        skipSpaces(text, pos);
        if (pos < text.size()) {
            seconds = parseTime(text.substr(pos));
            if (seconds < 0) return values;
        }
    }

    struct ymdT {
        int y, m, d;
    };
    std::vector<ymdT> dates;
    // Four leading digits mean year-month-day with any separator. Otherwise "/" is read month
    // first, and also day first when the two numbers differ, so "3/4/2026" gives March 4 and April
    // 3; "." and "-" are read day first.
    if (a.digits == 4) {
        dates.push_back({a.value, b.value, c.value});
    } else if (a.digits <= 2 && b.digits <= 2 && (c.digits == 4 || c.digits == 2)) {
        const int y = fullYear(c);
        if (separator == '/') {
            dates.push_back({y, a.value, b.value});
            if (a.value != b.value) dates.push_back({y, b.value, a.value});
        } else {
            dates.push_back({y, b.value, a.value});
        }
    }
    for (const ymdT& d : dates) {
        // Readings that are not calendar dates are dropped, so "13/4/2026" keeps only April 13.
        if (!validDate(d.y, d.m, d.d)) continue;
        const long long days = daysFromEpoch(d.y, d.m, d.d);
        values.push_back(static_cast<double>(days) + static_cast<double>(seconds) / secondsPerDay);
    }
    return values;
}

std::optional<dateTimeT> fileLastWrite(const std::string& fileName) {
    struct stat st {};
    // The program-text name is converted with toUtf8 before stat; a failing stat gives no value.
    if (::stat(toUtf8(fileName).c_str(), &st) != 0) return std::nullopt;
    return roundToFileTime(fromTimeT(st.st_mtime));
}

}  // namespace tes
