/*
 * A bounded stack of stopped rests kept in a deque whose back is the top, so a push onto a full
 * stack evicts from the front, the oldest end.
 */
#include "engine/expand/ResumeStack.h"

#include <algorithm>

#include "glossary/GlossaryDef.h"

namespace tes::engine {

void ResumeStack::push(ResumeRest rest) {
    if (rests_.size() >= kCapacity) {
        ++dropped_;
        // The hook sees the evicted rest before it is destroyed.
        if (onDrop_) onDrop_(rests_.front());
        rests_.pop_front();
    }
    rests_.push_back(std::move(rest));
}

std::optional<ResumeRest> ResumeStack::pop() {
    if (rests_.empty()) return std::nullopt;
    ResumeRest rest = std::move(rests_.back());
    rests_.pop_back();
    return rest;
}

void ResumeStack::glossaryChanged(const glossaryT* glossary) {
    if (glossary == nullptr) return;
    if (std::any_of(rests_.begin(), rests_.end(), [glossary](const ResumeRest& r) { return r.glossary == glossary; }))
        rests_.clear();
}

void ResumeStack::entriesReleased(const pairCollectionT& entries) {
    // A rest matches by the address of its glossary's pairs, so a rest with no glossary never
    // matches.
    if (std::any_of(rests_.begin(), rests_.end(),
                    [&entries](const ResumeRest& r) { return r.glossary != nullptr && &r.glossary->pairs == &entries; }))
        rests_.clear();
}

}  // namespace tes::engine
