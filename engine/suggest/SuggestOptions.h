#pragma once
// The settings the suggestion engine reads, in one plain record: filled from the settings (and the
// current client's station settings) by the host, set directly by tests.
#include <cstdint>

namespace tes {
struct tessaryOptionsT;
}

namespace tes::engine {

struct suggestOptionsT {
    int nbSingleLines = 3;                     // [Advice] "Nb Single Lines"
    bool displaySinglesInPhraseTable = false;  // [Advice] "Display Singles in Phrase Table"
    int minLettersForWordSuggestion = 2;       // [Advice] "Minimum Letters for Word Suggestion"
    int wildcardsThreshold = 1;                // [Expansion] "Wildcards threshold"
    bool phraseExpandersPresent = false;       // some character, Space, Enter or Tab expands phrases
    bool suggestContinuations = true;          // [Continuations] "Suggest Continuations"
    bool refineContinuationsUponInitial = true;  // [Continuations] "Refine Continuations Upon Initial"
    bool wordTableVisible = true;              // the current client's "Word table visibility"
    int wordTableRows = 6;                     // rows the word table shows
    int phraseTableRows = 6;                   // rows the phrase table shows

    bool operator==(const suggestOptionsT&) const = default;
};

// From the settings in force: the [Advice], [Expansion] and [Continuations] keys and the current
// client's station (the horizontal station gives every table "Nb station Lines" rows, the vertical
// one each table its own line count; a hidden table shows no rows).
suggestOptionsT suggestOptionsFrom(const tessaryOptionsT& options);

// Whether the [Expansion] settings give any character the phrase-expander class: a character of
// "Phrase Expanders Keys" among the 26 that can be markers and not claimed by the word or phrase
// markers, or "Space expands", "Enter expands" or "Tab expands".
bool phraseExpandersConfigured(const tessaryOptionsT& options);

}  // namespace tes::engine
