#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace tes::platform {
namespace {

TEST(ClipboardPayload, Utf16RoundTripsAsLittleEndianBytes) {
    const std::u16string text = u"a\u00E9\u20AC\U0001F600";
    const std::string bytes = utf16ToClipBytes(text);
    ASSERT_EQ(bytes.size(), text.size() * 2);
    EXPECT_EQ(bytes.substr(0, 2), std::string("a\0", 2));
    EXPECT_EQ(bytes.substr(4, 2), std::string("\xAC\x20", 2));
    EXPECT_EQ(clipBytesToUtf16(bytes), text);
}

TEST(ClipboardPayload, OddTrailingByteIsDropped) {
    EXPECT_EQ(clipBytesToUtf16(std::string("a\0b", 3)), u"a");
    EXPECT_EQ(clipBytesToUtf16(""), u"");
}

TEST(ClipboardPayload, AnsiTextAndUtf8) {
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
    // Overlong forms and encoded surrogates are not characters.
    EXPECT_EQ(utf8ToAnsi("\xC0\x80|\xED\xA0\x80"), "??|???");
    EXPECT_EQ(clipBytesToUtf16(utf8ToUtf16le("\xF4\x90\x80\x80")), u"\uFFFD\uFFFD\uFFFD\uFFFD");
}

TEST(ClipboardPayload, Utf16AndUtf8) {
    const std::string utf8 = "héllo € \U0001F600";
    const std::string bytes = utf8ToUtf16le(utf8);
    EXPECT_EQ(clipBytesToUtf16(bytes), u"héllo € \U0001F600");
    EXPECT_EQ(utf16leToUtf8(bytes), utf8);
    // A lone surrogate is replaced, not passed on.
    EXPECT_EQ(utf16leToUtf8(utf16ToClipBytes(u"a\xD800" u"b")), "a\xEF\xBF\xBD" "b");
}

TEST(KeyEventRecord, DirectionAndFlagsFollowTheMessage) {
    KeyEvent down{keymsg::SysKeyDown, 'Q', 0x10, keyflag::AltDown, 0, 0};
    EXPECT_TRUE(down.isKeyDown());
    EXPECT_FALSE(down.isInjected());
    KeyEvent up{keymsg::KeyUp, vk::Right, 0x4D, keyflag::Extended | keyflag::Up | keyflag::Injected, 0, 1964};
    EXPECT_TRUE(up.isKeyUp());
    EXPECT_TRUE(up.isExtended());
    EXPECT_TRUE(up.isInjected());
}

TEST(InputEventRecord, FactoriesSetTheKeyEventFlags) {
    EXPECT_EQ(InputEvent::key(vk::Back, 0x0E, true, 1964).flags, keyeventf::KeyUp);
    EXPECT_EQ(InputEvent::key(vk::Delete, 0x53, false, 0, true).flags, keyeventf::ExtendedKey);
    const InputEvent u = InputEvent::unicode(u'\u20AC', true, 1964);
    EXPECT_EQ(u.vk, 0);
    EXPECT_EQ(u.scanCode, 0x20AC);
    EXPECT_EQ(u.flags, keyeventf::Unicode | keyeventf::KeyUp);
    EXPECT_EQ(u.extraInfo, 1964u);
}

}  // namespace
}  // namespace tes::platform
