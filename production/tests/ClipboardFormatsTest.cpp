/*
 * Tests the pure clipboard format helpers: building and parsing the HTML clipboard envelope, line
 * break and code page conversions of text, turning program text into HTML or RTF, and the paste
 * directive bytes. foreignEnvelope builds envelopes laid out the way other programs lay them out,
 * so parseHtmlFormat is checked on header orders, digit widths and line ends that buildHtmlFormat
 * never makes. Parsing uses the header offsets when they are consistent and falls back to the
 * fragment markers when they are not.
 */
#include "production/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "richtext/Rtf.h"

namespace tes {
namespace {

// ---------------------------------------------------------------- building the envelope

TEST(HtmlFormat, BuildsTheDocumentedHeaderForBold) {
    // The header here is 105 bytes: 13 + 22 + 20 + 26 + 24. Adding "<html><body>" (12) and the
    // 20-byte start marker gives 137. The 11-byte fragment ends at 148, and the 18-byte end marker
    // plus "</body></html>" (14) end the data at 180.
    const std::string envelope = buildHtmlFormat("<b>bold</b>");
    EXPECT_EQ(envelope,
              "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000180\r\n"
              "StartFragment:0000000137\r\nEndFragment:0000000148\r\n"
              "<html><body><!--StartFragment--><b>bold</b><!--EndFragment--></body></html>");
    // StartFragment points just after the start marker.
    EXPECT_EQ(envelope.substr(137 - kStartFragmentMarker.size(), kStartFragmentMarker.size()), kStartFragmentMarker);
    // EndFragment points at the first byte of the end marker, so the fragment runs from
    // StartFragment up to EndFragment, end excluded.
    EXPECT_EQ(envelope.substr(148, kEndFragmentMarker.size()), kEndFragmentMarker);
}

// Each fragment is wrapped in the envelope and read back through the offsets, so
// fragmentFromMarkers stays false. The cases include an empty fragment, a lone end marker, and
// markers in reversed order. None of these count as a document with both markers, so all of them
// are wrapped.
TEST(HtmlFormat, RoundTripKeepsTheFragmentWithByteOffsets) {
    const std::string cases[] = {
        "<b>bold</b>",
        "Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87",         // é, €, two CJK characters
        "<p lang=\"de\">Gr\xC3\xBC\xC3\x9F" "e</p>\r\n<p>\xF0\x9F\x98\x80</p>",  // a character outside the BMP
        "",
        "<!--EndFragment--> only the end marker",
        "x<!--EndFragment-->y<!--StartFragment-->z",                 // markers in the wrong order
    };
    for (const std::string& html : cases) {
        SCOPED_TRACE(html);
        const std::string envelope = buildHtmlFormat(html);
        const htmlFormatT parsed = parseHtmlFormat(envelope);
        EXPECT_EQ(parsed.version, "0.9");
        ASSERT_TRUE(parsed.fragment.has_value());
        EXPECT_FALSE(parsed.fragmentFromMarkers);
        EXPECT_EQ(*parsed.fragment, html);
        // Offsets count bytes of the UTF-8 data.
        EXPECT_EQ(static_cast<std::size_t>(parsed.endFragment - parsed.startFragment), html.size());
        EXPECT_EQ(static_cast<std::size_t>(parsed.endHtml), envelope.size());
        ASSERT_TRUE(parsed.html.has_value());
        EXPECT_EQ(*parsed.html, "<html><body><!--StartFragment-->" + html + "<!--EndFragment--></body></html>");
        EXPECT_FALSE(parsed.sourceUrl.has_value());
    }
}

// Input that already holds both markers is used as the whole HTML, and only the header is put in
// front of it.
TEST(HtmlFormat, HtmlWithBothMarkersIsNotWrappedAgain) {
    const std::string html =
        "<html><head><meta charset=\"utf-8\"></head><body><!--StartFragment-->\xC3\xA9t\xC3\xA9"
        "<!--EndFragment--></body></html>";
    const std::string envelope = buildHtmlFormat(html);
    const htmlFormatT parsed = parseHtmlFormat(envelope);
    EXPECT_EQ(parsed.html, html);
    EXPECT_EQ(parsed.fragment, "\xC3\xA9t\xC3\xA9");
    // find equal to rfind means "<html>" occurs only once, so the input was not wrapped a second
    // time.
    EXPECT_EQ(envelope.find("<html>"), envelope.rfind("<html>"));
}

TEST(HtmlFormat, SourceUrlIsWrittenAfterTheOffsetsAndReadBack) {
    // The CRLF inside the URL is removed, so the URL stays on one SourceURL line and cannot start
    // a header line of its own.
    const std::string envelope = buildHtmlFormat("<i>x</i>", "https://example.org/page?a=1\r\nInjected:1");
    EXPECT_NE(envelope.find("\r\nSourceURL:https://example.org/page?a=1Injected:1\r\n<html>"), std::string::npos);
    const htmlFormatT parsed = parseHtmlFormat(envelope);
    EXPECT_EQ(parsed.fragment, "<i>x</i>");
    EXPECT_EQ(parsed.sourceUrl, "https://example.org/page?a=1Injected:1");
    EXPECT_FALSE(parsed.fragmentFromMarkers);
}

// ---------------------------------------------------------------- envelopes of other programs

// Writes an envelope as another program would: header lines in which "{SH}", "{EH}", "{SF}" and
// "{EF}" stand for the offsets of "<html", the end, and the two fragment markers, with the given
// number of digits (0: as many as needed).
std::string foreignEnvelope(std::string header, const std::string& body, int digits) {
    // Lookups through operator[] start at 0, so the first pass writes zeros. Each pass then works
    // out the offsets from the length of the header it just wrote.
    std::map<std::string, std::size_t> offsets;
    // With digits 0 the numbers are no wider than they need to be, so the header's length and the
    // offsets depend on each other. Several passes let them settle before the pass == 3 result is
    // returned.
    for (int pass = 0; pass < 4; ++pass) {  // the header's length depends on the numbers
        std::string h = header;
        auto put = [&](const std::string& key, std::size_t value) {
            char buffer[32];
            // "%0*zu" pads to digits with leading zeros. A width of 0 pads nothing.
            std::snprintf(buffer, sizeof buffer, "%0*zu", digits, value);
            for (std::size_t at; (at = h.find(key)) != std::string::npos;) h.replace(at, key.size(), buffer);
        };
        put("{SH}", offsets["SH"]);
        put("{EH}", offsets["EH"]);
        put("{SF}", offsets["SF"]);
        put("{EF}", offsets["EF"]);
        const std::size_t base = h.size();
        offsets["SH"] = base + body.find("<html");
        offsets["EH"] = base + body.size();
        // 20 is the length of "<!--StartFragment-->", so SF points just past the marker, as in the
        // envelopes the program builds itself.
        offsets["SF"] = base + body.find("<!--StartFragment-->") + 20;
        offsets["EF"] = base + body.find("<!--EndFragment-->");
        if (pass == 3) return h + body;
    }
    return {};
}

// Uses CRLF inside the document and multibyte UTF-8 in the fragment, so both byte offsets and
// markers are put to the test.
const std::string kBrowserBody =
    "<html>\r\n<body>\r\n<!--StartFragment--><p>Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD</p><!--EndFragment-->\r\n"
    "</body>\r\n</html>";

// The cases cover lines after the offsets, LF line ends, unpadded numbers, and -1 for a missing
// context. The last case puts SourceURL on the second line, which pushes EndFragment to the sixth
// line. That line is not read for offsets, so the fragment is found between the markers.
TEST(HtmlFormat, ReadsEnvelopesOfOtherPrograms) {
    struct Case {
        const char* name;
        std::string data;
        const char* version;
        std::optional<std::string> sourceUrl;
        bool fromMarkers;
    } cases[] = {
        {"browser, SourceURL after the offsets",
         foreignEnvelope("Version:0.9\r\nStartHTML:{SH}\r\nEndHTML:{EH}\r\nStartFragment:{SF}\r\nEndFragment:{EF}\r\n"
                         "SourceURL:https://example.org/a?b=c\r\n",
                         kBrowserBody, 10),
         "0.9", "https://example.org/a?b=c", false},
        {"word processor, selection lines and a file URL",
         foreignEnvelope("Version:1.0\r\nStartHTML:{SH}\r\nEndHTML:{EH}\r\nStartFragment:{SF}\r\nEndFragment:{EF}\r\n"
                         "StartSelection:{SF}\r\nEndSelection:{EF}\r\nSourceURL:file:///C:/Docs/a%20b.doc\r\n",
                         kBrowserBody, 10),
         "1.0", "file:///C:/Docs/a%20b.doc", false},
        {"short numbers, LF line ends, no SourceURL",
         foreignEnvelope("Version:0.9\nStartHTML:{SH}\nEndHTML:{EH}\nStartFragment:{SF}\nEndFragment:{EF}\n",
                         kBrowserBody, 0),
         "0.9", std::nullopt, false},
        {"no context: StartHTML and EndHTML -1",
         foreignEnvelope("Version:1.0\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:{SF}\r\nEndFragment:{EF}\r\n",
                         kBrowserBody, 10),
         "1.0", std::nullopt, false},
        {"SourceURL among the first five lines pushes EndFragment out: the markers serve",
         foreignEnvelope("Version:0.9\r\nSourceURL:about:blank\r\nStartHTML:{SH}\r\nEndHTML:{EH}\r\nStartFragment:{SF}\r\n"
                         "EndFragment:{EF}\r\n",
                         kBrowserBody, 10),
         "0.9", "about:blank", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const htmlFormatT parsed = parseHtmlFormat(c.data);
        EXPECT_EQ(parsed.version, c.version);
        EXPECT_EQ(parsed.fragment, "<p>Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD</p>");
        EXPECT_EQ(parsed.fragmentFromMarkers, c.fromMarkers);
        EXPECT_EQ(parsed.sourceUrl, c.sourceUrl);
    }
}

// Only the first five lines are read for offsets, so the later StartFragment:0 is ignored.
TEST(HtmlFormat, OnlyTheFirstFiveLinesGiveOffsets) {
    std::string data = foreignEnvelope(
        "Version:0.9\r\nStartHTML:{SH}\r\nEndHTML:{EH}\r\nStartFragment:{SF}\r\nEndFragment:{EF}\r\n"
        "StartFragment:0000000000\r\n",
        kBrowserBody, 10);
    const htmlFormatT parsed = parseHtmlFormat(data);
    EXPECT_NE(parsed.startFragment, 0);
    EXPECT_EQ(parsed.fragment, "<p>Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD</p>");
}

TEST(HtmlFormat, BadOffsetsAreNeverTrusted) {
    // "<b>x</b>" is 8 bytes, so these offsets are the ones from the bold example moved by 3.
    const std::string good = buildHtmlFormat("<b>x</b>");  // StartFragment 137, EndFragment 145, EndHTML 177
    auto withField = [&](const std::string& name, const std::string& value) {
        std::string data = good;
        // Finds the first "name:". The markers have no colon, so only the header field is
        // replaced, up to its CRLF.
        const std::size_t at = data.find(name + ":") + name.size() + 1;
        data.replace(at, data.find("\r\n", at) - at, value);
        return data;
    };
    // EndFragment 9999 lies past the data and there are no markers, so nothing can be trusted.
    const std::string noMarkers = "Version:0.9\r\nStartHTML:0000000097\r\nEndHTML:0000000999\r\n"
                                  "StartFragment:0000000105\r\nEndFragment:0000009999\r\n<html>abc</html>";
    // A bad fragment offset makes the parser fall back to the markers and keeps the html. A bad
    // EndHTML drops the html but keeps the offset fragment. Without markers, or with data
    // truncated inside the fragment or header, there is no fragment.
    struct Case {
        const char* name;
        std::string data;
        std::optional<std::string> fragment;
        bool fromMarkers;
        bool hasHtml;
    } cases[] = {
        {"end of fragment past the data", withField("EndFragment", "0000099999"), "<b>x</b>", true, true},
        {"start of fragment after its end", withField("StartFragment", "0000000150"), "<b>x</b>", true, true},
        {"fragment offset not a number", withField("StartFragment", "00000012ab"), "<b>x</b>", true, true},
        {"negative offset", withField("EndFragment", "-000000005"), "<b>x</b>", true, true},
        {"number too long to be an offset", withField("StartFragment", "99999999999999999999999"), "<b>x</b>", true,
         true},
        {"end of HTML past the data", withField("EndHTML", "4294967296"), "<b>x</b>", false, false},
        {"bad offsets and no markers", noMarkers, std::nullopt, false, false},
        {"truncated inside the fragment", good.substr(0, 138), std::nullopt, false, false},
        {"truncated inside the header", good.substr(0, 40), std::nullopt, false, false},
        {"empty", "", std::nullopt, false, false},
        {"plain text", "just some text", std::nullopt, false, false},
        {"only markers, no header", "<!--StartFragment-->a<!--EndFragment-->", "a", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const htmlFormatT parsed = parseHtmlFormat(c.data);
        EXPECT_EQ(parsed.fragment, c.fragment);
        EXPECT_EQ(parsed.fragmentFromMarkers, c.fromMarkers);
        EXPECT_EQ(parsed.html.has_value(), c.hasHtml);
    }
}

// ---------------------------------------------------------------- text formats

TEST(ClipboardText, LineBreaksBecomeCrLf) {
    // A lone CR and a lone LF each become CRLF, and an existing CRLF is kept. "\r\r\n" is
    // therefore a lone CR followed by CRLF.
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb", "a\r\nb"},       {"a\r\nb", "a\r\nb"},           {"a\rb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},      {"a\r\r\nb", "a\r\n\r\nb"},     {"end\r", "end\r\n"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(withCrLf(std::string_view(in)), out) << in;
        // The cases are ASCII, so widening each byte gives the same text for the UTF-16 overload.
        const std::u16string in16(in.begin(), in.end());
        EXPECT_EQ(withCrLf(std::u16string_view(in16)), std::u16string(out.begin(), out.end())) << in;
    }
}

TEST(ClipboardText, AnsiAndUnicodeConversions) {
    // 0x80 and 0x9F are not Latin-1 in the ANSI code page: they map to U+20AC and U+0178.
    EXPECT_EQ(utf16FromAnsi("\x80 caf\xE9 \x9F"), u"\u20AC caf\u00E9 \u0178");
    EXPECT_EQ(ansiFromUtf16(u"\u20AC\u00E9\u4E2D\U0001F600!"), "\x80\xE9?" "?!");
    EXPECT_EQ(upToFirstZero(std::string_view("abc\0def", 7)), "abc");
    EXPECT_EQ(upToFirstZero(std::u16string_view(u"ab\0c", 4)), u"ab");
}

TEST(ClipboardText, HtmlFromProgramTextKeepsReferencesAsHtmlReferences) {
    // Bytes become UTF-8, for example \xE9 becomes C3 A9 and \x80 becomes E2 82 AC. References
    // stay as HTML references, with &#$ rewritten as &#x. An incomplete &# or a bare & stays as it
    // is.
    EXPECT_EQ(htmlUtf8FromProgramText("caf\xE9 \x80 &#x4E2D; &#$4E2D; &#20013; &#x3C;b&#x3E; &amp; &# &"),
              "caf\xC3\xA9 \xE2\x82\xAC &#x4E2D; &#x4E2D; &#20013; &#x3C;b&#x3E; &amp; &# &");
}

TEST(ClipboardText, RtfFromProgramTextCarriesCharactersAboveTheCodePage) {
    const std::string rtf = rtfFromProgramText("{\\rtf1\\ansi a&#x4E2D;b&#x1F600;\\'e9}");
    EXPECT_EQ(rtf, "{\\rtf1\\ansi a{\\uc1\\u20013?}b{\\uc1\\u-10179?}{\\uc1\\u-8704?}\\'e9}");
    EXPECT_EQ(rtfToPlainText(rtf), u"a\u4E2Db\U0001F600\u00E9");
    // Input that is not RTF is returned unchanged, references included.
    EXPECT_EQ(rtfFromProgramText("not rtf &#x4E2D;"), "not rtf &#x4E2D;");
}

// The bytes are read as a little-endian number of which only the low byte counts: 1 is Unchanged
// and 2 is Empty. Anything else, an empty value included, is None, so 256 gives None while 257
// gives Unchanged.
TEST(PasteDirectiveFormat, OnlyTheLowByteCounts) {
    const std::pair<std::string, PasteDirective> cases[] = {
        {"", PasteDirective::None},
        {std::string("\x01", 1), PasteDirective::Unchanged},
        {std::string("\x02", 1), PasteDirective::Empty},
        {std::string("\x03", 1), PasteDirective::None},
        {std::string("\x01\x00\x00\x00", 4), PasteDirective::Unchanged},
        {std::string("\x01\x01", 2), PasteDirective::Unchanged},  // 257
        {std::string("\x00\x01", 2), PasteDirective::None},       // 256
    };
    for (const auto& [bytes, directive] : cases) EXPECT_EQ(pasteDirectiveFromBytes(bytes), directive);
    EXPECT_EQ(pasteDirectiveBytes(PasteDirective::Empty), std::string("\x02", 1));
    // None writes no bytes at all.
    EXPECT_EQ(pasteDirectiveBytes(PasteDirective::None), "");
}

}  // namespace
}  // namespace tes
