/*
 * Checks the text form of API requests and the bytes around it. RequestWriter turns a request name
 * and typed values into api="..." attribute text, and ParsedRequest reads such text back with
 * integer, flag and file-name reads. readEntryArgs then fills entry arguments from a parsed
 * request. Further cases fix the lookup of request names, the mapping of entry operation results
 * into the API's numbers, and the little-endian layout of frame headers and answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "api/protocol/ApiResult.h"
#include "api/protocol/ApiSocket.h"
#include "api/protocol/RequestArgs.h"
#include "api/protocol/RequestReader.h"
#include "api/protocol/RequestWriter.h"
#include "api/protocol/TesFacade.h"
#include "api/tests/ServerThread.h"

namespace tes {
namespace {

TEST(RequestWriter, WritesAttributesInOrderWithEmptyValuesIntegersAndFlags) {
    struct Case {
        std::function<std::string()> build;
        const char* text;
    };
    // Each case pairs a builder with its exact text: api comes first, later attributes follow in
    // call order, integers appear in decimal with their sign, flags as y or n, and <, >, &, " and
    // CR/LF become references.
    const Case cases[] = {
        {[] { return RequestWriter(ApiRequest::CloseTessary).str(); }, R"(api="CloseTessary")"},
        {[] { return RequestWriter(ApiRequest::OpenGlossary).text("filename", "").str(); },
         R"(api="OpenGlossary" filename="")"},
        {[] { return RequestWriter(ApiRequest::MoveGlossaryEntry).integer("moveDirection", -4).text("filename", "a b").str(); },
         R"(api="MoveGlossaryEntry" moveDirection="-4" filename="a b")"},
        {[] { return RequestWriter("x").flag("on", true).flag("off", false).str(); }, R"(api="x" on="y" off="n")"},
        {[] { return RequestWriter("x").text("v", "<a href=\"u\">&</a>\r\n").str(); },
         R"(api="x" v="&lt;a href=&quot;u&quot;&gt;&amp;&lt;/a&gt;&#xD;&#xA;")"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.build(), c.text);
}

// What is typed arrives as typed: the writer's escaping and the reader's unescaping are inverse, and
// numeric references pass both untouched (they are not decoded in a request).
TEST(RequestEscaping, ValuesArriveAsTyped) {
    const char* values[] = {
        "&#65;", "&#x41;", "&#$41;", "&#X41;", "&amp;", "&quot;&lt;&gt;", "a\"b<c>d&e\r\nf", "&#", "&#12", "&#x;",
        "&", "\t tab", "\xE9\x80\xFF", "&#x3A9;x", "",
    };
    // Writing then parsing each value must give it back byte for byte, including broken references
    // such as "&#" and bytes that are not UTF-8; the fallback "missing" shows up if the attribute
    // was lost.
    for (const char* v : values) {
        const std::string text = RequestWriter("Expand").text("longForm", v).str();
        const ParsedRequest r = ParsedRequest::parse(text);
        EXPECT_EQ(r.text("longForm", "missing"), v) << text;
    }
}

TEST(RequestEscaping, NumericReferencesAreSentUnchanged) {
    // Numeric references go out as they are, while a named one has its ampersand escaped, so
    // "&amp;" is sent as "&amp;amp;".
    EXPECT_EQ(RequestWriter("x").text("v", "&#65;&#x41;&#$41;").str(), R"(api="x" v="&#65;&#x41;&#$41;")");
    EXPECT_EQ(RequestWriter("x").text("v", "&amp;").str(), R"(api="x" v="&amp;amp;")");
}

// Parsing keeps every attribute before the first malformed one and drops the rest, so one bad
// attribute does not void those before it.
TEST(ParsedRequest, ReadsAttributesUntilTheFirstMalformedOne) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    // A leading '<', as in an XML element, does not start a name, so that text yields no
    // attributes at all.
    const Case cases[] = {
        {R"(api="A" b="1")", {{"api", "A"}, {"b", "1"}}},
        {"  \t\r\napi = \"A\"\nb=\"1\"  ", {{"api", "A"}, {"b", "1"}}},
        {R"(api="A"b="1")", {{"api", "A"}, {"b", "1"}}},  // no blank needed between attributes
        {R"(api="OpenGlossary" filename="x.xglo)", {{"api", "OpenGlossary"}}},  // no closing quote
        {R"(api="A" 1b="x" c="y")", {{"api", "A"}}},  // a name may not start with a digit
        {R"(api="A" b='x')", {{"api", "A"}}},          // single quotes are no quotes
        {R"(api="A" b "x")", {{"api", "A"}}},
        {R"(_a:b-c.d="1" :x="2")", {{"_a:b-c.d", "1"}, {":x", "2"}}},
        {R"(api="A &amp; &#xA; &lt;")", {{"api", "A & \n <"}}},
        {"", {}},
        {"<Request api=\"A\"/>", {}},
    };
    for (const Case& c : cases) {
        const ParsedRequest r = ParsedRequest::parse(c.text);
        std::vector<std::pair<std::string, std::string>> got;
        for (const XmlAttribute& a : r.attributes()) got.emplace_back(a.name, a.value);
        EXPECT_EQ(got, c.attributes) << c.text;
    }
}

// With duplicate names the first occurrence wins; attribute names are matched with their exact
// case, unlike request names.
TEST(ParsedRequest, FirstDuplicateWinsAndNamesKeepTheirCase) {
    const ParsedRequest r = ParsedRequest::parse(R"(api="A" name="first" Name="other" name="second")");
    EXPECT_EQ(r.text("name"), "first");
    EXPECT_EQ(r.text("Name"), "other");
    EXPECT_EQ(r.text("NAME", "default"), "default");
    EXPECT_EQ(r.find("API"), nullptr);
}

// Only an optional sign and decimal digits within the int64 range are read; blanks, hex and one
// past either end give the fallback, e.g. "9223372036854775808" is INT64_MAX + 1 and reads as -1.
TEST(ParsedRequest, IntegerReads) {
    struct Case {
        const char* value;  // nullptr: attribute missing
        std::int64_t expected;
    };
    const Case cases[] = {
        {nullptr, -1}, {"", -1}, {"12", 12}, {"-3", -3}, {"+7", 7}, {"007", 7}, {"1x", -1}, {" 1", -1},
        {"1 ", -1}, {"-", -1}, {"+-5", -1}, {"0x10", -1}, {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", -1}, {"99999999999999999999", -1},
    };
    for (const Case& c : cases) {
        // A null value leaves the attribute out, so the missing case goes through the same read.
        const std::string text = c.value ? RequestWriter("x").text("n", c.value).str() : RequestWriter("x").str();
        EXPECT_EQ(ParsedRequest::parse(text).integer("n", -1), c.expected) << (c.value ? c.value : "(missing)");
    }
}

// A missing attribute gives the fallback, but a present one that is not among the listed true
// spellings reads as false whatever the fallback, so "" with fallback true is false.
TEST(ParsedRequest, FlagReads) {
    struct Case {
        const char* value;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, true, true}, {nullptr, false, false}, {"", true, false}, {"y", false, true}, {"Yes", false, true},
        {"t", false, true},    {"True", false, true},   {"1", false, true}, {"n", true, false}, {"0", true, false},
        {"no", true, false},   {" y", false, false},    {"x", true, false},
    };
    for (const Case& c : cases) {
        const std::string text = c.value ? RequestWriter("x").text("f", c.value).str() : RequestWriter("x").str();
        EXPECT_EQ(ParsedRequest::parse(text).flag("f", c.fallback), c.expected) << (c.value ? c.value : "(missing)");
    }
}

// fileName resolves a relative value against the user folder, takes a backslash as a separator and
// removes "." and ".." steps and a trailing slash; an empty or missing value stays empty rather
// than becoming the folder.
TEST(ParsedRequest, FileNamesAreMadeAbsoluteAgainstTheUserFolder) {
    testing::TempDir user;
    const std::string u = user.path();
    struct Case {
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"g.xglo", u + "/g.xglo"},
        {"sub/../g.xglo", u + "/g.xglo"},
        {"sub\\g.xglo", u + "/sub/g.xglo"},
        {"/abs/dir/", "/abs/dir"},
        {"/abs/./x/../g.xglo", "/abs/g.xglo"},
    };
    for (const Case& c : cases) {
        const ParsedRequest r = ParsedRequest::parse(RequestWriter("x").text("filename", c.value).str());
        EXPECT_EQ(r.fileName("filename", u), c.expected) << c.value;
    }
    EXPECT_EQ(ParsedRequest::parse(R"(api="x")").fileName("filename", u), "");
    // A base that already ends in a slash does not produce a doubled slash.
    EXPECT_EQ(resolveRequestPath("g.xglo", u + "/"), u + "/g.xglo");
}

// Missing attributes give the default EntryRequestArgs, whose maintenance flags are on, moveToTop
// off and moveDirection 3.
TEST(RequestArgs, EntryDefaultsWhenAttributesAreMissing) {
    const EntryRequestArgs args = readEntryArgs(ParsedRequest::parse(R"(api="AddGlossaryEntry")"), "/u");
    EXPECT_EQ(args, EntryRequestArgs{});
    EXPECT_TRUE(args.poolMaintenance);
    EXPECT_TRUE(args.fileMaintenance);
    EXPECT_FALSE(args.moveToTop);
    EXPECT_EQ(args.moveDirection, 3);
}

TEST(RequestArgs, EntryReadsEveryAttribute) {
    const char* text =
        R"(api="EditGlossaryEntry" poolMaintenance="n" fileMaintenance="0" filename="/g/a.xglo" )"
        R"(targetFilename="/g/b.xglo" moveToTop="y" moveDirection="2" shortForm="s" longForm="l&#xA;" )"
        R"(displayForm="d" newShortForm="S" newLongForm="L" newDisplayForm="D")";
    // The file names are already absolute, so the user folder "/u" leaves them as written, and the
    // &#xA; in longForm arrives as a line feed.
    const EntryRequestArgs args = readEntryArgs(ParsedRequest::parse(text), "/u");
    EXPECT_FALSE(args.poolMaintenance);
    EXPECT_FALSE(args.fileMaintenance);
    EXPECT_EQ(args.filename, "/g/a.xglo");
    EXPECT_EQ(args.targetFilename, "/g/b.xglo");
    EXPECT_TRUE(args.moveToTop);
    EXPECT_EQ(args.moveDirection, 2);
    EXPECT_EQ(args.entry, (EntryForms{"s", "l\n", "d"}));
    EXPECT_EQ(args.newEntry, (EntryForms{"S", "L", "D"}));
}

TEST(TesFacade, RequestNamesCompareWithoutCase) {
    // Every request's own name must find that request again.
    for (int i = 0; i < apiRequestCount; ++i) {
        const auto request = static_cast<ApiRequest>(i);
        EXPECT_EQ(findRequest(requestName(request)), request);
    }
    EXPECT_EQ(findRequest("openglossary"), ApiRequest::OpenGlossary);
    EXPECT_EQ(findRequest("OPENGLOSSARY"), ApiRequest::OpenGlossary);
    EXPECT_EQ(findRequest("linktoclient"), ApiRequest::LinkToClient);
    // Lookup ignores case only: a trailing blank, an empty name or a name outside the list such as
    // LinkTessary is not found.
    EXPECT_EQ(findRequest("OpenGlossary "), std::nullopt);
    EXPECT_EQ(findRequest("LinkTessary"), std::nullopt);
    EXPECT_EQ(findRequest(""), std::nullopt);
}

TEST(ApiResult, EntryOperationResultsMapIntoTheApiNumbering) {
    // Results 2 to 5 move up by 4 and 6 onward by 5, e.g. 16 becomes 21; 1 stays 1, and 0, 18,
    // negative and large values all map to 2.
    const std::pair<int, int> cases[] = {
        {1, 1}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {6, 11}, {7, 12}, {8, 13}, {9, 14}, {10, 15},
        {11, 16}, {12, 17}, {13, 18}, {14, 19}, {16, 21}, {17, 22}, {0, 2}, {18, 2}, {-1, 2}, {100, 2},
    };
    for (const auto& [operation, api] : cases)
        EXPECT_EQ(toInt(apiResultFromEntryOperation(operation)), api) << operation;
}

TEST(ApiSocket, FrameHeaderAndAnswerAreLittleEndian) {
    const auto header = encodeFrameHeader(0x01020304);
    // Eight bytes: the identifier, then the length, each as four bytes lowest first, so 0xFACADE
    // becomes DE CA FA 00 and 0x01020304 becomes 04 03 02 01.
    const std::array<std::uint8_t, 8> expected = {0xDE, 0xCA, 0xFA, 0x00, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(header, expected);
    const FrameHeader h = decodeFrameHeader(header.data());
    EXPECT_EQ(h.identifier, 0xFACADEu);
    EXPECT_EQ(h.length, 0x01020304u);
    // Answers are signed 32-bit values; -1 and both extremes check that the sign survives the
    // round trip.
    for (const std::int32_t v : {0, 1, 3, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(decodeAnswer(encodeAnswer(v).data()), v);
}

}  // namespace
}  // namespace tes
