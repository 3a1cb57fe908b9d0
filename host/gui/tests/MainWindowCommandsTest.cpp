// The main window's commands on the engine of the simulated desktop: the menus' states, the options
// dialog taking effect at once, the usage toggles and the tray menu's Quit.
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "base/Text.h"
#include "glossary/gui/ReorganizeListForm.h"
#include "host/gui/ActiveListDialogs.h"
#include "settings/IniUtils.h"

#include "host/core/SimHost.h"
#include "host/gui/MainWindowCommands.h"
#include "host/gui/TesMainForm.h"
#include "host/gui/TriggerSelectionForm.h"
#include "tools/gui/CompilerForm.h"
#include "host/gui/tests/HostGuiTestSupport.h"

namespace tes::host {
namespace {

// Fixture that starts a simulated host and builds the main window commands on its core, the main
// form and the host's message boxes. Menus are never run for real: runMenu is replaced so that
// each test picks an item by its text and reads back what the menu held.
class MainWindowCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A host that fails to start ends the test here, with its error text, before commands_ is
        // built on its core.
        ASSERT_TRUE(host_.start(error)) << error;
        // The hostT fields are passed in this order: the core, the form, the boxes, a callback
        // that returns nullptr, a close callback that counts into closed_, an empty value and
        // false. The admin test passes true in the last place and gets the ini config items.
        commands_ = std::make_unique<MainWindowCommands>(MainWindowCommands::hostT{
            host_.core(), form_, host_.boxes(), [] { return nullptr; }, [this] { ++closed_; }, {}, false});
        // Menus are not run: the test picks the item (or none) and looks at the menu.
        commands_->runMenu = [this](QMenu& menu, QPoint) -> QAction* {
            // shown_ holds the texts of the latest menu built, so a test can check them after the
            // call even when nothing was chosen.
            shown_ = menuItemTexts(menu);
            for (QAction* action : menu.actions())
                if (action->text().toStdString() == choose_) {
                    action->trigger();
                    return action;
                }
            // Returning nullptr acts as a menu closed with no choice.
            return nullptr;
        };
    }
    void TearDown() override {
        // The commands are destroyed first, while host_ and form_, which they were built on, still
        // exist. resetConfigForTests then runs because several tests change options() in place.
        commands_.reset();
        resetConfigForTests();
    }

    SimHost host_{simHostOptionsT{}};
    TesMainForm form_;
    std::unique_ptr<MainWindowCommands> commands_;
    // Texts of the last menu passed to runMenu. The expectations show "-" for separators, "(off)"
    // after disabled items and a leading "[x] " on checked items.
    std::vector<std::string> shown_;
    // Exact text of the item to trigger; the tests clear it when they only want to read the menu.
    std::string choose_;
    // Counts calls of the close callback handed to the commands; the tray's Quit must raise it to
    // exactly one.
    int closed_ = 0;
};

TEST_F(MainWindowCommandsTest, GlossaryMenuFollowsTheRunningEngineAndTheHooks) {
    commands_->showGlossaryMenu({});
    auto has = [&](const std::string& text) { return std::find(shown_.begin(), shown_.end(), text) != shown_.end(); };
    EXPECT_TRUE(has("&Close Current Glossary"));
    EXPECT_TRUE(has("&View Current Glossary... (off)"));  // no viewer yet
    EXPECT_TRUE(has("Reorganize Glossary &List... (off)"));
    EXPECT_FALSE(has("View Shield Glossary...") || has("View Shield Glossary... (off)"));  // no phrase expander
    int viewed = 0;
    // The hook is installed between the two menu builds, so only the second build sees a viewer,
    // and choosing the item calls the hook once.
    commands_->hooks().viewCurrentGlossary = [&] { ++viewed; };
    choose_ = "&View Current Glossary...";
    commands_->showGlossaryMenu({});
    EXPECT_EQ(viewed, 1);
}

TEST_F(MainWindowCommandsTest, PrimeToggleInvertsTheSettingAndNamesItsNextAction) {
    const bool before = options().usage.includePrime;
    // The item's text names the action it would perform next, so the test picks whichever form
    // matches the current setting.
    choose_ = before ? "Deactivate Prime Glossary" : "Activate Prime Glossary";
    commands_->showGlossaryMenu({});
    // Choosing the item flips includePrime at once, with no dialog in between.
    EXPECT_NE(options().usage.includePrime, before);
    choose_.clear();
    commands_->showGlossaryMenu({});
    // After the flip, the rebuilt menu offers the opposite action.
    EXPECT_NE(std::find(shown_.begin(), shown_.end(), before ? "Activate Prime Glossary" : "Deactivate Prime Glossary"),
              shown_.end());
}

TEST_F(MainWindowCommandsTest, AWordMarkerConfirmedInTheOptionsTakesEffectAtOnce) {
    // runOptions replaces running the dialog: it turns ',' on among the word markers and confirms.
    commands_->runOptions = [](OptionsForm& form) {
        form.triggers().toggle(triggerRowT::WordMarkers, ',');
        form.accept();
    };
    choose_ = "&Expansion Options...";
    commands_->showOptionsMenu({});
    // The stored keys follow the grid's column order, so the new ',' comes before the brackets
    // that were already set.
    EXPECT_EQ(options().expansion.wordMarkerKeys, ",[]");
    // The engine uses the new marker without a restart: typing "thx," expands, and the client
    // shows "thanks ".
    ASSERT_TRUE(host_.type("thx,"));
    EXPECT_EQ(host_.clientText(), "thanks ");
}

TEST_F(MainWindowCommandsTest, SystemMenuTogglesStayOnTopAndHasTheConfigItemsOnlyForAdmin) {
    // The menu as it looks with stay-on-top checked, with Move and Size disabled.
    const std::vector<std::string> common = {"[x] Tessary Always on Top", "-", "&Move (off)", "&Size (off)",
                                             "Mi&nimize", "-", "&Close"};
    const bool before = options().usage.tesOnTop;
    choose_ = "Tessary Always on Top";
    commands_->showSystemMenu({});
    EXPECT_NE(options().usage.tesOnTop, before);
    // If the first toggle turned stay-on-top off, it is turned back on, so the second menu always
    // matches common with its "[x]".
    if (!options().usage.tesOnTop) commands_->toggleStayOnTop();
    choose_.clear();
    commands_->showSystemMenu({});
    EXPECT_EQ(shown_, common);

    // Same arguments as the fixture's, except for a no-op close callback and true as the last
    // flag, which adds the ini config items.
    MainWindowCommands admin(MainWindowCommands::hostT{host_.core(), form_, host_.boxes(), [] { return nullptr; },
                                                       [] {}, {}, true});
    // The fixture's runMenu is reused, so this menu also fills shown_, and the empty choose_ picks
    // nothing.
    admin.runMenu = commands_->runMenu;
    admin.showSystemMenu({});
    std::vector<std::string> withAdmin = common;
    // The two admin items and their separator are inserted at index 2, right after the stay-on-top
    // entry and its separator.
    withAdmin.insert(withAdmin.begin() + 2, {"Load ini Config...", "Save ini Config...", "-"});
    EXPECT_EQ(shown_, withAdmin);
}

TEST_F(MainWindowCommandsTest, ANewGlossaryIsWrittenEmptyOpenedAndMadeCurrent) {
    const std::filesystem::path folder = std::filesystem::path(toUtf8(host_.userFolder())) / "Glossary";
    // Paths go through toUtf8 and fromUtf8 to move between the host's string form and
    // std::filesystem paths.
    const std::string fresh = fromUtf8((folder / "Fresh.xglo").string());
    ASSERT_TRUE(commands_->createGlossary(fresh));
    const activeGlossaryListT& active = host_.core().glossaries().active;
    ASSERT_GE(active.currentIndex(), 0);
    EXPECT_EQ(active.path(active.currentIndex()), fresh);
    // A glossary file counts as having entries when its bytes contain "<data "; a newly created
    // glossary has none.
    auto entriesIn = [](const std::filesystem::path& file) {
        return testing::readBytes(file.string()).find("<data ") != std::string::npos;
    };
    EXPECT_FALSE(entriesIn(folder / "Fresh.xglo"));

    // Over an existing file that is not open: the old one is kept as a backup first.
    std::filesystem::copy_file(folder / "English.xglo", folder / "Old.xglo");
    // Old.xglo is a copy of English.xglo that is not in the active list, so creating over it is
    // allowed.
    ASSERT_TRUE(commands_->createGlossary(fromUtf8((folder / "Old.xglo").string())));
    // The backup keeps the base name and puts '~' in front of the extension.
    EXPECT_TRUE(std::filesystem::exists(folder / "Old.~xglo"));
    // Its size equals English.xglo's, which shows that the backup holds the old content and not
    // the new, empty glossary.
    EXPECT_EQ(std::filesystem::file_size(folder / "Old.~xglo"), std::filesystem::file_size(folder / "English.xglo"));
    EXPECT_FALSE(entriesIn(folder / "Old.xglo"));
    EXPECT_EQ(active.path(active.currentIndex()), fromUtf8((folder / "Old.xglo").string()));
    // Neither creation shows a message box.
    EXPECT_TRUE(host_.boxes().shown().empty());
}

TEST_F(MainWindowCommandsTest, TrayMenuHasTheMainMenusAndQuitEndsTheProgram) {
    commands_->showTrayIcon();
    // The tray menu exists only once the tray icon has been shown.
    ASSERT_NE(commands_->trayMenu(), nullptr);
    // Items ending in " >" are submenus, as these expected texts show.
    EXPECT_EQ(menuItemTexts(*commands_->trayMenu()),
              (std::vector<std::string>{"&Options >", "&Glossary >", "&Help >", "-", "Show &Tessary", "&Quit"}));
    // The last action is Quit; triggering it calls the close callback once.
    commands_->trayMenu()->actions().back()->trigger();
    EXPECT_EQ(closed_, 1);
}

TEST_F(MainWindowCommandsTest, ALeftClickOnTheTrayIconShowsTheMainWindow) {
    form_.showMinimized();
    // Context (right button) leaves the window minimized; only Trigger (left click) restores it
    // and shows it.
    commands_->trayIconActivated(QSystemTrayIcon::Context);
    EXPECT_TRUE(form_.isMinimized()) << "the right button opens the menu only";
    commands_->trayIconActivated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(form_.isMinimized());
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(MainWindowCommandsTest, TipsWithoutTheirFileSayWhereTheyWereLookedFor) {
    // The user-folder copy of the tips is removed, so the lookup can only succeed through a
    // Tips.xglo next to the test program.
    std::filesystem::remove(std::filesystem::path(toUtf8(host_.userFolder())) / "Tips.xglo");
    commands_->openTips();
    // The check comes after openTips: if such a file exists beside the executable, the tips were
    // found and no box is expected, so the test is skipped.
    if (std::filesystem::exists(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Tips.xglo"))
        GTEST_SKIP() << "a Tips.xglo lies beside the test program";
    // Exactly one box, captioned "No Tips", whose text names where the file was looked for.
    ASSERT_EQ(host_.boxes().shown().size(), 1u);
    EXPECT_EQ(host_.boxes().shown()[0].caption, "No Tips");
    EXPECT_TRUE(host_.boxes().shown()[0].text.starts_with("Cannot find file: ")) << host_.boxes().shown()[0].text;
}

// The file dialogs answered from a script: each answer is checked as the real dialog checks it, and a
// refused one is followed by the next.
class scriptedFileDialogs : public fileDialogsT {
public:
    // Every request, open and save alike, in the order the code made them.
    std::vector<fileDialogRequestT> requests;
    // Tried in order: the first answer that passes request.check is returned, and if none passes
    // the dialog reports a cancel with nullopt.
    std::vector<std::string> saveAnswers;
    // Returned unchanged on every open request; an empty list means nothing was picked.
    std::vector<std::string> openAnswer;
    std::vector<std::string> pickFilesToOpen(const fileDialogRequestT& request) override {
        requests.push_back(request);
        return openAnswer;
    }
    std::optional<std::string> pickFileToSave(const fileDialogRequestT& request) override {
        requests.push_back(request);
        for (const std::string& answer : saveAnswers)
            if (!request.check || request.check(answer)) return answer;
        return std::nullopt;
    }
    // Folder picks are always cancelled.
    std::optional<std::string> pickFolder(const folderDialogRequestT&) override { return std::nullopt; }
};

class ActiveListMenuTest : public MainWindowCommandsTest {
protected:
    void SetUp() override {
        MainWindowCommandsTest::SetUp();
        // The dialogs are built after the base SetUp, because they need the started core; this is
        // why dialogs_ is an optional.
        dialogs_.emplace(host_.core(), files_);
        // As the desktop host sets them.
        commands_->hooks().saveGlossaryAs = [this] { dialogs_->saveCurrentAs(); };
        commands_->hooks().reorganizeGlossaryList = [this] { dialogs_->reorganize(); };
    }
    // Path of a file in the user folder's Glossary folder, in the host's string form.
    std::string glossaryFile(const std::string& name) const {
        return fromUtf8((std::filesystem::path(toUtf8(host_.userFolder())) / "Glossary" / name).string());
    }
    std::vector<std::string> activeNames() {
        std::vector<std::string> names;
        // Display names such as "Second" and "Third", which the later expectations compare.
        for (const std::string& file : active().files()) names.push_back(glossaryDisplayName(file));
        return names;
    }
    const activeGlossaryListT& active() { return host_.core().glossaries().active; }
    // Requires a current glossary; currentIndex() must not be negative.
    std::string currentFile() { return active().path(active().currentIndex()); }

    scriptedFileDialogs files_;
    std::optional<ActiveListDialogs> dialogs_;  // on the started engine
};

TEST_F(ActiveListMenuTest, SaveAsCopiesTheCurrentGlossaryAndPutsTheCopyInItsPlace) {
    // Creating Second makes it current, so index 0 is made current again before Save As runs.
    ASSERT_TRUE(commands_->createGlossary(glossaryFile("Second.xglo")));
    ASSERT_TRUE(host_.core().makeGlossaryCurrent(0));
    const std::string original = currentFile();
    const std::string name = glossaryDisplayName(original);
    const std::string copy = glossaryFile("Copy.xglo");
    // The other open glossary is refused; the dialog goes on to the next answer.
    files_.saveAnswers = {glossaryFile("Second.xglo"), copy};
    // Cleared so that only the boxes shown during Save As are counted.
    host_.boxes().clear();

    choose_ = "Save &As...";
    commands_->showGlossaryMenu({});
    ASSERT_EQ(files_.requests.size(), 1u);
    // The title embeds the display name, with two spaces on each side of the dashes.
    EXPECT_EQ(files_.requests[0].title, "Save active glossary  - " + name + " -  As:");
    EXPECT_EQ(files_.requests[0].proposedFile, original);
    ASSERT_EQ(host_.boxes().shown().size(), 1u);
    // The single box is the refusal of Second.xglo, the other open glossary; the copy was then
    // accepted.
    EXPECT_EQ(host_.boxes().shown()[0].caption, "Cannot Overwrite Glossary");
    EXPECT_EQ(currentFile(), copy);
    // The copy takes the original's place at index 0 rather than being appended.
    EXPECT_EQ(active().indexOfFile(copy), 0);
    EXPECT_EQ(testing::readBytes(toUtf8(copy)), testing::readBytes(toUtf8(original)));
    // The ini stores the path relative to the user folder, with a forward slash.
    EXPECT_EQ(loadIniText(activeConfig().mainSettingsFile).read("Active Glossaries", "Glossary0").value_or(""),
              "Glossary/Copy.xglo");
}

TEST_F(ActiveListMenuTest, ImportConvertsAListAndOffersItForTheActiveList) {
    const std::string csv = glossaryFile("list.csv");
    // Two CSV rows, each a short form and its expansion; the second row holds a byte above 0x7F.
    testing::writeBytes(toUtf8(csv), "btw,by the way\ncafe,caf\xE9\n");
    const std::string target = glossaryFile("list.xglo");
    // The import uses files_ for both dialogs: first the CSV to open, then the glossary to save.
    commands_->importFileDialogs = &files_;
    files_.openAnswer = {csv};
    files_.saveAnswers = {target};
    host_.boxes().clear();
    // One scripted "yes" for the "Importer" box, which is what makes the new glossary current.
    host_.boxes().scriptAnswers({true});
    std::vector<std::string> imports;
    // The importers are in the glossary menu's "Import" submenu.
    commands_->runMenu = [&imports](QMenu& menu, QPoint) -> QAction* {
        for (QAction* action : menu.actions()) {
            // Only the "&Import" action that has a submenu is looked into; every other item is
            // skipped.
            if (action->text() != QStringLiteral("&Import") || action->menu() == nullptr) continue;
            imports = menuItemTexts(*action->menu());
            for (QAction* item : action->menu()->actions())
                if (item->text() == QStringLiteral("CSV File")) item->trigger();
        }
        // The glossary menu itself reports no choice.
        return nullptr;
    };
    commands_->showGlossaryMenu({});
    // The submenu's items, in menu order.
    EXPECT_EQ(imports, (std::vector<std::string>{"AutoCorrect File", "CSV File", "Dictaphone File", "DocQScribe File",
                                                 "FastFox File", "Flash Forward File", "Formulas File", "Tessary 7 Glossary", "PRD+ File",
                                                 "QuickCorrect File", "QuickKeys File", "ShortCut File", "ShortHand File",
                                                 "Smartype File", "Text File"}));
    ASSERT_EQ(files_.requests.size(), 2u);
    EXPECT_EQ(files_.requests[0].title, "Select a CSV File to Import");
    EXPECT_EQ(files_.requests[1].title, "Save Glossary As");
    ASSERT_EQ(host_.boxes().shown().size(), 1u);
    EXPECT_EQ(host_.boxes().shown()[0].caption, "Importer");
    EXPECT_EQ(currentFile(), target);
    int index = -1;
    const glossaryT* imported = host_.core().glossaries().pool.find(target);
    ASSERT_NE(imported, nullptr);
    // The imported pairs are now in the pool: "cafe" is found as a short form; index is only an
    // out-parameter.
    EXPECT_TRUE(imported->pairs.findShort("cafe", anyIncludeIndex, index));
}

TEST_F(ActiveListMenuTest, EnrichFromDocumentsOpensTheCompilerForTheCurrentGlossary) {
    ASSERT_TRUE(commands_->createGlossary(glossaryFile("Second.xglo")));
    QString title;
    // runCompiler replaces running the dialog; its title shows which glossary it works for.
    commands_->runCompiler = [this, &title](QDialog& form) {
        title = form.windowTitle();
        // Compile keeps the panel's values as the documents' settings.
        auto& compiler = dynamic_cast<compiler::TCompilerForm&>(form);
        // The main settings ini serves as a document to compile.
        compiler.addFiles({fromUtf8((std::filesystem::path(toUtf8(host_.userFolder())) / "Settings" / "Tessary.ini").string())});
        compiler.compile();
        // Compilation runs in the background, so the test waits up to 5000 ms for it to finish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !compiler.compiling(); }, 5000));
    };
    choose_ = "Enrich from &Documents...";
    commands_->showGlossaryMenu({});
    EXPECT_EQ(title, QStringLiteral("Enrich from Documents - Second"));
    // After compile, the panel's maximum phrase length for documents is stored as "8".
    EXPECT_EQ(loadIniText(activeConfig().mainSettingsFile).read("Compilation", "Maximum phrases length documents"), "8");
}

TEST_F(ActiveListMenuTest, EnrichFromClipboardCompilesTheCopiedTextForTheCurrentGlossary) {
    ASSERT_TRUE(commands_->createGlossary(glossaryFile("Second.xglo")));
    // The clipboard text is what gets compiled.
    QGuiApplication::clipboard()->setText(QStringLiteral("Quarterly report, quarterly report."));
    QString title;
    int found = 0;
    commands_->runCompiler = [&](QDialog& form) {
        title = form.windowTitle();
        auto& compiler = dynamic_cast<compiler::TCompilerForm&>(form);
        // No compile call is made here: compiling on the clipboard is already under way when the
        // dialog is handed over, and the test only waits for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !compiler.compiling(); }, 5000));
        found = compiler.candidateList().count();
        // The marked entry reaches the open glossary through the maintenance, and its file.
        compiler.setMarked(0, true);
        // enrich reports one entry added, the one marked.
        EXPECT_EQ(compiler.enrich(), 1);
    };
    choose_ = "Enrich from Clip&board...";
    commands_->showGlossaryMenu({});
    EXPECT_EQ(title, QStringLiteral("Select Enrich Entries for Second"));
    EXPECT_GT(found, 0);
    const glossaryT* second = host_.core().glossaries().pool.find(glossaryFile("Second.xglo"));
    ASSERT_NE(second, nullptr);
    int index = -1;
    // The added entry is found in memory as "q", and the file on disk holds long="quarterly".
    EXPECT_TRUE(second->pairs.findShort("q", anyIncludeIndex, index));
    EXPECT_NE(testing::readBytes(toUtf8(glossaryFile("Second.xglo"))).find("long=\"quarterly\""), std::string::npos);
}

TEST_F(ActiveListMenuTest, ReorganizeAppliesTheListOnOkOnlyAndKeepsItsPlacement) {
    ASSERT_TRUE(commands_->createGlossary(glossaryFile("Second.xglo")));
    const std::vector<std::string> before = activeNames();
    ASSERT_EQ(before.size(), 2u);
    // Moving and reordering the list and then returning false stands for Cancel.
    dialogs_->runReorganize = [](gui::ReorganizeListForm& form) {
        form.move(40, 50);
        form.list().setCurrentRow(1);
        form.moveSelected(-1);
        return false;  // cancelled
    };
    choose_ = "Reorganize Glossary &List...";
    commands_->showGlossaryMenu({});
    // Cancel leaves the active list as it was.
    EXPECT_EQ(activeNames(), before);
    const iniTextT settings = loadIniText(activeConfig().mainSettingsFile);
    // The dialog's layout is saved even on Cancel.
    EXPECT_TRUE(settings.read("Layout", "ReorganizeGlossaryListW").has_value());

    dialogs_->runReorganize = [](gui::ReorganizeListForm& form) {
        // Second moves to row 0 and stays current; the row now at 1, the former first, is removed;
        // addFiles adds what files_.openAnswer gives.
        form.list().setCurrentRow(1);
        form.moveSelected(-1);  // Second first, current still
        form.list().setCurrentRow(1);
        form.removeSelected();
        form.addFiles();
        return true;
    };
    // Third is a copy of Second, so it is a valid glossary to add.
    std::filesystem::copy_file(toUtf8(glossaryFile("Second.xglo")), toUtf8(glossaryFile("Third.xglo")));
    files_.openAnswer = {glossaryFile("Third.xglo")};
    commands_->showGlossaryMenu({});
    EXPECT_EQ(files_.requests.back().title, "Select a Glossary");
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Second", "Third"}));
    // Reordering and removing do not change which glossary is current.
    EXPECT_EQ(currentFile(), glossaryFile("Second.xglo"));
    // The ini follows the new order: Third is stored as Glossary1.
    EXPECT_EQ(loadIniText(activeConfig().mainSettingsFile).read("Active Glossaries", "Glossary1").value_or("<none>"),
              "Glossary/Third.xglo");
}

}  // namespace
}  // namespace tes::host
