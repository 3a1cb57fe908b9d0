/*
 * Keeps the viewer's tabs as pool references. insertOpened opens and inserts without saving, while
 * add, remove and loadFromSettings each save the whole list after they change it. closeAll
 * releases every tab without saving, so the settings keep the list for the next run.
 */
#include "glossary/pool/ViewerGlossaryList.h"

#include "settings/SettingsLists.h"

namespace tes {

int viewedGlossaryListT::insertOpened(std::string_view fileName, int position) {
    // A file already listed returns its index without a second reference and without becoming
    // current.
    if (const int listed = indexOfFile(fileName); listed >= 0) return listed;
    glossaryT* glossary = pool_.open(fileName);
    if (glossary == nullptr) return -1;
    if (position < 0 || position > count()) position = count();
    insertAt(position, glossary->fileName, viewedGlossaryInfoT{glossary});
    return position;
}

void viewedGlossaryListT::loadFromSettings() {
    closeAll();
    for (const std::string& file : readViewedGlossaries()) insertOpened(file, count());
    if (count() > 0) setCurrent(0);
    // Saving right after loading drops from the settings any file that did not load.
    saveToSettings();
}

bool viewedGlossaryListT::saveToSettings() const { return writeViewedGlossaries(files()); }

int viewedGlossaryListT::add(std::string_view fileName, int position) {
    const int index = insertOpened(fileName, position);
    // This also saves for a file that was already listed, since its index is not negative. Only a
    // failed load skips the save.
    if (index >= 0) saveToSettings();
    return index;
}

bool viewedGlossaryListT::remove(std::string_view fileName) {
    const int index = indexOfFile(fileName);
    if (index < 0) return false;
    glossaryT* glossary = glossaryAt(index);
    deleteAt(index);
    pool_.release(glossary);
    saveToSettings();
    return true;
}

void viewedGlossaryListT::closeAll() {
    for (int i = count() - 1; i >= 0; --i) {
        glossaryT* glossary = glossaryAt(i);
        deleteAt(i);
        pool_.release(glossary);
    }
    clear();
}

std::vector<std::string> viewedGlossaryListT::files() const {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count()));
    for (const auto& entry : *this) result.push_back(entry.path);
    return result;
}

}  // namespace tes
