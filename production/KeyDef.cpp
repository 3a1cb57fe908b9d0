/*
 * Holds the table of every key and command name the parser knows and the lookups built on it. The
 * rows are written grouped by purpose, turned into keyDefT values once, and sorted by name
 * ignoring ASCII case. findKeyName searches that order by bisection, and setInputDialog and
 * clearInputDialogs write into the same entries. For recording, keyNameOf and keyCombinationName
 * go the other way: from a virtual key and modifiers to the name a step is written with, through
 * an index built once from the sorted table.
 */
#include "production/KeyDef.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tes {
namespace {

// Row flags of the source table.
constexpr std::uint8_t C = 1;  // takes content
// In the rows below this flag appears only together with C.
constexpr std::uint8_t A = 2;  // content is named arguments
// Marks a key told apart from another of the same virtual key by the extended flag. In this table
// only NumEnter has it, sharing 13 with Enter.
constexpr std::uint8_t X = 4;  // extended key

// One row of the source table as written; makeDef turns it into a keyDefT.
struct Row {
    std::string_view name;
    std::uint8_t kind;
    // Tells apart rows of one kind. For keyboard keys it is the virtual key.
    std::uint8_t subKind;
    std::uint8_t flags;
    // Zero on every command row, and vkIndex skips those rows.
    std::uint8_t virtualKey;
};

// Keyboard keys use their virtual key as sub-kind.
constexpr Row key(std::string_view name, std::uint8_t kind, std::uint8_t vk, std::uint8_t flags = 0) {
    // subKind and virtualKey both get vk, so the two agree on every keyboard row.
    return {name, kind, vk, flags, vk};
}
constexpr Row cmd(std::string_view name, std::uint8_t kind, std::uint8_t sub = subkind::None,
                  std::uint8_t flags = 0) {
    // Commands carry no virtual key. Kinds with a single command leave the sub-kind None.
    return {name, kind, sub, flags, 0};
}

namespace sk = subkind;

// Written grouped by purpose. The order here matters only among names that compare equal ignoring
// case, because table() sorts the rows. Several names are aliases with the same kind and sub-kind:
// Pick and PickList, EditSnippet and EditBoilerplate, ViewShortsGlossary and ViewShieldGlossary,
// ViewPickListGlossary and ViewPickGlossary. Short_Date differs from ShortDate only in taking
// content.
constexpr std::array<Row, kKeyNameCount> kRows = {
    // Keyboard keys.
    key("Alt", ALT_KEY, 18), key("LeftAlt", ALT_KEY, 164), key("RightAlt", ALT_KEY, 165),
    key("Ctrl", CONTROL_KEY, 17), key("LeftControl", CONTROL_KEY, 162),
    key("RightControl", CONTROL_KEY, 163),
    key("Shift", SHIFT_KEY, 16), key("LeftShift", SHIFT_KEY, 160), key("RightShift", SHIFT_KEY, 161),
    key("WinL", WINDOWS_KEY, 91), key("WinR", WINDOWS_KEY, 92),
    key("Application", APPLICATION_KEY, 93), key("Attention", ATTENTION_KEY, 246),
    key("Backspace", BACKSPACE_KEY, 8),
    key("BrowserBack", BROWSER_KEY, 166), key("BrowserForward", BROWSER_KEY, 167),
    key("BrowserRefresh", BROWSER_KEY, 168), key("BrowserStop", BROWSER_KEY, 169),
    key("BrowserSearch", BROWSER_KEY, 170), key("BrowserFavorites", BROWSER_KEY, 171),
    key("BrowserHome", BROWSER_KEY, 172),
    key("CapsLock", CAPS_LOCK_KEY, 20), key("Clear", CLEAR_KEY, 12), key("Delete", DELETE_KEY, 46),
    key("Down", DOWN_KEY, 40), key("End", END_KEY, 35), key("Enter", ENTER_KEY, 13),
    key("NumEnter", NUM_ENTER_KEY, 13, X), key("Escape", ESCAPE_KEY, 27),
    key("Execute", EXECUTE_KEY, 43),
    key("F1", FUNCTION_KEY, 112), key("F2", FUNCTION_KEY, 113), key("F3", FUNCTION_KEY, 114),
    key("F4", FUNCTION_KEY, 115), key("F5", FUNCTION_KEY, 116), key("F6", FUNCTION_KEY, 117),
    key("F7", FUNCTION_KEY, 118), key("F8", FUNCTION_KEY, 119), key("F9", FUNCTION_KEY, 120),
    key("F10", FUNCTION_KEY, 121), key("F11", FUNCTION_KEY, 122), key("F12", FUNCTION_KEY, 123),
    key("F13", FUNCTION_KEY, 124), key("F14", FUNCTION_KEY, 125), key("F15", FUNCTION_KEY, 126),
    key("F16", FUNCTION_KEY, 127), key("F17", FUNCTION_KEY, 128), key("F18", FUNCTION_KEY, 129),
    key("F19", FUNCTION_KEY, 130), key("F20", FUNCTION_KEY, 131), key("F21", FUNCTION_KEY, 132),
    key("F22", FUNCTION_KEY, 133), key("F23", FUNCTION_KEY, 134), key("F24", FUNCTION_KEY, 135),
    key("Help", HELP_KEY, 47), key("Home", HOME_KEY, 36), key("Insert", INSERT_KEY, 45),
    key("LaunchMail", LAUNCH_APP_KEY, 180), key("LaunchMediaSelect", LAUNCH_APP_KEY, 181),
    key("LaunchApp1", LAUNCH_APP_KEY, 182), key("LaunchApp2", LAUNCH_APP_KEY, 183),
    key("Left", LEFT_KEY, 37),
    key("MediaNextTrack", MEDIA_KEY, 176), key("MediaPrevTrack", MEDIA_KEY, 177),
    key("MediaStop", MEDIA_KEY, 178), key("MediaPlayPause", MEDIA_KEY, 179),
    key("NumLock", NUM_LOCK_KEY, 144),
    key("Num0", NUMPAD_DIGIT_KEY, 96), key("Num1", NUMPAD_DIGIT_KEY, 97),
    key("Num2", NUMPAD_DIGIT_KEY, 98), key("Num3", NUMPAD_DIGIT_KEY, 99),
    key("Num4", NUMPAD_DIGIT_KEY, 100), key("Num5", NUMPAD_DIGIT_KEY, 101),
    key("Num6", NUMPAD_DIGIT_KEY, 102), key("Num7", NUMPAD_DIGIT_KEY, 103),
    key("Num8", NUMPAD_DIGIT_KEY, 104), key("Num9", NUMPAD_DIGIT_KEY, 105),
    key("NumMult", NUM_MULT_KEY, 106), key("NumPlus", NUM_PLUS_KEY, 107),
    key("NumSep", NUM_SEP_KEY, 108), key("NumSub", NUM_SUB_KEY, 109),
    key("NumDecimal", NUM_DECIMAL_KEY, 110), key("NumDivide", NUM_DIVIDE_KEY, 111),
    key("PageDown", PAGE_DOWN_KEY, 34), key("PageUp", PAGE_UP_KEY, 33), key("Pause", PAUSE_KEY, 19),
    key("Play", PLAY_KEY, 250), key("Print", PRINT_KEY, 42), key("PrintScreen", PRINT_SCREEN_KEY, 44),
    key("Right", RIGHT_KEY, 39), key("ScrollLock", SCROLL_LOCK_KEY, 145),
    key("Select", SELECT_KEY, 41), key("Sleep", SLEEP_KEY, 95), key("Space", SPACE_KEY, 32),
    key("Tab", TAB_KEY, 9), key("Up", UP_KEY, 38),
    key("VolumeMute", VOLUME_KEY, 173), key("VolumeDown", VOLUME_KEY, 174),
    key("VolumeUp", VOLUME_KEY, 175), key("Zoom", ZOOM_KEY, 251),
    cmd("LoneLeftAlt", LONE_MODIFIER_KEY, sk::LoneLeftAlt),
    cmd("LoneRightAlt", LONE_MODIFIER_KEY, sk::LoneRightAlt),
    cmd("LoneLeftControl", LONE_MODIFIER_KEY, sk::LoneLeftControl),
    cmd("LoneRightControl", LONE_MODIFIER_KEY, sk::LoneRightControl),
    cmd("LoneLeftShift", LONE_MODIFIER_KEY, sk::LoneLeftShift),
    cmd("LoneRightShift", LONE_MODIFIER_KEY, sk::LoneRightShift),
    cmd("LoneLeftWin", LONE_MODIFIER_KEY, sk::LoneLeftWin),
    cmd("LoneRightWin", LONE_MODIFIER_KEY, sk::LoneRightWin),

    // Directive keys.
    cmd("CompleteLastWord", COMPLETE_LAST_WORD_KEY),
    cmd("DeclareTypingContextUnchanged", DECLARE_TYPING_CONTEXT_UNCHANGED_KEY),
    cmd("NoSpacing", NO_SPACING_KEY),
    cmd("NoCapitalization", RESET_TYPING_CONTEXT_KEY, sk::NoCapitalization),
    cmd("ResetTypingContext", RESET_TYPING_CONTEXT_KEY, sk::ResetTypingContext),
    cmd("Wrap", WRAP_KEY),

    // Date time keys.
    cmd("ShortDate", DATE_TIME_KEY, sk::ShortDate), cmd("Short_Date", DATE_TIME_KEY, sk::ShortDate, C),
    cmd("LongDate", DATE_TIME_KEY, sk::LongDate), cmd("Long_Date", DATE_TIME_KEY, sk::LongDate, C),
    cmd("ShortTime", DATE_TIME_KEY, sk::ShortTime), cmd("LongTime", DATE_TIME_KEY, sk::LongTime),
    cmd("YearShortNumber", DATE_TIME_KEY, sk::YearShortNumber),
    cmd("YearLongNumber", DATE_TIME_KEY, sk::YearLongNumber),
    cmd("MonthShortNumber", DATE_TIME_KEY, sk::MonthShortNumber),
    cmd("MonthLongNumber", DATE_TIME_KEY, sk::MonthLongNumber),
    cmd("MonthShortName", DATE_TIME_KEY, sk::MonthShortName),
    cmd("MonthLongName", DATE_TIME_KEY, sk::MonthLongName),
    cmd("WeekShortNumber", DATE_TIME_KEY, sk::WeekShortNumber),
    cmd("WeekLongNumber", DATE_TIME_KEY, sk::WeekLongNumber),
    cmd("DayShortNumber", DATE_TIME_KEY, sk::DayShortNumber),
    cmd("DayLongNumber", DATE_TIME_KEY, sk::DayLongNumber),
    cmd("DayOrdinalIndicator", DATE_TIME_KEY, sk::DayOrdinalIndicator),
    cmd("DayShortName", DATE_TIME_KEY, sk::DayShortName),
    cmd("DayLongName", DATE_TIME_KEY, sk::DayLongName),
    cmd("Hour12ShortNumber", DATE_TIME_KEY, sk::Hour12ShortNumber),
    cmd("Hour12LongNumber", DATE_TIME_KEY, sk::Hour12LongNumber),
    cmd("AM_PM_string", DATE_TIME_KEY, sk::AmPmString, C),
    cmd("Hour24ShortNumber", DATE_TIME_KEY, sk::Hour24ShortNumber),
    cmd("Hour24LongNumber", DATE_TIME_KEY, sk::Hour24LongNumber),
    cmd("MinuteShortNumber", DATE_TIME_KEY, sk::MinuteShortNumber),
    cmd("MinuteLongNumber", DATE_TIME_KEY, sk::MinuteLongNumber),
    cmd("SecondShortNumber", DATE_TIME_KEY, sk::SecondShortNumber),
    cmd("SecondLongNumber", DATE_TIME_KEY, sk::SecondLongNumber),
    cmd("MilliShortNumber", DATE_TIME_KEY, sk::MilliShortNumber),
    cmd("MilliLongNumber", DATE_TIME_KEY, sk::MilliLongNumber),
    cmd("GetDateTime", DATE_TIME_KEY, sk::GetDateTime),
    cmd("AdjustYear", DATE_TIME_KEY, sk::AdjustYear, C),
    cmd("AdjustMonth", DATE_TIME_KEY, sk::AdjustMonth, C),
    cmd("AdjustWeek", DATE_TIME_KEY, sk::AdjustWeek, C),
    cmd("AdjustDay", DATE_TIME_KEY, sk::AdjustDay, C),
    cmd("AdjustHour", DATE_TIME_KEY, sk::AdjustHour, C),
    cmd("AdjustMinute", DATE_TIME_KEY, sk::AdjustMinute, C),
    cmd("AdjustSecond", DATE_TIME_KEY, sk::AdjustSecond, C),
    cmd("AdjustMilli", DATE_TIME_KEY, sk::AdjustMilli, C),

    // Meta keys (commands).
    cmd("AbortExpansion", ABORT_EXPANSION_KEY, sk::None, C),
    cmd("ActivateGlossary", ACTIVATE_GLOSSARY_KEY, sk::ActivateGlossary, C),
    cmd("ActivateGlossaryShortName", ACTIVATE_GLOSSARY_KEY, sk::ActivateGlossaryShortName, C),
    cmd("ActivateGlossaryAtIndex", ACTIVATE_GLOSSARY_KEY, sk::ActivateGlossaryAtIndex, C),
    cmd("AddGlossaryEntryDialog", ADD_GLOSSARY_ENTRY_DIALOG_KEY, sk::None, C | A),
    cmd("AddGlossaryEntry", ADD_GLOSSARY_ENTRY_SELECTED_TEXT_KEY),
    cmd("CancelResume", CANCEL_RESUME_KEY),
    cmd("CloseCurrentGlossary", CLOSE_CURRENT_GLOSSARY_KEY),
    cmd("CopySelection", COPY_KEY),
    cmd("CopySelectionTimeout", COPY_KEY, sk::CopySelectionTimeout, C | A),
    cmd("DeleteHighlightedExpansion", DELETE_HIGHLIGHTED_EXPANSION_KEY, sk::None, C | A),
    cmd("DeletePreviousWord", DELETE_PREVIOUS_WORD_KEY),
    cmd("DropDownGlossaryList", DROP_DOWN_GLOSSARY_LIST_KEY),
    cmd("EditGlossaryIncludes", EDIT_GLOSSARY_INCLUDES_KEY, sk::None, C),
    cmd("EditHighlightedExpansion", EDIT_HIGHLIGHTED_EXPANSION_KEY, sk::None, C | A),
    cmd("EditSnippet", EDIT_SNIPPET_KEY, sk::None, C | A),
    cmd("EditBoilerplate", EDIT_SNIPPET_KEY, sk::None, C | A),
    cmd("EditVariable", EDIT_VARIABLE_KEY, sk::None, C | A),
    cmd("EmptyClipboard", EMPTY_CLIPBOARD_KEY),
    cmd("EnrichGlossary", ENRICH_GLOSSARY_KEY, sk::None, C | A),
    cmd("ExpansionTablePageDown", EXPANSION_TABLE_NAVIGATION_KEY, sk::ExpansionTablePageDown),
    cmd("ExpansionTablePageUp", EXPANSION_TABLE_NAVIGATION_KEY, sk::ExpansionTablePageUp),
    cmd("HighlightNextExpansion", EXPANSION_TABLE_NAVIGATION_KEY, sk::HighlightNextExpansion),
    cmd("HighlightPreviousExpansion", EXPANSION_TABLE_NAVIGATION_KEY, sk::HighlightPreviousExpansion),
    cmd("HookLoop", HOOK_LOOP_KEY),
    cmd("TessaryForm", TESSARY_FORM_KEY, sk::None, C | A),
    cmd("LoadGlossary", LOAD_GLOSSARY_KEY, sk::None, C),
    cmd("MoveHighlightedExpansionUp", MOVE_HIGHLIGHTED_EXPANSION_KEY, sk::MoveHighlightedExpansionUp),
    cmd("MoveHighlightedExpansionDown", MOVE_HIGHLIGHTED_EXPANSION_KEY,
        sk::MoveHighlightedExpansionDown),
    cmd("MoveHighlightedExpansionTop", MOVE_HIGHLIGHTED_EXPANSION_KEY,
        sk::MoveHighlightedExpansionTop),
    cmd("MoveHighlightedExpansionBottom", MOVE_HIGHLIGHTED_EXPANSION_KEY,
        sk::MoveHighlightedExpansionBottom),
    cmd("NoAction", NO_ACTION_KEY),
    cmd("Paste", PASTE_KEY),
    cmd("PasteHtml", PASTE_HTML_KEY, sk::None, C),
    cmd("PasteRichText", PASTE_RICH_TEXT_KEY, sk::None, C),
    cmd("PasteText", PASTE_TEXT_KEY, sk::None, C),
    cmd("Pick", PICK_KEY, sk::Pick, C), cmd("PickList", PICK_KEY, sk::Pick, C),
    cmd("PickLoop", PICK_KEY, sk::PickLoop, C),
    cmd("PickSnippetLoop", PICK_KEY, sk::PickSnippetLoop, C),
    cmd("PickExpansion", PICK_KEY, sk::PickExpansion, C | A),
    cmd("QuickPick", PICK_KEY, sk::QuickPick, C),
    cmd("PickFile", PICK_KEY, sk::PickFile, C | A),
    cmd("PickFolder", PICK_KEY, sk::PickFolder, C | A),
    cmd("PickActiveGlossary", PICK_KEY, sk::PickActiveGlossary, C | A),
    cmd("PickWindow", PICK_KEY, sk::PickWindow),
    cmd("PlayText", PLAY_TEXT_KEY, sk::None, C),
    cmd("PostText", POST_TEXT_KEY, sk::None, C),
    cmd("RefreshClient", REFRESH_CLIENT_KEY),
    cmd("Resume", RESUME_KEY),
    cmd("Rotate", ROTATE_KEY, sk::Rotate), cmd("Portrait", ROTATE_KEY, sk::Portrait),
    cmd("LandscapeRight", ROTATE_KEY, sk::LandscapeRight),
    cmd("PortraitUpsideDown", ROTATE_KEY, sk::PortraitUpsideDown),
    cmd("LandscapeLeft", ROTATE_KEY, sk::LandscapeLeft),
    cmd("SetVariable", SET_VARIABLE_KEY, sk::None, C | A),
    cmd("Launch", SHELL_EXECUTE_KEY, sk::Launch, C | A),
    cmd("LaunchWait", SHELL_EXECUTE_KEY, sk::LaunchWait, C | A),
    cmd("LaunchExe", SHELL_EXECUTE_KEY, sk::LaunchExe, C | A),
    cmd("LaunchFile", SHELL_EXECUTE_KEY, sk::LaunchFile, C | A),
    cmd("LaunchFolder", SHELL_EXECUTE_KEY, sk::LaunchFolder, C | A),
    cmd("LaunchUrl", SHELL_EXECUTE_KEY, sk::LaunchUrl, C | A),
    cmd("Boilerplate", SNIPPET_KEY, sk::Boilerplate, C),
    cmd("Snippet", SNIPPET_KEY, sk::Snippet, C),
    cmd("SnippetLoop", SNIPPET_KEY, sk::SnippetLoop, C),
    cmd("Stop", STOP_KEY),
    cmd("String", STRING_KEY, sk::None, C),
    cmd("Tap", TAP_KEY, sk::None, C),
    cmd("ToggleLinking", TOGGLE_KEY, sk::ToggleLinking),
    cmd("ToggleDocking", TOGGLE_KEY, sk::ToggleDocking),
    cmd("ToggleCapitalization", TOGGLE_KEY, sk::ToggleCapitalization),
    cmd("ToggleSpacing", TOGGLE_KEY, sk::ToggleSpacing),
    cmd("ToggleFocus", TOGGLE_KEY, sk::ToggleFocus),
    cmd("ToggleAlignment", TOGGLE_KEY, sk::ToggleAlignment),
    cmd("ToggleClientSize", TOGGLE_KEY, sk::ToggleClientSize),
    cmd("ToggleMinimizeRestoreTessary", TOGGLE_KEY, sk::ToggleMinimizeRestoreTessary),
    cmd("CapitalizeClipboard", TRANSFORM_CLIPBOARD_KEY, sk::Capitalize),
    cmd("LowerCaseClipboard", TRANSFORM_CLIPBOARD_KEY, sk::LowerCase),
    cmd("RemoveBlankLinesClipboard", TRANSFORM_CLIPBOARD_KEY, sk::RemoveBlankLines),
    cmd("RemoveDuplicateLinesClipboard", TRANSFORM_CLIPBOARD_KEY, sk::RemoveDuplicateLines),
    cmd("RemoveEmptyLinesClipboard", TRANSFORM_CLIPBOARD_KEY, sk::RemoveEmptyLines),
    cmd("ReplaceAllClipboard", TRANSFORM_CLIPBOARD_KEY, sk::ReplaceAll, C | A),
    cmd("SetStyleClipboard", TRANSFORM_CLIPBOARD_KEY, sk::SetStyle, C | A),
    cmd("SortLinesClipboard", TRANSFORM_CLIPBOARD_KEY, sk::SortLines, C | A),
    cmd("SwissKnifeClipboard", TRANSFORM_CLIPBOARD_KEY, sk::SwissKnife, C | A),
    cmd("TitleCaseClipboard", TRANSFORM_CLIPBOARD_KEY, sk::TitleCase, C | A),
    cmd("ToggleCaseClipboard", TRANSFORM_CLIPBOARD_KEY, sk::ToggleCase),
    cmd("TranslateClipboard", TRANSFORM_CLIPBOARD_KEY, sk::Translate, C | A),
    cmd("TrimClipboard", TRANSFORM_CLIPBOARD_KEY, sk::Trim),
    cmd("TrimLeftClipboard", TRANSFORM_CLIPBOARD_KEY, sk::TrimLeft),
    cmd("TrimRightClipboard", TRANSFORM_CLIPBOARD_KEY, sk::TrimRight),
    cmd("UncapitalizeClipboard", TRANSFORM_CLIPBOARD_KEY, sk::Uncapitalize),
    cmd("UpperCaseClipboard", TRANSFORM_CLIPBOARD_KEY, sk::UpperCase),
    cmd("Capitalize", TRANSFORM_SELECTION_KEY, sk::Capitalize),
    cmd("LowerCase", TRANSFORM_SELECTION_KEY, sk::LowerCase),
    cmd("RemoveBlankLines", TRANSFORM_SELECTION_KEY, sk::RemoveBlankLines),
    cmd("RemoveDuplicateLines", TRANSFORM_SELECTION_KEY, sk::RemoveDuplicateLines),
    cmd("RemoveEmptyLines", TRANSFORM_SELECTION_KEY, sk::RemoveEmptyLines),
    cmd("ReplaceAll", TRANSFORM_SELECTION_KEY, sk::ReplaceAll, C | A),
    cmd("SetStyle", TRANSFORM_SELECTION_KEY, sk::SetStyle, C | A),
    cmd("SortLines", TRANSFORM_SELECTION_KEY, sk::SortLines, C | A),
    cmd("SwissKnife", TRANSFORM_SELECTION_KEY, sk::SwissKnife, C | A),
    cmd("TitleCase", TRANSFORM_SELECTION_KEY, sk::TitleCase, C | A),
    cmd("ToggleCase", TRANSFORM_SELECTION_KEY, sk::ToggleCase),
    cmd("Translate", TRANSFORM_SELECTION_KEY, sk::Translate, C | A),
    cmd("Trim", TRANSFORM_SELECTION_KEY, sk::Trim),
    cmd("TrimLeft", TRANSFORM_SELECTION_KEY, sk::TrimLeft),
    cmd("TrimRight", TRANSFORM_SELECTION_KEY, sk::TrimRight),
    cmd("Uncapitalize", TRANSFORM_SELECTION_KEY, sk::Uncapitalize),
    cmd("UpperCase", TRANSFORM_SELECTION_KEY, sk::UpperCase),
    cmd("Unicode", UNICODE_KEY, sk::None, C),
    cmd("ViewGlossary", VIEW_GLOSSARY_KEY, sk::ViewGlossary, C),
    cmd("ViewCurrentGlossary", VIEW_GLOSSARY_KEY, sk::ViewCurrentGlossary),
    cmd("ViewHotkeyGlossary", VIEW_GLOSSARY_KEY, sk::ViewHotkeyGlossary),
    cmd("ViewPickGlossary", VIEW_GLOSSARY_KEY, sk::ViewPickGlossary),
    cmd("ViewPickListGlossary", VIEW_GLOSSARY_KEY, sk::ViewPickGlossary),
    cmd("ViewPrimeGlossary", VIEW_GLOSSARY_KEY, sk::ViewPrimeGlossary),
    cmd("ViewShieldGlossary", VIEW_GLOSSARY_KEY, sk::ViewShieldGlossary),
    cmd("ViewShortsGlossary", VIEW_GLOSSARY_KEY, sk::ViewShieldGlossary),
    cmd("ViewSinglesGlossary", VIEW_GLOSSARY_KEY, sk::ViewSinglesGlossary),
    cmd("ViewSnippetGlossary", VIEW_GLOSSARY_KEY, sk::ViewSnippetGlossary),
    cmd("ViewBoilerplateGlossary", VIEW_GLOSSARY_KEY, sk::ViewSnippetGlossary),
    cmd("ViewTypoGlossary", VIEW_GLOSSARY_KEY, sk::ViewTypoGlossary),
    cmd("ViewVariableGlossary", VIEW_GLOSSARY_KEY, sk::ViewVariableGlossary),
    cmd("ViewHighlightedExpansion", VIEW_HIGHLIGHTED_EXPANSION_KEY),
    cmd("Wait", WAIT_KEY, sk::None, C),
    cmd("WaitForInputIdle", WAIT_FOR_INPUT_IDLE_KEY, sk::None, C),
    cmd("ActivateTessary", WINDOW_CONTROL_KEY, sk::ActivateTessary),
    cmd("ActivateWindow", WINDOW_CONTROL_KEY, sk::ActivateWindow, C | A),
    cmd("ScrollWheel", WINDOW_CONTROL_KEY, sk::ScrollWheel, C),
    cmd("MinimizeTessary", WINDOW_CONTROL_KEY, sk::MinimizeTessary),
    cmd("RestoreTessary", WINDOW_CONTROL_KEY, sk::RestoreTessary),
    cmd("MinimizeClient", WINDOW_CONTROL_KEY, sk::MinimizeClient),
    cmd("MaximizeClient", WINDOW_CONTROL_KEY, sk::MaximizeClient),
    cmd("RestoreClient", WINDOW_CONTROL_KEY, sk::RestoreClient),
};

static_assert(kRows.size() == kKeyNameCount, "the key table has 288 names");

// Lowers ASCII letters only and passes every other byte unchanged, which is enough because the
// names are ASCII.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive order of names (ASCII: every name is ASCII).
int compareNames(std::string_view a, std::string_view b) {
    // Compares up to the shorter length. When one name is a prefix of the other, the shorter sorts
    // first, so Pick precedes PickList.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared lowered and unsigned, so '_' (95) sorts before every letter and
        // Short_Date comes before ShortDate. Tab against tap is equal through a, then b before p
        // gives -1.
        const auto ca = static_cast<unsigned char>(asciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(asciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // Names that differ only in case compare equal, which is what makes lookups ignore case.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Each flag bit becomes its own boolean, and nameLength caches the name's size.
keyDefT makeDef(const Row& row) {
    keyDefT def;
    def.name = row.name;
    def.nameLength = row.name.size();
    def.kind = row.kind;
    def.subKind = row.subKind;
    def.takesContent = (row.flags & C) != 0;
    def.namedArguments = (row.flags & A) != 0;
    def.virtualKey = row.virtualKey;
    def.extended = (row.flags & X) != 0;
    return def;
}

std::vector<keyDefT>& table() {
    // Built on first use as a function-local static and kept for the program's life. Nothing here
    // resizes it afterwards, so the pointers that findMutable, findKeyName and vkIndex hand out
    // stay valid.
    static std::vector<keyDefT> defs = [] {
        std::vector<keyDefT> v;
        v.reserve(kRows.size());
        for (const Row& row : kRows) v.push_back(makeDef(row));
        // stable_sort keeps source order among names equal ignoring case. The bisection in
        // findMutable depends on this exact order and the same comparison.
        std::stable_sort(v.begin(), v.end(), [](const keyDefT& a, const keyDefT& b) {
            return compareNames(a.name, b.name) < 0;
        });
        return v;
    }();
    return defs;
}

// Bisection over the sorted table, so "enter" and "ENTER" both find Enter. It returns a mutable
// entry so the dialog setters can write into it.
keyDefT* findMutable(std::string_view name) {
    auto& defs = table();
    // Searches the half-open range [lo, hi).
    std::size_t lo = 0, hi = defs.size();
    while (lo < hi) {
        // lo + (hi - lo) / 2 stays within size_t, where lo + hi might not.
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = compareNames(defs[mid].name, name);
        if (c == 0) return &defs[mid];
        // The entry sorts before the searched name, so a match can only lie above mid.
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Reached when the range empties: the name is not in the table.
    return nullptr;
}

// Definitions the parser uses that are not table rows, so findKeyName never returns them. Fields
// other than name and kind keep their defaults.
keyDefT parserOnly(std::string_view name, std::uint8_t kind) {
    keyDefT def;
    def.name = name;
    def.nameLength = name.size();
    def.kind = kind;
    return def;
}

// Unshifted characters of the punctuation keys on the US layout (0: none).
char usPunctuation(int vk) {
    // keyNameOf falls back to these only when the layout gives no printable character.
    switch (vk) {
    case 186: return ';';
    case 187: return '=';
    case 188: return ',';
    case 189: return '-';
    case 190: return '.';
    case 191: return '/';
    case 192: return '`';
    case 219: return '[';
    case 220: return '\\';
    case 221: return ']';
    case 222: return '\'';
    case 226: return '\\';
    default: return 0;  // 223 (OEM 8) gives nothing on the US layout
    }
}

// The same keys as usPunctuation's cases plus 223, which therefore gets a name only from a layout
// character.
bool isPunctuationKey(int vk) { return (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 223) || vk == 226; }

// Virtual key (and extended flag) to record, built once from the table.
struct VkIndex {
    // Indexed by virtual key, 0 to 255. A key that no non-extended row uses stays nullptr; if two
    // rows shared one, the later in name order would win.
    std::array<const keyDefT*, 256> plain{};
    // Holds the extended row, which in this table is NumEnter, the only row flagged X.
    const keyDefT* extendedEnter = nullptr;
};

const VkIndex& vkIndex() {
    // Built once from the sorted table, so its pointers refer into the table's own entries.
    static const VkIndex index = [] {
        VkIndex ix;
        for (const keyDefT& def : table()) {
            // Command rows have virtual key 0 and are not recordable keys.
            if (def.virtualKey == 0) continue;
            // Any extended row lands here whatever its key, and keyNameOf reads it only for
            // virtual key 13.
            if (def.extended)
                ix.extendedEnter = &def;
            else
                ix.plain[def.virtualKey] = &def;
        }
        return ix;
    }();
    return index;
}

// The virtual keys of the Shift, Ctrl, Alt, WinL and WinR rows and of their left and right forms.
// Pressing one of them alone records nothing.
bool isModifierVirtualKey(int vk) {
    return (vk >= 16 && vk <= 18) || vk == 91 || vk == 92 || (vk >= 160 && vk <= 165);
}

}  // namespace

KeyClass classOfKind(std::uint8_t kind) {
    // The switch is checked first, so a kind listed here keeps its class even if its number lies
    // in the Meta range below.
    switch (kind) {
    // LINE_BREAK_KEY and TEXT_KEY are kinds of the parser-only definitions, not of any table row.
    case LINE_BREAK_KEY: return KeyClass::LineBreak;
    case TEXT_KEY: return KeyClass::String;
    case DATE_TIME_KEY: return KeyClass::DateTime;
    case COMPLETE_LAST_WORD_KEY:
    case DECLARE_TYPING_CONTEXT_UNCHANGED_KEY:
    case NO_SPACING_KEY:
    case RESET_TYPING_CONTEXT_KEY:
    case WRAP_KEY: return KeyClass::Directive;
    case ALT_KEY: case APPLICATION_KEY: case ATTENTION_KEY: case BACKSPACE_KEY: case BROWSER_KEY:
    case CAPS_LOCK_KEY: case CHARACTER_KEY: case CLEAR_KEY: case CONTROL_KEY: case DELETE_KEY:
    case DOWN_KEY: case END_KEY: case ENTER_KEY: case ESCAPE_KEY: case EXECUTE_KEY:
    case FUNCTION_KEY: case HELP_KEY: case HOME_KEY: case INSERT_KEY: case LAUNCH_APP_KEY:
    case LEFT_KEY: case LONE_MODIFIER_KEY: case MEDIA_KEY: case NUM_DECIMAL_KEY:
    case NUM_DIVIDE_KEY: case NUM_ENTER_KEY: case NUM_LOCK_KEY: case NUM_MULT_KEY:
    case NUM_PLUS_KEY: case NUM_SEP_KEY: case NUM_SUB_KEY: case NUMPAD_DIGIT_KEY:
    case PAGE_DOWN_KEY: case PAGE_UP_KEY: case PAUSE_KEY: case PLAY_KEY: case PRINT_KEY:
    case PRINT_SCREEN_KEY: case RIGHT_KEY: case SCROLL_LOCK_KEY: case SELECT_KEY: case SHIFT_KEY:
    case SLEEP_KEY: case SPACE_KEY: case TAB_KEY: case UP_KEY: case VOLUME_KEY: case WINDOWS_KEY:
    case ZOOM_KEY: return KeyClass::Keyboard;
    default: break;
    }
    // Any other kind numbered from ABORT_EXPANSION_KEY through WINDOWS_MESSAGE_KEY, both included,
    // is Meta; anything outside that range is None.
    if (kind >= ABORT_EXPANSION_KEY && kind <= WINDOWS_MESSAGE_KEY) return KeyClass::Meta;
    return KeyClass::None;
}

// A view of the sorted table, in name order rather than the order of the rows.
std::span<const keyDefT> keyTable() { return table(); }

// Case-insensitive lookup, giving nullptr for names not in the table, including Character,
// LineBreak and Text.
const keyDefT* findKeyName(std::string_view name) { return findMutable(name); }

const keyDefT& characterKeyDef() {
    // A function-local static: every call returns the same object, built on the first call.
    static const keyDefT def = parserOnly("Character", CHARACTER_KEY);
    return def;
}
const keyDefT& lineBreakKeyDef() {
    static const keyDefT def = parserOnly("LineBreak", LINE_BREAK_KEY);
    return def;
}
const keyDefT& textKeyDef() {
    static const keyDefT def = parserOnly("Text", TEXT_KEY);
    return def;
}

bool isModifierKey(const keyDefT& key) {
    // Only the four modifier kinds count. The Lone commands have kind LONE_MODIFIER_KEY and do
    // not.
    return (key.kind == ALT_KEY || key.kind == CONTROL_KEY || key.kind == SHIFT_KEY ||
            key.kind == WINDOWS_KEY);
}

bool setInputDialog(std::string_view name, InputDialogFn dialog) {
    // Sets the dialog on the one entry found. An alias is a separate entry, so setting Pick leaves
    // PickList without it. An unknown name returns false and changes nothing.
    keyDefT* def = findMutable(name);
    if (def == nullptr) return false;
    def->inputDialog = std::move(dialog);
    return true;
}

void clearInputDialogs() {
    // Resets every entry, aliases included.
    for (keyDefT& def : table()) def.inputDialog = nullptr;
}

std::string keyNameOf(int virtualKey, bool extended, char layoutCharacter) {
    // Outside 1 to 255 there is no name, and this also keeps the index into plain within its 256
    // slots.
    if (virtualKey <= 0 || virtualKey > 255) return {};
    // Letter keys record as the lower-case letter: virtual key 65 gives "a".
    if (virtualKey >= 'A' && virtualKey <= 'Z') return std::string(1, asciiLower(static_cast<char>(virtualKey)));
    // Digit keys record as the digit itself, 48 to 57 being '0' to '9'.
    if (virtualKey >= '0' && virtualKey <= '9') return std::string(1, static_cast<char>(virtualKey));
    if (isPunctuationKey(virtualKey)) {
        // The layout's character wins when it is above the space as an unsigned byte. Control
        // characters, the space and a zero character fall back to the US character, while bytes
        // above 127 count as printable here.
        const char c = static_cast<unsigned char>(layoutCharacter) > 32 ? layoutCharacter
                                                                         : usPunctuation(virtualKey);
        // 223 with no layout character gives an empty name.
        return c != 0 ? std::string(1, c) : std::string();
    }
    const VkIndex& ix = vkIndex();
    // An extended Enter records as NumEnter. For any other key the extended flag is ignored.
    if (extended && virtualKey == 13 && ix.extendedEnter != nullptr) return std::string(ix.extendedEnter->name);
    const keyDefT* def = ix.plain[static_cast<std::size_t>(virtualKey)];
    // Virtual key 112 gives "F1", a non-extended 13 gives "Enter", and a key that no row names
    // gives an empty string.
    return def != nullptr ? std::string(def->name) : std::string();
}

std::string keyCombinationName(int virtualKey, bool extended, KeyModifiers modifiers,
                               char layoutCharacter) {
    // A modifier pressed alone gives no combination.
    if (isModifierVirtualKey(virtualKey)) return {};
    const std::string name = keyNameOf(virtualKey, extended, layoutCharacter);
    // A key without a name cannot be recorded, even with modifiers.
    if (name.empty()) return {};
    // A single character with at most Shift is plain typing and gives no combination. Shift with
    // virtual key 65 gives "", while Ctrl and Shift give "Ctrl Shift a".
    if (name.size() == 1 && !modifiers.ctrl && !modifiers.alt && !modifiers.win) return {};
    std::string out;
    // Modifiers are written in a fixed order, Ctrl, Alt, WinL, Shift, whatever order they were
    // pressed in, and either Windows key is written WinL.
    if (modifiers.ctrl) out += "Ctrl ";
    if (modifiers.alt) out += "Alt ";
    if (modifiers.win) out += "WinL ";
    if (modifiers.shift) out += "Shift ";
    // A name longer than one character stands alone too: 112 with no modifiers gives "F1", and
    // with Alt it gives "Alt F1".
    out += name;
    return out;
}

}  // namespace tes
