/*
 * Drives the whole glossary side through tesGlossariesT on a temporary user folder. Each test
 * writes glossary files and settings text, then calls start(), the list methods or the handler. It
 * checks the list, the current glossary, the messages the scripted UI collected, the host
 * callbacks, the pool's reference counts and the settings text. The fixture wires the scripted UI
 * and a recording host into the glossaries. ShippedDataTest builds its fixture with true and
 * expects the starter glossary and every special glossary to be present.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "glossary/pool/TesGlossaries.h"
#include "glossary/pool/tests/PoolTestUtil.h"
#include "settings/IniText.h"
#include "settings/SettingsLists.h"

namespace tes {
namespace {

using namespace tes::testing;

// Receives the host callbacks and records each one. It keeps the client glossary names it is given
// (one test sees an empty name), the number of current-glossary changes, and the display names of
// glossaries about to close.
class recordingHost : public glossaryHandlerHostT {
public:
    std::vector<std::string> clientGlossaries;
    std::vector<std::string> closing;
    int refreshes = 0;
    void recordClientGlossary(const std::string& fileName) override { clientGlossaries.push_back(fileName); }
    void currentGlossaryChanged() override { ++refreshes; }
    void glossaryClosing(const glossaryT& glossary) override { closing.push_back(glossary.displayName()); }
};

class ActiveListTest : public userFolderFixture {
protected:
    // The glossaries get the scripted UI and the recording host, and the trace is left null.
    ActiveListTest() : glossaries(settings(), &ui, nullptr, &host) {}

    void setSettings(const std::string& text) { writeFile(config.mainSettingsFile, text); }
    std::string read(const std::string& section, const std::string& key) const {
        const iniTextT ini(settingsText());
        const auto value = ini.read(section, key);
        return value ? std::string(*value) : std::string("<none>");
    }
    // Names are taken from the stored paths, not from the glossaries; Glossary/a.xglo gives "A",
    // as the expectations show.
    std::vector<std::string> listNames() const {
        std::vector<std::string> out;
        for (const auto& entry : glossaries.active) out.push_back(glossaryDisplayName(entry.path));
        return out;
    }
    std::string currentName() const {
        const glossaryT* g = glossaries.active.currentGlossary();
        return g != nullptr ? g->displayName() : std::string("<none>");
    }

    // ui and host are declared before glossaries, so both exist when it is constructed and are
    // destroyed only after its destructor has stopped it.
    scriptedUi ui;
    recordingHost host;
    tesGlossariesT glossaries;
    // These aliases are bound after glossaries is built, because they are declared after it.
    activeGlossaryListT& active = glossaries.active;
    glossaryHandlerT& handler = glossaries.handler;
};

// ---------------------------------------------------------------- loading and saving

TEST_F(ActiveListTest, LoadDropsAMissingFileWithItsMessage) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeWnp("b.xglo", {{"b", "banana"}});
    // The Glossary folder exists because a and b were written into it. gone.xglo therefore counts
    // as removed, not temporarily missing, and is dropped with the pool's error.
    setSettings(
        "[Active Glossaries]\r\nCurrent=Glossary/b.xglo\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/gone.xglo\r\n"
        "Glossary2=Glossary/b.xglo\r\n");
    glossaries.start();

    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "B"}));
    // B was Glossary2, but it is index 1 once gone.xglo is dropped. Current names it by path, so
    // it is still found.
    EXPECT_EQ(currentName(), "B");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "error");
    EXPECT_EQ(ui.shown[0].caption, "Attempt to Open Glossary Fails");
    EXPECT_EQ(ui.shown[0].text, "Cannot find file: " + glossary("gone.xglo"));
    // Saved back at once: the missing file has left the settings.
    EXPECT_EQ(settingsText(),
              "[Active Glossaries]\r\nCurrent=Glossary/b.xglo\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/b.xglo\r\n");
    // start() showed the start-up window first and hid it again at the end.
    EXPECT_EQ(ui.startupTexts.front(), "Starting Tessary Pro...");
    EXPECT_FALSE(ui.startupVisible);
}

TEST_F(ActiveListTest, AGlossaryGoneWithItsFolderStaysListedMarkedMissingAndIsToldOnce) {
    // An unmounted drive: the file and its folder are gone for now.
    writeWnp("a.xglo", {{"a", "apple"}});
    // Neither the drive folder nor its subfolder is created, so both the file and its folder are
    // absent.
    const std::string away = user + "/drive/Glossaries/away.xglo";
    const std::string stored = "drive/Glossaries/away.xglo";  // inside the user folder: relative
    setSettings("[Active Glossaries]\r\nCurrent=Glossary/a.xglo\r\nGlossary0=" + stored +
                "\r\nGlossary1=Glossary/a.xglo\r\n");
    glossaries.start();
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "warning");
    EXPECT_EQ(ui.shown[0].caption, "Glossaries Not Found");
    // The message lists the path resolved against the user folder, indented under its heading.
    EXPECT_NE(ui.shown[0].text.find("\r\n        " + away + "\r\n"), std::string::npos);
    // Loaded files are written first and missing ones after them, each with a Missing<n>=Y mark.
    // away.xglo was Glossary0 in the settings but is saved as Glossary1.
    EXPECT_EQ(settingsText(), "[Active Glossaries]\r\nCurrent=Glossary/a.xglo\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=" +
                                  stored + "\r\nMissing1=Y\r\n");

    // Still away at the next start: kept, and not told again. A switch of glossary keeps it too.
    glossaries.stop();
    ui.shown.clear();
    // The saved mark puts the file in setting.missing, so it is not newly missing and no message
    // is shown.
    glossaries.start();
    EXPECT_TRUE(ui.shown.empty());
    writeWnp("b.xglo", {{"b", "banana"}});
    // Opening b saves the list. a and b are items 0 and 1, so the missing file moves to index 2
    // and keeps its mark.
    ASSERT_TRUE(handler.openGlossary(glossary("b.xglo")));
    EXPECT_EQ(read("Active Glossaries", "Glossary2"), stored);
    EXPECT_EQ(read("Active Glossaries", "Missing2"), "Y");

    // The drive is back: the glossary opens again and loses its mark.
    glossaries.stop();
    fs::create_directories(user + "/drive/Glossaries");
    writeFile(away, xgloEntries("W_N_P_GLOSSARY_TYPE", {{"w", "walnut"}}));
    // With the folder and file now present, the file loads and is appended after the items already
    // listed. insert clears its missing mark.
    glossaries.start();
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "B", "Away"}));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(read("Active Glossaries", "Missing2"), "<none>");
}

TEST_F(ActiveListTest, CurrentFallsBackToTheFirstAndAnEmptySectionGivesAnEmptyList) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeWnp("b.xglo", {{"b", "banana"}});
    struct caseT {
        std::string settings;
        std::vector<std::string> names;
        int current;
    };
    // Worked cases follow. With no section, or a section holding only Current, there are no items
    // and current is -1. A Current that names a file not in the list falls back to index 0. The
    // last case reads Glossary0 and Glossary1, both b, and stops before Glossary3, which gives the
    // single item B.
    const std::vector<caseT> cases = {
        {"", {}, -1},
        {"[Active Glossaries]\r\nCurrent=Glossary/a.xglo\r\n", {}, -1},
        {"[Active Glossaries]\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/b.xglo\r\n", {"A", "B"}, 0},
        {"[Active Glossaries]\r\nCurrent=Glossary/other.xglo\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/b.xglo\r\n",
         {"A", "B"}, 0},
        {"[Active Glossaries]\r\nCurrent=Glossary/b.xglo\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/b.xglo\r\n",
         {"A", "B"}, 1},
        // Reading stops at the first gap; a file listed twice is one item.
        {"[Active Glossaries]\r\nGlossary0=Glossary/b.xglo\r\nGlossary1=Glossary/b.xglo\r\nGlossary3=Glossary/a.xglo\r\n",
         {"B"}, 0},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.settings);
        setSettings(c.settings);
        // Each case is loaded over the one before it; loadFromSettings first closes what the
        // previous case opened.
        active.loadFromSettings();
        EXPECT_EQ(listNames(), c.names);
        EXPECT_EQ(active.currentIndex(), c.current);
    }
    active.closeAll();
    // Every load released what the load before it had taken, so closing the last list leaves the
    // pool empty.
    EXPECT_EQ(glossaries.pool.count(), 0);
}

TEST_F(ActiveListTest, TheListAndItsCurrentGlossaryComeBackFromTheSettings) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeWnp("b.xglo", {{"b", "banana"}});
    // This file is inside the user folder but outside its Glossary folder, so it is stored
    // relative to the user folder as its bare name.
    const std::string outside = user + "/elsewhere.xglo";
    writeFile(outside, xgloEntries("W_N_P_GLOSSARY_TYPE", {{"e", "else"}}));
    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    ASSERT_TRUE(handler.openGlossary(outside));
    ASSERT_TRUE(handler.openGlossary(glossary("b.xglo")));
    // makeCurrent saves at once, so the settings can be read right after it.
    ASSERT_TRUE(handler.makeCurrent(1));
    EXPECT_EQ(read("Active Glossaries", "Current"), "elsewhere.xglo");
    EXPECT_EQ(read("Active Glossaries", "Glossary0"), "Glossary/a.xglo");
    EXPECT_EQ(read("Active Glossaries", "Glossary2"), "Glossary/b.xglo");

    // A second, independent set of glossaries with its own pool and no host reads the same
    // settings file, as the next run would.
    tesGlossariesT next(settings(), &ui);
    next.start();
    EXPECT_EQ(next.active.files(), active.files());
    EXPECT_EQ(next.active.currentIndex(), 1);
    EXPECT_EQ(next.active.currentGlossary()->fileName, outside);
}

// ---------------------------------------------------------------- only words and phrases

TEST_F(ActiveListTest, GlossariesOfOtherTypesAreRefusedWithTheirMessage) {
    struct caseT {
        const char* type;
        std::vector<std::string> body;
        std::string text;
    };
    const std::string entries = "<entries>";
    const std::string end = "</entries>";
    // Builds the expected text the same way shellRefusal does, so a change on either side shows up
    // here.
    const auto shell = [](const std::string& kind, const std::string& shellName) {
        return "A " + kind +
               " glossary cannot be opened in the active glossary list.\r\n\r\nTo activate it, you need to include it "
               "in the " +
               shellName + " Glossary Shell.";
    };
    // MAP_GLOSSARY_TYPE is not among the shell types, so it gets the general refusal. BOILERPLATE
    // expects the snippet text, so the reader reports that name as the snippet type.
    const std::vector<caseT> cases = {
        {"HOTKEY_GLOSSARY_TYPE", {}, shell("hotkey", "Hotkey")},
        {"PICK_GLOSSARY_TYPE", {}, shell("pick", "Pick")},
        {"SHIELD_GLOSSARY_TYPE", {}, shell("shield", "Shield")},
        {"SINGLES_GLOSSARY_TYPE", {}, shell("singles", "Singles")},
        {"SNIPPET_GLOSSARY_TYPE", {}, shell("snippet", "Snippet")},
        {"TYPO_GLOSSARY_TYPE", {}, shell("typo", "Typo")},
        {"VARIABLE_GLOSSARY_TYPE", {}, shell("variable", "Variable")},
        {"BOILERPLATE_GLOSSARY_TYPE", {}, shell("snippet", "Snippet")},  // an older name of the snippet type
        {"MAP_GLOSSARY_TYPE", {}, "Only Varir i' Ravevur glossaries can be opened in the active glossary list."},
    };
    writeWnp("words.xglo", {{"w", "word"}});
    ASSERT_TRUE(handler.openGlossary(glossary("words.xglo")));
    // Opening words counted one current change. Resetting the count lets the end of the test check
    // that no refusal causes a change.
    host.refreshes = 0;
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.type);
        ui.shown.clear();
        const std::string file = writeGlossary(std::string(c.type) + ".xglo", xglo(c.type, {entries, end}));
        // Putting the file on the recent list first shows that a refusal through the handler takes
        // it off again.
        pushRecent(recentListT::ActiveGlossaries, file);

        EXPECT_EQ(active.append(file), insertResultT::Refused);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].kind, "warning");
        EXPECT_EQ(ui.shown[0].caption, "Cannot Open Glossary");
        EXPECT_EQ(ui.shown[0].text, c.text);
        // insert took a reference and released it again; with no other holder, the glossary left
        // the pool.
        EXPECT_FALSE(glossaries.pool.isOpen(file));  // released again

        // Through the user's command only the recent list changes.
        EXPECT_FALSE(handler.openGlossary(file));
        EXPECT_TRUE(readRecentList(recentListT::ActiveGlossaries).empty());
        EXPECT_EQ(listNames(), (std::vector<std::string>{"Words"}));
        EXPECT_EQ(currentName(), "Words");
    }
    EXPECT_EQ(read("Active Glossaries", "Current"), "Glossary/words.xglo");
    // No second item was ever saved.
    EXPECT_EQ(read("Active Glossaries", "Glossary1"), "<none>");
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(ActiveListTest, ARefusedSpecialGlossaryStaysOpenForItsOtherHolder) {
    // The special glossaries open #Typos.xglo at start and hold one reference to it.
    writeGlossary("#Typos.xglo", xgloEntries("TYPO_GLOSSARY_TYPE", {{"teh", "the"}}));
    glossaries.start();
    glossaryT* typos = glossaries.special.typos();
    ASSERT_NE(typos, nullptr);
    EXPECT_EQ(active.append(glossary("#Typos.xglo")), insertResultT::Refused);
    // insert took a second reference and gave it back. The count is 1 again, and the same object
    // stays in the pool for its special slot.
    EXPECT_EQ(typos->refCount, 1);
    EXPECT_EQ(glossaries.pool.find(glossary("#Typos.xglo")), typos);
    EXPECT_EQ(active.count(), 0);
}

TEST_F(ActiveListTest, SettingsNamingOtherTypesAreDroppedAtStart) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeGlossary("typos.xglo", xgloEntries("TYPO_GLOSSARY_TYPE", {{"teh", "the"}}));
    // Current names the typo glossary, which is refused. The first loaded item, a, becomes
    // current, and the save drops both lines that named the typo glossary.
    setSettings("[Active Glossaries]\r\nCurrent=Glossary/typos.xglo\r\nGlossary0=Glossary/typos.xglo\r\n"
                "Glossary1=Glossary/a.xglo\r\n");
    glossaries.start();
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(ui.captions(), (std::vector<std::string>{"Cannot Open Glossary"}));
    EXPECT_EQ(settingsText(), "[Active Glossaries]\r\nCurrent=Glossary/a.xglo\r\nGlossary0=Glossary/a.xglo\r\n");
}

// ---------------------------------------------------------------- the user's operations

TEST_F(ActiveListTest, OpeningAppendsOrReloadsAndMakesCurrent) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeWnp("b.xglo", {{"b", "banana"}});
    pushRecent(recentListT::ActiveGlossaries, glossary("a.xglo"));
    // a and z start on the recent list. Opening a takes it off; z stays until a failed open
    // removes it.
    pushRecent(recentListT::ActiveGlossaries, glossary("z.xglo"));

    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    ASSERT_TRUE(handler.openGlossary(glossary("b.xglo")));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(currentName(), "B");
    EXPECT_EQ(readRecentList(recentListT::ActiveGlossaries), (std::vector<std::string>{glossary("z.xglo")}));
    // The host is told each newly opened file in order, and each change of current glossary counts
    // once.
    EXPECT_EQ(host.clientGlossaries, (std::vector<std::string>{glossary("a.xglo"), glossary("b.xglo")}));
    EXPECT_EQ(host.refreshes, 2);

    // Opened again: reloaded and current, not listed twice.
    writeWnp("a.xglo", {{"a", "apple"}, {"aa", "again"}});
    // The same file under another spelling of its path is recognized as listed. It is reloaded and
    // made current, with no second item and no second reference.
    ASSERT_TRUE(handler.openGlossary(user + "/Glossary/./a.xglo"));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(currentName(), "A");
    EXPECT_EQ(entriesOf(*active.currentGlossary()), (std::vector<std::string>{"a=apple", "aa=again"}));
    EXPECT_EQ(active.currentGlossary()->refCount, 1);
    EXPECT_EQ(read("Active Glossaries", "Current"), "Glossary/a.xglo");

    // A file that does not load changes nothing but the recent list.
    host.refreshes = 0;
    EXPECT_FALSE(handler.openGlossary(glossary("z.xglo")));
    EXPECT_TRUE(readRecentList(recentListT::ActiveGlossaries).empty());
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(ActiveListTest, AFailedReloadOfTheCurrentGlossaryChangesNothing) {
    writeWnp("a.xglo", {{"a", "apple"}});
    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    host.refreshes = 0;
    // An unknown type makes this file fail to load.
    writeFile(glossary("a.xglo"), xglo("NO_SUCH_TYPE", {}));
    EXPECT_FALSE(handler.reloadCurrent());
    EXPECT_EQ(host.refreshes, 0);
    glossaryT* a = active.currentGlossary();
    // The failed reload keeps the old entries in memory and marks the glossary. The pool then
    // refuses to save over the file, which is left exactly as written.
    EXPECT_TRUE(a->loadFailed());
    EXPECT_EQ(entriesOf(*a), (std::vector<std::string>{"a=apple"}));
    EXPECT_FALSE(glossaries.pool.save(*a));
    EXPECT_EQ(readFile(glossary("a.xglo")), xglo("NO_SUCH_TYPE", {}));

    writeWnp("a.xglo", {{"b", "better"}});
    // A good file loads again, lifts the mark and counts one current change.
    EXPECT_TRUE(handler.reloadCurrent());
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(entriesOf(*a), (std::vector<std::string>{"b=better"}));
}

TEST_F(ActiveListTest, ReplacingAndClosingPushTheOldGlossaryOntoTheRecentList) {
    for (const char* name : {"a.xglo", "b.xglo", "c.xglo", "d.xglo"}) writeWnp(name, {{"x", name}});
    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    ASSERT_TRUE(handler.openGlossary(glossary("b.xglo")));
    ASSERT_TRUE(handler.openGlossary(glossary("c.xglo")));
    ASSERT_TRUE(handler.makeCurrent(1));

    // D takes B's place at index 1 and becomes current; B is closed and goes onto the recent list.
    ASSERT_TRUE(handler.replaceCurrent(glossary("d.xglo")));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_EQ(currentName(), "D");
    EXPECT_FALSE(glossaries.pool.isOpen(glossary("b.xglo")));
    EXPECT_EQ(readRecentList(recentListT::ActiveGlossaries), (std::vector<std::string>{glossary("b.xglo")}));

    // Closing the last item makes the new last one current; closing the only one leaves none.
    ASSERT_TRUE(handler.makeCurrent(2));
    host.clientGlossaries.clear();
    ASSERT_TRUE(handler.closeCurrent());
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(currentName(), "D");
    // Here the host is given an empty client glossary name.
    EXPECT_EQ(host.clientGlossaries, (std::vector<std::string>{""}));
    ASSERT_TRUE(handler.closeCurrent());
    ASSERT_TRUE(handler.closeCurrent());
    EXPECT_EQ(active.count(), 0);
    EXPECT_EQ(active.currentIndex(), -1);
    EXPECT_FALSE(handler.closeCurrent());
    // Newest first: a was closed last, and b was closed first by the replacement.
    EXPECT_EQ(readRecentList(recentListT::ActiveGlossaries),
              (std::vector<std::string>{glossary("a.xglo"), glossary("d.xglo"), glossary("c.xglo"), glossary("b.xglo")}));
    // The empty list is saved with neither Current nor any item.
    EXPECT_EQ(read("Active Glossaries", "Glossary0"), "<none>");
    EXPECT_EQ(read("Active Glossaries", "Current"), "<none>");
    EXPECT_EQ(glossaries.pool.count(), 0);
}

TEST_F(ActiveListTest, AReplacementThatFailsStillLeavesTheOldGlossaryClosedEverywhere) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeWnp("b.xglo", {{"b", "banana"}});
    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    ASSERT_TRUE(handler.openGlossary(glossary("b.xglo")));
    host.refreshes = 0;
    // B leaves the list even though missing.xglo cannot be opened. A becomes current, which counts
    // one change, and B goes onto the recent list.
    EXPECT_FALSE(handler.replaceCurrent(glossary("missing.xglo")));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(currentName(), "A");
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(read("Active Glossaries", "Current"), "Glossary/a.xglo");
    EXPECT_EQ(read("Active Glossaries", "Glossary0"), "Glossary/a.xglo");
    EXPECT_EQ(read("Active Glossaries", "Glossary1"), "<none>");
    EXPECT_EQ(readRecentList(recentListT::ActiveGlossaries), (std::vector<std::string>{glossary("b.xglo")}));
}

// ---------------------------------------------------------------- save as

TEST_F(ActiveListTest, SaveAsCopiesTheCurrentFileOverTheTargetAndPutsItInTheSamePlace) {
    for (const char* name : {"a.xglo", "b.xglo", "c.xglo"}) writeWnp(name, {{"x", name}});
    const std::string oldTarget = xgloEntries("W_N_P_GLOSSARY_TYPE", {{"old", "target"}});
    const std::string target = writeGlossary("copy.xglo", oldTarget);
    for (const char* name : {"a.xglo", "b.xglo", "c.xglo"}) ASSERT_TRUE(handler.openGlossary(glossary(name)));
    ASSERT_TRUE(handler.makeCurrent(1));
    host.clientGlossaries.clear();

    // The target copy.xglo already exists with other content and is not open.
    ASSERT_TRUE(handler.saveCurrentAs(target));
    EXPECT_EQ(readFile(target), readFile(glossary("b.xglo")));
    // The replaced file was backed up, with its snapshot, before the copy.
    EXPECT_EQ(readFile(glossary("copy.bak")), oldTarget);
    EXPECT_EQ(readFile(glossary("copy.~xglo")), oldTarget);
    // Copy takes B's place at index 1. It is opened from the copied bytes, so its entries are B's.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "Copy", "C"}));
    EXPECT_EQ(currentName(), "Copy");
    EXPECT_EQ(entriesOf(*active.currentGlossary()), (std::vector<std::string>{"x=b.xglo"}));
    EXPECT_FALSE(glossaries.pool.isOpen(glossary("b.xglo")));
    // The host is told that B is closing before it goes, and the new current file is reported as
    // the client glossary.
    EXPECT_EQ(host.closing, (std::vector<std::string>{"B"}));
    EXPECT_EQ(host.clientGlossaries, (std::vector<std::string>{target}));
    EXPECT_EQ(readRecentList(recentListT::ActiveGlossaries), (std::vector<std::string>{glossary("b.xglo")}));
    EXPECT_EQ(read("Active Glossaries", "Current"), "Glossary/copy.xglo");
    EXPECT_EQ(read("Active Glossaries", "Glossary1"), "Glossary/copy.xglo");

    // A new file needs no backup.
    ASSERT_TRUE(handler.saveCurrentAs(glossary("fresh.xglo")));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "Fresh", "C"}));
    EXPECT_FALSE(fs::exists(glossary("fresh.bak")));
}

TEST_F(ActiveListTest, SaveAsOntoTheCurrentFileOrAnOpenGlossaryChangesNothing) {
    const std::string aBytes = readFile(writeWnp("a.xglo", {{"a", "apple"}}));
    writeWnp("b.xglo", {{"b", "banana"}});
    EXPECT_FALSE(handler.saveCurrentAs(glossary("x.xglo")));  // no current glossary
    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    ASSERT_TRUE(handler.openGlossary(glossary("b.xglo")));
    const std::string settingsBefore = settingsText();
    struct caseT {
        std::string target;
        std::string message;  // the caption shown, empty for none
    };
    // Saving onto the current file itself, under either spelling, does nothing and shows nothing.
    // Saving onto another listed glossary tells the user it cannot be overwritten. In every case
    // nothing else changes.
    const caseT cases[] = {
        {glossary("b.xglo"), ""},
        {user + "/Glossary/./b.xglo", ""},
        {glossary("a.xglo"), "Cannot Overwrite Glossary"},
    };
    for (const caseT& c : cases) {
        ui.shown.clear();
        host.refreshes = 0;
        EXPECT_FALSE(handler.saveCurrentAs(c.target)) << c.target;
        EXPECT_EQ(ui.captions(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(listNames(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(host.refreshes, 0);
        EXPECT_EQ(settingsText(), settingsBefore);
        EXPECT_EQ(readFile(glossary("a.xglo")), aBytes);
    }
    // None of the refused saves made a snapshot of b.
    EXPECT_FALSE(fs::exists(glossary("b.~xglo")));
    // The same name in other letter case is another file here: it is written.
    ASSERT_TRUE(handler.saveCurrentAs(glossary("B.xglo")));
    EXPECT_EQ(readFile(glossary("B.xglo")), readFile(glossary("b.xglo")));
}

// ---------------------------------------------------------------- reorganize

TEST_F(ActiveListTest, ReorganizeOpensClosesAndReordersKeepingTheCurrentGlossary) {
    for (const char* name : {"a.xglo", "b.xglo", "c.xglo", "d.xglo"}) writeWnp(name, {{"x", name}});
    writeGlossary("keys.xglo", xgloEntries("HOTKEY_GLOSSARY_TYPE", {{"k", "key"}}));
    for (const char* name : {"a.xglo", "b.xglo", "c.xglo"}) ASSERT_TRUE(handler.openGlossary(glossary(name)));
    ASSERT_TRUE(handler.makeCurrent(1));
    host.refreshes = 0;

    // The new list is c, d, c again and b. The duplicate c is kept once, d is opened and a is
    // closed. b was current before and stays current at its new index 2.
    handler.reorganize({glossary("c.xglo"), glossary("d.xglo"), glossary("c.xglo"), glossary("b.xglo")});
    EXPECT_EQ(listNames(), (std::vector<std::string>{"C", "D", "B"}));
    EXPECT_EQ(currentName(), "B");
    EXPECT_FALSE(glossaries.pool.isOpen(glossary("a.xglo")));
    EXPECT_EQ(host.closing, (std::vector<std::string>{"A"}));
    // The whole reorganize counts as one current-glossary change.
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(read("Active Glossaries", "Glossary0"), "Glossary/c.xglo");
    EXPECT_EQ(read("Active Glossaries", "Glossary2"), "Glossary/b.xglo");
    EXPECT_EQ(read("Active Glossaries", "Current"), "Glossary/b.xglo");

    // The current glossary gone: the first one is current. Refused and missing files are left out.
    handler.reorganize({glossary("keys.xglo"), glossary("d.xglo"), glossary("gone.xglo"), glossary("c.xglo")});
    EXPECT_EQ(listNames(), (std::vector<std::string>{"D", "C"}));
    EXPECT_EQ(currentName(), "D");
    EXPECT_EQ(ui.captions(), (std::vector<std::string>{"Cannot Open Glossary", "Attempt to Open Glossary Fails"}));

    // An empty list closes every item and releases every reference.
    handler.reorganize({});
    EXPECT_EQ(active.count(), 0);
    EXPECT_EQ(active.currentIndex(), -1);
    EXPECT_EQ(read("Active Glossaries", "Glossary0"), "<none>");
    EXPECT_EQ(glossaries.pool.count(), 0);
}

TEST_F(ActiveListTest, ActivatingByReference) {
    writeWnp("english.xglo", {{"e", "english"}});
    writeWnp("medical.xglo", {{"m", "medical"}});
    writeWnp("legal.xglo", {{"l", "legal"}});
    for (const char* name : {"english.xglo", "medical.xglo", "legal.xglo"}) ASSERT_TRUE(handler.openGlossary(glossary(name)));

    struct caseT {
        int kind;
        std::string text;
        int expected;  // -1: nothing changes
    };
    // The cases show three kinds. With kind 3 the text is a 1-based position, spaces around it
    // allowed; anything out of range or not a whole number fails. With kind 2 it is a display name
    // matched whole, ignoring letter case. With kind 1 it is a path relative to the user folder,
    // with either slash, or an absolute path. Any other kind fails.
    const std::vector<caseT> cases = {
        {3, "1", 0},
        {3, "3", 2},
        {3, " 2 ", 1},
        {3, "0", -1},
        {3, "4", -1},
        {3, "-1", -1},
        {3, "", -1},
        {3, "2x", -1},
        {3, "99999999999999999999", -1},
        {2, "MEDICAL", 1},
        {2, "english", 0},
        {2, "Engl", -1},
        {1, "Glossary/legal.xglo", 2},
        {1, "Glossary\\medical.xglo", 1},
        {1, glossary("english.xglo"), 0},
        {1, "legal.xglo", -1},  // relative to the user folder, not the Glossary folder
        {1, "", -1},
        {0, "1", -1},
        {4, "1", -1},
        {-1, "1", -1},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " \"" << c.text << "\"");
        // Each case starts from item 1, so a failure shows as the current index staying at 1.
        ASSERT_TRUE(handler.makeCurrent(1));
        EXPECT_EQ(handler.activateByReference(c.kind, c.text), c.expected >= 0);
        EXPECT_EQ(active.currentIndex(), c.expected >= 0 ? c.expected : 1);
    }
}

// ---------------------------------------------------------------- sharing with the viewer

TEST_F(ActiveListTest, AGlossaryInBothListsSurvivesClosingEither) {
    writeWnp("a.xglo", {{"a", "apple"}});
    ASSERT_TRUE(handler.openGlossary(glossary("a.xglo")));
    ASSERT_EQ(glossaries.viewed.add(glossary("a.xglo"), 0), 0);
    glossaryT* a = glossaries.pool.find(glossary("a.xglo"));
    ASSERT_NE(a, nullptr);
    // There is one reference from each list.
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(glossaries.viewed.glossaryAt(0), a);
    EXPECT_EQ(read("Viewed Glossaries", "Glossary0"), "Glossary/a.xglo");

    // closeCurrent drops only the active list's reference; the viewer still holds its own.
    ASSERT_TRUE(handler.closeCurrent());
    EXPECT_EQ(glossaries.pool.find(glossary("a.xglo")), a);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_TRUE(glossaries.viewed.remove(glossary("a.xglo")));
    EXPECT_EQ(glossaries.pool.count(), 0);
    EXPECT_EQ(read("Viewed Glossaries", "Glossary0"), "<none>");
    // remove reports false for a file that is no longer listed.
    EXPECT_FALSE(glossaries.viewed.remove(glossary("a.xglo")));
}

TEST_F(ActiveListTest, TheViewedListSkipsMissingFilesAndSavesItselfBack) {
    writeWnp("a.xglo", {{"a", "apple"}});
    writeWnp("b.xglo", {{"b", "banana"}});
    setSettings("[Viewed Glossaries]\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/gone.xglo\r\n"
                "Glossary2=Glossary/b.xglo\r\n");
    glossaries.viewed.loadFromSettings();
    // gone.xglo is left out without a message, the first tab becomes current, and the save drops
    // the missing file from the settings.
    EXPECT_EQ(glossaries.viewed.files(), (std::vector<std::string>{glossary("a.xglo"), glossary("b.xglo")}));
    EXPECT_EQ(glossaries.viewed.currentIndex(), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(settingsText(), "[Viewed Glossaries]\r\nGlossary0=Glossary/a.xglo\r\nGlossary1=Glossary/b.xglo\r\n");

    // Added at a position; a position outside the list appends; a listed file is not opened twice.
    writeWnp("c.xglo", {{"c", "cherry"}});
    // c is inserted at 1, between a and b.
    EXPECT_EQ(glossaries.viewed.add(glossary("c.xglo"), 1), 1);
    // a is already listed at 0, so position 5 is ignored and no reference is added.
    EXPECT_EQ(glossaries.viewed.add(glossary("a.xglo"), 5), 0);
    EXPECT_EQ(glossaries.pool.find(glossary("a.xglo"))->refCount, 1);
    // A file that cannot load gives -1, and nothing is saved.
    EXPECT_EQ(glossaries.viewed.add(glossary("gone.xglo"), 0), -1);
    EXPECT_EQ(read("Viewed Glossaries", "Glossary1"), "Glossary/c.xglo");
    EXPECT_EQ(read("Viewed Glossaries", "Glossary2"), "Glossary/b.xglo");

    // stop closes both lists and the special glossaries, which empties the pool.
    glossaries.stop();
    EXPECT_EQ(glossaries.pool.count(), 0);
    EXPECT_EQ(read("Viewed Glossaries", "Glossary2"), "Glossary/b.xglo");  // kept for the next run
}

// ---------------------------------------------------------------- a new user's data

class ShippedDataTest : public userFolderFixture {
protected:
    // Builds the fixture with true; the test below expects the starter glossary and every special
    // glossary in the user folder it prepares.
    ShippedDataTest() : userFolderFixture(true) {}
};

TEST_F(ShippedDataTest, StartLoadsTheStarterGlossaryAndTheSpecialGlossaries) {
    scriptedUi ui;
    // The pool settings come from the config and the default options, and there is no host.
    tesGlossariesT glossaries(poolSettingsFrom(config, tessaryOptionsT{}), &ui);
    glossaries.start();
    // Prints the first message, if there is one, to show why the check failed.
    EXPECT_TRUE(ui.shown.empty()) << (ui.shown.empty() ? "" : ui.shown[0].caption + ": " + ui.shown[0].text);
    ASSERT_EQ(glossaries.active.count(), 1);
    const glossaryT* english = glossaries.active.currentGlossary();
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->displayName(), "English");
    // These checks cover only sizes, not content.
    EXPECT_GT(english->entryCount(), 100);
    EXPECT_GT(english->clauseCount(), 0);  // continuations are on by default
    // Prime is included by default; the shields only with a phrase expander.
    EXPECT_TRUE(english->hierarchy.contains(user + "/Glossary/#Prime.xglo"));
    EXPECT_FALSE(english->hierarchy.contains(user + "/Glossary/#Shields.xglo"));

    // Every special glossary file is present in the shipped data, so no slot is null.
    for (int i = 0; i < specialGlossaryCount; ++i) {
        const auto special = static_cast<specialGlossaryT>(i);
        EXPECT_NE(glossaries.special.get(special), nullptr) << specialGlossaryFileName(special);
    }
    // The special slots do not check types, but the shipped files have the expected types; the
    // prefixes file is a map glossary.
    EXPECT_EQ(glossaries.special.typos()->glossaryType(), glossaryTypeT::TYPO_GLOSSARY_TYPE);
    EXPECT_EQ(glossaries.special.prefixes()->glossaryType(), glossaryTypeT::MAP_GLOSSARY_TYPE);

    // A phrase expander configured: every glossary is reloaded with the shields merged in.
    poolSettingsT s = glossaries.pool.settings();
    // Turning on phrase expanders changes what loading produces. applySettings therefore reloads
    // every glossary, not only the singles one.
    s.phraseExpanders = true;
    EXPECT_EQ(glossaries.applySettings(s), reloadScopeT::All);
    EXPECT_TRUE(english->hierarchy.contains(user + "/Glossary/#Shields.xglo"));
    // The start-up window shows a text for each glossary it reloads, and the last text names
    // English.
    EXPECT_EQ(ui.startupTexts.back(), "Reloading glossary English...");
    EXPECT_TRUE(ui.shown.empty());

    glossaries.stop();
    // The pool is empty after stop, because every holder gave back its references.
    EXPECT_EQ(glossaries.pool.count(), 0);
}

}  // namespace
}  // namespace tes
