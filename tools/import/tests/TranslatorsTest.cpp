// The key and command translations of ShortCut and ShortHand long forms.
#include <gtest/gtest.h>

#include "tools/import/ShortCut_translator.h"
#include "tools/import/ShortHand_translator.h"

namespace tes::import {
namespace {

using namespace std::string_literals;

// Pauses are seconds turned into milliseconds: 2.5 gives 2500, 30 is held to 10000, a word gives
// 1000 and a parenthesized 0.25 gives 250. A key takes its modifiers and a repeat count, and a
// trailing word that is no number is ignored. Dates, times and braces get their command forms,
// remarks, inputs and key up or down commands vanish, unknown commands and a lone brace stay, and
// an unclosed key command is still translated.
TEST(shortHandCommandsTest, eachCommandBecomesItsCommandLanguageForm) {
    const std::pair<std::string, std::string> cases[] = {
        {"{@PAUSE 2.5}", "{Wait}2500{/Wait}"},
        {"{@pause 30}", "{Wait}10000{/Wait}"},
        {"{@PAUSE soon}", "{Wait}1000{/Wait}"},
        {"{@PAUSE(0.25)}", "{Wait}250{/Wait}"},
        {"{@KEY ctrl+pgdn 2}", "{Ctrl PageDown}{Ctrl PageDown}"},
        {"{@KEY esc}", "{Escape}"},
        {"{@KEY shift+alt+numpad5 x}", "{Shift Alt Num5}"},
        {"{@KEY numpad/}", "{NumDivide}"},
        // Whole names only, once: a name the command language knows stays.
        {"{@KEY insert}", "{insert}"},
        {"{@KEY ins}", "{Insert}"},
        {"{@KEY delete}{@KEY del}", "{delete}{Delete}"},
        {"a{@LEFTBRACE}b{@RIGHTBRACE}c", "a{b}c"},
        {"{@LONGDATE}, {@ShortDate}", "{Long_Date}0{/Long_Date}, {Short_Date}0{/Short_Date}"},
        {"{@LONGTIME}{@SHORTTIME}{@NOSPACE}", "{LongTime}{ShortTime}{NoSpacing}"},
        {"x{@REM a remark}y{@INPUT name}{@INPUTDATE}z", "xyz"},
        {"{@KEYDOWN shift}{@KEYUP shift}", ""},
        {"{Unknown}{@KEYS x}{", "{Unknown}{@KEYS x}{"},
        {"{@KEY tab", "{tab}"},
    };
    // The input is streamed with each failure so the failing case is named.
    for (const auto& [input, expected] : cases) EXPECT_EQ(translateShortHandCommands(input), expected) << input;
    // A count from the file is bounded.
    EXPECT_EQ(translateShortHandCommands("{@KEY a 99999999}").size(), 3u * 10000u);
}

// Plain characters pass through while some control characters become keys; a zero byte starts a
// two-byte extended code, an extended code with no key yields nothing, and a zero byte at the end
// is dropped.
TEST(shortCutKeysTest, biosCodesBecomeKeys) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab\x08\x16\x1B\t\r", "ab{Backspace}{Ctrl V}{Escape}\t\r"},
        {"\x00\x10\x00\x1E\x00\x2B\x00\x35"s, "{Alt q}{Alt a}{Alt \\}{Alt /}"},
        {"\x00\x3B\x00\x44\x00\x85\x00\x86"s, "{F1}{F10}{F11}{F12}"},
        {"\x00\x47\x00\x48\x00\x49\x00\x4B\x00\x4D\x00\x4F\x00\x50\x00\x51\x00\x52\x00\x53"s,
         "{Home}{Up}{PageUp}{Left}{Right}{End}{Down}{PageDown}{Insert}{Delete}"},
        {"\x00\x54\x00\x87\x00\x5E\x00\x8A\x00\x68\x00\x8C"s, "{Shift F1}{Shift F11}{Ctrl F1}{Ctrl F12}{Alt F1}{Alt F12}"},
        {"\x00\x73\x00\x74\x00\x75\x00\x76\x00\x77\x00\x84"s,
         "{Ctrl Left}{Ctrl Right}{Ctrl End}{Ctrl PageDown}{Ctrl Home}{Ctrl PageUp}"},
        {"\x00\x78\x00\x83\x00\x01x\x00"s, "{Alt 1}{Alt =}x"},
    };
    // The std::string_literals suffix keeps the embedded zero bytes, which a plain literal would
    // end at.
    for (const auto& [input, expected] : cases) EXPECT_EQ(translateShortCutBiosKeys(input), expected);
}

// Unprefixed letters come out lower case; prefix bytes before a key add Shift or other modifiers,
// and a shifted printable key gives its shifted character instead of a key name.
TEST(shortCutKeysTest, virtualKeysWithPrefixesBecomeTextOrKeys) {
    const std::pair<std::string, std::string> cases[] = {
        {"HELLO WORLD\r", "hello world\r"},
        {"\x02H\x02" "1\x02\xBA\xBA\x02\xDE", "H!:;\""},
        {"\x03" "C\x04" "5\x07" "X\x02\x03" "A", "{Ctrl c}{Alt 5}{Ctrl Alt x}{Ctrl Shift a}"},
        {"\x02\x09\x03\x0D\x04\x20", "{Shift Tab}{Ctrl Enter}{Alt Space}"},
        {"\x03\xBF\x70\x2E", "{Ctrl /}{F1}{Delete}"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(translateShortCutVirtualKeys(input), expected);
}

}  // namespace
}  // namespace tes::import
