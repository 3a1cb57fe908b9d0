/*
 * Answers per-type questions about glossary types from one constant table indexed by the enum
 * value: file name, short and long labels in title and sentence case, and two duplicate-handling
 * flags. Out-of-range values read row 0, the null type. Short-form normalization is chosen by
 * type: hotkeys use a process-wide replaceable normalizer, maps and typos are trimmed and
 * lower-cased, and the other types go through foldedWordCharacters.
 */
#include "glossary/EntryType.h"

#include <array>
#include <utility>

#include "base/Case.h"

namespace tes {
namespace {

struct typeInfo {
    std::string_view name;
    std::string_view shortTitle;
    std::string_view shortSentence;
    std::string_view longTitle;
    std::string_view longSentence;
    bool refusesDuplicates;
    bool strictRemoval;
};

// Rows must stay in enum order, since info indexes by the value and parseGlossaryType turns a row
// index back into the enum.
constexpr std::array<typeInfo, glossaryTypeCount> typeTable = {{
    {"NULL_GLOSSARY_TYPE", "", "", "", "", false, true},
    {"HOTKEY_GLOSSARY_TYPE", "Hotkey", "Hotkey", "Expansion", "Expansion", true, false},
    {"MAP_GLOSSARY_TYPE", "Map Key", "Map key", "Map Value", "Map value", true, false},
    {"PICK_GLOSSARY_TYPE", "Pick Name", "Pick name", "Expansion", "Expansion", false, true},
    {"SHIELD_GLOSSARY_TYPE", "Short", "Short", "Expansion", "Expansion", false, false},
    {"SINGLES_GLOSSARY_TYPE", "Short", "Short", "Expansion", "Expansion", false, true},
    {"SNIPPET_GLOSSARY_TYPE", "Snippet Name", "Snippet name", "Expansion", "Expansion", true, false},
    {"TYPO_GLOSSARY_TYPE", "Typo", "Typo", "Correction", "Correction", true, false},
    {"VARIABLE_GLOSSARY_TYPE", "Variable Name", "Variable name", "Variable Value", "Variable value", true,
     false},
    {"W_N_P_GLOSSARY_TYPE", "Short", "Short", "Expansion", "Expansion", false, true},
}};

// Any value beyond the table reads row 0, so it gets empty labels and the null type's name.
const typeInfo& info(glossaryTypeT type) {
    const auto index = static_cast<std::size_t>(type);
    return typeTable[index < typeTable.size() ? index : 0];
}

// Only ASCII letters are folded; bytes from 128 up must match exactly.
bool asciiIEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// White space in the sense of the trim: every control byte and the space.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// Input of only such bytes becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// One normalizer shared by the whole process; it starts empty, so hotkey short forms are only
// trimmed until one is installed.
keyCombinationNormalizerT& keyNormalizer() {
    static keyCombinationNormalizerT normalizer;
    return normalizer;
}

std::string label(std::string_view text, std::string_view suffix) {
    // An empty label stays empty even with a suffix, so the null type gets "" rather than a bare
    // ":".
    if (text.empty()) return {};
    std::string out(text);
    out.append(suffix);
    return out;
}

}  // namespace

std::string_view glossaryTypeName(glossaryTypeT type) { return info(type).name; }

glossaryTypeT parseGlossaryType(std::string_view name) {
    // Starts at row 1, so the name "NULL_GLOSSARY_TYPE" matches no row and still ends as the null
    // type.
    for (std::size_t i = 1; i < typeTable.size(); ++i)
        if (asciiIEquals(name, typeTable[i].name)) return static_cast<glossaryTypeT>(i);
    if (asciiIEquals(name, "BOILERPLATE_GLOSSARY_TYPE")) return glossaryTypeT::SNIPPET_GLOSSARY_TYPE;
    if (asciiIEquals(name, "SHORTS_GLOSSARY_TYPE")) return glossaryTypeT::SHIELD_GLOSSARY_TYPE;
    if (asciiIEquals(name, "PICK_LIST_GLOSSARY_TYPE")) return glossaryTypeT::PICK_GLOSSARY_TYPE;
    return glossaryTypeT::NULL_GLOSSARY_TYPE;
}

std::string shortFormLabel(glossaryTypeT type, labelCaseT labelCase, std::string_view suffix) {
    const typeInfo& i = info(type);
    return label(labelCase == labelCaseT::Title ? i.shortTitle : i.shortSentence, suffix);
}

std::string longFormLabel(glossaryTypeT type, labelCaseT labelCase, std::string_view suffix) {
    const typeInfo& i = info(type);
    return label(labelCase == labelCaseT::Title ? i.longTitle : i.longSentence, suffix);
}

bool refusesDuplicateShortForms(glossaryTypeT type) { return info(type).refusesDuplicates; }
bool removesDuplicatesStrictly(glossaryTypeT type) { return info(type).strictRemoval; }

std::string normalizeShortForm(glossaryTypeT type, std::string_view shortForm) {
    switch (type) {
    case glossaryTypeT::HOTKEY_GLOSSARY_TYPE:
        // An installed normalizer replaces the trim entirely; it must do its own trimming if that
        // is wanted.
        if (const auto& normalizer = keyNormalizer()) return normalizer(shortForm);
        return std::string(trim(shortForm));
    case glossaryTypeT::MAP_GLOSSARY_TYPE:
    case glossaryTypeT::TYPO_GLOSSARY_TYPE: return lowerText(trim(shortForm));
    default: return foldedWordCharacters(shortForm);
    }
}

bool isNormalShortForm(glossaryTypeT type, std::string_view shortForm) {
    // An empty short form is never normal, even when normalizing it also yields an empty string.
    return !shortForm.empty() && normalizeShortForm(type, shortForm) == shortForm;
}

void setKeyCombinationNormalizer(keyCombinationNormalizerT normalizer) {
    // Takes effect for every later normalizeShortForm call; an empty function brings back the
    // trim-only default.
    keyNormalizer() = std::move(normalizer);
}

}  // namespace tes
