#pragma once
// The suggestion engine: after every key the typing engine hands it the advice record, and it
// recomputes the word list and the phrase list from the typing context and the glossaries, applies
// the highlight rules, and keeps each list's Backspace history. The station reads the two lists
// (wordList(), phraseList()); the expander takes the highlighted entries; the table-navigation
// commands and the "RefreshAdvice" request call in here too.
#include <functional>

#include "engine/AdviceInfo.h"
#include "engine/EngineServices.h"
#include "engine/suggest/ExpansionListDef.h"
#include "engine/suggest/GlossarySearch.h"
#include "engine/suggest/SuggestOptions.h"
#include "engine/suggest/SuggestSources.h"

namespace tes::engine {

class TypingCtxt;

enum class suggestionTableT : std::uint8_t { Word, Phrase };

namespace tracecode {
inline constexpr std::uint32_t ExpansionListStats = 0x8334;  // word and phrase list sizes
}

class SuggestionEngine final : public SuggestionSink {
public:
    SuggestionEngine(const TypingCtxt& context, const SuggestionGlossaries& glossaries, suggestOptionsT options = {});
    SuggestionEngine(const SuggestionEngine&) = delete;
    SuggestionEngine& operator=(const SuggestionEngine&) = delete;

    // Optional collaborators (null: none).
    void setContinuations(ContinuationSource* source) { continuations_ = source; }
    void setPickListBuilder(PickListBuilder* builder) { picks_ = builder; }
    void setTrace(TraceSink* trace) { trace_ = trace; }

    const suggestOptionsT& options() const { return options_; }
    // New settings (and table rows); the lists are recomputed by the next key or refreshAdvice().
    void setOptions(const suggestOptionsT& options);
    // What fits the station's tables now.
    void setTableRows(int wordRows, int phraseRows);

    // SuggestionSink: the record of the current key; recompute and show both lists; nothing to suggest.
    void advise(const adviceInfoT& advice) override;
    void refresh() override;
    void clear() override;

    // "RefreshAdvice": recompute both lists from the last record, keeping the highlighted entry
    // highlighted when it is still listed.
    void refreshAdvice();
    const adviceInfoT& currentAdvice() const { return current_; }
    const adviceInfoT& previousAdvice() const { return previous_; }

    // The two lists, read-only (the station's view).
    const expansionListT& wordList() const { return word_; }
    const expansionListT& phraseList() const { return phrase_; }
    const expansionListT& list(suggestionTableT table) const { return table == suggestionTableT::Word ? word_ : phrase_; }

    // The entry of the highlighted row; none when no row is highlighted.
    const listEntryT* highlightedEntry(suggestionTableT table) const { return list(table).highlighted(); }
    // A click on a row highlights it first; false when the table shows no such row.
    bool highlightRow(suggestionTableT table, int row);
    void navigate(suggestionTableT table, navigationT move);
    // The navigation commands move both tables alike.
    void navigateBoth(navigationT move);

    // A glossary is about to change or go away: its rows leave every list (and the histories, which
    // may hold them, are forgotten) and its search masks are dropped. Call refreshAdvice() afterwards
    // to recompute the lists.
    void glossaryChanged(const glossaryT& glossary);
    // The same for rows of any other origin (pick rows whose entries are reused, for instance).
    void removeRows(const std::function<bool(const listEntryT&)>& remove);
    // Builds a glossary's search masks ahead of the first key (they are otherwise built on first use).
    void prepare(const glossaryT& glossary) { index_.tableFor(glossary); }

private:
    expansionListT& list(suggestionTableT table) { return table == suggestionTableT::Word ? word_ : phrase_; }
    void updateTyped(suggestionTableT table, const adviceInfoT& advice);
    void updateBackspace(suggestionTableT table, const adviceInfoT& advice);
    void recomputeFully(suggestionTableT table, const std::string& w, bool prefixOnly);
    void compute(suggestionTableT table, std::string_view w, bool prefixOnly, rankedPairListT& into);
    void addContinuations(std::string_view word, rankedPairListT& into);
    void showPickList(const adviceInfoT& advice);
    bool prefixOnly(suggestionTableT table, const adviceInfoT& advice) const;
    void applyHighlightRules();
    void emitStats();

    const TypingCtxt& context_;
    const SuggestionGlossaries& glossaries_;
    suggestOptionsT options_;
    ContinuationSource* continuations_ = nullptr;
    PickListBuilder* picks_ = nullptr;
    TraceSink* trace_ = nullptr;

    expansionListT word_;
    expansionListT phrase_;
    searchIndexT index_;
    adviceInfoT current_;
    adviceInfoT previous_;
};

}  // namespace tes::engine
