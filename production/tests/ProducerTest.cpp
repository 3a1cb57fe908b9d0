/*
 * Drives the Producer against a simulated desktop: it erases what was typed, plays a long form
 * into a client window and runs its commands. A production starts with startProduction and
 * advances by WM_NEXT_STEP messages carrying its productionId. Typed input goes out in slices,
 * each ending in a delimiter key that must come back before the next slice is sent. Tests read the
 * client's edit box, the injector's batches, shown messages and host counters. They cover typing,
 * posting, pasting, clipboard and transformation steps, the watchdog, Escape, and keys typed while
 * a production runs.
 */
#include "production/Producer.h"

#include <gtest/gtest.h>

#include <string>

#include "production/ClipboardFormats.h"
#include "production/KeyDef.h"
#include "production/tests/ProducerTestSupport.h"

namespace tes {
namespace {

using namespace std::chrono_literals;
using platform::ClipFormat;
using platform::sim::KeyDirection;
namespace vk = platform::vk;

// Joins gtest with ProducerFixture, whose members (desk_, producer_, host_ and the rest) the tests
// use.
class ProducerTest : public ::testing::Test, public testing::ProducerFixture {
protected:
    // PlayClipboard is a step the program makes (no long form names it).
    void playClipboard() {
        // An empty long form starts the production; the step is then pushed onto it directly, with
        // no data.
        producer_.startProduction(0, "");
        producer_.pushStep(PLAY_CLIPBOARD_KEY, 0, std::nullopt);
        settle();
    }
};

// ---------------------------------------------------------------- typing, erasing, ending

TEST_F(ProducerTest, ErasesWhatWasTypedAndTypesTheLongForm) {
    setText("Say thx");
    // The count 3 erases "thx" before the caret, and then "thanks " is typed in its place.
    produce(3, "thanks ");
    EXPECT_EQ(text(), "Say thanks ");
    EXPECT_FALSE(producer_.isProducing());
    EXPECT_TRUE(display_.shown.empty());
    EXPECT_EQ(host_.count(producertrace::BeginPlayback), 1);
    EXPECT_EQ(host_.count(producertrace::EndPlayback), 1);
}

TEST_F(ProducerTest, NothingToEraseAndAnEmptyLongFormStillEndNormally) {
    setText("abc");
    produce(0, "");
    EXPECT_EQ(text(), "abc");
    EXPECT_FALSE(producer_.isProducing());
    // With nothing to erase or type no playback begins, yet the production still runs its
    // stopwatch once.
    EXPECT_EQ(host_.count(producertrace::BeginPlayback), 0);  // nothing to play
    EXPECT_EQ(host_.count(producertrace::Chrono), 1);         // the production's stopwatch
}

TEST_F(ProducerTest, KeysAndTextOfALongFormReachTheClientInOrder) {
    produce(0, "Dear Sir,{Enter}{Tab}Yours{Left 5}My ");
    // {Left 5} moves the caret back over "Yours", so "My " lands before it.
    EXPECT_EQ(text(), "Dear Sir,\n\tMy Yours");
}

TEST_F(ProducerTest, LineBreaksNextToKeysAreLayoutNotText) {
    // As the whole long form reads: the break after {Enter} and the one before {Tab} type nothing.
    produce(0, "a{Enter}\nb\n{Tab}c");
    EXPECT_EQ(text(), "a\nb\tc");
}

TEST_F(ProducerTest, CharactersBeyondCodePage1252AreTypedAsThemselves) {
    // é and € have bytes in code page 1252, Ω and the emoji only references.
    produce(0, "caf\xE9 \x80 &#x3A9; &#xD83D;&#xDE00; &#233;");
    EXPECT_EQ(text(), "café € Ω 😀 é");
    // No character reference may reach the client as literal text.
    EXPECT_EQ(text().find("&#"), std::string::npos);
}

TEST_F(ProducerTest, AVirtualMachineClientGetsHighCharactersAsAltAndTheKeypad) {
    // Only the client's executable name changes here, and that alone makes the producer type the
    // character as Alt plus keypad digits.
    host_.delivery.executableName = "VirtualBoxVM.exe";
    produce(0, "\xE9");
    std::vector<std::uint32_t> downs;
    for (const auto& e : clientKeys())
        if (e.isKeyDown()) downs.push_back(e.vk);
    EXPECT_EQ(downs, (std::vector<std::uint32_t>{vk::Menu, vk::Numpad0, vk::Numpad0 + 2, vk::Numpad0 + 3,
                                                  vk::Numpad0 + 3}));
}

TEST_F(ProducerTest, ADeadAccentIsTypedWithTheSpaceThatFollowsIt) {
    // A client whose layout has dead-accent keys; the quotes and tilde must still arrive
    // unaltered.
    const platform::sim::SimClient intl = desk_.createTextClient("/usr/bin/kate", "Kate", "us-intl");
    desk_.activate(intl.edit);
    // The delivery settings are pointed at the new client's thread and focus window, so the
    // producer targets it.
    host_.delivery.thread = intl.thread;
    host_.delivery.focusWindow = intl.edit;
    producer_.startProduction(0, "it's \"quoted\" ~");
    settle();
    EXPECT_EQ(desk_.editBox(intl.edit)->textUtf8(), "it's \"quoted\" ~");
}

// ---------------------------------------------------------------- slices and the delimiter

TEST_F(ProducerTest, ALongTextGoesInSeveralSlicesEachAfterThePreviousDelimiter) {
    std::string body;
    // 3000 characters with a space every seventh, far more than one slice holds.
    for (int i = 0; i < 3000; ++i) body += static_cast<char>(i % 7 == 6 ? ' ' : 'A' + i % 26);
    produce(0, "{PlayText}" + body + "{/PlayText}");
    EXPECT_EQ(text(), body);
    ASSERT_GE(injector_.batches.size(), 4u);
    for (std::size_t i = 0; i < injector_.batches.size(); ++i) {
        const auto& batch = injector_.batches[i];
        // Slice i is sent once the delimiters of the i slices before it have come back.
        EXPECT_EQ(batch.delimitersSeenBefore, static_cast<int>(i)) << "slice " << i;
        // Each batch stays within the slice limit plus a small margin and ends with the
        // delimiter's key-up.
        EXPECT_LE(batch.events.size(), kSliceLimit + 8) << "slice " << i;
        EXPECT_EQ(batch.events.back().vk, host_.config.sliceDelimiterVk);
        EXPECT_TRUE(batch.events.back().isKeyUp());
    }
}

TEST_F(ProducerTest, ACommandAfterTextWaitsUntilTheTextIsDelivered) {
    setText("");
    // The command runs only once "Hello " has reached the client, as its recorded clientText
    // shows.
    produce(0, "Hello {ActivateTessary}world");
    ASSERT_EQ(commands_.calls.size(), 1u);
    EXPECT_EQ(commands_.calls[0].kind, WINDOW_CONTROL_KEY);
    EXPECT_EQ(commands_.calls[0].clientText, "Hello ");
    EXPECT_EQ(text(), "Hello world");
}

TEST_F(ProducerTest, TheHookLibraryConfirmsWhenEngaged) {
    // With applicationFrameHost off, the hook library is activated once and suspended once, and it
    // is left inactive.
    host_.delivery.applicationFrameHost = false;
    produce(0, "engaged");
    EXPECT_EQ(text(), "engaged");
    EXPECT_EQ(library_.activations, 1);
    EXPECT_EQ(library_.suspensions, 1);
    EXPECT_FALSE(library_.active);
}

TEST_F(ProducerTest, AnInvalidDelimiterSettingUsesTheDefaultKey) {
    // 0 is no usable delimiter, so the producer falls back to its default key.
    host_.config.sliceDelimiterVk = 0;
    producer_.startProduction(0, "x");
    host_.config.sliceDelimiterVk = 252;  // what the hook compares with
    settle();
    EXPECT_EQ(text(), "x");
}

// ---------------------------------------------------------------- the watchdog

TEST_F(ProducerTest, TheWatchdogSendsALostDelimiterAgain) {
    // The first delimiter is lost, so playback stalls until the watchdog fires. The watchdog
    // resends only the delimiter as a one-event batch, and the production then ends normally.
    delimitersToLose_ = 1;
    producer_.startProduction(0, "resent");
    desk_.runUntilIdle();
    EXPECT_TRUE(producer_.isPlaying());
    settle();
    EXPECT_EQ(text(), "resent");
    EXPECT_FALSE(producer_.isProducing());
    EXPECT_TRUE(display_.shown.empty());
    // The slice itself went once; only its delimiter went again.
    ASSERT_EQ(injector_.batches.size(), 2u);
    EXPECT_EQ(injector_.batches[1].events.size(), 1u);
}

TEST_F(ProducerTest, TheSecondStallAbortsAndIsReported) {
    // Every delimiter is lost, so the resent one stalls too. The second stall aborts playback,
    // removes the watchdog timer, resets the client context and shows kPlaybackStalled.
    delimitersToLose_ = 100;
    host_.contextResets = 0;
    producer_.startProduction(0, "never confirmed{ActivateTessary}");
    settle();
    EXPECT_FALSE(producer_.isProducing());
    EXPECT_FALSE(producer_.isPlaying());
    EXPECT_FALSE(desk_.hasTimer(producertimer::Watchdog));
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].caption, "Expansion Aborted");
    EXPECT_EQ(display_.shown[0].text, kPlaybackStalled);
    EXPECT_GE(host_.contextResets, 1);
    EXPECT_EQ(host_.count(producertrace::AbortPlayback), 1);
    EXPECT_TRUE(commands_.calls.empty());  // nothing after the aborted playback runs
}

TEST_F(ProducerTest, AFailedInjectionIsReported) {
    // Every injection fails, so the production ends with kInjectionFailed.
    injector_.failAll = true;
    produce(0, "lost");
    EXPECT_FALSE(producer_.isProducing());
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].caption, "Expansion Aborted");
    EXPECT_EQ(display_.shown[0].text, kInjectionFailed);
}

// ---------------------------------------------------------------- keys typed meanwhile, Escape

TEST_F(ProducerTest, KeysTypedDuringAProductionArePlayedAfterItInOrder) {
    // Keys queued during the production are held back and replayed afterwards in order. Both their
    // down and up events go, four in all, each tagged as replayed.
    producer_.startProduction(0, "expansion ");
    desk_.queueKey('A', KeyDirection::Down);
    desk_.queueKey('A', KeyDirection::Up);
    desk_.queueKey('B', KeyDirection::Down);
    desk_.queueKey('B', KeyDirection::Up);
    settle();
    EXPECT_EQ(text(), "expansion ab");
    // Replayed keys carry their own tag.
    int replayed = 0;
    for (const auto& e : clientKeys()) replayed += e.extraInfo == producerextra::Replayed ? 1 : 0;
    EXPECT_EQ(replayed, 4);
}

// A desktop may hand replayed keys to the hooks inside sendInput: the keys the user types next are then
// not held behind a replay that has already been seen.
TEST_F(ProducerTest, AReplaySeenWhileItIsSentHoldsNothingBack) {
    // The injector reports replayed keys to the producer during the send itself.
    injector_.onSend = [this](std::span<const platform::InputEvent> events) {
        for (const platform::InputEvent& e : events) {
            if (e.extraInfo == producerextra::Replayed) producer_.replayedKeySeen();
        }
    };
    producer_.startProduction(0, "expansion ");
    desk_.queueKey('A', KeyDirection::Down);
    desk_.queueKey('A', KeyDirection::Up);
    ASSERT_TRUE(desk_.runUntil([&] { return !producer_.isProducing(); }));
    // A new key is then not held behind a replay that was already seen.
    EXPECT_FALSE(producer_.holdBehindReplay('B', 0x30, 0));
}

// Input the desktop has not taken yet: a replay waits behind a production that begins meanwhile, and
// nothing of an aborted production goes out after the abort.
TEST_F(ProducerTest, InputNotYetSentFollowsOrDiesWithTheProduction) {
    // The replayed 'a' is still queued on the desktop when the second production starts. It is
    // taken back into typedAhead (down and up) and typed after "second ".
    producer_.startProduction(0, "first ");
    desk_.queueKey('A', KeyDirection::Down);
    desk_.queueKey('A', KeyDirection::Up);
    ASSERT_TRUE(desk_.runUntil([&] { return !producer_.isProducing(); }));
    producer_.startProduction(0, "second ");
    EXPECT_EQ(producer_.typedAhead().size(), 2u);  // the replay, taken back from the desktop
    settle();
    EXPECT_EQ(text(), "first second a");

    desk_.editBox(client_.edit)->setTextUtf8("");
    // The second half aborts as soon as any text appears. Queued slices must not follow, so at
    // most a couple of characters of this production remain.
    producer_.startProduction(0, "never typed whole");
    ASSERT_TRUE(desk_.runUntil([&] { return !text().empty(); }));
    producer_.abortProduction();
    settle();
    EXPECT_LT(text().size(), 3u) << text();
}

TEST_F(ProducerTest, EscapeAbortsTheProductionAndDropsTheTypedKeys) {
    // Escape aborts the production: the PlayText text never arrives, the command never runs, and
    // the queued 'A' is dropped.
    producer_.startProduction(0, "{PlayText}never typed{/PlayText}{ActivateTessary}more");
    desk_.queueKey('A', KeyDirection::Down);
    desk_.queueKey('A', KeyDirection::Up);
    desk_.queueKey(vk::Escape, KeyDirection::Down);
    settle();
    EXPECT_FALSE(producer_.isProducing());
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(commands_.calls.empty());
    EXPECT_GE(host_.contextResets, 1);
    EXPECT_EQ(keyDownsOf(vk::Escape), 0);  // swallowed
    EXPECT_TRUE(producer_.typedAhead().empty());
}

TEST_F(ProducerTest, EscapeDuringAPauseKillsThePause) {
    // A 30 ms throttle types one character per slice with Pause timers between. Escape while
    // paused removes the timer, so only "a" arrives.
    host_.delivery.throttle = 30;
    producer_.startProduction(0, "abc");
    desk_.runUntilIdle();
    EXPECT_TRUE(desk_.hasTimer(producertimer::Pause));
    desk_.tapKey(vk::Escape);
    EXPECT_FALSE(desk_.hasTimer(producertimer::Pause));
    desk_.advance(200ms);
    EXPECT_EQ(text(), "a");
}

// ---------------------------------------------------------------- type, post or paste

TEST_F(ProducerTest, TextUpToCopyPasteLevelIsTypedAndLongerTextPasted) {
    struct Case {
        int length;
        bool pasted;
    };
    // With the fixture's settings the boundary falls between 64 and 65 characters. The clipboard's
    // "before" shows whether the text was pasted.
    for (const Case c : {Case{64, false}, Case{65, true}}) {
        SCOPED_TRACE(c.length);
        setText("");
        desk_.clipboard().putText("before");
        const std::string body(static_cast<std::size_t>(c.length), 'x');
        produce(0, body);
        EXPECT_EQ(text(), body);
        EXPECT_EQ(clipboardText(), c.pasted ? body : "before");
    }
}

TEST_F(ProducerTest, ACharacterReferenceCountsAsOneCharacterForThePasteLevel) {
    // The reference counts as one character: "ab" plus one is 3, not above the level of 3. The
    // text is therefore typed and the clipboard is left alone.
    host_.delivery.copyPasteLevel = 3;
    desk_.clipboard().putText("before");
    produce(0, "ab&#x3A9;");
    EXPECT_EQ(text(), "abΩ");
    EXPECT_EQ(clipboardText(), "before");
}

TEST_F(ProducerTest, SmartPasteTypesTheFirstWordAndTheTrailingSpacesAndPastesTheMiddle) {
    // The first word "Regarding " and the two trailing spaces are typed; only the middle goes
    // through the clipboard, trimmed of spaces.
    host_.delivery.copyPasteLevel = 10;
    host_.delivery.smartPaste = true;
    const std::string body = "Regarding your letter of the fifth, we agree.  ";
    produce(0, body);
    EXPECT_EQ(text(), body);
    EXPECT_EQ(clipboardText(), "your letter of the fifth, we agree.");
}

TEST_F(ProducerTest, SmartPasteTypesATextWithoutSpacesWhole) {
    // The first word keeps its following space, trailing whitespace including "\r\n" is split off,
    // and a text without spaces is all first word.
    const smartPartsT parts = splitForSmartPaste("word");
    EXPECT_EQ(parts.firstWord, "word");
    EXPECT_EQ(parts.middle, "");
    EXPECT_EQ(parts.trailing, "");
    const smartPartsT spaced = splitForSmartPaste("one two three \r\n");
    EXPECT_EQ(spaced.firstWord, "one ");
    EXPECT_EQ(spaced.middle, "two three");
    EXPECT_EQ(spaced.trailing, " \r\n");
}

TEST_F(ProducerTest, APastedTextEndingWithLineBreaksIsFollowedByThatManyEnters) {
    // Both "\n\n" and "\r\n\r\n" are stripped from the pasted text and sent as two Enter keys, so
    // the client ends the same either way.
    for (const std::string breaks : {"\n\n", "\r\n\r\n"}) {
        setText("");
        produce(0, "{PasteText}pasted text" + breaks + "{/PasteText}");
        EXPECT_EQ(text(), "pasted text\n\n");
        EXPECT_EQ(clipboardText(), "pasted text");
    }
}

TEST_F(ProducerTest, PostedTextGoesAsCharacterMessagesAfterEarlierInputIsConsumed) {
    // Method 2 posts the text as WM_CHAR messages, one per character of "posted\tx" (eight). They
    // are posted only after the played {Home} has been consumed.
    host_.delivery.sendOneByOneMethod = 2;
    host_.delivery.applicationFrameHost = false;
    produce(0, "{Home}posted\tx");
    EXPECT_EQ(text(), "posted\tx");
    int chars = 0;
    for (const auto& m : desk_.messagesReceived(client_.edit)) chars += m.id == platform::wm::Char ? 1 : 0;
    EXPECT_EQ(chars, 8);
    EXPECT_EQ(library_.activations, 2);  // the playback of {Home}, then the hook loop
}

TEST_F(ProducerTest, PostReturnMethodsAreChosenPerCharacterKind) {
    host_.delivery.sendOneByOneMethod = 3;  // weak sync: waits for the client to be idle
    // Return method 4 sends a WM_COMMAND with returnCommandId to the top window, bound here to the
    // edit's Return.
    host_.delivery.postReturnMethod = 4;
    host_.delivery.returnCommandId = 77;
    desk_.editBox(client_.edit)->bindCommand(77, platform::sim::EditCommand::Return);
    produce(0, "{String}a\rb{/String}");
    EXPECT_EQ(host_.idleWaits, 1);
    EXPECT_TRUE(desk_.messagesReceived(client_.top).size() >= 1);
    EXPECT_EQ(desk_.messagesReceived(client_.top).back().id, platform::wm::Command);
}

TEST_F(ProducerTest, PasteHtmlRoundTripsNonAsciiTextThroughTheEnvelope) {
    // The text with non-ASCII characters goes into the HTML clipboard envelope, and
    // parseHtmlFormat reads the fragment back.
    produce(0, "{PasteHtml}<b>Gr\xFC\xDF" "e &#x3A9;</b>{/PasteHtml}");
    const auto envelope = desk_.clipboard().content().at(ClipFormat::Html);
    const htmlFormatT parsed = parseHtmlFormat(envelope);
    // Characters beyond code page 1252 stay character references, which HTML reads as themselves.
    EXPECT_EQ(parsed.fragment, "<b>Grüße &#x3A9;</b>");
    EXPECT_EQ(clipboardText(), "Grüße Ω");
    EXPECT_EQ(text(), "Grüße Ω");
}

TEST_F(ProducerTest, ThePasteMethodChoosesTheKeystroke) {
    // Paste method 2 uses Shift+Insert, so no 'V' key goes down.
    host_.delivery.pasteMethod = 2;
    produce(0, "{PasteText}via shift insert{/PasteText}");
    EXPECT_EQ(text(), "via shift insert");
    EXPECT_EQ(keyDownsOf('V'), 0);
    EXPECT_EQ(keyDownsOf(vk::Insert), 1);
}

TEST_F(ProducerTest, APasteIsPacedByTheSlowKeyThrottle) {
    // With the default slow-key throttle, two Pause timers frame the paste keystroke; a throttle
    // of 0 removes both.
    produce(0, "{PasteText}slow{/PasteText}");
    std::vector<std::uint64_t> begins;
    for (const auto& m : handled_)
        if (m.id == platform::WM_TIMER && m.wParam == producertimer::Pause) begins.push_back(1);
    EXPECT_EQ(begins.size(), 2u);  // before and after the keystroke
    host_.config.slowKeyThrottle = 0;
    handled_.clear();
    setText("");
    produce(0, "{PasteText}fast{/PasteText}");
    EXPECT_EQ(text(), "fast");
    for (const auto& m : handled_) EXPECT_FALSE(m.id == platform::WM_TIMER && m.wParam == producertimer::Pause);
}

// Where the desktop tells when the client has fetched the clipboard's data, the paste waits for
// that instead of fixed pauses; a client that never fetches holds it up for a bounded time only.
TEST_F(ProducerTest, AConfirmedPasteWaitsForTheClientsFetch) {
    // The clipboard reports fetches, so the paste waits for the fetch instead of Pause timers and
    // ends within two throttle periods.
    desk_.clipboard().setReportsFetches(true);
    const std::uint64_t start = desk_.now();
    produce(0, "{PasteText}confirmed{/PasteText}");
    EXPECT_EQ(text(), "confirmed");
    for (const auto& m : handled_) EXPECT_FALSE(m.id == platform::WM_TIMER && m.wParam == producertimer::Pause);
    EXPECT_LT(desk_.now() - start, 2u * static_cast<std::uint64_t>(host_.config.slowKeyThrottle));

    // The keystroke pastes nothing in a window that is no text client.
    const platform::WindowId plain = desk_.createWindow({client_.thread, "Plain", {100, 100, 900, 700}, client_.top});
    desk_.setFocus(plain);
    host_.delivery.focusWindow = plain;
    const std::uint64_t again = desk_.now();
    produce(0, "{PasteText}never fetched{/PasteText}");
    EXPECT_FALSE(producer_.isProducing());
    EXPECT_GE(desk_.now() - again, kPasteFetchTimeoutMs);
    EXPECT_LT(desk_.now() - again, kPasteFetchTimeoutMs + 500);
}

// A loaded client can lag more than a second behind a paste keystroke: a window seen asking for the
// data before is given longer to ask.
TEST_F(ProducerTest, AWindowThatPastedBeforeIsGivenLongerToAskForTheData) {
    using namespace std::chrono_literals;
    platform::sim::SimClipboard& clipboard = desk_.clipboard();
    clipboard.setReportsFetches(true);
    const auto lagged = [&](std::uint64_t lagMs, const char* longForm) {
        // Each call sets a fetch lag counted from now and returns how long the production took.
        clipboard.setFetchLag([this] { return desk_.now(); }, lagMs);
        const std::uint64_t start = desk_.now();
        produce(0, longForm);
        return desk_.now() - start;
    };
    // Never seen pasting: the production goes on after a second without the fetch.
    const std::uint64_t unknown = lagged(2500, "{PasteText}first{/PasteText}");
    EXPECT_GE(unknown, kPasteFetchTimeoutMs);
    EXPECT_LT(unknown, 2500u);
    desk_.advance(2000ms);
    // Seen asking for the data: the next paste waits for its late request.
    lagged(0, "{PasteText}second{/PasteText}");
    const std::uint64_t known = lagged(2500, "{PasteText}third{/PasteText}");
    EXPECT_GE(known, 2500u);
    EXPECT_LT(known, kPasteFetchKnownClientTimeoutMs);
}

// A client that asked for the data inserts it only once it has taken it in: what follows the paste
// waits for that, and for a bounded time when the client never reports it.
TEST_F(ProducerTest, APasteThatWasAskedForWaitsUntilTheClientHasTakenItIn) {
    // Receipts are held: the client fetches but never confirms taking the data in. The 'z' after
    // the paste therefore waits the full kPasteReceiveTimeoutMs.
    desk_.clipboard().setReportsFetches(true);
    desk_.clipboard().setReceiptsHeld(true);
    const std::uint64_t start = desk_.now();
    produce(0, "{PasteText}held{/PasteText}z");
    EXPECT_EQ(text(), "heldz");
    EXPECT_GE(desk_.now() - start, kPasteReceiveTimeoutMs);
    EXPECT_LT(desk_.now() - start, kPasteReceiveTimeoutMs + 500);
}

TEST_F(ProducerTest, AThrottledTextGoesOneCharacterPerSliceWithPauses) {
    // Under a 30 ms throttle each character is its own slice, so key-down times differ by at least
    // 30.
    host_.delivery.throttle = 30;
    produce(0, "abc");
    EXPECT_EQ(text(), "abc");
    std::vector<std::uint32_t> times;
    for (const auto& e : clientKeys())
        if (e.isKeyDown() && e.vk >= 'A' && e.vk <= 'C') times.push_back(e.time);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[1] - times[0], 30u);
    EXPECT_GE(times[2] - times[1], 30u);
}

TEST_F(ProducerTest, AThrottledCombinationRepeatsOnePerSlice) {
    // {Backspace 3} under a throttle goes as three separate Back presses, one per slice.
    host_.delivery.throttle = 20;
    setText("abcd");
    produce(0, "{Backspace 3}");
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(keyDownsOf(vk::Back), 3);
}

// ---------------------------------------------------------------- modifiers and Caps Lock

TEST_F(ProducerTest, CapsLockIsOffWhileTypingAndOnAgainAfterwards) {
    // Caps Lock is turned off so the case comes out as written, and it is toggled on again
    // afterwards.
    desk_.setToggled(vk::Capital, true);
    host_.capsWasOn = true;
    produce(0, "Mixed Case");
    EXPECT_EQ(text(), "Mixed Case");
    EXPECT_TRUE(desk_.platform().keyboard.isToggled(vk::Capital));
}

TEST_F(ProducerTest, AShiftTheUserHoldsIsReleasedAndPressedAgain) {
    // The user's Shift is released so "lower" stays lower case, and it is pressed again at the
    // end.
    desk_.typeKey(vk::LShift, KeyDirection::Down);
    produce(0, "lower");
    EXPECT_EQ(text(), "lower");
    EXPECT_TRUE(desk_.platform().keyboard.isKeyDown(vk::LShift));
}

TEST_F(ProducerTest, ControlIsPressedAgainWhenAHotkeyAskedForIt) {
    desk_.typeKey(vk::LControl, KeyDirection::Down);
    // controlWasHeld tells the producer to press Control again once the production ends.
    producer_.controlWasHeld();
    produce(0, "x");
    EXPECT_EQ(text(), "x");
    EXPECT_TRUE(desk_.platform().keyboard.isKeyDown(vk::LControl));
}

// ---------------------------------------------------------------- refused steps, new productions

TEST_F(ProducerTest, ADialogStepRefusedForAnOpenModalDialogEndsTheProduction) {
    // With a modal dialog open, the dialog step is refused. The text before it stays, the dialog
    // is brought to the front once, and the queued 'Q' is dropped.
    host_.modal = true;
    producer_.startProduction(0, "typed {ViewCurrentGlossary} rest");
    desk_.queueKey('Q', KeyDirection::Down);
    desk_.queueKey('Q', KeyDirection::Up);
    settle();
    EXPECT_FALSE(producer_.isProducing());  // the keyboard is no longer held
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].text, kModalDialogPreventsExpansion);
    EXPECT_EQ(display_.shown[0].caption, "Expansion Aborted");
    EXPECT_EQ(host_.modalFronted, 1);
    EXPECT_TRUE(commands_.calls.empty());
    EXPECT_EQ(text(), "typed ");
    // The user's keys work again.
    desk_.tapKey('Z');
    EXPECT_EQ(text(), "typed z");
}

TEST_F(ProducerTest, AProductionStartedDuringAPlaybackRunsOneChainAndSendsNoSliceTwice) {
    // Confirmations are held back, so the first playback is still in flight when the second
    // production starts.
    std::string first;
    for (int i = 0; i < 2500; ++i) first += static_cast<char>('a' + i % 26);
    holdConfirmations_ = true;
    producer_.startProduction(0, "{PlayText}" + first + "{/PlayText}{ActivateTessary}");
    desk_.runUntilIdle();
    ASSERT_TRUE(producer_.isPlaying());
    const std::size_t sentBefore = injector_.batches.size();
    // Another production (an API request, a dialog's resume) starts now.
    producer_.startProduction(0, "{PlayText}SECOND{/PlayText}{ActivateTessary}");
    releaseHeldConfirmations();
    settle();
    EXPECT_FALSE(producer_.isProducing());
    const std::string got = text();
    // The first text may be cut anywhere, but what arrived is a prefix of it, followed once by
    // "SECOND".
    EXPECT_EQ(got.substr(got.size() - 6), "SECOND");
    EXPECT_EQ(got.find("SECOND"), got.size() - 6);  // typed once
    EXPECT_EQ(got.substr(0, got.size() - 6), first.substr(0, got.size() - 6));
    // One step chain: the second production's command ran once; the first one's never.
    EXPECT_EQ(commands_.calls.size(), 1u);
    // No slice went twice.
    for (std::size_t i = sentBefore; i < injector_.batches.size(); ++i)
        for (std::size_t j = 0; j < sentBefore; ++j)
            EXPECT_NE(injector_.batches[i].events, injector_.batches[j].events);
}

TEST_F(ProducerTest, AProductionStartedDuringAPlaybackKeepsItsPauses) {
    holdConfirmations_ = true;
    producer_.startProduction(0, "{PlayText}" + std::string(1500, 'a') + "{/PlayText}");
    desk_.runUntilIdle();
    ASSERT_TRUE(producer_.isPlaying());
    // The second production's Wait must keep its two commands at least 100 ms apart.
    producer_.startProduction(0, "{ActivateTessary}{Wait}100{/Wait}{ActivateTessary}");
    releaseHeldConfirmations();
    settle();
    ASSERT_EQ(commands_.calls.size(), 2u);
    // A second chain of steps would have run the second command during the pause.
    EXPECT_GE(commands_.calls[1].time - commands_.calls[0].time, 100u);
}

TEST_F(ProducerTest, AnAbortedProductionLeavesNoInputForTheNextOne) {
    // With nothing held, this production completes at once.
    producer_.startProduction(0, "left over");
    desk_.runUntilIdle();  // nothing is held: it completes
    producer_.startProduction(0, "{PlayText}pending{/PlayText}{ActivateTessary}");
    // Run only the first steps: the text is collected, not yet played.
    producer_.handleMessage({platform::WM_NEXT_STEP, producer_.productionId(), 0});
    producer_.handleMessage({platform::WM_NEXT_STEP, producer_.productionId(), 0});
    // The collected text waits in playback; abortProduction must clear it, so that "next" is typed
    // alone.
    EXPECT_TRUE(producer_.playback().hasInput());
    producer_.abortProduction();
    EXPECT_FALSE(producer_.playback().hasInput());
    setText("");
    produce(0, "next");
    EXPECT_EQ(text(), "next");
}

TEST_F(ProducerTest, AStepMessageOfAnotherProductionDoesNothing) {
    producer_.startProduction(0, "abc");
    const std::uintptr_t old = producer_.productionId();
    // The new start replaces the production id, so a step message carrying the old id leaves the
    // posting stack untouched.
    producer_.startProduction(0, "xyz");
    producer_.handleMessage({platform::WM_NEXT_STEP, old, 0});
    EXPECT_EQ(producer_.postingStack().size(), 1u);  // untouched
    settle();
    EXPECT_EQ(text(), "xyz");
}

TEST_F(ProducerTest, TheEndActionRunsOnceBeforeTheTypedKeysAreReplayed) {
    int calls = 0;
    std::string seen;
    producer_.startProduction(0, "end");
    // Registered after the start, the end action runs once, when "end" is already in the client
    // and before the queued 'k' is replayed.
    producer_.registerEndAction([&] {
        ++calls;
        seen = text();
    });
    desk_.queueKey('K', KeyDirection::Down);
    desk_.queueKey('K', KeyDirection::Up);
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "end");
    EXPECT_EQ(text(), "endk");
}

// ---------------------------------------------------------------- clipboard steps

TEST_F(ProducerTest, CopySelectionWaitsForTheClientsCopy) {
    setText("selected words");
    // The step waits until the clipboard changes, which is traced once as ClipboardChange.
    desk_.editBox(client_.edit)->selectAll();
    desk_.clipboard().putText("old");
    produce(0, "{CopySelection}");
    EXPECT_EQ(clipboardText(), "selected words");
    EXPECT_EQ(host_.count(producertrace::ClipboardChange), 1);
}

TEST_F(ProducerTest, CopySelectionWithNothingSelectedTimesOutAndGoesOn) {
    // Nothing is selected, so the clipboard never changes. The wait times out once, and the
    // production goes on silently with "after".
    setText("");
    desk_.clipboard().putText("old");
    produce(0, "{CopySelection}after");
    EXPECT_EQ(text(), "after");
    EXPECT_EQ(host_.count(producertrace::ClipboardTimeout), 1);
    EXPECT_TRUE(display_.shown.empty());
}

TEST_F(ProducerTest, CopySelectionByCommandMessage) {
    // Method 3 copies through a WM_COMMAND with copyCommandId, sent to topWindow, which here is
    // the edit itself.
    host_.delivery.copySelectionMethod = 3;
    host_.delivery.copyCommandId = 57;
    host_.delivery.topWindow = client_.edit;  // the window that takes the command
    desk_.editBox(client_.edit)->bindCommand(57, platform::sim::EditCommand::Copy);
    setText("by command");
    desk_.editBox(client_.edit)->selectAll();
    produce(0, "{CopySelection}");
    EXPECT_EQ(clipboardText(), "by command");
}

TEST_F(ProducerTest, ATransformedSelectionThatDidNotChangeLeavesTheCaretAfterIt) {
    setText("ABC");
    desk_.editBox(client_.edit)->selectAll();
    // Upper-casing "ABC" changes nothing, so the first {Paste} only presses Right to put the caret
    // after the selection. That directive is then used up, so the second {Paste} pastes.
    desk_.clipboard().replaceContent({{ClipFormat::RichText, "{\\rtf1 ABC}"}});
    produce(0, "{UpperCaseClipboard}{Paste}{Paste}");
    // The first paste honours "nothing changed" (Right arrow); the second one pastes.
    EXPECT_EQ(keyDownsOf(vk::Right), 1);
    EXPECT_EQ(keyDownsOf('V'), 1);
}

TEST_F(ProducerTest, ATransformationOfTheSelectionCopiesTransformsAndPastesIt) {
    struct Case {
        const char* longForm;
        const char* selected;
        const char* expected;
    };
    // Each row selects the text and runs a transformation that copies, transforms and pastes it,
    // and the result must appear with no message shown.
    const Case cases[] = {
        {"{UpperCase}", "hello world", "HELLO WORLD"},
        {"{TitleCase}titleCaseStyle=\"AP\"{/TitleCase}", "a tale about time", "A Tale About Time"},
        {"{SortLines}ascending=\"n\" caseSensitive=\"n\"{/SortLines}", "b\nA\nc", "c\nb\nA"},
        {"{ReplaceAll}findWhat=\"cat\" replaceWith=\"dog\" preserveCase=\"y\"{/ReplaceAll}", "Cat and CAT",
         "Dog and DOG"},
        {"{SwissKnife}wordSeparator=\"_\" wordTransform=\"lowerCase\"{/SwissKnife}", "Hello World", "hello_world"},
        {"{Trim}", "  text  ", "text"},
        {"{RemoveDuplicateLines}", "One\none\nTwo", "One\nTwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longForm);
        setText(c.selected);
        desk_.editBox(client_.edit)->selectAll();
        produce(0, c.longForm);
        EXPECT_EQ(text(), c.expected);
        EXPECT_FALSE(producer_.isProducing());
        EXPECT_TRUE(display_.shown.empty());
    }
}

TEST_F(ProducerTest, ASelectionWhoseTransformationIsEmptyIsDeleted) {
    // The three trailing spaces are selected; Trim leaves nothing, so the selection is removed
    // with one Delete.
    setText("keep   ");
    desk_.editBox(client_.edit)->select(4, 7);
    produce(0, "{Trim}");
    EXPECT_EQ(text(), "keep");
    EXPECT_EQ(keyDownsOf(vk::Delete), 1);
}

TEST_F(ProducerTest, NothingSelectedToTransformFailsToCopy) {
    // With no selection the copy fails: kFailedToCopySelection is shown, the clipboard keeps
    // "old", and "after" is never typed.
    setText("");
    desk_.clipboard().putText("old");
    produce(0, "{UpperCase}after");
    EXPECT_EQ(text(), "");
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].text, kFailedToCopySelection);
    EXPECT_EQ(clipboardText(), "old");
}

TEST_F(ProducerTest, ATranslatedSelectionIsPlayedSoThatItsKeysAreKeys) {
    // The stub reports "gone.xglo" as a missing file and finds "sig" as a long form holding
    // {Enter}. For any other text it finds nothing.
    struct OneEntry : TranslationGlossaries {
        translationLookupT lookUp(std::string_view fileName, std::string_view text) override {
            if (fileName == "gone.xglo") return {translationLookupT::Outcome::MissingFile, {}};
            if (text != "sig") return {};
            return {translationLookupT::Outcome::Found, "Best regards,{Enter}Ann"};
        }
    } glossaries;
    producer_.transformCache().setGlossaries(&glossaries);
    setText("sig");
    desk_.editBox(client_.edit)->selectAll();
    produce(0, "{Translate}{/Translate}");
    // The translation is played, so its {Enter} arrives as a line break.
    EXPECT_EQ(text(), "Best regards,\nAnn");

    desk_.editBox(client_.edit)->selectAll();
    produce(0, "{Translate}filename=\"gone.xglo\"{/Translate}");
    // The missing file aborts before anything changes, so the text from the first run stays.
    EXPECT_EQ(text(), "Best regards,\nAnn");
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].caption, "Expansion Aborted");
    EXPECT_EQ(display_.shown[0].text, "Cannot find file: gone.xglo");
    // The stub lives on the stack, so the cache's pointer to it is cleared before the test ends.
    producer_.transformCache().setGlossaries(nullptr);
}

TEST_F(ProducerTest, ATranslationThatLaunchesIsRefusedAsATranslation) {
    // The found long form holds a LaunchExe; it is refused with kTranslationCannotLaunch and no
    // command runs.
    struct Launching : TranslationGlossaries {
        translationLookupT lookUp(std::string_view, std::string_view text) override {
            if (text != "run") return {};
            return {translationLookupT::Outcome::Found, "x{LaunchExe}filename=\"mine\"{/LaunchExe}"};
        }
    } glossaries;
    producer_.transformCache().setGlossaries(&glossaries);
    setText("run");
    desk_.editBox(client_.edit)->selectAll();
    produce(0, "{Translate}{/Translate}");
    EXPECT_TRUE(commands_.calls.empty());
    ASSERT_EQ(display_.shown.size(), 1u);
    // It did come from the user's glossary: the message says why it is refused all the same.
    EXPECT_EQ(display_.shown[0].text, kTranslationCannotLaunch);
    producer_.transformCache().setGlossaries(nullptr);
}

TEST_F(ProducerTest, AClipboardThatCannotBeOpenedEndsTheProduction) {
    // Another program holds the clipboard, so opening it fails. The production ends with
    // kFailedToOpenClipboard before the following command.
    desk_.clipboard().setHeldByOtherProgram(true);
    produce(0, "{PasteText}x{/PasteText}{ActivateTessary}");
    EXPECT_FALSE(producer_.isProducing());
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].text, kFailedToOpenClipboard);
    EXPECT_TRUE(commands_.calls.empty());
}

TEST_F(ProducerTest, PlayClipboardPastesPlainTextAndPlaysKeys) {
    // Plain clipboard text is pasted; text holding key tokens is played, so its {Enter} becomes a
    // line break.
    desk_.clipboard().putText("plain words");
    playClipboard();
    EXPECT_EQ(text(), "plain words");
    setText("");
    desk_.clipboard().putText("one{Enter}two");
    playClipboard();
    EXPECT_EQ(text(), "one\ntwo");
}

TEST_F(ProducerTest, ALongFormFromTheClipboardNeverLaunchesPrograms) {
    // The clipboard's LaunchExe ends that production with kOutsideCannotLaunch; the same step in
    // an ordinary production does reach the commands.
    desk_.clipboard().putText("x{LaunchExe}filename=\"evil\"{/LaunchExe}{ActivateTessary}");
    playClipboard();
    // The production ends there with a message; the launch never reaches the commands.
    EXPECT_TRUE(commands_.calls.empty());
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].text, kOutsideCannotLaunch);
    EXPECT_FALSE(producer_.isProducing());
    produce(0, "{LaunchExe}filename=\"mine\"{/LaunchExe}");
    ASSERT_EQ(commands_.calls.size(), 1u);
    EXPECT_EQ(commands_.calls[0].kind, SHELL_EXECUTE_KEY);
}

TEST_F(ProducerTest, ALongFormFromAnotherProgramNeverLaunchesPrograms) {
    // A production from another program types the text before its Launch and drops the rest.
    producer_.startProduction(0, "a{Launch}filename=\"x\"{/Launch}b", productionOriginT::Outside);
    settle();
    EXPECT_EQ(text(), "a");
    EXPECT_TRUE(commands_.calls.empty());
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].text, kOutsideCannotLaunch);
}

TEST_F(ProducerTest, ADirectiveNobodyPastedDoesNotReachTheNextProduction) {
    // The unchanged upper-casing leaves a paste directive on the clipboard. The next production's
    // {Paste} must not act on it by pressing Right.
    desk_.clipboard().replaceContent({{ClipFormat::RichText, "{\\rtf1 ABC}"}});
    // The transformation changed nothing and wrote its directive, but this production never pastes.
    produce(0, "{UpperCaseClipboard}{ActivateTessary}");
    ASSERT_TRUE(desk_.clipboard().hasFormat(ClipFormat::PasteDirective));
    produce(0, "{Paste}");
    EXPECT_EQ(keyDownsOf(vk::Right), 0);
    EXPECT_EQ(keyDownsOf('V'), 1);
}

// ---------------------------------------------------------------- basic commands

TEST_F(ProducerTest, AbortExpansionShowsItsMessageAndEndsTheProduction) {
    // The command's content is the message shown; text after it is not typed.
    produce(0, "before{AbortExpansion}Cannot find snippet name: x{/AbortExpansion}after");
    EXPECT_EQ(text(), "before");
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].caption, "Expansion Aborted");
    EXPECT_EQ(display_.shown[0].text, "Cannot find snippet name: x");
}

TEST_F(ProducerTest, TheUnicodeCommandTypesItsCodePoints) {
    // Items may be U+hex, xhex or decimal; 0 and "junk" are skipped, so four characters come out.
    produce(0, "{Unicode}U+00E9,x3A9,233,0,junk,U+1F600{/Unicode}");
    EXPECT_EQ(text(), "éΩé😀");
}

TEST(UnicodeListTest, ItemsAreReadAsDecimalOrHexadecimal) {
    // Spaces around items are allowed; empty items, 0, junk and a bare "U+" give nothing.
    EXPECT_EQ(parseUnicodeList("U+00E9, x00E9 ,233"), (std::vector<char32_t>{0xE9, 0xE9, 233}));
    EXPECT_EQ(parseUnicodeList("0,,junk,U+"), std::vector<char32_t>{});
}

TEST(UnicodeListTest, NumbersThatAreNoCharacterAreReported) {
    const struct {
        const char* list;
        const char* invalid;
    } cases[] = {
        {"u+D800", "u+D800"},          {"x110000", "x110000"}, {"U+DFFF,U+41", "U+DFFF"},
        {"99999999999", "99999999999"}, {"-5", "-5"},           {"U+10FFFF", ""},
    };
    // The first invalid item is reported as written; U+10FFFF is still accepted.
    for (const auto& c : cases) {
        std::string invalid;
        parseUnicodeList(c.list, &invalid);
        EXPECT_EQ(invalid, c.invalid) << c.list;
    }
}

TEST_F(ProducerTest, TheUnicodeCommandRefusesNumbersThatAreNoCharacter) {
    // Only the command ends: the production goes on after the box.
    produce(0, "a{Unicode}U+41,U+110000{/Unicode}b");
    EXPECT_EQ(text(), "ab");
    ASSERT_EQ(display_.shown.size(), 1u);
    // The message is kInvalidCodePoint followed by the item as written. The command types nothing,
    // not even its valid U+41.
    EXPECT_EQ(display_.shown[0].text, std::string(kInvalidCodePoint) + "U+110000");
}

// ---------------------------------------------------------------- client methods

TEST_F(ProducerTest, PostMethodsSendTheirMessagesForTabAndReturn) {
    namespace wm = platform::wm;
    struct Case {
        int method;
        std::vector<std::uint32_t> focusMessages;  // for one Tab
        bool commandToTop;
    };
    // Each row gives the messages the edit gets for one Tab under a postTabMethod. Method 4 sends
    // command 41 to the top window instead, and 9 acts as 1.
    const Case cases[] = {
        {1, {wm::Char}, false},
        {2, {wm::KeyDown}, false},
        {3, {wm::KeyDown, wm::Char, wm::KeyUp}, false},
        {4, {}, true},
        {5, {wm::KeyDown, wm::KeyUp}, false},
        {9, {wm::Char}, false},  // out of range: as method 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A fresh client each round, so messages from earlier rounds are not counted.
        const platform::sim::SimClient target = desk_.createTextClient("/usr/bin/gedit", "GtkWindow", "us");
        host_.delivery.topWindow = target.top;
        host_.delivery.focusWindow = target.edit;
        host_.delivery.sendOneByOneMethod = 3;
        host_.delivery.postTabMethod = c.method;
        host_.delivery.tabCommandId = 41;
        produce(0, "{String}\t{/String}");
        std::vector<std::uint32_t> got;
        for (const auto& m : desk_.messagesReceived(target.edit)) got.push_back(m.id);
        EXPECT_EQ(got, c.focusMessages);
        const auto& top = desk_.messagesReceived(target.top);
        EXPECT_EQ(!top.empty() && top.back().id == wm::Command && top.back().wParam == 41u, c.commandToTop);
    }
}

TEST_F(ProducerTest, SelectAllAndUnselectFollowTheClientsMethods) {
    // Program-made steps (the selection transformations push them).
    auto step = [this](std::uint8_t kind) {
        producer_.startProduction(0, "");
        producer_.pushStep(kind, 0, std::nullopt);
        settle();
    };
    // First with the default methods, which use keys; then select-all goes by command 12 and
    // unselect by posted Left, so only the first select-all presses 'A'.
    setText("one two");
    step(SELECT_ALL_KEY);
    EXPECT_EQ(desk_.editBox(client_.edit)->selectedTextUtf8(), "one two");
    step(UNSELECT_KEY);
    EXPECT_EQ(desk_.editBox(client_.edit)->selectedTextUtf8(), "");
    EXPECT_EQ(desk_.editBox(client_.edit)->caret(), 0u);

    host_.delivery.selectAllMethod = 2;
    host_.delivery.selectAllCommandId = 12;
    host_.delivery.leftArrowMethod = 3;
    // topWindow is the edit, so the command reaches the editor it is bound to.
    host_.delivery.topWindow = client_.edit;
    desk_.editBox(client_.edit)->bindCommand(12, platform::sim::EditCommand::SelectAll);
    desk_.editBox(client_.edit)->select(7, 7);
    step(SELECT_ALL_KEY);
    EXPECT_EQ(desk_.editBox(client_.edit)->selectedTextUtf8(), "one two");
    step(UNSELECT_KEY);
    EXPECT_EQ(desk_.editBox(client_.edit)->selectedTextUtf8(), "");
    EXPECT_EQ(keyDownsOf('A'), 1);  // only the first select-all was a keystroke
}

TEST_F(ProducerTest, CopySelectionBySendingWmCopy) {
    // Method 4 sends WM_COPY, so no 'C' key goes down.
    host_.delivery.copySelectionMethod = 4;
    setText("copied");
    desk_.editBox(client_.edit)->selectAll();
    produce(0, "{CopySelection}");
    EXPECT_EQ(clipboardText(), "copied");
    EXPECT_EQ(keyDownsOf('C'), 0);
}

// On a desktop without window messages (X11) every method that posts or sends them is carried out
// with keys, and nothing reaches the client's windows as a message.
TEST_F(ProducerTest, WithoutWindowMessagesEveryMethodIsCarriedOutWithKeys) {
    desk_.setWindowMessagesDelivered(false);
    struct Case {
        const char* what;
        // A pointer to a clientDeliveryT member, so one row can set any of the methods.
        int clientDeliveryT::*setting;
        int method;
        std::uint8_t step;
        std::uint32_t keyExpected;
    };
    const Case cases[] = {
        {"posted text", &clientDeliveryT::sendOneByOneMethod, 2, PLAY_EXPANSION_KEY, 'X'},
        {"posted text, synchronised", &clientDeliveryT::sendOneByOneMethod, 3, PLAY_EXPANSION_KEY, 'X'},
        {"copy by command", &clientDeliveryT::copySelectionMethod, 3, COPY_KEY, 'C'},
        {"copy message", &clientDeliveryT::copySelectionMethod, 4, COPY_KEY, 'C'},
        {"select all by command", &clientDeliveryT::selectAllMethod, 2, SELECT_ALL_KEY, 'A'},
        {"unselect by command", &clientDeliveryT::leftArrowMethod, 2, UNSELECT_KEY, vk::Left},
        {"unselect by posted Left", &clientDeliveryT::leftArrowMethod, 3, UNSELECT_KEY, vk::Left},
    };
    const clientDeliveryT configured = host_.delivery;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the saved settings and changes only its own method.
        host_.delivery = configured;
        host_.delivery.*c.setting = c.method;
        setText("ab");
        desk_.editBox(client_.edit)->selectAll();
        const int before = keyDownsOf(c.keyExpected);
        producer_.startProduction(0, "");
        // Only the posted-text step takes data; the other steps take none.
        producer_.pushStep(c.step, 0, c.step == PLAY_EXPANSION_KEY ? std::optional<std::string>("x\ty") : std::nullopt);
        settle();
        EXPECT_GT(keyDownsOf(c.keyExpected), before);
        EXPECT_TRUE(desk_.messagesReceived(client_.edit).empty());
        EXPECT_TRUE(desk_.messagesReceived(client_.top).empty());
    }
    // The copy rows carried out Ctrl+C on the selected "ab", so it ends on the clipboard.
    EXPECT_EQ(clipboardText(), "ab");
}

TEST_F(ProducerTest, WithoutAltKeypadCodesACharacterAboveAsciiIsTypedAsItself) {
    // Without Alt-keypad typing and without a client context, the high character goes as itself
    // with no Alt press.
    desk_.setAltKeypadCodesTyped(false);
    host_.delivery.hasClientContext = false;  // where Alt+keypad would be used
    produce(0, "{String}caf\xE9{/String}");
    EXPECT_EQ(text(), "caf\u00E9");
    EXPECT_EQ(keyDownsOf(vk::Menu) + keyDownsOf(vk::LMenu), 0);
}

TEST_F(ProducerTest, TheStepAfterALaunchWaitsForTheProcessToEnd) {
    // Simulated launches end after 300 ms, and the command after the wait step must not run
    // sooner.
    desk_.setLaunchHandler([](const platform::LaunchRequest&) { return platform::sim::SimLaunch{true, 300ms, 0}; });
    const auto pid = desk_.platform().processes.launch({"editor", {}, {}});
    ASSERT_TRUE(pid.has_value());
    const std::uint64_t started = desk_.now();
    producer_.startProduction(0, "{ActivateTessary}");
    // The step's data is the process id as text.
    producer_.pushStep(WAIT_FOR_PROCESS_TERMINATION_KEY, 0, std::to_string(*pid));
    settle();
    ASSERT_EQ(commands_.calls.size(), 1u);
    EXPECT_GE(commands_.calls[0].time - started, 300u);
}

TEST_F(ProducerTest, EscapeEndsTheWaitForAProcess) {
    // This process never ends. The Escape queued by a user timer at 500 ms ends both the wait and
    // the production, so the command never runs.
    desk_.setLaunchHandler([](const platform::LaunchRequest&) { return platform::sim::SimLaunch{true, std::nullopt, 0}; });
    const auto pid = desk_.platform().processes.launch({"forever", {}, {}});
    ASSERT_TRUE(pid.has_value());
    // The user presses Escape half a second into the wait, which keeps handling messages.
    constexpr std::uintptr_t kUserTimer = 99;
    onMessage_ = [this](const platform::Message& m) {
        if (m.id != platform::WM_TIMER || m.wParam != kUserTimer) return;
        desk_.platform().messages.killTimer(kUserTimer);
        desk_.queueKey(vk::Escape, KeyDirection::Down);
        desk_.queueKey(vk::Escape, KeyDirection::Up);
    };
    desk_.platform().messages.setTimer(kUserTimer, 500ms);
    producer_.startProduction(0, "{ActivateTessary}");
    producer_.pushStep(WAIT_FOR_PROCESS_TERMINATION_KEY, 0, std::to_string(*pid));
    settle();
    EXPECT_FALSE(producer_.isProducing());
    EXPECT_TRUE(commands_.calls.empty());
}

// ---------------------------------------------------------------- windows messages

TEST_F(ProducerTest, WindowsMessageArgumentsRoundTrip) {
    // The step text is built from these values; the step sends WM_CHAR with 'q' to the edit, which
    // types it.
    const std::string args = windowsMessageArguments(1, client_.edit, platform::wm::Char, 'q', 1);
    producer_.startProduction(0, "");
    producer_.pushStep(WINDOWS_MESSAGE_KEY, 0, args);
    settle();
    EXPECT_EQ(text(), "q");
}

}  // namespace
}  // namespace tes
