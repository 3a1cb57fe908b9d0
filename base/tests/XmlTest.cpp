/*
 * Table-driven tests pin down xmlEscape, xmlUnescape, xmlUnescapeInto and XmlLineReader.
 * Well-formed numeric references pass through both directions unchanged, so a round trip gives
 * back the input. One XmlLineReader is reused across all line cases, so each case also checks that
 * a read replaces every trace of the previous line, including after a failed read. The last test
 * feeds strict prefixes of valid lines in buffers of exactly their size and expects each to be
 * rejected.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Xml.h"

namespace tes {
namespace {

// Used by both tables: text is the input and escaped the expected output, so in the unescape table
// text holds the escaped form.
struct EscapeCase {
    const char* text;
    const char* escaped;
};

// &, <, >, double quotes, CR and LF become references, while single quotes, tabs and high bytes
// stay. An & that starts a complete numeric reference is kept, but "&#x;" or "&#12" without its
// semicolon is escaped, and so is the & of an existing "&amp;".
const EscapeCase escapeCases[] = {
    {"", ""},
    {"plain 'text'", "plain 'text'"},
    {"a\r\nb", "a&#xD;&#xA;b"},
    {"say \"hi\"", "say &quot;hi&quot;"},
    {"<b>&</b>", "&lt;b&gt;&amp;&lt;/b&gt;"},
    {"&amp;", "&amp;amp;"},
    {"&#x3B1;&#945;&#$3B1;", "&#x3B1;&#945;&#$3B1;"},  // numeric references stay
    {"&#x; &#12 &#", "&amp;#x; &amp;#12 &amp;#"},
    {"\xE9\x80\t", "\xE9\x80\t"},
};

TEST(XmlEscape, Table) {
    for (const auto& c : escapeCases) EXPECT_EQ(xmlEscape(c.text), c.escaped) << c.text;
}

// Only &quot; &amp; &lt; &gt; and the exact forms &#xD; and &#xA; are decoded. The decimal and
// lowercase forms of CR and LF, &apos;, other numeric references and a bare or unfinished & all
// stay literal. Decoding is a single pass, so "&amp;lt;" gives "&lt;".
const EscapeCase unescapeCases[] = {
    {"", ""},
    {"a&#xD;&#xA;b", "a\r\nb"},
    {"&quot;&amp;&lt;&gt;", "\"&<>"},
    {"&amp;lt;", "&lt;"},
    {"&#x3B1;&#10;&#xa;&#xd;&apos;", "&#x3B1;&#10;&#xa;&#xd;&apos;"},
    {"& &am &amp", "& &am &amp"},
    {"trailing &", "trailing &"},
};

TEST(XmlUnescape, Table) {
    for (const auto& c : unescapeCases) EXPECT_EQ(xmlUnescape(c.text), c.escaped) << c.text;
}

// "&#x3B1; &#x; &" escapes to "&#x3B1; &amp;#x; &amp;", and unescaping only turns the two &amp;
// back, so the original returns.
TEST(XmlEscape, RoundTrip) {
    for (const char* text : {"", "a\r\nb", "\"<&>\"", "&amp;&lt;", "x & y", "&#x3B1; &#x; &", "\xE9\x80\xFF"})
        EXPECT_EQ(xmlUnescape(xmlEscape(text)), text) << text;
}

// The buffer starts longer than the result, so this checks that the old content is replaced rather
// than appended to or partly overwritten.
TEST(XmlUnescape, IntoReusedBuffer) {
    std::string out = "old content that is longer";
    xmlUnescapeInto("a&amp;b", out);
    EXPECT_EQ(out, "a&b");
}

// The expected result of one read: name, flags, and attribute pairs in source order with values
// unescaped. Malformed cases keep the defaults, so a failed read must also leave an empty name, no
// flags and no attributes.
struct LineCase {
    const char* line;
    bool ok;
    const char* name = "";
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attributes = {};
};

// Accepted lines may have surrounding whitespace, a trailing CR, spaces around =, tabs between
// attributes, > inside a quoted value, high bytes in names, and text after the element. Rejected
// lines include declarations, comments, unquoted or single-quoted values, attributes with no gap
// between them, names starting with a digit, hyphen or space, and attributes on a closing tag.
const LineCase lineCases[] = {
    {"<entries>", true, "entries"},
    {"  </entries>  ", true, "entries", true},
    {"</glossary >\r", true, "glossary", true},
    {"<entry short=\"thx\" long=\"thanks &amp; regards&#xD;&#xA;\" />", true, "entry", false, true,
     {{"short", "thx"}, {"long", "thanks & regards\r\n"}}},
    {"\t<data short=\"a\" long=\"&lt;b&gt; &quot;&#x3B1;&quot;\"/>", true, "data", false, true,
     {{"short", "a"}, {"long", "<b> \"&#x3B1;\""}}},
    {"<glossary type=\"W_N_P\" timestamp=\"12/10/2026 5:44:22 PM\" >", true, "glossary", false, false,
     {{"type", "W_N_P"}, {"timestamp", "12/10/2026 5:44:22 PM"}}},
    {"<a x = \"1\"\ty=\"\">", true, "a", false, false, {{"x", "1"}, {"y", ""}}},
    {"<a x=\"it's > that\">", true, "a", false, false, {{"x", "it's > that"}}},
    {"<_a:b.c-d9 e-f.g:h_=\"v\"/>", true, "_a:b.c-d9", false, true, {{"e-f.g:h_", "v"}}},
    {"<\xE9t\xE9 \xE0=\"1\">", true, "\xE9t\xE9", false, false, {{"\xE0", "1"}}},
    {"<data short=\"x\" />anything after is ignored", true, "data", false, true, {{"short", "x"}}},
    {"<br/>", true, "br", false, true},
    // Malformed lines.
    {"", false},
    {"   ", false},
    {"text", false},
    {"<", false},
    {"</", false},
    {"<a", false},
    {"<a ", false},
    {"<a/", false},
    {"<a/ >", false},
    {"< a>", false},
    {"<1a>", false},
    {"<-a>", false},
    {"<?xml version=\"1.0\"?>", false},
    {"<!-- comment -->", false},
    {"</a/>", false},
    {"</a x=\"1\">", false},
    {"<a x>", false},
    {"<a x=>", false},
    {"<a x=1>", false},
    {"<a x='1'>", false},
    {"<a =\"1\">", false},
    {"<a x=\"1\"y=\"2\">", false},
    {"<a x=\"1>", false},
    {"<a x=\"1\"", false},
    {"<a x=\"1\" /", false},
    {"<a 1x=\"1\">", false},
};

TEST(XmlLineReader, Lines) {
    XmlLineReader reader;
    for (const auto& c : lineCases) {
        SCOPED_TRACE(c.line);
        // ASSERT stops this case on a wrong result, and the attribute-count ASSERT below keeps the
        // index loop within the shorter list.
        ASSERT_EQ(reader.read(c.line), c.ok);
        EXPECT_EQ(reader.name(), c.name);
        EXPECT_EQ(reader.isClosing(), c.closing);
        EXPECT_EQ(reader.isSelfClosing(), c.selfClosing);
        ASSERT_EQ(reader.attributes().size(), c.attributes.size());
        for (std::size_t i = 0; i < c.attributes.size(); ++i) {
            EXPECT_EQ(reader.attributes()[i].name, c.attributes[i].first);
            EXPECT_EQ(reader.attributes()[i].value, c.attributes[i].second);
        }
    }
}

// With file given twice, attribute returns the first match and lastAttribute the last. Lookup is
// case sensitive, and both return nullptr when the name is absent.
TEST(XmlLineReader, AttributeLookup) {
    XmlLineReader reader;
    ASSERT_TRUE(reader.read("<include file=\"a\" color=\"#FF0000\" file=\"b\" />"));
    ASSERT_NE(reader.attribute("file"), nullptr);
    EXPECT_EQ(*reader.attribute("file"), "a");
    EXPECT_EQ(*reader.lastAttribute("file"), "b");
    EXPECT_EQ(*reader.attribute("color"), "#FF0000");
    EXPECT_EQ(reader.attribute("File"), nullptr);
    EXPECT_EQ(reader.attribute("missing"), nullptr);
    EXPECT_EQ(reader.lastAttribute("missing"), nullptr);
}

// A shorter line after a longer one must shrink the attribute list to one entry, and a failed read
// must clear name, attributes and flags before the next success.
TEST(XmlLineReader, FailureClearsThePreviousLineAndReuseKeepsCountsRight) {
    XmlLineReader reader;
    ASSERT_TRUE(reader.read("<data short=\"a\" long=\"b\" display=\"c\" />"));
    EXPECT_EQ(reader.attributes().size(), 3u);
    ASSERT_TRUE(reader.read("<data short=\"x\" />"));
    ASSERT_EQ(reader.attributes().size(), 1u);
    EXPECT_EQ(reader.attributes()[0].value, "x");
    EXPECT_EQ(reader.attribute("long"), nullptr);
    EXPECT_FALSE(reader.read("<data short=\"unterminated />"));
    EXPECT_EQ(reader.name(), "");
    EXPECT_TRUE(reader.attributes().empty());
    EXPECT_FALSE(reader.isSelfClosing());
    ASSERT_TRUE(reader.read("<data long=\"y\" short=\"z\" />"));
    EXPECT_EQ(*reader.attribute("short"), "z");
}

TEST(XmlLineReader, NeverReadsPastTheLine) {
    // Every prefix of valid lines, each in a buffer of exactly its size (the sanitizer build sees
    // any read beyond it). Only prefixes that still hold the whole element are accepted.
    XmlLineReader reader;
    for (const std::string full : {"<entry short=\"thx\" long=\"a &amp; b&#xD;\" />", "</entries>", "<a x=\"\">"}) {
        for (std::size_t n = 0; n < full.size(); ++n) {
            // A vector copy ends exactly after n bytes with no trailing zero, so any read past the
            // view lands outside the allocation.
            const std::vector<char> buffer(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(reader.read(std::string_view(buffer.data(), buffer.size()))) << full.substr(0, n);
        }
        const std::vector<char> buffer(full.begin(), full.end());
        EXPECT_TRUE(reader.read(std::string_view(buffer.data(), buffer.size()))) << full;
    }
}

}  // namespace
}  // namespace tes
