/*
 * Tests the INI helpers in three groups. The first is the codecs that turn single text values
 * (booleans, integers, colors, font styles, tri-states, section names) into typed values and back.
 * The second is the typed readers over an in-memory iniTextT, which fall back to a default, and
 * the path helpers, which store files under the user folder relative to it. The third is
 * TSafeIniFile, which edits one key or section of a file on disk. The disk tests each write into
 * their own temporary folder and route user messages through messageCatcherT so that reports of
 * failed saves can be counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/ConfigMessages.h"
#include "settings/IniUtils.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

// Only the single characters Y, y and 1 read as true, and N, n and 0 as false. Whole words, other
// digits and the empty string give no value, so a caller's default applies. Formatting writes Y
// for true and N for false.
TEST(IniDecodeTest, Booleans) {
    const struct {
        const char* text;
        std::optional<bool> expected;
    } cases[] = {{"Y", true},  {"y", true},         {"1", true},          {"N", false},        {"n", false},
                 {"0", false}, {"yes", std::nullopt}, {"no", std::nullopt}, {"", std::nullopt}, {"true", std::nullopt},
                 {"2", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseIniBoolean(c.text), c.expected) << c.text;
    EXPECT_EQ(formatIniBoolean(true), "Y");
    EXPECT_EQ(formatIniBoolean(false), "N");
}

// Decimal takes an optional sign. Hex takes 0x, 0X or $ and is read as a 32-bit pattern, so
// $FFFFFFFF reads as -1 and 0x80000000 as the lowest int; a minus before $ negates, so -$10 is
// -16. Decimal past the int range, hex past 32 bits, trailing letters, fractions and bare prefixes
// or signs are rejected.
TEST(IniDecodeTest, Integers) {
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"42", 42},          {"-7", -7},          {"+5", 5},
        {"0", 0},            {"0x1F", 31},        {"0X1f", 31},
        {"$FF", 255},        {"$ff", 255},        {"$FFFFFFFF", -1},
        {"0x80000000", -2147483647 - 1},          {"-$10", -16},
        {"2147483647", 2147483647},               {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},             {"0x100000000", std::nullopt},
        {"12a", std::nullopt},  {"", std::nullopt}, {"0x", std::nullopt},
        {"$", std::nullopt},    {"-", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseIniInteger(c.text), c.expected) << c.text;
    // The 64-bit variant accepts values beyond int, here 5000000000.
    EXPECT_EQ(parseIniInteger64("5000000000"), 5000000000LL);
}

// Text is red, green, blue as six hex digits after #, $ or no prefix, but the value in memory
// holds red in the low byte, so #D5E3FB becomes 0xFBE3D5. Five or seven digits, non-hex
// characters, an embedded space and a plain run of decimal digits give no value. Formatting
// reverses the byte order and writes # with upper-case digits.
TEST(IniDecodeTest, ColorsAreRedGreenBlueInTextAndRedLowInMemory) {
    const struct {
        const char* text;
        std::optional<colorT> expected;
    } cases[] = {
        {"#FF0000", 0x0000FF},      {"#00FF00", 0x00FF00},       {"#0000FF", 0xFF0000},
        {"#D5E3FB", 0xFBE3D5},      {"$D5E3FB", 0xFBE3D5},       {"d5e3fb", 0xFBE3D5},
        {"#12345", std::nullopt},   {"#1234567", std::nullopt},  {"#GG0000", std::nullopt},
        {"12345", std::nullopt},    {"1234567", std::nullopt},   {"", std::nullopt},
        {"15197180", std::nullopt}, {"#12 456", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseIniColor(c.text), c.expected) << c.text;
    EXPECT_EQ(formatIniColor(0xFBE3D5), "#D5E3FB");
    EXPECT_EQ(formatIniColor(rgbColor(0x0D, 0x4A, 0x79)), "#0D4A79");
    EXPECT_EQ(formatIniColor(0), "#000000");
}

// fontStyleT holds bold, italic, underline and strikeout in that order. Words match without case
// and may be separated by | or a space. Unknown words are skipped, so empty or unrecognized text
// yields all false. Formatting starts with bold or regular and appends each other set flag, joined
// by |.
TEST(IniDecodeTest, FontStyles) {
    const struct {
        const char* text;
        fontStyleT expected;
    } cases[] = {
        {"bold", {true, false, false, false}},
        {"regular", {}},
        {"BOLD|ITALIC", {true, true, false, false}},
        {"regular|underline|strikeout", {false, false, true, true}},
        {"italic bold", {true, true, false, false}},
        {"nothing useful", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseIniFontStyle(c.text), c.expected) << c.text;
    EXPECT_EQ(formatIniFontStyle({true, false, false, false}), "bold");
    EXPECT_EQ(formatIniFontStyle({}), "regular");
    EXPECT_EQ(formatIniFontStyle({false, true, true, true}), "regular|italic|underline|strikeout");
    EXPECT_EQ(formatIniFontStyle({true, true, false, false}), "bold|italic");
}

// Tri-state text uses 1 for true and 2 for false; 0 and anything else, including Y, mean unset.
TEST(IniDecodeTest, TriStates) {
    EXPECT_EQ(parseIniTriState("1"), true);
    EXPECT_EQ(parseIniTriState("2"), false);
    EXPECT_EQ(parseIniTriState("0"), std::nullopt);
    EXPECT_EQ(parseIniTriState("Y"), std::nullopt);
    EXPECT_EQ(formatIniTriState(true), "1");
    EXPECT_EQ(formatIniTriState(false), "2");
}

// Each [ becomes { and each ] becomes }, so free text cannot close or open a section header; text
// without brackets is unchanged.
TEST(IniDecodeTest, SectionNamesFromFreeText) {
    EXPECT_EQ(iniSectionName("app[1].exe::Class]x["), "app{1}.exe::Class}x{");
    EXPECT_EQ(iniSectionName("plain"), "plain");
}

TEST(IniTypedReadTest, MissingOrMalformedGivesTheDefault) {
    // One section with a value that each reader rejects: yes is not a boolean, 12a is not an
    // integer, #12345 is too short for a color and 3 is not a tri-state.
    const iniTextT ini("[S]\r\nb=yes\r\ni=12a\r\nc=#12345\r\nt=3\r\nf=\r\n");
    // A malformed boolean returns whichever default is passed; both true and false are tried to
    // show this.
    EXPECT_TRUE(readBoolean(ini, "S", "b", true));
    EXPECT_FALSE(readBoolean(ini, "S", "b", false));
    EXPECT_EQ(readInteger(ini, "S", "i", 7), 7);
    EXPECT_EQ(readInteger(ini, "S", "missing", 8), 8);
    EXPECT_EQ(readColor(ini, "S", "c", 0x123456), 0x123456u);
    EXPECT_TRUE(readTriState(ini, "S", "t", true));
    EXPECT_EQ(readString(ini, "S", "missing", "dflt"), "dflt");
    // A present but empty font style has none of the four words: regular.
    EXPECT_EQ(readFontStyle(ini, "S", "f", boldStyle), regularStyle);
    EXPECT_EQ(readFontStyle(ini, "S", "missing", boldStyle), boldStyle);
}

class IniPathTest : public ::testing::Test {
protected:
    // user_ is the folder that relative values resolve against. Glossary and a sibling folder
    // named other are created so that the paths below name real folders.
    void SetUp() override {
        user_ = tmp_ / "user";
        std::filesystem::create_directories(tmp_ / "user/Glossary");
        std::filesystem::create_directories(tmp_ / "other");
    }
    tempFolderT tmp_;
    std::string user_;
};

// Backslashes become slashes, dot segments collapse and a trailing slash is dropped.
// ../other/b.xglo climbs out of the user folder to the sibling, an absolute value is kept, and an
// empty value stays empty rather than naming the user folder.
TEST_F(IniPathTest, RelativeValuesResolveAgainstTheUserFolder) {
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {"Glossary/a.xglo", user_ + "/Glossary/a.xglo"},
        {"Glossary\\a.xglo", user_ + "/Glossary/a.xglo"},
        {"./Glossary/../Glossary/a.xglo", user_ + "/Glossary/a.xglo"},
        {"Glossary/", user_ + "/Glossary"},
        {"../other/b.xglo", tmp_ / "other/b.xglo"},
        {tmp_ / "other/b.xglo", tmp_ / "other/b.xglo"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveIniPath(c.value, user_), c.expected) << c.value;
}

TEST_F(IniPathTest, PathsInsideTheUserFolderAreWrittenRelative) {
    // The path is normalized before the user-folder prefix is removed, so the ../Glossary detour
    // yields the same relative text.
    EXPECT_EQ(makeIniPath(user_ + "/Glossary/a.xglo", user_), "Glossary/a.xglo");
    EXPECT_EQ(makeIniPath(user_ + "/Glossary/../Glossary/a.xglo", user_), "Glossary/a.xglo");
    // Outside the user folder (also a sibling whose name starts alike) the full path is kept.
    EXPECT_EQ(makeIniPath(tmp_ / "other/b.xglo", user_), tmp_ / "other/b.xglo");
    EXPECT_EQ(makeIniPath(tmp_ / "user2/c.xglo", user_), tmp_ / "user2/c.xglo");
    // The user folder itself comes back in full rather than as an empty relative path, and an
    // empty input stays empty.
    EXPECT_EQ(makeIniPath(user_, user_), user_);
    EXPECT_EQ(makeIniPath("", user_), "");
}

TEST_F(IniPathTest, PathRoundTripsThroughAFile) {
    const std::string file = tmp_ / "t.ini";
    // writePath stores the relative form in a new file: the section header comes first and lines
    // end in CRLF. readPath turns the value back into the full path, and an absent key gives an
    // empty string.
    ASSERT_TRUE(TSafeIniFile::writePath(file, "Active Glossaries", "Glossary0", user_ + "/Glossary/a.xglo", user_));
    EXPECT_EQ(readBytes(file), "[Active Glossaries]\r\nGlossary0=Glossary/a.xglo\r\n");
    EXPECT_EQ(TSafeIniFile::readPath(file, "Active Glossaries", "Glossary0", user_), user_ + "/Glossary/a.xglo");
    EXPECT_EQ(TSafeIniFile::readPath(file, "Active Glossaries", "Missing", user_), "");
}

// Collects what the settings code shows to the user.
class messageCatcherT {
public:
    // Installs a sink that records each caption and text. It also resets the once-per-file save
    // reports, so that a failure reported in an earlier test cannot hide one here. The sink
    // captures this, so the destructor removes it before the catcher goes away.
    messageCatcherT() {
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string& text) {
            captions.push_back(caption);
            texts.push_back(text);
        });
        resetIniSaveReports();
    }
    ~messageCatcherT() {
        setConfigMessageSink(nullptr);
        resetIniSaveReports();
    }
    std::vector<std::string> captions;
    std::vector<std::string> texts;
};

class SafeIniFileTest : public ::testing::Test {
protected:
    tempFolderT tmp_;
    messageCatcherT messages_;
};

TEST_F(SafeIniFileTest, WritingAKeyKeepsTheRestOfTheFileByteForByte) {
    const std::string file = tmp_ / "Tessary.ini";
    // Hand-written content: a comment, a key with spaces around =, a blank line, and a line ending
    // in a bare LF.
    const std::string before =
        "; hand-written\r\n[Spacing]\r\nAuto Spaces=Y\r\nSpaces after dot = 2\r\n\r\n[Usage]\nCorrect typos=Y\r\n";
    writeBytes(file, before);
    // Section and key are matched without case. Only the value part of the matched line is
    // rewritten: the key keeps its own spelling and the space before =, the new value follows =
    // directly, and every other byte, including the bare LF, stays.
    ASSERT_TRUE(TSafeIniFile::writeInteger(file, "spacing", "SPACES AFTER DOT", 1));
    EXPECT_EQ(readBytes(file),
              "; hand-written\r\n[Spacing]\r\nAuto Spaces=Y\r\nSpaces after dot =1\r\n\r\n[Usage]\nCorrect typos=Y\r\n");
    // A key the section lacks is appended after the section's last line with a CRLF, here right
    // after the LF-ended line.
    ASSERT_TRUE(TSafeIniFile::writeBoolean(file, "Usage", "Tes On Top", true));
    EXPECT_EQ(readBytes(file),
              "; hand-written\r\n[Spacing]\r\nAuto Spaces=Y\r\nSpaces after dot =1\r\n\r\n[Usage]\nCorrect typos=Y\r\n"
              "Tes On Top=Y\r\n");
    // Successful writes show no message.
    EXPECT_TRUE(messages_.captions.empty());
}

TEST_F(SafeIniFileTest, TypedValuesRoundTrip) {
    const std::string file = tmp_ / "t.ini";
    // On a new file each section is appended after a blank line. The color is written as #RRGGBB,
    // the style as bold|italic and the tri-state false as 2; brackets inside a value are stored as
    // they are.
    ASSERT_TRUE(TSafeIniFile::writeColor(file, "Station", "Glossary Row Color", rgbColor(0x0D, 0x4A, 0x79)));
    ASSERT_TRUE(TSafeIniFile::writeFontStyle(file, "Station", "Station Font Style", {true, true, false, false}));
    ASSERT_TRUE(TSafeIniFile::writeTriState(file, "app", "WordTableVisibility", false));
    ASSERT_TRUE(TSafeIniFile::writeString(file, "Expansion", "Word Marker Keys", "]["));
    EXPECT_EQ(readBytes(file),
              "[Station]\r\nGlossary Row Color=#0D4A79\r\nStation Font Style=bold|italic\r\n\r\n[app]\r\n"
              "WordTableVisibility=2\r\n\r\n[Expansion]\r\nWord Marker Keys=][\r\n");
    // Reads and existence checks match section and key names without case.
    EXPECT_EQ(TSafeIniFile::readColor(file, "station", "glossary row color", 0), rgbColor(0x0D, 0x4A, 0x79));
    EXPECT_EQ(TSafeIniFile::readFontStyle(file, "Station", "Station Font Style", {}), (fontStyleT{true, true, false, false}));
    EXPECT_FALSE(TSafeIniFile::readTriState(file, "app", "WordTableVisibility", true));
    EXPECT_EQ(TSafeIniFile::readString(file, "Expansion", "Word Marker Keys", ""), "][");
    EXPECT_TRUE(TSafeIniFile::keyExists(file, "APP", "wordtablevisibility"));
    EXPECT_TRUE(TSafeIniFile::sectionExists(file, "expansion"));
}

TEST_F(SafeIniFileTest, DeleteKeyAndEraseSection) {
    const std::string file = tmp_ / "t.ini";
    writeBytes(file, "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    // Deleting a key that is not there still counts as success.
    EXPECT_TRUE(TSafeIniFile::deleteKey(file, "A", "x"));
    EXPECT_TRUE(TSafeIniFile::deleteKey(file, "A", "missing"));
    // Erasing B removes its header and keys. The blank line before B stays, as the last line of A.
    EXPECT_TRUE(TSafeIniFile::eraseSection(file, "B"));
    EXPECT_EQ(readBytes(file), "[A]\r\ny=2\r\n\r\n");
}

TEST_F(SafeIniFileTest, AMissingFileReadsDefaultsAndIsCreatedOnWrite) {
    const std::string file = tmp_ / "new.ini";
    // A missing file reads as empty, giving the default, and the first write creates it.
    EXPECT_EQ(TSafeIniFile::readInteger(file, "S", "k", 5), 5);
    ASSERT_TRUE(TSafeIniFile::writeInteger(file, "S", "k", 6));
    EXPECT_EQ(TSafeIniFile::readInteger(file, "S", "k", 5), 6);
}

// A directory standing where the settings file should be: the save fails, is reported once, and
// what stands there is left alone.
TEST_F(SafeIniFileTest, AFailedSaveIsReportedOnceAndLeavesTheOldFile) {
    const std::string file = tmp_ / "Tessary.ini";
    std::filesystem::create_directory(file);
    writeBytes(tmp_ / "Tessary.ini/inside", "keep");

    // All three operations fail on the directory, yet one message appears: a failure is reported
    // once per file until a save of that file succeeds.
    EXPECT_FALSE(TSafeIniFile::writeBoolean(file, "Usage", "Tes On Top", true));
    EXPECT_FALSE(TSafeIniFile::writeBoolean(file, "Usage", "Correct typos", true));
    EXPECT_FALSE(TSafeIniFile::eraseSection(file, "Usage"));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(readBytes(tmp_ / "Tessary.ini/inside"), "keep");
    ASSERT_EQ(messages_.captions.size(), 1u);
    EXPECT_EQ(messages_.captions[0], "Settings Not Saved");
    EXPECT_NE(messages_.texts[0].find(file), std::string::npos);
    // Nothing is left behind in the folder.
    int entries = 0;
    // Counting the temporary folder's entries shows that no temporary or backup file was left
    // beside the directory.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp_.path())) ++entries;
    EXPECT_EQ(entries, 1);

    // Once a save of it succeeds, a later failure is reported again.
    std::filesystem::remove_all(file);
    // This success re-arms the report for this path, so the next failure is shown again, making
    // two in all.
    EXPECT_TRUE(TSafeIniFile::writeBoolean(file, "Usage", "Tes On Top", true));
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(TSafeIniFile::writeBoolean(file, "Usage", "Tes On Top", false));
    EXPECT_EQ(messages_.captions.size(), 2u);
}

TEST_F(SafeIniFileTest, AFileInAMissingFolderIsReported) {
    const std::string file = tmp_ / "no/such/Tessary.ini";
    // The missing parent folders are not created; the write fails and is reported once.
    EXPECT_FALSE(TSafeIniFile::writeString(file, "S", "k", "v"));
    EXPECT_EQ(messages_.captions.size(), 1u);
}

}  // namespace
}  // namespace tes
