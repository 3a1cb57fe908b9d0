#include "platform/x11/ClipFormats.h"

#include <gtest/gtest.h>

#include "platform/Clipboard.h"

namespace tes::platform::x11 {
namespace {

TEST(ClipFormats, AnsiTextAndUtf8) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xE9", "café"},
        {"\x80 5", "€ 5"},
        {"\x93quoted\x94", "“quoted”"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(utf8ToAnsi(c.utf8), c.ansi);
    }
    // Characters without a Windows-1252 byte become '?', as the system's conversion does.
    EXPECT_EQ(utf8ToAnsi("α and Ω"), "? and ?");
    EXPECT_EQ(utf8ToAnsi("\U0001F600"), "?");
    // Broken UTF-8 never loses the rest.
    EXPECT_EQ(utf8ToAnsi("a\xC3(b"), "a?(b");
    EXPECT_EQ(utf8ToAnsi("end\xE2\x82"), "end??");
}

TEST(ClipFormats, Utf16AndUtf8) {
    const std::string utf8 = "héllo € \U0001F600";
    const std::string bytes = utf8ToUtf16le(utf8);
    EXPECT_EQ(clipBytesToUtf16(bytes), u"héllo € \U0001F600");
    EXPECT_EQ(utf16leToUtf8(bytes), utf8);
    // A lone surrogate is replaced, not passed on.
    EXPECT_EQ(utf16leToUtf8(utf16ToClipBytes(u"a\xD800" u"b")), "a\xEF\xBF\xBD" "b");
}

TEST(ClipFormats, HtmlFormatHeaderPointsAtTheHtmlAndTheFragment) {
    const std::string block = buildHtmlFormat("<b>bold</b>");
    ASSERT_EQ(block.rfind("Version:0.9\r\nStartHTML:", 0), 0u);
    const std::size_t startHtml = std::stoul(block.substr(block.find("StartHTML:") + 10, 10));
    const std::size_t endHtml = std::stoul(block.substr(block.find("EndHTML:") + 8, 10));
    const std::size_t startFragment = std::stoul(block.substr(block.find("StartFragment:") + 14, 10));
    const std::size_t endFragment = std::stoul(block.substr(block.find("EndFragment:") + 12, 10));
    EXPECT_EQ(endHtml, block.size());
    EXPECT_EQ(block.substr(startHtml), "<html><body><!--StartFragment--><b>bold</b><!--EndFragment--></body></html>");
    EXPECT_EQ(block.substr(startFragment, endFragment - startFragment), "<b>bold</b>");
    EXPECT_EQ(htmlOfHtmlFormat(block), block.substr(startHtml));

    // HTML that has its markers is kept as it is.
    const std::string marked = "<html><!--StartFragment-->x<!--EndFragment--></html>";
    EXPECT_EQ(htmlOfHtmlFormat(buildHtmlFormat(marked)), marked);
}

TEST(ClipFormats, HtmlFormatFromOutsideIsReadSafely) {
    // Only the fragment is known.
    std::string fragmentOnly = "Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:0000000089\r\nEndFragment:0000000092\r\nabc";
    ASSERT_EQ(fragmentOnly.find("abc"), 89u);
    EXPECT_EQ(htmlOfHtmlFormat(fragmentOnly), "abc");
    // Offsets beyond the data give nothing rather than a crash.
    EXPECT_EQ(htmlOfHtmlFormat("Version:0.9\r\nStartHTML:0000000010\r\nEndHTML:0000099999\r\n"), "");
    EXPECT_EQ(htmlOfHtmlFormat("Version:0.9\r\nStartHTML:0000000050\r\nEndHTML:0000000010\r\n"), "");
    // Plain HTML without a header is taken as it stands.
    EXPECT_EQ(htmlOfHtmlFormat("<p>hi</p>"), "<p>hi</p>");
}

}  // namespace
}  // namespace tes::platform::x11
