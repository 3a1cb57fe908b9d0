/*
 * Tests the client configuration against real preference files in a temporary folder, using the
 * fixture's client and focus windows. Most tests write bytes into UserPref or TechPref, call
 * take() to read both configurations, then check the values read, the bytes the setters write back
 * and the edits they refuse. The fixture's [Default Client Config] values differ from the factory
 * ones, so reading 7 for StationAlignment or 4 for StationTableOrder shows that the default was
 * used rather than the stored text. A second fixture adds two glossary files for the
 * current-glossary tests, and the last two tests reset the process-wide configuration before and
 * after they use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileList.h"
#include "host/clientcfg/ClientConfig.h"
#include "host/clientcfg/tests/ClientConfigFixture.h"
#include "settings/ConfigMessages.h"
#include "settings/IniText.h"
#include "settings/TesConfig.h"

namespace tes {
namespace {

using testing::distinctDefaults;
using testing::makeIdentity;
using testing::tallNarrowWindow;
using testing::readBytes;
using testing::writeBytes;
using Key = clientKeyIdT;

// Adds nothing to the fixture; it only gives these tests their own suite name.
class ClientConfigTest : public testing::clientConfigFixture {};

TEST_F(ClientConfigTest, WritingAKeyChangesOnlyItsLine) {
    // The comments, the spaces around "=", the trailing space and the blank line are all there so
    // that the byte comparison after the write shows they were left untouched.
    const std::string before =
        "; per-application preferences\r\n"
        "[Writer.exe]\r\n"
        "UseTessary=Y\r\n"
        "; keep this comment\r\n"
        "NbStationLines = 4 \r\n"
        "\r\n"
        "[Other.exe]\r\n"
        "UseTessary=Y\r\n";
    writeBytes(userPref, before);
    take();
    ASSERT_TRUE(config.useTessary());
    ASSERT_EQ(config.nbStationLines(), 4);

    ASSERT_TRUE(config.setFlag(Key::UseTessary, false));
    std::string expected = before;
    // find() hits the first "UseTessary=Y", the one in [Writer.exe], and 12 is exactly its length,
    // so the expected text differs from the old by one letter while [Other.exe] keeps its Y.
    expected.replace(expected.find("UseTessary=Y"), 12, "UseTessary=N");
    EXPECT_EQ(readBytes(userPref), expected);

    // A new key goes to the end of its section, a new section to the end of the file.
    ASSERT_TRUE(config.setInteger(Key::TessaryX, 250));
    // EnableDocking is filed per program and class, so this write creates "Writer.exe::Doc{1}",
    // with the class's square brackets turned into braces, as a new section at the end.
    ASSERT_TRUE(config.setFlag(Key::EnableDocking, false));
    const iniTextT after(readBytes(userPref));
    EXPECT_EQ(after.keyNames("Writer.exe"), (std::vector<std::string>{"UseTessary", "NbStationLines", "TessaryX"}));
    EXPECT_EQ(after.sectionNames(), (std::vector<std::string>{"Writer.exe", "Other.exe", "Writer.exe::Doc{1}"}));
    EXPECT_EQ(after.read("Other.exe", "UseTessary"), "Y");
    // Every key written here belongs to UserPref, so TechPref must still be the empty file the
    // fixture created.
    EXPECT_EQ(readBytes(techPref), "");

    // What was written is what the next reading gives.
    take();
    EXPECT_FALSE(config.useTessary());
    EXPECT_EQ(config.tessaryX(), 250);
    EXPECT_FALSE(config.enableDocking());
    // The line was stored as "NbStationLines = 4 " and still reads 4, so spaces around the name
    // and value are ignored on reading.
    EXPECT_EQ(config.nbStationLines(), 4);
}

// Expected values come from the fixture's defaults where the stored text is rejected:
// StationAlignment 7, StationTableOrder 4, NbStationLines 3, NbWordTableLines 9. The cases also
// show that "0x14" reads as 20, so hexadecimal text is accepted.
TEST_F(ClientConfigTest, ValuesOutOfRangeAreKeptInRange) {
    const struct {
        Key key;
        const char* stored;
        int read;
    } cases[] = {
        // indexes of the station's layouts: an invalid one reads as [Default Client Config]
        {Key::StationAlignment, "0", 7},
        {Key::StationAlignment, "15", 7},
        {Key::StationAlignment, "14", 14},
        {Key::StationTableOrder, "7", 4},
        {Key::StationTableOrder, "0", 4},
        {Key::NbStationLines, "21", 3},
        {Key::NbStationLines, "-1", 3},
        {Key::NbStationLines, "0", 0},
        {Key::NbWordTableLines, "100", 9},
        {Key::NbGlossaryTableLines, "0x14", 20},
        // delivery methods: outside their range they act as method 1
        {Key::SendOneByOneMethod, "4", 1},
        {Key::SendOneByOneMethod, "0", 1},
        {Key::PostTabMethod, "6", 1},
        {Key::PostOtherCharacterMethod, "3", 1},
        {Key::PasteMethod, "-2", 1},
        {Key::CopySelectionMethod, "5", 1},
        {Key::LeftArrowMethod, "4", 1},
        // pauses, thresholds and widths are brought to the nearest valid value
        {Key::Throttle, "-10", 0},
        {Key::Throttle, "150", 100},
        {Key::Throttle, "2147483647", 100},
        {Key::CopyPasteLevel, "-1", 0},
        {Key::CopyPasteLevel, "65536", 65536},
        {Key::TessaryW, "-20", 0},
        {Key::TessaryWantedW, "$FFFFFFFF", 0},
        // no range: positions may be negative on a monitor left of the primary one
        {Key::TessaryX, "-1920", -1920},
        // unreadable values read as the default
        {Key::Throttle, "ten", 0},
        {Key::CopyPasteLevel, "", 64},
        {Key::StationAlignment, "99999999999", 7},
    };
    // Each case writes its value into its key's own file and section only and empties the other
    // file, so nothing from an earlier case can be read.
    for (const auto& c : cases) {
        const clientKeyDefT& key = clientKeyDef(c.key);
        iniTextT text;
        // The dereference relies on both fixture windows having executable names, which gives
        // every scheme a section name.
        text.write(*clientSectionName(key.scheme, client, focus), key.name, c.stored);
        writeBytes(userPref, key.file == prefFileT::UserPref ? text.bytes() : "");
        writeBytes(techPref, key.file == prefFileT::TechPref ? text.bytes() : "");
        take();
        // value() returns any key as an integer, which lets one table cover flags and integers
        // alike.
        EXPECT_EQ(config.value(c.key), c.read) << key.name << "=" << c.stored;
    }
}

// Each refused call must leave both files empty and the alignment at the fixture's default of 7.
// The two calls at the end show that the limit itself (Throttle 100) is accepted and that a focus
// key can be written once the focus window has been read.
TEST_F(ClientConfigTest, SettersRefuseWhatCannotBeStored) {
    // Nothing taken yet.
    EXPECT_FALSE(config.setFlag(Key::UseTessary, true));
    config.readClientConfiguration(client, tallNarrowWindow);
    // A focus key needs the focus window too.
    EXPECT_FALSE(config.setFlag(Key::ActivateLinking, false));
    config.readFocusConfiguration(focus);

    // 15 is one past the highest alignment; 14 reads back as itself in the range test above.
    // Throttle's upper limit is 100, and methods start at 1.
    EXPECT_FALSE(config.setInteger(Key::StationAlignment, 15));
    EXPECT_FALSE(config.setInteger(Key::NbStationLines, -1));
    EXPECT_FALSE(config.setInteger(Key::Throttle, 101));
    EXPECT_FALSE(config.setInteger(Key::SendOneByOneMethod, 0));
    EXPECT_FALSE(config.setInteger(Key::UseTessary, 1));  // a Boolean key
    EXPECT_FALSE(config.setFlag(Key::Throttle, true));     // an integer key
    EXPECT_FALSE(config.setFlag(Key::Glossary, true));     // a path
    EXPECT_EQ(readBytes(userPref), "");
    EXPECT_EQ(readBytes(techPref), "");
    EXPECT_EQ(config.stationAlignment(), 7);

    EXPECT_TRUE(config.setInteger(Key::Throttle, 100));
    EXPECT_TRUE(config.setFlag(Key::ActivateLinking, false));
}

// A client without an executable name gets no section, so the stored "[::Doc{1}]" is ignored on
// reading and left byte for byte. SmartPaste is filed under the focus program alone, in TechPref,
// so its setter still succeeds without touching UserPref.
TEST_F(ClientConfigTest, ProgramOfUnknownExecutableStoresNothing) {
    writeBytes(userPref, "[::Doc{1}]\r\nEnableDocking=N\r\n");
    client.executableName.clear();
    client.executablePath.clear();
    take();
    EXPECT_TRUE(config.enableDocking());  // its default, not the nameless section
    EXPECT_FALSE(config.setFlag(Key::UseTessary, true));
    // EnableSpacing's section names the client program too, so it is refused like UseTessary.
    EXPECT_FALSE(config.setFlag(Key::EnableSpacing, false));
    EXPECT_TRUE(config.setFlag(Key::SmartPaste, true));  // filed under the focus program alone
    EXPECT_EQ(readBytes(userPref), "[::Doc{1}]\r\nEnableDocking=N\r\n");
}

// UseTessary lives in the program section shared by all its window classes; EnableDocking lives in
// program::class, so the Palette window reads its default (true for alignment 7 on a tall, narrow
// window) while Doc[1] keeps its stored N.
TEST_F(ClientConfigTest, WindowsOfOneProgramShareUseTessaryButNotDocking) {
    const windowIdentityT second = makeIdentity(21, "Writer.exe", "Palette");
    take();
    ASSERT_TRUE(config.setFlag(Key::UseTessary, true));
    ASSERT_TRUE(config.setFlag(Key::EnableDocking, false));

    config.readClientConfiguration(second, tallNarrowWindow);
    EXPECT_TRUE(config.useTessary());
    EXPECT_TRUE(config.enableDocking());

    config.readClientConfiguration(client, tallNarrowWindow);
    EXPECT_FALSE(config.enableDocking());
}

// EnableSpacing is filed under client and focus program and class together, ActivateLinking under
// the focus program alone, so switching to another field of Helper.exe separates the two.
TEST_F(ClientConfigTest, SpacingOffInOneFieldStaysOnInTheOthers) {
    const windowIdentityT otherField = makeIdentity(13, "Helper.exe", "SearchBox");
    take();
    ASSERT_TRUE(config.setFlag(Key::EnableSpacing, false));
    ASSERT_TRUE(config.setFlag(Key::ActivateLinking, false));

    config.readFocusConfiguration(otherField);
    EXPECT_TRUE(config.enableSpacing());
    EXPECT_FALSE(config.activateLinking());  // filed per focus program

    config.readFocusConfiguration(focus);
    EXPECT_FALSE(config.enableSpacing());
}

// Class names that start with "Afx" in any case are recorded as "afx", so both windows of
// Legacy.exe map to "Legacy.exe::afx". Only the client is read here, which is enough for a client
// key.
TEST_F(ClientConfigTest, AfxClassesShareOneSection) {
    windowIdentityT mfc = makeIdentity(31, "Legacy.exe", recordedClassName("Afx:00400000:8:00010003"));
    config.readClientConfiguration(mfc, tallNarrowWindow);
    ASSERT_TRUE(config.setFlag(Key::EnableDocking, false));
    EXPECT_TRUE(iniTextT(readBytes(userPref)).hasKey("Legacy.exe::afx", "EnableDocking"));

    mfc.className = recordedClassName("AfxFrameOrView140");
    config.readClientConfiguration(mfc, tallNarrowWindow);
    EXPECT_FALSE(config.enableDocking());
}

// TabCommandId goes to TechPref under program::class; the raw brackets of "Doc[1]" must appear
// nowhere, as they would end the section header early.
TEST_F(ClientConfigTest, BracketsInClassNamesBecomeBraces) {
    take();
    ASSERT_TRUE(config.setInteger(Key::TabCommandId, 42));
    EXPECT_NE(readBytes(techPref).find("[Writer.exe::Doc{1}]"), std::string::npos);
    EXPECT_EQ(readBytes(techPref).find("Doc[1]"), std::string::npos);
}

// The dockingDefaultT fields, as used here, mark a popup (which never docks) and whether
// horizontal and vertical alignments dock; alignment 2 is horizontal, so the result follows the
// second field unless the first is set.
TEST_F(ClientConfigTest, DockingDefaultFollowsTheAlignmentRead) {
    writeBytes(userPref, "[Writer.exe]\r\nStationAlignment=2\r\n");
    config.readClientConfiguration(client, tallNarrowWindow);
    EXPECT_FALSE(config.enableDocking());  // bottom: the window is too narrow
    config.readClientConfiguration(client, dockingDefaultT{false, true, false});
    EXPECT_TRUE(config.enableDocking());
    config.readClientConfiguration(client, dockingDefaultT{true, true, true});
    EXPECT_FALSE(config.enableDocking());  // a popup window

    // The stored 99 is out of range, so the default 7 is used, and the docking default follows
    // that corrected vertical alignment rather than the stored number.
    writeBytes(userPref, "[Writer.exe]\r\nStationAlignment=99\r\n");  // reads [Default Client Config]: 7, vertical
    config.readClientConfiguration(client, tallNarrowWindow);
    EXPECT_EQ(config.stationAlignment(), 7);
    EXPECT_TRUE(config.enableDocking());
}

// The fixture's defaults lambda returns the current member on each reading, so changing it between
// two readings changes what unstored keys read as.
TEST_F(ClientConfigTest, DefaultsAreTheCurrentDefaultClientConfig) {
    take();
    EXPECT_EQ(config.stationValues(), distinctDefaults());
    defaults.nbStationLines = 12;  // the defaults dialog changed it
    take();
    EXPECT_EQ(config.nbStationLines(), 12);

    writeBytes(userPref,
               "[Writer.exe]\r\nUseTessary=Y\r\nStationAlignment=13\r\nNbStationLines=2\r\nStationTableOrder=5\r\n"
               "WordTableVisibility=1\r\nPhraseTableVisibility=2\r\nNbPhraseTableLines=0\r\n");
    // For the visibility keys "1" reads as visible and "2" as hidden, which is why
    // phraseTableVisible turns false although the default is true.
    take();
    clientConfigValuesT expected = defaults;
    expected.useTessary = true;
    expected.stationAlignment = 13;
    expected.nbStationLines = 2;
    expected.stationTableOrder = 5;
    expected.wordTableVisible = true;
    expected.phraseTableVisible = false;
    expected.nbPhraseTableLines = 0;
    EXPECT_EQ(config.stationValues(), expected);
}

// Once cleared, the getters give fixed values rather than the fixture's defaults: docking reads
// false here although the default for this window is true.
TEST_F(ClientConfigTest, ClearedClientIsNotWorkedWith) {
    writeBytes(userPref, "[Writer.exe]\r\nUseTessary=Y\r\n[Writer.exe::Doc{1}]\r\nEnableDocking=Y\r\n");
    take();
    ASSERT_TRUE(config.useTessary());
    config.clearClient();
    config.clearFocus();
    EXPECT_FALSE(config.hasClient());
    EXPECT_FALSE(config.useTessary());
    EXPECT_FALSE(config.enableDocking());
    EXPECT_TRUE(config.activateLinking());
    EXPECT_EQ(config.copyPasteLevel(), 64);
    EXPECT_EQ(config.sendOneByOneMethod(), 1);
    EXPECT_FALSE(config.setFlag(Key::UseTessary, false));
}

// Only some setters call the listener: station layout and position keys announce Client, typing
// keys announce Focus, and the four with an empty list announce nothing. Each case also checks
// that the value reads back.
TEST_F(ClientConfigTest, SettersOfShownKeysAnnounceTheChange) {
    std::vector<clientPartT> announced;
    config.setChangeListener([&](clientPartT part) { announced.push_back(part); });
    take();
    const struct {
        Key key;
        int value;
        std::vector<clientPartT> expected;
    } cases[] = {
        {Key::UseTessary, 1, {clientPartT::Client}},
        {Key::StationAlignment, 3, {clientPartT::Client}},
        {Key::EnableDocking, 0, {clientPartT::Client}},
        {Key::NbWordTableLines, 5, {clientPartT::Client}},
        {Key::TessaryY, 40, {clientPartT::Client}},
        {Key::PositionTessaryManually, 1, {}},
        {Key::StationTableOrder, 2, {}},
        {Key::GlossaryTableVisibility, 0, {}},
        {Key::CopySelectionMethod, 2, {}},
        {Key::EnableCaps, 0, {clientPartT::Focus}},
        {Key::Throttle, 20, {clientPartT::Focus}},
        {Key::BypassOtherHooks, 1, {clientPartT::Focus}},
    };
    for (const auto& c : cases) {
        announced.clear();
        const bool integer = clientKeyDef(c.key).type == keyTypeT::Integer;
        // Flag keys take the table's integer as true when nonzero, so one column serves both
        // setter kinds.
        ASSERT_TRUE(integer ? config.setInteger(c.key, c.value) : config.setFlag(c.key, c.value != 0));
        EXPECT_EQ(announced, c.expected) << clientKeyDef(c.key).name;
        EXPECT_EQ(config.value(c.key), c.value) << clientKeyDef(c.key).name;
    }
}

// A folder in place of the file makes the save fail: the setter returns false, a message reaches
// the sink, and the new value still reads back for the rest of the run. The sink and the save
// reports are set through free functions, so they are cleared before the test ends.
TEST_F(ClientConfigTest, FailedSaveIsReportedAndKeptForThisRun) {
    std::vector<std::string> messages;
    setConfigMessageSink([&](messageIconT, const std::string&, const std::string& text) { messages.push_back(text); });
    take();
    testing::fs::remove(userPref);
    testing::fs::create_directory(userPref);  // a folder where the file should be: cannot be replaced
    EXPECT_FALSE(config.setFlag(Key::UseTessary, true));
    EXPECT_TRUE(config.useTessary());
    EXPECT_FALSE(messages.empty());
    setConfigMessageSink({});
    resetIniSaveReports();
}

// Creates two empty glossary files in the user folder and keeps their normalized paths, which is
// the form glossary() returns.
class CurrentGlossaryTest : public testing::clientConfigFixture {
protected:
    CurrentGlossaryTest() {
        writeBytes(folder / "Glossary/English.xglo", "");
        writeBytes(folder / "Glossary/Medical.xglo", "");
        english = normalizePath(folder / "Glossary/English.xglo");
        medical = normalizePath(folder / "Glossary/Medical.xglo");
    }
    std::string english;
    std::string medical;
};

// The glossary is stored under the focus program's section as a path relative to the user folder
// and read back as a full normalized path; another program has none.
TEST_F(CurrentGlossaryTest, RememberedPerFocusProgramRelativeToTheUserFolder) {
    take();
    ASSERT_TRUE(config.setGlossary(medical));
    EXPECT_EQ(config.glossary(), medical);
    EXPECT_EQ(iniTextT(readBytes(userPref)).read("Helper.exe", "Glossary"), "Glossary/Medical.xglo");

    const windowIdentityT otherProgram = makeIdentity(40, "Mail.exe", "Field");
    config.readFocusConfiguration(otherProgram);
    EXPECT_EQ(config.glossary(), "");

    // Another field of the same program has the same glossary.
    config.readFocusConfiguration(makeIdentity(41, "Helper.exe", "Other"));
    EXPECT_EQ(config.glossary(), medical);
}

// The stored path with ".." normalizes to the Medical file. focusGlossaryIndex gives the position
// of the current glossary in the list after normalizing each entry, so the "./" spelling matches
// at 0, and gives nullopt when the list is empty, lacks it, or no glossary is stored.
TEST_F(CurrentGlossaryTest, BecomesCurrentOnlyWhenInTheActiveList) {
    writeBytes(userPref, "[Helper.exe]\r\nGlossary=Glossary/../Glossary/Medical.xglo\r\n");
    take();
    EXPECT_EQ(config.glossary(), medical);
    EXPECT_EQ(config.focusGlossaryIndex({english, medical}), 1u);
    EXPECT_EQ(config.focusGlossaryIndex({folder / "Glossary/./Medical.xglo"}), 0u);
    EXPECT_EQ(config.focusGlossaryIndex({english}), std::nullopt);
    EXPECT_EQ(config.focusGlossaryIndex({}), std::nullopt);
    // Paths are told apart by case: two different files on this system.
    EXPECT_EQ(config.focusGlossaryIndex({folder / "Glossary/medical.xglo"}), std::nullopt);

    writeBytes(userPref, "");
    take();
    EXPECT_EQ(config.focusGlossaryIndex({english, medical}), std::nullopt);
}

// A slash, maxGlossaryPathLength letters and the extension exceed the limit, so the path is
// ignored on reading and refused on writing; an empty path is accepted and stored as an empty
// value.
TEST_F(CurrentGlossaryTest, PathTooLongForTheSharedContextIsNotUsed) {
    const std::string deep = "/" + std::string(maxGlossaryPathLength, 'd') + ".xglo";
    writeBytes(userPref, "[Helper.exe]\r\nGlossary=" + deep + "\r\n");
    take();
    EXPECT_EQ(config.glossary(), "");
    EXPECT_FALSE(config.setGlossary(deep));
    EXPECT_EQ(config.glossary(), "");

    ASSERT_TRUE(config.setGlossary(""));  // no current glossary
    EXPECT_EQ(iniTextT(readBytes(userPref)).read("Helper.exe", "Glossary"), "");
}

// disableOwnExecutable writes UseTessary=N only when no section for the name exists; "[Tessary]"
// matches "tessary" regardless of case, so the file stays byte for byte.
TEST_F(ClientConfigTest, OwnExecutableIsNotAClientUnlessTheUserSaysSo) {
    ASSERT_TRUE(config.disableOwnExecutable("tessary"));
    EXPECT_EQ(iniTextT(readBytes(userPref)).read("tessary", "UseTessary"), "N");

    writeBytes(userPref, "[Tessary]\r\nUseTessary=Y\r\n");
    ASSERT_TRUE(config.disableOwnExecutable("tessary"));
    EXPECT_EQ(readBytes(userPref), "[Tessary]\r\nUseTessary=Y\r\n");
}

// With the active configuration reset the file set is empty; once set, it holds the user
// preferences file, the technical preferences file and the user folder, in that order.
TEST(ClientConfigFilesTest, FromTheActiveConfiguration) {
    resetConfigForTests();
    EXPECT_EQ(clientConfigFilesFromActiveConfig(), clientConfigFilesT{});
    tessaryConfigT paths;
    paths.userFolder = "/home/u/TessaryWNP";
    paths.technicalPreferencesFile = "/home/u/TessaryWNP/TechPref.ini";
    paths.userPreferencesFile = "/home/u/TessaryWNP/Settings/UserPref.ini";
    setActiveConfig(paths);
    EXPECT_EQ(clientConfigFilesFromActiveConfig(),
              (clientConfigFilesT{paths.userPreferencesFile, paths.technicalPreferencesFile, paths.userFolder}));
    resetConfigForTests();
}

// Without preference files the process-wide configuration reads the options' default alignment and
// refuses every write.
TEST(ClientConfigFilesTest, NotSetUpReadsDefaultsAndWritesNothing) {
    resetClientConfigForTests();
    clientConfigT& config = currentClientConfig();
    config.readClientConfiguration(testing::makeIdentity(1, "gedit", "Gedit"), testing::tallNarrowWindow);
    EXPECT_EQ(config.stationAlignment(), options().defaultClientConfig.stationAlignment);
    EXPECT_FALSE(config.setFlag(Key::UseTessary, false));
    resetClientConfigForTests();
}

}  // namespace
}  // namespace tes
