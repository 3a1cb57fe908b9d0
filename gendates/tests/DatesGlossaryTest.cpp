// The dates glossary: one entry per day, each long form evaluated for its own day.
#include <gtest/gtest.h>

#include "gendates/DatesGlossary.h"
#include "glossary/GlossaryParse_xglo.h"

namespace tes::gendates {
namespace {

class datesGlossaryTest : public ::testing::Test {
protected:
    // The "C" locale gives English day and month names in the expected long forms.
    const dates::DateLocale locale_{"C"};

    // Fills the glossary in memory and lists each entry as short form, "=", long form, in the
    // pairs' order.
    std::vector<std::string> entries(int year, std::string_view format) const {
        glossaryT glossary("/nonexistent/dates.xglo");
        fillDatesGlossary(glossary, year, format, locale_);
        std::vector<std::string> out;
        for (const pairT* p : glossary.pairs.items()) out.push_back(std::string(p->shortView()) + "=" + std::string(p->longView()));
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& entry) {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }
};

TEST_F(datesGlossaryTest, aYearHasOneEntryPerDay) {
    // 2028 is a leap year; 1 January 2028 is a Saturday, and the ordinal follows the day number:
    // 1st, 22nd, 29th, 31st.
    const auto leap = entries(2028, "{DayShortName} {DayShortNumber}{DayOrdinalIndicator} {MonthLongName}");
    EXPECT_EQ(leap.size(), 366u);
    EXPECT_TRUE(has(leap, "1jan=Sat 1st January"));
    EXPECT_TRUE(has(leap, "29feb=Tue 29th February"));
    EXPECT_TRUE(has(leap, "31dec=Sun 31st December"));
    EXPECT_TRUE(has(leap, "22mar=Wed 22nd March"));
    // 2027 is common: 365 entries and no 29feb. A format with no tokens gives the same long form
    // for every day.
    const auto common = entries(2027, "same text");
    EXPECT_EQ(common.size(), 365u);
    EXPECT_FALSE(has(common, "29feb=same text"));
    EXPECT_TRUE(has(common, "28feb=same text"));
}

TEST_F(datesGlossaryTest, dateTokensWithAnOffsetCountFromTheEntrysDay) {
    // A day offset is taken from the entry's own day, not from today.
    const auto list = entries(2028, "{Short_Date}1{/Short_Date}|{YearLongNumber}-{MonthLongNumber}-{DayLongNumber}");
    const std::string tomorrow = *locale_.shortDate({.year = 2028, .month = 3, .day = 1});
    EXPECT_TRUE(has(list, "29feb=" + tomorrow + "|2028-02-29"));
    EXPECT_TRUE(has(list, "31dec=" + *locale_.shortDate({.year = 2029, .month = 1, .day = 1}) + "|2028-12-31"));
}

TEST_F(datesGlossaryTest, theReferenceDateIsTodayInTheChosenYear) {
    // The month and day are kept and the year replaced: 14 December 2026 in 2031 gives 14 December
    // 2031.
    EXPECT_EQ(referenceDate({.year = 2026, .month = 12, .day = 14}, 2031), (dates::localTimeT{.year = 2031, .month = 12, .day = 14}));
    // 29 February has no day in a common year.
    EXPECT_EQ(referenceDate({.year = 2028, .month = 2, .day = 29}, 2027), (dates::localTimeT{.year = 2027, .month = 2, .day = 28}));
    // Short forms are the day number without a leading zero, then the month's three-letter
    // lower-case name.
    EXPECT_EQ(dayShortForm(1, 1), "1jan");
    EXPECT_EQ(dayShortForm(12, 31), "31dec");
}

TEST_F(datesGlossaryTest, theWrittenFileLoadsBackWithEveryDay) {
    const std::string file = (std::filesystem::temp_directory_path() / "tes-gendates-test.xglo").string();
    glossaryContextT context;
    context.userFolder = std::filesystem::temp_directory_path().string();
    // 2024 is a leap year and 29 February 2024 is a Thursday; the temporary file is removed at the
    // end.
    ASSERT_TRUE(writeDatesGlossary(file, 2024, "{DayLongName}", locale_, context));
    glossaryT loaded(file);
    ASSERT_TRUE(loadGlossary(loaded, context));
    EXPECT_EQ(loaded.entryCount(), 366);
    int index = -1;
    ASSERT_TRUE(loaded.pairs.findShort("29feb", anyIncludeIndex, index));
    EXPECT_EQ(loaded.pairs.at(index)->longView(), "Thursday");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tes::gendates
