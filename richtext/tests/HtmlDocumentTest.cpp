#include "richtext/HtmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tes {
namespace {

CharFormat boldFormat() {
    CharFormat f;
    f.bold = true;
    return f;
}

// The runs as "text|b i u s #colour" lines, for readable comparisons.
std::vector<std::string> describe(const RichDocument& document) {
    std::vector<std::string> out;
    for (const Run& run : document.runs()) {
        std::string line;
        for (const char16_t c : run.text) line += c == kParagraphMark ? '/' : c == kLineBreak ? '|' : static_cast<char>(c);
        line += ":";
        if (run.format.bold) line += "b";
        if (run.format.italic) line += "i";
        if (run.format.underline != Underline::None) line += "u";
        if (run.format.strike) line += "s";
        if (run.format.textColour) line += "#" + std::to_string(*run.format.textColour);
        if (run.format.backgroundColour) line += "bg" + std::to_string(*run.format.backgroundColour);
        out.push_back(line);
    }
    return out;
}

TEST(HtmlDocument, FormatsOfTheHtmlOverTheExactPlainText) {
    const struct {
        const char* plain;
        const char* html;
        std::vector<std::string> runs;
    } cases[] = {
        // What a Qt text field copies: the selection between its markers.
        {"the lord of the rings", "the <span style=\" font-weight:700;\">lord of</span> the rings",
         {"the :", "lord of:b", " the rings:"}},
        // White space the HTML collapsed or laid out differently stays as the plain text has it.
        {"a   b\r\nc", "<p>a <b>b</b></p>\n<p>c</p>", {"a   :", "b:b", "/c:"}},
        {"x\ty", "<i>x</i> <u>y</u>", {"x:i", "\t:", "y:u"}},
        // Tags and styles, nested and closed out of order.
        {"one two three four",
         "<b>one <i>two</i></b> <s>three</s> <font color=\"#ff0000\"><span style=\"background-color: rgb(0, 0, 255)\">four</span></font>",
         {"one :b", "two:bi", " :", "three:s", " :", "four:#255bg16711680"}},
        {"plain bold", "<span style=\"font-weight: normal\">plain</span> <strong>bold</em>", {"plain :", "bold:b"}},
        // A whole document: its head shows nothing; text the plain copy lacks is passed over.
        {"Dear Ann",
         "<html><head><title>Dear</title><style>p { color: red }</style></head>"
         "<body><p>[x] Dear <b>Ann</b></p></body></html>",
         {"Dear :", "Ann:b"}},
        // HTML that matches nothing keeps the plain text whole.
        {"abc", "<b>zzz</b>", {"abc:"}},
        {"abc", "", {"abc:"}},
    };
    for (const auto& c : cases) {
        std::u16string plain;
        for (const char* p = c.plain; *p != 0; ++p) plain += static_cast<char16_t>(static_cast<unsigned char>(*p));
        EXPECT_EQ(describe(formatFromHtml(plain, c.html)), c.runs) << c.html;
    }
}

TEST(HtmlDocument, WritesAFragmentThatKeepsItsWhiteSpaceAndFormats) {
    RichDocument one;
    one.append(u"The ", {});
    one.append(u"Lord  <of>", boldFormat());
    one.append(u" the \u03A9\U0001F600", {});
    EXPECT_EQ(writeHtmlFragment(one),
              "<span style=\"white-space:pre-wrap\">The <span style=\"font-weight:bold;\">Lord  &lt;of&gt;</span>"
              " the \xCE\xA9\xF0\x9F\x98\x80</span>");

    RichDocument several = RichDocument::fromPlainText(u"first\nsecond\vline");
    EXPECT_EQ(writeHtmlFragment(several),
              "<p style=\"white-space:pre-wrap\">first</p><p style=\"white-space:pre-wrap\">second<br>line</p>");
}

TEST(HtmlDocument, WhatItWritesReadsBackWithItsFormats) {
    CharFormat rich;
    rich.bold = true;
    rich.italic = true;
    rich.underline = Underline::Single;
    rich.strike = true;
    rich.textColour = 0x123456;
    rich.backgroundColour = 0xABCDEF;
    rich.fontName = u"Noto Sans";
    rich.sizeHalfPoints = 25;
    RichDocument document;
    document.append(u"plain ", {});
    document.append(u"rich & <rare>", rich);
    document.append(u"\r", {});
    document.append(u"next", boldFormat());
    const RichDocument back = formatFromHtml(document.text(), writeHtmlFragment(document));
    EXPECT_EQ(back, document) << writeHtmlFragment(document);
}

}  // namespace
}  // namespace tes
