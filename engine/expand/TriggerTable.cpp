/*
 * Builds the trigger table from the expansion settings. normalizedTriggerKeys reduces the three
 * key strings to candidate characters, each kept in one string only. The constructor then stamps
 * their classes over a copy of the shared table and marks Space, Enter and Tab as phrase expanders
 * when their switches are on.
 */
#include "engine/expand/TriggerTable.h"

namespace tes::engine {

namespace {

bool listed(std::string_view keys, char c) { return keys.find(c) != std::string_view::npos; }

}  // namespace

TriggerKeyStrings normalizedTriggerKeys(const expansionOptionsT& expansion) {
    TriggerKeyStrings keys;
    // Looping over the candidates rather than the settings drops non-candidates and duplicates and
    // fixes the order. The else-if chain lets word markers win.
    for (char c : kTriggerCandidates) {
        if (listed(expansion.wordMarkerKeys, c))
            keys.wordMarkers.push_back(c);
        else if (listed(expansion.phraseMarkersKeys, c))
            keys.phraseMarkers.push_back(c);
        else if (listed(expansion.phraseExpandersKeys, c))
            keys.phraseExpanders.push_back(c);
    }
    return keys;
}

TriggerTable::TriggerTable() : table_(makeTriggerTable()) {}

TriggerTable::TriggerTable(const expansionOptionsT& expansion) : TriggerTable() {
    const TriggerKeyStrings keys = normalizedTriggerKeys(expansion);
    auto mark = [this](char c, std::uint8_t cls) {
        table_[static_cast<unsigned char>(c)] = cls;
        if (cls == charclass::PhraseExpander) phraseExpandersPresent_ = true;
    };
    for (char c : keys.wordMarkers) mark(c, charclass::WordMarker);
    for (char c : keys.phraseMarkers) mark(c, charclass::PhraseMarker);
    for (char c : keys.phraseExpanders) mark(c, charclass::PhraseExpander);
    // Space, Enter and Tab are not candidates, so they are marked here directly. This overrides
    // their shared class and sets phraseExpandersPresent_.
    if (expansion.spaceExpands) mark(' ', charclass::PhraseExpander);
    if (expansion.enterExpands) mark('\r', charclass::PhraseExpander);
    if (expansion.tabExpands) mark('\t', charclass::PhraseExpander);
}

}  // namespace tes::engine
