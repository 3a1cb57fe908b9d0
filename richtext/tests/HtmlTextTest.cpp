/*
 * Tests the HTML text helpers: case changes applied only to the text between markup, the callback
 * transform beneath them, and the conversion of HTML into the plain text a reader sees. Each
 * parameterized suite pairs a named input with its expected output, and PrintTo makes gtest show
 * that name when a case fails.
 */
#include "richtext/HtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace tes {
namespace {

// One case for upper-casing: the input HTML and what upperCaseHtml must return; name labels the
// case in test output.
struct CaseChange {
    const char* name;
    std::string html;
    std::string upper;
};

// gtest finds this overload by argument-dependent lookup and prints only the name, not the
// strings.
void PrintTo(const CaseChange& c, std::ostream* os) { *os << c.name; }

class HtmlUpperCaseTest : public ::testing::TestWithParam<CaseChange> {};

// Case changes touch the text of the HTML and never its markup.
TEST_P(HtmlUpperCaseTest, ChangesTextOnly) { EXPECT_EQ(upperCaseHtml(GetParam().html), GetParam().upper); }

// Named and numeric entities keep their spelling while the letters around them change, and invalid
// UTF-8 bytes pass through. The last two cases show that when upper-cased text would read as an
// entity or a tag, its & or < is escaped.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlUpperCaseTest, ::testing::Values(
    CaseChange{"LinkAndEntity", R"(<a href="x.html">Caf&eacute; ok</a>)", R"(<a href="x.html">CAF&eacute; OK</a>)"},
    CaseChange{"ClassAndStyle", R"(<span class="note" style="color:red">note</span>)",
               R"(<span class="note" style="color:red">NOTE</span>)"},
    CaseChange{"NbspStaysLowerCase", "a&nbsp;b&amp;c", "A&nbsp;B&amp;C"},
    CaseChange{"NumericReference", "&#xe9;x", "&#xe9;X"},
    CaseChange{"ScriptAndStyleUntouched", "<script>var a='x';</script><style>p{color:red}</style>t",
               "<script>var a='x';</script><style>p{color:red}</style>T"},
    CaseChange{"CommentUntouched", "a<!-- keep me -->b", "A<!-- keep me -->B"},
    CaseChange{"Utf8Letters", "caf\xC3\xA9 \xC3\xBF \xC3\x9F \xCE\xB1", "CAF\xC3\x89 \xC5\xB8 \xC3\x9F \xCE\x91"},
    CaseChange{"InvalidUtf8Kept", "a\xFF\xC3z", "A\xFF\xC3Z"},
    CaseChange{"LessThanInText", "a < b", "A < B"},
    // Text that upper case would turn into an entity or a tag is escaped, so it still reads as text.
    CaseChange{"WouldBecomeAnEntity", "&Amp x", "&amp;AMP X"},
    CaseChange{"WouldBecomeATag", "<\xC5\xBFpan>", "&lt;SPAN>"}));

TEST(HtmlTextTest, LowerAndToggle) {
    // Tag and attribute names stay in capitals and &Eacute; stays as written; only the text
    // letters change.
    EXPECT_EQ(lowerCaseHtml(R"(<P CLASS="X">Hello &Eacute;T&Eacute;</P>)"),
              R"(<P CLASS="X">hello &Eacute;t&Eacute;</P>)");
    EXPECT_EQ(toggleCaseHtml("<b>Hello W\xC3\x89</b>"), "<b>hELLO w\xC3\xA9</b>");
}

TEST(HtmlTextTest, TransformSeesEachTextRun) {
    std::vector<std::string> seen;
    // The callback receives each text run between tags and entities, never an entity, and its
    // return value replaces that run in the output.
    const std::string out = transformHtmlText("<p>one<b>two</b>&amp;three</p>", [&](std::string_view text) {
        seen.emplace_back(text);
        return std::string("[") + std::string(text) + "]";
    });
    EXPECT_EQ(out, "<p>[one]<b>[two]</b>&amp;[three]</p>");
    // "three" is a separate run because the &amp; entity splits it from the text before it.
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
}

// One case for htmlToPlainText: the HTML and the UTF-16 text expected.
struct PlainCase {
    const char* name;
    std::string html;
    std::u16string text;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class HtmlPlainTextTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(HtmlPlainTextTest, GivesTheTextAReaderSees) { EXPECT_EQ(htmlToPlainText(GetParam().html), GetParam().text); }

// Line ends come out as CR LF. Source line feeds count as white space, and runs of white space
// collapse to one space that is trimmed at the ends and before a break. A p adds a blank line,
// while div, li and headings add one line end even when nested. Table cells are separated by a tab
// and rows by a line end, while nbsp, pre text and white-space:pre keep their spacing. Head,
// script, style and hidden parts give nothing, and markup cut off at the end is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlPlainTextTest, ::testing::Values(
    PlainCase{"Bold", "<b>bold</b>", u"bold"},
    PlainCase{"ClipboardFragment",
              "<html><body><!--StartFragment--><b>bold</b><!--EndFragment--></body></html>", u"bold"},
    PlainCase{"LineFeedSeparatesWords", "two\nwords\r\nhere", u"two words here"},
    PlainCase{"WhiteSpaceCollapses", "  lead \t and\n\n  trail  ", u"lead and trail"},
    PlainCase{"BreakIsALineEnd", "a<br>b<br/>\nc<BR />", u"a\r\nb\r\nc\r\n"},
    PlainCase{"SpaceBeforeABreakGoes", "a <br> b", u"a\r\nb"},
    PlainCase{"Paragraphs", "<p>one</p>\n<p>two</p>", u"one\r\n\r\ntwo"},
    PlainCase{"Blocks", "<div>a</div><div><div>b</div></div>c<h1>d</h1>", u"a\r\nb\r\nc\r\nd"},
    PlainCase{"List", "<ul>\n<li>one</li>\n<li>two</li>\n</ul>", u"one\r\ntwo"},
    PlainCase{"Table", "<table><tr><td>a</td><td> b </td></tr>\n<tr><th>c</th><td>d</td></tr></table>after",
              u"a\tb\r\nc\td\r\nafter"},
    PlainCase{"Entities", "caf&eacute; &amp; &lt;tag&gt; &#8364;&unknown;", u"caf\u00E9 & <tag> \u20AC&unknown;"},
    PlainCase{"NbspIsNotCollapsed", "a&nbsp;&nbsp;b", u"a\u00A0\u00A0b"},
    // The line end that closes the pre is text, then the block ends: a blank line, as browsers show it.
    PlainCase{"Preformatted", "<pre>\n  x\n y\r\n</pre>z", u"  x\r\n y\r\n\r\nz"},
    PlainCase{"PreStyle", "<span style=\"color:#000000;white-space:pre;\">a  b\tc</span>", u"a  b\tc"},
    PlainCase{"HiddenParts",
              "<head><title>T</title><style>p{}</style></head><body><script>x()</script>"
              "B<div style=\"display: none\">no</div><span hidden>no</span>!</body>",
              u"B!"},
    PlainCase{"UnclosedHeadEndsAtBody", "<head><title>T</title><body>B", u"B"},
    PlainCase{"Utf8", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
    PlainCase{"BrokenMarkupAtTheEnd", "text<b class=", u"text"}));

// The HTML the long-form editor puts on the clipboard reads back as its lines.
TEST(HtmlTextTest, EditorRenderingReadsBackAsLines) {
    // The editor marks text whose spaces must stay with white-space:pre, so the double space in
    // "Dear  Sir," survives, while the \r\n after each <br /> is source white space after a break
    // and adds nothing.
    const std::string html =
        "<span style=\"font-family:Arial, Tahoma;font-size:10pt;font-weight:normal;\">"
        "<span style=\"color:#000000;white-space:pre;\">Dear  Sir,</span><br />\r\n"
        "<span style=\"color:#0000FF;\">{Tab}</span>"
        "<span style=\"color:#000000;white-space:pre;\">thanks</span><br />\r\n</span>";
    EXPECT_EQ(htmlToPlainText(html), u"Dear  Sir,\r\n{Tab}thanks\r\n");
}

}  // namespace
}  // namespace tes
