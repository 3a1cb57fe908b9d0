/*
 * Table-driven tests for iniTextT, which reads and edits settings text held in memory. Read cases
 * each build a fresh iniTextT from a file's bytes and read one key, giving either a value or
 * nothing. Write cases compare the whole text after a single write with the expected bytes, so
 * every unchanged byte is checked. The plain tests cover deleting keys, erasing sections, listing
 * names, the name length cap, round trips and writes with empty names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/IniText.h"

namespace tes {
namespace {

// An empty expected means the key must be reported as absent, which is different from an empty
// value.
struct readCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

class IniReadTest : public ::testing::TestWithParam<readCase> {};

TEST_P(IniReadTest, ReadsAsThePrivateProfileDoes) {
    const readCase& c = GetParam();
    EXPECT_EQ(iniTextT(c.file).read(c.section, c.key), c.expected);
}

// Longer than the 2047-byte cap on values read.
const std::string longValue(3000, 'x');

// Notable cases include the following. A later section that differs only in case is ignored. A "["
// line without a closing bracket starts no section. "[]" and "[ ]" both name the empty section. A
// UTF-8 file with a byte order mark is converted to single bytes on read, and a character with no
// single-byte form comes back as an &#x reference. The last argument names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, IniReadTest,
    ::testing::Values(
        readCase{"Plain", "[Usage]\r\nCorrect typos=N\r\n", "Usage", "Correct typos", "N"},
        readCase{"SectionAndKeyWithoutCase", "[Usage]\r\nCorrect typos=N\r\n", "USAGE", "correct TYPOS", "N"},
        readCase{"AccentedNamesWithoutCase", "[\xC9t\xE9]\r\nCl\xC9=1\r\n", "\xE9t\xC9", "cl\xE9", "1"},
        readCase{"BlanksAroundEverything", "  [ Usage ]  \r\n  Correct typos  =   Y  \r\n", "Usage", "Correct typos", "Y"},
        readCase{"QuotesRemoved", "[S]\r\nk=\"a b\"\r\n", "S", "k", "a b"},
        readCase{"SingleQuotesRemoved", "[S]\r\nk='a b'\r\n", "S", "k", "a b"},
        readCase{"UnmatchedQuotesKept", "[S]\r\nk='a b\"\r\n", "S", "k", "'a b\""},
        readCase{"LoneQuoteKept", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        readCase{"EqualsInValue", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        readCase{"EmptyValueIsPresent", "[S]\r\nk=\r\n", "S", "k", ""},
        readCase{"FirstDuplicateKeyWins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        readCase{"FirstDuplicateSectionWins", "[S]\r\na=1\r\n[s]\r\nb=2\r\n", "S", "b", std::nullopt},
        readCase{"CommentIgnored", "[S]\r\n;k=1\r\nk=2\r\n", "S", "k", "2"},
        readCase{"KeyBeforeAnySectionIgnored", "k=1\r\n[S]\r\n", "S", "k", std::nullopt},
        readCase{"KeyOfAnotherSection", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", std::nullopt},
        readCase{"LineFeedOnly", "[S]\nk=1\nj=2\n", "S", "j", "2"},
        readCase{"CarriageReturnOnly", "[S]\rk=1\rj=2\r", "S", "j", "2"},
        readCase{"NoLineEndAtTheEnd", "[S]\r\nk=1", "S", "k", "1"},
        readCase{"BracketInSectionName", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
        readCase{"OpenBracketInSectionName", "[a[b]\r\nk=1\r\n", "a[b", "k", "1"},
        readCase{"BracketWithoutCloseIsNoSection", "[S]\r\n[oops\r\nk=1\r\n", "S", "k", "1"},
        readCase{"EmptySectionName", "[]\r\nk=1\r\n[ ]\r\nj=2\r\n[S]\r\nk=3\r\n", "", "k", "1"},
        readCase{"BlankSectionName", "[S]\r\nk=3\r\n[  ]\r\nk=1\r\n", "S", "k", "3"},
        readCase{"MissingSection", "[S]\r\nk=1\r\n", "T", "k", std::nullopt},
        readCase{"EmptyFile", "", "S", "k", std::nullopt},
        readCase{"Utf8WithBom", "\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9 \xE2\x82\xAC \xE2\x86\x92\r\n", "S", "k",
                 "caf\xE9 \x80 &#x2192;"},
        readCase{"ValueCutTo2047", "[S]\r\nk=" + longValue + "\r\n", "S", "k", std::string(2047, 'x')}),
    [](const ::testing::TestParamInfo<readCase>& p) { return std::string(p.param.name); });

// before is the whole text given to the write, and after is the whole text expected from it.
struct writeCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class IniWriteTest : public ::testing::TestWithParam<writeCase> {};

// A write changes its own line (or adds one) and keeps every other byte.
TEST_P(IniWriteTest, ChangesOnlyItsLine) {
    const writeCase& c = GetParam();
    iniTextT ini(c.before);
    ini.write(c.section, c.key, c.value);
    EXPECT_EQ(ini.bytes(), c.after);
}

// Section and key match without case. A replacement keeps the key text and any blanks before "="
// but drops the old spacing after it, so "x = 1" becomes "x =9". A new key follows the section's
// last non-blank line. A new section is set off by a blank line. The file's own line ends are
// reused. Each CR and LF in a value becomes a space, so a value cannot start a new line or
// section.
INSTANTIATE_TEST_SUITE_P(
    Table, IniWriteTest,
    ::testing::Values(
        writeCase{"ReplacesValueKeepsComments", "; mine\r\n[A]\r\nx = 1\r\n;note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n", "a", "X", "9",
                  "; mine\r\n[A]\r\nx =9\r\n;note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
        writeCase{"NewKeyAfterLastLineOfSection", "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n", "A", "y", "2",
                  "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
        writeCase{"NewKeyInEmptySection", "[A]\r\n\r\n[B]\r\n", "A", "y", "2", "[A]\r\ny=2\r\n\r\n[B]\r\n"},
        writeCase{"NewKeyWhenLastLineHasNoEnd", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        writeCase{"NewSectionAfterBlankLine", "[A]\r\nx=1\r\n", "N", "k", "v", "[A]\r\nx=1\r\n\r\n[N]\r\nk=v\r\n"},
        writeCase{"NewSectionWhenFileEndsWithoutLineEnd", "[A]\r\nx=1", "N", "k", "v",
                  "[A]\r\nx=1\r\n\r\n[N]\r\nk=v\r\n"},
        writeCase{"NewSectionAfterExistingBlankLine", "[A]\r\nx=1\r\n\r\n", "N", "k", "v",
                  "[A]\r\nx=1\r\n\r\n[N]\r\nk=v\r\n"},
        writeCase{"EmptyFile", "", "N", "k", "v", "[N]\r\nk=v\r\n"},
        writeCase{"FileLineEndsKept", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        writeCase{"LineBreaksInValueBecomeSpaces", "[A]\r\n", "A", "k", "a\r\n[Usage]\r\nCorrect typos=N",
                  "[A]\r\nk=a  [Usage]  Correct typos=N\r\n"},
        writeCase{"WritesToFirstOfDuplicateSections", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "3",
                  "[A]\r\nk=3\r\n[A]\r\nk=2\r\n"},
        writeCase{"Utf8FileGetsUtf8", "\xEF\xBB\xBF[A]\r\n", "A", "k", "caf\xE9", "\xEF\xBB\xBF[A]\r\nk=caf\xC3\xA9\r\n"}),
    [](const ::testing::TestParamInfo<writeCase>& p) { return std::string(p.param.name); });

TEST(IniTextTest, DeleteKeyRemovesOnlyItsLine) {
    iniTextT ini("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nx=3\r\n");
    // Matching ignores case. The second delete fails because the line is already gone.
    EXPECT_TRUE(ini.deleteKey("a", "X"));
    EXPECT_EQ(ini.bytes(), "[A]\r\ny=2\r\n\r\n[B]\r\nx=3\r\n");
    EXPECT_FALSE(ini.deleteKey("A", "x"));
    EXPECT_FALSE(ini.deleteKey("C", "x"));
}

TEST(IniTextTest, EraseSectionRemovesItAndItsLines) {
    iniTextT ini("; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nz=3\r\n");
    // The header, its lines and its trailing blank line are removed, while comments above the
    // first section stay.
    EXPECT_TRUE(ini.eraseSection("b"));
    EXPECT_EQ(ini.bytes(), "; top\r\n[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n");
    EXPECT_FALSE(ini.eraseSection("B"));
    EXPECT_TRUE(ini.eraseSection("C"));
    // Erasing the last section leaves the blank line that preceded it.
    EXPECT_EQ(ini.bytes(), "; top\r\n[A]\r\nx=1\r\n\r\n");
}

TEST(IniTextTest, ListsSectionsAndKeysOnceInFileOrder) {
    const iniTextT ini("[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\n[a]\r\nz=4\r\n");
    // Each section is listed once with its first spelling; the later "[a]" adds nothing.
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"A", "B"}));
    // Keys come only from the first matching section, and a duplicate in another case is listed
    // once, so the z under "[a]" is missing.
    EXPECT_EQ(ini.keyNames("a"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(ini.keyNames("none").empty());
}

TEST(IniTextTest, NamesAreCutTo255Bytes) {
    const std::string longKey(300, 'k');
    iniTextT ini;
    ini.write("S", longKey, "v");
    // The key is cut to 255 bytes on write.
    EXPECT_EQ(ini.bytes(), std::string("[S]\r\n") + std::string(255, 'k') + "=v\r\n");
    // Reading with the same long key still finds the value, so the read cuts the name the same
    // way.
    EXPECT_EQ(ini.read("S", longKey), "v");
}

TEST(IniTextTest, WhatIsWrittenReadsBackTrimmed) {
    iniTextT ini;
    // Brackets, a semicolon, backslashes, "=" and "#" all survive the round trip unchanged.
    for (const std::string value : {"", "][", ";", "C:\\Users\\x\\a.xglo", "a=b", "#FFFFFF"}) {
        ini.write("S", "k", value);
        EXPECT_EQ(ini.read("S", "k"), value);
    }
    // The private profile drops the blanks around a value.
    ini.write("S", "k", "  spaced  ");
    EXPECT_EQ(ini.read("S", "k"), "spaced");
}

TEST(IniTextTest, EmptyNamesAreNotWritten) {
    iniTextT ini("[A]\r\n");
    // An empty section name or a key of blanks writes nothing.
    ini.write("", "k", "v");
    ini.write("A", " ", "v");
    EXPECT_EQ(ini.bytes(), "[A]\r\n");
}

}  // namespace
}  // namespace tes
