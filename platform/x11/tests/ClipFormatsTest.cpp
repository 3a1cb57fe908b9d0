#include "platform/x11/ClipFormats.h"

#include <gtest/gtest.h>

#include "platform/Clipboard.h"

namespace tes::platform::x11 {
namespace {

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
