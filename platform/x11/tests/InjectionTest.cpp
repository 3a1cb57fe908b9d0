#include "platform/x11/Injection.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <vector>

#include "platform/VirtualKeys.h"

namespace tes::platform::x11 {
namespace {

constexpr std::uintptr_t kProducer = 1964;

// What one planned X event looks like, for comparing plans: key code, press, and the virtual keys
// (with up/down) of the reports riding on it.
struct Step {
    std::uint32_t keycode;
    bool press;
    std::vector<std::pair<std::uint32_t, bool>> reports;  // vk, up
    std::uint32_t remap = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

std::ostream& operator<<(std::ostream& os, const Step& s) {
    os << (s.press ? "press " : "release ") << s.keycode;
    if (s.remap != 0) os << " remap 0x" << std::hex << s.remap << std::dec;
    for (const auto& [v, up] : s.reports) os << " [0x" << std::hex << v << std::dec << (up ? " up]" : " down]");
    return os;
}

std::vector<Step> steps(const std::vector<PlannedKey>& keys) {
    std::vector<Step> out;
    for (const PlannedKey& k : keys) {
        Step s{k.keycode, k.press, {}, k.remapKeysym};
        for (const KeyReport& r : k.reports) s.reports.emplace_back(r.vk, r.up);
        out.push_back(s);
    }
    return out;
}

class InjectionTest : public ::testing::Test {
protected:
    void use(const std::string& layout, const std::string& variant = {}) {
        keymap = XkbKeymap::fromNames({"evdev", "pc105", layout, variant, ""});
        ASSERT_NE(keymap, nullptr);
        planner = std::make_unique<InjectionPlanner>(keymap);
        std::vector<std::uint32_t> unused = keymap->unusedKeycodes();
        ASSERT_GE(unused.size(), 3u);
        spares = SpareKeys({unused[0], unused[1], unused[2]});  // the null key and two spares
    }
    std::uint32_t kc(std::uint32_t v) {
        auto code = keymap->keycodeForVk(v, 0);
        EXPECT_TRUE(code.has_value()) << "vk 0x" << std::hex << v;
        return code.value_or(0);
    }
    std::uint32_t kcOf(std::uint32_t keysym) { return keymap->keycodeOfModifierKeysym(keysym).value_or(0); }
    InjectionPlanner::Plan plan(const std::vector<InputEvent>& events, std::uint64_t now = 1000) {
        return planner->plan(events, spares, now, 100);
    }
    static InputEvent key(std::uint32_t v, bool up) { return InputEvent::key(static_cast<std::uint16_t>(v), 0, up, kProducer); }
    static InputEvent uni(char16_t u, bool up) { return InputEvent::unicode(u, up, kProducer); }

    std::shared_ptr<const XkbKeymap> keymap;
    std::unique_ptr<InjectionPlanner> planner;
    SpareKeys spares;
};

TEST_F(InjectionTest, AVirtualKeyIsPressedOnItsKeyCodeAndCarriesItsRecord) {
    use("us");
    auto p = plan({key('A', false), key('A', true)});
    EXPECT_EQ(p.consumed, 2u);
    std::vector<Step> expected = {{kc('A'), true, {{'A', false}}}, {kc('A'), false, {{'A', true}}}};
    EXPECT_EQ(steps(p.keys), expected);
    ASSERT_EQ(p.keys[0].reports.size(), 1u);
    EXPECT_EQ(p.keys[0].reports[0].extraInfo, kProducer);
    EXPECT_FALSE(planner->ownsDown(kc('A')));
}

TEST_F(InjectionTest, KeysWithoutAKeyCodeAndLoneKeyUpsRideOnTheNullKey) {
    use("us");
    const std::uint32_t null = spares.nullKey();
    // The slice delimiter: a key-up of a virtual key no key has.
    auto delimiter = plan({key(0xFC, true)});
    std::vector<Step> expected = {{null, true, {}}, {null, false, {{0xFC, true}}}};
    EXPECT_EQ(steps(delimiter.keys), expected);
    // A key-up of a key this program never pressed: the hooks see it, the client sees nothing.
    auto loneUp = plan({key(vk::LShift, true)});
    expected = {{null, true, {}}, {null, false, {{vk::LShift, true}}}};
    EXPECT_EQ(steps(loneUp.keys), expected);
    // A key-down without a key code rides on the press.
    auto noKey = plan({key(0xFC, false)});
    expected = {{null, true, {{0xFC, false}}}, {null, false, {}}};
    EXPECT_EQ(steps(noKey.keys), expected);
}

TEST_F(InjectionTest, ACharacterOfTheLayoutIsTypedWithTheModifiersItNeeds) {
    use("us");
    auto p = plan({uni(u'A', false), uni(u'A', true)});
    const std::uint32_t shift = kcOf(XKB_KEY_Shift_L);
    std::vector<Step> expected = {
        {shift, true, {}},
        {kc('A'), true, {{vk::Packet, false}}},
        {shift, false, {}},
        {kc('A'), false, {{vk::Packet, true}}},
    };
    EXPECT_EQ(steps(p.keys), expected);
    EXPECT_TRUE(p.keys[0].internal);
    EXPECT_EQ(p.keys[1].reports[0].scanCode, u'A');
}

TEST_F(InjectionTest, ModifiersTheProgramHoldsAreLiftedAroundACharacter) {
    use("us");
    const std::uint32_t shift = kcOf(XKB_KEY_Shift_L);
    plan({key(vk::LShift, false)});
    ASSERT_TRUE(planner->ownsDown(shift));
    auto p = plan({uni(u'a', false), uni(u'a', true)});
    std::vector<Step> expected = {
        {shift, false, {}},
        {kc('A'), true, {{vk::Packet, false}}},
        {shift, true, {}},
        {kc('A'), false, {{vk::Packet, true}}},
    };
    EXPECT_EQ(steps(p.keys), expected);
    EXPECT_TRUE(planner->ownsDown(shift));
}

TEST_F(InjectionTest, CapsLockIsAnsweredWithShift) {
    use("us");
    const std::uint32_t caps = kc(vk::Capital);
    planner->observe(caps, true);
    planner->observe(caps, false);
    ASSERT_NE(planner->lockedMods() & keymap->masks().lock, 0u);
    auto p = plan({uni(u'a', false), uni(u'a', true)});
    const std::uint32_t shift = kcOf(XKB_KEY_Shift_L);
    ASSERT_EQ(p.keys.size(), 4u);
    EXPECT_EQ(p.keys[0].keycode, shift);
    EXPECT_EQ(p.keys[1].keycode, kc('A'));
}

TEST_F(InjectionTest, ACharacterTheLayoutLacksGoesThroughASpareKeyCode) {
    use("us");
    auto p = plan({uni(u'é', false), uni(u'é', true), uni(u'é', false), uni(u'é', true)});
    ASSERT_EQ(p.keys.size(), 4u);
    const std::uint32_t spare = p.keys[0].keycode;
    EXPECT_TRUE(spares.isSpare(spare));
    EXPECT_NE(spare, spares.nullKey());
    EXPECT_EQ(p.keys[0].remapKeysym, static_cast<std::uint32_t>(XKB_KEY_eacute));
    EXPECT_EQ(p.keys[2].keycode, spare);
    EXPECT_EQ(p.keys[2].remapKeysym, 0u);  // still mapped: no second change
    EXPECT_EQ(spares.keysymOf(spare), static_cast<std::uint32_t>(XKB_KEY_eacute));
}

TEST_F(InjectionTest, PlanningWaitsWhenEverySpareWasJustUsed) {
    use("us");
    // Two spares: é and ñ take them, α must wait for the cooldown.
    auto p = plan({uni(u'é', false), uni(u'é', true), uni(u'ñ', false), uni(u'ñ', true), uni(u'α', false),
                   uni(u'α', true)},
                  1000);
    EXPECT_EQ(p.consumed, 4u);
    EXPECT_EQ(spares.nextFreeAt(), 1000u);
    auto rest = plan({uni(u'α', false), uni(u'α', true)}, 1100);
    EXPECT_EQ(rest.consumed, 2u);
    ASSERT_FALSE(rest.keys.empty());
    EXPECT_NE(rest.keys[0].remapKeysym, 0u);
    // Idle spares are given back, idle from the last key sent on them (a key planned at 1000 that
    // waited for the client went out at 1900).
    spares.markUsed(rest.keys[0].keycode, 1900);
    EXPECT_EQ(spares.idle(1500, 1000).size(), 0u);
    EXPECT_EQ(spares.takeIdle(2200, 1000).size(), 1u);
    EXPECT_EQ(spares.idle(2200, 1000).size(), 0u);
    EXPECT_EQ(spares.takeIdle(2900, 1000), std::vector<std::uint32_t>{rest.keys[0].keycode});
}

TEST_F(InjectionTest, ASurrogatePairIsOneCharacter) {
    use("us");
    auto p = plan({uni(0xD83D, false), uni(0xDE00, false), uni(0xD83D, true), uni(0xDE00, true)});
    ASSERT_EQ(p.keys.size(), 2u);
    EXPECT_EQ(p.keys[0].remapKeysym, 0x1000000u + 0x1F600u);
    EXPECT_EQ(steps(p.keys)[0].reports, (std::vector<std::pair<std::uint32_t, bool>>{{vk::Packet, false}, {vk::Packet, false}}));
    EXPECT_EQ(steps(p.keys)[1].reports, (std::vector<std::pair<std::uint32_t, bool>>{{vk::Packet, true}, {vk::Packet, true}}));
}

TEST_F(InjectionTest, CtrlAltBeforeAnAltGrCharacterTypesIt) {
    use("de");
    const std::uint32_t ctrl = kc(vk::LControl);
    const std::uint32_t alt = kc(vk::LMenu);
    const std::uint32_t l3 = kcOf(XKB_KEY_ISO_Level3_Shift);
    ASSERT_NE(l3, 0u);
    auto p = plan({key(vk::Control, false), key(vk::Menu, false), key('Q', false), key('Q', true), key(vk::Menu, true),
                   key(vk::Control, true)});
    std::vector<Step> expected = {
        {ctrl, true, {{vk::Control, false}}},
        {alt, true, {{vk::Menu, false}}},
        {ctrl, false, {}},
        {alt, false, {}},
        {l3, true, {}},
        {kc('Q'), true, {{'Q', false}}},
        {l3, false, {}},
        {ctrl, true, {}},
        {alt, true, {}},
        {kc('Q'), false, {{'Q', true}}},
        {alt, false, {{vk::Menu, true}}},
        {ctrl, false, {{vk::Control, true}}},
    };
    EXPECT_EQ(steps(p.keys), expected);
    // Ctrl+Alt before a key without an AltGr character stays Ctrl+Alt.
    auto del = plan({key(vk::Control, false), key(vk::Menu, false), key(vk::Delete, false)});
    ASSERT_EQ(del.keys.size(), 3u);
    EXPECT_EQ(del.keys[2].keycode, kc(vk::Delete));
}

TEST_F(InjectionTest, ASecondPressIsARepeat) {
    use("us");
    auto p = plan({key('A', false), key('A', false), key('A', true)});
    std::vector<Step> expected = {
        {kc('A'), true, {{'A', false}}},
        {kc('A'), false, {}},
        {kc('A'), true, {{'A', false}}},
        {kc('A'), false, {{'A', true}}},
    };
    EXPECT_EQ(steps(p.keys), expected);
}

// The user's Space still down when a production typed on its key-down types a space: X would drop
// a press of the key the user holds, so its character goes on a spare.
TEST_F(InjectionTest, AKeyTheUserHoldsIsTypedOnASpare) {
    use("us");
    planner->observe(kc('B'), true);
    auto p = plan({key('B', false), key('B', true)});
    ASSERT_EQ(p.keys.size(), 2u);
    EXPECT_TRUE(spares.isSpare(p.keys[0].keycode));
    EXPECT_NE(p.keys[0].keycode, spares.nullKey());
    EXPECT_EQ(p.keys[0].remapKeysym, static_cast<std::uint32_t>(XKB_KEY_b));
    EXPECT_TRUE(p.keys[0].press);
    EXPECT_EQ(p.keys[1].keycode, p.keys[0].keycode);
    EXPECT_FALSE(p.keys[1].press);
}

// A replayed key swallowed again and replayed once more while the user still holds it: X would drop
// a press of the user's key, so the second press repeats on the stand-in ('x' of a short form lost).
TEST_F(InjectionTest, ASecondPressOfAHeldKeyRepeatsOnItsStandIn) {
    use("us");
    planner->observe(kc('X'), true);
    auto first = plan({key('X', false)});
    ASSERT_EQ(first.keys.size(), 1u);
    const std::uint32_t standIn = first.keys[0].keycode;
    auto again = plan({key('X', false)});
    std::vector<Step> expected = {
        {standIn, false, {}},
        {standIn, true, {{'X', false}}},
    };
    EXPECT_EQ(steps(again.keys), expected);
    EXPECT_EQ(again.keys[1].remapKeysym, 0u);
}

// Enter replayed while the user still holds Enter (a press of it would be dropped).
TEST_F(InjectionTest, AnEditingKeyTheUserHoldsIsTypedOnASpare) {
    use("us");
    planner->observe(kc(vk::Return), true);
    auto p = plan({key(vk::Return, false)});
    ASSERT_EQ(p.keys.size(), 1u);
    EXPECT_TRUE(spares.isSpare(p.keys[0].keycode));
    EXPECT_EQ(p.keys[0].remapKeysym, static_cast<std::uint32_t>(XKB_KEY_Return));
}

TEST_F(InjectionTest, TheSpareStandingInIsReleasedWithTheUsersKey) {
    use("us");
    planner->observe(kc('B'), true);
    auto p = plan({key('B', false)});
    ASSERT_EQ(p.keys.size(), 1u);
    planner->observe(kc('B'), false);
    auto release = planner->planStandInRelease(kc('B'));
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].keycode, p.keys[0].keycode);
    EXPECT_FALSE(release[0].press);
    EXPECT_TRUE(planner->planStandInRelease(kc('B')).empty());
}

// A key replayed while the user still holds it waits for a stand-in; the user lets go first. Its
// press then goes on the key itself and is released at once: no release of the user's follows any
// more to let it go, and a key left down would swallow the user's next press of it.
TEST_F(InjectionTest, APressWhoseReleaseHasPassedIsATap) {
    use("us");
    plan({uni(u'é', false), uni(u'é', true), uni(u'ñ', false), uni(u'ñ', true)});  // both spares cooling
    planner->observe(kc('S'), true);
    auto waiting = plan({key('S', false)});
    EXPECT_EQ(waiting.consumed, 0u);
    planner->observe(kc('S'), false);
    planner->tapNextPress(kc('S'));
    auto p = plan({key('S', false)});
    std::vector<Step> expected = {{kc('S'), true, {{'S', false}}}, {kc('S'), false, {}}};
    EXPECT_EQ(steps(p.keys), expected);
    EXPECT_FALSE(planner->ownsDown(kc('S')));
    // A later press of the key is an ordinary one again; so is one after the user pressed it anew.
    EXPECT_EQ(plan({key('S', false)}).keys.size(), 1u);
    EXPECT_TRUE(planner->ownsDown(kc('S')));
    plan({key('S', true)});
    planner->tapNextPress(kc('D'));
    planner->observe(kc('D'), true);
    planner->observe(kc('D'), false);
    EXPECT_EQ(plan({key('D', false)}).keys.size(), 1u);
}

// A key the user typed during the hold goes out again as a tap, maybe after the user has let go of
// its modifiers: it keeps the symbol and the shortcut it was typed as, with the modifiers of the
// user's keys the capture has seen down with it (not ours: a Control of ours still down for the
// shortcut before).
TEST_F(InjectionTest, ATappedKeyKeepsTheModifiersItWasTypedWith) {
    struct Case {
        const char* what;
        bool control, shift;             // in the state the key came with
        std::uint32_t userHolds[2];      // modifier keys of the user's down, as the capture has seen
        std::uint32_t keysym;            // on the spare
        std::uint32_t around[2];         // modifier keys pressed around the tap
    };
    const Case cases[] = {
        {"a plain key", false, false, {}, XKB_KEY_s, {}},
        {"a shifted character", false, true, {XKB_KEY_Shift_L}, XKB_KEY_S, {}},
        {"a shortcut", true, false, {XKB_KEY_Control_L}, XKB_KEY_s, {XKB_KEY_Control_R}},
        {"a shortcut on the right Control", true, false, {XKB_KEY_Control_R}, XKB_KEY_s, {XKB_KEY_Control_L}},
        {"a shifted shortcut", true, true, {XKB_KEY_Control_L, XKB_KEY_Shift_L}, XKB_KEY_S,
         {XKB_KEY_Control_R, XKB_KEY_Shift_R}},
        {"a plain key while a Control of ours was down", true, false, {}, XKB_KEY_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use("us");
        const ModMasks& m = keymap->masks();
        for (std::uint32_t keysym : c.userHolds) {
            if (keysym != 0) planner->observe(kcOf(keysym), true);
        }
        const std::uint32_t mods = (c.control ? m.control : 0) | (c.shift ? m.shift : 0);
        std::vector<Step> got = steps(planner->planSpareTap(kc('S'), mods, spares, 1000));
        std::vector<std::uint32_t> around;
        for (std::uint32_t keysym : c.around) {
            if (keysym != 0) around.push_back(kcOf(keysym));
        }
        ASSERT_EQ(got.size(), 2 + 2 * around.size());
        const std::uint32_t spare = got[around.size()].keycode;
        EXPECT_TRUE(spares.isSpare(spare));
        std::vector<Step> expected;
        for (std::uint32_t kc : around) expected.push_back({kc, true, {}});
        expected.push_back({spare, true, {}, c.keysym});
        expected.push_back({spare, false, {}});
        for (auto it = around.rbegin(); it != around.rend(); ++it) expected.push_back({*it, false, {}});
        EXPECT_EQ(got, expected);
    }
}

// The user's release lets the key go for every sender of the device: our release after it may be
// dropped, and a later key of ours must still be recognised.
TEST_F(InjectionTest, OurReleaseOfAKeyTheUserLetGoMayBeDropped) {
    use("us");
    plan({key(vk::LShift, false)});
    planner->observe(kc(vk::LShift), false);
    auto release = planner->planRelease(kc(vk::LShift));
    ASSERT_EQ(release.size(), 1u);
    EXPECT_FALSE(release[0].press);
    EXPECT_TRUE(release[0].droppable);
}

TEST_F(InjectionTest, WithoutSparesAKeyTheUserHoldsMayBeDroppedAndIsFencedByTheNullKey) {
    use("us");
    spares = SpareKeys({spares.nullKey()});
    planner->observe(kc('B'), true);
    auto p = plan({key('B', false)});
    ASSERT_EQ(p.keys.size(), 3u);
    EXPECT_TRUE(p.keys[0].droppable);
    EXPECT_EQ(p.keys[1].keycode, spares.nullKey());
    EXPECT_EQ(p.keys[2].keycode, spares.nullKey());
}

TEST_F(InjectionTest, ModifiersOthersHoldAreKnown) {
    use("us");
    EXPECT_FALSE(planner->othersHoldModifiers());
    planner->observe(kc('A'), true);
    EXPECT_FALSE(planner->othersHoldModifiers());
    planner->observe(kc(vk::LControl), true);
    EXPECT_TRUE(planner->othersHoldModifiers());
    planner->observe(kc(vk::LControl), false);
    EXPECT_FALSE(planner->othersHoldModifiers());
    // The program's own modifiers do not count.
    plan({key(vk::LShift, false)});
    EXPECT_FALSE(planner->othersHoldModifiers());
}

TEST_F(InjectionTest, BackspacesAndTapsAreInternal) {
    use("us");
    auto back = planner->planBackspaces(2);
    ASSERT_EQ(back.size(), 4u);
    for (const auto& k : back) {
        EXPECT_EQ(k.keycode, kc(vk::Back));
        EXPECT_TRUE(k.internal);
        EXPECT_TRUE(k.reports.empty());
    }
    auto tap = planner->planTap(kc('X'));
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_TRUE(tap[0].press);
    EXPECT_FALSE(tap[1].press);
}

ExpectedKeys::Entry entry(std::uint32_t keycode, bool press, std::vector<std::uint32_t> reportVks = {},
                          bool droppable = false, std::uint64_t at = 0) {
    ExpectedKeys::Entry e;
    e.keycode = keycode;
    e.press = press;
    e.droppable = droppable;
    e.sentAt = at;
    for (std::uint32_t v : reportVks) e.reports.push_back({v, 0, false, !press, 0, kProducer});
    return e;
}

TEST(ExpectedKeysTest, MatchesInOrderAndTellsTheUsersKeysApart) {
    ExpectedKeys q;
    q.push(entry(38, true, {'A'}));
    q.push(entry(38, false, {'A'}));
    EXPECT_FALSE(q.match(39, true).own);  // another key: the user's
    EXPECT_FALSE(q.match(38, false).own); // the release before our press: not ours
    auto m = q.match(38, true);
    EXPECT_TRUE(m.own);
    ASSERT_EQ(m.entry.reports.size(), 1u);
    EXPECT_TRUE(m.skippedReports.empty());
    EXPECT_TRUE(q.match(38, false).own);
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(q.match(38, true).own);
}

TEST(ExpectedKeysTest, DroppedEventsAreSkippedAndReportedFirst) {
    ExpectedKeys q;
    q.push(entry(50, true, {vk::Shift}, true));  // may be dropped
    q.push(entry(38, true, {'A'}));
    auto m = q.match(38, true);
    EXPECT_TRUE(m.own);
    ASSERT_EQ(m.skippedReports.size(), 1u);
    EXPECT_EQ(m.skippedReports[0].vk, vk::Shift);
    EXPECT_TRUE(q.empty());
}

TEST(ExpectedKeysTest, AKeyThatCanOnlyBeOursMayFollowOnesThatDidNotCome) {
    ExpectedKeys q;
    q.push(entry(57, true, {'N'}, false, 1000));
    q.push(entry(57, false, {'N'}, false, 1000));
    q.push(entry(65, true, {vk::Space}, false, 1000));
    // Just sent, the N could still come: another sender's space is not taken for ours...
    EXPECT_FALSE(q.match(65, true, 1005, 250).own);
    // ...but while the keyboard is held every other sender's key comes through the grab.
    auto m = q.match(65, true, 1005, 250, nullptr, true);
    EXPECT_TRUE(m.own);
    ASSERT_EQ(m.skippedReports.size(), 2u);
    EXPECT_EQ(m.skippedReports[0].vk, static_cast<std::uint32_t>('N'));
    EXPECT_TRUE(q.empty());
    // A key that matches nothing on its way is still not ours.
    q.push(entry(38, true, {'A'}, false, 1000));
    EXPECT_FALSE(q.match(56, true, 1005, 250, nullptr, true).own);
}

TEST(ExpectedKeysTest, EventsThatShouldHaveComeLongAgoAreSkipped) {
    ExpectedKeys q;
    q.push(entry(50, false, {vk::Shift}, false, 1000));  // dropped by the server
    q.push(entry(38, true, {'A'}, false, 1000));
    // Soon after sending, a mismatch is the user's key.
    EXPECT_FALSE(q.match(38, true, 1100, 250).own);
    q.push(entry(38, true, {'A'}, false, 1000));
    auto m = q.match(38, true, 1300, 250);
    EXPECT_TRUE(m.own);
    ASSERT_EQ(m.skippedReports.size(), 1u);
    EXPECT_EQ(m.skippedReports[0].vk, vk::Shift);
}

// Our press of a key that another sender on the same device holds is dropped by the server: the
// release that follows is still ours, and so is everything after it (else every key of a
// production would be taken for the user's and taken back).
TEST(ExpectedKeysTest, APressOfAKeyHeldElsewhereMayHaveBeenDropped) {
    ExpectedKeys q;
    q.push(entry(39, true, {'S'}, false, 1000));
    q.push(entry(39, false, {'S'}, false, 1000));
    q.push(entry(28, true, {'T'}, false, 1000));
    const auto heldByUser = [](std::uint32_t kc) { return kc == 39; };
    EXPECT_FALSE(q.match(39, false, 1001, 250).own);  // without knowing it is held: the user's
    auto m = q.match(39, false, 1001, 250, heldByUser);
    EXPECT_TRUE(m.own);
    EXPECT_EQ(m.pressesOnHeldKeys, std::vector<std::uint32_t>{39});
    ASSERT_EQ(m.skippedReports.size(), 1u);
    EXPECT_EQ(m.skippedReports[0].vk, std::uint32_t{'S'});
    EXPECT_TRUE(q.match(28, true, 1001, 250, heldByUser).own);
}

TEST(ExpectedKeysTest, LostEventsExpireButAreStillRecognised) {
    ExpectedKeys q;
    q.push(entry(38, true, {'A'}, false, 100));
    q.push(entry(38, false, {'A'}, false, 3000));
    auto expired = q.expire(2200, 2000);
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(q.size(), 1u);
    // The late press is ours, without a second report; the release still matches normally.
    auto late = q.match(38, true);
    EXPECT_TRUE(late.own);
    EXPECT_TRUE(late.entry.reports.empty());
    EXPECT_TRUE(q.match(38, false).own);
    // Ghosts fade.
    q.push(entry(40, true, {}, false, 3000));
    q.expire(6000, 2000);
    q.expire(20000, 2000);
    EXPECT_FALSE(q.match(40, true).own);
}

TEST(ExpectedKeysTest, EntriesWithoutAnEventAreDeliveredInTheirTurn) {
    ExpectedKeys q;
    q.push(entry(0, true, {0xFC}));
    q.push(entry(38, true, {'A'}));
    auto lead = q.takeLeadingEventless();
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(lead[0].vk, 0xFCu);
    EXPECT_TRUE(q.takeLeadingEventless().empty());
    EXPECT_TRUE(q.match(38, true).own);
}

TEST(SpareKeysTest, SparesAreTheHighestFreeKeyCodesAndTheLowestAreLeftToOtherPrograms) {
    struct Case {
        std::vector<std::uint32_t> unused;
        std::size_t count;
        std::vector<std::uint32_t> chosen;
    };
    const Case cases[] = {
        {{8, 93, 97, 120, 200, 201, 248}, 3, {248, 201, 200}},
        {{248, 8, 201, 93}, 10, {248, 201}},  // unsorted; two are left to others
        {{8, 93}, 10, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpareKeys::choose(c.unused, c.count, 2), c.chosen);
}

}  // namespace
}  // namespace tes::platform::x11
