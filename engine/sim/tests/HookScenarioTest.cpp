// The keyboard hook on the simulated desktop: keys typed into simulated clients, the hook's
// capabilities, what it swallows, and the typing context it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Text.h"
#include "engine/KeyboardHook.h"
#include "engine/sim/SimHookLibrary.h"
#include "engine/tests/Recorders.h"
#include "platform/sim/SimDesktop.h"

namespace tes::engine {
namespace {

using namespace std::chrono_literals;
using platform::HookResult;
using platform::InputEvent;
using platform::KeyEvent;
using platform::Message;
using platform::sim::KeyDirection;
using platform::sim::SimClient;
using platform::sim::SimDesktop;
using test::Production;
using test::QueuedKey;
namespace vk = platform::vk;

// The handler at the top of HookScenario treats this id as the end of a played production.
constexpr std::uint32_t kEndOfProduction = 0x9001;  // the test producer's own message

// A producer that types its productions as Unicode input tagged 1964 and ends when the desktop has
// handled them (the desktop handles input before the program's messages).
class PlayingProducer : public test::RecordingProducer {
public:
    PlayingProducer(platform::InputInjector& input, platform::MessageQueue& messages)
        : input_(input), messages_(messages) {}

    bool plays = true;

    // Records the production first. If plays is set, it marks the production as producing and
    // playing, sends each backspace and then each UTF-16 unit of the text as a down/up pair tagged
    // Produced, and posts the end message last. For example, (1, "anks") gives 2 + 8 events.
    void startProduction(int backspaces, std::string_view text) override {
        RecordingProducer::startProduction(backspaces, text);
        if (!plays) return;
        producing = playing = true;
        std::vector<InputEvent> events;
        for (int i = 0; i < backspaces; ++i) {
            events.push_back(InputEvent::key(vk::Back, 0x0E, false, extrainfo::Produced));
            events.push_back(InputEvent::key(vk::Back, 0x0E, true, extrainfo::Produced));
        }
        for (char16_t unit : toUtf16(text)) {
            events.push_back(InputEvent::unicode(unit, false, extrainfo::Produced));
            events.push_back(InputEvent::unicode(unit, true, extrainfo::Produced));
        }
        input_.sendInput(events);
        messages_.post({kEndOfProduction, 0, 0});
    }

private:
    platform::InputInjector& input_;
    platform::MessageQueue& messages_;
};

// Builds a simulated desktop with one text client and wires recorders into EngineServices. It
// installs and enables a KeyboardHook and a SimHookLibrary on the same platform, so each test
// types keys and then inspects the client text, the context and the recorders.
class HookScenario : public ::testing::Test {
protected:
    HookScenario() {
        services.client = &facts;
        services.producer = &producer;
        services.suggestions = &suggestions;
        services.hotkeys = &hotkeys;
        services.trace = &trace;
        services.hookLibrary = &library;
        facts.used = true;
        facts.linking = true;
        facts.hotkeysEnabled = true;
        // The end message clears producing and playing. Every other message id the program
        // receives is kept in posted for postedCount.
        p.messages.setHandler([this](const Message& m) -> std::intptr_t {
            if (m.id == kEndOfProduction) {
                producer.producing = producer.playing = false;
            } else {
                posted.push_back(m.id);
            }
            return 0;
        });
        // Installed in the constructor body, after every member, including engine and hook, has
        // been built.
        EXPECT_EQ(hook.install(), HookInstall::Installed);
        hook.setEnabled(true);
        openClient("us");
    }

    void openClient(std::string_view layout) {
        client = desk.createTextClient("/usr/bin/gedit", "GeditWindow", layout);
        // facts.thread follows the newest client, so reopening with another layout moves the facts
        // to that client's thread.
        facts.thread = client.thread;
        desk.activate(client.edit);
    }

    std::string clientText() { return desk.editBox(client.edit)->textUtf8(); }
    const std::string& line() const { return engine.context().line(); }
    const std::string& word() const { return engine.context().word(); }

    // Keys the client received that the user typed (not injected).
    std::vector<std::uint32_t> typedKeysReceived(bool downOnly = true) const {
        std::vector<std::uint32_t> keys;
        for (const KeyEvent& e : desk.keysReceived(client.edit)) {
            if (!e.isInjected() && (!downOnly || e.isKeyDown())) keys.push_back(e.vk);
        }
        return keys;
    }
    bool received(std::uint32_t key, std::uintptr_t extraInfo) const {
        const auto& keys = desk.keysReceived(client.edit);
        return std::any_of(keys.begin(), keys.end(),
                           [&](const KeyEvent& e) { return e.vk == key && e.extraInfo == extraInfo; });
    }
    int postedCount(std::uint32_t id) const { return static_cast<int>(std::count(posted.begin(), posted.end(), id)); }

    // Sends a single key with scan code 0 and the given extra info, then runs the desktop until
    // idle, so the hook and the client have handled it before the test checks anything.
    void inject(std::uint32_t key, bool up, std::uintptr_t extraInfo) {
        const InputEvent e = InputEvent::key(static_cast<std::uint16_t>(key), 0, up, extraInfo);
        p.input.sendInput(std::span<const InputEvent>(&e, 1));
        desk.runUntilIdle();
    }

    SimDesktop desk;
    platform::Platform p = desk.platform();
    SimClient client;
    BasicClientFacts facts;
    PlayingProducer producer{p.input, p.messages};
    test::RecordingSuggestions suggestions;
    test::RecordingHotkeys hotkeys;
    test::RecordingTrace trace;
    // Built without a trace sink, so its suspend and activate calls emit no trace events.
    sim::SimHookLibrary library{p.keyboard, p.windows, p.messages, p.clock};
    EngineServices services;
    TypingEngine engine{services};
    KeyboardHook hook{HookPlatform::from(p), engine, services};
    std::vector<std::uint32_t> posted;
};

// ---------------------------------------------------------------- typing context

TEST_F(HookScenario, TypedCharactersFeedTheContextAndReachTheClient) {
    // Five keys count as typed: a, b, Back, c and space. Backspace removes b from the client and
    // from the context alike.
    desk.typeText("ab");
    desk.tapKey(vk::Back);
    desk.typeText("c");
    EXPECT_EQ(clientText(), "ac");
    EXPECT_EQ(line(), "ac");
    EXPECT_EQ(word(), "ac");
    desk.typeText(" ");
    EXPECT_EQ(word(), "");
    EXPECT_EQ(engine.productivity().keysTyped(), 5);
    EXPECT_EQ(engine.productivity().charactersObtained(), 5);
}

// A backspace right after the space brings the finished word back as the current word.
TEST_F(HookScenario, HelloSpaceBackspaceGivesTheWordBack) {
    desk.typeText("hello ");
    desk.tapKey(vk::Back);
    EXPECT_EQ(word(), "hello");
    EXPECT_EQ(clientText(), "hello");
}

// Enter starts a new line that holds "\r", and a tab does the same, so the line holds "\tx".
TEST_F(HookScenario, EnterAndTabRestartTheLine) {
    desk.typeText("one");
    desk.tapKey(vk::Return);
    EXPECT_EQ(line(), "\r");
    desk.typeText("two\tx");
    EXPECT_EQ(line(), "\tx");
}

TEST_F(HookScenario, ShiftedLettersAreCharactersNotNames) {
    desk.typeText("Hi!");
    EXPECT_EQ(line(), "Hi!");
    EXPECT_TRUE(hotkeys.expanded.empty());
}

// ---------------------------------------------------------------- capabilities and windows

TEST_F(HookScenario, CapabilitiesFollowTheForegroundWindow) {
    desk.tapKey('A');
    EXPECT_EQ(hook.windowKind(), WindowKind::Client);
    EXPECT_EQ(hook.focusWindow(), client.edit);
    EXPECT_EQ(hook.capabilities(), 0xFB);

    // With linking off, the second a still reaches the client, but the line keeps only the a typed
    // before.
    facts.linking = false;
    desk.tapKey('A');
    EXPECT_EQ(hook.capabilities(), 0x19);
    EXPECT_EQ(line(), "a") << "a suspended client does not feed the context";

    facts.linking = true;
    facts.hotkeysEnabled = false;
    desk.tapKey('A');
    EXPECT_EQ(hook.capabilities(), 0xC2);

    // Two windows on the program's own thread. Only main is named as the main window in the facts,
    // so the hook sees a different kind of own window when other is active.
    const platform::WindowId main =
        desk.createWindow({desk.programThread(), "TMainForm", {0, 0, 300, 200}, platform::kNoWindow, true, true,
                           true, false, {}, true});
    const platform::WindowId other =
        desk.createWindow({desk.programThread(), "TOptionsForm", {0, 0, 300, 200}, platform::kNoWindow, true, true,
                           true, false, {}, true});
    facts.mainWindowId = main;
    facts.hotkeysEnabled = true;
    desk.activate(main);
    desk.tapKey('A');
    EXPECT_EQ(hook.windowKind(), WindowKind::OwnWindow);
    EXPECT_EQ(hook.focusWindow(), main);
    EXPECT_EQ(hook.capabilities(), 0x39);
    desk.activate(other);
    desk.tapKey('A');
    EXPECT_EQ(hook.capabilities(), 0x00);

    // With ownWindowsAssisted set, other is treated like a client, with the same mask as the first
    // client check.
    facts.ownWindowsAssisted = true;  // the add-entry dialog with typing allowed in it
    desk.tapKey('A');
    EXPECT_EQ(hook.windowKind(), WindowKind::OwnAssisted);
    EXPECT_EQ(hook.focusWindow(), other);
    EXPECT_EQ(hook.capabilities(), 0xFB);
    // A modal state turns the assisted window back into a plain own window.
    facts.modal = true;
    desk.tapKey('A');
    EXPECT_EQ(hook.windowKind(), WindowKind::OwnWindow);
}

// With hotkeys off, Left, Ctrl+A and Back still clear the line. A backspace on an empty line
// leaves it empty.
TEST_F(HookScenario, WithHotkeysOffNavigationStillResetsTheContext) {
    facts.hotkeysEnabled = false;
    desk.typeText("ab");
    desk.tapKey(vk::Left);
    EXPECT_EQ(line(), "");
    desk.typeText("cd");
    desk.typeChord({vk::LControl, 'A'});
    EXPECT_EQ(line(), "");
    desk.tapKey(vk::Back);
    EXPECT_EQ(line(), "") << "nothing known before the caret is erased";
}

TEST_F(HookScenario, ClientThatIsNotUsedGetsEveryKeyUntouched) {
    facts.used = false;
    desk.typeText("ab");
    EXPECT_EQ(clientText(), "ab");
    EXPECT_EQ(line(), "");
    EXPECT_EQ(hook.capabilities(), 0);
}

TEST_F(HookScenario, DisabledHookPassesEverything) {
    hook.setEnabled(false);
    desk.typeText("ab");
    EXPECT_EQ(clientText(), "ab");
    EXPECT_EQ(line(), "");
    EXPECT_EQ(engine.productivity().keysTyped(), 0);
}

// A key tagged ControlTap is neither traced nor added to the context, yet the client still types
// it.
TEST_F(HookScenario, ControlTapTaggedKeyGoesStraightToItsWindow) {
    inject('A', false, extrainfo::ControlTap);
    inject('A', true, extrainfo::ControlTap);
    EXPECT_EQ(clientText(), "a");
    EXPECT_EQ(line(), "");
    EXPECT_EQ(trace.count(tracecode::KeyboardLowLevelHook), 0);
}

// A replayed key is marked ReplayedSeen in the snapshot while it still feeds the context and
// reaches the client.
TEST_F(HookScenario, ReplayedKeysFeedTheContextAndAreMarked) {
    inject('A', false, extrainfo::Replayed);
    EXPECT_EQ(hook.snapshot().extraInfo, extrainfo::ReplayedSeen);
    inject('A', true, extrainfo::Replayed);
    EXPECT_EQ(line(), "a");
    EXPECT_EQ(clientText(), "a");
}

TEST_F(HookScenario, KeyTraceEventCarriesTheRecord) {
    desk.typeKey('B', KeyDirection::Down);
    ASSERT_FALSE(trace.events.empty());
    const auto& e = trace.events.back();
    EXPECT_EQ(e.code, tracecode::KeyboardLowLevelHook);
    // The trace record puts 0x100 in the low half of w and the key code 'B' shifted into the upper
    // 16 bits.
    EXPECT_EQ(e.w, 0x100u | ('B' << 16));
    EXPECT_EQ(e.l & 0xFFFF, 0x30);  // the scan code of B
}

// The older hook sees the down and up of the first tap (2). Once bypass is set, its count stays at
// 2 while the client still receives both a's.
TEST_F(HookScenario, BypassOtherHooksKeepsKeysFromOlderHooks) {
    int seen = 0;
    const platform::HookId older = p.keyboard.installHook([&](const KeyEvent&) {
        ++seen;
        return HookResult::Pass;
    });
    ASSERT_TRUE(hook.reinstall());
    desk.tapKey('A');
    EXPECT_EQ(seen, 2);
    facts.bypass = true;
    desk.tapKey('A');
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(clientText(), "aa");
    p.keyboard.uninstallHook(older);
}

// ---------------------------------------------------------------- during a production

TEST_F(HookScenario, KeysTypedDuringAProductionAreQueued) {
    // While producing, user keys reach neither the client nor the context. The producer queues one
    // entry per press and per release, in the order they were typed.
    producer.producing = true;
    desk.tapKey('A');
    desk.tapKey(vk::Right);
    EXPECT_TRUE(typedKeysReceived().empty());
    const std::uint32_t scanA = 0x1E;
    const std::uint32_t scanRight = 0x4D;
    const std::vector<QueuedKey> expected{
        {'A', scanA, 0}, {'A', scanA, 2}, {vk::Right, scanRight, 1}, {vk::Right, scanRight, 3}};
    EXPECT_EQ(producer.queued, expected);
    EXPECT_EQ(line(), "");
}

// Keys the user types while a replay is on its way go behind it: the hook neither interprets them nor
// lets them through, and it counts every replayed key it sees, even during a production.
TEST_F(HookScenario, KeysTypedWhileAReplayIsOnItsWayWaitBehindIt) {
    // With two replayed keys on their way, the typed B is queued behind the replay. Each replayed
    // key then lowers the count, down and up together taking it from 2 to 0.
    producer.replayOnItsWay = 2;
    desk.typeKey('B', KeyDirection::Down);
    EXPECT_EQ(producer.behindReplay.size(), 1u);
    EXPECT_EQ(line(), "");
    EXPECT_TRUE(typedKeysReceived().empty());
    inject('A', false, extrainfo::Replayed);
    EXPECT_EQ(line(), "a");  // the replay itself is interpreted
    producer.producing = true;
    desk.typeKey(vk::Escape, KeyDirection::Down);  // Escape still aborts a production
    EXPECT_EQ(postedCount(platform::WM_ABORT_PRODUCTION), 1);
    inject('A', true, extrainfo::Replayed);
    EXPECT_EQ(producer.replayOnItsWay, 0);
    // Escape is not queued behind the replay; it posts the abort instead, so the queue still holds
    // only B.
    EXPECT_EQ(producer.behindReplay.size(), 1u);
}

TEST_F(HookScenario, EscapeDuringAProductionAbortsIt) {
    producer.producing = true;
    // Escape posts one abort, is not queued, and does not reach the client.
    desk.typeKey(vk::Escape, KeyDirection::Down);
    EXPECT_EQ(postedCount(platform::WM_ABORT_PRODUCTION), 1);
    EXPECT_TRUE(producer.queued.empty());
    EXPECT_TRUE(typedKeysReceived().empty());
}

TEST_F(HookScenario, ProducersKeysPassAndBeatTheHeart) {
    producer.producing = producer.playing = true;
    // After 300 ms the heartbeat is at least 300 old. A produced key while playing resets it to 0,
    // and the key itself passes to the client.
    desk.advance(300ms);
    ASSERT_GE(library.SinceLastHeartbeat(), 300u);
    inject('X', false, extrainfo::Produced);
    inject('X', true, extrainfo::Produced);
    EXPECT_EQ(library.SinceLastHeartbeat(), 0u);
    EXPECT_EQ(clientText(), "x");
    EXPECT_TRUE(producer.queued.empty());
    EXPECT_EQ(line(), "") << "the producer updates the context itself";
}

TEST_F(HookScenario, SliceDelimiterPostsNextSliceWhenTheLibraryIsNotEngaged) {
    producer.producing = producer.playing = true;
    // With the library not engaged, the hook posts the next-slice message itself and swallows the
    // delimiter.
    inject(facts.delimiterVk, true, extrainfo::Produced);
    EXPECT_EQ(postedCount(platform::WM_NEXT_SLICE), 1);
    EXPECT_FALSE(received(facts.delimiterVk, extrainfo::Produced)) << "the delimiter is swallowed";
}

TEST_F(HookScenario, SliceDelimiterIsTheLibrarysWhenItIsEngaged) {
    // With the library's context set and its hook active while the producer is engaged, the
    // library alone posts the message and the delimiter reaches the client.
    library.SetTessaryContext(1, facts.delimiterVk, platform::WM_NEXT_SLICE, platform::WM_CLIENT_MAXIMIZE);
    producer.producing = producer.playing = producer.engaged = true;
    library.ActivateKeyboardHook();
    inject(facts.delimiterVk, true, extrainfo::Produced);
    EXPECT_EQ(postedCount(platform::WM_NEXT_SLICE), 1) << "posted by the library only";
    EXPECT_TRUE(received(facts.delimiterVk, extrainfo::Produced));
}

// While producing but not playing, a produced key is queued like a user's key and does not end a
// slice.
TEST_F(HookScenario, ProducersKeysOutsideAPlaybackAreTheUsers) {
    producer.producing = true;
    inject('X', false, extrainfo::Produced);
    ASSERT_EQ(producer.queued.size(), 1u);
    EXPECT_EQ(postedCount(platform::WM_NEXT_SLICE), 0);
}

// ---------------------------------------------------------------- lone modifiers

TEST_F(HookScenario, LoneLeftShiftIsNamedOnItsRelease) {
    // A lone Shift is named only on its release. Both its down and its up reach the client.
    hotkeys.kinds["LoneLeftShift"] = capability::OtherHotkeys;
    desk.typeKey(vk::LShift, KeyDirection::Down);
    EXPECT_TRUE(hotkeys.expanded.empty());
    desk.typeKey(vk::LShift, KeyDirection::Up);
    EXPECT_EQ(hook.keyName(), "LoneLeftShift");
    EXPECT_EQ(hotkeys.expanded, std::vector<std::string>{"LoneLeftShift"});
    EXPECT_EQ(typedKeysReceived(false).size(), 2u) << "a lone modifier is never swallowed";
}

TEST_F(HookScenario, ShiftWithAKeyInBetweenIsNotLone) {
    hotkeys.kinds["LoneLeftShift"] = capability::OtherHotkeys;
    // Shift held while A is pressed gives a capital in the line and no lone-modifier name.
    desk.typeChord({vk::LShift, 'A'});
    EXPECT_EQ(hook.keyName(), "");
    EXPECT_TRUE(hotkeys.expanded.empty());
    EXPECT_EQ(line(), "A");
}

TEST_F(HookScenario, ShiftReleasedWhileRightAltIsHeldIsNotLone) {
    hotkeys.kinds["LoneLeftShift"] = capability::OtherHotkeys;
    // Right Alt held through the Shift tap stops Shift from counting as lone, even after Right Alt
    // is released.
    desk.typeKey(vk::RMenu, KeyDirection::Down);
    desk.tapKey(vk::LShift);
    EXPECT_TRUE(hotkeys.expanded.empty());
    desk.typeKey(vk::RMenu, KeyDirection::Up);
    EXPECT_TRUE(hotkeys.expanded.empty());
}

// Expanding a lone Alt also sends a Control tap tagged ControlTap, as
// AltHotkeyDoesNotReachTheMenuBar does for an Alt chord.
TEST_F(HookScenario, LoneAltHotkeySendsAControlTapFirst) {
    hotkeys.kinds["LoneLeftAlt"] = capability::OtherHotkeys;
    desk.tapKey(vk::LMenu);
    EXPECT_EQ(hotkeys.expanded, std::vector<std::string>{"LoneLeftAlt"});
    EXPECT_TRUE(received(vk::Control, extrainfo::ControlTap));
}

TEST_F(HookScenario, LoneModifierHotkeyKindMustBeAllowed) {
    hotkeys.kinds["LoneRightControl"] = capability::OtherHotkeys;
    // In a suspended client only hotkeys of an allowed kind expand: the OtherHotkeys kind is
    // ignored and the ToggleLinkingHotkeys kind expands.
    facts.linking = false;  // only ToggleFocus and ToggleLinking hotkeys work
    desk.tapKey(vk::RControl);
    EXPECT_TRUE(hotkeys.expanded.empty());
    hotkeys.kinds["LoneRightControl"] = capability::ToggleLinkingHotkeys;
    desk.tapKey(vk::RControl);
    EXPECT_EQ(hotkeys.expanded, std::vector<std::string>{"LoneRightControl"});
}

// ---------------------------------------------------------------- named keys and hotkeys

TEST_F(HookScenario, HotkeyIsSwallowedDownAndUpAndExpandedOnce) {
    hotkeys.kinds["Ctrl Shift F5"] = capability::OtherHotkeys;
    desk.typeText("ab");
    // vk::F1 + 4 is F5. The chord expands once, neither the down nor the up of F5 reaches the
    // client, and the producer counts one held Control.
    desk.typeChord({vk::LControl, vk::LShift, vk::F1 + 4});
    EXPECT_EQ(hotkeys.expanded, std::vector<std::string>{"Ctrl Shift F5"});
    const auto keys = typedKeysReceived(false);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), vk::F1 + 4), 0);
    EXPECT_EQ(producer.controlHeld, 1);
    EXPECT_EQ(line(), "ab") << "the hotkey's own production updates the context";
}

TEST_F(HookScenario, HotkeyInASuspendedClientPassesUnlessItTogglesLinking) {
    hotkeys.kinds["Ctrl Shift F5"] = capability::OtherHotkeys;
    facts.linking = false;
    desk.typeChord({vk::LControl, vk::LShift, vk::F1 + 4});
    EXPECT_TRUE(hotkeys.expanded.empty());
    auto keys = typedKeysReceived();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), vk::F1 + 4), 1);

    // The F5 count is cumulative. It staying at 1 shows that the second chord, now of a
    // toggle-linking kind, is swallowed, unlike the first.
    hotkeys.kinds["Ctrl Shift F5"] = capability::ToggleLinkingHotkeys;
    desk.typeChord({vk::LControl, vk::LShift, vk::F1 + 4});
    EXPECT_EQ(hotkeys.expanded.size(), 1u);
    keys = typedKeysReceived();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), vk::F1 + 4), 1);
}

TEST_F(HookScenario, AltHotkeyDoesNotReachTheMenuBar) {
    hotkeys.kinds["Alt x"] = capability::OtherHotkeys;
    desk.typeChord({vk::LMenu, 'X'});
    EXPECT_EQ(hotkeys.expanded, std::vector<std::string>{"Alt x"});
    EXPECT_TRUE(received(vk::Control, extrainfo::ControlTap));
    EXPECT_EQ(producer.controlHeld, 0);
}

TEST_F(HookScenario, PlainKeysAreNeverHotkeys) {
    // Neither a plain letter nor Shift+letter is taken as a hotkey even when defined, so both
    // reach the client.
    hotkeys.kinds["a"] = capability::OtherHotkeys;
    hotkeys.kinds["Shift a"] = capability::OtherHotkeys;
    desk.typeText("aA");
    EXPECT_TRUE(hotkeys.expanded.empty());
    EXPECT_EQ(clientText(), "aA");
}

// ---------------------------------------------------------------- key recorder and listener

class RecorderScenario : public HookScenario {
protected:
    // A program window that is active for every recorder test.
    RecorderScenario() {
        dialog = desk.createWindow({desk.programThread(), "TRecordKeyForm", {0, 0, 300, 200}, platform::kNoWindow,
                                    true, true, true, false, {}, true});
        desk.activate(dialog);
    }
    platform::WindowId dialog = platform::kNoWindow;
    std::vector<std::string> recorded;
};

TEST_F(RecorderScenario, RecordAHotkeyHearsKeyUps) {
    // Passing false records on key-up. The lone Shift and Ctrl F7 are named, the plain A is not,
    // and F7 never reaches the dialog.
    hook.setKeyRecorder([this](std::string_view name, std::string_view) { recorded.emplace_back(name); }, false);
    desk.tapKey(vk::LShift);
    desk.typeChord({vk::LControl, vk::F1 + 6});
    desk.tapKey('A');
    EXPECT_EQ(recorded, (std::vector<std::string>{"LoneLeftShift", "Ctrl F7"}));
    EXPECT_EQ(hook.capabilities(), capability::KeyNames | capability::KeyRecording);
    const auto& keys = desk.keysReceived(dialog);
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const KeyEvent& e) { return e.vk == vk::F1 + 6; }), 0)
        << "recorded keys are swallowed";
}

TEST_F(RecorderScenario, RecordAKeyHearsKeyDownsAndLetsDialogKeysAct) {
    // Passing true records on key-down. Return is recorded and still reaches the dialog, both down
    // and up. After clearKeyRecorder, nothing more is recorded and the mask is 0.
    hook.setKeyRecorder([this](std::string_view name, std::string_view) { recorded.emplace_back(name); }, true);
    desk.tapKey(vk::Return);
    desk.typeChord({vk::LMenu, vk::Down});
    EXPECT_EQ(recorded, (std::vector<std::string>{"Enter", "Alt Down"}));
    const auto& keys = desk.keysReceived(dialog);
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const KeyEvent& e) { return e.vk == vk::Return; }), 2);
    hook.clearKeyRecorder();
    desk.tapKey(vk::Return);
    EXPECT_EQ(recorded.size(), 2u);
    EXPECT_EQ(hook.capabilities(), 0);
}

TEST_F(HookScenario, KeyListenerHearsKeysOfAnUnusedClient) {
    std::vector<std::pair<std::string, std::string>> heard;
    hook.setKeyListener([&](std::string_view name, std::string_view chars) {
        heard.emplace_back(std::string(name), std::string(chars));
    });
    facts.used = false;
    desk.tapKey('A');
    desk.typeChord({vk::LControl, vk::F1 + 4});
    using Heard = std::pair<std::string, std::string>;
    // Three calls: the A press with its character, one with neither a name nor characters, and the
    // Ctrl F5 chord by name. The client still types a.
    EXPECT_EQ(heard, (std::vector<Heard>{{"", "a"}, {"", ""}, {"Ctrl F5", ""}}));
    EXPECT_EQ(clientText(), "a");
}

// ---------------------------------------------------------------- special keys

TEST_F(HookScenario, CtrlCResetsTheContextAndPasses) {
    // Ctrl+C clears the line and the suggestions once, and the C still reaches the client.
    desk.typeText("ab");
    desk.typeChord({vk::LControl, 'C'});
    EXPECT_EQ(line(), "");
    EXPECT_EQ(suggestions.clears, 1);
    const auto keys = typedKeysReceived();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 'C'), 1);
}

TEST_F(HookScenario, CtrlBLeavesTheLine) {
    desk.typeText("ab");
    desk.typeChord({vk::LControl, 'B'});
    EXPECT_EQ(line(), "ab");
    EXPECT_EQ(word(), "ab");
}

TEST_F(HookScenario, FunctionKeysLeaveTheContext) {
    desk.typeText("ab");
    // vk::F1 + 1 is F2. Neither F2 nor Caps Lock changes the line.
    desk.tapKey(vk::F1 + 1);
    desk.tapKey(vk::Capital);
    EXPECT_EQ(line(), "ab");
}

TEST_F(HookScenario, AltGrTypesACharacter) {
    // On the "de" layout, Right Alt+Q types @ into both the client and the line.
    openClient("de");
    desk.typeChord({vk::RMenu, 'Q'});
    EXPECT_EQ(line(), "@");
    EXPECT_EQ(clientText(), "@");
}

TEST_F(HookScenario, ArrowResetsAndPasses) {
    desk.typeText("word");
    // Left clears the context while the caret moves, so the x lands inside the word: "worxd".
    desk.tapKey(vk::Left);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(word(), "");
    desk.typeText("x");
    EXPECT_EQ(clientText(), "worxd");
}

// ---------------------------------------------------------------- dead keys

TEST_F(HookScenario, DeadAcuteThenEIsOneProducedCharacter) {
    openClient("us-intl");
    // On "us-intl", Oem7 is held as a pending dead key. E then gives one production of \xE9, which
    // the client's UTF-8 text holds as \xC3\xA9, and both keys count as typed.
    desk.tapKey(vk::Oem7);
    EXPECT_TRUE(hook.deadKeyPending());
    desk.tapKey('E');
    EXPECT_FALSE(hook.deadKeyPending());
    EXPECT_EQ(producer.productions, std::vector<Production>{(Production{0, "\xE9"})});
    EXPECT_TRUE(typedKeysReceived(false).empty()) << "both keys are swallowed, down and up";
    EXPECT_EQ(clientText(), "\xC3\xA9");
    EXPECT_EQ(line(), "\xE9");
    EXPECT_EQ(word(), "\xE9");
    EXPECT_EQ(engine.productivity().keysTyped(), 2);
}

TEST_F(HookScenario, DeadKeyThatDoesNotCombineGivesBothCharacters) {
    openClient("us-intl");
    desk.tapKey(vk::Oem7);
    // A letter that does not combine produces the accent and the letter together, with no
    // backspace.
    desk.tapKey('X');
    EXPECT_EQ(producer.productions, std::vector<Production>{(Production{0, "'x"})});
    EXPECT_EQ(clientText(), "'x");
    EXPECT_EQ(line(), "'x");
}

TEST_F(HookScenario, DeadKeyIsTheClientsWhereNothingCanBeProduced) {
    openClient("us-intl");
    hook.setKeyListener([](std::string_view, std::string_view) {});
    // With no producing client, the dead key is not held by the hook but left to the client, which
    // composes é itself.
    facts.used = false;  // characters are translated for the listener only
    desk.tapKey(vk::Oem7);
    EXPECT_FALSE(hook.deadKeyPending());
    desk.tapKey('E');
    EXPECT_TRUE(producer.productions.empty());
    EXPECT_EQ(clientText(), "\xC3\xA9") << "the client composed the accent itself";
}

TEST_F(HookScenario, ShortcutAfterADeadKeyDropsIt) {
    openClient("us-intl");
    desk.tapKey(vk::Oem7);
    // A Ctrl shortcut between the dead key and the letter drops the pending accent, so a plain e
    // follows.
    desk.typeChord({vk::LControl, 'S'});
    EXPECT_FALSE(hook.deadKeyPending());
    desk.tapKey('E');
    EXPECT_EQ(clientText(), "e");
    EXPECT_TRUE(producer.productions.empty());
}

// ---------------------------------------------------------------- productions and the context

TEST_F(HookScenario, ExpansionReplacesTheTypedWordInClientAndContext) {
    test::ScriptedDecisions decisions;
    KeyProduction thanks;
    thanks.expanding = thanks.produced = true;
    thanks.backspaces = 1;
    thanks.text = "anks";
    // The scripted decision on ';' removes the x with one backspace and adds "anks": "thx" becomes
    // "th" and then "thanks". The ';' key (Oem1) never reaches the client.
    decisions.script[';'] = thanks;
    services.decisions = &decisions;
    desk.typeText("thx;");
    EXPECT_EQ(clientText(), "thanks");
    EXPECT_EQ(line(), "thanks");
    EXPECT_EQ(producer.productions, std::vector<Production>{(Production{1, "anks"})});
    const auto keys = typedKeysReceived(false);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), vk::Oem1), 0) << "the marker is swallowed down and up";
}

}  // namespace
}  // namespace tes::engine
