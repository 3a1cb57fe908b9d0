/*
 * Keeps bounded, sorted lists of suggestion rows and the table state built on them. insert finds
 * each entry's place with a binary search over the ordering in sortsAfter, rejects duplicates by a
 * forms hash confirmed by comparing text, and trims the list to its capacity. expansionListT shows
 * the current list from an offset and keeps a highlighted index into its entries. It also keeps a
 * saved copy and a Backspace history of whole-list copies; paging writes the new offset back into
 * the history top, and removeRows filters both lists and drops the history. shortFormAnatomy
 * splits a cell into typed, skipped and remaining pieces for colouring.
 */
#include "engine/suggest/ExpansionListDef.h"

#include <algorithm>

#include "base/Case.h"
#include "base/Text.h"
#include "glossary/PairDef.h"

namespace tes::engine {
namespace {

bool pinned(const listEntryT& e) { return (e.flags & rowflag::Pinned) != 0; }

// e sorts after the new entry n (equal entries keep their order: n goes after them).
bool sortsAfter(const listEntryT& e, const listEntryT& n) {
    // When exactly one of the two is pinned, e sorts after n only if n is the pinned one, so
    // pinned entries come first.
    if (pinned(e) != pinned(n)) return pinned(n);
    // Higher signed rank comes first: an existing rank 5 sorts after a new rank 7.
    if (e.rank != n.rank) return signedRank(e.rank) < signedRank(n.rank);
    // Shorter short form first; equal lengths return false, so the new entry lands after its
    // equals.
    return e.shortLength > n.shortLength;
}

bool sameForms(const pairT* a, const pairT* b) {
    // Also covers both being null.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->shortView() == b->shortView() && a->longView() == b->longView() && a->displayView() == b->displayView();
}

bool lastIsDigit(std::string_view text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

}  // namespace

// FNV-1a over the three forms; 0 means not computed yet.
std::uint64_t hashPairForms(const pairT* p) {
    // The FNV-1a 64-bit offset basis; the multiplier below is its prime.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto add = [&h](const char* text) {
        if (text != nullptr)
            for (; *text != '\0'; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 0x100000001b3ULL;
        // Added after every form, null ones included, so "ab"+"c" and "a"+"bc" hash differently.
        h = (h ^ 0xFFu) * 0x100000001b3ULL;  // separator
    };
    if (p != nullptr) {
        add(p->shortForm());
        add(p->longForm());
        add(p->displayForm());
    }
    // 0 is reserved for "not computed yet", so a hash of 0 is reported as 1.
    return h == 0 ? 1 : h;
}

listEntryT listEntryT::make(const pairT* pair, std::uint8_t kind, rankT rank, std::uint32_t flags,
                            const glossaryT* glossary, const char* data) {
    listEntryT e;
    e.pair = pair;
    e.glossary = glossary;
    e.data = data;
    e.rank = rank;
    e.flags = flags;
    e.shortLength = pair != nullptr ? static_cast<std::uint32_t>(pair->shortView().size()) : 0;
    e.kind = kind;
    return e;
}

void rankedPairListT::reset() {
    key.clear();
    entries.clear();
    offset = 0;
    extended = false;
    digitMode = false;
}

void rankedPairListT::assign(const rankedPairListT& other) {
    if (this == &other) return;
    key.assign(other.key);
    entries.assign(other.entries.begin(), other.entries.end());
    offset = other.offset;
    extended = other.extended;
    digitMode = other.digitMode;
}

// A non-positive rank always goes to the end, so it never fits a full list; otherwise the probe
// (unpinned) fits only if the current last entry would sort after it.
bool rankedPairListT::wouldPlace(rankT rank, std::uint32_t shortLength) const {
    if (!full()) return true;
    if (signedRank(rank) <= 0) return false;
    listEntryT probe;
    probe.rank = rank;
    probe.shortLength = shortLength;
    return sortsAfter(entries.back(), probe);
}

bool rankedPairListT::insert(const listEntryT& entry) {
    // A word or phrase that would expand to exactly what is typed is no suggestion. A final digit is
    // kept: it may select a row.
    if ((entry.kind == rowkind::Word || entry.kind == rowkind::Phrase) && entry.pair != nullptr &&
        key == entry.pair->shortView() && key == entry.pair->longView() && !lastIsDigit(key))
        return false;

    std::size_t pos;
    // Non-positive ranks are appended in arrival order, with no search.
    if (signedRank(entry.rank) <= 0) {
        pos = entries.size();
    } else {
        // The sorted list is partitioned into entries that do not sort after the new one, then
        // those that do; with ranks 9,7,7,3 and a new 7 of equal length, pos is 3.
        const auto it = std::partition_point(entries.begin(), entries.end(),
                                             [&](const listEntryT& e) { return !sortsAfter(e, entry); });
        pos = static_cast<std::size_t>(it - entries.begin());
    }
    const auto cap = static_cast<std::size_t>(capacity());
    // In a full list an entry whose place is the end gets pos == cap and is dropped.
    if (pos >= cap) return false;

    // The same entry at the same rank just before its place: nothing to add.
    listEntryT added = entry;
    // Computed here when the caller left it unset.
    if (added.formsHash == 0) added.formsHash = hashPairForms(added.pair);
    // Only entries before pos are checked, stopping at the first one of another rank, unless the
    // new rank is carriedRank; then the scan continues to the start. The cheap hash test runs
    // before the text comparison.
    for (std::size_t j = pos; j > 0; --j) {
        const listEntryT& e = entries[j - 1];
        if (added.rank != carriedRank && e.rank != added.rank) break;
        if (e.formsHash == added.formsHash && sameForms(e.pair, added.pair)) return false;
    }

    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(pos), added);
    // Inserting into a full list leaves it one over capacity, so the last entry drops.
    if (entries.size() > cap) entries.pop_back();
    return true;
}

// Each key character is matched case-folded, in order, against single-byte characters only;
// multi-byte characters are always Skipped. For text "hello" and key "hl" the pieces are "h"
// Typed, "e" Skipped, "l" Typed, "lo" Remaining.
anatomyT shortFormAnatomy(std::string_view text, std::string_view key) {
    anatomyT pieces;
    auto add = [&](std::size_t start, std::size_t length, pieceKindT kind) {
        if (length == 0) return;
        // Merges only with a piece of the same kind that ends exactly where this one starts in
        // text.
        if (!pieces.empty() && pieces.back().kind == kind &&
            pieces.back().text.data() + pieces.back().text.size() == text.data() + start) {
            pieces.back().text = std::string_view(pieces.back().text.data(), pieces.back().text.size() + length);
        } else {
            pieces.push_back({text.substr(start, length), kind});
        }
    };
    std::size_t k = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (k >= key.size()) {
            add(pos, text.size() - pos, pieceKindT::Remaining);
            break;
        }
        const std::size_t length = characterLength(text, pos);
        if (length == 1 && foldChar(text[pos]) == foldChar(key[k])) {
            add(pos, 1, pieceKindT::Typed);
            ++k;
        } else {
            add(pos, length, pieceKindT::Skipped);
        }
        pos += length;
    }
    return pieces;
}

int expansionListT::rowCount() const {
    // Entries left from the offset, clamped to the table: 10 entries, offset 8 and 5 rows give 2.
    const int left = current_.size() - current_.offset;
    return std::clamp(left, 0, tableRows_);
}

rowViewT expansionListT::row(int i) const {
    rowViewT view;
    if (i < 0 || i >= rowCount()) return view;
    const int index = current_.offset + i;
    const listEntryT& e = current_.entries[static_cast<std::size_t>(index)];
    view.entry = &e;
    view.glossary = e.glossary;
    view.highlighted = index == highlighted_;
    if (e.pair != nullptr) {
        // Continuation and pick rows show no short form.
        if (e.kind != rowkind::Continuation && !isPickRowKind(e.kind)) view.shortForm = e.pair->shortView();
        if (const char* text = e.pair->displayText()) view.longForm = text;
    }
    // Colouring needs a typed key, no digit mode and a row not carried by a digit; phrases colour
    // the short form, words and pick rows the long form.
    if (!current_.digitMode && (e.flags & rowflag::CarriedByDigit) == 0 && !current_.key.empty()) {
        if (e.kind == rowkind::Phrase)
            view.coloured = colouredCellT::ShortForm;
        else if (e.kind == rowkind::Word || isPickRowKind(e.kind))
            view.coloured = colouredCellT::LongForm;
    }
    return view;
}

anatomyT expansionListT::rowAnatomy(int i) const {
    const rowViewT view = row(i);
    switch (view.coloured) {
    case colouredCellT::ShortForm: return shortFormAnatomy(view.shortForm, current_.key);
    case colouredCellT::LongForm: return shortFormAnatomy(view.longForm, current_.key);
    case colouredCellT::None: break;
    }
    return {};
}

const listEntryT* expansionListT::highlighted() const {
    // Checked against the whole list, not the visible rows, since the highlight may lie outside
    // them when the table has no rows.
    if (highlighted_ < 0 || highlighted_ >= current_.size()) return nullptr;
    return &current_.entries[static_cast<std::size_t>(highlighted_)];
}

void expansionListT::clearAll() {
    current_.reset();
    saved_.reset();
    historyDepth_ = 0;
    highlighted_ = -1;
}

void expansionListT::pushHistory() {
    // At the limit the oldest level rotates to the end and its slot is reused for the new copy.
    if (historyDepth_ >= maxHistoryDepth) {
        std::rotate(history_.begin(), history_.begin() + 1, history_.begin() + historyDepth_);
        --historyDepth_;
    }
    if (history_.size() <= static_cast<std::size_t>(historyDepth_)) history_.emplace_back();
    history_[static_cast<std::size_t>(historyDepth_)].assign(current_);
    ++historyDepth_;
}

bool expansionListT::popHistory() {
    // The top is the current list itself, so going back needs a level below it.
    if (historyDepth_ < 2) return false;
    --historyDepth_;
    current_.assign(history_[static_cast<std::size_t>(historyDepth_ - 1)]);
    return true;
}

void expansionListT::highlightFirst() {
    // Also yields -1 for an empty list or an offset past its end.
    highlighted_ = current_.offset >= 0 && current_.offset < current_.size() ? current_.offset : -1;
}

bool expansionListT::highlightRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    highlighted_ = current_.offset + row;
    return true;
}

void expansionListT::highlightIndex(int index) {
    if (index < 0 || index >= current_.size()) {
        highlighted_ = -1;
        return;
    }
    // Scrolls only when the index is off the page: it goes to offset 0 if it fits on the first
    // page, else becomes the last row; 5 rows and index 12 give offset 8.
    if (tableRows_ > 0 && (index < current_.offset || index >= current_.offset + tableRows_))
        current_.offset = index < tableRows_ ? 0 : index - tableRows_ + 1;
    highlighted_ = index;
}

void expansionListT::navigate(navigationT move) {
    const int visible = rowCount();
    int row = highlightedRow();
    switch (move) {
    case navigationT::Next:
        if (visible == 0) return;
        // Next and Previous wrap within the visible rows and return without touching the offset or
        // the history.
        row = (row < 0 || row + 1 >= visible) ? 0 : row + 1;
        highlighted_ = current_.offset + row;
        return;
    case navigationT::Previous:
        if (visible == 0) return;
        row = (row <= 0 || row >= visible) ? visible - 1 : row - 1;
        highlighted_ = current_.offset + row;
        return;
    case navigationT::PageDown:
        // Pages down only when more than a page of entries lies past the offset.
        if (current_.size() - current_.offset > tableRows_) current_.offset += tableRows_;
        break;
    case navigationT::PageUp:
        current_.offset = std::max(0, current_.offset - tableRows_);
        break;
    }
    // The history's copy of this list follows the page, so that Backspace after the next character
    // brings back the list as it was shown.
    if (historyDepth_ > 0) {
        rankedPairListT& top = history_[static_cast<std::size_t>(historyDepth_ - 1)];
        // Updated only when the top is a copy of this very list (same key and size).
        if (top.key == current_.key && top.size() == current_.size()) top.offset = current_.offset;
    }
    // A page move keeps the highlight on the same row number, within the rows now shown.
    if (row >= 0) {
        const int last = rowCount() - 1;
        // Uses the row from before the move: row 3 on a page with 2 rows becomes row 1; no rows
        // gives -1.
        highlighted_ = last >= 0 ? current_.offset + std::min(row, last) : -1;
    }
}

void expansionListT::removeRows(const std::function<bool(const listEntryT&)>& remove) {
    const listEntryT* before = highlighted();
    const pairT* highlightedPair = before != nullptr ? before->pair : nullptr;
    const std::uint8_t highlightedKind = before != nullptr ? before->kind : 0;
    // The highlighted entry is captured before erasing, because erasing shifts indices.
    const bool keepHighlight = before != nullptr && !remove(*before);

    for (rankedPairListT* list : {&current_, &saved_}) {
        std::erase_if(list->entries, remove);
        // An offset now past the end goes back to 0.
        if (list->offset >= list->size()) list->offset = 0;
    }
    historyDepth_ = 0;

    highlighted_ = -1;
    if (keepHighlight) {
        for (int i = 0; i < current_.size(); ++i) {
            const listEntryT& e = current_.entries[static_cast<std::size_t>(i)];
            // Found again by pair and kind; the first match wins.
            if (e.pair == highlightedPair && e.kind == highlightedKind) {
                highlightIndex(i);
                return;
            }
        }
    }
    // A highlight that was removed or not found moves to the first visible row; no earlier
    // highlight stays none.
    if (before != nullptr) highlightFirst();
}

}  // namespace tes::engine
