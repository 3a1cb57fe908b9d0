/*
 * Tests the RTF reader. The first part covers the text it produces from Unicode escapes with their
 * fallback characters, from code-page hex escapes, and from structure such as groups,
 * destinations, fields, tables and hidden text. The second covers the character formats read
 * through the font and colour tables. Text cases share one parameterized test that also requires
 * the input to be recognised as RTF and read completely. RtfFormatTest wraps each body in a fixed
 * header with two fonts, a colour table whose first entry is automatic, and a default size, then
 * compares the runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "richtext/Rtf.h"

namespace tes {
namespace {

using Runs = std::vector<tes::Run>;

// RTF input and the model text expected, where \r is a paragraph mark, \v a line break and \t a
// tab.
struct TextCase {
    const char* name;
    std::string rtf;
    std::u16string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsTheText) {
    const RtfReadResult result = readRtf(GetParam().rtf);
    EXPECT_TRUE(result.isRtf);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.document.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Unicode, RtfTextTest, ::testing::Values(
    TextCase{"FallbackSkippedNextKept", R"({\rtf1 caf\u233?x})", u"caf\u00E9x"},
    TextCase{"FallbackAsHexCountsOne", R"({\rtf1 \u8364\'80x})", u"\u20ACx"},
    TextCase{"TwoFallbackCharacters", R"({\rtf1\uc2 \u8364 EUx})", u"\u20ACx"},
    TextCase{"TwoFallbacksMixed", R"({\rtf1\uc2 \u8364\'80Ex})", u"\u20ACx"},
    TextCase{"NoFallback", R"({\rtf1\uc0 \u8364 x})", u"\u20ACx"},
    TextCase{"ControlWordCountsOne", R"({\rtf1 \u8364\tab x})", u"\u20ACx"},
    TextCase{"ParagraphAfterFallbackKept", R"({\rtf1 \u8364?\par x})", u"\u20AC\rx"},
    TextCase{"UnicodeAfterUnicode", R"({\rtf1 \u1488?\u1489?})", u"\u05D0\u05D1"},
    TextCase{"NegativeValue", R"({\rtf1 \u-3913?})", u"\uF0B7"},
    TextCase{"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
    TextCase{"LoneSurrogate", R"({\rtf1 \u-10179?x})", u"\uFFFDx"},
    TextCase{"SkipCountIsScopedToTheGroup", R"({\rtf1{\uc2\u8364 ab}\u8364 cd})", u"\u20AC\u20ACd"},
    TextCase{"GroupEndStopsTheFallback", R"({\rtf1\uc3\u8364{x}y})", u"\u20ACxy"},
    TextCase{"UnicodePairTakesTheUnicodeHalf", R"({\rtf1 {\upr{e}{\*\ud{\u233?}}}!})", u"\u00E9!"}));

// Hex escapes and raw high bytes are read with one code page whatever \ansicpg says. A hex escape
// with bad digits is dropped, and its letters stay as text.
INSTANTIATE_TEST_SUITE_P(CodePage, RtfTextTest, ::testing::Values(
    TextCase{"Hex1252", R"({\rtf1\ansi\ansicpg1252 \'e9\'80\'93\'9f})", u"\u00E9\u20AC\u201C\u0178"},
    TextCase{"UpperCaseHex", R"({\rtf1 \'E9\'C0})", u"\u00E9\u00C0"},
    TextCase{"RawHighByte", "{\\rtf1 caf\xE9}", u"caf\u00E9"},
    TextCase{"OtherCodePageReadAs1252", R"({\rtf1\ansi\ansicpg1251 \'e9})", u"\u00E9"},
    TextCase{"BrokenHexDropped", R"({\rtf1 a\'zzb})", u"azzb"}));

// The final \par ends the last paragraph without adding a mark, and a second \par keeps an empty
// paragraph. Backslash plus line feed is a paragraph, bare source line ends vanish, and one space
// after a control word is its delimiter. Header tables, starred unknown destinations, pictures and
// \bin data are skipped: \bin3 takes "}}}" as data. An unknown unstarred group is text, objects
// and fields show their result, cells end with a tab and rows with a mark, \v text is left out
// until \v0 or \plain, and text after the outer group is ignored.
INSTANTIATE_TEST_SUITE_P(Structure, RtfTextTest, ::testing::Values(
    TextCase{"Plain", R"({\rtf1\ansi Hello})", u"Hello"},
    TextCase{"Escapes", R"({\rtf1 a\\b\{c\}})", u"a\\b{c}"},
    TextCase{"TabLineParagraph", R"({\rtf1 a\tab b\line c\par d})", u"a\tb\vc\rd"},
    TextCase{"TrailingParagraphClosesTheLast", R"({\rtf1 a\par})", u"a"},
    TextCase{"EmptyLastParagraphKept", R"({\rtf1 a\par\par})", u"a\r"},
    TextCase{"BackslashNewlineIsParagraph", "{\\rtf1 a\\\nb}", u"a\rb"},
    TextCase{"SourceLineEndsIgnored", "{\\rtf1 a\r\nb}", u"ab"},
    TextCase{"DelimiterSpaceConsumed", R"({\rtf1 \b  two})", u" two"},
    TextCase{"NamedCharacters", R"({\rtf1 \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\~})",
             u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022\u00A0"},
    TextCase{"NestedGroups", R"({\rtf1 a{b{c{d}e}f}g})", u"abcdefg"},
    TextCase{"HeaderTablesSkipped",
             R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;})"
             R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}Body})",
             u"Body"},
    TextCase{"StarredUnknownSkipped", R"({\rtf1 a{\*\foo hidden{\b x}}b})", u"ab"},
    TextCase{"UnknownGroupIsText", R"({\rtf1 a{\foo b}c})", u"abc"},
    TextCase{"PictureSkipped", R"({\rtf1 a{\pict\pngblip\picw10 89504e470d0a}b})", u"ab"},
    TextCase{"BinaryDataSkipped", "{\\rtf1 a{\\pict\\bin3 }}}}b}", u"ab"},
    TextCase{"ObjectKeepsItsResult", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result r}}b})", u"arb"},
    TextCase{"FieldShowsItsResult", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link"},
    TextCase{"TableCellsAndRows",
             R"({\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row\trowd c\cell\cell\row after})",
             u"a\tb\rc\t\rafter"},
    TextCase{"ShapeInstructionsSkipped", R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn x}{\sv 1}}}}b})", u"ab"},
    TextCase{"HiddenTextLeftOut", R"({\rtf1 a{\v hidden\par}b\v c\v0 d\v e\plain f})", u"abdf"},
    TextCase{"TextAfterTheDocumentIgnored", R"({\rtf1 a}b})", u"a"}));

// Keeping all 300 groups would give 302 characters, so the result must be shorter and still end
// with the "b" after them; the reader must count braces while it drops groups.
TEST(RtfReaderTest, DeepNestingIsBoundedAndBalanced) {
    std::string rtf = "{\\rtf1 a";
    for (int i = 0; i < 300; ++i) rtf += "{x";
    for (int i = 0; i < 300; ++i) rtf += "}";
    rtf += "b}";
    const RtfReadResult result = readRtf(rtf);
    EXPECT_TRUE(result.complete);
    const std::u16string& text = result.document.text();
    // The groups beyond the bound are dropped whole; the text after them is read again.
    EXPECT_EQ(text.front(), u'a');
    EXPECT_EQ(text.back(), u'b');
    EXPECT_LT(text.size(), 300u);
}

TEST(RtfReaderTest, NonRtfIsPlainProgramText) {
    // Input that does not start with {\rtf is read as plain text: CR LF becomes one paragraph mark
    // and the numeric reference is decoded.
    const RtfReadResult result = readRtf("line one\r\nline &#x4E2D;");
    EXPECT_FALSE(result.isRtf);
    EXPECT_EQ(result.document.text(), u"line one\rline \u4E2D");
    // Letter case does not matter, but the brace must be the first byte, so a leading space fails.
    EXPECT_TRUE(looksLikeRtf("{\\RTF1 x}"));
    EXPECT_FALSE(looksLikeRtf(" {\\rtf1 x}"));
}

TEST(RtfReaderTest, PlainTextHasCrLfLineEnds) {
    // Paragraph marks and line breaks both come out as CR LF, and the final \par gives no line
    // end.
    EXPECT_EQ(rtfToPlainText(R"({\rtf1 one\par two\line three\par})"), u"one\r\ntwo\r\nthree");
}

// Formats, with a font table, a colour table and the format words.
class RtfFormatTest : public ::testing::Test {
protected:
    // The format each wrapped body starts with: font f0 from \deff0, and \fs20, which is 20 half
    // points.
    static CharFormat base() {
        CharFormat f;
        f.fontName = u"Arial";
        f.sizeHalfPoints = 20;
        return f;
    }
    static Runs read(const std::string& body) {
        // Colour index 0 is the empty automatic entry, 1 is red and 2 is blue.
        const std::string rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern\fcharset0 Courier New;}})"
                                R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}\fs20 )" +
                                body + "}";
        return readRtf(rtf).document.runs();
    }
};

TEST_F(RtfFormatTest, CharacterFormatsAreRead) {
    CharFormat b = base(), i = base(), u = base(), db = base(), s = base(), cour = base(), red = base(),
               hl = base();
    b.bold = true;
    i.italic = true;
    i.underline = Underline::Single;
    db.underline = Underline::Double;
    s.strike = true;
    cour.fontName = u"Courier New";
    cour.sizeHalfPoints = 28;
    red.textColour = 0x0000FF;
    hl.backgroundColour = 0xFF0000;
    // \highlight2, \cb2 and \chcbpat2 all set the background to blue, 0xFF0000 with red in the low
    // byte, and the three equal runs merge into "hhh"; \fs28 is 28 half points.
    EXPECT_EQ(read(R"(p{\b b}{\i\ul i}{\uldb d}{\strike s}{\f1\fs28 c}{\cf1 r}{\highlight2 h}{\cb2 h}{\chcbpat2 h})"),
              (Runs{{u"p", base()}, {u"b", b}, {u"i", i}, {u"d", db}, {u"s", s}, {u"c", cour}, {u"r", red},
                    {u"hhh", hl}}));
}

TEST_F(RtfFormatTest, OnOffWordsAndPlain) {
    CharFormat b = base();
    b.bold = true;
    CharFormat plain;  // \plain: default font, default size
    plain.fontName = u"Arial";
    EXPECT_EQ(read(R"(\b x\b0 y\b1 z\ul\ulnone w\plain p)"),
              (Runs{{u"x", b}, {u"y", base()}, {u"zw", b}, {u"p", plain}}));
}

TEST_F(RtfFormatTest, UnderlineStyles) {
    // The underline of the first run, or None when there is no text.
    const auto style = [](const Runs& runs) { return runs.empty() ? Underline::None : runs.front().format.underline; };
    EXPECT_EQ(style(read(R"(\ul x)")), Underline::Single);
    EXPECT_EQ(style(read(R"(\uldb x)")), Underline::Double);
    EXPECT_EQ(style(read(R"(\uld x)")), Underline::Dotted);
    EXPECT_EQ(style(read(R"(\uldash x)")), Underline::Dashed);
    EXPECT_EQ(style(read(R"(\ulwave x)")), Underline::Wavy);
    EXPECT_EQ(style(read(R"(\ulth x)")), Underline::Thick);
    EXPECT_EQ(style(read(R"(\ulw x)")), Underline::Words);
    EXPECT_EQ(style(read(R"(\ul0 x)")), Underline::None);
}

TEST_F(RtfFormatTest, ColourZeroAndUnknownIndexesAreAutomatic) {
    // \cf0, an index past the table and \highlight0 all give no colour, so the three letters merge
    // into one base run.
    const Runs runs = read(R"({\cf0 a}{\cf9 b}{\highlight0 c})");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().format, base());
}

TEST_F(RtfFormatTest, GroupsRestoreTheFormat) {
    CharFormat b = base();
    b.bold = true;
    CharFormat bi = b;
    bi.italic = true;
    // Each closing brace restores the format that was in force when its group opened.
    EXPECT_EQ(read(R"(a{\b b{\i c}d}e)"), (Runs{{u"a", base()}, {u"b", b}, {u"c", bi}, {u"d", b}, {u"e", base()}}));
}

TEST(RtfReaderTest, FontTableWithoutGroupsAndEncodedNames) {
    // These font entries have no groups of their own and end at semicolons. A name can hold hex
    // and Unicode escapes, and \f7 matches no entry, so it gives an empty font name, not the
    // default font.
    const Runs runs =
        readRtf(R"({\rtf1{\fonttbl\f0\fnil Times;\f1\fnil Caf\'e9 \u8364?;}\f1 x\f0 y\f7 z})").document.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format.fontName, u"Caf\u00E9 \u20AC");
    EXPECT_EQ(runs[1].format.fontName, u"Times");
    EXPECT_EQ(runs[2].format.fontName, u"");  // no such font
}

TEST(RtfReaderTest, DefaultFontAppliesWithoutFontWord) {
    // \deff1 makes f1 the font for text that has no \f word.
    const Runs runs = readRtf(R"({\rtf1\deff1{\fonttbl{\f0 A;}{\f1 B;}}x})").document.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].format.fontName, u"B");
}

}  // namespace
}  // namespace tes
