#pragma once
// The active glossary list: the user's ordered list of words-and-phrases glossaries, one of which,
// the current glossary, is the one the typing engine, the suggestions and the continuations use.
// Kept in section "Active Glossaries" of the main settings file ("Glossary0", ... and "Current").
#include <string>
#include <string_view>
#include <vector>

#include "glossary/pool/GlossaryListDef.h"
#include "glossary/pool/GlossaryPool.h"

namespace tes {

enum class insertResultT {
    Inserted,       // opened, inserted and made current
    AlreadyListed,  // the file was in the list already: that item is made current
    NotLoaded,      // the file could not be loaded (the reader has told the user why)
    Refused,        // not a words-and-phrases glossary: released and refused with a warning
};

// The warning that refuses a glossary of this type from the active list ("Cannot Open Glossary").
glossaryMessageT activeListRefusal(glossaryTypeT type);

class activeGlossaryListT : public glossaryListT {
public:
    explicit activeGlossaryListT(GlossaryPool& pool) : pool_(pool) {}
    activeGlossaryListT(const activeGlossaryListT&) = delete;
    activeGlossaryListT& operator=(const activeGlossaryListT&) = delete;
    ~activeGlossaryListT() { closeAll(); }

    // Replaces the list by the files of the settings, in order, each inserted at the end (files that
    // cannot be loaded and glossaries of other types are left out, with their messages); then the
    // file named by "Current" is made current, or the first one when it names none of them. A file
    // whose folder is missing too (an unmounted drive, a network share away) is only temporarily
    // missing: it stays in the settings, marked missing, and the user is told once, when it is
    // first found missing.
    void loadFromSettings();
    // Erases the section, then writes "Current" when there is a current glossary, every file, and
    // the missing files.
    bool saveToSettings() const;

    // Opens the file through the pool; a words-and-phrases glossary is inserted at the position (at
    // the end for a position outside the list) and made current; any other type is released again
    // and refused with a warning.
    insertResultT insert(std::string_view fileName, int position);
    insertResultT append(std::string_view fileName) { return insert(fileName, count()); }
    // Reloads the glossary and makes it current. False when the reload failed (the glossary keeps
    // its content and cannot be saved until a load succeeds).
    bool reloadAt(int index);
    // Releases the glossary and removes the item.
    void closeAt(int index);
    // Closes every item from the last to the first.
    void closeAll();

    std::vector<std::string> files() const;
    GlossaryPool& pool() const { return pool_; }

private:
    GlossaryPool& pool_;
    std::vector<std::string> missing_;  // kept in the settings while they cannot be found
};

}  // namespace tes
