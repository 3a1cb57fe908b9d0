/*
 * Checks the fixed set of special glossaries kept in a user folder: where each file lives, the
 * order in which specialGlossariesT opens them through one shared GlossaryPool with one reference
 * each, how a missing file is left as a null reference, and how reopen reads a file again. The
 * fixture copies the shipped data into a fresh user folder. tesGlossariesT is then used to show
 * which settings changes reload only the Singles glossary and which reload everything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "glossary/pool/TesGlossaries.h"
#include "glossary/pool/tests/PoolTestUtil.h"

namespace tes {
namespace {

using namespace tes::testing;

TEST(SpecialGlossaryNames, FilesAndFolders) {
    const glossaryFoldersT folders{"/u", "/u/Glossary", "/u/Settings"};
    // Every kind maps to a file in the Glossary folder named after it with a leading '#', except
    // Prefixes and Endings, which are text files in the Settings folder.
    const std::vector<std::pair<specialGlossaryT, std::string>> cases = {
        {specialGlossaryT::Hotkeys, "/u/Glossary/#Hotkeys.xglo"},
        {specialGlossaryT::Picks, "/u/Glossary/#Picks.xglo"},
        {specialGlossaryT::Prime, "/u/Glossary/#Prime.xglo"},
        {specialGlossaryT::Shields, "/u/Glossary/#Shields.xglo"},
        {specialGlossaryT::Singles, "/u/Glossary/#Singles.xglo"},
        {specialGlossaryT::SinglesShields, "/u/Glossary/#SinglesShields.xglo"},
        {specialGlossaryT::Snippets, "/u/Glossary/#Snippets.xglo"},
        {specialGlossaryT::Typos, "/u/Glossary/#Typos.xglo"},
        {specialGlossaryT::Variables, "/u/Glossary/#Variables.xglo"},
        {specialGlossaryT::Prefixes, "/u/Settings/Prefixes.txt"},
        {specialGlossaryT::Endings, "/u/Settings/Endings.txt"},
    };
    // Comparing against specialGlossaryCount makes this test fail when a kind is added without a
    // path case here.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(specialGlossaryCount));
    for (const auto& [special, path] : cases) EXPECT_EQ(specialGlossaryPath(special, folders), path);
}

class SpecialGlossariesTest : public userFolderFixture {
protected:
    // Members are built in declaration order: ui exists before pool takes its address, and pool
    // exists before special is bound to it. The base class runs first, so settings() already sees
    // the temporary user folder with the shipped data.
    SpecialGlossariesTest() : userFolderFixture(true), pool(settings(), &ui), special(pool) {}

    scriptedUi ui;
    GlossaryPool pool;
    specialGlossariesT special;
};

TEST_F(SpecialGlossariesTest, OpenedFromTheUserFolderInTheirOrder) {
    // scriptedUi records setStartupText only while the window is visible, so the window must be
    // shown first for the loading texts to be captured.
    ui.showStartupWindow("Starting Tessary Pro...");
    special.openAll();
    EXPECT_TRUE(ui.shown.empty());
    // The load order is not the enum order: Singles comes after SinglesShields, and Prime after
    // Typos.
    EXPECT_EQ(ui.startupTexts,
              (std::vector<std::string>{"Starting Tessary Pro...", "Loading glossary #Hotkeys...", "Loading glossary #Picks...",
                                        "Loading glossary #Shields...", "Loading glossary #SinglesShields...",
                                        "Loading glossary #Singles...", "Loading glossary #Snippets...",
                                        "Loading glossary #Typos...", "Loading glossary #Prime...",
                                        "Loading glossary #Variables...", "Loading glossary Prefixes...",
                                        "Loading glossary Endings..."}));
    EXPECT_EQ(pool.count(), specialGlossaryCount);
    for (int i = 0; i < specialGlossaryCount; ++i) {
        const auto kind = static_cast<specialGlossaryT>(i);
        glossaryT* g = special.get(kind);
        ASSERT_NE(g, nullptr) << specialGlossaryFileName(kind);
        EXPECT_EQ(g->fileName, special.path(kind));
        // One reference per kind, because specialGlossariesT is the only holder here.
        EXPECT_EQ(g->refCount, 1);
    }
    EXPECT_EQ(special.typos()->glossaryType(), glossaryTypeT::TYPO_GLOSSARY_TYPE);
    EXPECT_EQ(special.shields()->glossaryType(), glossaryTypeT::SHIELD_GLOSSARY_TYPE);
    EXPECT_EQ(special.singles()->glossaryType(), glossaryTypeT::SINGLES_GLOSSARY_TYPE);
    EXPECT_GT(special.typos()->entryCount(), 10);
    EXPECT_GT(special.endings()->entryCount(), 0);

    // Opening again releases the old references first: still one each.
    special.openAll();
    EXPECT_EQ(pool.count(), specialGlossaryCount);
    EXPECT_EQ(special.hotkeys()->refCount, 1);

    special.closeAll();
    EXPECT_EQ(pool.count(), 0);
    // After closeAll every reference is null rather than pointing into the emptied pool.
    for (int i = 0; i < specialGlossaryCount; ++i) EXPECT_EQ(special.get(static_cast<specialGlossaryT>(i)), nullptr);
}

TEST_F(SpecialGlossariesTest, AMissingFileLeavesItsReferenceNullWithoutAMessage) {
    fs::remove(user + "/Glossary/#Picks.xglo");
    fs::remove(user + "/Settings/Endings.txt");
    special.openAll();
    EXPECT_EQ(special.picks(), nullptr);
    EXPECT_EQ(special.endings(), nullptr);
    EXPECT_NE(special.prefixes(), nullptr);
    EXPECT_TRUE(ui.shown.empty());
    // The two missing files are neither opened nor reported, so the pool holds two fewer
    // glossaries.
    EXPECT_EQ(pool.count(), specialGlossaryCount - 2);

    // Reopened once the file is there; reopened to null once it is gone.
    writeFile(user + "/Glossary/#Picks.xglo", xgloEntries("PICK_GLOSSARY_TYPE", {{"color", "red"}, {"color", "blue"}}));
    // reopen returns the new glossary and also stores it, so picks() gives back the same pointer.
    glossaryT* picks = special.reopen(specialGlossaryT::Picks);
    ASSERT_NE(picks, nullptr);
    EXPECT_EQ(special.picks(), picks);
    // Both entries share the short form "color", and both are kept.
    EXPECT_EQ(picks->entryCount(), 2);
    fs::remove(user + "/Glossary/#Picks.xglo");
    EXPECT_EQ(special.reopen(specialGlossaryT::Picks), nullptr);
    // When the file is gone, reopen also drops the pool's copy instead of leaving the old one
    // open.
    EXPECT_FALSE(pool.isOpen(user + "/Glossary/#Picks.xglo"));
}

TEST_F(SpecialGlossariesTest, ReopeningAfterAnEditReadsTheFileAgain) {
    special.openAll();
    const std::string file = special.path(specialGlossaryT::Variables);
    // The pool already holds this file, so the checks below show that reopen reads the new bytes
    // instead of returning the cached glossary.
    writeFile(file, xgloEntries("VARIABLE_GLOSSARY_TYPE", {{"name", "Ada"}}));
    glossaryT* variables = special.reopen(specialGlossaryT::Variables);
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(entriesOf(*variables), (std::vector<std::string>{"name=Ada"}));
    // Reopening replaces the reference instead of adding a second one.
    EXPECT_EQ(variables->refCount, 1);
}

TEST_F(SpecialGlossariesTest, DisplaySinglesChangeReloadsOnlyTheSingles) {
    tesGlossariesT glossaries(settings(), &ui);
    glossaries.start();
    glossaryT* singles = glossaries.special.singles();
    glossaryT* typos = glossaries.special.typos();
    ASSERT_TRUE(singles && typos);
    // Both files are rewritten before any apply, so the next steps show which of them is read
    // again.
    writeFile(glossaries.special.path(specialGlossaryT::Singles),
              xgloEntries("SINGLES_GLOSSARY_TYPE", {{"x", "x-ray"}}));
    writeFile(glossaries.special.path(specialGlossaryT::Typos), xgloEntries("TYPO_GLOSSARY_TYPE", {{"teh", "the"}}));
    const int typoCount = typos->entryCount();

    // The second argument marks a change in display singles. With otherwise equal settings only
    // the Singles glossary reloads, and it reloads in place: the pointer taken before the change
    // sees the new entry.
    EXPECT_EQ(glossaries.applySettings(settings(), true), reloadScopeT::Singles);
    EXPECT_EQ(entriesOf(*singles), (std::vector<std::string>{"x=x-ray"}));
    // Typos was rewritten too but is not read again.
    EXPECT_EQ(typos->entryCount(), typoCount);
    // With nothing changed and no singles flag, nothing reloads.
    EXPECT_EQ(glossaries.applySettings(settings(), false), reloadScopeT::None);

    poolSettingsT s = settings();
    s.includePrime = false;
    // Changing includePrime reloads the whole set, and the typos pointer taken earlier again stays
    // valid.
    EXPECT_EQ(glossaries.applySettings(s, true), reloadScopeT::All);
    EXPECT_EQ(entriesOf(*typos), (std::vector<std::string>{"teh=the"}));
    // The first text comes from start(). The full reload shows its own text in the startup window
    // and hides the window again when it is done.
    EXPECT_EQ(ui.startupTexts.front(), "Starting Tessary Pro...");
    EXPECT_NE(std::find(ui.startupTexts.begin(), ui.startupTexts.end(), "Reloading all glossaries..."),
              ui.startupTexts.end());
    EXPECT_FALSE(ui.startupVisible);
}

}  // namespace
}  // namespace tes
