// The command menu of the long-form editor (offscreen): every item names a command of the language,
// fixed items insert their content, dialog items insert what their dialog returns.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <set>

#include "base/testing/QtTestApp.h"
#include "production/KeyDef.h"
#include "production/gui/CommandMenu.h"
#include "production/gui/LongFormEditor.h"

namespace tes::gui {
namespace {

// Walks the menu depth first and appends only leaf actions, in menu order. A submenu's own entry
// is replaced by its items, and separators are dropped, so nested items end up in one flat list.
void collect(QMenu& menu, std::vector<QAction*>& out) {
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr)
            collect(*action->menu(), out);
        else if (!action->isSeparator())
            out.push_back(action);
    }
}

// Compares the displayed text exactly and returns the first match, or nullptr when no action has
// that caption. The tests call trigger on the result straight away, so captions must match
// character for character.
QAction* find(const std::vector<QAction*>& actions, const QString& caption) {
    for (QAction* action : actions)
        if (action->text() == caption) return action;
    return nullptr;
}

// Runs the action once the modal dialog it opens is up: fill is called on it, then OK.
template <typename Fill>
void whenModal(Fill fill) {
    // A zero-delay single shot runs only when an event loop spins. The trigger that follows opens
    // the dialog's modal loop, and that loop runs the lambda. whenModal must therefore be called
    // before the action is triggered.
    QTimer::singleShot(0, [fill] {
        QWidget* modal = QApplication::activeModalWidget();
        // An ASSERT inside a lambda returns only from the lambda. With no modal widget up, fill
        // and accept are skipped and the test goes on to its expectations.
        ASSERT_NE(modal, nullptr);
        fill(*modal);
        // Calling accept by name through the meta-object avoids casting the widget to a dialog
        // type. The dialog closes as accepted, so its value is inserted.
        QMetaObject::invokeMethod(modal, "accept");
    });
}

TEST(CommandMenu, EveryItemNamesACommandOfTheLanguage) {
    LongFormEditor editor;
    QMenuBar bar;
    // The braces give a default-constructed context, so no recordKey callback is supplied here.
    CommandMenus menus(editor, {});
    menus.addKeyAndCommandMenus(bar);
    menus.addDirectiveMenu(bar);
    std::vector<QAction*> actions;
    // Both menus go into one list, so the name check covers command items and directive items
    // alike.
    collect(menus.commandMenu(), actions);
    collect(menus.directiveMenu(), actions);
    // The lower bound catches menus built empty, where the loop below would check nothing and
    // pass.
    EXPECT_GT(actions.size(), 120u);
    for (QAction* action : actions) {
        // Only the part of the object name before the first slash is the command name. For
        // example, an object name "Wait/x" gives "Wait", and a name with no slash is taken whole.
        const std::string name = action->objectName().section('/', 0, 0).toStdString();
        EXPECT_NE(findKeyName(name), nullptr) << action->text().toStdString() << " -> " << name;
    }
    // In action text a single & marks a mnemonic, so "&&" is a literal ampersand. at() counts
    // separators and submenu entries of the top level too, so this pins the item's exact position.
    EXPECT_EQ(menus.commandMenu().actions().at(10)->text(), "Stop && Resume");
    // Every command of the language is reachable: the documented items, the Date, Time and Directive
    // menus, the Key menu's Unicode, and the rest under "Other Commands".
    std::set<std::string> reachable;
    for (QAction* action : actions) reachable.insert(action->objectName().section('/', 0, 0).toStdString());
    // These five commands are reached from the Date, Time and Key menus, which are not collected
    // here. They are added by hand.
    for (const char* name : {"Short_Date", "Long_Date", "ShortTime", "LongTime", "Unicode"}) reachable.insert(name);
    for (const keyDefT& key : keyTable()) {
        const KeyClass c = key.keyClass();
        // Only Meta, Directive and DateTime commands must appear in a menu. Every other key class
        // is skipped.
        if (c != KeyClass::Meta && c != KeyClass::Directive && c != KeyClass::DateTime) continue;
        const std::string name(key.name);
        // These six commands are exempt from the reachability check.
        if (name == "Boilerplate" || name == "EditBoilerplate" || name == "PickList" ||
            name == "ViewBoilerplateGlossary" || name == "ViewPickListGlossary" || name == "ViewShortsGlossary")
            continue;
        // On a set, count is 0 or 1. The message names the command that no menu offers.
        EXPECT_EQ(reachable.count(name), 1u) << name << " is in no menu";
    }
}

TEST(CommandMenu, FixedItemsInsertTheirContentOnALineOfTheirOwn) {
    LongFormEditor editor;
    QMenuBar bar;
    CommandMenus menus(editor, {});
    menus.addKeyAndCommandMenus(bar);
    menus.addDirectiveMenu(bar);
    std::vector<QAction*> actions;
    collect(menus.commandMenu(), actions);
    collect(menus.directiveMenu(), actions);
    editor.setLongForm("Hello");
    editor.moveCursor(QTextCursor::End);
    find(actions, "Scroll Wheel Up")->trigger();
    find(actions, "1 Second")->trigger();
    find(actions, "Stop")->trigger();
    find(actions, "No Spacing after Expansion")->trigger();
    EXPECT_EQ(editor.longForm(), "Hello\n{ScrollWheel}+1{/ScrollWheel}\n{Wait}1000{/Wait}\n{Stop}\n{NoSpacing}");
}

TEST(CommandMenu, DialogItemsInsertWhatTheDialogReturns) {
    LongFormEditor editor;
    QMenuBar bar;
    CommandMenus menus(editor, {});
    menus.addKeyAndCommandMenus(bar);
    std::vector<QAction*> actions;
    collect(menus.commandMenu(), actions);
    editor.setLongForm("");
    whenModal([](QWidget& dialog) { dialog.findChild<QLineEdit*>("title")->setText("Mail"); });
    find(actions, "Activate Window...")->trigger();
    EXPECT_EQ(editor.longForm(), "{ActivateWindow}\n    title = \"Mail\"\n{/ActivateWindow}");
    // Edit Command opens the same dialog on the command's content.
    ASSERT_TRUE(static_cast<bool>(editor.hasCommandDialog));
    EXPECT_TRUE(editor.hasCommandDialog("Wait"));
    EXPECT_FALSE(editor.hasCommandDialog("Stop"));
    whenModal([](QWidget& dialog) {
        auto* value = dialog.findChild<QLineEdit*>("value");
        EXPECT_EQ(value->text(), "250");
        value->setText("300");
    });
    EXPECT_EQ(editor.commandDialog("Wait", std::string("250")), std::optional<std::string>("300"));
}

TEST(CommandMenu, RecordAKeyInsertsTheRecordedKey) {
    LongFormEditor editor;
    QMenuBar bar;
    commandMenuContextT context;
    context.recordKey = [](QWidget*) { return std::optional<std::string>("Ctrl Shift F5"); };
    CommandMenus menus(editor, context);
    menus.addKeyAndCommandMenus(bar);
    editor.setLongForm("");
    menus.keyMenu().actions().at(0)->trigger();
    EXPECT_EQ(editor.longForm(), "{Ctrl Shift F5}");
}

}  // namespace
}  // namespace tes::gui
