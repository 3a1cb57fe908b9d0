// The headless host on the simulated desktop: start-up on a user folder, the shipped glossary
// expanding, glossaries activated from files, the suggestion lists, and the message-box routine.
#include "host/core/SimHost.h"

#include <gtest/gtest.h>

#include "base/Text.h"
#include "settings/TesConfig.h"
#include "host/core/tests/HostTestSupport.h"

namespace tes::host {
namespace {

// "]" ends the short form; the expansion arrives with its automatic space, and type has already
// settled, so nothing is still producing.
TEST(HostCoreTest, TheShippedDataExpandsThx) {
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.core().glossaries().active.currentGlossary() != nullptr);
    ASSERT_TRUE(host.type("thx]", {}, error)) << error;
    EXPECT_EQ(host.clientText(), "thanks ");
    EXPECT_TRUE(host.boxes().shown().empty());
    EXPECT_FALSE(host.core().producer().isProducing());
}

// The copied settings exist while the host lives; the destructor removes the whole folder.
TEST(HostCoreTest, TheTemporaryUserFolderIsRemovedAtTheEnd) {
    std::string folder;
    {
        SimHost host{simHostOptionsT{}};
        std::string error;
        ASSERT_TRUE(host.start(error)) << error;
        folder = toUtf8(host.userFolder());
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "Settings" / "Tessary.ini"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// A folder without Settings makes the core's start fail with a message box, which the error case
// then records.
TEST(HostCoreTest, AFolderWithoutSettingsIsRefusedWithTheConfigurationMessage) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tes-host-empty-folder";
    std::filesystem::create_directories(empty);
    simHostOptionsT options;
    options.userFolder = empty.string();
    SimHost host{options};
    std::string error;
    EXPECT_FALSE(host.start(error));
    ASSERT_FALSE(host.boxes().shown().empty());
    EXPECT_EQ(host.boxes().shown().front().caption, "Invalid Configuration");
    std::filesystem::remove_all(empty);
}

// Both glossaries define zq; the expansion comes from the first one given, because it is the
// current glossary.
TEST(HostCoreTest, TheFirstGlossaryGivenBecomesCurrent) {
    testing::TestUserFolder folder;
    const std::string first = folder.writeGlossary("First", {{"zq", "zebra quagga"}});
    const std::string second = folder.writeGlossary("Second", {{"zq", "zulu quebec"}});
    simHostOptionsT options;
    options.userFolder = folder.path().string();
    options.glossaries = {first, second};
    SimHost host{options};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    EXPECT_EQ(host.core().glossaries().active.count(), 3);  // the shipped English one and these two
    ASSERT_TRUE(host.type("zq]", {}, error)) << error;
    EXPECT_EQ(host.clientText(), "zebra quagga ");
}

// start fails on the missing file before activating anything, and the error names that file.
TEST(HostCoreTest, AMissingGlossaryFileIsAnError) {
    simHostOptionsT options;
    options.glossaries = {"/nonexistent/None.xglo"};
    SimHost host{options};
    std::string error;
    EXPECT_FALSE(host.start(error));
    EXPECT_NE(error.find("None.xglo"), std::string::npos);
}

// afterKey runs once for each character typed. After the third one, thx is the highlighted first
// row.
TEST(HostCoreTest, TheListsShowTheHighlightedRow) {
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    std::vector<std::string> shown;
    ASSERT_TRUE(host.type("thx", [&](const std::string&) { shown.push_back(host.listsText()); }, error)) << error;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2].find("> 1  thx  thanks"), std::string::npos) << shown[2];
    EXPECT_NE(shown[0].find("words:"), std::string::npos);
}

// {Left} puts the caret between a and b before X is typed. {ActivateTessary} is neither a keyboard
// token nor a wait, so typing it fails with its name in the error.
TEST(HostCoreTest, KeyTokensAreTypedAsKeys) {
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.type("ab{Left}X{End}{Enter}c", {}, error)) << error;
    EXPECT_EQ(host.clientText(), "aXb\nC");  // capital after Enter: automatic capitalization
    EXPECT_FALSE(host.type("{ActivateTessary}", {}, error));
    EXPECT_NE(error.find("ActivateTessary"), std::string::npos);
}

// Whatever the layout lacks arrives through the Unicode fallback; the client's text is the same
// either way.
TEST(HostCoreTest, CharactersWithoutAKeyArriveAsUnicode) {
    simHostOptionsT options;
    options.layout = "us-intl";
    SimHost host{options};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.type(fromUtf8("é€Ω"), {}, error)) << error;
    EXPECT_EQ(host.clientText(), "é€Ω");
}

TEST(HostCoreTest, EveryMessageBoxEndsTheRunningProduction) {
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // Starts a production directly, with no key typed, so that only the message box can end it.
    host.core().producer().startProduction(0, "never");
    ASSERT_TRUE(host.core().producer().isProducing());
    host.core().messageBox().showMessage("Tessary", "something", MessageIcon::Warning);
    EXPECT_FALSE(host.core().producer().isProducing());
    host.settle();
    // Nothing from the ended production reaches the client.
    EXPECT_EQ(host.clientText(), "");
}

}  // namespace
}  // namespace tes::host
