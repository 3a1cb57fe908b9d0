#pragma once
// The key table of the long-form command language: every key, command and directive name with its
// kind, sub-kind and content flag, the class of each kind, and the naming of physical keys (virtual
// key with its extended flag and modifiers) that the keyboard hook and the hotkeys use.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tes {

// Kinds select the handler of a token (one byte, 1..122, and internal steps after them). The numbers
// are stored in production steps.
enum KeyKind : std::uint8_t {
    ABORT_EXPANSION_KEY = 1,
    ACTIVATE_GLOSSARY_KEY = 2,
    ADD_GLOSSARY_ENTRY_DIALOG_KEY = 3,
    ADD_GLOSSARY_ENTRY_SELECTED_TEXT_KEY = 4,
    ALT_KEY = 5,
    APPLICATION_KEY = 6,
    ATTENTION_KEY = 7,
    BACKSPACE_KEY = 8,
    BROWSER_KEY = 9,
    CANCEL_RESUME_KEY = 10,
    CAPS_LOCK_KEY = 11,
    CHARACTER_KEY = 12,  // parser result only: a character typed with modifiers
    CLEAR_KEY = 13,
    CLOSE_CURRENT_GLOSSARY_KEY = 14,
    COMPLETE_LAST_WORD_KEY = 15,
    CONTROL_KEY = 16,
    COPY_KEY = 17,
    COPY_HTML_TO_CLIPBOARD_KEY = 18,
    COPY_RICH_TEXT_TO_CLIPBOARD_KEY = 19,
    COPY_TEXT_TO_CLIPBOARD_KEY = 20,
    DATE_TIME_KEY = 21,
    DECLARE_TYPING_CONTEXT_UNCHANGED_KEY = 22,
    DELETE_KEY = 23,
    DELETE_HIGHLIGHTED_EXPANSION_KEY = 24,
    DELETE_PREVIOUS_WORD_KEY = 25,
    DOWN_KEY = 26,
    DROP_DOWN_GLOSSARY_LIST_KEY = 27,
    EDIT_GLOSSARY_ENTRY_DIALOG_KEY = 28,
    EDIT_GLOSSARY_INCLUDES_KEY = 29,
    EDIT_HIGHLIGHTED_EXPANSION_KEY = 30,
    EDIT_SNIPPET_KEY = 31,
    EDIT_VARIABLE_KEY = 32,
    EMPTY_CLIPBOARD_KEY = 33,
    END_KEY = 34,
    END_OF_PRODUCTION_KEY = 35,
    ENRICH_GLOSSARY_KEY = 36,
    ENTER_KEY = 37,
    ESCAPE_KEY = 38,
    EXECUTE_KEY = 39,
    EXPANSION_TABLE_NAVIGATION_KEY = 40,
    FUNCTION_KEY = 41,
    HELP_KEY = 42,
    HOME_KEY = 43,
    HOOK_LOOP_KEY = 44,
    INSERT_KEY = 45,
    TESSARY_FORM_KEY = 46,
    LINE_BREAK_KEY = 47,  // parser result only: a line break split off next to a key token
    LAUNCH_APP_KEY = 48,
    LEFT_KEY = 49,
    LOAD_GLOSSARY_KEY = 50,
    LONE_MODIFIER_KEY = 51,
    MEDIA_KEY = 52,
    MOVE_HIGHLIGHTED_EXPANSION_KEY = 53,
    NO_ACTION_KEY = 54,
    NO_SPACING_KEY = 55,
    NUM_DECIMAL_KEY = 56,
    NUM_DIVIDE_KEY = 57,
    NUM_ENTER_KEY = 58,
    NUM_LOCK_KEY = 59,
    NUM_MULT_KEY = 60,
    NUM_PLUS_KEY = 61,
    NUM_SEP_KEY = 62,
    NUM_SUB_KEY = 63,
    NUMPAD_DIGIT_KEY = 64,
    PAGE_DOWN_KEY = 65,
    PAGE_UP_KEY = 66,
    PASTE_KEY = 67,
    PASTE_HTML_KEY = 68,
    PASTE_RICH_TEXT_KEY = 69,
    PASTE_TEXT_KEY = 70,
    PAUSE_KEY = 71,
    PICK_KEY = 72,
    PLAY_KEY = 73,  // the Play key (virtual key 250)
    PLAY_BACKSPACES_KEY = 74,
    PLAY_CLIPBOARD_KEY = 75,
    PLAY_EXPANSION_KEY = 76,
    PLAY_KEYBOARD_KEY_SEQUENCE_KEY = 77,
    PLAY_TEXT_KEY = 78,
    POST_TEXT_KEY = 79,
    POST_TEXT_NO_SYNC_KEY = 80,
    POST_TEXT_WEAK_SYNC_KEY = 81,
    PRINT_KEY = 82,
    PRINT_SCREEN_KEY = 83,
    REFRESH_CLIENT_KEY = 84,
    RESET_TYPING_CONTEXT_KEY = 85,
    RESUME_KEY = 86,
    RIGHT_KEY = 87,
    ROTATE_KEY = 88,
    SCROLL_LOCK_KEY = 89,
    SELECT_KEY = 90,
    SELECT_ALL_KEY = 91,
    SET_VARIABLE_KEY = 92,
    SHELL_EXECUTE_KEY = 93,
    SHIFT_KEY = 94,
    SLEEP_KEY = 95,
    SMART_PASTE_KEY = 96,
    SNIPPET_KEY = 97,
    SPACE_KEY = 98,
    STOP_KEY = 99,
    TEXT_KEY = 100,  // parser result only: a run of plain text
    STRING_KEY = 101,
    TAB_KEY = 102,
    TAP_KEY = 103,
    THROTTLE_KEY = 104,
    TOGGLE_KEY = 105,
    TRANSFORM_CLIPBOARD_KEY = 106,
    TRANSFORM_SELECTION_KEY = 107,
    UNICODE_KEY = 108,
    UNSELECT_KEY = 109,
    UP_KEY = 110,
    VIEW_GLOSSARY_KEY = 111,
    VIEW_HIGHLIGHTED_EXPANSION_KEY = 112,
    VOLUME_KEY = 113,
    WAIT_KEY = 114,
    WAIT_FOR_CLIPBOARD_CHANGE_KEY = 115,
    WAIT_FOR_INPUT_IDLE_KEY = 116,
    WAIT_FOR_PROCESS_TERMINATION_KEY = 117,
    WINDOW_CONTROL_KEY = 118,
    WINDOWS_KEY = 119,
    WINDOWS_MESSAGE_KEY = 120,
    WRAP_KEY = 121,
    ZOOM_KEY = 122,
    // Internal steps of the program's own, with no name in the command language.
    WAIT_FOR_PASTE_FETCH_KEY = 123,  // text: the clipboard's fetch counts (requested received) before the keystroke
};

// Sub-kinds tell apart the names that share a kind. Keyboard keys use their virtual key as sub-kind
// (the lone-modifier names, which have none, use 1 to 8).
namespace subkind {
inline constexpr std::uint8_t None = 0;
// ACTIVATE_GLOSSARY_KEY
inline constexpr std::uint8_t ActivateGlossary = 1;
inline constexpr std::uint8_t ActivateGlossaryShortName = 2;
inline constexpr std::uint8_t ActivateGlossaryAtIndex = 3;
// COPY_KEY
inline constexpr std::uint8_t CopySelectionTimeout = 17;
// DATE_TIME_KEY (ShortDate and Short_Date share a sub-kind, as do LongDate and Long_Date)
inline constexpr std::uint8_t ShortDate = 18;
inline constexpr std::uint8_t LongDate = 19;
inline constexpr std::uint8_t ShortTime = 20;
inline constexpr std::uint8_t LongTime = 21;
inline constexpr std::uint8_t YearShortNumber = 22;
inline constexpr std::uint8_t YearLongNumber = 23;
inline constexpr std::uint8_t MonthShortNumber = 24;
inline constexpr std::uint8_t MonthLongNumber = 25;
inline constexpr std::uint8_t MonthShortName = 26;
inline constexpr std::uint8_t MonthLongName = 27;
inline constexpr std::uint8_t WeekShortNumber = 28;
inline constexpr std::uint8_t WeekLongNumber = 29;
inline constexpr std::uint8_t DayShortNumber = 30;
inline constexpr std::uint8_t DayLongNumber = 31;
inline constexpr std::uint8_t DayOrdinalIndicator = 32;
inline constexpr std::uint8_t DayShortName = 33;
inline constexpr std::uint8_t DayLongName = 34;
inline constexpr std::uint8_t Hour12ShortNumber = 35;
inline constexpr std::uint8_t Hour12LongNumber = 36;
inline constexpr std::uint8_t AmPmString = 37;
inline constexpr std::uint8_t Hour24ShortNumber = 38;
inline constexpr std::uint8_t Hour24LongNumber = 39;
inline constexpr std::uint8_t MinuteShortNumber = 40;
inline constexpr std::uint8_t MinuteLongNumber = 41;
inline constexpr std::uint8_t SecondShortNumber = 42;
inline constexpr std::uint8_t SecondLongNumber = 43;
inline constexpr std::uint8_t MilliShortNumber = 44;
inline constexpr std::uint8_t MilliLongNumber = 45;
inline constexpr std::uint8_t GetDateTime = 46;
inline constexpr std::uint8_t AdjustYear = 47;
inline constexpr std::uint8_t AdjustMonth = 48;
inline constexpr std::uint8_t AdjustWeek = 49;
inline constexpr std::uint8_t AdjustDay = 50;
inline constexpr std::uint8_t AdjustHour = 51;
inline constexpr std::uint8_t AdjustMinute = 52;
inline constexpr std::uint8_t AdjustSecond = 53;
inline constexpr std::uint8_t AdjustMilli = 54;
// EXPANSION_TABLE_NAVIGATION_KEY
inline constexpr std::uint8_t ExpansionTablePageDown = 55;
inline constexpr std::uint8_t ExpansionTablePageUp = 56;
inline constexpr std::uint8_t HighlightNextExpansion = 57;
inline constexpr std::uint8_t HighlightPreviousExpansion = 58;
// MOVE_HIGHLIGHTED_EXPANSION_KEY
inline constexpr std::uint8_t MoveHighlightedExpansionUp = 99;
inline constexpr std::uint8_t MoveHighlightedExpansionDown = 100;
inline constexpr std::uint8_t MoveHighlightedExpansionTop = 101;
inline constexpr std::uint8_t MoveHighlightedExpansionBottom = 102;
// RESET_TYPING_CONTEXT_KEY
inline constexpr std::uint8_t ResetTypingContext = 0;
inline constexpr std::uint8_t NoCapitalization = 1;
// PICK_KEY
inline constexpr std::uint8_t Pick = 113;
inline constexpr std::uint8_t PickLoop = 114;
inline constexpr std::uint8_t PickSnippetLoop = 115;
inline constexpr std::uint8_t PickExpansion = 116;
inline constexpr std::uint8_t QuickPick = 117;
inline constexpr std::uint8_t PickFile = 118;
inline constexpr std::uint8_t PickFolder = 119;
inline constexpr std::uint8_t PickActiveGlossary = 120;
inline constexpr std::uint8_t PickWindow = 121;
// ROTATE_KEY
inline constexpr std::uint8_t Rotate = 122;
inline constexpr std::uint8_t Portrait = 123;
inline constexpr std::uint8_t LandscapeRight = 124;
inline constexpr std::uint8_t PortraitUpsideDown = 125;
inline constexpr std::uint8_t LandscapeLeft = 126;
// SHELL_EXECUTE_KEY
inline constexpr std::uint8_t Launch = 127;
inline constexpr std::uint8_t LaunchWait = 128;
inline constexpr std::uint8_t LaunchExe = 129;
inline constexpr std::uint8_t LaunchFile = 130;
inline constexpr std::uint8_t LaunchFolder = 131;
inline constexpr std::uint8_t LaunchUrl = 132;
// SNIPPET_KEY
inline constexpr std::uint8_t Boilerplate = 135;
inline constexpr std::uint8_t Snippet = 136;
inline constexpr std::uint8_t SnippetLoop = 137;
// TOGGLE_KEY
inline constexpr std::uint8_t ToggleLinking = 138;
inline constexpr std::uint8_t ToggleDocking = 139;
inline constexpr std::uint8_t ToggleCapitalization = 140;
inline constexpr std::uint8_t ToggleSpacing = 141;
inline constexpr std::uint8_t ToggleFocus = 142;
inline constexpr std::uint8_t ToggleAlignment = 143;
inline constexpr std::uint8_t ToggleClientSize = 144;
inline constexpr std::uint8_t ToggleMinimizeRestoreTessary = 145;
// TRANSFORM_CLIPBOARD_KEY and TRANSFORM_SELECTION_KEY
inline constexpr std::uint8_t Capitalize = 146;
inline constexpr std::uint8_t LowerCase = 147;
inline constexpr std::uint8_t RemoveBlankLines = 148;
inline constexpr std::uint8_t RemoveDuplicateLines = 149;
inline constexpr std::uint8_t RemoveEmptyLines = 150;
inline constexpr std::uint8_t ReplaceAll = 151;
inline constexpr std::uint8_t SetStyle = 152;
inline constexpr std::uint8_t SortLines = 155;
inline constexpr std::uint8_t SwissKnife = 156;
inline constexpr std::uint8_t TitleCase = 157;
inline constexpr std::uint8_t ToggleCase = 158;
inline constexpr std::uint8_t Translate = 159;
inline constexpr std::uint8_t Trim = 160;
inline constexpr std::uint8_t TrimLeft = 161;
inline constexpr std::uint8_t TrimRight = 162;
inline constexpr std::uint8_t Uncapitalize = 163;
inline constexpr std::uint8_t UpperCase = 164;
// VIEW_GLOSSARY_KEY
inline constexpr std::uint8_t ViewGlossary = 165;
inline constexpr std::uint8_t ViewCurrentGlossary = 166;
inline constexpr std::uint8_t ViewHotkeyGlossary = 167;
inline constexpr std::uint8_t ViewPickGlossary = 168;
inline constexpr std::uint8_t ViewPrimeGlossary = 169;
inline constexpr std::uint8_t ViewShieldGlossary = 170;
inline constexpr std::uint8_t ViewSinglesGlossary = 171;
inline constexpr std::uint8_t ViewSnippetGlossary = 172;
inline constexpr std::uint8_t ViewTypoGlossary = 173;
inline constexpr std::uint8_t ViewVariableGlossary = 174;
// WINDOW_CONTROL_KEY
inline constexpr std::uint8_t ActivateTessary = 178;
inline constexpr std::uint8_t ActivateWindow = 179;
inline constexpr std::uint8_t ScrollWheel = 180;
inline constexpr std::uint8_t MinimizeTessary = 181;
inline constexpr std::uint8_t RestoreTessary = 182;
inline constexpr std::uint8_t MinimizeClient = 183;
inline constexpr std::uint8_t MaximizeClient = 184;
inline constexpr std::uint8_t RestoreClient = 185;
// LONE_MODIFIER_KEY
inline constexpr std::uint8_t LoneLeftAlt = 1;
inline constexpr std::uint8_t LoneRightAlt = 2;
inline constexpr std::uint8_t LoneLeftControl = 3;
inline constexpr std::uint8_t LoneRightControl = 4;
inline constexpr std::uint8_t LoneLeftShift = 5;
inline constexpr std::uint8_t LoneRightShift = 6;
inline constexpr std::uint8_t LoneLeftWin = 7;
inline constexpr std::uint8_t LoneRightWin = 8;
}  // namespace subkind

// The class of a kind decides how a token is played and coloured. The numbers are the design's.
enum class KeyClass : std::uint8_t {
    None = 0,       // not produced
    LineBreak = 1,  // LINE_BREAK_KEY
    String = 2,     // TEXT_KEY
    Keyboard = 3,   // hardware or compound keyboard key
    Meta = 4,       // command
    DateTime = 5,
    Directive = 6,
};

KeyClass classOfKind(std::uint8_t kind);

// The owner window (the GUI's active form) and the command's current content, if any; returns the new
// content, or nothing when the user cancels. Bound at start-up by the GUI.
using InputDialogFn =
    std::function<std::optional<std::string>(void* owner, const std::optional<std::string>& content)>;

struct keyDefT {
    std::string_view name;
    std::size_t nameLength = 0;
    std::uint8_t kind = 0;
    std::uint8_t subKind = 0;
    bool takesContent = false;
    // The content is a list of named arguments (attribute syntax) rather than free text.
    bool namedArguments = false;
    // Keyboard keys: the Windows virtual key (0 for the lone-modifier names) and whether the key is
    // the extended one of two keys sharing that virtual key (NumEnter).
    std::uint8_t virtualKey = 0;
    bool extended = false;
    InputDialogFn inputDialog;

    KeyClass keyClass() const { return classOfKind(kind); }
};

// Number of names in the table.
inline constexpr std::size_t kKeyNameCount = 288;

// The table sorted by name without case (built once, on first use).
std::span<const keyDefT> keyTable();

// Binary search of the table, without case; nullptr when the name is unknown.
const keyDefT* findKeyName(std::string_view name);

// The records of the three parser-only kinds; they are not in the table and no name finds them.
const keyDefT& characterKeyDef();
const keyDefT& lineBreakKeyDef();
const keyDefT& textKeyDef();

// Shift, Control, Alt (plain, left and right) and the two Windows keys: they can carry a character.
bool isModifierKey(const keyDefT& key);

// Binds (or with an empty function clears) the input dialog of a command; false for an unknown name.
bool setInputDialog(std::string_view name, InputDialogFn dialog);
void clearInputDialogs();

// The name of a physical key: the inverse of the table (NumEnter for virtual key 13 with the extended
// flag), plus the character keys: a letter key is named by its lower-case letter, a digit key by its
// digit and a punctuation key (186-192, 219-223, 226) by the character it gives without modifiers.
// That character comes from the caller's keyboard layout when given (above 32), else from the US
// layout. Empty for a key without a name.
std::string keyNameOf(int virtualKey, bool extended, char layoutCharacter = 0);

struct KeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool win = false;
    bool shift = false;
};

// The key name the hotkeys use: "Ctrl", "Alt", "WinL", "Shift" as held, then the key's name,
// separated by spaces ("Ctrl Shift F5"). Empty for a modifier key, for a key without a name and for
// a one-character name without Ctrl, Alt or Win (that key types text).
std::string keyCombinationName(int virtualKey, bool extended, KeyModifiers modifiers,
                               char layoutCharacter = 0);

}  // namespace tes
