/*
 * Tests the RichDocument model: plain-text import and paragraphs, runs and formats by position,
 * and the edits insert, erase, replace, overwrite, applyFormat and slice. The fixture builds
 * "Hello " plain, "bold" bold and " red" red, 14 positions in all, and ranges are half-open over
 * those positions. The checks show that neighbouring runs of equal format merge and that ranges
 * reaching past the end are clamped.
 */
#include "richtext/RichDocument.h"

#include <gtest/gtest.h>

namespace tes {
namespace {

using Runs = std::vector<tes::Run>;

CharFormat bold() {
    CharFormat f;
    f.bold = true;
    return f;
}

CharFormat red() {
    CharFormat f;
    f.textColour = 0x0000FF;
    return f;
}

// "Hello " plain, "bold" bold, " red" red.
class RichDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.append(u"Hello ", {});
        doc.append(u"bold", bold());
        doc.append(u" red", red());
    }
    RichDocument doc;
};

TEST(RichDocumentPlainTest, LineEndsBecomeParagraphMarks) {
    // CR LF, LF and CR each become one paragraph mark \r, and with no final mark the text has four
    // paragraphs.
    const RichDocument d = RichDocument::fromPlainText(u"one\r\ntwo\nthree\rfour");
    EXPECT_EQ(d.text(), u"one\rtwo\rthree\rfour");
    const std::vector<TextRange> paragraphs = d.paragraphs();
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(d.text(paragraphs[1]), u"two");
    EXPECT_EQ(plainTextWithCrLf(d), u"one\r\ntwo\r\nthree\r\nfour");
}

TEST(RichDocumentPlainTest, EmptyDocumentHasOneEmptyParagraph) {
    const RichDocument d;
    EXPECT_EQ(d.paragraphs(), (std::vector<TextRange>{{0, 0}}));
    EXPECT_TRUE(d.runs().empty());
    // On an empty document formatAt gives the empty format, even past the end.
    EXPECT_EQ(d.formatAt(5), CharFormat{});
}

TEST_F(RichDocumentTest, RunsFollowFormats) {
    EXPECT_EQ(doc.runs(), (Runs{{u"Hello ", {}}, {u"bold", bold()}, {u" red", red()}}));
    // Range {3, 8} covers "lo " and the first two letters of "bold", and a position past the end
    // takes the last character's format.
    EXPECT_EQ(doc.runs({3, 8}), (Runs{{u"lo ", {}}, {u"bo", bold()}}));
    EXPECT_EQ(doc.formatAt(6), bold());
    EXPECT_EQ(doc.formatAt(99), red());
}

TEST_F(RichDocumentTest, AppendingTheSameFormatExtendsTheRun) {
    doc.append(u"!", red());
    EXPECT_EQ(doc.runs().size(), 3u);
    EXPECT_EQ(doc.runs().back().text, u" red!");
}

TEST_F(RichDocumentTest, InsertInsideARunSplitsIt) {
    // Position 2 splits "Hello " into "He" and "llo ".
    doc.insert(2, u"XX", red());
    EXPECT_EQ(doc.text(), u"HeXXllo bold red");
    EXPECT_EQ(doc.runs(), (Runs{
                              {u"He", {}}, {u"XX", red()}, {u"llo ", {}}, {u"bold", bold()}, {u" red", red()}}));
}

TEST_F(RichDocumentTest, InsertWithTheNeighbourFormatMerges) {
    // Bold text inserted at 6, the start of the bold run, joins that run, so three runs remain.
    doc.insert(6, u"very ", bold());
    EXPECT_EQ(doc.runs()[1], (tes::Run{u"very bold", bold()}));
    EXPECT_EQ(doc.runs().size(), 3u);
}

TEST_F(RichDocumentTest, EraseJoinsNeighboursOfEqualFormat) {
    doc.insert(0, u"R", red());
    doc.erase({1, 11});  // "Hello bold" goes; "R" and " red" meet
    EXPECT_EQ(doc.text(), u"R red");
    EXPECT_EQ(doc.runs(), (Runs{{u"R red", red()}}));
}

TEST_F(RichDocumentTest, RangesAreClampedToTheText) {
    // The end 500 is cut to the length 14, so only "ed" goes. A range wholly past the end erases
    // nothing, an insert past the end appends, and a reversed range gives empty text.
    doc.erase({12, 500});
    EXPECT_EQ(doc.text(), u"Hello bold r");
    doc.erase({40, 50});
    doc.insert(1000, u"?", {});
    EXPECT_EQ(doc.text(), u"Hello bold r?");
    EXPECT_EQ(doc.text({5, 2}), u"");
}

TEST_F(RichDocumentTest, ReplaceTakesTheGivenFormat) {
    // The red replacement merges with the red run after it.
    doc.replace({6, 10}, u"strong", red());
    EXPECT_EQ(doc.text(), u"Hello strong red");
    EXPECT_EQ(doc.runs(), (Runs{{u"Hello ", {}}, {u"strong red", red()}}));
}

TEST_F(RichDocumentTest, OverwriteKeepsEachPositionsFormat) {
    // Each of the eight characters takes the format of the one it replaces, so the run borders
    // stay where they were.
    doc.overwrite(4, u"O BOLD R");
    EXPECT_EQ(doc.text(), u"HellO BOLD Red");
    EXPECT_EQ(doc.runs(), (Runs{{u"HellO ", {}}, {u"BOLD", bold()}, {u" Red", red()}}));
    // The document has 14 positions, so only "xy" is written and the length stays the same.
    doc.overwrite(12, u"xyz");  // cut at the end
    EXPECT_EQ(doc.text(), u"HellO BOLD Rxy");
}

TEST_F(RichDocumentTest, ApplyFormatChangesOnlyTheGivenProperties) {
    FormatChange change;
    change.italic = true;
    change.textColour = std::optional<Colour>{};  // back to automatic
    // Range {4, 8} covers "o " and "bo": italic is added there, bold stays, and the colour reset
    // changes nothing because that text had no colour; " red" lies outside and keeps red.
    doc.applyFormat({4, 8}, change);
    CharFormat italic;
    italic.italic = true;
    CharFormat boldItalic = bold();
    boldItalic.italic = true;
    EXPECT_EQ(doc.runs(), (Runs{
                              {u"Hell", {}}, {u"o ", italic}, {u"bo", boldItalic}, {u"ld", bold()}, {u" red", red()}}));
}

TEST_F(RichDocumentTest, SliceAndInsertRebuildTheDocument) {
    // Both slices cut inside "bold"; inserting the head at the start of the tail rejoins "bo" and
    // "ld" into one run, so the result equals the original.
    const RichDocument head = doc.slice({0, 8});
    RichDocument tail = doc.slice({8, doc.length()});
    EXPECT_EQ(head.runs(), (Runs{{u"Hello ", {}}, {u"bo", bold()}}));
    tail.insert(0, head);
    EXPECT_EQ(tail, doc);
}

TEST_F(RichDocumentTest, ParagraphMarksHaveFormats) {
    // The \n becomes a paragraph mark carrying the bold format, and paragraph ranges exclude the
    // mark: {0, 6} and {7, 15}.
    doc.insert(6, u"\n", bold());
    EXPECT_EQ(doc.text(), u"Hello \rbold red");
    EXPECT_EQ(doc.paragraphs(), (std::vector<TextRange>{{0, 6}, {7, 15}}));
    EXPECT_EQ(doc.formatAt(6), bold());
}

}  // namespace
}  // namespace tes
