#pragma once
// File lists keyed by normalized path. On Linux a file is identified by its canonical path, compared
// case-sensitively: two different files are never taken for one. Paths are program text
// (Windows-1252 with references) and are converted to UTF-8 only to reach the file system.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tes {

// Absolute path with "." and ".." resolved and symbolic links followed as far as the path exists; no
// trailing separator. "\" separators and a leading drive letter ("C:\...") written on Windows are
// accepted. Results are cached per given path (clearPathCache() for tests).
std::string normalizePath(std::string_view path);
void clearPathCache();

// An ordered list of paths, each with an item; lookup and insertion normalize the path first.
template <class Item>
class fileListT {
public:
    struct Entry {
        std::string path;  // normalized
        Item item;
    };

    int indexOf(std::string_view path) const {
        const std::string key = normalizePath(path);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].path == key) return static_cast<int>(i);
        return -1;
    }
    bool contains(std::string_view path) const { return indexOf(path) >= 0; }

    // Appends the path unless it is already listed; returns its index either way.
    int add(std::string_view path, Item item = Item{}) {
        if (int i = indexOf(path); i >= 0) return i;
        entries_.push_back(Entry{normalizePath(path), std::move(item)});
        return static_cast<int>(entries_.size()) - 1;
    }
    void insert(int index, std::string_view path, Item item = Item{}) {
        entries_.insert(entries_.begin() + index, Entry{normalizePath(path), std::move(item)});
    }
    void removeAt(int index) { entries_.erase(entries_.begin() + index); }
    bool remove(std::string_view path) {
        const int i = indexOf(path);
        if (i >= 0) removeAt(i);
        return i >= 0;
    }
    void clear() { entries_.clear(); }

    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const std::string& path(int index) const { return entries_.at(index).path; }
    Item& item(int index) { return entries_.at(index).item; }
    const Item& item(int index) const { return entries_.at(index).item; }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace tes
