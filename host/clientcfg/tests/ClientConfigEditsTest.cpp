// The client configurator's Cancel: only the keys the dialog wrote go back to what they were.
#include <gtest/gtest.h>

#include <string>

#include "host/clientcfg/ClientConfigEdits.h"
#include "host/clientcfg/tests/ClientConfigFixture.h"
#include "settings/IniText.h"

namespace tes::testing {
namespace {

class ClientConfigEditsTest : public clientConfigFixture {
protected:
    std::optional<std::string> stored(const std::string& file, const std::string& section, const std::string& key) const {
        return loadIniText(file).read(section, key);
    }
};

TEST_F(ClientConfigEditsTest, CancelRestoresOnlyTheKeysTheDialogChanged) {
    writeBytes(userPref, "[Writer.exe]\r\nUseTessary=Y\r\nNbStationLines=4\r\n");
    take();
    clientConfigEditsT edits(config);
    // The dialog: a key that was there (changed twice), one that was not, one in the other file.
    ASSERT_TRUE(edits.setFlag(clientKeyIdT::UseTessary, false));
    ASSERT_TRUE(edits.setFlag(clientKeyIdT::UseTessary, true));
    ASSERT_TRUE(edits.setFlag(clientKeyIdT::UseTessary, false));
    ASSERT_TRUE(edits.setInteger(clientKeyIdT::StationAlignment, 9));
    ASSERT_TRUE(edits.setInteger(clientKeyIdT::PasteMethod, 2));
    // Meanwhile the rest of the program: the user resized the station, made a glossary current.
    ASSERT_TRUE(config.setInteger(clientKeyIdT::NbStationLines, 8));
    ASSERT_TRUE(config.setInteger(clientKeyIdT::TessaryX, 120));

    ASSERT_TRUE(edits.restore());
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(stored(userPref, "Writer.exe", "UseTessary"), "Y");
    EXPECT_EQ(stored(userPref, "Writer.exe", "StationAlignment"), std::nullopt);
    EXPECT_EQ(stored(techPref, "Helper.exe::Field", "PasteMethod"), std::nullopt);
    EXPECT_EQ(stored(userPref, "Writer.exe", "NbStationLines"), "8");
    EXPECT_EQ(stored(userPref, "Writer.exe", "TessaryX"), "120");
    // Read again, the client has its old values back and keeps the others'.
    take();
    EXPECT_TRUE(config.useTessary());
    EXPECT_EQ(config.stationAlignment(), defaults.stationAlignment);
    EXPECT_EQ(config.nbStationLines(), 8);
}

TEST_F(ClientConfigEditsTest, AKeyKeepsItsSectionWhenTheClientChangesWhileTheDialogIsOpen) {
    writeBytes(userPref, "[Writer.exe]\r\nStationAlignment=3\r\n[Other.exe]\r\nStationAlignment=4\r\n");
    take();
    clientConfigEditsT edits(config);
    ASSERT_TRUE(edits.setInteger(clientKeyIdT::StationAlignment, 9));
    client = makeIdentity(21, "Other.exe", "Main");
    take();
    ASSERT_TRUE(edits.setInteger(clientKeyIdT::StationAlignment, 10));
    ASSERT_TRUE(edits.restore());
    EXPECT_EQ(stored(userPref, "Writer.exe", "StationAlignment"), "3");
    EXPECT_EQ(stored(userPref, "Other.exe", "StationAlignment"), "4");
}

TEST_F(ClientConfigEditsTest, NothingChangedRestoresNothingAndTheBackupsAreByteCopies) {
    const std::string text = "; the user's comment\r\n[Writer.exe]\r\nUseTessary=Y\r\n";
    writeBytes(userPref, text);
    take();
    clientConfigEditsT edits(config);
    writeBytes(userPref, text + "[Late.exe]\r\nUseTessary=N\r\n");  // another writer
    ASSERT_TRUE(edits.restore());
    EXPECT_EQ(readBytes(userPref), text + "[Late.exe]\r\nUseTessary=N\r\n");

    backUpPreferenceFiles(config.files());
    EXPECT_EQ(readBytes(folder / "Settings/UserPref.old"), readBytes(userPref));
    EXPECT_EQ(readBytes(folder / "TechPref.old"), readBytes(techPref));
}

}  // namespace
}  // namespace tes::testing
