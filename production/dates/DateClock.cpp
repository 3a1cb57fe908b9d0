/*
 * Reads the system's local time and parses "YYYY-MM-DD HH:MM:SS[.mmm]" text into a localTimeT. The
 * parser moves one position forward through fixed-width fields and fails at the first misplaced
 * digit or separator. It checks the calendar date with isValidDate from the serial arithmetic.
 */
#include "production/dates/DateClock.h"

#include <chrono>
#include <ctime>

#include "production/dates/DateSerial.h"

namespace tes::dates {

localTimeT SystemDateClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    // localtime_r turns the whole seconds into local calendar fields. The milliseconds are the
    // nanoseconds truncated, so 999'999'999 ns gives 999.
    localtime_r(&ts.tv_sec, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ts.tv_nsec / 1'000'000)};
}

namespace {

// Reads exactly `digits` decimal digits at pos.
bool readNumber(std::string_view text, std::size_t& pos, std::size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<localTimeT> parseLocalTime(std::string_view text) {
    localTimeT t;
    std::size_t pos = 0;
    if (!readNumber(text, pos, 4, t.year) || !expect(text, pos, '-') || !readNumber(text, pos, 2, t.month) ||
        !expect(text, pos, '-') || !readNumber(text, pos, 2, t.day) || !expect(text, pos, ' ') ||
        !readNumber(text, pos, 2, t.hour) || !expect(text, pos, ':') || !readNumber(text, pos, 2, t.minute) ||
        !expect(text, pos, ':') || !readNumber(text, pos, 2, t.second))
        return std::nullopt;
    // Text after the seconds must be a dot and exactly three digits, so "12:00:00.5" fails; with
    // no fraction, milli keeps its default 0.
    if (pos < text.size() && (!expect(text, pos, '.') || !readNumber(text, pos, 3, t.milli))) return std::nullopt;
    if (pos != text.size()) return std::nullopt;
    if (!isValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

}  // namespace tes::dates
