/*
 * Tests the RTF writer: the header and font table it emits, how each UTF-16 character becomes
 * seven-bit RTF, how format changes become control words, and that writing then reading keeps text
 * and runs. The helper body() strips the fixed header and closing paragraph mark so most
 * expectations compare only the text part. The last test writes a file to the temporary folder
 * and, when an outside converter is installed, checks that the converter reads back the same text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Text.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

using Runs = std::vector<tes::Run>;

std::string writePlain(std::u16string_view text) { return writeRtf(RichDocument::fromPlainText(text)); }

// The RTF between the header and the closing paragraph mark.
std::string body(const std::string& rtf) {
    const std::string start = "\\pard\\plain\\f0 ";
    const std::size_t from = rtf.find(start);
    const std::size_t to = rtf.rfind("\\par\r\n}");
    // Returning the whole output tagged as malformed makes a failed EXPECT_EQ show what was
    // written rather than an empty string.
    if (from == std::string::npos || to == std::string::npos || to < from) return "(malformed) " + rtf;
    return rtf.substr(from + start.size(), to - from - start.size());
}

TEST(RtfWriterTest, HeaderIsWhatWordProcessorsExpect) {
    const std::string rtf = writePlain(u"x");
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.substr(rtf.size() - 9), "\\par\r\n}\r\n");
}

struct CharCase {
    std::u16string text;
    std::string rtf;
};

TEST(RtfWriterTest, CharactersAreWrittenSevenBitClean) {
    // Code units above 32767 are written as signed 16-bit numbers: U+8000 is 32768 − 65536 =
    // −32768, and U+FFFD is −3. U+1F600 goes as its surrogates D83D and DE00, that is −10179 and
    // −8704. Characters in code page 1252 use \'xx. Tab, vertical tab and CR become \tab, \line
    // and \par, and the bell character is dropped.
    const CharCase cases[] = {
        {u"plain text", "plain text"},
        {u"a\\b{c}", "a\\'5cb\\'7bc\\'7d"},
        {u"caf\u00E9", "caf\\'e9"},
        {u"\u20AC\u2122\u0178", "\\'80\\'99\\'9f"},
        {u"\u4E2D", "\\u20013?"},
        {u"\u8000", "\\u-32768?"},
        {u"\uFFFD", "\\u-3?"},
        {u"\U0001F600", "\\u-10179?\\u-8704?"},
        {u"a\tb\vc\rd", "a\\tab b\\line c\\par\r\nd"},
        {u"bell\u0007", "bell"},
    };
    for (const CharCase& c : cases) {
        const std::string rtf = writePlain(c.text);
        EXPECT_EQ(body(rtf), c.rtf);
        for (const char byte : rtf) ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << rtf;
    }
}

TEST(RtfWriterTest, FormatWordsChangeOnlyWhatChanges) {
    RichDocument doc;
    CharFormat b;
    b.bold = true;
    CharFormat bi = b;
    bi.italic = true;
    bi.textColour = 0x0000FF;
    doc.append(u"a", {});
    doc.append(u"b", b);
    doc.append(u"c", bi);
    doc.append(u"d", {});
    const std::string rtf = writeRtf(doc);
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;}"), std::string::npos) << rtf;
    // Only properties that change between runs are written: c adds italic and colour 1, and d
    // turns off bold, italic and colour together. The colour is 1 because table entry 0 is the
    // empty automatic one.
    EXPECT_EQ(body(rtf), "a\\b b\\i\\cf1 c\\b0\\i0\\cf0 d");
}

TEST(RtfWriterTest, DefaultFontIsAnOption) {
    RichDocument doc;
    CharFormat courier;
    courier.fontName = u"Courier New";
    doc.append(u"x", {});
    doc.append(u"y", courier);
    RtfWriteOptions options;
    options.defaultFontName = u"Tahoma";
    const std::string rtf = writeRtf(doc, options);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset0 Courier New;}}"),
              std::string::npos)
        << rtf;
    // On reading back, the run with no font name gets the name of the default font from the
    // options, because the writer made that font \f0.
    const Runs runs = readRtf(rtf).document.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format.fontName, u"Tahoma");
    EXPECT_EQ(runs[1].format.fontName, u"Courier New");
}

// Documents whose every run names its font survive writing and reading unchanged.
RichDocument formattedDocument() {
    CharFormat base;
    base.fontName = u"Arial";
    RichDocument doc;
    doc.append(u"Plain {braces} and \\backslash\\, caf\u00E9 \u20AC \u4E2D\u6587 \U0001F600\r", base);
    CharFormat f = base;
    f.bold = true;
    doc.append(u"bold", f);
    f.italic = true;
    f.sizeHalfPoints = 28;
    doc.append(u" bold italic 14pt", f);
    f = base;
    f.underline = Underline::Double;
    f.fontName = u"Courier New";
    doc.append(u"\tdouble underlined\v", f);
    f.underline = Underline::Wavy;
    f.strike = true;
    f.textColour = 0x00336699;
    doc.append(u"wavy struck coloured", f);
    f = base;
    f.backgroundColour = 0x0000FFFF;
    doc.append(u"\r\rhighlighted", f);
    f.sizeHalfPoints = 16;
    doc.append(u" small", f);
    doc.append(u" default size again", base);
    return doc;
}

TEST(RtfWriterTest, WriteThenReadKeepsTextAndFormats) {
    const RichDocument doc = formattedDocument();
    const RtfReadResult back = readRtf(writeRtf(doc));
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.document.text(), doc.text());
    EXPECT_EQ(back.document.runs(), doc.runs());
}

TEST(RtfWriterTest, EmptyParagraphsAndEmptyDocumentRoundTrip) {
    CharFormat arial;
    arial.fontName = u"Arial";
    // Covers paragraph marks at the start, at the end and in a row, plus no text at all; each must
    // come back as the same document.
    for (const std::u16string text : {u"", u"\r", u"a\r", u"\ra", u"a\r\r\rb"}) {
        const RichDocument doc = RichDocument::fromPlainText(text, arial);
        EXPECT_EQ(readRtf(writeRtf(doc)).document, doc) << fromUtf16(text);
    }
}

// RTF of the kind word processors write, read, written and read again.
TEST(RtfWriterTest, ReadWriteReadKeepsTextAndFormats) {
    const std::string foreign =
        R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;})"
        R"({\f1\fswiss\fprq2\fcharset0 Segoe UI;}}{\colortbl ;\red192\green0\blue0;\red255\green255\blue0;})"
        R"({\*\generator Riched20 10.0.19041}\viewkind4\uc1 \pard\sa200\sl276\slmult1\f0\fs22\lang9 )"
        R"(Dear {\b Mr.\~M\'fcller},\par {\i\cf1 see} \ul the\ulnone  {\highlight2\strike list}:\par)"
        R"(\trowd\cellx2000\cellx4000 \intbl one\cell two\cell\row \pard\f1\fs18 \u8220?quoted\u8221?\tab end\par})";
    const RichDocument first = readRtf(foreign).document;
    ASSERT_EQ(first.text(), u"Dear Mr.\u00A0M\u00FCller,\rsee the list:\rone\ttwo\r\u201Cquoted\u201D\tend");
    const RichDocument second = readRtf(writeRtf(first)).document;
    // Only runs are compared, and the second read must match the first read, not the foreign
    // input.
    EXPECT_EQ(second.runs(), first.runs());
}

// catdoc is a converter no one here wrote; when it is installed it must read our RTF to our text.
TEST(RtfWriterTest, CatdocReadsTheText) {
    // The shell's command -v tells whether the converter is on the path; without it the test is
    // skipped rather than failed.
    if (std::system("command -v catdoc >/dev/null 2>&1") != 0) GTEST_SKIP() << "catdoc is not installed";
    const auto path = std::filesystem::temp_directory_path() / "tes_richtext_catdoc.rtf";
    RichDocument doc;
    CharFormat b;
    b.bold = true;
    doc.append(u"First paragraph, ", {});
    doc.append(u"bold", b);
    doc.append(u" {braces} \\ caf\u00E9\rSecond line", {});
    {
        std::ofstream out(path, std::ios::binary);
        out << writeRtf(doc);
    }
    const std::string command = "catdoc -d utf-8 -w '" + path.string() + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    std::filesystem::remove(path);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    // The expected é is its UTF-8 bytes C3 A9, as -d utf-8 asks, and the paragraph mark comes out
    // as a newline; trailing newlines and spaces were dropped above.
    EXPECT_EQ(output, "First paragraph, bold {braces} \\ caf\xC3\xA9\nSecond line");
}

}  // namespace
}  // namespace tes
