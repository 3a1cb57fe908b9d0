#pragma once
// What the user does with the active glossary list (menus, commands, API requests). Each operation
// that changed the list ends by saving it to the settings, recording the current glossary for the
// current client application, and refreshing the glossary display and the suggestions.
#include <string>
#include <string_view>
#include <vector>

#include "glossary/pool/TesLists.h"

namespace tes {

// The rest of the program, as far as a change of the current glossary concerns it.
class glossaryHandlerHostT {
public:
    virtual ~glossaryHandlerHostT() = default;
    // Records the file name under "Glossary" of the current client application's configuration when
    // that application has one (empty after the current glossary was closed).
    virtual void recordClientGlossary(const std::string& fileName) = 0;
    // Refreshes the main window's glossary display and the suggestions.
    virtual void currentGlossaryChanged() = 0;
    // The glossary is about to leave the active list (and may be freed): nothing may keep it.
    virtual void glossaryClosing(const glossaryT& glossary) { (void)glossary; }
};

// How the activate-glossary command and API request name a glossary.
enum class glossaryReferenceT {
    FileName = 1,     // resolved against the user folder
    DisplayName = 2,  // compared without case
    Position = 3,     // counted from 1
};

class glossaryHandlerT {
public:
    explicit glossaryHandlerT(activeGlossaryListT& list, glossaryHandlerHostT* host = nullptr)
        : list_(list), host_(host) {}

    // A file already in the list is reloaded and made current; any other is appended. The file
    // leaves "Recent Active Glossaries" either way. False when it was not loaded or was refused, or
    // when the reload failed (it is current then, with the content it had).
    bool openGlossary(std::string_view fileName);
    // Pushes the current glossary onto "Recent Active Glossaries", closes it and inserts the file at
    // its position. Without a current glossary the file is opened.
    bool replaceCurrent(std::string_view fileName);
    // Pushes the current glossary onto "Recent Active Glossaries" and closes it.
    bool closeCurrent();
    bool makeCurrent(int index);
    // Makes the glossary named by the reference current; false (nothing changes) when no glossary of
    // the list answers to it, a position outside the list and an unknown kind included.
    bool activateByReference(int kind, std::string_view text);
    bool reloadCurrent();
    // "Save As": the current glossary's file is copied over the new file (an existing one backed up
    // with snapshot first) and the new file takes the current glossary's place in the list; the old
    // one goes to "Recent Active Glossaries". The current file itself (same canonical path) changes
    // nothing. False, with the user told why, when the target collides with an open glossary or the
    // copy fails.
    bool saveCurrentAs(std::string_view newFile);
    // The list becomes the files in that order: new files are opened (refused ones left out), files
    // no longer listed are closed. The current glossary stays current when it is still listed, else
    // the first one is.
    void reorganize(const std::vector<std::string>& files);
    // After the reorganize dialog changed the list.
    void listReorganized() { finish(); }
    // At shutdown: closes every glossary (the settings keep the list).
    void closeAll() { list_.closeAll(); }

    // The list's index of a reference, -1 when none.
    int findReference(int kind, std::string_view text) const;

private:
    void finish();
    void closeAt(int index);

    activeGlossaryListT& list_;
    glossaryHandlerHostT* host_;
};

}  // namespace tes
