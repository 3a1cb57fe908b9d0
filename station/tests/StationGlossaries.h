/*
 * Builds a words-and-phrases glossary in memory: it sets the type, registers one hierarchy path,
 * appends each entry with an optional display form, then sorts the pairs and hands ownership to
 * the caller.
 */
#pragma once
// A small in-memory words-and-phrases glossary for the station's tests and benchmark.
#include <memory>
#include <string>
#include <vector>

#include "glossary/GlossaryDef.h"

namespace tes::station::test {

struct entry {
    std::string shortForm;
    std::string longForm;
    std::string displayForm = {};
};

inline std::unique_ptr<glossaryT> wordsAndPhrases(const std::vector<entry>& entries) {
    auto g = std::make_unique<glossaryT>();
    g->setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    g->addToHierarchy("/mem/station.xglo", 0, false, false, 0xFFFFFF);
    for (const entry& e : entries) g->pairs.appendPair(e.shortForm, e.longForm, e.displayForm, 0);
    g->pairs.sort();
    return g;
}

}  // namespace tes::station::test
