#pragma once
// What the suggestion engine draws from without owning it: the glossaries (the current glossary of
// the active list, with everything it includes, and the singles glossary), the continuations and the
// pick lists. Each is a small interface; the glossary pool, the continuation expert and the pick
// commands plug their own in.
#include <string_view>

#include "engine/AdviceInfo.h"

namespace tes {
class glossaryT;
}

namespace tes::engine {

struct rankedPairListT;

class SuggestionGlossaries {
public:
    virtual ~SuggestionGlossaries() = default;
    // The current Varir i' Ravevur glossary of the active list (its includes, shields and prime are
    // merged into it); null when the list is empty.
    virtual const glossaryT* currentGlossary() const = 0;
    // "#Singles.xglo" (with "#SinglesShields.xglo" merged in); null when the file does not exist.
    virtual const glossaryT* singlesGlossary() const = 0;
};

// Fixed references: for tests, tools, and until the pool's adapter is plugged in.
class FixedSuggestionGlossaries final : public SuggestionGlossaries {
public:
    const glossaryT* current = nullptr;
    const glossaryT* singles = nullptr;
    const glossaryT* currentGlossary() const override { return current; }
    const glossaryT* singlesGlossary() const override { return singles; }
};

// Continuation rows (kind 4) for the phrase list.
class ContinuationSource {
public:
    virtual ~ContinuationSource() = default;
    // Adds continuations of the context line to the phrase list; word is the current word (empty,
    // or its first letter), rows the phrase table's number of rows.
    virtual void suggest(std::string_view word, std::string_view contextLine, const glossaryT* current, int rows,
                         rankedPairListT& phraseList) = 0;
};

// The rows of a pick command, inserted until the list reports that it is full.
class PickListBuilder {
public:
    virtual ~PickListBuilder() = default;
    // Fills the phrase list with the pick the advice record names (sub-code, argument, quick-pick
    // position and glossary); PickExpansion fills the word list too.
    virtual void build(const adviceInfoT& advice, rankedPairListT& wordList, rankedPairListT& phraseList) = 0;
};

}  // namespace tes::engine
