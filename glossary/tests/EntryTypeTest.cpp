/*
 * Tests the glossary-type table: each name reads back to its type, older names map to current
 * types, and each type has its labels for the short and long form and its duplicate rules. It also
 * checks how a short form is normalized and validated per type, including the hook that hotkey
 * glossaries hand their short forms to.
 */
#include "glossary/EntryType.h"

#include <gtest/gtest.h>

namespace tes {
namespace {

using enum glossaryTypeT;

TEST(GlossaryType, NamesReadBackAndIgnoreCase) {
    // The loop starts at 1, so the first enumerator is left out of the round trip.
    for (int i = 1; i < glossaryTypeCount; ++i) {
        const auto type = static_cast<glossaryTypeT>(i);
        EXPECT_EQ(parseGlossaryType(glossaryTypeName(type)), type) << glossaryTypeName(type);
    }
    EXPECT_EQ(glossaryTypeName(W_N_P_GLOSSARY_TYPE), "W_N_P_GLOSSARY_TYPE");
    // Matching ignores case but not surrounding blanks, as the row with a trailing space below
    // shows.
    EXPECT_EQ(parseGlossaryType("w_n_p_glossary_type"), W_N_P_GLOSSARY_TYPE);
}

TEST(GlossaryType, OlderNamesAndInvalidNames) {
    // Older names still read as current types. Anything unrecognised, including an empty name or
    // one with a trailing space, gives NULL_GLOSSARY_TYPE.
    const struct {
        const char* name;
        glossaryTypeT type;
    } cases[] = {
        {"BOILERPLATE_GLOSSARY_TYPE", SNIPPET_GLOSSARY_TYPE},
        {"Shorts_Glossary_Type", SHIELD_GLOSSARY_TYPE},
        {"PICK_LIST_GLOSSARY_TYPE", PICK_GLOSSARY_TYPE},
        {"NULL_GLOSSARY_TYPE", NULL_GLOSSARY_TYPE},
        {"", NULL_GLOSSARY_TYPE},
        {"W_N_P_GLOSSARY_TYPE ", NULL_GLOSSARY_TYPE},
        {"WORDS", NULL_GLOSSARY_TYPE},
    };
    for (const auto& c : cases) EXPECT_EQ(parseGlossaryType(c.name), c.type) << c.name;
}

TEST(GlossaryType, LabelsInBothCasesWithSuffix) {
    // Labels default to title case. labelCaseT::Sentence lowers every word but the first, and the
    // optional suffix is appended, as in "Variable value:". A type without labels gives an empty
    // text even when a suffix is passed.
    EXPECT_EQ(shortFormLabel(MAP_GLOSSARY_TYPE), "Map Key");
    EXPECT_EQ(shortFormLabel(MAP_GLOSSARY_TYPE, labelCaseT::Sentence), "Map key");
    EXPECT_EQ(longFormLabel(VARIABLE_GLOSSARY_TYPE, labelCaseT::Sentence, ":"), "Variable value:");
    EXPECT_EQ(longFormLabel(TYPO_GLOSSARY_TYPE), "Correction");
    EXPECT_EQ(shortFormLabel(HOTKEY_GLOSSARY_TYPE, labelCaseT::Sentence), "Hotkey");
    EXPECT_EQ(shortFormLabel(NULL_GLOSSARY_TYPE, labelCaseT::Title, ":"), "");
}

TEST(GlossaryType, DuplicateRulesPerType) {
    // Both arrays hold one flag per type in enum order, starting at index 0, so each needs exactly
    // glossaryTypeCount entries.
    const bool strict[] = {true, false, false, true, false, true, false, false, false, true};
    const bool refused[] = {false, true, true, false, false, false, true, true, true, false};
    for (int i = 0; i < glossaryTypeCount; ++i) {
        EXPECT_EQ(removesDuplicatesStrictly(static_cast<glossaryTypeT>(i)), strict[i]) << i;
        EXPECT_EQ(refusesDuplicateShortForms(static_cast<glossaryTypeT>(i)), refused[i]) << i;
    }
}

TEST(ShortFormNormalization, PerType) {
    const struct {
        glossaryTypeT type;
        const char* input;
        const char* expected;
    } cases[] = {
        {W_N_P_GLOSSARY_TYPE, "\xC7" "a va?", "cava"},
        {W_N_P_GLOSSARY_TYPE, "Dr. M\xFCller", "drmuller"},
        {W_N_P_GLOSSARY_TYPE, "e-mail_2", "e-mail_2"},
        {W_N_P_GLOSSARY_TYPE, "?!", ""},
        {SNIPPET_GLOSSARY_TYPE, "My Snippet", "mysnippet"},
        {SINGLES_GLOSSARY_TYPE, "\xC9", "e"},
        {TYPO_GLOSSARY_TYPE, "  Teh  ", "teh"},
        {TYPO_GLOSSARY_TYPE, "\tRecieve It.\r\n", "recieve it."},
        {MAP_GLOSSARY_TYPE, " Key \xC4", "key \xE4"},
        // A reference is one character: its code point is lowered, its spelling stays upper-case hex.
        {TYPO_GLOSSARY_TYPE, "&#x41F;", "&#x43F;"},
        {HOTKEY_GLOSSARY_TYPE, " Ctrl F5 ", "Ctrl F5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeShortForm(c.type, c.input), c.expected) << glossaryTypeName(c.type) << " " << c.input;
}

TEST(ShortFormNormalization, ValidWhenUnchanged) {
    // A short form is valid only when normalization leaves it unchanged and not empty: "Thx" would
    // become "thx", and "teh " would lose its blank.
    EXPECT_TRUE(isNormalShortForm(W_N_P_GLOSSARY_TYPE, "thx"));
    EXPECT_FALSE(isNormalShortForm(W_N_P_GLOSSARY_TYPE, "Thx"));
    EXPECT_FALSE(isNormalShortForm(W_N_P_GLOSSARY_TYPE, ""));
    EXPECT_TRUE(isNormalShortForm(TYPO_GLOSSARY_TYPE, "teh cat"));
    EXPECT_FALSE(isNormalShortForm(TYPO_GLOSSARY_TYPE, "teh "));
}

TEST(ShortFormNormalization, HotkeysUseTheInstalledKeyNormalizer) {
    // This normalizer returns an empty text for an unknown combination, and normalizeShortForm
    // passes that result on.
    setKeyCombinationNormalizer([](std::string_view s) { return s == "ctrl v" ? std::string("Ctrl V") : std::string(); });
    EXPECT_EQ(normalizeShortForm(HOTKEY_GLOSSARY_TYPE, "ctrl v"), "Ctrl V");
    EXPECT_EQ(normalizeShortForm(HOTKEY_GLOSSARY_TYPE, "nonsense"), "");
    // Installing an empty function brings back the default hotkey rule, which leaves "ctrl v" as
    // it is, so later tests see the default.
    setKeyCombinationNormalizer({});
    EXPECT_EQ(normalizeShortForm(HOTKEY_GLOSSARY_TYPE, "ctrl v"), "ctrl v");
}

}  // namespace
}  // namespace tes
