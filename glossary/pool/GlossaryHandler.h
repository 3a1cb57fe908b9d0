#pragma once
// What the user does with the active glossary list (menus, commands, API requests). Each operation
// that changed the list ends by saving it to the settings, recording the current glossary for the
// current client application, and refreshing the glossary display and the suggestions.
#include <string>
#include <string_view>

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
    // After the reorganize dialog changed the list.
    void listReorganized() { finish(); }
    // At shutdown: closes every glossary (the settings keep the list).
    void closeAll() { list_.closeAll(); }

    // The list's index of a reference, -1 when none.
    int findReference(int kind, std::string_view text) const;

private:
    void finish();

    activeGlossaryListT& list_;
    glossaryHandlerHostT* host_;
};

}  // namespace tes
