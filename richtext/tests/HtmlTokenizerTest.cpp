/*
 * Tests the HTML tokenizer: how input splits into tokens of each kind, tag names and attributes,
 * entity decoding, and that the raw text of the tokens joins back into the exact input. pieces
 * turns tokens into comparable kind and text pairs, joined concatenates their raw text, and each
 * parameterized case checks both. A seeded random test builds short strings from the characters
 * that drive the tokenizer and checks only the join.
 */
#include "richtext/HtmlTokenizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tes {
namespace {

using K = HtmlTokenKind;

// Copies a token's kind and raw text into a std::string so that pieces can be compared and printed
// on their own.
struct Piece {
    K kind;
    std::string raw;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// Prints the kind as its underlying integer, then the raw text, for failure messages.
std::ostream& operator<<(std::ostream& os, const Piece& p) { return os << static_cast<int>(p.kind) << ":" << p.raw; }

std::vector<Piece> pieces(std::string_view html) {
    std::vector<Piece> out;
    for (const HtmlToken& t : tokenizeHtml(html)) out.push_back({t.kind, std::string(t.raw)});
    return out;
}

// The lossless check: the raw text of every token, concatenated, must give back the input byte for
// byte.
std::string joined(std::string_view html) {
    std::string out;
    for (const HtmlToken& t : tokenizeHtml(html)) out.append(t.raw);
    return out;
}

struct TokenCase {
    const char* name;
    std::string html;
    std::vector<Piece> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class HtmlTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(HtmlTokenTest, SplitsIntoTokens) {
    EXPECT_EQ(pieces(GetParam().html), GetParam().tokens);
    EXPECT_EQ(joined(GetParam().html), GetParam().html);
}

// A < that does not start a tag stays text, "</ >" reads as a comment, and input cut off inside a
// tag or comment becomes one Broken token holding the rest. Script and style bodies are RawText up
// to an end tag of the same name in any case, followed by a boundary. Title keeps entities but not
// tags. An entity needs a name or digits, and a legacy name such as copy ends without its
// semicolon, so "2024" is text.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlTokenTest, ::testing::Values(
    TokenCase{"TagsAndText", R"(<a href="x.html">Caf&eacute; ok</a>)",
              {{K::StartTag, R"(<a href="x.html">)"}, {K::Text, "Caf"}, {K::Entity, "&eacute;"},
               {K::Text, " ok"}, {K::EndTag, "</a>"}}},
    TokenCase{"GreaterThanInsideQuotedValue", R"(<img alt="a>b" title='c>d'>x)",
              {{K::StartTag, R"(<img alt="a>b" title='c>d'>)"}, {K::Text, "x"}}},
    TokenCase{"SelfClosing", "a<br/>b", {{K::Text, "a"}, {K::StartTag, "<br/>"}, {K::Text, "b"}}},
    TokenCase{"LessThanThatIsText", "1 < 2 <3 </ >", {{K::Text, "1 < 2 <3 "}, {K::Comment, "</ >"}}},
    TokenCase{"LessThanAtTheEnd", "a<", {{K::Text, "a<"}}},
    TokenCase{"Comment", "a<!-- <b> & -->b", {{K::Text, "a"}, {K::Comment, "<!-- <b> & -->"}, {K::Text, "b"}}},
    TokenCase{"EmptyComments", "<!--><!--->", {{K::Comment, "<!-->"}, {K::Comment, "<!--->"}}},
    TokenCase{"Doctype", "<!DOCTYPE html><p>", {{K::Doctype, "<!DOCTYPE html>"}, {K::StartTag, "<p>"}}},
    TokenCase{"Cdata", "<![CDATA[x<y]]>z", {{K::Cdata, "<![CDATA[x<y]]>"}, {K::Text, "z"}}},
    TokenCase{"ProcessingInstruction", "<?xml version=\"1.0\"?>x",
              {{K::Comment, "<?xml version=\"1.0\"?>"}, {K::Text, "x"}}},
    TokenCase{"ScriptIsRawText", "<script>if (a<b) x='</b>';</script >t",
              {{K::StartTag, "<script>"}, {K::RawText, "if (a<b) x='</b>';"}, {K::EndTag, "</script >"},
               {K::Text, "t"}}},
    TokenCase{"StyleIsRawText", "<STYLE>p{a:b}</Style>",
              {{K::StartTag, "<STYLE>"}, {K::RawText, "p{a:b}"}, {K::EndTag, "</Style>"}}},
    TokenCase{"ScriptEndTagNeedsABoundary", "<script>a</scripts></script>",
              {{K::StartTag, "<script>"}, {K::RawText, "a</scripts>"}, {K::EndTag, "</script>"}}},
    TokenCase{"UnclosedScript", "<script>a<b>", {{K::StartTag, "<script>"}, {K::RawText, "a<b>"}}},
    TokenCase{"TitleHasEntitiesButNoTags", "<title>a<b>&amp;</title>",
              {{K::StartTag, "<title>"}, {K::Text, "a<b>"}, {K::Entity, "&amp;"}, {K::EndTag, "</title>"}}},
    TokenCase{"Entities", "&amp;&#233;&#xE9;&#XE9&copy2024&unknown;& &#;&x",
              {{K::Entity, "&amp;"}, {K::Entity, "&#233;"}, {K::Entity, "&#xE9;"}, {K::Entity, "&#XE9"},
               {K::Entity, "&copy"}, {K::Text, "2024"}, {K::Entity, "&unknown;"}, {K::Text, "& &#;&x"}}},
    TokenCase{"CutInsideTag", "a<b class=\"x", {{K::Text, "a"}, {K::Broken, "<b class=\"x"}}},
    TokenCase{"CutInsideComment", "a<!-- b", {{K::Text, "a"}, {K::Broken, "<!-- b"}}}));

TEST(HtmlTokenizerTest, TagNamesAndAttributes) {
    const std::vector<HtmlToken> tokens =
        tokenizeHtml(R"(<A HREF="x.html" class='big red' data-n=1 disabled title = "a &amp; b"/>)");
    // The trailing slash ends the tag, so the whole string is one StartTag.
    ASSERT_EQ(tokens.size(), 1u);
    // The name keeps its source case, and htmlNameIs compares it without regard to case.
    EXPECT_EQ(tokens[0].name, "A");
    EXPECT_TRUE(htmlNameIs(tokens[0].name, "a"));
    EXPECT_TRUE(tokens[0].selfClosing);
    const std::vector<HtmlAttribute> attributes = htmlAttributes(tokens[0]);
    // Five attributes: double- and single-quoted, unquoted, valueless, and one with spaces around
    // the equals sign.
    ASSERT_EQ(attributes.size(), 5u);
    EXPECT_EQ(attributes[0].name, "HREF");
    EXPECT_EQ(attributes[0].value, "x.html");
    EXPECT_EQ(attributes[1].value, "big red");
    EXPECT_EQ(attributes[2].value, "1");
    EXPECT_EQ(attributes[3].name, "disabled");
    EXPECT_EQ(attributes[3].value, "");
    // Attribute values stay raw, and decodeHtmlText resolves their entities.
    EXPECT_EQ(attributes[4].value, "a &amp; b");
    EXPECT_EQ(decodeHtmlText(attributes[4].value), u"a & b");
}

TEST(HtmlTokenizerTest, EntitiesDecode) {
    const struct {
        std::string raw;
        std::u16string text;
    } cases[] = {
        {"&amp;", u"&"},          {"&lt;", u"<"},          {"&nbsp;", u"\u00A0"},      {"&eacute;", u"\u00E9"},
        {"&Eacute;", u"\u00C9"},  {"&#233;", u"\u00E9"},   {"&#xE9;", u"\u00E9"},      {"&#x1F600;", u"\U0001F600"},
        {"&#128;", u"\u20AC"},    {"&#0;", u"\uFFFD"},     {"&#xD800;", u"\uFFFD"},    {"&#99999999999;", u"\uFFFD"},
        {"&hellip;", u"\u2026"},  {"&copy", u"\u00A9"},    {"&NotEqualTilde;", u"\u2242\u0338"},
    };
    // Each input must tokenize as a single Entity. Numeric references that are zero, a surrogate
    // or too large decode to U+FFFD, &#128; is remapped rather than kept, a legacy name may omit
    // its semicolon, and one name can decode to two code points.
    for (const auto& c : cases) {
        const std::vector<HtmlToken> tokens = tokenizeHtml(c.raw);
        ASSERT_EQ(tokens.size(), 1u) << c.raw;
        ASSERT_EQ(tokens[0].kind, K::Entity) << c.raw;
        EXPECT_EQ(decodeHtmlEntity(tokens[0]), c.text) << c.raw;
    }
    // An unknown name still tokenizes as an Entity, but decoding it gives a result that tests
    // false.
    EXPECT_FALSE(decodeHtmlEntity(tokenizeHtml("&unknown;")[0]));
}

TEST(HtmlTokenizerTest, RandomInputIsTokenizedLosslessly) {
    // A fixed seed gives every run the same 2000 inputs, so a failure reproduces.
    std::mt19937 random(99);
    // The characters that open tags, comments, entities and quoted values, the letters of script
    // and style in both cases, a line feed and two high bytes.
    const std::string alphabet = "<>/!-?&#;=\"' abcxyzSCRIPTstyle\n\xC3\xA9";
    for (int round = 0; round < 2000; ++round) {
        std::string html;
        // Lengths run from 0 to 59.
        const std::size_t length = random() % 60;
        for (std::size_t i = 0; i < length; ++i) html.push_back(alphabet[random() % alphabet.size()]);
        ASSERT_EQ(joined(html), html);
    }
}

}  // namespace
}  // namespace tes
