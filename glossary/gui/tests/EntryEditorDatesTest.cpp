// The entry editor's Date and Time menus (offscreen): the custom editor's keys land at the long
// form's caret, a cancelled one changes nothing, and an entry that cannot be edited has no menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include "base/testing/QtTestApp.h"
#include "glossary/gui/EntryEditorForm.h"
#include "glossary/maint/tests/MaintTestUtil.h"
#include "production/dates/gui/CustomDateTimeEditor.h"
#include "production/dates/gui/tests/MenuScreenshot.h"

namespace tes::gui {
namespace {

using namespace tes::testing;

// Finds a menu item by its caption, including when the action text has the shortcut after a tab;
// returns null when no item matches.
QAction* itemOf(QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions())
        if (action->text() == caption || action->text().startsWith(caption + '\t')) return action;
    return nullptr;
}

// Answers the custom editor that the next menu item opens with exec.
void whenCustomEditorOpens(QString keys, bool ok) {
    // A zero timer fires only when the event loop runs, which happens inside the menu item's exec,
    // so the custom editor is the active modal widget by then. ASSERT_NE returns only from this
    // lambda.
    QTimer::singleShot(0, [keys, ok] {
        auto* custom = dynamic_cast<CustomDateTimeEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(custom, nullptr);
        custom->keysEdit().setPlainText(keys);
        ok ? custom->accept() : custom->reject();
    });
}

class EntryEditorDates : public maintFixture {
protected:
    entryEditorRequestT request(entryEditorModeT mode, entryFormsT entry = {}) {
        entryEditorRequestT r;
        r.mode = mode;
        // Every request points at a fresh words-and-phrases glossary with one entry, o for
        // otherwise.
        r.file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {{"o", "otherwise"}});
        r.entry = std::move(entry);
        return r;
    }
    // Fixed clock and en_US locale, so date and time output does not depend on when or where the
    // tests run.
    dateTimeContextT context() { return {&clock, &locale, {}}; }

    shortFormComputerT computer{{}, {}};
    dates::FixedDateClock clock{dates::localTimeT{2026, 1, 31, 15, 4, 5, 7}};
    dates::DateLocale locale{"en_US.UTF-8"};
};

TEST_F(EntryEditorDates, CustomEditorsKeysReplaceTheLongFormsSelection) {
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add), nullptr, context());
    QStringList titles;
    for (QAction* action : editor.findChild<QMenuBar*>()->actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList({"Key", "Command", "Date", "Time", "Directive"}));  // no mnemonics: Alt keys stay with the fields

    editor.longFormEdit().setPlainText("Due: X.");
    QTextCursor cursor = editor.longFormEdit().textCursor();
    // Positions 5 to 6 select the X of "Due: X.", which the custom editor's keys then replace.
    cursor.setPosition(5);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    editor.longFormEdit().setTextCursor(cursor);
    whenCustomEditorOpens("{DayLongName} {AdjustDay}1{/AdjustDay}", true);
    itemOf(editor.dateTimeMenus().dateMenu(), "Custom Date...")->trigger();
    EXPECT_EQ(editor.forms().longForm, "Due: {DayLongName} {AdjustDay}1{/AdjustDay}.");

    // Cancelled, so the long form stays exactly as it was.
    whenCustomEditorOpens("{ShortTime}", false);
    itemOf(editor.dateTimeMenus().timeMenu(), "Custom Time...")->trigger();
    EXPECT_EQ(editor.forms().longForm, "Due: {DayLongName} {AdjustDay}1{/AdjustDay}.");

    // A plain item inserts at the caret, which now sits after the earlier insertion and before the
    // full stop.
    itemOf(editor.dateTimeMenus().timeMenu(), "Short Time")->trigger();
    EXPECT_EQ(editor.forms().longForm, "Due: {DayLongName} {AdjustDay}1{/AdjustDay}{ShortTime}.");
}

TEST_F(EntryEditorDates, OnlyAnEditableLongFormHasTheMenus) {
    EntryEditorForm add(maint, &computer, request(entryEditorModeT::Add));
    EXPECT_TRUE(add.dateTimeMenus().dateMenu().menuAction()->isEnabled());
    // Delete mode shows the entry without editing, so both the Date and the Time menus are
    // disabled.
    EntryEditorForm remove(maint, &computer, request(entryEditorModeT::Delete, {"o", "otherwise", ""}));
    EXPECT_FALSE(remove.dateTimeMenus().dateMenu().menuAction()->isEnabled());
    EXPECT_FALSE(remove.dateTimeMenus().timeMenu().menuAction()->isEnabled());
}

TEST_F(EntryEditorDates, DateMenuAsTheUserSeesIt) {
#ifdef TES_SCREENSHOT_DIR
    // The screenshot needs the en_US locale; without TES_SCREENSHOT_DIR the whole test is skipped.
    if (!locale.valid()) GTEST_SKIP() << "en_US.UTF-8 is not installed";
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add), nullptr, context());
    editor.longFormEdit().setPlainText("See you on {Long_Date}+1{/Long_Date}.");
    const QPixmap shot =
        qt::withMenuOpen(editor, *editor.findChild<QMenuBar*>(), editor.dateTimeMenus().dateMenu());
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(TES_SCREENSHOT_DIR "/entry-editor-date-menu.png")));
#else
    GTEST_SKIP();
#endif
}

}  // namespace
}  // namespace tes::gui
