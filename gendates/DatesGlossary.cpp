/*
 * Builds the dates glossary. Each day of a year becomes a pair whose short form is the day with a
 * month abbreviation and whose long form is the date format evaluated for that day. evaluateFormat
 * pins a fixed clock to the day so every date token reads it. fillDatesGlossary sets the glossary
 * type, registers a named glossary's own file, appends the days in calendar order and sorts, and
 * writeDatesGlossary builds and saves in one step.
 */
#include "gendates/DatesGlossary.h"

#include "production/dates/DateSerial.h"
#include "production/dates/DateTimeKeys.h"
#include "production/dates/DateTimeTokens.h"

namespace tes::gendates {

std::string evaluateFormat(std::string_view format, const dates::localTimeT& day, const dates::DateLocale& locale) {
    // The day is the clock every token reads, those with a day offset included.
    const dates::FixedDateClock clock(day);
    dates::DateTimeTokens tokens(clock, locale);
    return dates::produceDateTimeKeys(format, tokens).text;
}

std::string dayShortForm(int month, int day) {
    static constexpr std::string_view months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    // month runs from 1 to 12, so month - 1 indexes the table; month 2, day 29 gives "29feb".
    return std::to_string(day) + std::string(months[(month - 1) % 12]);
}

dates::localTimeT referenceDate(const dates::localTimeT& today, int year) {
    dates::localTimeT date{.year = year, .month = today.month, .day = today.day};
    // Only the day is clamped: a day the month lacks in that year becomes the month's last day.
    if (!dates::isValidDate(date.year, date.month, date.day)) date.day = dates::daysInMonth(year, date.month);
    return date;
}

void fillDatesGlossary(glossaryT& glossary, int year, std::string_view format, const dates::DateLocale& locale) {
    glossary.setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    // A named glossary lists its own file among its includes and in its hierarchy; ownIndex is
    // read after this and tags every pair.
    if (!glossary.fileName.empty()) {
        glossary.includes.add(glossary.fileName, 0, false, false, glossaryColorsT{}.shell);
        glossary.addToHierarchy(glossary.fileName, 0, false, false, glossaryColorsT{}.shell);
    }
    const int own = glossary.ownIndex();
    for (int month = 1; month <= 12; ++month) {
        // daysInMonth takes the year, so a leap year gets 366 pairs and any other year 365.
        for (int day = 1; day <= dates::daysInMonth(year, month); ++day) {
            const dates::localTimeT date{.year = year, .month = month, .day = day};
            glossary.pairs.appendPair(dayShortForm(month, day), evaluateFormat(format, date, locale), {}, own);
        }
    }
    // The pairs were appended in date order and are sorted once, at the end.
    glossary.pairs.sort();
}

saveResultT writeDatesGlossary(const std::string& fileName, int year, std::string_view format,
                               const dates::DateLocale& locale, const glossaryContextT& context) {
    glossaryT glossary(fileName);
    fillDatesGlossary(glossary, year, format, locale);
    return saveGlossary(glossary, context);
}

}  // namespace tes::gendates
