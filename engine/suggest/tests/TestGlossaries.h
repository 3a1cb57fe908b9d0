#pragma once
// Small in-memory glossaries for the suggestion tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/suggest/ExpansionListDef.h"
#include "glossary/GlossaryDef.h"

namespace tes::engine::test {

struct testEntry {
    std::string shortForm;
    std::string longForm;
    std::string displayForm = {};
    int include = 0;  // position in the hierarchy
};

// A sorted glossary of that type. Its hierarchy holds the shell and, when asked, a shields include
// (position 1) whose entries get the shield marker.
inline std::unique_ptr<glossaryT> makeGlossary(glossaryTypeT type, const std::vector<testEntry>& entries,
                                               bool withShields = false) {
    auto g = std::make_unique<glossaryT>();
    g->setType(type);
    g->addToHierarchy("/mem/own.xglo", 0, false, false, 0xFFFFFF);
    if (withShields) g->addToHierarchy("/mem/#Shields.xglo", 2, true, false, 0xF0F0F0);
    for (const testEntry& e : entries) g->pairs.appendPair(e.shortForm, e.longForm, e.displayForm, e.include);
    g->pairs.sort();
    return g;
}

inline std::unique_ptr<glossaryT> wordsAndPhrases(const std::vector<testEntry>& entries, bool withShields = false) {
    return makeGlossary(glossaryTypeT::W_N_P_GLOSSARY_TYPE, entries, withShields);
}

// What a list shows, one text per entry: the short form for phrases and singles, the long form
// (display text) for words and everything else.
inline std::vector<std::string> texts(const rankedPairListT& list) {
    std::vector<std::string> out;
    for (const listEntryT& e : list.entries) {
        if (e.pair == nullptr) {
            out.emplace_back("?");
        } else if (e.kind == rowkind::Word || isPickRowKind(e.kind) || e.kind == rowkind::Continuation) {
            out.emplace_back(e.pair->displayText());
        } else {
            out.emplace_back(e.pair->shortView());
        }
    }
    return out;
}

inline std::vector<std::string> shortForms(const rankedPairListT& list) {
    std::vector<std::string> out;
    for (const listEntryT& e : list.entries) out.emplace_back(e.pair ? e.pair->shortView() : "?");
    return out;
}

}  // namespace tes::engine::test
