#include "glossary/pool/TesLists.h"

#include "settings/SettingsLists.h"

namespace tes {
namespace {

std::string shellRefusal(std::string_view kind, std::string_view shell) {
    return "A " + std::string(kind) +
           " glossary cannot be opened in the active glossary list.\r\n\r\nTo activate it, you need to include it "
           "in the " +
           std::string(shell) + " Glossary Shell.";
}

}  // namespace

glossaryMessageT activeListRefusal(glossaryTypeT type) {
    std::string text;
    switch (type) {
    case glossaryTypeT::HOTKEY_GLOSSARY_TYPE: text = shellRefusal("hotkey", "Hotkey"); break;
    case glossaryTypeT::PICK_GLOSSARY_TYPE: text = shellRefusal("pick", "Pick"); break;
    case glossaryTypeT::SHIELD_GLOSSARY_TYPE: text = shellRefusal("shield", "Shield"); break;
    case glossaryTypeT::SINGLES_GLOSSARY_TYPE: text = shellRefusal("singles", "Singles"); break;
    case glossaryTypeT::SNIPPET_GLOSSARY_TYPE: text = shellRefusal("snippet", "Snippet"); break;
    case glossaryTypeT::TYPO_GLOSSARY_TYPE: text = shellRefusal("typo", "Typo"); break;
    case glossaryTypeT::VARIABLE_GLOSSARY_TYPE: text = shellRefusal("variable", "Variable"); break;
    default: text = "Only Varir i' Ravevur glossaries can be opened in the active glossary list."; break;
    }
    return {"Cannot Open Glossary", text, false};
}

insertResultT activeGlossaryListT::insert(std::string_view fileName, int position) {
    if (const int listed = indexOfFile(fileName); listed >= 0) {
        setCurrent(listed);
        return insertResultT::AlreadyListed;
    }
    glossaryT* glossary = pool_.open(fileName);
    if (glossary == nullptr) return insertResultT::NotLoaded;
    if (glossary->glossaryType() != glossaryTypeT::W_N_P_GLOSSARY_TYPE) {
        const glossaryTypeT type = glossary->glossaryType();
        pool_.release(glossary);
        pool_.ui().showWarning(activeListRefusal(type));
        return insertResultT::Refused;
    }
    if (position < 0 || position > count()) position = count();
    insertAt(position, glossary->fileName, glossary);
    setCurrent(position);
    return insertResultT::Inserted;
}

void activeGlossaryListT::loadFromSettings() {
    closeAll();
    const activeGlossariesSettingT setting = readActiveGlossaries();
    for (const std::string& file : setting.files) append(file);
    const int current = setting.current.empty() ? -1 : indexOfFile(setting.current);
    if (!setCurrent(current)) setCurrent(0);
}

bool activeGlossaryListT::saveToSettings() const {
    const glossaryT* current = currentGlossary();
    return writeActiveGlossaries(files(), current != nullptr ? path(currentIndex()) : std::string());
}

bool activeGlossaryListT::reloadAt(int index) {
    glossaryT* glossary = glossaryAt(index);
    if (glossary == nullptr) return false;
    setCurrent(index);
    return pool_.reload(*glossary);
}

void activeGlossaryListT::closeAt(int index) {
    glossaryT* glossary = glossaryAt(index);
    if (glossary == nullptr) return;
    deleteAt(index);
    pool_.release(glossary);
}

void activeGlossaryListT::closeAll() {
    for (int i = count() - 1; i >= 0; --i) closeAt(i);
    clear();
}

std::vector<std::string> activeGlossaryListT::files() const {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count()));
    for (const auto& entry : *this) result.push_back(entry.path);
    return result;
}

}  // namespace tes
