// The main window's menus: their items in order, which are enabled, and what choosing one does.
#include <QAction>
#include <QLabel>
#include <QWidgetAction>
#include <algorithm>
#include <QMenu>
#include <map>
#include <QTest>
#include <filesystem>
#include <set>

#include "base/testing/SourceTree.h"
#include "host/gui/HelpPages.h"
#include "host/gui/MainMenus.h"
#include "host/gui/tests/HostGuiTestSupport.h"
#include "settings/tests/TempFolder.h"

namespace tes::host {
namespace {

using Texts = std::vector<std::string>;

// Looks only at the menu's own actions, not into submenus. It compares the full text, including
// any & marker, and returns null when nothing matches.
QAction* item(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Every action set, each recording what it was asked.
struct recordingActionsT {
    // The call texts in the order the actions ran.
    std::vector<std::string> calls;
    menuActionsT actions() {
        menuActionsT a;
        // Each callback appends its own label. Callbacks with arguments encode them, enums as
        // integers: the options action records page/focus, e.g. "options 2/1".
        auto record = [this](std::string what) { return [this, what] { calls.push_back(what); }; };
        a.visualConfiguration = record("wizard");
        a.openOptions = [this](optionsPageT page, optionsFocusT focus) {
            calls.push_back("options " + std::to_string(static_cast<int>(page)) + "/" + std::to_string(static_cast<int>(focus)));
        };
        a.newGlossary = record("new");
        a.openGlossary = record("open");
        a.openRecentGlossary = [this](const std::string& path) { calls.push_back("recent " + path); };
        a.closeCurrentGlossary = record("close");
        a.saveGlossaryAs = record("save as");
        a.reorganizeGlossaryList = record("reorganize");
        a.viewCurrentGlossary = record("view current");
        a.viewSpecialGlossary = [this](viewedSpecialT which) { calls.push_back("view " + std::to_string(static_cast<int>(which))); };
        a.toggleHotkeyGlossary = record("hotkeys");
        a.togglePrimeGlossary = record("prime");
        a.toggleTypoGlossary = record("typos");
        a.openHelp = [this](int context) { calls.push_back("help " + std::to_string(context)); };
        a.tipDuJour = record("tip");
        a.productivity = record("productivity");
        a.about = record("about");
        a.link = [this](linkChoiceT choice) { calls.push_back("link " + std::to_string(static_cast<int>(choice))); };
        a.dock = [this](bool on) { calls.push_back(on ? "dock" : "undock"); };
        return a;
    }
};

// A glossary-menu state with a current glossary, an existing active list, every special glossary
// present and a phrase expander set. Its recent list is empty, so no recent submenu is built. The
// hotkey, prime and typo switches keep their defaults, so those items read "Activate".
glossaryMenuStateT everything() {
    glossaryMenuStateT s;
    s.hasCurrent = true;
    s.activeListExists = true;
    s.specialExists.fill(true);
    s.phraseExpanderSet = true;
    return s;
}

// A letter two items of one menu share only moves between them: neither opens by its key.
TEST(MainMenus, EveryMenusAccessKeysAreItsOwn) {
    recordingActionsT recorder;
    QMenu options, help, glossary;
    buildOptionsMenu(options, recorder.actions());
    buildHelpMenu(help, recorder.actions());
    buildGlossaryMenu(glossary, recorder.actions(), everything());
    for (QMenu* menu : {&options, &help, &glossary}) {
        // The access key is the character after the first &, lower-cased so that &D and &d count
        // as the same. Items with no & or a trailing & are skipped.
        std::map<QChar, QString> seen;
        for (const QAction* action : menu->actions()) {
            const QString text = action->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            if (at < 0 || at + 1 >= text.size()) continue;
            const QChar key = text.at(at + 1).toLower();
            EXPECT_FALSE(seen.contains(key)) << text.toStdString() << " and " << seen[key].toStdString();
            seen.emplace(key, text);
        }
    }
}

TEST(MainMenus, ItemsInOrderAndDisabledWithoutTheirWindow) {
    // No actions: the windows those items open do not exist; every item is there, disabled.
    QMenu options;
    // With an empty action set no callbacks exist. The expected texts show that menuItemTexts
    // writes separators as "-", disabled items with " (off)", checked ones with a "[x]" prefix and
    // submenus with " >".
    buildOptionsMenu(options, {});
    EXPECT_EQ(menuItemTexts(options), (Texts{"&Visual Configuration Wizard... (off)", "-", "&Display Options... (off)",
                                             "&Expansion Options... (off)", "Automatic S&pacing... (off)",
                                             "Automatic Capitali&zation... (off)"}));
    QMenu help;
    buildHelpMenu(help, {});
    EXPECT_EQ(menuItemTexts(help), (Texts{"&Contents... (off)", "&Keyboard Shortcuts... (off)", "-", "Tip du &Jour... (off)",
                                          "&Productivity... (off)", "-", "&About Tessary... (off)"}));
    QMenu link;
    // The client is given as a name and an empty image.
    buildLinkMenu(link, {}, {"client", {}});
    EXPECT_EQ(menuItemTexts(link), (Texts{"Link (off)", "Suspend Link (off)", "Unlink (off)"}));
    QMenu dock;
    buildDockMenu(dock, {}, {"client", {}});
    EXPECT_EQ(menuItemTexts(dock), (Texts{"Dock (off)", "Undock (off)"}));
    // The client's state now is marked.
    QMenu suspended;
    // The optional last argument is the client's current state; the matching item is shown
    // checked.
    buildLinkMenu(suspended, {}, {"client", {}}, linkChoiceT::Suspend);
    EXPECT_EQ(menuItemTexts(suspended), (Texts{"Link (off)", "[x] Suspend Link (off)", "Unlink (off)"}));
    QMenu undocked;
    buildDockMenu(undocked, {}, {"client", {}}, false);
    EXPECT_EQ(menuItemTexts(undocked), (Texts{"Dock (off)", "[x] Undock (off)"}));

    recordingActionsT recorder;
    QMenu glossary;
    buildGlossaryMenu(glossary, recorder.actions(), everything());
    // Even with every action set, the two Enrich items stay disabled.
    EXPECT_EQ(menuItemTexts(glossary),
              (Texts{"&New...", "&Open...", "&Close Current Glossary", "Save &As...", "&Import >", "Enrich from &Documents... (off)", "Enrich from Clip&board... (off)", "-", "Reorganize Glossary &List...", "-",
                     "&View Current Glossary...", "View &Hotkey Glossary...", "View &Pick Glossary...",
                     "View Prime Glossary...", "View Shield Glossary...", "View Singles Glossary...",
                     "View &Snippet Glossary...", "View &Typo Glossary...", "View Variable Glossary...", "-",
                     "Activate Hotkey Glossary", "Activate Prime Glossary", "Activate Typo Glossary"}));
}

TEST(MainMenus, GlossaryMenuFollowsTheActiveListAndTheSpecialGlossaries) {
    recordingActionsT recorder;
    // A default state. Compared with everything(), the Shield item is absent here rather than
    // disabled.
    glossaryMenuStateT state;  // no current glossary, no special glossary, no phrase expander
    // With all three switches on, the items read "Deactivate", yet they are disabled in this
    // state.
    state.hotkeysEnabled = state.primeIncluded = state.typosCorrected = true;
    QMenu menu;
    buildGlossaryMenu(menu, recorder.actions(), state);
    EXPECT_EQ(menuItemTexts(menu),
              (Texts{"&New...", "&Open...", "&Close Current Glossary (off)", "Save &As... (off)", "&Import >", "Enrich from &Documents... (off)", "Enrich from Clip&board... (off)", "-",
                     "Reorganize Glossary &List... (off)", "-", "&View Current Glossary... (off)",
                     "View &Hotkey Glossary... (off)", "View &Pick Glossary... (off)", "View Prime Glossary... (off)",
                     "View Singles Glossary... (off)", "View &Snippet Glossary... (off)", "View &Typo Glossary... (off)",
                     "View Variable Glossary... (off)", "-", "Deactivate Hotkey Glossary (off)",
                     "Deactivate Prime Glossary (off)", "Deactivate Typo Glossary (off)"}));
}

TEST(MainMenus, RecentGlossariesListOnlyFilesThatExist) {
    testing::tempFolderT tmp;
    // An & in the file name checks the escaping: the item must show it doubled, so Qt does not
    // take it as an access key.
    const std::string kept = tmp / "Kept & Co.xglo";
    testing::writeBytes(kept, "x");
    const std::string gone = tmp / "Gone.xglo";
    recordingActionsT recorder;
    glossaryMenuStateT state = everything();
    // "Gone" is never written, so it is dropped. The expected list still keeps the //server path,
    // which does not exist here.
    state.recent = {gone, kept, "//server/share/Net.xglo"};
    QMenu menu;
    buildGlossaryMenu(menu, recorder.actions(), state);
    QAction* recent = item(menu, "Open Recent Glossary");
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->menu(), nullptr);
    const Texts listed = menuItemTexts(*recent->menu());
    EXPECT_EQ(listed, (Texts{tmp.str() + "/Kept && Co.xglo", "//server/share/Net.xglo"}));
    recent->menu()->actions().front()->trigger();
    // Triggering passes the path as given, unescaped.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"recent " + kept}));

    // None left: the submenu is hidden.
    state.recent = {gone};
    QMenu without;
    buildGlossaryMenu(without, recorder.actions(), state);
    EXPECT_EQ(item(without, "Open Recent Glossary"), nullptr);
}

TEST(MainMenus, EachItemRunsItsActionWithItsArguments) {
    struct caseT {
        std::function<void(QMenu&, const menuActionsT&)> build;
        QString item;
        std::string call;
        // The value each item must carry in helpContextProperty, used by F1 help.
        int helpContext;
    };
    const auto glossary = [](QMenu& m, const menuActionsT& a) { buildGlossaryMenu(m, a, everything()); };
    // Adapts the link and dock builders to the two-argument form: it supplies a client and the
    // default current state.
    const auto client = [](auto build) {
        return [build](QMenu& m, const menuActionsT& a) { build(m, a, {"A client", {}}, {}); };
    };
    const std::vector<caseT> cases = {
        {buildOptionsMenu, "&Visual Configuration Wizard...", "wizard", 6104},
        {buildOptionsMenu, "&Display Options...", "options 0/0", 6102},
        {buildOptionsMenu, "&Expansion Options...", "options 1/0", 6103},
        {buildOptionsMenu, "Automatic S&pacing...", "options 2/1", 6101},
        {buildOptionsMenu, "Automatic Capitali&zation...", "options 2/2", 6100},
        {glossary, "&New...", "new", 2101},
        {glossary, "&Close Current Glossary", "close", 2100},
        {glossary, "View Shield Glossary...", "view 3", 2113},
        {glossary, "View Variable Glossary...", "view 7", 2117},
        {glossary, "Activate Prime Glossary", "prime", 2107},
        {buildHelpMenu, "&Contents...", "help 0", 4101},
        {buildHelpMenu, "&Keyboard Shortcuts...", "help 117", 4102},
        {buildHelpMenu, "Tip du &Jour...", "tip", 4104},
        {buildHelpMenu, "&About Tessary...", "about", 4100},
        {client(buildLinkMenu), "Suspend Link", "link 1", 5002},
        {client(buildDockMenu), "Undock", "undock", 502},
    };
    for (const caseT& c : cases) {
        // A fresh recorder per case, so `calls` must hold exactly the one call that case expects.
        recordingActionsT recorder;
        QMenu menu;
        c.build(menu, recorder.actions());
        QAction* action = item(menu, c.item);
        ASSERT_NE(action, nullptr) << c.item.toStdString();
        EXPECT_TRUE(action->isEnabled()) << c.item.toStdString();
        EXPECT_EQ(action->property(helpContextProperty).toInt(), c.helpContext) << c.item.toStdString();
        // trigger() runs the action as a click would, even without a shown menu.
        action->trigger();
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{c.call})) << c.item.toStdString();
    }
}

// A client icon: a blue disc on transparent ground.
QImage clientIcon() {
    // Pixels with a squared distance under 196 from (16,16), i.e. a radius of 14, are coloured;
    // the corners stay transparent.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 196) icon.setPixel(x, y, qRgb(80, 160, 255));
    return icon;
}

TEST(MainMenus, TheClientMenusBannerShowsTheClientsIconBesideItsName) {
    recordingActionsT recorder;
    // Run once with an icon and once with a null image. The banner is the menu's first action, a
    // widget action. Its labels must include a picture only when the icon is not null, and must
    // always include the name.
    for (const QImage& icon : {clientIcon(), QImage()}) {
        QMenu menu;
        buildLinkMenu(menu, recorder.actions(), {"A client", icon});
        const auto* banner = qobject_cast<const QWidgetAction*>(menu.actions().front());
        ASSERT_NE(banner, nullptr);
        const QList<QLabel*> labels = banner->defaultWidget()->findChildren<QLabel*>();
        const bool hasPicture = std::any_of(labels.begin(), labels.end(), [](const QLabel* l) { return !l->pixmap().isNull(); });
        EXPECT_EQ(hasPicture, !icon.isNull());
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) { return l->text() == "A client"; }));
    }
}

}  // namespace
}  // namespace tes::host

namespace tes::host {
namespace {

// F1 while a menu is open: the help of the highlighted item's context, the menu closed.
TEST(MainMenusHelp, F1OpensTheHelpOfTheHighlightedItem) {
    testing::tempFolderT folder;
    const std::string recentFile = folder / "Recent.xglo";
    // The file must exist so that the recent submenu is built.
    testing::writeBytes(recentFile, "");
    glossaryMenuStateT state = everything();
    state.recent = {recentFile};
    std::vector<int> contexts;
    recordingActionsT recorder;
    QMenu menu;
    buildGlossaryMenu(menu, recorder.actions(), state);
    installMenuHelp(menu, [&](int context) { contexts.push_back(context); });
    // Installed again (a menu filled anew): still one call per key.
    installMenuHelp(menu, [&](int context) { contexts.push_back(context); });

    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // F1 with no item highlighted neither calls help nor closes the menu.
    QTest::keyClick(&menu, Qt::Key_F1);  // nothing highlighted: nothing happens
    EXPECT_TRUE(contexts.empty());
    EXPECT_TRUE(menu.isVisible());
    // Highlighting an item and pressing F1 reports that item's context (2105 for Save As), closes
    // the menu and does not run the item.
    menu.setActiveAction(item(menu, QStringLiteral("Save &As...")));
    QTest::keyClick(&menu, Qt::Key_F1);
    EXPECT_EQ(contexts, (std::vector<int>{2105}));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(recorder.calls.empty());  // the item itself did not run

    // In the recent-glossaries submenu.
    contexts.clear();
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QMenu* recent = item(menu, QStringLiteral("Open Recent Glossary"))->menu();
    ASSERT_NE(recent, nullptr);
    recent->popup(QPoint(200, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    recent->setActiveAction(recent->actions().front());
    // F1 in the submenu gives the context of the recent entries and closes the submenu together
    // with its parent menu.
    QTest::keyClick(recent, Qt::Key_F1);
    EXPECT_EQ(contexts, (std::vector<int>{2103}));
    EXPECT_FALSE(recent->isVisible());
    EXPECT_FALSE(menu.isVisible());
}

// Every help context of the menus has its section in the shipped help page.
TEST(MainMenusHelp, EveryHelpContextHasItsSectionInTheHelpPage) {
    const std::string dataFolder = (testing::sourceTree() / "data").string();
    // Context 0 gives the page's address with no fragment; any other context N adds the fragment
    // "topic-N".
    const QUrl top = helpPageUrl(dataFolder, 0);
    EXPECT_TRUE(top.isLocalFile());
    EXPECT_FALSE(top.hasFragment());
    EXPECT_EQ(helpPageUrl(dataFolder, 2105).fragment(), "topic-2105");
    const std::string page = testing::readBytes(top.toLocalFile().toStdString());
    ASSERT_FALSE(page.empty());

    recordingActionsT recorder;
    const menuActionsT actions = recorder.actions();
    std::vector<std::function<void(QMenu&)>> builders = {
        [&](QMenu& m) { buildOptionsMenu(m, actions); },
        [&](QMenu& m) { buildGlossaryMenu(m, actions, everything()); },
        [&](QMenu& m) { buildHelpMenu(m, actions); },
        [&](QMenu& m) { buildLinkMenu(m, actions, {"client", {}}); },
        [&](QMenu& m) { buildDockMenu(m, actions, {"client", {}}); },
    };
    // Contexts added by hand are those that no top-level item of these five menus carries.
    std::set<int> contexts = {117, 7000, 107, 110, 132};  // keyboard shortcuts, rows menu, options pages
    for (const auto& build : builders) {
        QMenu menu;
        build(menu);
        // Only top-level actions are read. Actions without the property give an invalid QVariant
        // and are skipped.
        for (const QAction* action : menu.actions())
            if (const QVariant context = action->property(helpContextProperty); context.isValid()) contexts.insert(context.toInt());
    }
    // A lower bound, so that a property that is never set cannot pass the test by leaving only the
    // five hand-added contexts.
    EXPECT_GE(contexts.size(), 35u);  // every menu gave its items' contexts
    for (const int context : contexts)
        EXPECT_NE(page.find("id=\"topic-" + std::to_string(context) + "\""), std::string::npos) << context;
}

// The menus as a user sees them, for a look at the screenshots (TESSARY_SCREENSHOTS names the folder).
TEST(MainMenusScreenshots, EveryMenu) {
    recordingActionsT recorder;
    const menuActionsT actions = recorder.actions();
    glossaryMenuStateT state = everything();
    // Prime switched on, so its item shows the "Deactivate" wording.
    state.primeIncluded = true;
    const std::vector<std::pair<std::string, std::function<void(QMenu&)>>> menus = {
        {"options", [&](QMenu& m) { buildOptionsMenu(m, actions); }},
        {"glossary", [&](QMenu& m) { buildGlossaryMenu(m, actions, state); }},
        {"help", [&](QMenu& m) { buildHelpMenu(m, actions); }},
        {"link", [&](QMenu& m) { buildLinkMenu(m, actions, {"tessary desktop test - TesTestClient", clientIcon()}); }},
        {"dock", [&](QMenu& m) { buildDockMenu(m, actions, {"tessary desktop test", {}}); }},
    };
    for (const auto& [name, build] : menus) {
        QMenu menu;
        build(menu);
        // Nothing is saved unless TESSARY_SCREENSHOTS is set, so this test checks nothing in an
        // ordinary run.
        guitest::saveScreenshot(menu, "menu-" + name);
    }
}

}  // namespace
}  // namespace tes::host
