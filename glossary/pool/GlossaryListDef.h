#pragma once
// Lists of open glossaries (the active list, the viewer's tabs): file names with their glossary from
// the pool, and a current index, -1 when none (and only then when the list is empty, as long as
// callers make an item current after inserting it).
#include <string>
#include <string_view>

#include "base/Case.h"
#include "base/FileList.h"
#include "glossary/GlossaryDef.h"

namespace tes {

// The display name of a glossary file: its name without folder and extension, first letter in
// upper case.
std::string glossaryDisplayName(std::string_view fileName);

// Display names compare without regard to case.
bool sameDisplayName(std::string_view a, std::string_view b);

// The glossary an item holds: the bare glossary, or a record that carries it (glossaryOf overload).
inline glossaryT* glossaryOf(glossaryT* glossary) { return glossary; }

template <class Item>
class basicGlossaryListT : public fileListT<Item> {
    using base = fileListT<Item>;

public:
    int currentIndex() const { return current_; }
    // Refused (false) for an index outside the list.
    bool setCurrent(int index) {
        if (index < 0 || index >= base::count()) return false;
        current_ = index;
        return true;
    }
    void clear() {
        base::clear();
        current_ = -1;
    }
    // Removes the item. When it was the current one, the item that takes its place becomes current
    // (the new last item when it was the last); an item removed before the current one moves the
    // current index down by one.
    void deleteAt(int index) {
        if (index < 0 || index >= base::count()) return;
        base::removeAt(index);
        if (index < current_) --current_;
        if (current_ >= base::count()) current_ = base::count() - 1;
    }
    // A position inside the list or just past its end (a position outside is moved there).
    void insertAt(int position, std::string_view fileName, Item item) {
        if (position < 0 || position > base::count()) position = base::count();
        base::insert(position, fileName, std::move(item));
        if (current_ >= position) ++current_;
    }
    // Moves an item to another position; the current item stays current.
    bool move(int from, int to) {
        if (from < 0 || from >= base::count() || to < 0 || to >= base::count()) return false;
        if (from == to) return true;
        auto& entries = *this;
        auto moved = std::move(*(entries.begin() + from));
        base::removeAt(from);
        base::insert(to, moved.path, std::move(moved.item));
        if (current_ == from) current_ = to;
        else if (from < current_ && to >= current_) --current_;
        else if (from > current_ && to <= current_) ++current_;
        return true;
    }

    glossaryT* glossaryAt(int index) const {
        if (index < 0 || index >= base::count()) return nullptr;
        return glossaryOf(base::item(index));
    }
    glossaryT* currentGlossary() const { return glossaryAt(current_); }

    // Index of the file, -1 when not listed.
    int indexOfFile(std::string_view fileName) const { return base::indexOf(fileName); }
    // Index of the first glossary with that display name (any case), -1 when none.
    int indexOfDisplayName(std::string_view displayName) const {
        for (int i = 0; i < base::count(); ++i)
            if (sameDisplayName(glossaryDisplayName(base::path(i)), displayName)) return i;
        return -1;
    }

private:
    int current_ = -1;
};

using glossaryListT = basicGlossaryListT<glossaryT*>;

}  // namespace tes
