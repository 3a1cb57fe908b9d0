/*
 * Checks three key-rule functions against case tables. capabilityBits turns the foreground
 * window's kind and settings into a bit mask. loneModifierName names a modifier released while no
 * other modifier group is held. specialKeyAction maps a key and its held modifiers to the action
 * the engine takes. Each table row holds inputs and the expected result, and a loop compares them,
 * putting the row's description, or its key and modifiers, into any failure message.
 */
#include <gtest/gtest.h>

#include "engine/KeyRules.h"
#include "platform/VirtualKeys.h"

namespace tes::engine {
namespace {

namespace vk = platform::vk;

// One row: a description for failure output, the inputs, and the exact expected mask.
struct CapabilityCase {
    const char* what;
    CapabilityInputs in;
    std::uint8_t bits;
};

// A client window with useTessary set and the two given flags; every other input keeps its
// default.
CapabilityInputs client(bool hotkeys, bool linking) {
    CapabilityInputs in;
    in.kind = WindowKind::Client;
    in.useTessary = true;
    in.enableHotkeys = hotkeys;
    in.linking = linking;
    return in;
}

// Takes the base by value, applies the change and returns the copy, so cases derive from own or
// client without altering them. The captureless lambdas convert to this function pointer.
CapabilityInputs with(CapabilityInputs in, void (*change)(CapabilityInputs&)) {
    change(in);
    return in;
}

TEST(CapabilityBits, FollowTheWindowKindSettingsAndClient) {
    CapabilityInputs own;
    own.kind = WindowKind::OwnWindow;
    // Masks combine as ORs of other rows: the key recorder alone gives 0x05, the main window with
    // hotkeys gives 0x39, and both give 0x39 | 0x05 = 0x3D. A key listener adds nothing to a
    // linked client, because 0xFB already holds 0x03, the unused-client listener mask.
    const CapabilityCase cases[] = {
        {"no foreground window", CapabilityInputs{}, 0x00},
        {"own window", own, 0x00},
        {"own window, key recorder", with(own, [](CapabilityInputs& c) { c.keyRecorder = true; }), 0x05},
        {"main window in front, hotkeys on",
         with(own, [](CapabilityInputs& c) { c.enableHotkeys = true; c.mainWindowInFront = true; }), 0x39},
        {"main window in front, hotkeys off", with(own, [](CapabilityInputs& c) { c.mainWindowInFront = true; }),
         0x00},
        {"other own window, hotkeys on", with(own, [](CapabilityInputs& c) { c.enableHotkeys = true; }), 0x00},
        {"recorder and main window", with(own, [](CapabilityInputs& c) {
             c.keyRecorder = true; c.enableHotkeys = true; c.mainWindowInFront = true;
         }), 0x3D},
        {"own window ignores the client facts", with(own, [](CapabilityInputs& c) {
             c.useTessary = true; c.linking = true; c.keyListener = true;
         }), 0x00},
        {"linked client, hotkeys on", client(true, true), 0xFB},
        {"suspended client, hotkeys on", client(true, false), 0x19},
        {"linked client, hotkeys off: 0x40 comes with 0x80", client(false, true), 0xC2},
        {"suspended client, hotkeys off", client(false, false), 0x00},
        {"client not used", with(client(true, true), [](CapabilityInputs& c) { c.useTessary = false; }), 0x00},
        {"ignored program", with(client(true, true), [](CapabilityInputs& c) { c.ignored = true; }), 0x00},
        {"excluded window", with(client(true, true), [](CapabilityInputs& c) { c.excluded = true; }), 0x00},
        {"listener in an unused client",
         with(client(true, true), [](CapabilityInputs& c) { c.useTessary = false; c.keyListener = true; }), 0x03},
        {"listener in a linked client", with(client(true, true), [](CapabilityInputs& c) { c.keyListener = true; }),
         0xFB},
        {"assisted own dialog, linked",
         with(client(true, true), [](CapabilityInputs& c) { c.kind = WindowKind::OwnAssisted; }), 0xFB},
        {"assisted own dialog ignores the listener", with(client(false, false), [](CapabilityInputs& c) {
             c.kind = WindowKind::OwnAssisted; c.keyListener = true;
         }), 0x00},
    };
    for (const CapabilityCase& c : cases) {
        // The description goes into the failure message, since a loop over EXPECT_EQ would not
        // otherwise show which case failed.
        EXPECT_EQ(capabilityBits(c.in), c.bits) << c.what;
    }
}

TEST(LoneModifierName, NamesEachModifierWhenNoOtherGroupIsHeld) {
    // Generic and left codes give the same left name (Shift and LShift both give LoneLeftShift); a
    // letter gives the empty string.
    const Modifiers none;
    const std::pair<std::uint32_t, const char*> names[] = {
        {vk::Shift, "LoneLeftShift"},     {vk::LShift, "LoneLeftShift"},   {vk::RShift, "LoneRightShift"},
        {vk::Control, "LoneLeftControl"}, {vk::LControl, "LoneLeftControl"}, {vk::RControl, "LoneRightControl"},
        {vk::Menu, "LoneLeftAlt"},        {vk::LMenu, "LoneLeftAlt"},      {vk::RMenu, "LoneRightAlt"},
        {vk::LWin, "LoneLeftWin"},        {vk::RWin, "LoneRightWin"},
    };
    for (const auto& [key, name] : names) EXPECT_EQ(loneModifierName(key, none), name) << key;
    EXPECT_EQ(loneModifierName('A', none), "");
}

TEST(LoneModifierName, AnotherModifierHeldGivesNoName) {
    // The released key's own group does not count (it is still down while its key-up is hooked).
    EXPECT_EQ(loneModifierName(vk::LShift, Modifiers{true, false, false, false}), "LoneLeftShift");
    EXPECT_EQ(loneModifierName(vk::LShift, Modifiers{false, false, true, false}), "");
    EXPECT_EQ(loneModifierName(vk::LShift, Modifiers{false, true, false, false}), "");
    EXPECT_EQ(loneModifierName(vk::LShift, Modifiers{false, false, false, true}), "");
    EXPECT_EQ(loneModifierName(vk::RControl, Modifiers{true, true, false, false}), "");
    EXPECT_EQ(loneModifierName(vk::LMenu, Modifiers{false, true, true, false}), "");
    EXPECT_EQ(loneModifierName(vk::LWin, Modifiers{false, false, true, true}), "");
    EXPECT_EQ(loneModifierName(vk::LWin, Modifiers{false, false, false, true}), "LoneLeftWin");
}

TEST(SpecialKeyAction, Table) {
    using A = SpecialKeyAction;
    // Modifiers fields run shift, ctrl, alt, win, as the failure message prints them; altGr is
    // ctrl plus alt.
    const Modifiers none, shift{true, false, false, false}, ctrl{false, true, false, false},
        alt{false, false, true, false}, win{false, false, false, true}, altGr{false, true, true, false},
        ctrlShift{true, true, false, false};
    struct Case {
        std::uint32_t key;
        Modifiers held;
        A action;
    };
    const Case cases[] = {
        {vk::Back, none, A::NotHandled},          {vk::Back, ctrl, A::ResetOnKeyDown},
        {vk::Back, alt, A::ResetOnKeyDown},       {vk::Back, win, A::ModifiedKey},
        {vk::Pause, none, A::NoEffect},           {vk::Capital, ctrl, A::NoEffect},
        {vk::Insert, none, A::NoEffect},          {vk::Delete, none, A::NoEffect},
        {vk::Help, none, A::NoEffect},            {vk::Apps, none, A::NoEffect},
        {vk::F1, none, A::NoEffect},              {vk::F24, ctrl, A::NoEffect},
        {vk::NumLock, none, A::NoEffect},         {vk::Scroll, none, A::NoEffect},
        {vk::VolumeMute, none, A::NoEffect},      {0xB3, none, A::NoEffect},
        {vk::Tab, none, A::NotHandled},           {vk::Tab, shift, A::ResetOnDownAndUp},
        {vk::Tab, ctrl, A::ResetOnDownAndUp},     {vk::Tab, alt, A::NoEffect},
        {vk::Tab, win, A::NoEffect},              {vk::Return, none, A::NotHandled},
        {vk::Return, shift, A::ResetOnDownAndUp}, {vk::Return, ctrl, A::ResetOnDownAndUp},
        {vk::Return, win, A::ModifiedKey},        {vk::Escape, none, A::ResetOnKeyDown},
        {vk::Prior, none, A::ResetOnKeyDown},     {vk::Left, shift, A::ResetOnKeyDown},
        {vk::Down, none, A::ResetOnKeyDown},      {vk::BrowserBack, none, A::ResetOnKeyDown},
        {0xAC, none, A::ResetOnKeyDown},          {vk::LaunchMail, none, A::ResetOnKeyDown},
        {0xB7, none, A::ResetOnKeyDown},          {'B', ctrl, A::NoEffect},
        {'I', ctrl, A::NoEffect},                 {'U', ctrl, A::NoEffect},
        {'B', ctrlShift, A::ModifiedKey},         {'C', ctrl, A::ModifiedKey},
        {vk::Numpad0, none, A::NotHandled},       {vk::Numpad0 + 9, shift, A::ResetOnDownAndUp},
        {vk::Numpad0 + 5, alt, A::ResetOnDownAndUp}, {'A', none, A::NotHandled},
        {'A', shift, A::NotHandled},              {'Q', altGr, A::NotHandled},
        {'Q', alt, A::ModifiedKey},               {'Q', Modifiers{false, true, true, true}, A::ModifiedKey},
        {vk::Space, none, A::NotHandled},
    };
    for (const Case& c : cases) {
        // The key and each modifier flag are streamed so a failing row can be found.
        EXPECT_EQ(specialKeyAction(c.key, c.held), c.action)
            << "key " << c.key << " shift " << c.held.shift << " ctrl " << c.held.ctrl << " alt " << c.held.alt
            << " win " << c.held.win;
    }
}

}  // namespace
}  // namespace tes::engine
