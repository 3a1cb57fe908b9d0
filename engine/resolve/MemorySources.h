/*
 * Serves both source interfaces from four in-memory glossaries and plain vectors that callers fill
 * directly through public fields. Setting a variable replaces it in variableGlossary, and reported
 * failures pile up in failures for the caller to inspect.
 */
#pragma once
// Snippet, variable and pick glossaries held in memory, for tools, benchmarks and tests that resolve
// long forms without a user folder. Variables are set in memory only; pick lists come from fields.
#include <string>
#include <vector>

#include "engine/resolve/ResolutionSources.h"
#include "engine/resolve/ValueText.h"
#include "glossary/EntryType.h"
#include "glossary/GlossaryDef.h"

namespace tes::engine {

class MemorySources : public ResolutionSources, public PickSources {
public:
    MemorySources() {
        // All four glossaries are typed in the constructor; the pick list file is typed as a pick
        // glossary too.
        snippetGlossary.setType(glossaryTypeT::SNIPPET_GLOSSARY_TYPE);
        variableGlossary.setType(glossaryTypeT::VARIABLE_GLOSSARY_TYPE);
        pickGlossary.setType(glossaryTypeT::PICK_GLOSSARY_TYPE);
        pickListFile.setType(glossaryTypeT::PICK_GLOSSARY_TYPE);
    }

    static void add(glossaryT& glossary, std::string_view shortForm, std::string_view longForm,
                    std::string_view display = {}) {
        // Every entry is added with include index 0.
        glossary.pairs.addPair(true, shortForm, longForm, display, 0);
    }

    const glossaryT* snippets() const override { return &snippetGlossary; }
    const glossaryT* variables() const override { return &variableGlossary; }
    const glossaryT* picks() const override { return &pickGlossary; }
    std::optional<std::string> setVariable(std::string_view file, std::string_view name,
                                           std::string_view value) override {
        // Any non-empty file name fails, so only variableGlossary can be set.
        if (!file.empty()) return "Cannot find file: " + std::string(file);
        // An invalid name is refused before anything changes.
        if (!isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, name))
            return "Invalid variable name: " + std::string(name);
        // Removes every entry with this name, so the new value is the only one. A failed delete
        // stops the loop instead of finding the same entry forever.
        while (const pairT* old = findByShortForm(&variableGlossary, name))
            if (!variableGlossary.pairs.deletePair(old->shortView(), old->longView(), old->displayView(), 0)) break;
        add(variableGlossary, name, value);
        return std::nullopt;
    }

    // "list.xglo" names pickListFile; every other file is missing.
    const glossaryT* pickListGlossary(std::string_view fileName, std::string& error) override {
        // The name must match exactly, case included.
        if (fileName == "list.xglo") return &pickListFile;
        error = "Cannot find file: " + std::string(fileName);
        return nullptr;
    }
    // These return copies of the public vectors.
    std::vector<std::string> activeGlossaryFiles() const override { return active; }
    std::vector<std::string> specialGlossaryFiles() const override { return special; }
    std::vector<pickWindowT> windows() const override { return desktopWindows; }
    void reportFailure(const std::string& message) override { failures.push_back(message); }

    glossaryT snippetGlossary, variableGlossary, pickGlossary, pickListFile;
    std::vector<std::string> active, special, failures;
    std::vector<pickWindowT> desktopWindows;
};

}  // namespace tes::engine
