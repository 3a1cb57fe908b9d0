#pragma once
// The glossary model: the sorted entry collection, include lists and the glossary object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileList.h"
#include "glossary/ClausesDef.h"
#include "glossary/EntryType.h"
#include "glossary/GlossaryTime.h"
#include "glossary/PairDef.h"

namespace tes {

class glossaryT;

// 0x00BBGGRR.
using colorT = std::uint32_t;

struct includeInfoT {
    std::int32_t level = 0;  // 0: the glossary's own file (the shell), 1: a direct include, 2 and more deeper
    colorT color = 0xFFFFFF;
    bool isPrime = false;   // reached through the implicit prime include
    bool isShield = false;  // reached through the implicit shields include
    glossaryT* glossary = nullptr;  // scratch slot of mass maintenance, not owned
};

// File names (normalized) with their include info. Unlike a plain file list, adding appends even a
// name that is already listed: a glossary may name one file as its shell and as an include.
class includeListT : public fileListT<includeInfoT> {
public:
    int add(std::string_view name, int level, bool isShield, bool isPrime, colorT color);
    void deleteAt(int index) { removeAt(index); }
    void move(int from, int to);
    void copyFrom(const includeListT& other) { *this = other; }
    // Exactly one item of level 0.
    bool hasOneShell() const;
    // Name of the first level-0 item, empty when none.
    std::string shellName() const;
};

enum class moveDirectionT { Up = 1, Down = 2, Top = 3, Bottom = 4 };

// The entries of a glossary in sort order. Owns its entries and their strings.
class pairCollectionT {
public:
    pairCollectionT() = default;
    pairCollectionT(const pairCollectionT&) = delete;
    pairCollectionT& operator=(const pairCollectionT&) = delete;
    ~pairCollectionT();

    void clear();
    void swap(pairCollectionT& other) noexcept;

    int count() const { return static_cast<int>(items_.size()); }
    pairT* at(int index) { return items_.at(static_cast<std::size_t>(index)); }
    const pairT* at(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<pairT*>& items() const { return items_; }

    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }
    // Null when current is out of range.
    pairT* currentPair();

    // Binary search with the collection's comparison: first entry not below the key, first entry
    // above it. Throws std::logic_error "ComparePairs undefined" before a comparison is set.
    int lowerBound(const pairT& key) const;
    int upperBound(const pairT& key) const;
    int lowerBound(std::string_view shortForm, const char* longForm, std::int32_t includeIndex) const;

    // First entry with that short form from that file (anyIncludeIndex: from any file).
    bool findShort(std::string_view shortForm, std::int32_t includeIndex, int& index) const;
    // The entry with exactly these forms (an empty display form matches none); sets current.
    bool findPair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                  std::int32_t includeIndex, int& index);

    // Copies the strings into a new entry, inserted at the upper bound of its key (sorted) or
    // appended. Refused (false) when the short form is empty. An empty display form is stored as none.
    bool addPair(bool sorted, std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                 std::int32_t includeIndex);
    // Appends a new entry without sorting, to be sorted once when the collection is full. Refused
    // (null) when the short form is empty.
    pairT* appendPair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                      std::int32_t includeIndex);
    bool deletePair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                    std::int32_t includeIndex);
    bool modifyPair(std::string_view shortForm, std::string_view oldLongForm, std::string_view oldDisplayForm,
                    std::int32_t includeIndex, std::string_view newLongForm, std::string_view newDisplayForm);
    // Moves an entry within its run of entries of the same short form and file.
    bool movePair(moveDirectionT direction, std::string_view shortForm, std::string_view longForm,
                  std::string_view displayForm, std::int32_t includeIndex);
    bool canMoveUp(int index) const;
    bool canMoveDown(int index) const;
    bool canMove(int index) const { return canMoveUp(index) || canMoveDown(index); }

    // Words-and-phrases order for W_N_P glossaries, the standard order for all others.
    void setComparison(glossaryTypeT type);
    void setComparison(pairCompareFn compare) { comparePairs_ = compare; sortCompare_ = compare; }
    pairCompareFn comparison() const { return comparePairs_; }

    // Stable sorts (each entry's tag is overwritten with its position first).
    void sort();
    void sortByText();
    // Frees entries of the same short form and file as an earlier one (strict: with the same long
    // and display form too). Keeps the first of each group in sort order.
    void removeDuplicates(bool strict);
    // Index of the entry whose long form storage holds the address, -1 when none.
    int findByLongFormAddress(const char* address) const;
    void resetTags();

    // The clause index kept up to date by add, delete and modify; null detaches it.
    void attachClauses(clauseCollectionT* clauses) { clauses_ = clauses; }
    clauseCollectionT* clauses() const { return clauses_; }

    void reserve(std::size_t entries) { items_.reserve(entries); }
    std::size_t storageBytes() const;

    // Release hooks of the production engine while it holds pointers into long forms: called with a
    // collection before it is cleared, and with an old long form before delete or modify drops it.
    using clearHookT = std::function<void(pairCollectionT&)>;
    using longFormHookT = std::function<void(const char*)>;
    static void setClearHook(clearHookT hook);
    static void setLongFormHook(longFormHookT hook);

private:
    pairT* newPair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                   std::int32_t includeIndex);
    void grow();
    int search(const pairT& key, int tie) const;
    void sortWith(pairCompareFn compare);
    bool locate(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                std::int32_t includeIndex, int& index) const;
    bool sameRun(int a, int b) const;

    std::vector<pairT*> items_;
    int current_ = -1;
    clauseCollectionT* clauses_ = nullptr;
    pairCompareFn comparePairs_ = nullptr;
    pairCompareFn sortCompare_ = nullptr;
    pairArenaT arena_;
};

class glossaryT {
public:
    // The name is normalized; an empty name makes a glossary that lives only in memory.
    explicit glossaryT(std::string_view fileName = {});
    glossaryT(const glossaryT&) = delete;
    glossaryT& operator=(const glossaryT&) = delete;

    std::string fileName;
    includeListT includes;   // the shell and the direct includes, in file order (what is saved)
    includeListT hierarchy;  // every file whose entries were merged; an entry's includeIndex indexes it
    pairCollectionT pairs;
    clauseCollectionT clauses;
    int refCount = 0;

    glossaryTypeT glossaryType() const { return type_; }
    // Stores the type and sets the collection's comparison.
    void setType(glossaryTypeT type);
    dateTimeT timestamp() const { return timestamp_; }
    // Stored at file-time precision.
    void setTimestamp(dateTimeT value) { timestamp_ = roundToFileTime(value); }

    void clear();
    // Exchanges everything but the file name and the reference count (a reload fills a fresh object
    // and takes its content only when it succeeds).
    void swapContent(glossaryT& other) noexcept;

    // Gives the glossary another file name: the shell items of the include lists follow it (saving
    // under another name).
    void rename(std::string_view newFileName);

    // The file has no write permission for its owner or for us, or cannot be examined.
    bool isReadOnly() const;
    // File name without folder and extension, first character in upper case (ASCII).
    std::string displayName() const;
    // Position of the own file in the hierarchy, -1 when absent.
    int ownIndex() const;

    int entryCount() const { return pairs.count(); }
    int wordCount() const;
    int phraseCount() const { return entryCount() - wordCount(); }
    int clauseCount() const { return clauses.count(); }

    int addToHierarchy(std::string_view name, int level, bool isShield, bool isPrime, colorT color);
    void addToIncludesOnly(std::string_view name, int level, colorT color);

    // Clause index of a W_N_P glossary: bulk build (detached), sort, then attach.
    void buildClauses(const clauseSettingsT& settings);
    void sortClauses() { clauses.sort(); }
    void attachClauses() { pairs.attachClauses(&clauses); }

    // Set when the last load or reload failed or was aborted: the object does not hold what the file
    // holds, and saving it is refused until a load succeeds.
    bool loadFailed() const { return loadFailed_; }
    void setLoadFailed(bool failed) { loadFailed_ = failed; }

private:
    glossaryTypeT type_ = glossaryTypeT::NULL_GLOSSARY_TYPE;
    dateTimeT timestamp_ = 0;
    bool loadFailed_ = false;
};

}  // namespace tes
