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
