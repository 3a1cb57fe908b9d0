/*
 * Keeps a word list and a phrase list, each an expansionListT with its own Backspace history.
 * advise() only stores the record; refresh() then dispatches on its kind, applies the highlight
 * rules, emits the sizes and copies the record into previous_, which refreshAdvice() later
 * replays. A typed key either refines the list from before the key or computes from the
 * glossaries; Backspace either pops the history or recomputes. All computations share one
 * searchIndexT of per-glossary masks, which glossaryChanged() drops for one glossary.
 */
#include "engine/suggest/SuggestionEngine.h"

#include <utility>

#include "base/Case.h"
#include "base/CharClass.h"
#include "engine/TypingCtxt.h"
#include "glossary/PairDef.h"
#include "production/KeyDef.h"

namespace tes::engine {
namespace {

// Lets both tables be processed in one loop, always word first and then phrase.
constexpr suggestionTableT bothTables[] = {suggestionTableT::Word, suggestionTableT::Phrase};

// The constructor seeds both records with this, so refreshAdvice() before any key simply clears
// both lists.
adviceInfoT clearRecord() {
    adviceInfoT record;
    record.kind = advice::Clear;
    return record;
}


// The row a final digit selects: 1 gives row 0 ... 9 row 8, and 0 row 9; -1 without one.
int digitRow(const adviceInfoT& advice, std::string_view w) {
    // Counts only when the typed character is a single digit byte that also ends the folded word.
    // For example, '3' with word "ab3" gives row 2, and '0' gives row 9.
    if (advice.typedChar.size() != 1 || w.empty()) return -1;
    const char c = advice.typedChar.front();
    if (!isAsciiDigit(c) || w.back() != c) return -1;
    return c == '0' ? 9 : c - '1';
}

// The typed character is a letter or a digit (class 3 or less).
bool typedLetterOrDigit(const adviceInfoT& advice) {
    return advice.typedChar.size() == 1 && isLetterOrDigit(advice.typedChar.front());
}

// The highlighted entry before a recompute, to find it again afterwards.
struct highlightMemoT {
    // An entry is identified by its pair pointer together with its row kind; present stays false
    // when no row was highlighted.
    const pairT* pair = nullptr;
    std::uint8_t kind = 0;
    bool present = false;
};

highlightMemoT remember(const expansionListT& list) {
    if (const listEntryT* e = list.highlighted()) return {e->pair, e->kind, true};
    return {};
}

// Linear search by pair and kind; returns -1 when the entry did not survive the recompute.
int indexOf(const rankedPairListT& list, const highlightMemoT& memo) {
    for (int i = 0; i < list.size(); ++i) {
        const listEntryT& e = list.entries[static_cast<std::size_t>(i)];
        if (e.pair == memo.pair && e.kind == memo.kind) return i;
    }
    return -1;
}

}  // namespace

SuggestionEngine::SuggestionEngine(const TypingCtxt& context, const SuggestionGlossaries& glossaries,
                                   suggestOptionsT options)
    : context_(context), glossaries_(glossaries), current_(clearRecord()), previous_(clearRecord()) {
    // Goes through setOptions so the row counts are clamped and passed to both lists from the
    // start.
    setOptions(options);
}

void SuggestionEngine::setOptions(const suggestOptionsT& options) {
    options_ = options;
    setTableRows(options.wordTableRows, options.phraseTableRows);
}

void SuggestionEngine::setTableRows(int wordRows, int phraseRows) {
    // A negative row count becomes 0, and a table with 0 rows is searched by prefix only (see
    // prefixOnly).
    options_.wordTableRows = wordRows < 0 ? 0 : wordRows;
    options_.phraseTableRows = phraseRows < 0 ? 0 : phraseRows;
    word_.setTableRows(options_.wordTableRows);
    phrase_.setTableRows(options_.phraseTableRows);
}

// Nothing is recomputed here; refresh() must follow for the lists to change.
void SuggestionEngine::advise(const adviceInfoT& advice) { current_ = advice; }

void SuggestionEngine::clear() {
    advise(clearRecord());
    refresh();
}

// Kinds not handled below leave the lists as they are but still get the highlight rules and stats.
// previous_ is updated last so refreshAdvice() replays exactly this record.
void SuggestionEngine::refresh() {
    switch (current_.kind) {
    case advice::Clear:
        word_.clearAll();
        phrase_.clearAll();
        break;
    case advice::TypedCharacter:
        updateTyped(suggestionTableT::Word, current_);
        updateTyped(suggestionTableT::Phrase, current_);
        break;
    case advice::Backspace:
        updateBackspace(suggestionTableT::Word, current_);
        updateBackspace(suggestionTableT::Phrase, current_);
        break;
    case advice::ShowPickList:
        showPickList(current_);
        break;
    default:
        break;
    }
    applyHighlightRules();
    emitStats();
    previous_ = current_;
}

bool SuggestionEngine::prefixOnly(suggestionTableT table, const adviceInfoT& advice) const {
    // A table that shows no rows is searched by prefix only, whatever the record asks for.
    return advice.prefixOnly || list(table).tableRows() == 0;
}

void SuggestionEngine::updateTyped(suggestionTableT table, const adviceInfoT& advice) {
    expansionListT& list = this->list(table);
    const std::string& w = context_.foldedWord();
    const std::size_t n = w.size();
    const bool phrase = table == suggestionTableT::Phrase;
    const bool onlyPrefix = prefixOnly(table, advice);
    rankedPairListT& current = list.current();
    rankedPairListT& saved = list.saved();

    // After the swap, saved is the list from before this key and current is free to receive the
    // refined result. On a full recompute nothing is swapped and current is rebuilt from scratch.
    if (!advice.fullRecompute) std::swap(current, saved);  // saved holds the list before this key

    // An empty word leaves the word list empty and gives the phrase list only continuations of the
    // context line.
    if (n == 0) {
        current.reset();
        if (phrase) addContinuations({}, current);
    } else if (advice.fullRecompute) {
        current.reset();
        current.key = w;
        compute(table, w, onlyPrefix, current);
    } else {
        // Refining alone is enough once the word is long enough: 3 or more characters for phrases,
        // or more than minLettersForWordSuggestion (default 2, so 3 or more) for words. It also
        // needs the previous list not to be full; a full list kept only its capacity, so matches
        // it dropped must come from compute as well.
        const bool refineAll =
            (phrase ? n >= 3 : static_cast<int>(n) > options_.minLettersForWordSuggestion) && !saved.full();
        refineInto(saved, current, w, options_.wildcardsThreshold, refineAll, onlyPrefix);
        // compute inserts into the same list as the refined entries, and the list's insert drops a
        // same-rank duplicate.
        if (!refineAll) compute(table, w, onlyPrefix, current);

        // A final digit selects a row of the list before it.
        if (const int d = digitRow(advice, w); d >= 0) {
            // The digit counts from the first row shown. For example, with offset 6 the digit '2'
            // gives d = 1 and selects saved entry 7.
            const auto from = static_cast<std::size_t>(saved.offset) + static_cast<std::size_t>(d);
            if (current.empty()) {
                // Nothing matches the word with the digit: the list before it comes back with the
                // selected row first. A digit past its end selects nothing and the list stays empty.
                if (from < saved.entries.size()) {
                    // The whole previous list is restored in digit mode, with the selected row as
                    // the new offset.
                    current.assign(saved);
                    current.digitMode = true;
                    current.offset = static_cast<int>(from);
                }
            } else {
                // Every saved entry from the selected row onward is appended with carriedRank, so
                // it lands among the unranked entries after all ranked matches. Pinned is cleared
                // so a carried entry cannot jump to the top, and one already listed is dropped as
                // a duplicate.
                for (std::size_t i = from; i < saved.entries.size(); ++i) {
                    listEntryT carried = saved.entries[i];
                    carried.flags = (carried.flags | rowflag::CarriedByDigit) & ~rowflag::Pinned;
                    carried.rank = carriedRank;
                    current.insert(carried);
                }
            }
        }
    }

    // Only letters and digits add a history level; any other key clears the history, so a later
    // Backspace recomputes.
    if (typedLetterOrDigit(advice))
        list.pushHistory();
    else
        list.clearHistory();
}

void SuggestionEngine::updateBackspace(suggestionTableT table, const adviceInfoT& advice) {
    expansionListT& list = this->list(table);
    const std::string& w = context_.foldedWord();
    // popHistory needs a level below the top one, hence at least 2. The top list's key must be the
    // current word plus the erased character, folded. For example, erasing 'C' from "abC" leaves
    // "ab", and a top key of "abc" restores the list for "ab".
    if (list.historyDepth() >= 2) {
        const rankedPairListT& top = list.historyTop();
        const std::string& erased = advice.erasedChar;
        bool restore = false;
        if (erased.size() == 1) {
            const char folded = foldChar(erased.front());
            restore = top.key.size() == w.size() + 1 && top.key.compare(0, w.size(), w) == 0 && top.key.back() == folded;
            // A digit-mode top list is also restored when a digit was erased and its key is a
            // prefix of the remaining word.
            if (!restore && top.digitMode && isAsciiDigit(erased.front()))
                restore = w.compare(0, top.key.size(), top.key) == 0 && top.key.size() <= w.size();
        }
        // When the pop fails, control falls through to a full recompute with a cleared history.
        if (restore && list.popHistory()) return;
    }
    list.clearHistory();
    recomputeFully(table, w, prefixOnly(table, advice));
}

void SuggestionEngine::recomputeFully(suggestionTableT table, const std::string& w, bool onlyPrefix) {
    rankedPairListT& current = list(table).current();
    current.reset();
    current.key = w;
    // As on a typed key, an empty word gives only continuations, and only in the phrase list.
    if (w.empty()) {
        if (table == suggestionTableT::Phrase) addContinuations({}, current);
        return;
    }
    compute(table, w, onlyPrefix, current);
}

void SuggestionEngine::compute(suggestionTableT table, std::string_view w, bool onlyPrefix, rankedPairListT& into) {
    const bool phrase = table == suggestionTableT::Phrase;
    // A one-character word searches only the singles glossary, never the current glossary.
    // Continuations are added for the initial unless the list is an extended pick list.
    if (w.size() == 1) {
        if (const glossaryT* singles = glossaries_.singlesGlossary())
            addSingles(*singles, w.front(), options_.nbSingleLines,
                       phrase ? singlesTargetT::PhraseList : singlesTargetT::WordList,
                       options_.displaySinglesInPhraseTable, into);
        if (phrase && options_.refineContinuationsUponInitial && !into.extended) addContinuations(w, into);
        return;
    }
    const glossaryT* glossary = glossaries_.currentGlossary();
    // Without a current glossary, two or more characters find nothing.
    if (glossary == nullptr) return;
    if (phrase) {
        addPhrases(*glossary, w, options_.wildcardsThreshold, onlyPrefix, index_, into);
    } else if (static_cast<int>(w.size()) >= options_.minLettersForWordSuggestion && options_.wordTableVisible) {
        addWords(*glossary, w, onlyPrefix, index_, into);
    }
}

void SuggestionEngine::addContinuations(std::string_view word, rankedPairListT& into) {
    // Both a source and the "Suggest Continuations" setting are required. The phrase table's rows
    // are passed even when filling from recomputeFully.
    if (continuations_ == nullptr || !options_.suggestContinuations) return;
    continuations_->suggest(word, context_.line(), glossaries_.currentGlossary(), phrase_.tableRows(), into);
}

// Both lists are reset with the folded word as key and marked extended, which raises their
// capacity, before the builder fills them. The single history level pushed afterward is less than
// updateBackspace needs, so a Backspace after a pick recomputes.
void SuggestionEngine::showPickList(const adviceInfoT& advice) {
    for (const suggestionTableT table : bothTables) {
        expansionListT& list = this->list(table);
        list.clearHistory();
        list.current().reset();
        list.current().key = context_.foldedWord();
        list.current().extended = true;
    }
    if (picks_ != nullptr) picks_->build(advice, word_.current(), phrase_.current());
    word_.pushHistory();
    phrase_.pushHistory();
}

// Replays previous_ (refresh copied the last record there). The memos are taken before anything is
// recomputed, so the old highlight can be found again afterward.
void SuggestionEngine::refreshAdvice() {
    const adviceInfoT record = previous_;
    const highlightMemoT memos[] = {remember(word_), remember(phrase_)};
    switch (record.kind) {
    case advice::TypedCharacter:
    case advice::Backspace:
        for (const suggestionTableT table : bothTables) {
            // The key is copied from each list rather than read from the context, so the lists are
            // rebuilt for the word they were showing.
            const std::string key = list(table).current().key;
            recomputeFully(table, key, prefixOnly(table, record));
        }
        break;
    case advice::ShowPickList:
        // A quick pick is cleared rather than rebuilt; any other pick is built again from the
        // record.
        if (record.pickSubKind == subkind::QuickPick) {
            word_.clearAll();
            phrase_.clearAll();
        } else {
            showPickList(record);
        }
        break;
    default:
        word_.clearAll();
        phrase_.clearAll();
        break;
    }
    // The rules run first and put the highlight on each first row; the remembered entry then
    // overrides it when still listed, even if the rules removed the highlight.
    applyHighlightRules();
    for (const suggestionTableT table : bothTables) {
        const highlightMemoT& memo = memos[table == suggestionTableT::Word ? 0 : 1];
        if (!memo.present) continue;
        expansionListT& list = this->list(table);
        if (const int i = indexOf(list.current(), memo); i >= 0) list.highlightIndex(i);
    }
    emitStats();
}

void SuggestionEngine::applyHighlightRules() {
    // Every rule below only removes a highlight; without phrase expanders both lists keep their
    // first row highlighted.
    word_.highlightFirst();
    phrase_.highlightFirst();
    if (!options_.phraseExpandersPresent) return;

    const bool afterApostrophe = context_.wordIsLetterAfterApostrophe();
    // A single in the word list loses its highlight when the word is a letter after an apostrophe.
    if (const listEntryT* e = word_.highlighted(); e != nullptr && e->kind == rowkind::Single && afterApostrophe)
        word_.removeHighlight();

    const listEntryT* e = phrase_.highlighted();
    // A row flagged KeepsPhraseHighlight is exempt from every rule that follows.
    if (e == nullptr || (e->flags & rowflag::KeepsPhraseHighlight) != 0) return;
    bool keep;
    if (afterApostrophe || context_.wordIsDigits()) {
        keep = false;
    } else if (!phrase_.digitMode()) {
        // With phrase expanders, a phrase expands only when its short form was typed completely.
        if (e->kind == rowkind::Phrase || e->kind == rowkind::ShieldPhrase) {
            // For example, typing "th" while the highlighted phrase's short form is "thx" removes
            // the highlight.
            keep = e->pair != nullptr && e->pair->shortView() == context_.foldedWord();
        } else if (e->kind == rowkind::Continuation) {
            const std::string_view text = e->pair != nullptr ? e->pair->longView() : std::string_view();
            // A continuation whose long form starts with a tab or a space loses the highlight; an
            // empty one keeps it.
            keep = text.empty() || (text.front() != '\t' && text.front() != ' ');
        } else {
            keep = true;
        }
    } else {
        // In digit mode the highlight stays unless the word is only capitals and digits.
        keep = !context_.wordIsCapitalsAndDigits();
    }
    if (!keep) phrase_.removeHighlight();
}

bool SuggestionEngine::highlightRow(suggestionTableT table, int row) { return list(table).highlightRow(row); }

void SuggestionEngine::navigate(suggestionTableT table, navigationT move) { list(table).navigate(move); }

// Each list moves on its own, so the two highlights need not end up on the same row.
void SuggestionEngine::navigateBoth(navigationT move) {
    word_.navigate(move);
    phrase_.navigate(move);
}

void SuggestionEngine::glossaryChanged(const glossaryT& glossary) {
    // The masks are forgotten first, and rows are matched by glossary pointer, so any entry from
    // that glossary leaves both lists.
    index_.forget(&glossary);
    removeRows([&](const listEntryT& e) { return e.glossary == &glossary; });
}

void SuggestionEngine::removeRows(const std::function<bool(const listEntryT&)>& remove) {
    word_.removeRows(remove);
    phrase_.removeRows(remove);
}

void SuggestionEngine::emitStats() {
    if (trace_ == nullptr) return;
    // The word list size is passed as an unsigned pointer-sized value and the phrase list size as
    // a signed one.
    trace_->emit(tracecode::ExpansionListStats, static_cast<std::uintptr_t>(word_.size()),
                 static_cast<std::intptr_t>(phrase_.size()));
}

}  // namespace tes::engine
