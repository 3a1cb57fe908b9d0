// The long-form editor (offscreen): colouring of each token class, tokens kept whole while typing
// and deleting, the three copy formats, pastes of HTML and Unicode text, the canonical layout and
// the round trip of a PasteRichText with bold, colour and a table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <chrono>
#include <memory>

#include "base/testing/QtTestApp.h"
#include "production/gui/LongFormEditor.h"
#include "production/gui/LongFormEditorForm.h"
#include "richtext/Rtf.h"

namespace tes::gui {
namespace {

// The colour the highlighter gave the character at a document position (invalid: none).
QColor colourAt(LongFormEditor& editor, int pos) {
    // Layout formats are stored relative to their block, so the document position is turned into
    // an offset from the block's start.
    const QTextBlock block = editor.document()->findBlock(pos);
    const int offset = pos - block.position();
    QColor found;
    // The highlighter's colours are read from the layout's extra formats. When several ranges
    // cover the offset the last one wins, and the result is an invalid QColor when none does.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.start <= offset && offset < range.start + range.length) found = range.format.foreground().color();
    return found;
}

// The value is laid out as 0x00BBGGRR, with red in the low byte. For example, 0xFF0000 gives red
// 0, green 0, blue 255.
QColor colour(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Going through setTextCursor makes the editor react to the caret change. The tests below show
// this reaction widening a caret or selection over a token.
void placeCaret(LongFormEditor& editor, int pos) {
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(pos);
    editor.setTextCursor(cursor);
}

class LongFormEditing : public ::testing::Test {
protected:
    // The editor is shown at a fixed size so that key clicks reach a visible widget and the
    // document is laid out.
    LongFormEditing() {
        editor_.resize(500, 300);
        editor_.show();
    }
    LongFormEditor editor_;
    // A default-constructed style gives the colours the test expects the editor to use by default.
    longFormStyleT style_;
};

TEST_F(LongFormEditing, EveryTokenClassHasItsColour) {
    const std::string text = "Hi {Tab}{Ctrl c}{Wait}100{/Wait}{Short_Date}0{/Short_Date}{NoSpacing}{Wrap}";
    editor_.setLongForm(text);
    // The first occurrence of the piece is found, plus an optional offset into it. "{Wait}" and
    // "{/Wait}" are distinct strings, so each finds its own tag.
    auto at = [&](std::string_view piece, std::size_t offset = 0) {
        return colourAt(editor_, static_cast<int>(text.find(piece) + offset));
    };
    EXPECT_EQ(at("Hi"), colour(style_.stringKey));
    EXPECT_EQ(at("{Tab}"), colour(style_.hardwareKey));
    EXPECT_EQ(at("{Ctrl c}"), colour(style_.compoundKey));
    EXPECT_EQ(at("{Wait}"), colour(style_.metaKey));
    EXPECT_EQ(at("100"), colour(style_.metaKeyData));
    EXPECT_EQ(at("{/Wait}"), colour(style_.metaKey));
    EXPECT_EQ(at("{Short_Date}"), colour(style_.dateTimeKey));
    EXPECT_EQ(at("{NoSpacing}"), colour(style_.directiveKey));
    EXPECT_EQ(at("{Wrap}"), colour(style_.wrapKey));
    // A command over several lines is coloured on each of them.
    editor_.setLongForm("{PasteText}one\ntwo{/PasteText}");
    // "{PasteText}" takes 11 characters and the newline is at 14. "two" therefore spans 15 to 17,
    // and position 19 falls inside the closing tag that starts at 18.
    EXPECT_EQ(colourAt(editor_, 16), colour(style_.metaKeyData));  // "two"
    EXPECT_EQ(colourAt(editor_, 19), colour(style_.metaKey));       // "{/PasteText}"
}

TEST_F(LongFormEditing, BackspaceAndDeleteKeepTokensWhole) {
    // After a keyboard key Backspace is ordinary; after a command it takes all of it.
    editor_.setLongForm("a{Tab}");
    // Position 6 is the end of "a{Tab}", just after the closing brace.
    placeCaret(editor_, 6);
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(editor_.longForm(), "a{Tab");
    editor_.setLongForm("a{Tab}");
    placeCaret(editor_, 6);
    // With Ctrl, Backspace removes the whole key token.
    QTest::keyClick(&editor_, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(editor_.longForm(), "a");

    editor_.setLongForm("x{Wait}100{/Wait}");
    // Position 17 is the end of the text (1 + 6 + 3 + 7 characters). A plain Backspace after a
    // command removes the command with its content.
    placeCaret(editor_, 17);
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(editor_.longForm(), "x");

    // Inside the closing tag: a beep, nothing changes. (A caret moved there by the user is widened
    // over the whole token first; one left there without a selection change beeps.)
    editor_.setLongForm("x{Wait}100{/Wait}");
    {
        // Blocking signals stops the editor from widening the caret, so it stays at 13, inside
        // "{/Wait}", which begins at 10.
        const QSignalBlocker quiet(&editor_);
        placeCaret(editor_, 13);
    }
    // beeps() is a running count, so the test compares against the value before the key press.
    const int beeps = editor_.beeps();
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(editor_.longForm(), "x{Wait}100{/Wait}");
    EXPECT_EQ(editor_.beeps(), beeps + 1);

    // At the end of the content: the content is edited.
    editor_.setLongForm("x{Wait}100{/Wait}");
    // Position 10 is just after the content "100" and before the closing tag, so Backspace edits
    // the content.
    placeCaret(editor_, 10);
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(editor_.longForm(), "x{Wait}10{/Wait}");

    // Delete at the start of a command takes all of it.
    editor_.setLongForm("{Wait}100{/Wait}x");
    placeCaret(editor_, 0);
    QTest::keyClick(&editor_, Qt::Key_Delete);
    EXPECT_EQ(editor_.longForm(), "x");
}

TEST_F(LongFormEditing, TypingInsideATagIsRefusedAndInsideContentEdits) {
    editor_.setLongForm("{Wait}100{/Wait}");
    placeCaret(editor_, 7);  // the caret is widened over the token: typing replaces it whole
    QTest::keyClick(&editor_, Qt::Key_Right);
    editor_.setLongForm("{Wait}100{/Wait}");
    QTextCursor cursor = editor_.textCursor();
    // Position 8 lies between "10" and "0" of the content, so typing "5" gives "1050".
    cursor.setPosition(8);
    editor_.setTextCursor(cursor);
    QTest::keyClicks(&editor_, "5");
    EXPECT_EQ(editor_.longForm(), "{Wait}1050{/Wait}");
    // The edit keeps the command one span rather than splitting it.
    ASSERT_EQ(editor_.spans().size(), 1u) << "still one token";

    // The caret put inside a tag selects the whole token; a selection that cuts a token is widened.
    placeCaret(editor_, 3);
    EXPECT_EQ(editor_.textCursor().selectionStart(), 0);
    EXPECT_EQ(editor_.textCursor().selectionEnd(), 17);
    editor_.setLongForm("ab{PasteText}abc{/PasteText}");
    cursor = editor_.textCursor();
    cursor.setPosition(1);
    // The selection runs from 1, in the plain "ab", to 15, inside the content "abc" (13 to 15). It
    // cuts the command, so its end is pushed to 28, the end of "{/PasteText}".
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    editor_.setTextCursor(cursor);
    EXPECT_EQ(editor_.textCursor().selectionEnd(), 28) << "extended to the end of the command";
    // A selection wholly inside the content is left alone.
    cursor.setPosition(14);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    editor_.setTextCursor(cursor);
    EXPECT_EQ(editor_.textCursor().selectionStart(), 14);
    EXPECT_EQ(editor_.textCursor().selectionEnd(), 15);
}

TEST_F(LongFormEditing, EnterOnASelectedCommandGoesToItsContent) {
    editor_.setLongForm("{Wait}100{/Wait}");
    QTextCursor cursor = editor_.textCursor();
    cursor.setPosition(0);
    // Positions 0 to 16 cover exactly the command. Return then moves the caret to 6, the start of
    // the content, and inserts nothing.
    cursor.setPosition(16, QTextCursor::KeepAnchor);
    editor_.setTextCursor(cursor);
    QTest::keyClick(&editor_, Qt::Key_Return);
    EXPECT_EQ(editor_.textCursor().position(), 6);
    EXPECT_EQ(editor_.longForm(), "{Wait}100{/Wait}");
}

TEST_F(LongFormEditing, StyleKeysWrapTheSelection) {
    editor_.setLongForm("Dear");
    editor_.selectAll();
    // Outside rich content, Ctrl+B wraps the selection in "{Ctrl B}" tokens on both sides instead
    // of formatting it.
    QTest::keyClick(&editor_, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(editor_.longForm(), "{Ctrl B}Dear{Ctrl B}");
}

TEST_F(LongFormEditing, CopyGivesThreeFormatsWithEscapedHtml) {
    // "<Tab>" is plain text, not a token, and serves to check HTML escaping.
    editor_.setLongForm("a<Tab>{Tab}{Wait}1{/Wait}");
    editor_.selectAll();
    QTest::keyClick(&editor_, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "a<Tab>{Tab}{Wait}1{/Wait}");
    EXPECT_TRUE(copied->hasFormat("text/rtf"));
    EXPECT_TRUE(looksLikeRtf(copied->data("text/rtf").toStdString()));
    const QString html = copied->html();
    EXPECT_TRUE(html.contains("&lt;Tab&gt;")) << html.toStdString();
    EXPECT_FALSE(html.contains("<Tab>")) << html.toStdString();
    // The {Tab} token is wrapped in a span carrying a colour style.
    EXPECT_TRUE(html.contains("color:#0000FF;\">{Tab}</span>")) << html.toStdString();
}

TEST_F(LongFormEditing, PastesTakeUnicodeTextAndHtml) {
    editor_.setLongForm("");
    // setMimeData gives the clipboard ownership of the mime data, so it is allocated with new and
    // never deleted here.
    auto* html = new QMimeData;
    html->setHtml("<p><b>\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1</b> &lt;x&gt;</p>");
    QApplication::clipboard()->setMimeData(html);
    QTest::keyClick(&editor_, Qt::Key_V, Qt::ControlModifier);
    // Pasted HTML becomes plain long form. The bold is dropped, &lt; and &gt; become literal angle
    // brackets, and the Greek letters turn into hex character references.
    EXPECT_EQ(editor_.longForm(), "&#x39A;&#x3B1;&#x3BB;&#x3B7;&#x3BC;&#x3AD;&#x3C1;&#x3B1; <x>");

    editor_.setLongForm("");
    auto* text = new QMimeData;
    text->setText(QString::fromUtf8("caf\u00E9 \u20AC \u03A9"));
    QApplication::clipboard()->setMimeData(text);
    QTest::keyClick(&editor_, Qt::Key_V, Qt::ControlModifier);
    // Characters with a single-byte form in the Windows-1252 code page stay as that byte (é as
    // 0xE9, € as 0x80). Ω has no such byte and becomes &#x3A9;.
    EXPECT_EQ(editor_.longForm(), "caf\xE9 \x80 &#x3A9;");
}

TEST_F(LongFormEditing, AnOwnCopyPastedBackKeepsItsRichForm) {
    editor_.setLongForm("{PasteRichText}{\\rtf1\\ansi plain {\\b bold}}{/PasteRichText}");
    editor_.selectAll();
    QTest::keyClick(&editor_, Qt::Key_C, Qt::ControlModifier);
    editor_.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor_, Qt::Key_V, Qt::ControlModifier);
    const QString shown = editor_.toPlainText();
    // Both the original and the pasted copy show the tags plus the RTF's text, not its source.
    EXPECT_EQ(shown, "{PasteRichText}plain bold{/PasteRichText}{PasteRichText}plain bold{/PasteRichText}");
    QTextCursor cursor(editor_.document());
    // charFormat reports the format of the character just before the cursor. Adding 1 therefore
    // tests the "b" of the pasted "bold".
    cursor.setPosition(static_cast<int>(shown.lastIndexOf("bold")) + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    // Keys and commands copied and pasted stay the long form they were.
    editor_.setLongForm("a{Tab}{Wait}1{/Wait}");
    editor_.selectAll();
    QTest::keyClick(&editor_, Qt::Key_C, Qt::ControlModifier);
    editor_.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor_, Qt::Key_V, Qt::ControlModifier);
    // Keys and commands come back as the same long form, not as rich text.
    EXPECT_EQ(editor_.longForm(), "a{Tab}{Wait}1{/Wait}a{Tab}{Wait}1{/Wait}");
}

TEST_F(LongFormEditing, StyleKeysInsideRichContentToggleItsFormat) {
    editor_.setLongForm("{PasteRichText}{\\rtf1\\ansi plain}{/PasteRichText}");
    QTextCursor cursor = editor_.textCursor();
    // "{PasteRichText}" is 15 characters long, so positions 15 to 20 select "plain".
    cursor.setPosition(15);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    editor_.setTextCursor(cursor);
    QTest::keyClick(&editor_, Qt::Key_B, Qt::ControlModifier);
    cursor.setPosition(17);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(editor_.toPlainText(), "{PasteRichText}plain{/PasteRichText}") << "no keys inserted";
    // The bold applied in the editor shows up as an RTF bold control word in the long form.
    EXPECT_NE(editor_.longForm().find("\\b"), std::string::npos) << editor_.longForm();
}

TEST_F(LongFormEditing, PrettifyGivesTheCanonicalLayout) {
    editor_.setLongForm("Hi{Tab}{Tab}there");
    QTest::keyClick(&editor_, Qt::Key_P, Qt::ControlModifier);
    // Prettify puts each token on its own line and merges repeated keys, so two {Tab} become {Tab
    // 2}.
    EXPECT_EQ(editor_.longForm(), "Hi\n{Tab 2}\nthere");
    editor_.setLongForm("{String}  two{/String}");
    editor_.prettify();
    // The two leading spaces of the String become {Space 2}, and the remaining text moves to the
    // next line.
    EXPECT_EQ(editor_.longForm(), "{Space 2}\ntwo");
}

TEST_F(LongFormEditing, RecordedKeysMergeWithTheirNeighbours) {
    editor_.setLongForm("x{Tab}");
    placeCaret(editor_, 6);
    // A recorded key right after the same key merges into a count rather than adding a second
    // token.
    editor_.insertRecordedKey("Tab");
    EXPECT_EQ(editor_.longForm(), "x{Tab 2}");
}

TEST_F(LongFormEditing, RichContentRoundTripsWithBoldColourAndATable) {
    // The RTF has a font table, a colour table whose entry 1 is red, a paragraph, and one table
    // row of two cells.
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0 plain {\\b bold} {\\cf1 red}\\par"
        "\\trowd\\cellx1000\\cellx2000 one\\cell two\\cell\\row}";
    editor_.setLongForm("Dear {PasteRichText}" + rtf + "{/PasteRichText} end");
    // Shown formatted: the tags, then the text of the rich content.
    const QString shown = editor_.toPlainText();
    EXPECT_TRUE(shown.startsWith("Dear {PasteRichText}plain bold red")) << shown.toStdString();
    // Table cells are shown separated by a tab character.
    EXPECT_TRUE(shown.contains("one\ttwo")) << shown.toStdString();
    const int bold = static_cast<int>(shown.indexOf("bold"));
    QTextCursor cursor(editor_.document());
    cursor.setPosition(bold + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    const int red = static_cast<int>(shown.indexOf("red"));
    cursor.setPosition(red + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));

    // Read out: the content becomes RTF again, with the same text and formats.
    const std::string out = editor_.longForm();
    ASSERT_TRUE(out.starts_with("Dear {PasteRichText}{\\rtf1")) << out;
    ASSERT_TRUE(out.ends_with("{/PasteRichText} end")) << out;
    // "Dear {PasteRichText}" and "{/PasteRichText} end" are both 20 characters long. Cutting 20
    // from each end leaves only the RTF content.
    const std::string content = out.substr(20, out.size() - 20 - 20);
    const RtfReadResult back = readRtf(content);
    EXPECT_TRUE(back.isRtf);
    // Loading the read-out long form must give the same shown text and formats, which closes the
    // round trip.
    editor_.setLongForm(out);
    EXPECT_EQ(editor_.toPlainText(), shown);
    cursor = QTextCursor(editor_.document());
    cursor.setPosition(bold + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(red + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST_F(LongFormEditing, EditCommandReplacesTheSelectedCommand) {
    // "a\n" fills positions 0 and 1, and the command spans 2 to 18. The selection below covers
    // exactly that command.
    editor_.setLongForm("a\n{Wait}250{/Wait}\nb");
    std::optional<std::string> seen;
    editor_.hasCommandDialog = [](std::string_view name) { return name == "Wait"; };
    // The callback receives the command's current content and returns its replacement, so "500"
    // replaces "250".
    editor_.commandDialog = [&](std::string_view, std::optional<std::string> content) -> std::optional<std::string> {
        seen = content;
        return std::string("500");
    };
    QTextCursor cursor = editor_.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(18, QTextCursor::KeepAnchor);
    editor_.setTextCursor(cursor);
    ASSERT_TRUE(editor_.selectedToken().has_value());
    // The context menu offers "Edit Command" for it.
    std::unique_ptr<QMenu> menu(editor_.createContextMenu(QPoint(5, 5)));
    QAction* edit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Edit Command") edit = action;
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    // Processing events lets any work queued by the action run before the checks.
    QApplication::processEvents();
    EXPECT_EQ(seen, std::optional<std::string>("250"));
    EXPECT_EQ(editor_.longForm(), "a\n{Wait}500{/Wait}\nb");
}

TEST_F(LongFormEditing, EditCommandIsNotOfferedWhereThePartSaysNot) {
    editor_.hasCommandDialog = [](std::string_view name) { return name == "Wait"; };
    editor_.commandDialog = [](std::string_view, std::optional<std::string>) { return std::optional<std::string>(); };
    auto offered = [&](int from, int to) {
        QTextCursor cursor = editor_.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor_.setTextCursor(cursor);
        std::unique_ptr<QMenu> menu(editor_.createContextMenu(QPoint(5, 5)));
        for (QAction* action : menu->actions())
            if (action->text() == "Edit Command") return true;
        return false;
    };
    editor_.setLongForm("{Wait}1{/Wait}{Wait}2{/Wait}{Stop}");
    // Positions 0 to 14 are exactly the first "{Wait}1{/Wait}".
    EXPECT_TRUE(offered(0, 14));
    // Positions 0 to 28 span two commands, and 28 to 34 is "{Stop}", for which hasCommandDialog
    // returns false.
    EXPECT_FALSE(offered(0, 28)) << "two commands";
    EXPECT_FALSE(offered(28, 34)) << "a command without a dialog";
    editor_.setReadOnly(true);
    EXPECT_FALSE(offered(0, 14)) << "read-only";
}

TEST_F(LongFormEditing, EditSnippetAndViewPickAreOfferedForTheirCommands) {
    std::vector<std::string> asked;
    editor_.editSnippet = [&](const std::string& name) { asked.push_back("snippet " + name); };
    editor_.viewPick = [&](const std::string& name) { asked.push_back("pick " + name); };
    auto trigger = [&](const char* longForm, const QString& caption) {
        editor_.setLongForm(longForm);
        editor_.selectAll();
        std::unique_ptr<QMenu> menu(editor_.createContextMenu(QPoint(5, 5)));
        for (QAction* action : menu->actions())
            if (action->text() == caption) {
                action->trigger();
                return true;
            }
        return false;
    };
    // Each trigger loads the text, selects it all, and fires the caption's action if the menu has
    // it.
    EXPECT_TRUE(trigger("{Snippet}sig{/Snippet}", "Edit Snippet"));
    // The content " row " arrives as "row" in the callback, as the expected list shows.
    EXPECT_TRUE(trigger("{SnippetLoop} row {/SnippetLoop}", "Edit Snippet"));
    EXPECT_TRUE(trigger("{Pick}colors{/Pick}", "View Pick"));
    // The two absent captions trigger nothing, so the callbacks run only three times.
    EXPECT_FALSE(trigger("{Pick}colors{/Pick}", "Edit Snippet"));
    EXPECT_FALSE(trigger("{Wait}1{/Wait}", "View Pick"));
    EXPECT_EQ(asked, (std::vector<std::string>{"snippet sig", "snippet row", "pick colors"}));
}

TEST_F(LongFormEditing, FindAndReplaceAllRespectTheTokens) {
    editor_.setLongForm("Wait for it{Wait}100{/Wait} and wait{PasteText}wait here{/PasteText}");
    // "Wait" inside the tags is refused; the text's and the content's are found.
    EXPECT_EQ(editor_.replaceAll("wait", "hold", {}), 3);
    EXPECT_EQ(editor_.longForm(), "hold for it{Wait}100{/Wait} and hold{PasteText}hold here{/PasteText}");
    // A whole token is an occurrence too.
    editor_.setLongForm("a{Stop}b{Stop}");
    // Searching for a whole token's text matches it, and replacing with an empty string deletes
    // both tokens.
    EXPECT_EQ(editor_.replaceAll("{Stop}", "", {}), 2);
    EXPECT_EQ(editor_.longForm(), "ab");
    // One undo step takes it all back.
    editor_.undo();
    EXPECT_EQ(editor_.longForm(), "a{Stop}b{Stop}");
}

TEST_F(LongFormEditing, AWholeTokenDeletedIsOneUndoStep) {
    editor_.setLongForm("x{Wait}100{/Wait}");
    placeCaret(editor_, 17);
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(editor_.longForm(), "x");
    // One undo restores the whole command that the single Backspace removed.
    editor_.undo();
    EXPECT_EQ(editor_.longForm(), "x{Wait}100{/Wait}");
}

#ifdef TES_SCREENSHOT_DIR
TEST(LongFormEditorLook, ColouredTokens) {
    LongFormEditorForm form;
    form.setLongForm(
        "Dear $(name),\n{Tab}Thank you for your order.\n{Wait}500{/Wait}\n{Ctrl b}Total:{Ctrl b} "
        "{Short_Date}0{/Short_Date}\n{PasteRichText}{\\rtf1\\ansi {\\b Bold} and {\\i italic}}{/PasteRichText}\n"
        "{NoSpacing}{Wrap}\nBest regards");
    form.show();
    // Processing events lets the form lay out and paint before it is grabbed.
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    EXPECT_TRUE(form.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/long-form-editor.png")));
}
#endif

}  // namespace
}  // namespace tes::gui
