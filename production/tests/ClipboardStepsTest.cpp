/*
 * Tests the clipboard steps built on ClipboardAccess: the copy steps for HTML, program text and
 * rich text, the empty step, the choice of paste action after a TransformCache flush, and copying
 * a selection in a simulated text editor. The copy steps write the given content together with the
 * Unicode and ANSI plain text taken from it. pasteActionFor reads the paste directive that access_
 * holds once. Copying a selection pushes a clipboard wait step and a copy keystroke onto a
 * producer. The wait then pumps messages until the client has copied, or until the time-out ends
 * on the virtual clock.
 */
#include "production/ClipboardSteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"
#include "production/TransformCache.h"
#include "production/tests/ClipboardTestSupport.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

using namespace std::chrono_literals;
using platform::ClipFormat;
using platform::sim::KeyDirection;

class ClipboardStepsTest : public ::testing::Test, public testing::ClipboardFixture {};

// ---------------------------------------------------------------- putting content on the clipboard

TEST_F(ClipboardStepsTest, CopyHtmlWritesTheEnvelopeAndItsPlainText) {
    // Old rich text is placed first so the test can show that the HTML copy removes it.
    desk_.clipboard().replaceContent({{ClipFormat::RichText, "{\\rtf1 old}"}});
    ASSERT_TRUE(copyHtmlToClipboard(access_, "<b>bold</b>"));
    const std::string envelope = raw(ClipFormat::Html);
    const htmlFormatT parsed = parseHtmlFormat(envelope);
    // StartFragment is checked to be above 20 first, so the substr below cannot start before the
    // data.
    ASSERT_GT(parsed.startFragment, 20);
    EXPECT_EQ(envelope.substr(static_cast<std::size_t>(parsed.startFragment) - 20, 20), "<!--StartFragment-->");
    EXPECT_EQ(parsed.fragment, "<b>bold</b>");
    EXPECT_EQ(unicode(), u"bold");
    EXPECT_EQ(raw(ClipFormat::Text), "bold");
    EXPECT_FALSE(has(ClipFormat::RichText));
    EXPECT_FALSE(has(ClipFormat::PasteDirective));
}

TEST_F(ClipboardStepsTest, CopyHtmlCarriesCharactersOutsideTheCodePage) {
    // In the fragment, \xE9 and \x80 become UTF-8 and the reference stays as it is. The plain text
    // decodes all three, and the ANSI form holds '?' only for U+4E2D.
    ASSERT_TRUE(copyHtmlToClipboard(access_, "<p>caf\xE9 &#x4E2D; \x80</p>"));
    EXPECT_EQ(parseHtmlFormat(raw(ClipFormat::Html)).fragment, "<p>caf\xC3\xA9 &#x4E2D; \xE2\x82\xAC</p>");
    EXPECT_EQ(unicode(), u"caf\u00E9 \u4E2D \u20AC");
    EXPECT_EQ(raw(ClipFormat::Text), "caf\xE9 ? \x80");
}

TEST_F(ClipboardStepsTest, CopyTextDecodesReferencesAndMakesCrLf) {
    // The two surrogate references join into one U+1F600, and a reference that is not valid stays
    // literal. In ANSI, U+4E2D and U+1F600 each become a single '?'.
    ASSERT_TRUE(copyTextToClipboard(access_, "caf\xE9 &#x4E2D;&#xD83D;&#xDE00;\nnext &#zz;"));
    EXPECT_EQ(unicode(), u"caf\u00E9 \u4E2D\U0001F600\r\nnext &#zz;");
    EXPECT_EQ(raw(ClipFormat::Text), "caf\xE9 ??\r\nnext &#zz;");
    EXPECT_EQ(desk_.clipboard().textUtf8(), "caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80\r\nnext &#zz;");
}

TEST_F(ClipboardStepsTest, CopyRichTextWritesTheRtfAndItsPlainText) {
    ASSERT_TRUE(copyRichTextToClipboard(access_, "{\\rtf1\\ansi {\\b bold} &#x4E2D;\\par next}"));
    EXPECT_EQ(raw(ClipFormat::RichText), "{\\rtf1\\ansi {\\b bold} {\\uc1\\u20013?}\\par next}");
    EXPECT_EQ(unicode(), u"bold \u4E2D\r\nnext");
    EXPECT_EQ(raw(ClipFormat::Text), "bold ?\r\nnext");
    EXPECT_FALSE(has(ClipFormat::Html));
}

TEST_F(ClipboardStepsTest, EmptyClipboardRemovesEverything) {
    desk_.clipboard().putText("x");
    ASSERT_TRUE(emptyClipboard(access_));
    EXPECT_TRUE(desk_.clipboard().content().empty());
}

// Each of the four steps fails on its own open and shows its own message, so there are four
// messages.
TEST_F(ClipboardStepsTest, AClipboardThatCannotBeOpenedFailsTheStep) {
    desk_.clipboard().setHeldByOtherProgram(true);
    EXPECT_FALSE(copyTextToClipboard(access_, "x"));
    EXPECT_FALSE(copyRichTextToClipboard(access_, "{\\rtf1 x}"));
    EXPECT_FALSE(copyHtmlToClipboard(access_, "x"));
    EXPECT_FALSE(emptyClipboard(access_));
    EXPECT_EQ(display_.shown.size(), 4u);
}

// ---------------------------------------------------------------- the paste step

TEST_F(ClipboardStepsTest, ThePasteAfterATransformationHonoursItsDirective) {
    // After apply and flush, the transformation's directive decides the paste. Unchanged rich text
    // gives Right arrow, text emptied by TrimLeft gives Delete, and changed text gives a paste.
    // Unchanged plain text also gives a paste.
    TransformCache cache(access_);
    struct Case {
        const char* name;
        std::map<ClipFormat, std::string> clipboard;
        std::uint8_t transformation;
        PasteAction action;
    } cases[] = {
        {"rich text unchanged: Right arrow",
         {{ClipFormat::RichText, "{\\rtf1 UP}"}, {ClipFormat::Text, "UP"}}, subkind::UpperCase,
         PasteAction::RightArrow},
        {"text emptied: Delete", {{ClipFormat::Text, "  "}}, subkind::TrimLeft, PasteAction::Delete},
        {"text changed: paste", {{ClipFormat::Text, "up"}}, subkind::UpperCase, PasteAction::Paste},
        {"plain text unchanged: paste", {{ClipFormat::Text, "UP"}}, subkind::UpperCase, PasteAction::Paste},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk_.clipboard().replaceContent(c.clipboard);
        // An empty argument string means the transformation runs with its defaults on what is on
        // the clipboard; flush then writes the result.
        ASSERT_TRUE(cache.apply(c.transformation, "").ok());
        ASSERT_TRUE(cache.flush());
        EXPECT_EQ(pasteActionFor(access_), c.action);
        // A later paste of the same clipboard, say a {Paste} further on, pastes.
        EXPECT_EQ(pasteActionFor(access_), PasteAction::Paste);
    }
}

// The copy step writes without a directive, which cancels the directive left by the flush.
TEST_F(ClipboardStepsTest, APasteTextAfterATransformationPastes) {
    TransformCache cache(access_);
    desk_.clipboard().replaceContent({{ClipFormat::RichText, "{\\rtf1 UP}"}});
    ASSERT_TRUE(cache.apply(subkind::UpperCase, "").ok());
    ASSERT_TRUE(cache.flush());
    ASSERT_TRUE(copyTextToClipboard(access_, "new text"));
    EXPECT_EQ(pasteActionFor(access_), PasteAction::Paste);
}

// ---------------------------------------------------------------- copying the selection

// Records what the clipboard steps push; the copy keystroke is queued to the simulated client
// without being handled, as the producer's playback would send it.
class RecordingProducer : public SelectionCopyProducer {
public:
    // Keeps a reference to the desktop, so the desktop must outlive the producer.
    explicit RecordingProducer(platform::sim::SimDesktop& desk) : desk_(desk) {}

    struct Step {
        std::uint8_t kind;
        std::uint8_t subKind;
        std::optional<std::string> text;
    };
    void pushStep(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text) override {
        steps.push_back({kind, subKind, std::move(text)});
    }
    void pushCopyKeystroke() override {
        // Only records the keystroke as a key sequence step; it is not sent.
        steps.push_back({PLAY_KEYBOARD_KEY_SEQUENCE_KEY, 0, "{Ctrl c}"});
    }
    // Queues Ctrl, C down, C up, Ctrl up without handling them. The client only copies once
    // something pumps messages, as the clipboard wait does.
    void sendCopyKeystroke() {
        desk_.queueKey(platform::vk::LControl, KeyDirection::Down);
        desk_.queueKey('C', KeyDirection::Down);
        desk_.queueKey('C', KeyDirection::Up);
        desk_.queueKey(platform::vk::LControl, KeyDirection::Up);
    }

    std::vector<Step> steps;

private:
    platform::sim::SimDesktop& desk_;
};

class CopySelectionTest : public ClipboardStepsTest {
protected:
    // Positions 4 to 7 of "one two three" select "two".
    void SetUp() override {
        client_ = desk_.createTextClient("/usr/bin/gedit", "GeditWindow");
        desk_.activate(client_.top);
        desk_.editBox(client_.edit)->setTextUtf8("one two three");
        desk_.editBox(client_.edit)->select(4, 7);
    }
    // Waits through the fixture's platform and display, so its messages and virtual time are
    // recorded.
    clipboardWaitT wait(std::string_view arguments) {
        return waitForClipboardChange(p_.clipboard, p_.messages, p_.clock, display_, arguments);
    }

    platform::sim::SimClient client_;
    RecordingProducer producer_{desk_};
};

TEST_F(CopySelectionTest, PushesTheWaitThenTheKeystrokeOnTop) {
    const std::uint32_t sequence = access_.sequenceNumber();
    // The wait is pushed first and the copy keystroke second, so the keystroke sits on top of the
    // wait.
    pushCopySelection(producer_, sequence, "timeout=\"300\" abortOnTimeout=\"y\"");
    ASSERT_EQ(producer_.steps.size(), 2u);
    EXPECT_EQ(producer_.steps[0].kind, WAIT_FOR_CLIPBOARD_CHANGE_KEY);
    const keyArgsT args = keyArgsT::parse(producer_.steps[0].text.value());
    // oldId carries the sequence number from before the copy, written in decimal. A change is
    // measured against it.
    EXPECT_EQ(args.getText("oldId"), std::to_string(sequence));
    EXPECT_EQ(args.getInt("timeout", 0), 300);
    EXPECT_TRUE(args.getBool("abortOnTimeout", false));
    EXPECT_EQ(producer_.steps[1].kind, PLAY_KEYBOARD_KEY_SEQUENCE_KEY);

    producer_.steps.clear();
    // With no arguments the defaults are a 500 ms time-out and no abort.
    pushCopySelection(producer_, sequence, "");
    const keyArgsT defaults = keyArgsT::parse(producer_.steps.at(0).text.value());
    EXPECT_EQ(defaults.getInt("timeout", 0), 500);
    EXPECT_FALSE(defaults.getBool("abortOnTimeout", true));
}

TEST_F(CopySelectionTest, TheWaitLetsTheKeystrokeReachTheClient) {
    const std::uint32_t sequence = access_.sequenceNumber();
    producer_.sendCopyKeystroke();
    const std::uint64_t start = desk_.now();
    // Pumping during the wait lets the client take the queued keystroke. The sequence number
    // changes well before the 500 ms time-out.
    const clipboardWaitT result = wait(clipboardWaitArguments(sequence, 500, true));
    EXPECT_EQ(result.outcome, clipboardWaitT::Outcome::Changed);
    EXPECT_EQ(result.oldId, sequence);
    EXPECT_NE(result.newId, sequence);
    EXPECT_LE(desk_.now() - start, 50u);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "two");
    EXPECT_TRUE(display_.shown.empty());
}

// Nothing is queued, so the clipboard never changes. Without abort the outcome is TimedOut and
// nothing is shown. With abort it is Failed and one warning is shown. A time-out of 0 waits 0 ms.
TEST_F(CopySelectionTest, NothingCopiedWithinTheTimeOut) {
    struct Case {
        int timeout;
        bool abortOnTimeout;
        clipboardWaitT::Outcome outcome;
    } cases[] = {
        {500, false, clipboardWaitT::Outcome::TimedOut},
        {500, true, clipboardWaitT::Outcome::Failed},
        {120, false, clipboardWaitT::Outcome::TimedOut},
        {0, true, clipboardWaitT::Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        display_.shown.clear();
        const std::uint64_t start = desk_.now();
        const clipboardWaitT result =
            wait(clipboardWaitArguments(access_.sequenceNumber(), c.timeout, c.abortOnTimeout));
        EXPECT_EQ(result.outcome, c.outcome);
        // Waited on the virtual clock, exactly the time-out.
        EXPECT_EQ(desk_.now() - start, static_cast<std::uint64_t>(c.timeout));
        EXPECT_EQ(result.waitedMs, static_cast<std::uint64_t>(c.timeout));
        if (c.abortOnTimeout) {
            ASSERT_EQ(display_.shown.size(), 1u);
            EXPECT_EQ(display_.shown[0].caption, "Expansion Aborted");
            EXPECT_EQ(display_.shown[0].text, "Failed to copy selection");
            EXPECT_EQ(display_.shown[0].icon, MessageIcon::Warning);
        } else {
            EXPECT_TRUE(display_.shown.empty());
        }
    }
}

// "two" is copied, made upper case, and written back as plain text. Changed text gives Paste, and
// Ctrl+V replaces the selection with "TWO".
TEST_F(CopySelectionTest, ASelectionTransformedAndPastedBack) {
    // Copy, transform, paste: the steps of UpperCase on the client's selection.
    TransformCache cache(access_);
    const std::uint32_t sequence = access_.sequenceNumber();
    producer_.sendCopyKeystroke();
    ASSERT_EQ(wait(clipboardWaitArguments(sequence, 500, true)).outcome, clipboardWaitT::Outcome::Changed);
    ASSERT_TRUE(cache.apply(subkind::UpperCase, "").ok());
    ASSERT_TRUE(cache.flush());
    ASSERT_EQ(pasteActionFor(access_), PasteAction::Paste);
    desk_.typeChord({platform::vk::LControl, 'V'});
    EXPECT_EQ(desk_.editBox(client_.edit)->textUtf8(), "one TWO three");
}

}  // namespace
}  // namespace tes
