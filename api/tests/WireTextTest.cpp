/*
 * Checks the WireText conversions against fixed byte strings: wide text to UTF-8, narrow
 * Windows-1252 text to UTF-8, and UTF-8 back to program text with references for what cannot be
 * kept.
 */
#include <gtest/gtest.h>

#include "api/protocol/WireText.h"

namespace tes {
namespace {

TEST(WireText, WideTextGoesToUtf8UnitByUnit) {
    struct Case {
        std::u16string wide;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"plain &#65; &#x41;", "plain &#65; &#x41;"},  // references are the caller's characters
        {u"\u00E9\u20AC\u03A9", "\xC3\xA9\xE2\x82\xAC\xCE\xA9"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t{0xD83D}) + u"x", "\xEF\xBF\xBDx"},  // lone high surrogate
        {std::u16string(1, char16_t{0xDE00}), "\xEF\xBF\xBD"},           // lone low surrogate
    };
    // EXPECT_EQ lets every case run even after one fails; a lone surrogate, high or low, must come
    // out as the replacement character's three bytes.
    for (const Case& c : cases) EXPECT_EQ(wideToWire(c.wide), c.utf8);
}

TEST(WireText, NarrowTextIsWindows1252) {
    EXPECT_EQ(narrowToWire("a\xE9\x80\x9F&#65;"), "a\xC3\xA9\xE2\x82\xAC\xC5\xB8&#65;");
    EXPECT_EQ(narrowToWire("\x81"), "\xC2\x81");  // undefined byte: the control character of that value
}

TEST(WireText, CharactersOutsideWindows1252AreKeptAsReferences) {
    EXPECT_EQ(wireToProgramText("\xC3\xA9\xE2\x82\xAC"), "\xE9\x80");
    // A character above the 16-bit range becomes two references, one per UTF-16 unit, not one for
    // the whole character.
    EXPECT_EQ(wireToProgramText("\xCE\xA9 \xF0\x9F\x98\x80"), "&#x3A9; &#xD83D;&#xDE00;");
    EXPECT_EQ(wireToProgramText(wideToWire(u"\u4E2D")), "&#x4E2D;");
}

}  // namespace
}  // namespace tes
