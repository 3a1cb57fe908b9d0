#pragma once
// A glossary entry and the orderings of entry collections.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tes {

// Include index of a search key that matches an entry from any file.
inline constexpr std::int32_t anyIncludeIndex = -100;

// One entry: short form, long form, optional display form, the file it came from and a scratch tag.
// Entries of a collection are made by the collection, which holds their strings (zero-terminated)
// in its own storage; a pairT made directly is a search key pointing at the caller's strings.
class pairT {
public:
    pairT() = default;
    pairT(const char* shortForm, const char* longForm, const char* displayForm, std::int32_t includeIndex)
        : shortForm_(shortForm), longForm_(longForm), displayForm_(displayForm), includeIndex_(includeIndex) {}

    const char* shortForm() const { return shortForm_; }
    const char* longForm() const { return longForm_; }
    const char* displayForm() const { return displayForm_; }  // null when none
    std::int32_t includeIndex() const { return includeIndex_; }

    std::string_view shortView() const { return shortForm_ ? std::string_view(shortForm_) : std::string_view(); }
    std::string_view longView() const { return longForm_ ? std::string_view(longForm_) : std::string_view(); }
    std::string_view displayView() const {
        return displayForm_ ? std::string_view(displayForm_) : std::string_view();
    }

    // The display form when there is one, else the long form.
    const char* displayText() const { return displayForm_ ? displayForm_ : longForm_; }
    // First position in the long form whose folded character is the short form's first byte (for a
    // one-letter short form: where the word starts); the long form's length when there is none.
    std::size_t letterPosition() const;
    // First position of the display text that holds a word character (class 6 or less).
    std::size_t wordTextStart() const;

    // Scratch value of whoever works on the collection (position before a sort, selection marks).
    std::uint64_t tag = 0;

private:
    friend class pairCollectionT;
    const char* shortForm_ = nullptr;
    const char* longForm_ = nullptr;
    const char* displayForm_ = nullptr;
    std::int32_t includeIndex_ = 0;
};

// Comparisons: -1, 0 or 1; the tie value is returned where the keys compare equal.
using pairCompareFn = int (*)(const pairT* a, const pairT* b, int tie);

// Short forms byte-wise, then include index (an index of anyIncludeIndex matches every file).
int compareStandard(const pairT* a, const pairT* b, int tie);
// Two entries with one-byte short forms: letter, folded word from the letter on, letter position,
// the raw words (greater first), the whole long forms, include index.
int compareSingleLetter(const pairT* a, const pairT* b, int tie);
// Words-and-phrases order: one-character short forms (single-letter order) before all others
// (standard order).
int compareWordsAndPhrases(const pairT* a, const pairT* b, int tie);
// Display texts, ASCII case-insensitive.
int compareText(const pairT* a, const pairT* b, int tie);

// Storage for entries and their strings, freed all at once. Strings of entries that are deleted or
// replaced stay allocated until the storage is cleared; a collection is cleared on every reload.
class pairArenaT {
public:
    pairArenaT() = default;
    pairArenaT(const pairArenaT&) = delete;
    pairArenaT& operator=(const pairArenaT&) = delete;
    pairArenaT(pairArenaT&&) noexcept = default;
    pairArenaT& operator=(pairArenaT&&) noexcept = default;

    // A zero-terminated copy of the text up to its first zero byte.
    const char* copyString(std::string_view text);
    pairT* newPair();
    void clear();
    std::size_t bytesReserved() const { return reserved_; }

private:
    void* allocate(std::size_t size, std::size_t align);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlockSize_ = 4096;
    std::size_t reserved_ = 0;
};

}  // namespace tes
