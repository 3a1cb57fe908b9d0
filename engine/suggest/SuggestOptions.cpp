/*
 * Turns the full settings record into the engine's suggestOptionsT by copying the [Advice],
 * [Expansion] and [Continuations] values and deriving each table's row count from the current
 * client's station. phraseExpandersConfigured is computed once here, and its result is stored as
 * phraseExpandersPresent.
 */
#include "engine/suggest/SuggestOptions.h"

#include <string_view>

#include "settings/TesOptions.h"

namespace tes::engine {
namespace {

// The only characters that can be markers or expanders.
constexpr std::string_view triggerCharacters = ",;.:!?[]<>{}()/|\\`'\"#$&*+=";

// Top and bottom alignments lay the tables side by side.
bool horizontalStation(int alignment) {
    // Alignments cycle in fours from 1, and side 0 or 1 counts as horizontal. For example,
    // alignment 6 gives (6 - 1) % 4 = 1, which is horizontal, while alignment 3 gives 2, which is
    // vertical; an alignment of 0 or below is never horizontal.
    const int side = (alignment - 1) % 4;
    return alignment >= 1 && (side == 0 || side == 1);
}

}  // namespace

bool phraseExpandersConfigured(const tessaryOptionsT& options) {
    const expansionOptionsT& e = options.expansion;
    if (e.spaceExpands || e.enterExpands || e.tabExpands) return true;
    // A key counts only when it is one of the trigger characters and no word or phrase marker
    // already claims it. The first such key is enough, so an empty key string returns false unless
    // Space, Enter or Tab expands.
    for (const char c : e.phraseExpandersKeys) {
        if (triggerCharacters.find(c) == std::string_view::npos) continue;
        if (e.wordMarkerKeys.find(c) != std::string::npos || e.phraseMarkersKeys.find(c) != std::string::npos)
            continue;
        return true;
    }
    return false;
}

suggestOptionsT suggestOptionsFrom(const tessaryOptionsT& options) {
    suggestOptionsT s;
    s.nbSingleLines = options.advice.nbSingleLines;
    s.displaySinglesInPhraseTable = options.advice.displaySinglesInPhraseTable;
    s.minLettersForWordSuggestion = options.advice.minLettersForWordSuggestion;
    s.wildcardsThreshold = options.expansion.wildcardsThreshold;
    s.phraseExpandersPresent = phraseExpandersConfigured(options);
    s.suggestContinuations = options.continuations.suggestContinuations;
    s.refineContinuationsUponInitial = options.continuations.refineUponInitial;

    const clientConfigValuesT& client = options.currentClientConfig;
    s.wordTableVisible = client.wordTableVisible;
    const bool horizontal = horizontalStation(client.stationAlignment);
    // A hidden table gets 0 rows whatever the station. A horizontal station gives both tables the
    // same nbStationLines; a vertical one gives each table its own count.
    s.wordTableRows = !client.wordTableVisible ? 0 : horizontal ? client.nbStationLines : client.nbWordTableLines;
    s.phraseTableRows =
        !client.phraseTableVisible ? 0 : horizontal ? client.nbStationLines : client.nbPhraseTableLines;
    return s;
}

}  // namespace tes::engine
