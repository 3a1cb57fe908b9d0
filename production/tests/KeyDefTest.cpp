/*
 * Checks the static key table and the functions around it: lookup by name in any case, the class
 * of each numeric kind, the fields of sample entries, virtual keys, the modifier set, and input
 * dialogs bound by name. It also checks the reverse direction, naming a physical key or key
 * combination from its virtual key, extended flag and modifiers. The last test ties
 * keyCombinationName to normalizeKeyCombination across every combination, so hook names must
 * already be normalized. lowerAscii and upperAscii supply the case variants that lookup has to
 * ignore.
 */
#include "production/KeyDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "production/KeySequenceDef.h"

namespace tes {
namespace {

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which would be undefined.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The table holds 288 entries with kinds from 1 to 122. Lowercased names must rise strictly from
// entry to entry, which also rules out two names differing only in case. The set catches
// duplicates anywhere in the table.
TEST(KeyTable, HasEveryNameOnceSortedWithoutCase) {
    const auto table = keyTable();
    ASSERT_EQ(table.size(), 288u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_TRUE(seen.insert(lowerAscii(table[i].name)).second) << table[i].name;
        EXPECT_EQ(table[i].nameLength, table[i].name.size());
        EXPECT_GE(table[i].kind, 1);
        EXPECT_LE(table[i].kind, 122);
        if (i > 0) {
            EXPECT_LT(lowerAscii(table[i - 1].name), lowerAscii(table[i].name));
        }
    }
}

TEST(KeyTable, FindsEveryNameInAnyCase) {
    for (const keyDefT& def : keyTable()) {
        // findKeyName returns a pointer into the table itself, so the checks compare addresses.
        EXPECT_EQ(findKeyName(def.name), &def);
        EXPECT_EQ(findKeyName(lowerAscii(def.name)), &def) << def.name;
        EXPECT_EQ(findKeyName(upperAscii(def.name)), &def) << def.name;
    }
    // Prefixes, longer names, out-of-range numbered keys, a trailing space and the empty name all
    // miss, as do names for kinds that have no table entry.
    for (const char* unknown : {"", "Foo", "Tabs", "Ta", "F25", "F0", "Num10", "Character", "Text",
                                "LineBreak", "PasteText "})
        EXPECT_EQ(findKeyName(unknown), nullptr) << unknown;
}

// Class of each kind, as the design lists them.
TEST(KeyTable, ClassOfEveryKind) {
    const std::set<int> keyboard = {5,  6,  7,  8,  9,  11, 12, 13, 16, 23, 26, 34, 37, 38, 39, 41, 42,
                                    43, 45, 48, 49, 51, 52, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
                                    71, 73, 82, 83, 87, 89, 90, 94, 95, 98, 102, 110, 113, 119, 122};
    const std::set<int> meta = {1,  2,  3,  4,  10, 14, 17, 18, 19, 20, 24, 25, 27, 28, 29, 30, 31,
                                32, 33, 35, 36, 40, 44, 46, 50, 53, 54, 67, 68, 69, 70, 72, 74, 75,
                                76, 77, 78, 79, 80, 81, 84, 86, 88, 91, 92, 93, 96, 97, 99, 101, 103,
                                104, 105, 106, 107, 108, 109, 111, 112, 114, 115, 116, 117, 118, 120};
    const std::set<int> directive = {15, 22, 55, 85, 121};
    // Every kind from 0 to 255 is checked, so 0, 123 to 255 and any kind in no list must map to
    // None. 47, 100 and 21 are the sole kinds of the LineBreak, String and DateTime classes.
    for (int kind = 0; kind <= 255; ++kind) {
        KeyClass expected = KeyClass::None;
        if (kind == 47) expected = KeyClass::LineBreak;
        if (kind == 100) expected = KeyClass::String;
        if (kind == 21) expected = KeyClass::DateTime;
        if (keyboard.count(kind)) expected = KeyClass::Keyboard;
        if (meta.count(kind)) expected = KeyClass::Meta;
        if (directive.count(kind)) expected = KeyClass::Directive;
        EXPECT_EQ(classOfKind(static_cast<std::uint8_t>(kind)), expected) << "kind " << kind;
    }
}

struct DefCase {
    const char* name;
    int kind;
    int subKind;
    bool takesContent;
    KeyClass keyClass;
};

TEST(KeyTable, KindsSubKindsAndContentFlags) {
    // Several names share a kind and differ only by subKind. Pick and PickList are equal aliases.
    // Short_Date and ShortDate share kind and subKind, but only Short_Date takes content.
    const DefCase cases[] = {
        {"AbortExpansion", ABORT_EXPANSION_KEY, 0, true, KeyClass::Meta},
        {"ActivateGlossaryShortName", ACTIVATE_GLOSSARY_KEY, 2, true, KeyClass::Meta},
        {"ActivateGlossaryAtIndex", ACTIVATE_GLOSSARY_KEY, 3, true, KeyClass::Meta},
        {"AddGlossaryEntry", ADD_GLOSSARY_ENTRY_SELECTED_TEXT_KEY, 0, false, KeyClass::Meta},
        {"CopySelection", COPY_KEY, 0, false, KeyClass::Meta},
        {"CopySelectionTimeout", COPY_KEY, 17, true, KeyClass::Meta},
        {"EditBoilerplate", EDIT_SNIPPET_KEY, 0, true, KeyClass::Meta},
        {"HighlightPreviousExpansion", EXPANSION_TABLE_NAVIGATION_KEY, 58, false, KeyClass::Meta},
        {"TessaryForm", TESSARY_FORM_KEY, 0, true, KeyClass::Meta},
        {"MoveHighlightedExpansionBottom", MOVE_HIGHLIGHTED_EXPANSION_KEY, 102, false, KeyClass::Meta},
        {"PasteText", PASTE_TEXT_KEY, 0, true, KeyClass::Meta},
        {"Paste", PASTE_KEY, 0, false, KeyClass::Meta},
        {"PickList", PICK_KEY, 113, true, KeyClass::Meta},
        {"Pick", PICK_KEY, 113, true, KeyClass::Meta},
        {"PickWindow", PICK_KEY, 121, false, KeyClass::Meta},
        {"PlayText", PLAY_TEXT_KEY, 0, true, KeyClass::Meta},
        {"LandscapeLeft", ROTATE_KEY, 126, false, KeyClass::Meta},
        {"LaunchExe", SHELL_EXECUTE_KEY, 129, true, KeyClass::Meta},
        {"LaunchUrl", SHELL_EXECUTE_KEY, 132, true, KeyClass::Meta},
        {"SnippetLoop", SNIPPET_KEY, 137, true, KeyClass::Meta},
        {"ToggleMinimizeRestoreTessary", TOGGLE_KEY, 145, false, KeyClass::Meta},
        {"SetStyleClipboard", TRANSFORM_CLIPBOARD_KEY, 152, true, KeyClass::Meta},
        {"SortLines", TRANSFORM_SELECTION_KEY, 155, true, KeyClass::Meta},
        {"UpperCase", TRANSFORM_SELECTION_KEY, 164, false, KeyClass::Meta},
        {"ViewGlossary", VIEW_GLOSSARY_KEY, 165, true, KeyClass::Meta},
        {"ViewShortsGlossary", VIEW_GLOSSARY_KEY, 170, false, KeyClass::Meta},
        {"ViewVariableGlossary", VIEW_GLOSSARY_KEY, 174, false, KeyClass::Meta},
        {"ScrollWheel", WINDOW_CONTROL_KEY, 180, true, KeyClass::Meta},
        {"RestoreClient", WINDOW_CONTROL_KEY, 185, false, KeyClass::Meta},
        {"Wait", WAIT_KEY, 0, true, KeyClass::Meta},
        {"Short_Date", DATE_TIME_KEY, subkind::ShortDate, true, KeyClass::DateTime},
        {"ShortDate", DATE_TIME_KEY, subkind::ShortDate, false, KeyClass::DateTime},
        {"AM_PM_string", DATE_TIME_KEY, subkind::AmPmString, true, KeyClass::DateTime},
        {"AdjustMilli", DATE_TIME_KEY, subkind::AdjustMilli, true, KeyClass::DateTime},
        {"GetDateTime", DATE_TIME_KEY, subkind::GetDateTime, false, KeyClass::DateTime},
        {"NoCapitalization", RESET_TYPING_CONTEXT_KEY, subkind::NoCapitalization, false,
         KeyClass::Directive},
        {"Wrap", WRAP_KEY, 0, false, KeyClass::Directive},
        {"Tab", TAB_KEY, 9, false, KeyClass::Keyboard},
        {"LoneRightWin", LONE_MODIFIER_KEY, subkind::LoneRightWin, false, KeyClass::Keyboard},
    };
    for (const DefCase& c : cases) {
        const keyDefT* def = findKeyName(c.name);
        // ASSERT ends the case before a null def is dereferenced.
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->kind, c.kind) << c.name;
        EXPECT_EQ(def->subKind, c.subKind) << c.name;
        EXPECT_EQ(def->takesContent, c.takesContent) << c.name;
        EXPECT_EQ(def->keyClass(), c.keyClass) << c.name;
    }
}

TEST(KeyTable, KindsThatOnlyTheProgramOrTheParserMake) {
    std::set<int> named;
    for (const keyDefT& def : keyTable()) named.insert(def.kind);
    // No name maps to these kinds. The three functions below supply definitions for the character,
    // line break and text kinds outside the table.
    for (int kind : {12, 28, 35, 47, 74, 75, 76, 77, 80, 81, 91, 96, 100, 104, 109, 115, 117, 120})
        EXPECT_EQ(named.count(kind), 0u) << kind;
    EXPECT_EQ(characterKeyDef().kind, CHARACTER_KEY);
    EXPECT_EQ(lineBreakKeyDef().kind, LINE_BREAK_KEY);
    EXPECT_EQ(textKeyDef().kind, TEXT_KEY);
}

struct VkCase {
    const char* name;
    int vk;
};

TEST(KeyTable, VirtualKeysOfKeyboardKeys) {
    // Enter and NumEnter share one virtual key. Lone-modifier names are Keyboard class but carry
    // virtual key 0.
    std::vector<VkCase> cases = {
        {"Alt", 18}, {"LeftAlt", 164}, {"RightAlt", 165}, {"Ctrl", 17}, {"LeftControl", 162},
        {"RightControl", 163}, {"Shift", 16}, {"LeftShift", 160}, {"RightShift", 161}, {"WinL", 91},
        {"WinR", 92}, {"Application", 93}, {"Attention", 246}, {"Backspace", 8}, {"BrowserBack", 166},
        {"BrowserForward", 167}, {"BrowserRefresh", 168}, {"BrowserStop", 169}, {"BrowserSearch", 170},
        {"BrowserFavorites", 171}, {"BrowserHome", 172}, {"CapsLock", 20}, {"Clear", 12},
        {"Delete", 46}, {"Down", 40}, {"End", 35}, {"Enter", 13}, {"NumEnter", 13}, {"Escape", 27},
        {"Execute", 43}, {"Help", 47}, {"Home", 36}, {"Insert", 45}, {"LaunchMail", 180},
        {"LaunchMediaSelect", 181}, {"LaunchApp1", 182}, {"LaunchApp2", 183}, {"Left", 37},
        {"MediaNextTrack", 176}, {"MediaPrevTrack", 177}, {"MediaStop", 178}, {"MediaPlayPause", 179},
        {"NumLock", 144}, {"NumMult", 106}, {"NumPlus", 107}, {"NumSep", 108}, {"NumSub", 109},
        {"NumDecimal", 110}, {"NumDivide", 111}, {"PageDown", 34}, {"PageUp", 33}, {"Pause", 19},
        {"Play", 250}, {"Print", 42}, {"PrintScreen", 44}, {"Right", 39}, {"ScrollLock", 145},
        {"Select", 41}, {"Sleep", 95}, {"Space", 32}, {"Tab", 9}, {"Up", 38}, {"VolumeMute", 173},
        {"VolumeDown", 174}, {"VolumeUp", 175}, {"Zoom", 251}, {"LoneLeftAlt", 0}, {"LoneRightWin", 0},
    };
    std::vector<std::string> generated;
    for (int i = 1; i <= 24; ++i) generated.push_back("F" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) generated.push_back("Num" + std::to_string(i));
    // Pointers are taken only after all 34 names are pushed. An earlier push_back could reallocate
    // generated and leave c_str pointers dangling. F1 to F24 get 112 to 135, and Num0 to Num9 get
    // 96 to 105.
    for (int i = 0; i < 24; ++i) cases.push_back({generated[static_cast<std::size_t>(i)].c_str(), 112 + i});
    for (int i = 0; i < 10; ++i) cases.push_back({generated[static_cast<std::size_t>(24 + i)].c_str(), 96 + i});

    std::size_t keyboardNames = 0;
    for (const keyDefT& def : keyTable())
        if (def.keyClass() == KeyClass::Keyboard) ++keyboardNames;
    EXPECT_EQ(keyboardNames, 100u + 8u);  // 100 keys with a virtual key, 8 lone-modifier names

    for (const VkCase& c : cases) {
        const keyDefT* def = findKeyName(c.name);
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->keyClass(), KeyClass::Keyboard) << c.name;
        EXPECT_EQ(def->virtualKey, c.vk) << c.name;
    }
}

TEST(KeyTable, ModifiersAreTheElevenModifierKeys) {
    std::set<std::string> modifiers;
    for (const keyDefT& def : keyTable())
        if (isModifierKey(def)) modifiers.insert(std::string(def.name));
    // Lone-modifier names are not among these, even though they are Keyboard class.
    EXPECT_EQ(modifiers, (std::set<std::string>{"Alt", "LeftAlt", "RightAlt", "Ctrl", "LeftControl",
                                                "RightControl", "Shift", "LeftShift", "RightShift",
                                                "WinL", "WinR"}));
}

TEST(KeyTable, InputDialogsAreBoundByName) {
    // Binding works in any case ("wait" binds Wait). The callback gets the current value, or
    // nullopt for a new command, so this one turns nothing into "1000" and "25" into "250".
    EXPECT_TRUE(setInputDialog("wait", [](void*, const std::optional<std::string>& current) {
        return std::optional<std::string>(current.value_or("100") + "0");
    }));
    // An unknown name returns false and binds nothing.
    EXPECT_FALSE(setInputDialog("NoSuchCommand", {}));
    const keyDefT* wait = findKeyName("Wait");
    ASSERT_TRUE(wait->inputDialog);
    EXPECT_EQ(wait->inputDialog(nullptr, std::nullopt), "1000");
    EXPECT_EQ(wait->inputDialog(nullptr, std::string("25")), "250");
    EXPECT_FALSE(findKeyName("Stop")->inputDialog);
    // The binding is global, so it is cleared again here to keep other tests from seeing it.
    clearInputDialogs();
    EXPECT_FALSE(wait->inputDialog);
}

// The name of a physical key is the inverse of the table, plus the character keys.
TEST(KeyNames, EveryTableKeyNamesItsVirtualKey) {
    for (const keyDefT& def : keyTable()) {
        // Entries with virtual key 0 are skipped. For the rest, keyNameOf must return the table's
        // own spelling, so two names sharing a virtual key and extended flag would fail here.
        // Enter and NumEnter differ by the flag.
        if (def.keyClass() != KeyClass::Keyboard || def.virtualKey == 0) continue;
        EXPECT_EQ(keyNameOf(def.virtualKey, def.extended), def.name);
    }
}

struct NameCase {
    int vk;
    bool extended;
    const char* name;
};

TEST(KeyNames, EnterLettersDigitsAndPunctuation) {
    // The extended flag matters only for Enter; Left and z ignore it. Letters come out lowercase,
    // digits and listed punctuation as their ASCII character. Unlisted codes, and any outside 0 to
    // 255, give an empty string.
    const NameCase cases[] = {
        {13, false, "Enter"}, {13, true, "NumEnter"}, {65, false, "a"}, {77, false, "m"},
        {90, true, "z"}, {48, false, "0"}, {57, false, "9"}, {186, false, ";"}, {187, false, "="},
        {188, false, ","}, {189, false, "-"}, {190, false, "."}, {191, false, "/"}, {192, false, "`"},
        {219, false, "["}, {220, false, "\\"}, {221, false, "]"}, {222, false, "'"}, {226, false, "\\"},
        {223, false, ""}, {37, true, "Left"}, {37, false, "Left"}, {112, false, "F1"},
        {101, false, "Num5"}, {0, false, ""}, {7, false, ""}, {255, false, ""}, {-1, false, ""},
        {256, false, ""}, {1000, true, ""},
    };
    for (const NameCase& c : cases) EXPECT_EQ(keyNameOf(c.vk, c.extended), c.name) << c.vk;
    // A punctuation key is named by the character the caller's layout gives.
    EXPECT_EQ(keyNameOf(186, false, '\xFC'), "\xFC");  // German: the u-umlaut key
    EXPECT_EQ(keyNameOf(226, false, '<'), "<");
    // With a layout character supplied, 223 gets a name, where it had none above.
    EXPECT_EQ(keyNameOf(223, false, '!'), "!");
    EXPECT_EQ(keyNameOf(65, false, 'q'), "a");  // letters come from the virtual key
}

struct ComboCase {
    int vk;
    bool extended;
    KeyModifiers modifiers;
    const char* name;
};

TEST(KeyNames, CombinationNamesForHotkeys) {
    // The modifiers appear in the order Ctrl, Alt, Win (as WinL), Shift. A letter alone or with
    // only Shift yields no name, as it would type text. Modifier keys themselves and unnamed keys
    // also give an empty name.
    const ComboCase cases[] = {
        {116, false, {true, false, false, true}, "Ctrl Shift F5"},
        {116, false, {}, "F5"},
        {65, false, {}, ""},                          // plain letter: text
        {65, false, {false, false, false, true}, ""},  // Shift + letter: text
        {65, false, {true, false, false, false}, "Ctrl a"},
        {88, false, {true, true, true, true}, "Ctrl Alt WinL Shift x"},
        {53, false, {false, true, false, false}, "Alt 5"},
        {9, false, {false, false, false, true}, "Shift Tab"},
        {13, true, {true, false, false, false}, "Ctrl NumEnter"},
        {186, false, {true, false, false, false}, "Ctrl ;"},
        {16, false, {true, false, false, false}, ""},  // modifier keys have no name
        {163, true, {}, ""},
        {92, true, {}, ""},
        {7, false, {true, false, false, false}, ""},  // no name at all
    };
    for (const ComboCase& c : cases)
        EXPECT_EQ(keyCombinationName(c.vk, c.extended, c.modifiers), c.name) << c.vk;
}

// What the hook names a key is what the hotkey short-form normalizer keeps.
TEST(KeyNames, HookNamesAreNormalizedKeyNames) {
    // Covers all 255 virtual keys, 16 modifier sets and both flags, 8160 combinations. Every
    // non-empty name must come through normalizeKeyCombination unchanged.
    for (int vk = 1; vk <= 255; ++vk) {
        for (int bits = 0; bits < 16; ++bits) {
            const KeyModifiers m{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
            for (bool extended : {false, true}) {
                const std::string name = keyCombinationName(vk, extended, m);
                if (name.empty()) continue;
                EXPECT_EQ(normalizeKeyCombination(name), name) << vk << " " << bits;
            }
        }
    }
}

}  // namespace
}  // namespace tes
