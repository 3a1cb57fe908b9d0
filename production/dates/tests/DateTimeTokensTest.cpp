/*
 * Tests the date layer beneath the menus, in three parts. First the serial arithmetic, ISO week
 * numbers and the strict local-time parser. Then DateTimeTokens evaluating each token subkind
 * against a fixed clock in a given locale, including adjustments to its register, and
 * produceDateTimeKeys turning key text into output with piece positions. Last the day ordinal
 * suffixes, DateLocale's format length bound, and the long-date and short-time patterns derived
 * from a locale. The DateTokens fixture builds its tokens only in useLocale, so each of its tests
 * must call that first. A locale that is not installed skips the test.
 */
#include "production/dates/DateTimeTokens.h"

#include <gtest/gtest.h>

#include <string>

#include "production/KeyDef.h"
#include "production/dates/DateTimeKeys.h"

namespace tes::dates {
namespace {

namespace sk = subkind;

// A text that fails to parse is reported as a failure, but a default moment is returned so the
// test keeps running.
localTimeT at(std::string_view text) {
    const auto t = parseLocalTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(localTimeT{});
}

class DateTokens : public ::testing::Test {
protected:
    void useLocale(const char* name) {
        locale_ = std::make_unique<DateLocale>(name);
        if (!locale_->valid()) GTEST_SKIP() << "locale " << name << " is not installed (scripts/install-deps adds it)";
        // The tokens are built only after the locale is known to be valid. A skipped test never
        // reaches the token calls.
        tokens_ = std::make_unique<DateTimeTokens>(clock_, *locale_);
    }
    std::string eval(std::uint8_t subKind, std::optional<std::string_view> content = std::nullopt) {
        return tokens_->evaluate(subKind, content).value_or("<none>");
    }

    // Friday 1 January 2021 at 15:04:05.007. Every field differs from its padded form, so short
    // and long numbers can be told apart.
    FixedDateClock clock_{at("2021-01-01 15:04:05.007")};
    std::unique_ptr<DateLocale> locale_;
    std::unique_ptr<DateTimeTokens> tokens_;
};

TEST(DateSerial, RoundTripsAndCalendarArithmetic) {
    // Serials count milliseconds from 30 December 1899. So 1 January 1900 at noon is two whole
    // days plus half a day.
    EXPECT_EQ(toSerial(at("1899-12-30 00:00:00")), 0);
    EXPECT_EQ(toSerial(at("1900-01-01 12:00:00")), 2 * kMillisPerDay + kMillisPerDay / 2);
    for (const char* text : {"2024-02-29 23:59:59.999", "1850-06-15 01:02:03.004", "2021-01-01 00:00:00"})
        EXPECT_EQ(fromSerial(toSerial(at(text))), at(text)) << text;

    struct Case { const char* from; long long months; const char* to; };
    const Case cases[] = {
        {"2026-01-31 10:00:00", 1, "2026-02-28 10:00:00"},   // end of month clipped
        {"2024-01-31 10:00:00", 1, "2024-02-29 10:00:00"},   // leap day
        {"2024-02-29 08:00:00", 12, "2025-02-28 08:00:00"},  // a year later
        {"2026-03-31 00:00:00", -1, "2026-02-28 00:00:00"},
        {"2026-01-15 00:00:00", -13, "2024-12-15 00:00:00"},
    };
    // Month arithmetic keeps the time of day and clips to the last day of the target month. For
    // example, 31 January plus one month is 28 February, or 29 in a leap year.
    for (const Case& c : cases) EXPECT_EQ(fromSerial(addMonths(toSerial(at(c.from)), c.months)), at(c.to)) << c.from;

    // ISO weeks start on Monday. Friday 1 January 2021 still belongs to 2020's week 53, Monday 4
    // January opens week 1, and Monday 30 December 2024 is week 1 of 2025.
    EXPECT_EQ(isoWeek(2021, 1, 1), 53);
    EXPECT_EQ(isoWeek(2021, 1, 4), 1);
    EXPECT_EQ(isoWeek(2024, 12, 30), 1);
    EXPECT_EQ(isoWeek(2026, 12, 31), 53);
    EXPECT_EQ(isoWeek(2026, 6, 15), 25);
}

TEST(DateClockText, ParsesOnlyWholeValidMoments) {
    EXPECT_EQ(parseLocalTime("2026-12-13 18:57:49.123"), (localTimeT{2026, 12, 13, 18, 57, 49, 123}));
    // Rejected in order: empty text, an impossible day, a missing time, hour 24, an unpadded hour,
    // trailing text, and milliseconds with only two digits.
    for (const char* bad : {"", "2026-02-30 00:00:00", "2026-12-13", "2026-12-13 24:00:00", "2026-12-13 1:00:00",
                            "2026-12-13 10:00:00x", "2026-12-13 10:00:00.12"})
        EXPECT_FALSE(parseLocalTime(bad).has_value()) << bad;
}

TEST_F(DateTokens, NumbersNamesAndClockFormsInEnglish) {
    useLocale("en_US.UTF-8");
    struct Case { std::uint8_t subKind; const char* text; };
    const Case cases[] = {
        {sk::YearShortNumber, "21"}, {sk::YearLongNumber, "2021"}, {sk::MonthShortNumber, "1"},
        {sk::MonthLongNumber, "01"}, {sk::MonthShortName, "Jan"}, {sk::MonthLongName, "January"},
        {sk::WeekShortNumber, "53"}, {sk::WeekLongNumber, "53"}, {sk::DayShortNumber, "1"},
        {sk::DayLongNumber, "01"}, {sk::DayOrdinalIndicator, "st"}, {sk::DayShortName, "Fri"},
        {sk::DayLongName, "Friday"}, {sk::Hour12ShortNumber, "3"}, {sk::Hour12LongNumber, "03"},
        {sk::AmPmString, "pm"}, {sk::Hour24ShortNumber, "15"}, {sk::Hour24LongNumber, "15"},
        {sk::MinuteShortNumber, "4"}, {sk::MinuteLongNumber, "04"}, {sk::SecondShortNumber, "5"},
        {sk::SecondLongNumber, "05"}, {sk::MilliShortNumber, "7"}, {sk::MilliLongNumber, "007"},
        {sk::ShortDate, "01/01/2021"}, {sk::LongDate, "Friday, January 1, 2021"}, {sk::ShortTime, "03:04 PM"},
        {sk::LongTime, "03:04:05 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.subKind), c.text) << int(c.subKind);
    // With content the AM/PM token picks from the given forms, giving "PM". Without content it
    // gives the lowercase "pm".
    EXPECT_EQ(eval(sk::AmPmString, "AM|PM"), "PM");
}

TEST_F(DateTokens, GermanFormsAndNames) {
    useLocale("de_DE.UTF-8");
    // Half past midnight shows the 12-hour clock's 12 and "am" while the 24-hour forms show 00.
    clock_.set(at("2021-03-01 00:30:00"));
    EXPECT_EQ(eval(sk::ShortDate), "01.03.2021");
    EXPECT_EQ(eval(sk::LongDate), "Montag, 1. M\xE4rz 2021");
    EXPECT_EQ(eval(sk::MonthLongName), "M\xE4rz");
    EXPECT_EQ(eval(sk::ShortTime), "00:30");
    EXPECT_EQ(eval(sk::LongTime), "00:30:00");
    EXPECT_EQ(eval(sk::Hour12ShortNumber), "12");
    EXPECT_EQ(eval(sk::AmPmString), "am");
}

TEST_F(DateTokens, RegisterIsFixedOnceAndShiftedByAdjustments) {
    useLocale("en_US.UTF-8");
    clock_.set(at("2026-01-31 23:30:00"));
    EXPECT_EQ(tokens_->registerValue(), 0);
    // The first adjustment sets the register to now and then shifts it. 31 January 23:30 plus one
    // month becomes 28 February. Later tokens read the register instead of the clock.
    EXPECT_EQ(tokens_->evaluate(sk::AdjustMonth, "1"), std::nullopt);  // no text, register set to now first
    EXPECT_EQ(eval(sk::ShortDate), "02/28/2026");
    clock_.set(at("2030-06-06 06:06:06"));  // time passes: the fixed moment stays
    EXPECT_EQ(eval(sk::ShortDate), "02/28/2026");
    // One hour after 28 February 23:30 crosses into 1 March 00:30. Minus one day returns to 28
    // February, and a non-numeric week leaves it there.
    tokens_->evaluate(sk::AdjustHour, "1");
    EXPECT_EQ(eval(sk::ShortDate), "03/01/2026");
    tokens_->evaluate(sk::AdjustDay, "-1");
    tokens_->evaluate(sk::AdjustWeek, "x");  // not a number: no change
    EXPECT_EQ(eval(sk::ShortDate), "02/28/2026");
    tokens_->evaluate(sk::AdjustMilli, "-1");
    EXPECT_EQ(eval(sk::LongTime), "12:29:59 AM");
    // GetDateTime reloads the register from the clock, which has since moved to 2030.
    // resetRegister clears it back to 0.
    tokens_->evaluate(sk::GetDateTime, std::nullopt);
    EXPECT_EQ(eval(sk::ShortDate), "06/06/2030");
    tokens_->resetRegister();
    EXPECT_EQ(tokens_->registerValue(), 0);
}

TEST_F(DateTokens, HugeAdjustmentsStopAtTheCalendarsEnds) {
    useLocale("en_US.UTF-8");
    // Twenty adjustments of the largest int in weeks would overflow. Instead the register stops at
    // year 9999, and a huge negative year stops at 1 January of year 1.
    for (int i = 0; i < 20; ++i) tokens_->evaluate(sk::AdjustWeek, "2147483647");
    EXPECT_EQ(eval(sk::YearLongNumber), "9999");
    tokens_->evaluate(sk::AdjustYear, "-2147483647");
    EXPECT_EQ(eval(sk::ShortDate), "01/01/1");
    EXPECT_EQ(eval(sk::LongDate, "-2147483647"), "Monday, January 1, 1");
}

TEST_F(DateTokens, ShortAndLongDateWithDaysLeaveTheRegisterAlone) {
    useLocale("en_US.UTF-8");
    // The content of Short_Date and Long_Date is a day offset from now, which is 1 January 2021.
    // Non-numeric or empty content means no offset, and the register stays at 0.
    EXPECT_EQ(eval(sk::ShortDate, "7"), "01/08/2021");
    EXPECT_EQ(eval(sk::LongDate, "-1"), "Thursday, December 31, 2020");
    EXPECT_EQ(eval(sk::ShortDate, "soon"), "01/01/2021");
    EXPECT_EQ(eval(sk::ShortDate, ""), "01/01/2021");
    EXPECT_EQ(tokens_->registerValue(), 0);
}

TEST_F(DateTokens, KeysProduceTheirTextTokenByTokenFromAFreshRegister) {
    useLocale("en_US.UTF-8");
    clock_.set(at("2026-01-31 15:00:00"));
    struct Case { const char* keys; const char* text; };
    const Case cases[] = {
        {"{AdjustDay}-1{/AdjustDay}{DayLongName}, {DayLongName}", "Friday, Friday"},
        {"{AdjustMonth}+1{/AdjustMonth}{ShortDate}", "02/28/2026"},
        {"Due {Long_Date}7{/Long_Date} at {ShortTime}", "Due Saturday, February 7, 2026 at 03:00 PM"},
        {"{AM_PM_string}AM|PM{/AM_PM_string}\n{Enter}", "PM\n{Enter}"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(produceDateTimeKeys(c.keys, *tokens_).text, c.text) << c.keys;

    // An earlier preview's adjustments do not carry over.
    produceDateTimeKeys("{AdjustYear}5{/AdjustYear}", *tokens_);
    // The earlier call's five-year adjustment is gone, because each call starts from a fresh
    // register. The five pieces are "On ", the first token, the adjustment, " " and the second
    // token. The adjustment covers key bytes 17 to 41 (3 + 14 before it, 11 + 1 + 12 long) and
    // produces no text.
    const producedTextT produced = produceDateTimeKeys("On {DayShortName}{AdjustDay}1{/AdjustDay} {DayShortName}", *tokens_);
    EXPECT_EQ(produced.text, "On Sat Sun");
    ASSERT_EQ(produced.pieces.size(), 5u);
    const producedPieceT& adjust = produced.pieces[2];
    EXPECT_EQ(adjust.keysStart, 17u);
    EXPECT_EQ(adjust.keysEnd, 41u);
    EXPECT_EQ(adjust.textStart, adjust.textEnd);
    const producedPieceT& last = produced.pieces[4];
    EXPECT_EQ(produced.text.substr(last.textStart, last.textEnd - last.textStart), "Sun");
}

TEST(DayOrdinal, FollowsTheLastDigitExceptTheTeens) {
    const std::pair<int, const char*> cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"},
                                                 {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"},
                                                 {30, "th"}, {31, "st"}};
    // Days ending in 1, 2 or 3 take st, nd or rd, except 11 to 13, which take th like every other
    // day.
    for (const auto& [day, text] : cases) EXPECT_EQ(dayOrdinalIndicator(day), text) << day;
}

TEST(DateLocaleBound, ResultsUpToTheBoundAreWholeLongerOnesGiveNothing) {
    const DateLocale locale("C");
    const localTimeT t{2021, 1, 1, 0, 0, 0, 0};
    // Up to 256 characters of result come back whole, and 257 give nothing.
    EXPECT_EQ(locale.format(std::string(256, 'x'), t), std::string(256, 'x'));
    EXPECT_EQ(locale.format(std::string(257, 'x'), t), std::nullopt);
    // The bound counts characters, not bytes: 256 euro signs are three bytes each in the locale's text.
    std::string euros;
    for (int i = 0; i < 256; ++i) euros += "\xE2\x82\xAC";
    // 256 three-byte characters still fit the bound, and one more exceeds it.
    EXPECT_EQ(locale.format(euros, t), std::string(256, '\x80'));
    EXPECT_EQ(locale.format(euros + "\xE2\x82\xAC", t), std::nullopt);
}

TEST(DateLocalePatterns, LongDateAndShortTimeDerivedFromTheLocale) {
    // The long date follows the order of the short date: month-first, day-first with dots,
    // day-first with slashes, or year-first.
    EXPECT_EQ(longDatePatternFor("%m/%d/%Y"), "%A, %B %-d, %Y");
    EXPECT_EQ(longDatePatternFor("%d.%m.%Y"), "%A, %-d. %B %Y");
    EXPECT_EQ(longDatePatternFor("%d/%m/%Y"), "%A %-d %B %Y");
    EXPECT_EQ(longDatePatternFor("%Y-%m-%d"), "%Y %B %-d, %A");
    // withoutSeconds drops the seconds field with its separator and leaves a pattern without
    // seconds unchanged.
    EXPECT_EQ(withoutSeconds("%H:%M:%S"), "%H:%M");
    EXPECT_EQ(withoutSeconds("%I:%M:%S %p"), "%I:%M %p");
    EXPECT_EQ(withoutSeconds("%H.%M"), "%H.%M");
}

}  // namespace
}  // namespace tes::dates
