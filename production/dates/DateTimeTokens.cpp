/*
 * Evaluates date and time tokens against a register holding a serial moment, where 0 means unset.
 * Register tokens move the register through the serial arithmetic and print nothing. Printing
 * tokens read it, and the first read fixes it to the clock's now, so all later tokens of one
 * expansion see that same moment. Locale dates and names come from DateLocale; numbers are
 * formatted here.
 */
#include "production/dates/DateTimeTokens.h"

#include <cstdio>

#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes::dates {

namespace {

std::string number(int value, int digits) {
    char buffer[16];
    // Pads with zeros to at least digits: number(7, 2) is "07", and number(123, 1) stays "123".
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    return buffer;
}

// A whole number as the tokens read their content; anything else is 0.
long long wholeNumber(std::string_view content) {
    int value = 0;
    // The result is widened so callers can multiply it by a step in milliseconds without int
    // overflow.
    return parseArgumentInt(content, value) ? value : 0;
}

// 0 and 12 give 12, 13 gives 1, and 23 gives 11.
int hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

}  // namespace

std::string_view dayOrdinalIndicator(int day) {
    // A tens digit of 1 (11, 12, 13, 111) always takes "th"; 21 gives "st" and 22 gives "nd".
    if (day % 100 / 10 != 1) {
        switch (day % 10) {
            case 1: return "st";
            case 2: return "nd";
            case 3: return "rd";
            default: break;
        }
    }
    return "th";
}

dateSerialT& DateTimeTokens::moment() {
    // The first read of an unset register takes the clock's now, and later reads return that same
    // moment.
    if (register_ == 0) register_ = toSerial(clock_.now());
    return register_;
}

std::optional<std::string> DateTimeTokens::evaluate(std::uint8_t subKind, std::optional<std::string_view> content) {
    namespace sk = subkind;
    // Short_Date and Long_Date: today plus the content's days; the register is left alone.
    if ((subKind == sk::ShortDate || subKind == sk::LongDate) && content) {
        // A whole number of days (at most 2^31) cannot overflow: the sum is clamped to the calendar.
        const localTimeT day = fromSerial(clampSerial(toSerial(clock_.now()) + wholeNumber(*content) * kMillisPerDay));
        return subKind == sk::ShortDate ? locale_.shortDate(day) : locale_.longDate(day);
    }
    // Missing content is read as empty text. Calling moment() fixes an unset register to now
    // before the step is added.
    auto adjust = [this, &content](long long unitMillis) -> std::optional<std::string> {
        // The register is within the calendar and a step is at most 2^31 weeks: no overflow.
        moment() = clampSerial(moment() + wholeNumber(content.value_or(std::string_view())) * unitMillis);
        return std::nullopt;
    };
    auto adjustMonths = [this, &content](long long factor) -> std::optional<std::string> {
        // addMonths clamps to the calendar itself, so no clampSerial is needed here.
        moment() = addMonths(moment(), wholeNumber(content.value_or(std::string_view())) * factor);
        return std::nullopt;
    };
    switch (subKind) {
        // GetDateTime always reads the clock again, even when the register is already set.
        case sk::GetDateTime: register_ = toSerial(clock_.now()); return std::nullopt;
        // A year is twelve months, so 2024-02-29 plus one year becomes 2025-02-28.
        case sk::AdjustYear: return adjustMonths(12);
        case sk::AdjustMonth: return adjustMonths(1);
        case sk::AdjustWeek: return adjust(7 * kMillisPerDay);
        case sk::AdjustDay: return adjust(kMillisPerDay);
        case sk::AdjustHour: return adjust(3'600'000);
        case sk::AdjustMinute: return adjust(60'000);
        case sk::AdjustSecond: return adjust(1'000);
        case sk::AdjustMilli: return adjust(1);
        default: break;
    }

    const localTimeT t = fromSerial(moment());
    switch (subKind) {
        case sk::ShortDate: return locale_.shortDate(t);
        case sk::LongDate: return locale_.longDate(t);
        case sk::ShortTime: return locale_.shortTime(t);
        case sk::LongTime: return locale_.longTime(t);
        // This keeps the result in 00..99 even for a negative remainder; 2005 gives "05".
        case sk::YearShortNumber: return number((t.year % 100 + 100) % 100, 2);
        case sk::YearLongNumber: return number(t.year, 4);
        case sk::MonthShortNumber: return number(t.month, 1);
        case sk::MonthLongNumber: return number(t.month, 2);
        case sk::MonthShortName: return locale_.monthName(t, true);
        case sk::MonthLongName: return locale_.monthName(t, false);
        case sk::WeekShortNumber: return number(isoWeek(t.year, t.month, t.day), 1);
        case sk::WeekLongNumber: return number(isoWeek(t.year, t.month, t.day), 2);
        case sk::DayShortNumber: return number(t.day, 1);
        case sk::DayLongNumber: return number(t.day, 2);
        case sk::DayOrdinalIndicator: return std::string(dayOrdinalIndicator(t.day));
        case sk::DayShortName: return locale_.dayName(t, true);
        case sk::DayLongName: return locale_.dayName(t, false);
        case sk::Hour12ShortNumber: return number(hour12(t.hour), 1);
        case sk::Hour12LongNumber: return number(hour12(t.hour), 2);
        case sk::AmPmString: {
            std::string_view morning = "am", afternoon = "pm";
            if (content) {
                // Content "a|p" splits at its first bar. Content without a bar keeps "am" and
                // "pm".
                if (const std::size_t bar = content->find('|'); bar != std::string_view::npos) {
                    morning = content->substr(0, bar);
                    afternoon = content->substr(bar + 1);
                }
            }
            return std::string(t.hour < 12 ? morning : afternoon);
        }
        case sk::Hour24ShortNumber: return number(t.hour, 1);
        case sk::Hour24LongNumber: return number(t.hour, 2);
        case sk::MinuteShortNumber: return number(t.minute, 1);
        case sk::MinuteLongNumber: return number(t.minute, 2);
        case sk::SecondShortNumber: return number(t.second, 1);
        case sk::SecondLongNumber: return number(t.second, 2);
        case sk::MilliShortNumber: return number(t.milli, 1);
        case sk::MilliLongNumber: return number(t.milli, 3);
        default: return std::nullopt;
    }
}

}  // namespace tes::dates
