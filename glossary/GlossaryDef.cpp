/*
 * Implements the glossary model. includeListT builds on the file list. pairCollectionT keeps
 * entries, whose structs and strings live in an arena, as a vector of pointers in the order of a
 * comparison function, along with a current index. glossaryT bundles the include lists, the
 * collection and the clause index. Searches, sorted inserts and locate require a comparison to be
 * set first, through setComparison or glossaryT::setType, and require items_ to be in that order.
 * Add, delete and modify keep an attached clause index in step, and the process-wide hooks are
 * told before long forms are dropped.
 */
#include "glossary/GlossaryDef.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/Text.h"

namespace tes {
namespace {

// When the vector is full, capacity grows by this many pointers at a time rather than by the
// vector's own growth.
constexpr std::size_t growthStep = 10000;

// The hooks are function-local statics, shared by every collection in the process.
pairCollectionT::clearHookT& clearHook() {
    static pairCollectionT::clearHookT hook;
    return hook;
}

pairCollectionT::longFormHookT& longFormHook() {
    static pairCollectionT::longFormHookT hook;
    return hook;
}

void callLongFormHook(const char* longForm) {
    if (const auto& hook = longFormHook()) hook(longForm);
}

// Maps null to an empty view, so a missing form and an empty one compare and hash alike in
// removeDuplicates.
std::string_view orEmpty(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// The views point into arena strings, so a key stays valid only while the collection's arena keeps
// them.
struct formsKey {
    std::string_view longForm;
    std::string_view displayForm;
    bool operator==(const formsKey&) const = default;
};

struct formsKeyHash {
    std::size_t operator()(const formsKey& k) const {
        const std::size_t h = std::hash<std::string_view>()(k.longForm);
        // Mixes the display-form hash with the long-form hash and its shifts, so swapping the two
        // forms usually changes the hash.
        return h ^ (std::hash<std::string_view>()(k.displayForm) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

}  // namespace

// ---------------------------------------------------------------- includeListT

int includeListT::add(std::string_view name, int level, bool isShield, bool isPrime, colorT color) {
    includeInfoT info;
    info.level = level;
    info.color = color;
    info.isShield = isShield;
    info.isPrime = isPrime;
    // Appends even a name that is already listed; the returned index is that of the new last item.
    insert(count(), name, info);
    return count() - 1;
}

void includeListT::move(int from, int to) {
    // Out-of-range or equal indices do nothing. For example, moving 0 to 2 in [A,B,C] removes A to
    // give [B,C], then inserts it at 2 to give [B,C,A].
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count()) return;
    // The name and info are copied before removeAt so that they survive the removal.
    const std::string name = path(from);
    const includeInfoT info = item(from);
    removeAt(from);
    insert(to, name, info);
}

bool includeListT::hasOneShell() const {
    int shells = 0;
    for (const auto& e : *this)
        if (e.item.level == 0) ++shells;
    // Counts every level-0 item, so no shell and two shells both give false.
    return shells == 1;
}

std::string includeListT::shellName() const {
    for (const auto& e : *this)
        if (e.item.level == 0) return e.path;
    return {};
}

// ---------------------------------------------------------------- pairCollectionT

pairCollectionT::~pairCollectionT() {
    // The clause index may already be gone (it belongs to the glossary); only the hook is told.
    if (!items_.empty()) {
        // Only the hook is told, and only when entries exist. The clause index is not touched
        // here.
        if (const auto& hook = clearHook()) hook(*this);
    }
}

void pairCollectionT::setClearHook(clearHookT hook) { clearHook() = std::move(hook); }
void pairCollectionT::setLongFormHook(longFormHookT hook) { longFormHook() = std::move(hook); }

void pairCollectionT::clear() {
    if (!items_.empty()) {
        // The hook runs while the long forms still exist, before the arena that holds them is
        // released below.
        if (const auto& hook = clearHook()) hook(*this);
    }
    if (clauses_ != nullptr) clauses_->clear();
    items_.clear();
    // Releases the pointer storage, not just the elements.
    items_.shrink_to_fit();
    arena_.clear();
    current_ = -1;
}

void pairCollectionT::swap(pairCollectionT& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(current_, other.current_);
    std::swap(clauses_, other.clauses_);
    std::swap(comparePairs_, other.comparePairs_);
    std::swap(sortCompare_, other.sortCompare_);
    // The arena is swapped together with items_, so every pointer stays with the arena that owns
    // its entry.
    std::swap(arena_, other.arena_);
}

pairT* pairCollectionT::currentPair() {
    if (current_ < 0 || current_ >= count()) return nullptr;
    return items_[static_cast<std::size_t>(current_)];
}

// The tie argument goes to the comparison, and lowerBound (1) and upperBound (-1) differ only in
// it. A zero result returns mid at once. Otherwise low ends at the insertion point: with three
// items comparing -1, -1, +1 against the key, mid 1 moves low to 2, mid 2 moves high to 1, and the
// result is 2.
int pairCollectionT::search(const pairT& key, int tie) const {
    if (comparePairs_ == nullptr) throw std::logic_error("ComparePairs undefined");
    int low = 0;
    int high = count() - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = comparePairs_(items_[static_cast<std::size_t>(mid)], &key, tie);
        if (c == 0) return mid;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return low;
}

int pairCollectionT::lowerBound(const pairT& key) const { return search(key, 1); }
int pairCollectionT::upperBound(const pairT& key) const { return search(key, -1); }

int pairCollectionT::lowerBound(std::string_view shortForm, const char* longForm, std::int32_t includeIndex) const {
    // The view is copied to get a NUL-terminated string for the key pair.
    const std::string s(shortForm);
    return lowerBound(pairT(s.c_str(), longForm, nullptr, includeIndex));
}

bool pairCollectionT::findShort(std::string_view shortForm, std::int32_t includeIndex, int& index) const {
    const std::string s(shortForm);
    const pairT key(s.c_str(), nullptr, nullptr, includeIndex);
    index = lowerBound(key);
    // The candidate at the lower bound must also compare equal to the key, which has a null long
    // form, with tie 0; otherwise the short form is absent and index is only the insertion point.
    return index < count() && comparePairs_(items_[static_cast<std::size_t>(index)], &key, 0) == 0;
}

bool pairCollectionT::locate(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                             std::int32_t includeIndex, int& index) const {
    const std::string s(shortForm), l(longForm), d(displayForm);
    // An empty display form becomes null, as newPair stores it.
    const pairT key(s.c_str(), l.c_str(), d.empty() ? nullptr : d.c_str(), includeIndex);
    // Scans forward through the run that compares equal with tie 0, and the first entry whose long
    // and display text both match exactly wins.
    for (int i = lowerBound(key); i < count(); ++i) {
        const pairT* p = items_[static_cast<std::size_t>(i)];
        if (comparePairs_(p, &key, 0) != 0) break;
        if (p->longView() == longForm && p->displayView() == displayForm) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

bool pairCollectionT::findPair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                               std::int32_t includeIndex, int& index) {
    const bool found = locate(shortForm, longForm, displayForm, includeIndex, index);
    current_ = found ? index : -1;
    return found;
}

pairT* pairCollectionT::newPair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                                std::int32_t includeIndex) {
    // The entry and copies of its strings are allocated in the collection's arena.
    pairT* p = arena_.newPair();
    p->shortForm_ = arena_.copyString(shortForm);
    p->longForm_ = arena_.copyString(longForm);
    p->displayForm_ = displayForm.empty() ? nullptr : arena_.copyString(displayForm);
    // A copy that begins with a NUL is also stored as no display form.
    if (p->displayForm_ != nullptr && p->displayForm_[0] == '\0') p->displayForm_ = nullptr;
    p->includeIndex_ = includeIndex;
    return p;
}

void pairCollectionT::grow() {
    if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + growthStep);
}

bool pairCollectionT::addPair(bool sorted, std::string_view shortForm, std::string_view longForm,
                              std::string_view displayForm, std::int32_t includeIndex) {
    // An empty short form, or one starting with NUL, is refused before anything is allocated.
    if (shortForm.empty() || shortForm.front() == '\0') return false;
    if (sorted && comparePairs_ == nullptr) throw std::logic_error("ComparePairs undefined");
    pairT* p = newPair(shortForm, longForm, displayForm, includeIndex);
    grow();
    // At the upper bound, a new entry follows the existing ones with an equal key.
    const int index = sorted ? upperBound(*p) : count();
    items_.insert(items_.begin() + index, p);
    current_ = index;
    if (clauses_ != nullptr) clauses_->addClauses(p->longForm(), clauseModeT::Insert);
    return true;
}

pairT* pairCollectionT::appendPair(std::string_view shortForm, std::string_view longForm,
                                   std::string_view displayForm, std::int32_t includeIndex) {
    // The clause index is not updated here; buildClauses later rebuilds it from all entries.
    if (shortForm.empty() || shortForm.front() == '\0') return nullptr;
    pairT* p = newPair(shortForm, longForm, displayForm, includeIndex);
    grow();
    items_.push_back(p);
    current_ = count() - 1;
    return p;
}

bool pairCollectionT::deletePair(std::string_view shortForm, std::string_view longForm, std::string_view displayForm,
                                 std::int32_t includeIndex) {
    int index = -1;
    if (!locate(shortForm, longForm, displayForm, includeIndex, index)) {
        current_ = -1;
        return false;
    }
    pairT* p = items_[static_cast<std::size_t>(index)];
    // The clauses are removed and the hook is told while the long form is still reachable. The
    // entry leaves items_, but its memory stays in the arena until clear.
    if (clauses_ != nullptr) clauses_->addClauses(p->longForm(), clauseModeT::Remove);
    callLongFormHook(p->longForm());
    items_.erase(items_.begin() + index);
    // current now names the entry that followed. If the last entry was removed, it equals count(),
    // which currentPair treats as none.
    current_ = index;
    return true;
}

bool pairCollectionT::modifyPair(std::string_view shortForm, std::string_view oldLongForm,
                                 std::string_view oldDisplayForm, std::int32_t includeIndex,
                                 std::string_view newLongForm, std::string_view newDisplayForm) {
    int index = -1;
    if (!locate(shortForm, oldLongForm, oldDisplayForm, includeIndex, index)) {
        current_ = -1;
        return false;
    }
    pairT* p = items_[static_cast<std::size_t>(index)];
    // The old long form's clauses are removed and the hook is told before the pointer is replaced.
    // The new strings are copied into the arena, and the entry keeps its position.
    if (clauses_ != nullptr) clauses_->addClauses(p->longForm(), clauseModeT::Remove);
    callLongFormHook(p->longForm());
    p->longForm_ = arena_.copyString(newLongForm);
    p->displayForm_ = newDisplayForm.empty() ? nullptr : arena_.copyString(newDisplayForm);
    if (p->displayForm_ != nullptr && p->displayForm_[0] == '\0') p->displayForm_ = nullptr;
    if (clauses_ != nullptr) clauses_->addClauses(p->longForm(), clauseModeT::Insert);
    current_ = index;
    return true;
}

bool pairCollectionT::sameRun(int a, int b) const {
    // Two positions are in one run when their entries compare equal with tie 0. Out-of-range
    // positions, or no comparison, give false.
    if (a < 0 || b < 0 || a >= count() || b >= count() || comparePairs_ == nullptr) return false;
    return comparePairs_(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)], 0) == 0;
}

bool pairCollectionT::canMoveUp(int index) const { return sameRun(index - 1, index); }
bool pairCollectionT::canMoveDown(int index) const { return sameRun(index, index + 1); }

bool pairCollectionT::movePair(moveDirectionT direction, std::string_view shortForm, std::string_view longForm,
                               std::string_view displayForm, std::int32_t includeIndex) {
    int index = -1;
    if (!locate(shortForm, longForm, displayForm, includeIndex, index)) return false;
    const bool up = direction == moveDirectionT::Up || direction == moveDirectionT::Top;
    // Up and Down make one swap. Top and Bottom keep swapping to the edge of the run: with a run
    // at 3..6 and an entry at 5, Top swaps it to 4, then 3, and stops because 2 is outside the
    // run.
    const bool repeat = direction == moveDirectionT::Top || direction == moveDirectionT::Bottom;
    bool moved = false;
    while (up ? canMoveUp(index) : canMoveDown(index)) {
        const int other = up ? index - 1 : index + 1;
        std::swap(items_[static_cast<std::size_t>(index)], items_[static_cast<std::size_t>(other)]);
        index = other;
        moved = true;
        if (!repeat) break;
    }
    // current follows the entry even when nothing moved.
    current_ = index;
    return moved;
}

void pairCollectionT::setComparison(glossaryTypeT type) {
    setComparison(type == glossaryTypeT::W_N_P_GLOSSARY_TYPE ? compareWordsAndPhrases : compareStandard);
}

void pairCollectionT::sortWith(pairCompareFn compare) {
    if (compare == nullptr) throw std::logic_error("QuickCompare undefined");
    // Any tag values from earlier use are overwritten here.
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->tag = i;
    // The tags make every pair of entries distinct, so any correct sort yields the same stable order.
    std::sort(items_.begin(), items_.end(), [compare](const pairT* a, const pairT* b) {
        const int c = compare(a, b, 0);
        return c != 0 ? c < 0 : a->tag < b->tag;
    });
}

void pairCollectionT::sort() { sortWith(sortCompare_); }
// comparePairs_ is not changed, so searches keep using the collection's own comparison.
void pairCollectionT::sortByText() { sortWith(compareText); }

void pairCollectionT::removeDuplicates(bool strict) {
    // Compacts items_ in place and relies on entries with the same short form and file being
    // adjacent. Non-strict keeps only the first entry of each stretch. Strict drops an entry only
    // when its forms already appeared in the stretch: (a,f,"x"), (a,f,"y"), (a,f,"x") keeps the
    // first two. Dropped entries leave items_ only; the clause index and the hooks are not told.
    std::size_t kept = 0;
    // Forms of the kept entries in the current stretch of the same short form and file.
    std::unordered_set<formsKey, formsKeyHash> stretch;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        pairT* p = items_[i];
        bool sameStretch = false;
        if (kept > 0) {
            // Compares with the last kept entry, not the previous input entry.
            const pairT* last = items_[kept - 1];
            sameStretch = orEmpty(last->shortForm()) == orEmpty(p->shortForm()) &&
                          last->includeIndex() == p->includeIndex();
        }
        if (!sameStretch) stretch.clear();
        const formsKey forms{orEmpty(p->longForm()), orEmpty(p->displayForm())};
        const bool duplicate = sameStretch && (!strict || stretch.contains(forms));
        if (duplicate) continue;
        if (strict) stretch.insert(forms);
        items_[kept++] = p;
    }
    items_.resize(kept);
    current_ = -1;
}

int pairCollectionT::findByLongFormAddress(const char* address) const {
    // std::less_equal orders even unrelated pointers. The range includes the terminating NUL, and
    // the first entry containing the address wins.
    const std::less_equal<const char*> le;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const char* lf = items_[i]->longForm();
        if (lf != nullptr && le(lf, address) && le(address, lf + std::strlen(lf))) return static_cast<int>(i);
    }
    return -1;
}

void pairCollectionT::resetTags() {
    for (pairT* p : items_) p->tag = 0;
}

std::size_t pairCollectionT::storageBytes() const {
    // Counts the arena's reserved bytes and the pointer vector's capacity, not the clause index.
    return arena_.bytesReserved() + items_.capacity() * sizeof(pairT*);
}

// ---------------------------------------------------------------- glossaryT

glossaryT::glossaryT(std::string_view name) : fileName(name.empty() ? std::string() : normalizePath(name)) {}

void glossaryT::setType(glossaryTypeT type) {
    type_ = type;
    // Setting the type also sets both the search and the sort comparison.
    pairs.setComparison(type);
}

void glossaryT::clear() {
    includes.clear();
    hierarchy.clear();
    pairs.clear();
    clauses.clear();
}

void glossaryT::swapContent(glossaryT& other) noexcept {
    std::swap(includes, other.includes);
    std::swap(hierarchy, other.hierarchy);
    // The swap exchanges clauses_ pointers too, so each collection would point at the other
    // glossary's clause index until it is re-attached below. A detached collection stays detached.
    pairs.swap(other.pairs);
    std::swap(clauses, other.clauses);
    std::swap(type_, other.type_);
    std::swap(timestamp_, other.timestamp_);
    // Each collection keeps up its own glossary's clause index.
    if (pairs.clauses() != nullptr) pairs.attachClauses(&clauses);
    if (other.pairs.clauses() != nullptr) other.pairs.attachClauses(&other.clauses);
}

// Rebuilds both lists with add, so every item's scratch glossary pointer is reset to null. In the
// hierarchy, the item at ownIndex, found by the old name, is renamed. In includes, only level-0
// items equal to the old name are renamed, and a level-1 include of the same file keeps its path.
void glossaryT::rename(std::string_view newFileName) {
    const std::string newName = newFileName.empty() ? std::string() : normalizePath(newFileName);
    const int own = ownIndex();
    includeListT newHierarchy;
    for (int i = 0; i < hierarchy.count(); ++i) {
        const includeInfoT& info = hierarchy.item(i);
        newHierarchy.add(i == own ? newName : hierarchy.path(i), info.level, info.isShield, info.isPrime, info.color);
    }
    includeListT newIncludes;
    for (int i = 0; i < includes.count(); ++i) {
        const includeInfoT& info = includes.item(i);
        const bool shell = info.level == 0 && includes.path(i) == fileName;
        newIncludes.add(shell ? newName : includes.path(i), info.level, info.isShield, info.isPrime, info.color);
    }
    hierarchy = std::move(newHierarchy);
    includes = std::move(newIncludes);
    fileName = newName;
}

bool glossaryT::isReadOnly() const {
    // A memory-only glossary (empty name) and a file that cannot be stat'ed, missing ones
    // included, both count as read-only.
    if (fileName.empty()) return true;
    const std::string path = toUtf8(fileName);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// For example, "/x/notes.glo" gives "Notes". The name ".hidden" keeps its leading dot, because a
// dot at 0 is not treated as an extension.
std::string glossaryT::displayName() const {
    std::string name = fileName;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
    return name;
}

int glossaryT::ownIndex() const { return fileName.empty() ? -1 : hierarchy.indexOf(fileName); }

int glossaryT::wordCount() const {
    if (pairs.comparison() == nullptr) return 0;
    // Counts the entries ordered before a key with the short form "--", and phraseCount counts the
    // rest. Without a comparison it returns 0 rather than letting the search throw.
    return pairs.lowerBound(pairT("--", nullptr, nullptr, anyIncludeIndex));
}

int glossaryT::addToHierarchy(std::string_view name, int level, bool isShield, bool isPrime, colorT color) {
    const int index = hierarchy.add(name, level, isShield, isPrime, color);
    // Only the shell and direct includes enter includes, and always without the shield and prime
    // flags.
    if (level <= 1) includes.add(name, level, false, false, color);
    return index;
}

void glossaryT::addToIncludesOnly(std::string_view name, int level, colorT color) {
    if (level <= 1) includes.add(name, level, false, false, color);
}

void glossaryT::buildClauses(const clauseSettingsT& settings) {
    // Any previous index is discarded, and the settings are applied before each entry's clauses
    // are appended.
    clauses.clear();
    clauses.setSettings(settings);
    for (const pairT* p : pairs.items()) clauses.addClauses(p->longForm(), clauseModeT::Append);
}

}  // namespace tes
