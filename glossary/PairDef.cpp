/*
 * Implements the entry orderings and the block storage that holds entries and their strings. Every
 * comparison first puts null entries and entries without a short form before present ones, then
 * compares its own key, and ends with the include index, where anyIncludeIndex counts as equal to
 * every file. The storage hands out space from a growing chain of blocks. Entries need no
 * destructor, so clear frees everything at once by dropping the blocks.
 */
#include "glossary/PairDef.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "base/Case.h"
#include "base/CharClass.h"

namespace tes {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Null entries and entries without a short form sort first. Returns 2 when both are present.
int compareMissing(const pairT* a, const pairT* b, int tie) {
    const bool aMissing = a == nullptr || a->shortForm() == nullptr;
    const bool bMissing = b == nullptr || b->shortForm() == nullptr;
    if (aMissing && bMissing) return tie;
    if (aMissing) return -1;
    if (bMissing) return 1;
    // 2 is not a comparison result; it tells the caller that both entries are present and the
    // comparison goes on.
    return 2;
}

int compareIncludes(const pairT* a, const pairT* b, int tie) {
    // A search key with anyIncludeIndex compares equal to an entry of any file, so a lookup by
    // short form finds the entry whatever include it came from.
    if (a->includeIndex() == anyIncludeIndex || b->includeIndex() == anyIncludeIndex) return tie;
    if (a->includeIndex() < b->includeIndex()) return -1;
    if (a->includeIndex() > b->includeIndex()) return 1;
    return tie;
}

unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool isSingle(const pairT* p) { return p->shortForm()[0] != '\0' && p->shortForm()[1] == '\0'; }

// The fold table, fetched once per comparison rather than once per byte.
unsigned char folded(const ByteTable& fold, char c) { return fold[static_cast<unsigned char>(c)]; }

// Returns the first index whose folded byte equals the letter, or the long form's length when none
// does.
std::size_t letterPositionIn(const ByteTable& fold, const char* longForm, char letter) {
    std::size_t i = 0;
    for (; longForm[i] != '\0'; ++i)
        if (folded(fold, longForm[i]) == static_cast<unsigned char>(letter)) return i;
    return i;
}

constexpr std::size_t firstBlockSize = 4096;
constexpr std::size_t largestBlockSize = 1 << 20;
// Larger requests get a block of their own so that the current block is not wasted.
constexpr std::size_t ownBlockThreshold = 16 * 1024;

}  // namespace

std::size_t pairT::letterPosition() const {
    if (longForm_ == nullptr) return 0;
    // No long form gives 0; without a short form, the letter searched for is the zero byte.
    return letterPositionIn(foldTable(), longForm_, shortForm_ ? shortForm_[0] : '\0');
}

std::size_t pairT::wordTextStart() const {
    const char* text = displayText();
    // Returns 0 without text, and the text's length when no byte is a word character.
    if (text == nullptr) return 0;
    std::size_t i = 0;
    while (text[i] != '\0' && !isWordChar(text[i])) ++i;
    return i;
}

int compareStandard(const pairT* a, const pairT* b, int tie) {
    if (const int m = compareMissing(a, b, tie); m != 2) return m;
    // sign() turns strcmp's result of any magnitude into -1 or 1.
    if (const int c = std::strcmp(a->shortForm(), b->shortForm()); c != 0) return sign(c);
    return compareIncludes(a, b, tie);
}

int compareSingleLetter(const pairT* a, const pairT* b, int tie) {
    if (const int m = compareMissing(a, b, tie); m != 2) return m;
    const auto la = static_cast<unsigned char>(a->shortForm()[0]);
    const auto lb = static_cast<unsigned char>(b->shortForm()[0]);
    // Raw letter bytes decide first, so letters that differ only in case are different keys here.
    if (la != lb) return la < lb ? -1 : 1;
    if (a->longForm() != nullptr && b->longForm() != nullptr) {
        const ByteTable& fold = foldTable();
        const std::size_t pa = letterPositionIn(fold, a->longForm(), static_cast<char>(la));
        const std::size_t pb = letterPositionIn(fold, b->longForm(), static_cast<char>(lb));
        const char* ta = a->longForm() + pa;
        const char* tb = b->longForm() + pb;
        // Compares the folded long forms from each letter's position on, so entries sort by the
        // word that starts with their letter rather than by what precedes it.
        for (std::size_t i = 0;; ++i) {
            const unsigned char fa = folded(fold, ta[i]);
            const unsigned char fb = folded(fold, tb[i]);
            if (fa != fb) return fa < fb ? -1 : 1;
            if (fa == 0) break;
        }
        // When the folded tails match but the letter was found at different places, the earlier
        // position sorts first.
        if (pa != pb) return pa < pb ? -1 : 1;
        // Same word in another case: the greater raw text (lower case) comes first.
        if (const int c = std::strcmp(ta, tb); c != 0) return -sign(c);
        // Ties that remain are broken by the whole long forms byte-wise, then by include index.
        if (const int c = std::strcmp(a->longForm(), b->longForm()); c != 0) return sign(c);
    }
    return compareIncludes(a, b, tie);
}

int compareWordsAndPhrases(const pairT* a, const pairT* b, int tie) {
    if (const int m = compareMissing(a, b, tie); m != 2) return m;
    const bool sa = isSingle(a);
    const bool sb = isSingle(b);
    if (sa && sb) return compareSingleLetter(a, b, tie);
    // One-character short forms sort before every longer one.
    if (sa != sb) return sa ? -1 : 1;
    return compareStandard(a, b, tie);
}

int compareText(const pairT* a, const pairT* b, int tie) {
    const char* ta = a ? a->displayText() : nullptr;
    const char* tb = b ? b->displayText() : nullptr;
    if (ta == nullptr || tb == nullptr) {
        if (ta == nullptr && tb == nullptr) return tie;
        // Entries without display text sort first.
        return ta == nullptr ? -1 : 1;
    }
    for (std::size_t i = 0;; ++i) {
        const unsigned char ca = asciiLower(static_cast<unsigned char>(ta[i]));
        const unsigned char cb = asciiLower(static_cast<unsigned char>(tb[i]));
        // A text that is a prefix of the other sorts first, since its zero byte is lower; when
        // both reach the terminator together, the tie value is returned.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return tie;
    }
}

void* pairArenaT::allocate(std::size_t size, std::size_t align) {
    // Requests above 16 KiB get an exactly sized block of their own.
    if (size > ownBlockThreshold) {
        auto block = std::make_unique_for_overwrite<std::byte[]>(size);
        void* p = block.get();
        // Keep the current block last so that it stays the one being filled.
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
        reserved_ += size;
        return p;
    }
    // Padding that aligns the next address: with an alignment of 8 and next_ % 8 equal to 5, the
    // pad is 3.
    const std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(next_) % align) % align;
    // A fresh block is started when none exists yet or the padded request does not fit; the rest
    // of the old block is left unused.
    if (next_ == nullptr || pad + size > left_) {
        const std::size_t blockSize = nextBlockSize_;
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize));
        next_ = blocks_.back().get();
        left_ = blockSize;
        reserved_ += blockSize;
        // Block sizes double from 4096 up to 1 MiB, so a large load uses few blocks.
        if (nextBlockSize_ < largestBlockSize) nextBlockSize_ *= 2;
        // The retry allocates in the new block; a request that is still too large for it starts
        // another, larger block.
        return allocate(size, align);
    }
    std::byte* p = next_ + pad;
    next_ = p + size;
    left_ -= pad + size;
    return p;
}

const char* pairArenaT::copyString(std::string_view text) {
    // Bytes after an embedded zero are dropped, since the copy is read as a zero-terminated
    // string.
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
    auto* p = static_cast<char*>(allocate(text.size() + 1, 1));
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return p;
}

static_assert(std::is_trivially_destructible_v<pairT>, "entries are freed with their storage");

// pairT has a trivial destructor, so dropping the blocks ends the entries' lifetime without
// running any code.
pairT* pairArenaT::newPair() { return new (allocate(sizeof(pairT), alignof(pairT))) pairT(); }

void pairArenaT::clear() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    // After clear, block sizes start again from 4096, and every pointer handed out earlier by this
    // storage is invalid.
    nextBlockSize_ = firstBlockSize;
    reserved_ = 0;
}

}  // namespace tes
