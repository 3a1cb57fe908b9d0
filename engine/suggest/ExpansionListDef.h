#pragma once
// The suggestion lists: bounded lists of ranked references to glossary entries, kept sorted as they
// are filled (`rankedPairListT`), and the list of one station table with its saved copy, its
// Backspace history, its offset and its highlighted row (`expansionListT`). Entries are never copied:
// a row refers to the `pairT` and to the glossary it belongs to, so whoever changes a glossary tells
// the owner of the lists (SuggestionEngine::glossaryChanged) before the references could dangle.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/suggest/StrMatch.h"

namespace tes {
class glossaryT;
class pairT;
}  // namespace tes

namespace tes::engine {

// Row kinds. The pick kinds are filled by the pick commands; the expander reads the kind of the row
// it takes.
namespace rowkind {
inline constexpr std::uint8_t Word = 2;
inline constexpr std::uint8_t Phrase = 3;
inline constexpr std::uint8_t Continuation = 4;
inline constexpr std::uint8_t PickEntry = 7;        // an entry of a pick glossary
inline constexpr std::uint8_t DynamicPickItem = 8;  // a file, folder or glossary item built at run time
inline constexpr std::uint8_t WindowPickItem = 9;   // a window of the desktop
inline constexpr std::uint8_t ShieldPhrase = 10;    // a phrase from an include marked as a shield
inline constexpr std::uint8_t Single = 11;
inline constexpr std::uint8_t QuickPickItem = 12;   // a line of a QuickPick command
}  // namespace rowkind

inline bool isPickRowKind(std::uint8_t kind) { return kind >= 7 && kind <= 9; }

// Row flags.
namespace rowflag {
inline constexpr std::uint32_t Pinned = 0x01;           // sorted before every entry without it
inline constexpr std::uint32_t KeptByRefinement = 0x02;
inline constexpr std::uint32_t KeepsPhraseHighlight = 0x04;
inline constexpr std::uint32_t CarriedByDigit = 0x08;   // drawn differently by the station
inline constexpr std::uint32_t ResumeAfter = 0x10;      // as the expander reads them
inline constexpr std::uint32_t Capitalize = 0x20;
inline constexpr std::uint32_t AllCapitals = 0x40;
}  // namespace rowflag

// One row.
struct listEntryT {
    const pairT* pair = nullptr;
    const glossaryT* glossary = nullptr;  // the glossary the pair belongs to (none for built rows)
    const char* data = nullptr;           // extra text of continuation and pick rows, owned elsewhere
    rankT rank = 0;
    std::uint32_t flags = 0;
    std::uint32_t shortLength = 0;  // of the pair's short form, for ordering equal ranks
    std::uint8_t kind = 0;
    std::uint64_t formsHash = 0;  // of the three forms, set on insertion: duplicates are found by it

    // A row for a pair; the short-form length is taken from the pair.
    static listEntryT make(const pairT* pair, std::uint8_t kind, rankT rank, std::uint32_t flags,
                           const glossaryT* glossary, const char* data = nullptr);
};

// The hash of an entry's three forms that duplicates are found by (never 0).
std::uint64_t hashPairForms(const pairT* pair);

inline constexpr int listCapacity = 128;
inline constexpr int extendedListCapacity = 4096;  // pick lists

// A list value: copied as a whole into the history and back.
struct rankedPairListT {
    std::string key;  // the folded text the list was computed for
    std::vector<listEntryT> entries;
    int offset = 0;         // index of the entry shown in the first row
    bool extended = false;  // a pick list, with the larger capacity
    bool digitMode = false;

    int size() const { return static_cast<int>(entries.size()); }
    bool empty() const { return entries.empty(); }
    int capacity() const { return extended ? extendedListCapacity : listCapacity; }
    bool full() const { return size() >= capacity(); }

    // Empties the list and forgets its key, offset and modes.
    void reset();
    // Same value, reusing this list's storage.
    void assign(const rankedPairListT& other);

    // Inserts at the entry's place in the order: pinned first, then higher rank, then shorter short
    // form, then insertion order. A rank that is not positive as a signed number goes to the end. Not
    // inserted (false) when the entry would expand a word or phrase to what is typed, when its place is
    // at or beyond the capacity, or when an entry of the same rank with the same forms is already
    // there. When the list was full its last entry drops off.
    bool insert(const listEntryT& entry);

    // Would an entry with this rank and short-form length (not pinned) get a place in a full list?
    bool wouldPlace(rankT rank, std::uint32_t shortLength) const;
};

// How a cell is split for colouring: characters that matched the typed key, characters skipped
// between them, and the rest once the key is used up.
enum class pieceKindT : std::uint8_t { Typed = 1, Skipped = 2, Remaining = 3 };
struct pieceT {
    std::string_view text;
    pieceKindT kind;
};
using anatomyT = std::vector<pieceT>;
anatomyT shortFormAnatomy(std::string_view text, std::string_view key);

// Which cell of a row is drawn with colouring.
enum class colouredCellT : std::uint8_t { None, ShortForm, LongForm };

// What a table shows in row i (counted from the list's offset).
struct rowViewT {
    const listEntryT* entry = nullptr;
    std::string_view shortForm;  // empty for continuation and pick rows (kinds 4, 7 to 9)
    std::string_view longForm;   // the display form when there is one, else the long form
    const glossaryT* glossary = nullptr;
    bool highlighted = false;
    colouredCellT coloured = colouredCellT::None;
};

enum class navigationT : std::uint8_t { Next, Previous, PageDown, PageUp };

// The list of one station table. The station reads it through the const members; the suggestion
// engine drives the rest.
class expansionListT {
public:
    expansionListT() = default;
    expansionListT(const expansionListT&) = delete;
    expansionListT& operator=(const expansionListT&) = delete;

    // --- read-only view ---------------------------------------------------------------------------
    const rankedPairListT& list() const { return current_; }
    const std::string& key() const { return current_.key; }
    int size() const { return current_.size(); }
    int offset() const { return current_.offset; }
    bool digitMode() const { return current_.digitMode; }
    // Rows the table has room for (what fits its height).
    int tableRows() const { return tableRows_; }
    // Rows shown: the entries from the offset on, at most the table's rows.
    int rowCount() const;
    rowViewT row(int i) const;
    // Highlighted row counted from the offset, -1 when none. A table without rows still has its first
    // entry highlighted, so that an expander key takes it.
    int highlightedRow() const { return highlighted_ < 0 ? -1 : highlighted_ - current_.offset; }
    const listEntryT* highlighted() const;
    // The pieces of the coloured cell of row i (empty when the row has none).
    anatomyT rowAnatomy(int i) const;

    // --- engine side ------------------------------------------------------------------------------
    rankedPairListT& current() { return current_; }
    // The copy taken before a refinement (the list a final digit selects from).
    rankedPairListT& saved() { return saved_; }

    void setTableRows(int rows) { tableRows_ = rows < 0 ? 0 : rows; }

    // The current list and the history emptied.
    void clearAll();

    // Backspace history: one list per typed word character.
    int historyDepth() const { return historyDepth_; }
    const rankedPairListT& historyTop() const { return history_[static_cast<std::size_t>(historyDepth_ - 1)]; }
    void pushHistory();
    // Drops the top and makes the list below it current again; false when fewer than two are held.
    bool popHistory();
    void clearHistory() { historyDepth_ = 0; }
    // Deepest history kept; older levels are forgotten (Backspace past them recomputes).
    static constexpr int maxHistoryDepth = 64;

    // Highlight: the first visible row when the list has an entry at its offset, else none.
    void highlightFirst();
    void removeHighlight() { highlighted_ = -1; }
    // Highlights row i of the visible rows; false (nothing changes) when there is no such row.
    bool highlightRow(int row);
    // Highlights the entry at this index of the list, moving the offset so that it is shown.
    void highlightIndex(int index);
    void navigate(navigationT move);

    // Removes every row the predicate selects from the current and saved lists, and forgets
    // the history (it may hold such rows too). The highlight stays on its entry when it remains,
    // else goes to the first visible row.
    void removeRows(const std::function<bool(const listEntryT&)>& remove);

private:
    rankedPairListT current_;
    rankedPairListT saved_;
    std::vector<rankedPairListT> history_;  // slots are reused: only the first historyDepth_ count
    int historyDepth_ = 0;
    int highlighted_ = -1;  // index into the current list's entries
    int tableRows_ = 0;
};

}  // namespace tes::engine
