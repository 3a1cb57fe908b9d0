#pragma once
// The dates glossary: one entry per day of a year, short form "1jan" to "31dec", long form a date
// format whose date tokens are evaluated for that day.
#include <string>
#include <string_view>

#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryIO.h"
#include "production/dates/DateClock.h"
#include "production/dates/DateLocale.h"

namespace tes::gendates {

// The years the window offers.
inline constexpr int firstYear = 2020;
inline constexpr int lastYear = 2050;

// The format with its date tokens replaced by their values for the day (tokens that move the date
// register act on the ones after them); every other item stays as written.
std::string evaluateFormat(std::string_view format, const dates::localTimeT& day, const dates::DateLocale& locale);

// "1jan", "29feb", "31dec".
std::string dayShortForm(int month, int day);

// Today's month and day in that year; 29 February in a year without it gives 28 February.
dates::localTimeT referenceDate(const dates::localTimeT& today, int year);

// Fills an empty words-and-phrases glossary with the year's days in date order.
void fillDatesGlossary(glossaryT& glossary, int year, std::string_view format, const dates::DateLocale& locale);

// Creates the glossary for the file and writes it (replaced atomically).
saveResultT writeDatesGlossary(const std::string& fileName, int year, std::string_view format,
                               const dates::DateLocale& locale, const glossaryContextT& context);

}  // namespace tes::gendates
