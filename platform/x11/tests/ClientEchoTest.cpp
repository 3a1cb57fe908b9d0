#include "platform/x11/ClientEcho.h"

#include <gtest/gtest.h>

#include "platform/VirtualKeys.h"
#include "platform/x11/XkbLayouts.h"

namespace tes::platform::x11 {
namespace {

class ClientEchoTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto keymap = XkbKeymap::fromNames({"evdev", "pc105", "us", "intl", ""});
        ASSERT_NE(keymap, nullptr);
        layouts = std::make_unique<XkbLayouts>(keymap, "en_US.UTF-8");
        ASSERT_TRUE(layouts->hasCompose());
        echo = std::make_unique<ClientEcho>(keymap, layouts->composeTable());
        shift = keymap->masks().shift;
        ctrl = keymap->masks().control;
    }
    std::uint32_t kc(std::uint32_t v) { return layouts->keymap()->keycodeForVk(v, 0).value_or(0); }
    EchoResult press(std::uint32_t v, std::uint32_t state = 0) { return echo->feed(kc(v), true, state); }

    std::unique_ptr<XkbLayouts> layouts;
    std::unique_ptr<ClientEcho> echo;
    std::uint32_t shift = 0;
    std::uint32_t ctrl = 0;
};

TEST_F(ClientEchoTest, PlainKeysAddOnePrintableCharacter) {
    EchoResult a = press('A');
    EXPECT_EQ(a.chars, 1);
    EXPECT_TRUE(a.printable);
    EXPECT_EQ(press(vk::Space).chars, 1);
    EXPECT_TRUE(press('A', shift).printable);
    EXPECT_EQ(echo->feed(kc('A'), false, 0).chars, 0);  // releases add nothing
}

TEST_F(ClientEchoTest, KeysWithoutPrintableOutputAreNotTakenBack) {
    EXPECT_EQ(press(vk::LShift).chars, 0);
    EXPECT_EQ(press(vk::Left).chars, 0);
    EXPECT_FALSE(press(vk::Return).printable);
    EXPECT_FALSE(press(vk::Tab).printable);
    EchoResult ctrlA = press('A', ctrl);
    EXPECT_FALSE(ctrlA.printable);
}

TEST_F(ClientEchoTest, DeadKeysComposeInTheClient) {
    EXPECT_EQ(press(vk::Oem7).chars, 0);  // dead acute: pending in the client
    EchoResult e = press('E');
    EXPECT_EQ(e.chars, 1);
    EXPECT_TRUE(e.printable);
    // A key that breaks the sequence is dropped by the client.
    EXPECT_EQ(press(vk::Oem7).chars, 0);
    EXPECT_EQ(press('X').chars, 0);
    EXPECT_EQ(press('X').chars, 1);
    // Dead key and space give the accent.
    EXPECT_EQ(press(vk::Oem7).chars, 0);
    EXPECT_EQ(press(vk::Space).chars, 1);
    // A reset (focus change) forgets the pending accent.
    EXPECT_EQ(press(vk::Oem7).chars, 0);
    echo->reset();
    EXPECT_EQ(press('E').chars, 1);
}

TEST_F(ClientEchoTest, SpareKeysTypeTheirCharacter) {
    EXPECT_EQ(press(vk::Oem7).chars, 0);
    EchoResult r = echo->feedCharacter(U'α');
    EXPECT_EQ(r.chars, 1);
    EXPECT_TRUE(r.printable);
    EXPECT_EQ(press('E').chars, 1);  // the sequence was broken
}

}  // namespace
}  // namespace tes::platform::x11
