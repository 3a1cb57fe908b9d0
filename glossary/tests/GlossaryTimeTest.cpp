/*
 * Tests for the glossary time helpers: US-style formatting, parsing timestamps written in several
 * locale orders, and rounding to file-time precision. Each test builds its expected values with
 * at() and compares them by their second counts.
 */
#include "glossary/GlossaryTime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tes {
namespace {

// Time fields that are left out default to midnight.
dateTimeT at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return toDateTime({y, mo, d, h, mi, s}); }

TEST(GlossaryTime, FormatsTheUsEnglishForm) {
    // Hour 17 becomes 5 PM and hour 0 becomes 12 AM.
    EXPECT_EQ(formatTimestamp(at(2026, 12, 10, 17, 44, 22)), "12/10/2026 5:44:22 PM");
    EXPECT_EQ(formatTimestamp(at(2026, 1, 2, 0, 5, 0)), "1/2/2026 12:05:00 AM");
    EXPECT_EQ(formatTimestamp(at(2026, 1, 2, 12, 0, 0)), "1/2/2026 12:00:00 PM");
    // At exactly midnight the time part is left out altogether.
    EXPECT_EQ(formatTimestamp(at(2026, 1, 2)), "1/2/2026");
}

TEST(GlossaryTime, ReadsLocaleForms) {
    const struct {
        const char* text;
        // Every accepted reading, in the order parseTimestamp returns them: when both parts could
        // be the month, the month-first reading comes first; when 31 rules one out, or both parts
        // are equal as in 5/5/26, only one reading remains; invalid text yields none.
        std::vector<dateTimeT> values;
    } cases[] = {
        {"12/10/2026 5:44:22 PM", {at(2026, 12, 10, 17, 44, 22), at(2026, 10, 12, 17, 44, 22)}},
        {"12/31/2026 5:44:22 pm", {at(2026, 12, 31, 17, 44, 22)}},
        {"31/12/2026 17:44:22", {at(2026, 12, 31, 17, 44, 22)}},
        {"10.12.2026 17:44:22", {at(2026, 12, 10, 17, 44, 22)}},
        {"10-12-2026 07:44", {at(2026, 12, 10, 7, 44, 0)}},
        {"2026-12-10 17:44:22", {at(2026, 12, 10, 17, 44, 22)}},
        {"2026-12-10T17:44:22", {at(2026, 12, 10, 17, 44, 22)}},
        {"1/2/2026", {at(2026, 1, 2), at(2026, 2, 1)}},
        {"5/5/26 12:00:00 AM", {at(2026, 5, 5)}},
        {"", {}},
        {"yesterday", {}},
        {"13/13/2026", {}},
        {"2/30/2026", {}},
        {"1/2/2026 25:00:00", {}},
        {"1/2/2026 13:00:00 PM", {}},
        {"1/2/2026 1:00:00 XM", {}},
        {"99999999999/1/1", {}},
    };
    for (const auto& c : cases) {
        const auto values = parseTimestamp(c.text);
        ASSERT_EQ(values.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(dateTimeSeconds(values[i]), dateTimeSeconds(c.values[i])) << c.text;
    }
}

TEST(GlossaryTime, WrittenFormReadsBack) {
    for (const dateTimeT t : {at(2026, 12, 10, 17, 44, 22), at(1999, 2, 28), at(2030, 6, 15, 0, 0, 2)}) {
        const auto values = parseTimestamp(formatTimestamp(t));
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(dateTimeSeconds(values.front()), dateTimeSeconds(t));
    }
}

TEST(GlossaryTime, FileTimePrecisionAndCivilRoundTrip) {
    // 5:06:07 rounds down to 5:06:06, while the even 5:06:08 stays the same.
    EXPECT_EQ(dateTimeSeconds(roundToFileTime(at(2026, 3, 4, 5, 6, 7))), dateTimeSeconds(at(2026, 3, 4, 5, 6, 6)));
    EXPECT_EQ(dateTimeSeconds(roundToFileTime(at(2026, 3, 4, 5, 6, 8))), dateTimeSeconds(at(2026, 3, 4, 5, 6, 8)));
    const civilTimeT c = toCivil(at(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 29);
    EXPECT_EQ(c.second, 58);
    // dateTimeT compares as a number, and 31 December 1899 has the value 1.0.
    EXPECT_EQ(at(1899, 12, 31), 1.0);
    const std::time_t now = std::time(nullptr);
    // Whole seconds survive the round trip through dateTimeT and back.
    EXPECT_EQ(toTimeT(fromTimeT(now)), now);
}

}  // namespace
}  // namespace tes
