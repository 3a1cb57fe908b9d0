// The headless host with the client tracking: the shared client context follows the client, the
// client's end and another client in front are noticed, and the program's windows hear of new
// suggestion lists and of the active glossaries.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Text.h"
#include "glossary/PairDef.h"
#include "host/core/tests/HostTestSupport.h"
#include "host/core/HostWindows.h"
#include "host/core/SimHost.h"

namespace tes::host {
namespace {

using namespace std::chrono_literals;

// Counts the two notifications the core sends to the program's windows, so a test can check that
// they were sent at least a given number of times; every other HostWindows member keeps its base
// behaviour.
class CountingWindows final : public HostWindows {
public:
    int suggestionUpdates = 0;
    int glossaryChanges = 0;
    void suggestionsUpdated() override { ++suggestionUpdates; }
    void activeGlossariesChanged() override { ++glossaryChanges; }
};

// After start, the shared context is open and names the simulated client's top window and process,
// just as the tracking does. Once that process has ended and the simulated clock has moved on 2 s,
// both report kNoWindow.
TEST(HostTrackingTest, TheSharedContextNamesTheClientUntilItsProcessEnds) {
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    const tracking::SharedClientContext& context = host.core().clientContext();
    ASSERT_TRUE(context.isOpen());
    EXPECT_EQ(context.clientWindow(), host.client().top);
    EXPECT_EQ(context.clientProcess(), host.client().process);
    EXPECT_EQ(host.core().tracking().clientWindow(), host.client().top);

    host.desktop().endProcess(host.client().process);
    host.desktop().advance(2s);
    EXPECT_EQ(context.clientWindow(), platform::kNoWindow);
    EXPECT_EQ(host.core().tracking().clientWindow(), platform::kNoWindow);
}

// Making the next shared-memory creation fail makes start return false and show a startup message
// box; rfind with position 0 checks that the text starts with the given prefix.
TEST(HostTrackingTest, ASharedContextThatCannotBeOpenedStopsTheStart) {
    SimHost host{simHostOptionsT{}};
    host.desktop().sharedObjects().failNextSharedMemory(true);
    std::string error;
    EXPECT_FALSE(host.start(error));
    ASSERT_FALSE(host.boxes().shown().empty());
    EXPECT_EQ(host.boxes().shown().front().caption, "Tessary Startup");
    EXPECT_EQ(host.boxes().shown().front().text.rfind("Tessary initialization failed: (1)", 0), 0u)
        << host.boxes().shown().front().text;
}

// "th" is typed, another text client is brought to the front, and then the first client is
// activated again. If the "th" were still remembered, typing "x]" would complete a short form and
// put "thanks" into the client, so the text must not contain it.
TEST(HostTrackingTest, AnotherClientInFrontForgetsWhatWasTyped) {
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.type("th", {}, error)) << error;

    const platform::sim::SimClient other = host.desktop().createTextClient("/usr/bin/kate", "Kate");
    host.desktop().activate(other.edit);
    // settle lets the host handle the activation before the tracked client window is compared.
    host.settle();
    EXPECT_EQ(host.core().tracking().clientWindow(), other.top);
    host.desktop().activate(host.client().edit);
    host.settle();
    EXPECT_EQ(host.core().tracking().clientWindow(), host.client().top);

    // "x]" alone is no short form: the "th" before the other client came to the front is forgotten.
    ASSERT_TRUE(host.type("x]", {}, error)) << error;
    EXPECT_EQ(host.clientText().find("thanks"), std::string::npos) << host.clientText();
}

// A panel or dock taking the focus (a click on it) is not the client: the client stays, and no
// settings are written for the panel's program.
TEST(HostTrackingTest, ADesktopPanelNeverBecomesTheClient) {
    // The panel's window has no caption and is flagged as part of the desktop shell; activating it
    // must leave the original client tracked.
    SimHost host{simHostOptionsT{}};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    platform::sim::SimDesktop& desk = host.desktop();
    const platform::ProcessId panelProcess = desk.createProcess("/usr/bin/somepanel");
    platform::sim::WindowSpec panel;
    panel.thread = desk.createThread(panelProcess);
    panel.className = "Somepanel";
    panel.hasCaption = false;
    panel.desktopShell = true;
    desk.activate(desk.createWindow(panel));
    host.settle();
    EXPECT_EQ(host.core().tracking().clientWindow(), host.client().top);
    for (const char* file : {"UserPref.ini", "TechPref.ini"}) {
        std::ifstream in(std::filesystem::path(host.userFolder()) / "Settings" / file);
        // The extra parentheses around the first iterator stop this line from being parsed as a
        // function declaration; the whole file is read into the string.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("somepanel"), std::string::npos) << file;
    }
}

// The counting windows are handed to the host through its options. Starting the host announces the
// active glossaries at least once, and typing the two keys of "th" must cause at least two
// suggestion-list updates.
TEST(HostTrackingTest, TheWindowsHearOfNewListsAndOfTheActiveGlossaries) {
    CountingWindows windows;
    simHostOptionsT options;
    options.windows = &windows;
    SimHost host{options};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    EXPECT_GE(windows.glossaryChanges, 1);
    const int before = windows.suggestionUpdates;
    ASSERT_TRUE(host.type("th", {}, error)) << error;
    EXPECT_GE(windows.suggestionUpdates, before + 2);  // one list update a key at least
    EXPECT_GT(host.core().suggestions().wordList().size(), 0);
}

TEST(HostTrackingTest, AChosenPhraseRowReplacesTheTypedWord) {
    testing::TestUserFolder folder;
    // Both entries start with "zq", so typing "zq" puts both into the phrase list and the row
    // number decides which one is used.
    const std::string file = folder.writeGlossary("Rows", {{"zqa", "zebra alpha"}, {"zqb", "zebra bravo"}});
    simHostOptionsT options;
    options.userFolder = folder.path().string();
    options.glossaries = {file};
    SimHost host{options};
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    ASSERT_TRUE(host.type("zq", {}, error)) << error;
    const engine::expansionListT& phrases = host.core().suggestions().phraseList();
    ASSERT_EQ(phrases.size(), 2) << host.listsText();
    // The second row's long form is copied into a string before expandRow runs, so the expected
    // text does not depend on the list after the expansion.
    const std::string second(phrases.list().entries.at(1).pair->longView());

    ASSERT_TRUE(host.core().expandRow(engine::suggestionTableT::Phrase, 1));
    host.settle();
    // The long form is program text and is converted to UTF-8 before it is compared with the
    // client's text. The typed "zq" must be gone, and row 7, which lies past the two entries, is
    // refused.
    EXPECT_EQ(host.clientText().rfind(toUtf8(second), 0), 0u) << host.clientText();
    EXPECT_EQ(host.clientText().find("zq"), std::string::npos) << host.clientText();
    EXPECT_FALSE(host.core().expandRow(engine::suggestionTableT::Phrase, 7));
}

}  // namespace
}  // namespace tes::host
