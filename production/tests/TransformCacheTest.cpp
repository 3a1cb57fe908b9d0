/*
 * Exercises TransformCache over the simulated clipboard of ClipboardFixture. A run of apply calls
 * reads the clipboard once into the cache. flush writes the result back with a paste directive and
 * empties the cache, while discard empties it without writing. The cases check which formats come
 * back (Unicode text, ANSI text, RTF, HTML fragment) and when the directive reports Unchanged or
 * Empty. They also check which transformations keep HTML and which regenerate it from the
 * formatted text. Other cases cover how a clipboard that cannot be opened is reported, and that an
 * abort handled while the cache waits for the clipboard leaves no cache behind.
 */
#include "production/TransformCache.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "production/KeyDef.h"
#include "production/tests/ClipboardTestSupport.h"
#include "richtext/HtmlText.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

using platform::ClipFormat;

// Encodes UTF-16 text as the bytes of the Unicode clipboard format that the fixture's unicode()
// reads back.
std::string unicodeBytes(std::u16string_view text) { return platform::utf16ToClipBytes(text); }

class TransformCacheTest : public ::testing::Test, public testing::ClipboardFixture {
protected:
    std::optional<std::string> fragmentOnClipboard() {
        // Without an HTML format the result is nullopt. Otherwise the fragment is parsed out of
        // the HTML clipboard envelope.
        if (!has(ClipFormat::Html)) return std::nullopt;
        return parseHtmlFormat(raw(ClipFormat::Html)).fragment;
    }

    // Built on the fixture's clipboard access, which the base class has constructed before this
    // member.
    TransformCache cache_{access_};
};

TEST_F(TransformCacheTest, AClipboardWithoutTextOrHtmlIsLeftAlone) {
    // Only a paste directive is present: no text, RTF or HTML.
    desk_.clipboard().replaceContent({{ClipFormat::PasteDirective, std::string("\x01", 1)}});
    const std::uint32_t before = access_.sequenceNumber();
    EXPECT_TRUE(cache_.apply(subkind::UpperCase, "").ok());
    EXPECT_FALSE(cache_.exists());
    EXPECT_TRUE(cache_.flush());
    // The cache decides from the formats present without opening the clipboard. There is no open
    // attempt, and the unchanged sequence number shows nothing was written.
    EXPECT_EQ(desk_.clipboard().openAttempts(), 0);
    EXPECT_EQ(access_.sequenceNumber(), before);
}

struct FlushCase {
    const char* name;
    std::map<ClipFormat, std::string> clipboard;
    // Applied in this order within one run, before a single flush.
    std::vector<std::uint8_t> transformations;
    std::optional<std::u16string> text;      // Unicode text written back; none: not written
    std::optional<std::string> ansi;         // CF_TEXT written back, when checked
    std::optional<std::string> richText;     // plain text of the RTF written back; none: not written
    std::optional<std::string> fragment;     // HTML fragment written back; none: not written
    // The expected directive after the flush. An absent directive format is compared as the
    // decoding of no bytes.
    PasteDirective directive;
};

TEST_F(TransformCacheTest, FlushWritesWhatEachActiveTransformerHoldsAndTheDirective) {
    const std::string upperRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\b HELLO} WORLD}";
    const std::string spacesRtf = "{\\rtf1\\ansi {\\i   }\\par}";
    const FlushCase cases[] = {
        {"plain text to upper case",
         {{ClipFormat::UnicodeText, unicodeBytes(u"hello\nworld")}, {ClipFormat::Text, "hello\nworld"}},
         {subkind::UpperCase}, u"HELLO\r\nWORLD", "HELLO\r\nWORLD", std::nullopt, std::nullopt,
         PasteDirective::None},
        {"plain text already upper case: no directive, the paste happens",
         {{ClipFormat::UnicodeText, unicodeBytes(u"HELLO")}, {ClipFormat::Text, "HELLO"}},
         {subkind::UpperCase}, u"HELLO", "HELLO", std::nullopt, std::nullopt, PasteDirective::None},
        {"rich text already upper case: unchanged",
         {{ClipFormat::RichText, upperRtf}, {ClipFormat::UnicodeText, unicodeBytes(u"HELLO WORLD")}},
         {subkind::UpperCase}, u"HELLO WORLD", "HELLO WORLD", "HELLO WORLD", std::nullopt,
         PasteDirective::Unchanged},
        {"rich text to lower case keeps its formatting",
         {{ClipFormat::RichText, upperRtf}, {ClipFormat::Text, "HELLO WORLD"}},
         {subkind::LowerCase}, u"hello world", "hello world", "hello world", std::nullopt, PasteDirective::None},
        {"changed and back again within one run: unchanged",
         {{ClipFormat::RichText, upperRtf}, {ClipFormat::Text, "HELLO WORLD"}},
         {subkind::LowerCase, subkind::ToggleCase}, u"HELLO WORLD", std::nullopt, "HELLO WORLD", std::nullopt,
         PasteDirective::Unchanged},
        {"text trimmed to nothing: empty",
         {{ClipFormat::UnicodeText, unicodeBytes(u" \t\r\n ")}}, {subkind::Trim}, u"", "", std::nullopt,
         std::nullopt, PasteDirective::Empty},
        {"rich text trimmed to nothing: empty",
         {{ClipFormat::RichText, spacesRtf}, {ClipFormat::Text, "   \r\n"}}, {subkind::Trim}, u"", "", "",
         std::nullopt, PasteDirective::Empty},
        {"ANSI text alone, with a character above 255 after the change",
         {{ClipFormat::Text, "caf\xE9 \x9C"}}, {subkind::UpperCase}, u"CAF\u00C9 \u0152", "CAF\xC9 \x8C",
         std::nullopt, std::nullopt, PasteDirective::None},
        {"Unicode text outside the code page",
         {{ClipFormat::UnicodeText, unicodeBytes(u"\u00E9\u4E2Dx")}}, {subkind::UpperCase}, u"\u00C9\u4E2DX",
         "\xC9?X", std::nullopt, std::nullopt, PasteDirective::None},
        {"text and HTML to upper case, markup untouched",
         {{ClipFormat::UnicodeText, unicodeBytes(u"bold")},
          {ClipFormat::Html, buildHtmlFormat("<b class=\"big\">bold</b>&nbsp;")}},
         {subkind::UpperCase}, u"BOLD", std::nullopt, std::nullopt, "<b class=\"big\">BOLD</b>&nbsp;",
         PasteDirective::None},
        {"text and HTML already upper case: unchanged",
         {{ClipFormat::UnicodeText, unicodeBytes(u"BOLD")}, {ClipFormat::Html, buildHtmlFormat("<b>BOLD</b>")}},
         {subkind::UpperCase}, u"BOLD", std::nullopt, std::nullopt, "<b>BOLD</b>", PasteDirective::Unchanged},
        {"a transformation HTML cannot take writes the HTML of the formatted text",
         {{ClipFormat::UnicodeText, unicodeBytes(u" a ")}, {ClipFormat::Html, buildHtmlFormat("<i> a </i>")}},
         {subkind::Trim}, u"a", std::nullopt, std::nullopt,
         "<span style=\"white-space:pre-wrap\"><span style=\"font-style:italic;\">a</span></span>",
         PasteDirective::None},
        {"title case keeps the bold run the HTML had",
         {{ClipFormat::UnicodeText, unicodeBytes(u"the lord of the rings")},
          {ClipFormat::Html, buildHtmlFormat("the <span style=\" font-weight:700;\">lord of</span> the rings")}},
         {subkind::TitleCase}, u"The Lord of the Rings", std::nullopt, std::nullopt,
         "<span style=\"white-space:pre-wrap\">The <span style=\"font-weight:bold;\">Lord of</span> the Rings</span>",
         PasteDirective::None},
        {"HTML of the formatted text already right: unchanged",
         {{ClipFormat::UnicodeText, unicodeBytes(u"a")}, {ClipFormat::Html, buildHtmlFormat("<b>a</b>")}},
         {subkind::Trim}, u"a", std::nullopt, std::nullopt,
         "<span style=\"white-space:pre-wrap\"><span style=\"font-weight:bold;\">a</span></span>",
         PasteDirective::Unchanged},
        {"HTML beside rich text is not used and is dropped",
         {{ClipFormat::RichText, upperRtf}, {ClipFormat::Html, buildHtmlFormat("<b>HELLO</b> WORLD")}},
         {subkind::LowerCase}, std::nullopt, std::nullopt, "hello world", std::nullopt, PasteDirective::None},
        {"an envelope without a readable fragment is dropped",
         {{ClipFormat::UnicodeText, unicodeBytes(u"x")}, {ClipFormat::Html, "StartFragment:99999\r\n<b>x</b>"}},
         {subkind::UpperCase}, u"X", std::nullopt, std::nullopt, std::nullopt, PasteDirective::None},
        {"HTML alone",
         {{ClipFormat::Html, buildHtmlFormat("<i>x</i>")}}, {subkind::UpperCase}, std::nullopt, std::nullopt,
         std::nullopt, "<i>X</i>", PasteDirective::None},
        {"a transformation no side can take writes nothing",
         {{ClipFormat::UnicodeText, unicodeBytes(u"keep")}}, {0}, u"keep", std::nullopt, std::nullopt,
         std::nullopt, PasteDirective::None},
    };
    // Each case replaces the whole clipboard content, so formats from one case cannot carry over
    // into the next.
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.name);
        desk_.clipboard().replaceContent(c.clipboard);
        for (std::uint8_t subKind : c.transformations) ASSERT_TRUE(cache_.apply(subKind, "").ok());
        ASSERT_TRUE(cache_.flush());
        // A flush always empties the cache, changed or not.
        EXPECT_FALSE(cache_.exists());

        if (c.text) {
            EXPECT_EQ(unicode(), *c.text);
        } else {
            EXPECT_FALSE(has(ClipFormat::UnicodeText));
        }
        if (c.ansi) {
            // CF_TEXT is compared only in the cases that give it. A character the code page lacks
            // comes back as '?', as the Unicode-outside-the-code-page case shows.
            EXPECT_EQ(raw(ClipFormat::Text), *c.ansi);
        }
        if (c.richText) {
            ASSERT_TRUE(has(ClipFormat::RichText));
            // The RTF is compared by its plain text. The expected ASCII string is widened one byte
            // per character to UTF-16.
            EXPECT_EQ(rtfToPlainText(raw(ClipFormat::RichText)), std::u16string(c.richText->begin(), c.richText->end()));
        } else {
            EXPECT_FALSE(has(ClipFormat::RichText));
        }
        // Compared as optionals, so an expected nullopt requires that no HTML fragment is on the
        // clipboard.
        EXPECT_EQ(fragmentOnClipboard(), c.fragment);
        EXPECT_EQ(pasteDirectiveFromBytes(has(ClipFormat::PasteDirective) ? raw(ClipFormat::PasteDirective) : ""),
                  c.directive);
        // None of these runs shows a message to the user.
        EXPECT_TRUE(display_.shown.empty());
    }
}

TEST_F(TransformCacheTest, RichTextKeepsItsFormattingThroughATransformation) {
    desk_.clipboard().replaceContent({{ClipFormat::RichText, "{\\rtf1\\ansi {\\b Bold} plain}"}});
    ASSERT_TRUE(cache_.apply(subkind::UpperCase, "").ok());
    ASSERT_TRUE(cache_.flush());
    // Reads the written RTF back to check both the text and the per-character formats.
    const RichDocument back = readRtf(raw(ClipFormat::RichText)).document;
    EXPECT_EQ(back.text(), u"BOLD PLAIN");
    // Index 0 is in "BOLD", which was bold. Index 6 is in "PLAIN", which was not.
    EXPECT_TRUE(back.formatAt(0).bold);
    EXPECT_FALSE(back.formatAt(6).bold);
}

TEST_F(TransformCacheTest, ARunOfTransformationsReadsOnceAndWritesOnce) {
    desk_.clipboard().putText("MiXed");
    ASSERT_TRUE(cache_.apply(subkind::LowerCase, "").ok());
    // "MiXed" becomes "mixed" and then "MIXED", all in the cache, with the clipboard opened once.
    ASSERT_TRUE(cache_.apply(subkind::ToggleCase, "").ok());
    EXPECT_EQ(desk_.clipboard().openAttempts(), 1);
    // Nothing is written until the flush.
    EXPECT_EQ(desk_.clipboard().textUtf8(), "MiXed");
    ASSERT_TRUE(cache_.flush());
    EXPECT_EQ(desk_.clipboard().openAttempts(), 2);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "MIXED");
    // A second flush has nothing to write.
    ASSERT_TRUE(cache_.flush());
    EXPECT_EQ(desk_.clipboard().openAttempts(), 2);
}

TEST_F(TransformCacheTest, DiscardFreesTheCacheWithoutWriting) {
    desk_.clipboard().putText("abc");
    ASSERT_TRUE(cache_.apply(subkind::UpperCase, "").ok());
    const std::uint32_t before = access_.sequenceNumber();
    // Dropped in the middle of a run: the later flush succeeds with nothing to write, and the
    // sequence number stays where it was.
    cache_.discard();
    EXPECT_FALSE(cache_.exists());
    EXPECT_TRUE(cache_.flush());
    EXPECT_EQ(access_.sequenceNumber(), before);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "abc");
}

TEST_F(TransformCacheTest, AClipboardThatCannotBeOpenedIsReported) {
    desk_.clipboard().putText("abc");
    desk_.clipboard().setHeldByOtherProgram(true);
    // The open fails at the read, so no cache is made and one message is shown.
    EXPECT_FALSE(cache_.apply(subkind::UpperCase, "").ok());
    EXPECT_FALSE(cache_.exists());
    ASSERT_EQ(display_.shown.size(), 1u);
    EXPECT_EQ(display_.shown[0].text, "Failed to open clipboard.");

    desk_.clipboard().setHeldByOtherProgram(false);
    ASSERT_TRUE(cache_.apply(subkind::UpperCase, "").ok());
    desk_.clipboard().setHeldByOtherProgram(true);
    // Here the open fails at the write. The cache is dropped anyway, so later steps do not retry,
    // and the clipboard keeps its old text.
    EXPECT_FALSE(cache_.flush());
    EXPECT_FALSE(cache_.exists());  // not written again at every later step
    EXPECT_EQ(display_.shown.size(), 2u);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "abc");
}

TEST_F(TransformCacheTest, AnAbortWhileWaitingForTheClipboardEndsTheRun) {
    desk_.clipboard().putText("abc");
    // The handler runs while the cache waits to retry its failed opens, and it discards the run.
    p_.messages.setHandler([this](const platform::Message& m) {
        if (m.id == platform::WM_ABORT_PRODUCTION) cache_.discard();
        return std::intptr_t{0};
    });
    p_.messages.post({platform::WM_ABORT_PRODUCTION, 0, 0});
    desk_.clipboard().failNextOpens(2);
    // Two opens fail and the abort is handled in between. apply still reports success, but no
    // cache remains.
    EXPECT_TRUE(cache_.apply(subkind::UpperCase, "").ok());
    EXPECT_FALSE(cache_.exists());
}

TEST_F(TransformCacheTest, AnAbortWhileFlushingFindsNoCache) {
    desk_.clipboard().putText("abc");
    ASSERT_TRUE(cache_.apply(subkind::UpperCase, "").ok());
    bool sawCache = true;
    // The handler records whether the cache still existed when the abort arrived during the
    // flush's wait.
    p_.messages.setHandler([&](const platform::Message& m) {
        if (m.id == platform::WM_ABORT_PRODUCTION) {
            sawCache = cache_.exists();
            cache_.discard();
        }
        return std::intptr_t{0};
    });
    p_.messages.post({platform::WM_ABORT_PRODUCTION, 0, 0});
    desk_.clipboard().failNextOpens(1);
    // flush takes the cache out before it waits for the clipboard. The abort handler finds none,
    // yet the write still completes after the failed open, giving "ABC".
    EXPECT_TRUE(cache_.flush());
    EXPECT_FALSE(sawCache);
    EXPECT_EQ(desk_.clipboard().textUtf8(), "ABC");
}

TEST_F(TransformCacheTest, OnlyCaseChangesAndSetStyleKeepTheHtmlOthersWriteTheFormattedText) {
    // Every transformation here turns the HTML into HTML generated from the formatted text.
    const std::uint8_t droppers[] = {subkind::Capitalize,   subkind::RemoveBlankLines, subkind::RemoveDuplicateLines,
                                     subkind::RemoveEmptyLines, subkind::ReplaceAll,    subkind::SortLines,
                                     subkind::SwissKnife,   subkind::TitleCase,        subkind::Translate,
                                     subkind::Trim,         subkind::TrimLeft,         subkind::TrimRight,
                                     subkind::Uncapitalize};
    const auto load = [&] {
        desk_.clipboard().replaceContent({{ClipFormat::UnicodeText, unicodeBytes(u"b\r\na")},
                                          {ClipFormat::Html, buildHtmlFormat("<p>b</p><p>a</p>")}});
    };
    for (std::uint8_t subKind : droppers) {
        SCOPED_TRACE(static_cast<int>(subKind));
        load();
        // The same arguments go to each transformation, so ReplaceAll has a findWhat to replace.
        ASSERT_TRUE(cache_.apply(subKind, R"(findWhat="a" replaceWith="c")").ok());
        ASSERT_TRUE(cache_.flush());
        // Not the HTML as it was: the formatted text, which says what the plain text says (the
        // paragraphs' spacing apart).
        const std::optional<std::string> fragment = fragmentOnClipboard();
        ASSERT_TRUE(fragment.has_value());
        const auto visible = [](std::u16string text) {
            // Carriage returns, line feeds and spaces are removed on both sides. Paragraph spacing
            // in the HTML may differ from the plain text's line ends without failing the check.
            std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u' '; });
            return text;
        };
        EXPECT_EQ(visible(htmlToPlainText(*fragment)), visible(unicode())) << *fragment;
    }
    // Case changes and SetStyle keep an HTML format; bold weight gives SetStyle something to
    // apply.
    for (std::uint8_t subKind : {subkind::LowerCase, subkind::UpperCase, subkind::ToggleCase, subkind::SetStyle}) {
        SCOPED_TRACE(static_cast<int>(subKind));
        load();
        ASSERT_TRUE(cache_.apply(subKind, R"(fontWeight="bold")").ok());
        ASSERT_TRUE(cache_.flush());
        EXPECT_TRUE(has(ClipFormat::Html));
    }
}

TEST_F(TransformCacheTest, SetStyleWrapsTheHtmlAndClearsTheSameStyleInside) {
    struct StyleCase {
        const char* name;
        const char* arguments;
        std::string fragment;
        // nullopt: the expected clipboard has no HTML fragment at all.
        std::optional<std::string> expected;  // none: the HTML is dropped
    };
    const StyleCase cases[] = {
        {"colour and weight set, the inner ones cleared, others kept",
         R"(fontColor="#0000FF" fontWeight="700")",
         R"(<p style="color: red; margin: 0">x</p><b style='FONT-WEIGHT:400'>y</b>)",
         R"(<span style="font-weight: bold; color: #0000FF"><p style="margin: 0">x</p><b style=''>y</b></span>)"},
        {"font shorthands and decoration longhands are cleared",
         R"(fontSize="12" textDecorationUnderline="y" textDecorationStyle="dotted" textDecorationLineThrough="n")",
         R"(<i style="font: 10px serif; text-decoration-line: overline">z</i>)",
         R"(<span style="font-size: 12pt; text-decoration: underline dotted"><i style="">z</i></span>)"},
        {"a font name cannot leave its value", R"(fontName="Evil&quot; onmouseover=&quot;x&lt;/span&gt;")", "<i>x</i>",
         R"(<span style="font-family: 'Evil onmouseover=x/span'"><i>x</i></span>)"},
        {"nothing given: unchanged", R"(fontColor="blue")", "<i>x</i>", "<i>x</i>"},
        {"a toggle cannot be done in CSS: the HTML of the formatted text", R"(textDecorationUnderline="t")",
         "<i>x</i>",
         "<span style=\"white-space:pre-wrap\"><span style=\"font-style:italic; text-decoration: underline solid;\">x</span></span>"},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        desk_.clipboard().replaceContent(
            {{ClipFormat::UnicodeText, unicodeBytes(u"x")}, {ClipFormat::Html, buildHtmlFormat(c.fragment)}});
        ASSERT_TRUE(cache_.apply(subkind::SetStyle, c.arguments).ok());
        ASSERT_TRUE(cache_.flush());
        EXPECT_EQ(fragmentOnClipboard(), c.expected);
    }
}

class RefusingGlossaries : public TranslationGlossaries {
public:
    // Every lookup reports a missing file, whatever file name or text it is given.
    translationLookupT lookUp(std::string_view, std::string_view) override {
        return {translationLookupT::Outcome::MissingFile, {}};
    }
};

TEST_F(TransformCacheTest, AFailedTranslationIsReportedAndWritesNothing) {
    RefusingGlossaries glossaries;
    cache_.setGlossaries(&glossaries);
    desk_.clipboard().putText("brb");
    const TransformCache::applyResultT result = cache_.apply(subkind::Translate, R"(filename="Gone.xglo")");
    // The clipboard was read, but the failure message names the file as the arguments gave it.
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.failure, "Cannot find file: Gone.xglo");
    // The failed run's cache is dropped without writing, so the clipboard keeps "brb".
    cache_.discard();
    EXPECT_EQ(desk_.clipboard().textUtf8(), "brb");
}

}  // namespace
}  // namespace tes
