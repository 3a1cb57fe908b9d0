#pragma once
// Glossary types, their names and labels, and the short-form normalization each type applies.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tes {

// Stored as one byte; the value names are written to and read from glossary files.
enum class glossaryTypeT : std::uint8_t {
    NULL_GLOSSARY_TYPE = 0,
    HOTKEY_GLOSSARY_TYPE = 1,
    MAP_GLOSSARY_TYPE = 2,
    PICK_GLOSSARY_TYPE = 3,
    SHIELD_GLOSSARY_TYPE = 4,
    SINGLES_GLOSSARY_TYPE = 5,
    SNIPPET_GLOSSARY_TYPE = 6,
    TYPO_GLOSSARY_TYPE = 7,
    VARIABLE_GLOSSARY_TYPE = 8,
    W_N_P_GLOSSARY_TYPE = 9,
};
inline constexpr int glossaryTypeCount = 10;

// "W_N_P_GLOSSARY_TYPE" and so on.
std::string_view glossaryTypeName(glossaryTypeT type);
// Ignores ASCII case and accepts the older names BOILERPLATE_, SHORTS_ and PICK_LIST_GLOSSARY_TYPE.
// Unknown names (and NULL_GLOSSARY_TYPE itself) read as NULL_GLOSSARY_TYPE, which callers treat as
// invalid.
glossaryTypeT parseGlossaryType(std::string_view name);
inline bool isValidGlossaryType(glossaryTypeT type) { return type != glossaryTypeT::NULL_GLOSSARY_TYPE; }

enum class labelCaseT { Title, Sentence };
// "Short", "Hotkey", "Map Key" ... (type 0: empty), with an optional suffix such as ":".
std::string shortFormLabel(glossaryTypeT type, labelCaseT labelCase = labelCaseT::Title,
                           std::string_view suffix = {});
std::string longFormLabel(glossaryTypeT type, labelCaseT labelCase = labelCaseT::Title,
                          std::string_view suffix = {});

// Maintenance refuses a second entry with the same short form in one file (the model accepts it).
bool refusesDuplicateShortForms(glossaryTypeT type);
// Duplicate removal on load compares long and display forms too (strict) or the short form only.
bool removesDuplicatesStrictly(glossaryTypeT type);

// The normalized short form: key combination (hotkeys), trimmed lower case (maps, typos) or letters
// (every other type: folded, only letters, digits, "-" and "_" kept). Empty when nothing is left.
std::string normalizeShortForm(glossaryTypeT type, std::string_view shortForm);
// A short form is valid when normalizing leaves it unchanged (and it is not empty).
bool isNormalShortForm(glossaryTypeT type, std::string_view shortForm);

// Hotkey short forms are normalized by the command language's key-name normalizer. Until one is
// installed, a hotkey short form is only trimmed. An empty function restores that default.
using keyCombinationNormalizerT = std::function<std::string(std::string_view)>;
void setKeyCombinationNormalizer(keyCombinationNormalizerT normalizer);

}  // namespace tes
