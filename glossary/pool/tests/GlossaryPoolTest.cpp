/*
 * Tests GlossaryPool, which keeps one loaded glossary object per file and counts its holders. open
 * normalizes a path to find an existing object and raises its refCount, or else loads the file and
 * pools it only if loading succeeds. release lowers the count, and the last release drops the
 * object. reload, reloadAll and reloadIncluders reread files into the same objects; when a reread
 * fails they keep the old content and block saving over the file. applySettings decides which
 * implicit glossaries head each hierarchy, reports whether loaded content must change, and starts
 * a new round of backups.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "glossary/GlossaryBackup.h"
#include "glossary/pool/GlossaryPool.h"
#include "glossary/pool/tests/PoolTestUtil.h"

namespace tes {
namespace {

using namespace tes::testing;

class GlossaryPoolTest : public userFolderFixture {
protected:
    GlossaryPoolTest() : pool(settings(), &ui) {}

    scriptedUi ui;
    GlossaryPool pool;
};

// ---------------------------------------------------------------- one object per file

TEST_F(GlossaryPoolTest, EverySpellingOfOnePathFindsTheSameGlossary) {
    // One file is reached through nine spellings below: relative, dotted, doubled slash, two
    // symlinks and a Windows form.
    const std::string file = writeWnp("x.xglo", {{"a", "apple"}});
    fs::create_directories(user + "/Glossary/sub");
    fs::create_symlink(file, user + "/link.xglo");
    fs::create_directory_symlink(user + "/Glossary", user + "/linked");
    // Relative spellings such as "x.xglo" resolve against the Glossary folder made current here.
    const workingFolder here(user + "/Glossary");

    const std::vector<std::string> spellings = {
        file,
        "x.xglo",
        "./x.xglo",
        "sub/../x.xglo",
        user + "/Glossary//x.xglo",
        user + "/Glossary/./sub/../x.xglo",
        user + "/link.xglo",
        user + "/linked/x.xglo",
        "C:\\" + user.substr(1) + "\\Glossary\\x.xglo",  // written on Windows
    };
    glossaryT* first = pool.open(spellings.front());
    ASSERT_NE(first, nullptr);
    for (std::size_t i = 1; i < spellings.size(); ++i) {
        SCOPED_TRACE(spellings[i]);
        EXPECT_EQ(pool.open(spellings[i]), first);
        EXPECT_TRUE(pool.isOpen(spellings[i]));
        EXPECT_EQ(pool.find(spellings[i]), first);
    }
    EXPECT_EQ(pool.count(), 1);
    // Every open adds a holder while find and isOpen do not, so nine spellings give refCount 9
    // with one pooled object.
    EXPECT_EQ(first->refCount, static_cast<int>(spellings.size()));
    // The stored name is the spelling of the first open, here the absolute path.
    EXPECT_EQ(first->fileName, file);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GlossaryPoolTest, NamesDifferingInCaseAreDifferentFiles) {
    const std::string lower = writeWnp("x.xglo", {{"a", "apple"}});
    const std::string upper = writeWnp("X.xglo", {{"b", "banana"}});
    glossaryT* a = pool.open(lower);
    glossaryT* b = pool.open(upper);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Lookup is case-sensitive, so X.xglo loads its own content instead of sharing x.xglo's
    // object.
    EXPECT_EQ(entriesOf(*b), (std::vector<std::string>{"b=banana"}));
    EXPECT_EQ(pool.count(), 2);
}

// ---------------------------------------------------------------- holders

TEST_F(GlossaryPoolTest, TheLastReleaseClosesTheGlossary) {
    const std::string file = writeWnp("x.xglo", {{"a", "apple"}});
    glossaryT* g = pool.open(file);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->refCount, 1);
    EXPECT_EQ(pool.open(file), g);
    EXPECT_EQ(g->refCount, 2);

    // Going from two holders to one keeps the glossary pooled at index 0.
    pool.release(g);
    EXPECT_EQ(g->refCount, 1);
    EXPECT_TRUE(pool.isOpen(file));
    EXPECT_EQ(pool.at(0), g);

    // Only the pool's own objects are counted down; a null pointer or a foreign glossary is
    // ignored.
    pool.release(nullptr);
    glossaryT stranger(file);
    stranger.refCount = 1;
    pool.release(&stranger);  // not the pool's: ignored
    EXPECT_EQ(stranger.refCount, 1);
    EXPECT_EQ(g->refCount, 1);

    // The last release removes the object, so at(0) returns nullptr for the now empty pool.
    pool.release(g);
    EXPECT_FALSE(pool.isOpen(file));
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(pool.at(0), nullptr);

    // Opened again, it is a new load.
    writeWnp("x.xglo", {{"b", "banana"}});
    // Reopening rereads the disk, so the new banana content appears with a fresh count of 1.
    glossaryT* again = pool.open(file);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(entriesOf(*again), (std::vector<std::string>{"b=banana"}));
    EXPECT_EQ(again->refCount, 1);
}

TEST_F(GlossaryPoolTest, AFileThatDoesNotLoadIsNotPooled) {
    struct caseT {
        const char* name;
        std::string bytes;  // empty: no file at all
        std::string caption;
    };
    // Each failure shows its own caption and leaves nothing pooled. An empty path also returns
    // nullptr.
    const std::vector<caseT> cases = {
        {"missing.xglo", "", "Attempt to Open Glossary Fails"},
        {"noDeclaration.xglo", "\r\n<glossary type=\"W_N_P_GLOSSARY_TYPE\" >\r\n", "Invalid glossary format"},
        {"badType.xglo", xglo("NO_SUCH_TYPE", {}), "Invalid glossary type"},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.name);
        ui.shown.clear();
        if (!c.bytes.empty()) writeGlossary(c.name, c.bytes);
        EXPECT_EQ(pool.open(glossary(c.name)), nullptr);
        EXPECT_FALSE(pool.isOpen(glossary(c.name)));
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_EQ(ui.shown.front().caption, c.caption);
    }
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(pool.open(""), nullptr);
}

TEST_F(GlossaryPoolTest, LoadingShowsProgressAndTheWaitCursor) {
    const std::string file = writeWnp("english.xglo", {{"a", "apple"}});
    ui.showStartupWindow("Starting Tessary Pro...");
    ASSERT_NE(pool.open(file), nullptr);
    // The second open is a pooled hit, so only one loading line and one busy period appear, and
    // the busy depth returns to 0.
    ASSERT_NE(pool.open(file), nullptr);  // already open: nothing is loaded
    ui.hideStartupWindow();
    EXPECT_EQ(ui.startupTexts, (std::vector<std::string>{"Starting Tessary Pro...", "Loading glossary English..."}));
    EXPECT_EQ(ui.busyTimes, 1);
    EXPECT_EQ(ui.busyDepth, 0);
}

// ---------------------------------------------------------------- reloads that fail

class ReloadFailureTest : public GlossaryPoolTest {
protected:
    void SetUp() override {
        file = writeWnp("x.xglo", {{"a", "apple"}, {"b", "banana"}});
        g = pool.open(file);
        ASSERT_NE(g, nullptr);
        // Opening and saving once gives each test a known-good glossary holding a and b.
        ASSERT_TRUE(pool.save(*g));
    }

    std::string file;
    glossaryT* g = nullptr;
};

TEST_F(ReloadFailureTest, KeepsTheOldContentAndBlocksSavingOverTheFile) {
    struct caseT {
        const char* what;
        std::string bytes;  // empty: the file is removed
    };
    const std::vector<caseT> cases = {
        // The user answers No to the question about the bad line: the load is aborted half-way.
        {"aborted", xglo("W_N_P_GLOSSARY_TYPE", {"<entries>", "<data short=\"c\" long=\"cherry\" />",
                                                 "<data long=\"no short form\" />",
                                                 "<data short=\"d\" long=\"date\" />", "</entries>"})},
        {"invalid type", xglo("NO_SUCH_TYPE", {})},
        {"missing", ""},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.what);
        ui.shown.clear();
        // The file is removed first, so the "missing" case leaves no file at all.
        fs::remove(file);
        if (!c.bytes.empty()) writeFile(file, c.bytes);
        const std::string onDisk = c.bytes;

        // A failed reload marks loadFailed but keeps the old entries and type, and the glossary
        // stays pooled.
        EXPECT_FALSE(pool.reload(*g));
        EXPECT_TRUE(g->loadFailed());
        EXPECT_EQ(entriesOf(*g), (std::vector<std::string>{"a=apple", "b=banana"}));
        EXPECT_EQ(g->glossaryType(), glossaryTypeT::W_N_P_GLOSSARY_TYPE);
        EXPECT_TRUE(pool.isOpen(file));

        ui.shown.clear();
        // While loadFailed is set, a save is refused with one error whose text equals saved.error.
        // The file on disk stays as written, or stays absent.
        const saveResultT saved = pool.save(*g);
        EXPECT_FALSE(saved);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].kind, "error");
        EXPECT_EQ(ui.shown[0].caption, "Cannot Save Glossary");
        EXPECT_EQ(ui.shown[0].text, saved.error);
        EXPECT_EQ(fs::exists(file), !onDisk.empty());
        if (!onDisk.empty()) {
            EXPECT_EQ(readFile(file), onDisk);
        }
    }

    // Once the file loads again, the glossary holds it and may be saved.
    writeWnp("x.xglo", {{"e", "elderberry"}});
    // Once the file is valid again, reloading by path clears loadFailed and saving is allowed.
    EXPECT_TRUE(pool.reload(file));
    EXPECT_FALSE(g->loadFailed());
    EXPECT_EQ(entriesOf(*g), (std::vector<std::string>{"e=elderberry"}));
    EXPECT_TRUE(pool.save(*g));
}

TEST_F(ReloadFailureTest, ReloadAllKeepsGoingAndReportsTheFailure) {
    const std::string other = writeWnp("y.xglo", {{"y", "yes"}});
    glossaryT* y = pool.open(other);
    ASSERT_NE(y, nullptr);
    writeFile(file, xglo("NO_SUCH_TYPE", {}));
    writeWnp("y.xglo", {{"y", "yes"}, {"z", "zoo"}});

    // reloadAll returns false when any reload fails, but still rereads the others, so y picks up
    // z.
    EXPECT_FALSE(pool.reloadAll());
    EXPECT_TRUE(g->loadFailed());
    EXPECT_EQ(entriesOf(*g), (std::vector<std::string>{"a=apple", "b=banana"}));
    EXPECT_FALSE(y->loadFailed());
    EXPECT_EQ(entriesOf(*y), (std::vector<std::string>{"y=yes", "z=zoo"}));
}

TEST_F(ReloadFailureTest, ANewHolderGetsTheFilesContentOrNothing) {
    writeFile(file, xglo("NO_SUCH_TYPE", {}));
    ASSERT_FALSE(pool.reload(*g));

    // Still broken: no reference is given, the first holder keeps what it had.
    ui.shown.clear();
    // Opening a pooled glossary whose load failed retries the load. A second failure returns
    // nullptr without adding a holder. Success returns the same object with new content and two
    // holders.
    EXPECT_EQ(pool.open(file), nullptr);
    EXPECT_EQ(g->refCount, 1);
    EXPECT_EQ(ui.captions(), (std::vector<std::string>{"Invalid glossary type"}));

    writeWnp("x.xglo", {{"c", "cherry"}});
    EXPECT_EQ(pool.open(file), g);
    EXPECT_EQ(g->refCount, 2);
    EXPECT_FALSE(g->loadFailed());
    EXPECT_EQ(entriesOf(*g), (std::vector<std::string>{"c=cherry"}));
}

// ---------------------------------------------------------------- includes

TEST_F(GlossaryPoolTest, IncludersAreReloadedWhenAnIncludedFileChanges) {
    const std::string base = writeWnp("base.xglo", {{"b", "base"}});
    const std::string top = writeGlossary(
        "top.xglo", xgloEntries("W_N_P_GLOSSARY_TYPE", {{"t", "top"}}, {"<include file=\"Glossary/base.xglo\" />"}));
    const std::string other = writeWnp("other.xglo", {{"o", "other"}});
    glossaryT* gBase = pool.open(base);
    glossaryT* gTop = pool.open(top);
    glossaryT* gOther = pool.open(other);
    ASSERT_TRUE(gBase && gTop && gOther);

    // The path is normalized before checking, so both spellings of base count as included through
    // top.
    EXPECT_TRUE(pool.isIncludedInOpenGlossary(base));
    EXPECT_TRUE(pool.isIncludedInOpenGlossary(user + "/Glossary/../Glossary/base.xglo"));
    EXPECT_FALSE(pool.isIncludedInOpenGlossary(top));  // only by itself
    EXPECT_FALSE(pool.isIncludedInOpenGlossary(other));
    EXPECT_FALSE(pool.isIncludedInOpenGlossary(glossary("nowhere.xglo")));

    writeWnp("base.xglo", {{"b", "base"}, {"bb", "based"}});
    writeWnp("other.xglo", {{"o", "changed"}});
    // Only glossaries that include base are reread: top gains bb, while base itself and other keep
    // their old content.
    EXPECT_TRUE(pool.reloadIncluders(base));
    EXPECT_EQ(entriesOf(*gTop), (std::vector<std::string>{"b=base", "t=top", "bb=based"}));
    EXPECT_EQ(entriesOf(*gBase), (std::vector<std::string>{"b=base"}));  // the file's own glossary is not an includer
    EXPECT_EQ(entriesOf(*gOther), (std::vector<std::string>{"o=other"}));
}

TEST_F(GlossaryPoolTest, ReloadAllShowsEachGlossaryOnTheStartupWindow) {
    ASSERT_NE(pool.open(writeWnp("first.xglo", {{"a", "apple"}})), nullptr);
    ASSERT_NE(pool.open(writeWnp("second.xglo", {{"b", "banana"}})), nullptr);
    ui.startupTexts.clear();
    ui.showStartupWindow("Reloading all glossaries...");
    EXPECT_TRUE(pool.reloadAll());
    // Each reloaded glossary adds one startup line, in the order they were opened.
    EXPECT_EQ(ui.startupTexts, (std::vector<std::string>{"Reloading all glossaries...", "Reloading glossary First...",
                                                         "Reloading glossary Second..."}));
    // Reloading a path that is not open reports success.
    EXPECT_TRUE(pool.reload(glossary("not-open.xglo")));
}

// ---------------------------------------------------------------- settings

TEST_F(GlossaryPoolTest, ImplicitIncludesFollowTheSettings) {
    writeGlossary("#Shields.xglo", xgloEntries("SHIELD_GLOSSARY_TYPE", {{"ok", "ok"}}));
    writeWnp("#Prime.xglo", {{"p", "prime"}});
    const std::string file = writeWnp("x.xglo", {{"a", "apple"}});
    const std::string shields = glossary("#Shields.xglo");
    const std::string prime = glossary("#Prime.xglo");

    struct caseT {
        bool phraseExpanders;
        bool includePrime;
        std::vector<std::string> hierarchy;
    };
    // Shields is prepended when phrase expanders are on, and prime when includePrime is on.
    // Shields comes before prime, and the file is always last.
    const std::vector<caseT> cases = {
        {false, false, {file}},
        {true, false, {shields, file}},
        {false, true, {prime, file}},
        {true, true, {shields, prime, file}},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.phraseExpanders << c.includePrime);
        poolSettingsT s = settings();
        s.phraseExpanders = c.phraseExpanders;
        s.includePrime = c.includePrime;
        // Settings are applied before each open, and the release after each case drops the object
        // so the next open loads with the new settings.
        pool.applySettings(s);
        glossaryT* g = pool.open(file);
        ASSERT_NE(g, nullptr);
        std::vector<std::string> names;
        for (const auto& entry : g->hierarchy) names.push_back(entry.path);
        EXPECT_EQ(names, c.hierarchy);
        pool.release(g);
    }

    // Without the shields file a words-and-phrases glossary loads without it.
    fs::remove(shields);
    poolSettingsT s = settings();
    s.phraseExpanders = true;
    s.includePrime = false;
    pool.applySettings(s);
    glossaryT* g = pool.open(file);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->hierarchy.count(), 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GlossaryPoolTest, SettingsThatChangeWhatLoadsAskForAReload) {
    using mutateT = void (*)(poolSettingsT&);
    // Changes to prime, expanders or continuation settings return true; a color change or no
    // change returns false.
    const std::vector<std::pair<mutateT, bool>> cases = {
        {[](poolSettingsT& s) { s.includePrime = !s.includePrime; }, true},
        {[](poolSettingsT& s) { s.phraseExpanders = !s.phraseExpanders; }, true},
        {[](poolSettingsT& s) { s.suggestContinuations = !s.suggestContinuations; }, true},
        {[](poolSettingsT& s) { s.continuations.minWordsBeforeContinue = 3; }, true},
        {[](poolSettingsT& s) { s.continuations.minContinueLength = 9; }, true},
        {[](poolSettingsT& s) { s.colors.include = 0x123456; }, false},
        {[](poolSettingsT&) {}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Resetting to defaults first makes each mutation a single change against the defaults.
        pool.applySettings(settings());
        poolSettingsT s = settings();
        cases[i].first(s);
        EXPECT_EQ(pool.applySettings(s), cases[i].second);
        // The context takes the new values whatever applySettings returns.
        EXPECT_EQ(pool.context().continuations.minContinueLength, s.continuations.minContinueLength);
        EXPECT_EQ(pool.context().colors.include, s.colors.include);
    }
}

TEST_F(GlossaryPoolTest, ApplyingSettingsStartsANewRoundOfBackups) {
    const std::string file = writeWnp("x.xglo", {{"a", "apple"}});
    // backupOnce returns "" on success. A second call in the same round leaves x.bak untouched, so
    // it still differs from the rewritten file.
    ASSERT_EQ(backupOnce(file), "");
    writeWnp("x.xglo", {{"b", "banana"}});
    ASSERT_EQ(backupOnce(file), "");
    EXPECT_NE(readFile(glossary("x.bak")), readFile(file));  // once per round

    // applySettings starts a new round, so the next backupOnce copies the current content.
    pool.applySettings(settings());
    ASSERT_EQ(backupOnce(file), "");
    EXPECT_EQ(readFile(glossary("x.bak")), readFile(file));
    // Clears the backup record so later tests start a fresh round.
    clearBackupSet();
}

TEST(PoolSettings, PhraseExpandersArePresentWhenACharacterBecomesOne) {
    struct caseT {
        const char* what;
        expansionOptionsT expansion;
        bool present;
    };
    const auto with = [](std::string word, std::string phrase, std::string expanders) {
        expansionOptionsT e;
        e.wordMarkerKeys = std::move(word);
        e.phraseMarkersKeys = std::move(phrase);
        e.phraseExpandersKeys = std::move(expanders);
        return e;
    };
    expansionOptionsT space;
    space.spaceExpands = true;
    expansionOptionsT enter;
    enter.enterExpands = true;
    expansionOptionsT tab;
    tab.tabExpands = true;
    // Phrase expanders count as present when an expander key is a trigger character not already
    // taken by the word or phrase markers, or when space, enter or tab expands. "ax" holds no
    // trigger character, and in ";=" the "=" stays free.
    const std::vector<caseT> cases = {
        {"defaults", expansionOptionsT{}, false},
        {"comma", with("][", ";", ","), true},
        {"taken by the phrase markers", with("][", ";", ";"), false},
        {"taken by the word markers", with("][", ";", "]"), false},
        {"one of two taken", with("][", ";", ";="), true},
        {"not a trigger character", with("][", ";", "ax"), false},
        {"space", space, true},
        {"enter", enter, true},
        {"tab", tab, true},
    };
    for (const caseT& c : cases) EXPECT_EQ(phraseExpandersPresent(c.expansion), c.present) << c.what;
}

TEST(PoolSettings, ContinuationCountsOutsideTheirRangeReadAsDefaults) {
    struct caseT {
        int minWords;
        int minLength;
        int expectedWords;
        int expectedLength;
    };
    // Accepted values pass through. Out-of-range values such as 0, 6 or 1 << 30 words and 0 or 17
    // length read as the defaults 2 and 6.
    const std::vector<caseT> cases = {
        {2, 6, 2, 6}, {5, 16, 5, 16}, {3, 1, 3, 1}, {0, 0, 2, 6}, {-4, -1, 2, 6}, {6, 17, 2, 6}, {1 << 30, 1 << 30, 2, 6},
    };
    tessaryConfigT config;
    config.userFolder = "/u";
    config.glossaryFolder = "/u/Glossary";
    config.settingsFolder = "/u/Settings";
    for (const caseT& c : cases) {
        tessaryOptionsT options;
        options.continuations.minWordsBeforeContinue = c.minWords;
        options.continuations.minContinueLength = c.minLength;
        const poolSettingsT s = poolSettingsFrom(config, options);
        EXPECT_EQ(s.continuations.minWordsBeforeContinue, c.expectedWords) << c.minWords;
        EXPECT_EQ(s.continuations.minContinueLength, c.expectedLength) << c.minLength;
    }
    tessaryOptionsT options;
    options.usage.includePrime = false;
    options.viewer.primeColor = 0x010203;
    // Tab expansion alone makes phraseExpanders true. primeColor becomes colors.prime, and the
    // glossary folder is taken from the config.
    options.expansion.tabExpands = true;
    const poolSettingsT s = poolSettingsFrom(config, options);
    EXPECT_FALSE(s.includePrime);
    EXPECT_TRUE(s.phraseExpanders);
    EXPECT_EQ(s.colors.prime, 0x010203u);
    EXPECT_EQ(s.folders.glossaryFolder, "/u/Glossary");
}

}  // namespace
}  // namespace tes
