#pragma once
// The date-time register's value: milliseconds since 30 December 1899, 00:00 local time (the day
// count with the time of day as fraction, kept exact), and the calendar arithmetic on it.
#include <cstdint>

#include "production/dates/DateClock.h"

namespace tes::dates {

using dateSerialT = std::int64_t;

inline constexpr dateSerialT kMillisPerDay = 86'400'000;

// The register stays within the years 1 to 9999, whatever a long form adds to it.
dateSerialT clampSerial(dateSerialT serial);

bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);

dateSerialT toSerial(const localTimeT& t);
localTimeT fromSerial(dateSerialT serial);

// Months (and years as twelve months) keep the day of the month, clipped to the target month's last
// day, and the time of day.
dateSerialT addMonths(dateSerialT serial, long long months);

// ISO 8601 week number (1-53): weeks start on Monday, week 1 holds the year's first Thursday.
int isoWeek(int year, int month, int day);

}  // namespace tes::dates
