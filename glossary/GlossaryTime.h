#pragma once
// Glossary timestamps: local date-times as days since 1899-12-30 (a double), at the 2-second
// precision of file times, and the link to files' last-write times.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

using dateTimeT = double;

struct civilTimeT {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

dateTimeT toDateTime(const civilTimeT& t);
civilTimeT toCivil(dateTimeT value);
// Whole seconds since 1899-12-30 (local), for exact comparisons.
long long dateTimeSeconds(dateTimeT value);
// Truncated to even seconds, as a packed file date holds it.
dateTimeT roundToFileTime(dateTimeT value);

dateTimeT fromTimeT(std::time_t t);  // in local time
std::time_t toTimeT(dateTimeT value);
dateTimeT nowDateTime();

// "12/10/2026 5:44:22 PM"; the date alone at exactly midnight.
std::string formatTimestamp(dateTimeT value);
// The values a timestamp text can stand for. Besides the form written above, the short dates of
// other locales are read (day first with "." or "-", year first, two-digit years) with 12 or 24-hour
// times; a date written with "/" whose first two numbers could be month or day gives both readings.
std::vector<dateTimeT> parseTimestamp(std::string_view text);

// Last-write time of a file (program-text name), local, at file-time precision.
std::optional<dateTimeT> fileLastWrite(const std::string& fileName);

}  // namespace tes
