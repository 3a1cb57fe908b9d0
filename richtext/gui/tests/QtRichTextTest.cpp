/*
 * Tests the conversion between RichDocument and QTextDocument: a whole-document round trip,
 * position agreement character by character, insertion at a cursor and reading back by range, undo
 * of an insertion, format mapping in both directions, and an RTF round trip through the Qt
 * document. A global gtest environment creates the QGuiApplication before the first test and
 * destroys it after the last. sampleDocument supplies text with characters outside the BMP, a tab,
 * line breaks, paragraph marks, several underline styles and colours, and the first two tests
 * share it.
 */
#include "richtext/gui/QtRichText.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <memory>

#include "richtext/Rtf.h"

namespace tes {
namespace {

using Runs = std::vector<tes::Run>;

// QTextDocument wants a GUI application for its fonts.
class QtEnvironment : public ::testing::Environment {
public:
    // argc_ and argv_ are members rather than locals because QGuiApplication needs them to stay
    // valid for its whole lifetime.
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    // Destroys the application after the last test, which ends the lifetime that argc_ and argv_
    // must outlive.
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // A writable buffer, because argv entries are char* and not const char*; argv_ ends with a
    // null entry after the one name.
    char name_[16] = "richtext_gui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Registering in a namespace-scope initializer happens before main runs the tests, and gtest takes
// ownership of the environment.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

RichDocument sampleDocument() {
    RichDocument doc;
    // The character outside the BMP takes two UTF-16 positions, which checks that both sides count
    // code units.
    doc.append(u"Plain \u00E9 \u4E2D \U0001F600\t", {});
    CharFormat f;
    f.fontName = u"Courier New";
    f.sizeHalfPoints = 21;  // 10.5 pt
    f.bold = true;
    doc.append(u"bold courier", f);
    f = {};
    f.italic = true;
    f.underline = Underline::Double;
    // \v is the model's line break, which Qt holds as U+2028.
    doc.append(u" double\vunderlined", f);
    // f keeps italic and only the underline changes, so this run differs from the previous one by
    // underline alone.
    f.underline = Underline::Dotted;
    doc.append(u" dotted", f);
    f.underline = Underline::Wavy;
    f.strike = true;
    doc.append(u" wavy struck\r", f);
    f = {};
    f.textColour = 0x00336699;
    f.backgroundColour = 0x00FFFF00;
    doc.append(u"coloured", f);
    // Two paragraph marks in a row leave an empty paragraph between "coloured" and "thick".
    doc.append(u"\r\r", {});
    f = {};
    f.underline = Underline::Thick;
    doc.append(u"thick", f);
    return doc;
}

// Runs compare whole formats, so properties left unset must come back unset and not as Qt's
// defaults.
TEST(QtRichTextTest, DocumentSurvivesTheQtDocument) {
    const RichDocument doc = sampleDocument();
    QTextDocument qt;
    setRichDocument(qt, doc);
    const RichDocument back = toRichDocument(qt);
    EXPECT_EQ(back.text(), doc.text());
    EXPECT_EQ(back.runs(), doc.runs());
}

TEST(QtRichTextTest, PositionsAreTheSameOnBothSides) {
    const RichDocument doc = sampleDocument();
    QTextDocument qt;
    setRichDocument(qt, doc);
    // characterCount includes the final block separator that Qt always keeps, hence the minus one.
    ASSERT_EQ(static_cast<std::size_t>(qt.characterCount() - 1), doc.length());
    for (std::size_t pos = 0; pos < doc.length(); ++pos) {
        const char16_t mine = doc.text()[pos];
        const char16_t theirs = qt.characterAt(static_cast<int>(pos)).unicode();
        // Paragraph marks appear in Qt as U+2029 and line breaks as U+2028; every other code unit,
        // including each surrogate half, must match exactly.
        const char16_t expected = mine == kParagraphMark ? 0x2029 : mine == kLineBreak ? 0x2028 : mine;
        ASSERT_EQ(theirs, expected) << pos;
    }
}

// The long-form editor shows rich content between two tags and reads it back by its range.
TEST(QtRichTextTest, InsertedContentIsReadBackByItsRange) {
    QTextDocument qt;
    // Each tag is 15 characters, so position 15 lies between them.
    qt.setPlainText(QStringLiteral("{PasteRichText}{/PasteRichText}"));
    // The final \par closes the last paragraph without adding a mark, so the content is "Dear
    // Sir", one mark and "thanks": 15 positions.
    const RichDocument content =
        readRtf(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Dear {\b Sir}\par {\i thanks}\par})").document;
    QTextCursor cursor(&qt);
    cursor.setPosition(15);
    insertRichDocument(cursor, content);
    // The cursor ends after the content: 15 + 15 = 30 here.
    EXPECT_EQ(cursor.position(), 15 + static_cast<int>(content.length()));
    EXPECT_EQ(qt.toPlainText(), QStringLiteral("{PasteRichText}Dear Sir\nthanks{/PasteRichText}"));
    const RichDocument back = richDocumentFromRange(qt, 15, cursor.position());
    EXPECT_EQ(back.runs(), content.runs());
}

TEST(QtRichTextTest, InsertReplacesTheSelectionInOneUndoStep) {
    QTextDocument qt;
    qt.setPlainText(QStringLiteral("abcdef"));
    QTextCursor cursor(&qt);
    cursor.setPosition(2);
    // Selects "cd", positions 2 to 4, which the insertion replaces.
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    insertRichDocument(cursor, RichDocument::fromPlainText(u"X\nY"));
    EXPECT_EQ(qt.toPlainText(), QStringLiteral("abX\nYef"));
    // A single undo restores the original text, so the removal of the selection and the insertion
    // form one edit block.
    qt.undo();
    EXPECT_EQ(qt.toPlainText(), QStringLiteral("abcdef"));
}

TEST(QtRichTextTest, FormatsSetByQtAreRead) {
    QTextCharFormat qt;
    qt.setFontWeight(QFont::Bold);
    qt.setFontUnderline(true);
    qt.setForeground(QColor(255, 0, 0));
    qt.setFontFamilies({QStringLiteral("Noto Sans")});
    // 12 points is 24 half points.
    qt.setFontPointSize(12);
    CharFormat expected;
    expected.fontName = u"Noto Sans";
    expected.sizeHalfPoints = 24;
    expected.bold = true;
    expected.underline = Underline::Single;
    // Qt's red (255, 0, 0) is 0x0000FF in the model, with red in the low byte.
    expected.textColour = 0x0000FF;
    EXPECT_EQ(fromQtFormat(qt), expected);
    // An empty Qt format gives an empty model format; nothing is filled in from Qt's defaults.
    EXPECT_EQ(fromQtFormat(QTextCharFormat{}), CharFormat{});
}

TEST(QtRichTextTest, UnsetPropertiesStayUnsetInQt) {
    const QTextCharFormat qt = toQtFormat(CharFormat{});
    EXPECT_FALSE(qt.hasProperty(QTextFormat::FontFamilies));
    EXPECT_FALSE(qt.hasProperty(QTextFormat::FontPointSize));
    EXPECT_FALSE(qt.hasProperty(QTextFormat::FontWeight));
    EXPECT_FALSE(qt.hasProperty(QTextFormat::ForegroundBrush));
}

TEST(QtRichTextTest, RtfThroughTheEditorAndBack) {
    const std::string rtf =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Calibri;}{\f1 Consolas;}}{\colortbl ;\red0\green128\blue0;})"
        R"(\f0\fs22 Hello {\b\cf1 green} {\f1\uldb code}\line next\par\trowd a\cell b\cell\row})";
    // The trip goes RTF, model, Qt, model, RTF, model, and comparing the two model reads checks
    // that the colour-table entry, the fonts and the double underline survive Qt.
    const RichDocument first = readRtf(rtf).document;
    QTextDocument qt;
    setRichDocument(qt, first);
    const RichDocument second = readRtf(writeRtf(toRichDocument(qt))).document;
    EXPECT_EQ(second.runs(), first.runs());
}

}  // namespace
}  // namespace tes
