#pragma once
// In-memory snippet, variable and pick glossaries, a fixed clock and the C locale: what the
// resolution pass and the pick lists read in these tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/resolve/LongFormResolution.h"
#include "engine/resolve/ResolutionSources.h"
#include "glossary/EntryType.h"
#include "glossary/GlossaryDef.h"
#include "production/dates/DateTimeTokens.h"

namespace tes::engine::resolvetest {

inline void addEntry(glossaryT& glossary, std::string_view shortForm, std::string_view longForm,
                     std::string_view display = {}) {
    glossary.pairs.addPair(true, shortForm, longForm, display, 0);
}

class MemorySources : public ResolutionSources, public PickSources {
public:
    MemorySources() {
        snippetGlossary.setType(glossaryTypeT::SNIPPET_GLOSSARY_TYPE);
        variableGlossary.setType(glossaryTypeT::VARIABLE_GLOSSARY_TYPE);
        pickGlossary.setType(glossaryTypeT::PICK_GLOSSARY_TYPE);
    }
    const glossaryT* snippets() const override { return &snippetGlossary; }
    const glossaryT* variables() const override { return &variableGlossary; }
    const glossaryT* picks() const override { return &pickGlossary; }
    std::optional<std::string> setVariable(std::string_view file, std::string_view name,
                                           std::string_view value) override {
        if (!file.empty()) return "Cannot find file: " + std::string(file);
        if (!isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, name))
            return "Invalid variable name: " + std::string(name);
        int index = 0;
        while (variableGlossary.pairs.findShort(name, anyIncludeIndex, index)) {
            const pairT* old = variableGlossary.pairs.at(index);
            variableGlossary.pairs.deletePair(old->shortView(), old->longView(), old->displayView(), 0);
        }
        addEntry(variableGlossary, name, value);
        return std::nullopt;
    }

    const glossaryT* pickListGlossary(std::string_view fileName, std::string& error) override {
        if (fileName == "list.xglo") return &pickListFile;
        error = "Cannot find file: " + std::string(fileName);
        return nullptr;
    }
    std::vector<std::string> activeGlossaryFiles() const override { return active; }
    std::vector<std::string> specialGlossaryFiles() const override { return special; }
    std::vector<pickWindowT> windows() const override { return desktopWindows; }
    void reportFailure(const std::string& message) override { failures.push_back(message); }

    glossaryT snippetGlossary, variableGlossary, pickGlossary, pickListFile;
    std::vector<std::string> active, special, failures;
    std::vector<pickWindowT> desktopWindows;
};

// The pass with its sources, at a fixed moment, in the C locale.
class ResolutionFixture : public ::testing::Test {
protected:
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
    LongFormResolution pass{sources, dates};
};

}  // namespace tes::engine::resolvetest
