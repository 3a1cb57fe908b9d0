#pragma once
// The glossaries open in the glossary viewer, in tab order, each with the viewer's state for its tab.
// Kept in section "Viewed Glossaries" of the main settings file; every change is saved at once.
#include <string>
#include <string_view>
#include <vector>

#include "glossary/pool/GlossaryListDef.h"
#include "glossary/pool/GlossaryPool.h"

namespace tes {

// One tab: the glossary, held from the pool, and where the viewer stood in it.
struct viewedGlossaryInfoT {
    glossaryT* glossary = nullptr;
    int selectedIndex = -1;  // selected entry, -1 when none
    int topIndex = 0;        // first visible entry
};
inline glossaryT* glossaryOf(const viewedGlossaryInfoT& info) { return info.glossary; }

class viewedGlossaryListT : public basicGlossaryListT<viewedGlossaryInfoT> {
public:
    explicit viewedGlossaryListT(GlossaryPool& pool) : pool_(pool) {}
    viewedGlossaryListT(const viewedGlossaryListT&) = delete;
    viewedGlossaryListT& operator=(const viewedGlossaryListT&) = delete;
    ~viewedGlossaryListT() { closeAll(); }

    // Replaces the list by the files of the settings that exist and load, then saves the list back.
    void loadFromSettings();
    bool saveToSettings() const;

    // Opens the file through the pool and inserts it at the position (at the end for a position
    // outside the list), then saves. A file already listed is not opened again. Returns the index of
    // its item, -1 when it could not be loaded.
    int add(std::string_view fileName, int position);
    // Releases the file's glossary and removes its item, then saves. False when it was not listed.
    bool remove(std::string_view fileName);
    // Releases every glossary (at shutdown; the settings keep the list).
    void closeAll();

    std::vector<std::string> files() const;

private:
    int insertOpened(std::string_view fileName, int position);

    GlossaryPool& pool_;
};

}  // namespace tes
