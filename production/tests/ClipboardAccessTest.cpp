/*
 * Tests how ClipboardAccess opens, writes and reads the simulated clipboard. Each test builds a
 * desktop in ClipboardFixture (desk_, p_, access_, display_) or its own SimDesktop, puts formats
 * on the clipboard, calls one access method, then checks the raw formats, the open attempts, the
 * virtual clock and the messages shown. The paste directive tests show the state access_ keeps
 * between calls: a directive it wrote is handed out once by takePasteDirective, and only while the
 * clipboard is still the one it wrote.
 */
#include "production/ClipboardAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "production/tests/ClipboardTestSupport.h"

namespace tes {
namespace {

using platform::ClipFormat;

// Takes desk_, p_, access_, display_ and the helpers raw, unicode and has from ClipboardFixture,
// so each TEST_F starts on a fresh simulated desktop.
class ClipboardAccessTest : public ::testing::Test, public testing::ClipboardFixture {};

// ---------------------------------------------------------------- opening

TEST_F(ClipboardAccessTest, OpenRetriesTenTimesTwentyMillisecondsApart) {
    // failures is how many opens the simulated clipboard refuses before one succeeds. Opening
    // stops after 10 attempts with 20 ms between them, so 9 failures give 10 attempts and 9 waits
    // of 180 ms in all. With 10 or 25 failures there are still 10 attempts and 180 ms, because no
    // wait follows the last attempt.
    struct Case {
        int failures;
        bool opens;
        int attempts;
        std::uint64_t waitedMs;
    } cases[] = {
        {0, true, 1, 0}, {1, true, 2, 20}, {9, true, 10, 180}, {10, false, 10, 180}, {25, false, 10, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        // Uses a desktop of its own rather than the fixture's, so the attempt count and the clock
        // start fresh for every case.
        platform::sim::SimDesktop desk;
        platform::Platform p = desk.platform();
        testing::RecordingDisplay display;
        ClipboardAccess access(p.clipboard, p.messages, display);
        desk.clipboard().putText("hello");
        desk.clipboard().failNextOpens(c.failures);
        // Reads the virtual clock, so the waits are measured exactly and no real time passes.
        const std::uint64_t start = desk.now();

        const std::optional<std::string> text = access.readText();

        EXPECT_EQ(text.has_value(), c.opens);
        if (c.opens) {
            EXPECT_EQ(*text, "hello");
        }
        EXPECT_EQ(desk.clipboard().openAttempts(), c.attempts);
        EXPECT_EQ(desk.now() - start, c.waitedMs);
        // The clipboard must be closed again after both success and failure.
        EXPECT_FALSE(desk.clipboard().isOpen());
        if (c.opens) {
            EXPECT_TRUE(display.shown.empty());
        } else {
            // Giving up shows exactly one error message, not one for each failed attempt.
            ASSERT_EQ(display.shown.size(), 1u);
            EXPECT_EQ(display.shown[0].text, "Failed to open clipboard.");
            EXPECT_EQ(display.shown[0].caption, "Tessary");
            EXPECT_EQ(display.shown[0].icon, MessageIcon::Error);
        }
    }
}

// The clipboard is held the whole time, so every open fails.
TEST_F(ClipboardAccessTest, AFailedWriteLeavesTheClipboardAsItWas) {
    desk_.clipboard().putText("before");
    desk_.clipboard().setHeldByOtherProgram(true);
    clipboardWriteT content;
    content.unicodeText = u"after";
    EXPECT_FALSE(access_.write(content));
    EXPECT_FALSE(access_.empty());
    // Two messages: the write and the empty each failed to open, and each showed its own error.
    EXPECT_EQ(display_.shown.size(), 2u);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "before");
}

// While it waits between open attempts, the retry loop must still dispatch queued window messages.
TEST_F(ClipboardAccessTest, MessagesAreHandledWhileWaitingToOpen) {
    int handled = 0;
    p_.messages.setHandler([&](const platform::Message&) {
        ++handled;
        return std::intptr_t{0};
    });
    // Posts one message so that the single failed open gives the loop one message to pass to the
    // handler.
    p_.messages.post({0x8100, 0, 0});
    desk_.clipboard().failNextOpens(1);
    EXPECT_TRUE(access_.readText().has_value());
    EXPECT_EQ(handled, 1);
}

// ---------------------------------------------------------------- writing

TEST_F(ClipboardAccessTest, WriteMakesTheMissingTextFormAndCrLfLineBreaks) {
    // ANSI and Unicode text are each made from the other when only one is given. The cases show
    // byte 0x80 as U+20AC, U+4E2D as '?' in ANSI, and lone LF or CR turned into CRLF. Text given
    // in both forms is kept as it is.
    struct Case {
        const char* name;
        std::optional<std::string> ansi;
        std::optional<std::u16string> unicode;
        std::string expectAnsi;
        std::u16string expectUnicode;
    } cases[] = {
        {"ANSI only", std::string("caf\xE9\n\x80"), std::nullopt, "caf\xE9\r\n\x80", u"caf\u00E9\r\n\u20AC"},
        {"Unicode only", std::nullopt, u"\u4E2D\u00E9\rx\n", "?\xE9\r\nx\r\n", u"\u4E2D\u00E9\r\nx\r\n"},
        {"both, kept as given", std::string("a"), u"b", "a", u"b"},
        {"empty text is still text", std::string(), std::nullopt, "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipboardWriteT content;
        content.ansiText = c.ansi;
        content.unicodeText = c.unicode;
        ASSERT_TRUE(access_.write(content));
        EXPECT_EQ(raw(ClipFormat::Text), c.expectAnsi);
        EXPECT_EQ(unicode(), c.expectUnicode);
        // Text alone clears the other formats; the fixture's clipboard keeps nothing between
        // cases.
        EXPECT_FALSE(has(ClipFormat::RichText));
        EXPECT_FALSE(has(ClipFormat::Html));
        EXPECT_FALSE(has(ClipFormat::PasteDirective));
    }
}

// The old HTML and rich text must go, and everything must happen in a single open.
TEST_F(ClipboardAccessTest, WriteReplacesEverythingInOneOpening) {
    desk_.clipboard().replaceContent({{ClipFormat::Html, "old html"}, {ClipFormat::RichText, "{\\rtf1 old}"}});
    clipboardWriteT content;
    content.unicodeText = u"new";
    content.html = "envelope";
    content.directive = PasteDirective::Empty;
    ASSERT_TRUE(access_.write(content));
    EXPECT_EQ(desk_.clipboard().openAttempts(), 1);
    EXPECT_FALSE(has(ClipFormat::RichText));
    EXPECT_EQ(raw(ClipFormat::Html), "envelope");
    // PasteDirective::Empty is stored as the single byte 0x02.
    EXPECT_EQ(raw(ClipFormat::PasteDirective), std::string("\x02", 1));
    EXPECT_EQ(raw(ClipFormat::Text), "new");
}

// An empty clipboardWriteT is a success that never opens the clipboard, so the sequence number
// stays the same.
TEST_F(ClipboardAccessTest, WritingNothingLeavesTheClipboardAlone) {
    desk_.clipboard().putText("keep");
    const std::uint32_t before = access_.sequenceNumber();
    EXPECT_TRUE(access_.write({}));
    EXPECT_EQ(access_.sequenceNumber(), before);
    EXPECT_EQ(desk_.clipboard().openAttempts(), 0);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "keep");
}

// ---------------------------------------------------------------- reading

TEST_F(ClipboardAccessTest, ReadsCutAtTheFirstZeroAndMakeCrLf) {
    // Each format has bytes after a zero. Reading stops at the first zero, and text reads also
    // turn LF into CRLF. The directive's four bytes read as Empty.
    desk_.clipboard().replaceContent({
        {ClipFormat::Text, std::string("a\nb\0junk", 8)},
        {ClipFormat::UnicodeText, platform::utf16ToClipBytes(std::u16string(u"x\ny\0z", 5))},
        {ClipFormat::RichText, std::string("{\\rtf1 r}\0\0", 11)},
        {ClipFormat::Html, std::string("Version:0.9\0", 12)},
        {ClipFormat::PasteDirective, std::string("\x02\x00\x00\x00", 4)},
    });
    EXPECT_EQ(access_.readText(), "a\r\nb");
    EXPECT_EQ(access_.readUnicodeText(), u"x\r\ny");
    EXPECT_EQ(access_.readRichText(), "{\\rtf1 r}");
    EXPECT_EQ(access_.readHtml(), "Version:0.9");
    EXPECT_EQ(access_.readPasteDirective(), PasteDirective::Empty);
    EXPECT_FALSE(desk_.clipboard().isOpen());
}

// A missing format is not an error: it reads as empty or None and shows no message.
TEST_F(ClipboardAccessTest, AbsentFormatsReadEmpty) {
    desk_.clipboard().replaceContent({});
    EXPECT_EQ(access_.readText(), "");
    EXPECT_EQ(access_.readUnicodeText(), u"");
    EXPECT_EQ(access_.readRichText(), "");
    EXPECT_EQ(access_.readHtml(), "");
    EXPECT_EQ(access_.readPasteDirective(), PasteDirective::None);
    EXPECT_EQ(access_.readProgramText(), "");
    EXPECT_TRUE(display_.shown.empty());
}

// Program text is single-byte text with &#x...; references. Unicode text is preferred: characters
// up to 255 become their byte, U+20AC becomes 0x80, and U+4E2D becomes &#x4E2D;, so the '?' in the
// ANSI form is not used. A character outside the BMP becomes one reference for each surrogate.
TEST_F(ClipboardAccessTest, ProgramTextComesFromUnicodeTextElseFromAnsiText) {
    struct Case {
        const char* name;
        std::map<ClipFormat, std::string> formats;
        std::string expect;
    } cases[] = {
        {"Unicode text keeps a character above 255 as its reference",
         {{ClipFormat::UnicodeText, platform::utf16ToClipBytes(u"\u4E2D caf\u00E9 \u20AC\n")},
          {ClipFormat::Text, "? caf\xE9 \x80\n"}},
         "&#x4E2D; caf\xE9 \x80\r\n"},
        {"ANSI text alone", {{ClipFormat::Text, "caf\xE9\r\n\x80"}}, "caf\xE9\r\n\x80"},
        {"a character outside the BMP", {{ClipFormat::UnicodeText, platform::utf16ToClipBytes(u"\U0001F600")}},
         "&#xD83D;&#xDE00;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk_.clipboard().replaceContent(c.formats);
        EXPECT_EQ(access_.readProgramText(), c.expect);
    }
}

// ---------------------------------------------------------------- paste directive

class PasteDirectiveRules : public ClipboardAccessTest {
protected:
    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed write still lets
    // the calling test go on.
    void writeWithDirective(PasteDirective directive) {
        clipboardWriteT content;
        content.unicodeText = u"result";
        content.directive = directive;
        ASSERT_TRUE(access_.write(content));
    }
};

// takePasteDirective hands out the directive once, even though its bytes stay on the clipboard.
TEST_F(PasteDirectiveRules, HonouredOnceByThePasteThatFollows) {
    writeWithDirective(PasteDirective::Unchanged);
    EXPECT_EQ(access_.takePasteDirective(), PasteDirective::Unchanged);
    // The directive is still on the clipboard, but a second paste is not the transformation's.
    EXPECT_TRUE(has(ClipFormat::PasteDirective));
    EXPECT_EQ(access_.takePasteDirective(), PasteDirective::None);
}

// Every case writes a directive and then changes the clipboard or the program's state. A later
// take must then give None.
TEST_F(PasteDirectiveRules, NotHonouredOnceTheClipboardChanged) {
    struct Case {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"another program copied", [this] { desk_.clipboard().putText("other"); }},
        {"another program copied with a directive of its own",
         [this] {
             desk_.clipboard().replaceContent(
                 {{ClipFormat::Text, "other"}, {ClipFormat::PasteDirective, std::string("\x02", 1)}});
         }},
        {"the program wrote without a directive",
         [this] {
             clipboardWriteT c;
             c.unicodeText = u"plain";
             ASSERT_TRUE(access_.write(c));
         }},
        {"the program emptied the clipboard", [this] { ASSERT_TRUE(access_.empty()); }},
        {"the production ended", [this] { access_.forgetPasteDirective(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directive is written again for each case, because the case before it either changed
        // the clipboard or forgot the directive.
        writeWithDirective(PasteDirective::Empty);
        c.between();
        EXPECT_EQ(access_.takePasteDirective(), PasteDirective::None);
    }
}

// Byte 0x01 would read as Unchanged. It is ignored because access_ did not write it.
TEST_F(PasteDirectiveRules, ADirectiveThisProgramDidNotWriteIsIgnored) {
    desk_.clipboard().replaceContent(
        {{ClipFormat::Text, "x"}, {ClipFormat::PasteDirective, std::string("\x01", 1)}});
    EXPECT_EQ(access_.takePasteDirective(), PasteDirective::None);
}

}  // namespace
}  // namespace tes
