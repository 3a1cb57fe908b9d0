/*
 * Converts between calendar fields and a millisecond count from 1899-12-30 using std::chrono's
 * civil calendar. Month stepping, clamping and the ISO week number are built on top of it. For
 * in-range fields, toSerial and fromSerial undo each other.
 */
#include "production/dates/DateSerial.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace tes::dates {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = year_month_day{year{1899}, December, day{30}};

sys_days toDays(int y, int m, int d) {
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
}

// Floor division: negative serials (before 1899) still split into a day and a time of day.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

dateSerialT clampSerial(dateSerialT serial) {
    static const dateSerialT first = toSerial({1, 1, 1, 0, 0, 0, 0});
    static const dateSerialT last = toSerial({9999, 12, 31, 23, 59, 59, 999});
    return std::clamp(serial, first, last);
}

bool isValidDate(int y, int m, int d) {
    // The range test runs first so that a negative month or day never wraps in the unsigned casts.
    // ok() then rejects dates such as 2023-02-29.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

int daysInMonth(int y, int m) {
    return static_cast<int>(static_cast<unsigned>(
        year_month_day_last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}}.day()));
}

dateSerialT toSerial(const localTimeT& t) {
    const long long days = (toDays(t.year, t.month, t.day) - kEpoch).count();
    // Example: 1900-01-01 12:00 is 2 days after the epoch, so 2 * 86'400'000 + 43'200'000 =
    // 216'000'000.
    return days * kMillisPerDay + ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.milli;
}

localTimeT fromSerial(dateSerialT serial) {
    // ms stays in 0..86'399'999: serial -1 gives day -1 and ms 86'399'999, that is 1899-12-29
    // 23:59:59.999.
    const long long days = floorDiv(serial, kMillisPerDay);
    long long ms = serial - days * kMillisPerDay;
    const year_month_day ymd{kEpoch + std::chrono::days{days}};
    localTimeT t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.milli = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.second = static_cast<int>(ms % 60);
    ms /= 60;
    t.minute = static_cast<int>(ms % 60);
    t.hour = static_cast<int>(ms / 60);
    return t;
}

dateSerialT addMonths(dateSerialT serial, long long months) {
    localTimeT t = fromSerial(serial);
    // Months are counted from year 0. 2024-01-31 plus 1 gives index 24'289, year 2024, month 2,
    // and the day clips to 29.
    const long long index = t.year * 12LL + (t.month - 1) + months;
    const long long y = floorDiv(index, 12);
    if (y < 1) return clampSerial(std::numeric_limits<dateSerialT>::min());
    if (y > 9999) return clampSerial(std::numeric_limits<dateSerialT>::max());
    t.year = static_cast<int>(y);
    t.month = static_cast<int>(index - y * 12) + 1;
    t.day = std::min(t.day, daysInMonth(t.year, t.month));
    return toSerial(t);
}

int isoWeek(int y, int m, int d) {
    const sys_days date = toDays(y, m, d);
    const unsigned isoDay = weekday{date}.iso_encoding();  // Monday 1 ... Sunday 7
    // The Thursday of the date's Monday-to-Sunday week decides the year. 2021-01-01, a Friday,
    // moves to 2020-12-31, which is 365 days after 2020-01-01, so the week is 365 / 7 + 1 = 53.
    const sys_days thursday = date - days{isoDay - 1} + days{3};
    const year_month_day ymd{thursday};
    const sys_days firstOfYear = year_month_day{ymd.year(), January, day{1}};
    return static_cast<int>((thursday - firstOfYear).count() / 7) + 1;
}

}  // namespace tes::dates
