/*
 * Tests turning start at login on and off by writing or removing a desktop autostart entry under a
 * temporary config home. They also cover how the program path and start arguments are quoted into
 * the Exec line, and how a failure is reported. The fixture points the program and config folders
 * into a temporary folder. It routes configuration messages into captions_, so each test can check
 * which messages appeared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/Autostart.h"
#include "settings/ConfigMessages.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.programFolder = tmp_ / "opt/tessary/bin";
        env_.configHome = tmp_ / "config";
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string&) {
            captions_.push_back(caption);
        });
    }
    // Removing the sink stops it from reaching into this fixture after the fixture is destroyed.
    void TearDown() override { setConfigMessageSink(nullptr); }

    // The entry lives in the autostart folder below configHome, which setStartAtLogin must create
    // on first use.
    std::string entry() const { return tmp_ / "config/autostart/com.halvorn.Tessary.desktop"; }

    tempFolderT tmp_;
    configEnvironmentT env_;
    std::vector<std::string> captions_;
};

TEST_F(AutostartTest, OnWritesTheEntryForTheRunningProgramAndOffRemovesIt) {
    EXPECT_FALSE(startsAtLogin(env_));
    ASSERT_TRUE(setStartAtLogin(true, env_));  // the autostart folder does not exist yet
    EXPECT_TRUE(startsAtLogin(env_));
    const std::string text = readBytes(entry());
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=Tessary\n"), std::string::npos);
    // The Exec line names the program file inside programFolder.
    EXPECT_NE(text.find("\nExec=" + (tmp_ / "opt/tessary/bin/tessary") + "\n"), std::string::npos);

    ASSERT_TRUE(setStartAtLogin(false, env_));
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(startsAtLogin(env_));
    EXPECT_TRUE(setStartAtLogin(false, env_));  // already off
    // Successful switching shows no message.
    EXPECT_TRUE(captions_.empty());
}

TEST_F(AutostartTest, AnEntrySwitchedOffByTheDesktopDoesNotCount) {
    // An entry that the desktop itself has switched off, through either of these keys, reads as
    // off even though the file exists.
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        writeBytes(entry(), std::string("[Desktop Entry]\nType=Application\nExec=tessary\n") + off + "\n");
        EXPECT_FALSE(startsAtLogin(env_)) << off;
    }
}

// A path with a space is wrapped in double quotes. Inside the quotes, $, backslash and double
// quote each gain a backslash. A % is doubled whether quoted or not.
TEST_F(AutostartTest, ThePathIsQuotedForTheExecKey) {
    const struct {
        std::string path;
        std::string exec;
    } cases[] = {
        {"/usr/bin/tessary", "Exec=/usr/bin/tessary\n"},
        {"/home/a b/tessary", "Exec=\"/home/a b/tessary\"\n"},
        {"/x/$HOME\\\"q/tessary", "Exec=\"/x/\\$HOME\\\\\\\"q/tessary\"\n"},
        {"/x/100%/tessary", "Exec=/x/100%%/tessary\n"},
    };
    for (const auto& c : cases) EXPECT_NE(autostartEntryText(c.path).find(c.exec), std::string::npos) << c.path;
}

TEST_F(AutostartTest, TheEntryStartsTheProgramWithTheFoldersOfThisStart) {
    const std::string user = tmp_ / "my user";
    const tessaryConfigT config = computeConfig({user, "", tmp_ / "other.ini", true}, env_);
    // The arguments come from the computed configuration, so the relative "my user" comes out as
    // the absolute folder.
    const std::vector<std::string> arguments = startArguments({"my user", "", "other.ini", true}, config);
    EXPECT_EQ(arguments, (std::vector<std::string>{"/user=" + user, "/ini=" + (tmp_ / "other.ini"), "/admin"}));
    ASSERT_TRUE(setStartAtLogin(true, env_, arguments));
    // Only the argument that contains a space is quoted in the Exec line.
    EXPECT_NE(readBytes(entry()).find("\nExec=" + (tmp_ / "opt/tessary/bin/tessary") + " \"/user=" + user + "\" /ini=" +
                                          (tmp_ / "other.ini") + " /admin\n"),
              std::string::npos)
        << readBytes(entry());
    // Defaults produce no arguments, so the entry runs the bare program.
    EXPECT_TRUE(startArguments({}, computeConfig({}, env_)).empty()) << "the default folders need no switch";
    const tessaryConfigT fromSettings = computeConfig({"", tmp_ / "s/Settings", "", false}, env_);
    EXPECT_EQ(startArguments({"", "s/Settings", "", false}, fromSettings),
              (std::vector<std::string>{"/settings=" + (tmp_ / "s/Settings")}));
}

TEST_F(AutostartTest, AFailureIsShown) {
    // A plain file where the autostart folder must go makes its creation fail.
    writeBytes(tmp_ / "config/autostart", "a file where the folder belongs");
    EXPECT_FALSE(setStartAtLogin(true, env_));
    // Exactly one message appears, with this caption.
    EXPECT_EQ(captions_, (std::vector<std::string>{"Start at Login"}));
}

}  // namespace
}  // namespace tes
