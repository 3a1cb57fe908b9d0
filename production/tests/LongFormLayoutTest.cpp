// The long-form editor's computations without Qt: token spans, Prettify, the coloured HTML.
#include <gtest/gtest.h>

#include "production/LongFormLayout.h"

namespace tes {
namespace {

TEST(LongFormSpans, EveryTokenClassHasItsColour) {
    // One token of each colour class: text, single key, combination, Wait with its data, a date
    // with its data, a directive and Wrap.
    const std::string text = "Hi{Tab}{Ctrl c}{Wait}100{/Wait}{Short_Date}0{/Short_Date}{NoSpacing}{Wrap}";
    const std::vector<tokenSpanT> spans = longFormSpans(text);
    ASSERT_EQ(spans.size(), 7u);
    EXPECT_EQ(spans[0].color, tokenColorT::String);
    EXPECT_EQ(spans[1].color, tokenColorT::HardwareKey);
    EXPECT_EQ(spans[2].color, tokenColorT::CompoundKey);
    EXPECT_EQ(spans[3].color, tokenColorT::Meta);
    EXPECT_TRUE(spans[3].withContent);
    // contentStart and contentEnd are offsets into the original text, end excluded, covering the
    // "100" between the Wait tags.
    EXPECT_EQ(text.substr(spans[3].contentStart, spans[3].contentEnd - spans[3].contentStart), "100");
    EXPECT_EQ(spans[3].contentColor, tokenColorT::MetaData);
    EXPECT_EQ(spans[4].color, tokenColorT::DateTime);
    EXPECT_EQ(spans[4].contentColor, tokenColorT::DateTimeData);
    EXPECT_EQ(spans[5].color, tokenColorT::Directive);
    EXPECT_EQ(spans[6].color, tokenColorT::Wrap);
    // Of these, only the span with content is protected; text and plain keys are not.
    EXPECT_FALSE(spans[0].isProtected());
    EXPECT_FALSE(spans[1].isProtected());
    EXPECT_TRUE(spans[3].isProtected());
}

TEST(Prettify, ThePartsExamples) {
    // Repeated keys merge into one counted key, and text and keys go on separate lines.
    EXPECT_EQ(prettifyLongForm("Hi{Tab}{Tab}there"), "Hi\n{Tab 2}\nthere");
    // Leading spaces of a {String} become a counted {Space}.
    EXPECT_EQ(prettifyLongForm("{String}  two spaces{/String}"), "{Space 2}\ntwo spaces");
    // Line breaks next to commands are layout; texts that meet get a {Wrap}.
    EXPECT_EQ(prettifyLongForm("Hello\n{Wait}500{/Wait}\nWorld"), "Hello\n{Wait}500{/Wait}\nWorld");
    EXPECT_EQ(prettifyLongForm("a{Wrap}b"), "a{Wrap}\nb");
    // Two trailing line breaks become {Enter 2}.
    EXPECT_EQ(prettifyLongForm("Dear Ann,\n\n"), "Dear Ann,\n{Enter 2}");
    // Names are normalised before merging, so {tab} and {TAB 2} add up to {Tab 3}.
    EXPECT_EQ(prettifyLongForm("{tab}{TAB 2}x"), "{Tab 3}\nx");
}

TEST(LongFormHtml, TextAndKeysAreEscapedAndColoured) {
    longFormStyleT style;
    // Text and content are HTML-escaped, keys are wrapped in colour spans from the default style,
    // and content spans keep white-space:pre.
    const std::string html = longFormHtml("a<b>{Tab}{Wait}1&2{/Wait}\nx", style);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("a&lt;b&gt;"), std::string::npos) << html;
    EXPECT_NE(html.find("<span style=\"color:#0000FF;\">{Tab}</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("<span style=\"color:#808000;\">{Wait}</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("<span style=\"color:#005959;white-space:pre;\">1&amp;2</span>"), std::string::npos) << html;
    EXPECT_TRUE(html.starts_with("<span style=\"font-family:Arial, Tahoma;font-size:10pt;font-weight:normal;\">"))
        << html;
}

TEST(LongFormHtml, AnOldStyleKeyStaysVisible) {
    // The fault mended: the source of a key went into the HTML as it stood, and "<Tab>" vanished.
    const std::string html = longFormHtml("x<Tab>y", longFormStyleT{});
    EXPECT_NE(html.find("&lt;Tab&gt;"), std::string::npos) << html;
    EXPECT_EQ(html.find("<Tab>"), std::string::npos) << html;
}

TEST(LongFormHtml, CharactersBeyondTheCodePageAreUtf8) {
    // Numeric character references are written out as UTF-8 bytes, and double and single quotes
    // become entities.
    EXPECT_EQ(escapeHtmlText("&#x3A9;\"'"), "\xCE\xA9&quot;&#39;");
}

}  // namespace
}  // namespace tes
