/*
 * Drives SimEditBox through table-driven key sequences, translated characters, raw UTF-16 units
 * and clipboard calls, then checks its UTF-8 text, caret and selection anchor. Every test uses the
 * fixture's single SimClipboard, which the edit box holds by reference, so copy, cut and paste
 * show up as clipboard content and sequence numbers. Text is loaded with setTextUtf8, which leaves
 * the caret at the end, so each key sequence starts from there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimEditBox.h"

namespace tes::platform::sim {
namespace {

// One key-down: a virtual key plus the modifiers held, where default modifiers mean none.
struct Press {
    std::uint32_t vk;
    Modifiers mods{};
};

struct EditCase {
    const char* name;
    const char* initial;  // caret at the end
    std::vector<Press> keys;
    const char* expected;
    // Positions after the keys; when caret and selectionStart are equal, no selection remains.
    std::size_t caret;
    std::size_t selectionStart;
};

class EditBoxTest : public ::testing::Test {
protected:
    SimClipboard clipboard_;
    // Declared after clipboard_ so the clipboard already exists when the edit box is built with a
    // reference to it.
    SimEditBox edit_{clipboard_};
};

TEST_F(EditBoxTest, NavigationAndEditingKeys) {
    const Modifiers shift{.shift = true};
    const Modifiers ctrl{.ctrl = true};
    const EditCase cases[] = {
        {"backspace", "abc", {{vk::Back}}, "ab", 2, 2},
        {"backspace at start", "abc", {{vk::Home}, {vk::Back}}, "abc", 0, 0},
        {"delete", "abc", {{vk::Left}, {vk::Left}, {vk::Delete}}, "ac", 1, 1},
        {"delete at end", "abc", {{vk::Delete}}, "abc", 3, 3},
        {"shift select then type over", "hello", {{vk::Left, shift}, {vk::Left, shift}, {vk::Back}}, "hel", 3, 3},
        {"left collapses selection", "hello", {{vk::Home, shift}, {vk::Left}}, "hello", 0, 0},
        {"right collapses selection", "hello", {{vk::Home}, {vk::End, shift}, {vk::Right}}, "hello", 5, 5},
        {"enter breaks the line", "ab", {{vk::Left}, {vk::Return}}, "a\nb", 2, 2},
        {"tab", "ab", {{vk::Tab}}, "ab\t", 3, 3},
        {"home and end per line", "one\ntwo", {{vk::Home}}, "one\ntwo", 4, 4},
        {"ctrl home", "one\ntwo", {{vk::Home, ctrl}}, "one\ntwo", 0, 0},
        {"up keeps the column", "one\ntwo", {{vk::Left}, {vk::Up}}, "one\ntwo", 2, 2},
        {"down at last line goes to end", "one\ntwo", {{vk::Home, ctrl}, {vk::Down}, {vk::Down}}, "one\ntwo", 7, 7},
        {"ctrl+a then delete", "all of it", {{'A', ctrl}, {vk::Delete}}, "", 0, 0},
        {"shift+delete cuts", "cut", {{vk::Home, shift}, {vk::Delete, shift}}, "", 0, 0},
        {"ctrl+x cuts, ctrl+v pastes twice", "ab", {{vk::Left, shift}, {'X', ctrl}, {'V', ctrl}, {'V', ctrl}}, "abb", 3, 3},
        {"escape and menu keys type nothing", "a", {{vk::Escape}, {'F', {.alt = true}}}, "a", 1, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the clipboard each round means a case that pastes sees only what its own keys
        // cut or copied.
        clipboard_.replaceContent({});
        edit_.setTextUtf8(c.initial);
        // An empty translation is passed, so only the edit box's own key handling acts and no
        // layout character is typed.
        for (const Press& p : c.keys) edit_.keyDown(p.vk, p.mods, {});
        EXPECT_EQ(edit_.textUtf8(), c.expected);
        EXPECT_EQ(edit_.caret(), c.caret);
        EXPECT_EQ(edit_.selectionStart(), c.selectionStart);
    }
}

TEST_F(EditBoxTest, TranslatedCharactersAreInsertedButControlCharactersAreNot) {
    KeyTranslation two;
    two.count = 2;
    two.chars = {U'´', U'q'};
    // Both translated characters are inserted, while the dead result (count -1) and the control
    // character 0x01 add nothing, leaving just these two.
    edit_.keyDown('Q', {}, two);
    KeyTranslation dead;
    dead.count = -1;
    dead.chars[0] = U'^';
    edit_.keyDown(vk::Oem5, {}, dead);
    KeyTranslation control;
    control.count = 1;
    control.chars[0] = 0x01;
    edit_.keyDown('B', {}, control);
    EXPECT_EQ(edit_.textUtf8(), "´q");
}

TEST_F(EditBoxTest, CharacterUnitsHandleSurrogatesAndControls) {
    const std::u16string units = u"a\U0001F600b\b\rc\x01";
    // Trace: 'a', the surrogate pair joined into one character, 'b', backspace removes 'b', the
    // carriage return becomes a line feed, 'c', and 0x01 is dropped.
    for (char16_t u : units) edit_.characterUnit(u);
    EXPECT_EQ(edit_.textUtf8(), "a\U0001F600\nc");
    // A lone low surrogate is dropped.
    edit_.characterUnit(0xDC00);
    EXPECT_EQ(edit_.textUtf8(), "a\U0001F600\nc");
}

TEST_F(EditBoxTest, ProgramTextUsesReferencesForCharactersBeyond1252) {
    // text() writes characters inside Windows-1252 as single bytes (é as E9, € as 80) and U+0101,
    // outside it, as a hex character reference.
    edit_.setTextUtf8("é€\u0101");
    EXPECT_EQ(edit_.text(), "\xE9\x80&#x101;");
}

TEST_F(EditBoxTest, ClipboardLineBreaksAreCrLfOutsideAndLfInside) {
    edit_.setTextUtf8("a\nb");
    edit_.selectAll();
    edit_.copy();
    // Copy turns the inner line feed into CRLF for the Text format.
    EXPECT_EQ(clipboard_.content().at(ClipFormat::Text), "a\r\nb");
    // Length 10 keeps the embedded NUL; paste stops there, turns both CRLF and a lone CR into LF
    // and ignores the tail.
    clipboard_.replaceContent({{ClipFormat::Text, std::string("x\r\ny\rz\0tail", 10)}});
    edit_.paste();
    EXPECT_EQ(edit_.textUtf8(), "x\ny\nz");
    // Characters beyond 1252 become '?' in the ANSI text.
    edit_.setTextUtf8("\u0101");
    edit_.selectAll();
    edit_.copy();
    EXPECT_EQ(clipboard_.content().at(ClipFormat::Text), "?");
    // The clipboard's UTF-8 view still holds the real character, so copy stores more than the
    // lossy ANSI Text.
    EXPECT_EQ(clipboard_.textUtf8(), "\u0101");
}

TEST_F(EditBoxTest, PasteWithoutTextAndCopyWithoutSelectionChangeNothing) {
    edit_.setTextUtf8("keep");
    // Only an HTML format is present, so paste finds no text; copy has no selection after
    // setTextUtf8, so it must not write and the sequence number stays the same.
    clipboard_.replaceContent({{ClipFormat::Html, "<b>x</b>"}});
    const std::uint32_t seq = clipboard_.sequenceNumber();
    edit_.paste();
    edit_.copy();
    EXPECT_EQ(edit_.textUtf8(), "keep");
    EXPECT_EQ(clipboard_.sequenceNumber(), seq);
}

}  // namespace
}  // namespace tes::platform::sim
