/*
 * Gives resolution tests a fixture whose LongFormResolution pass reads glossaries held in
 * MemorySources, with a date-token source fixed to one moment and the C locale. Tests fill
 * glossaries with addEntry, then call resolve or raw, which run the pass over one long form and
 * return what a fresh ProductionCollector gathered.
 */
#pragma once
// The resolution pass over glossaries held in memory, at a fixed moment, in the C locale.
#include <gtest/gtest.h>

#include <string>

#include "engine/resolve/LongFormResolution.h"
#include "engine/resolve/MemorySources.h"
#include "production/dates/DateTimeTokens.h"

namespace tes::engine::resolvetest {

inline void addEntry(glossaryT& glossary, std::string_view shortForm, std::string_view longForm,
                     std::string_view display = {}) {
    MemorySources::add(glossary, shortForm, longForm, display);
}

class ResolutionFixture : public ::testing::Test {
protected:
    // The same line text goes both to the collector and into the pass's request, and every call
    // starts a new collector, so facts never carry over from one call to the next.
    ProductionFacts resolve(std::string_view longForm, bool continueFlag = false, std::string line = {},
                            std::size_t typedLength = 0) {
        ProductionCollector collector(line);
        pass.resolve({longForm, nullptr, continueFlag, line, typedLength}, collector);
        return collector.take();
    }
    std::string raw(std::string_view longForm, bool continueFlag = false) { return resolve(longForm, continueFlag).raw; }

    MemorySources sources;
    dates::FixedDateClock clock{dates::localTimeT{2021, 1, 1, 15, 4, 5, 7}};
    dates::DateLocale locale{"C"};
    dates::DateTimeTokens dates{clock, locale};
    // Declared after sources and dates, so both exist before the pass that takes them is
    // constructed.
    LongFormResolution pass{sources, dates};
};

}  // namespace tes::engine::resolvetest
