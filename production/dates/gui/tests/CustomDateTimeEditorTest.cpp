// The custom date-time editor and the long-form editor's Date and Time menus (offscreen), at a fixed
// moment in the en_US locale: the preview of the keys, the highlight of the token under the caret,
// what the menu items insert and how they are captioned.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <memory>

#include "base/testing/QtTestApp.h"
#include "production/dates/gui/CustomDateTimeEditor.h"
#include "production/dates/gui/tests/MenuScreenshot.h"

namespace tes::gui {
namespace {

using namespace tes::testing;

// Finds a bar's submenu by its exact title. Returns null when no title matches, and callers check
// for that before dereferencing.
QMenu* menuOf(QMenuBar& bar, const QString& title) {
    for (QAction* action : bar.actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// The item whose caption starts with the text (the value after the tab changes).
QAction* itemOf(QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions())
        if (action->text() == caption || action->text().startsWith(caption + '\t')) return action;
    return nullptr;
}

class DateTimeEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test depends on en_US.UTF-8 formats and names, so without that locale the whole
        // fixture is skipped rather than failing.
        if (!locale_.valid()) GTEST_SKIP() << "en_US.UTF-8 is not installed (scripts/install-deps adds it)";
    }

    // The context points at the fixture's fixed clock and locale, so the expected text does not
    // depend on the machine. Help is wired only on request, and it records each topic it is asked
    // to open.
    dateTimeContextT context(bool withHelp = false) {
        dateTimeContextT c{&clock_, &locale_, {}};
        if (withHelp) c.openHelp = [this](int topic) { helpTopics.push_back(topic); };
        return c;
    }

    // The captions of a menu as it opens.
    static QStringList openedCaptions(QMenu& menu) {
        // Emitting aboutToShow runs the same caption refresh that a real popup would trigger,
        // without showing anything offscreen.
        Q_EMIT menu.aboutToShow();
        QStringList captions;
        for (QAction* action : menu.actions())
            if (!action->isSeparator()) captions << action->text();
        return captions;
    }

    static QString highlighted(const CustomDateTimeEditor& editor) {
        const QList<QTextEdit::ExtraSelection> marks = editor.previewEdit().extraSelections();
        // Only the first extra selection is read. An empty result means nothing is highlighted,
        // which is also what happens when the token under the caret prints nothing.
        return marks.isEmpty() ? QString() : marks.front().cursor.selectedText();
    }

    static void putCaret(CustomDateTimeEditor& editor, int position) {
        QTextCursor cursor = editor.keysEdit().textCursor();
        cursor.setPosition(position);
        editor.keysEdit().setTextCursor(cursor);
    }

    // Saturday 31 January 2026, 15:04:05.007.
    dates::FixedDateClock clock_{dates::localTimeT{2026, 1, 31, 15, 4, 5, 7}};
    dates::DateLocale locale_{"en_US.UTF-8"};
    std::vector<int> helpTopics;
};

// The clock is Saturday 31 January 2026. Adjusting a day back gives Friday, and the adjustment
// carries on to later tokens in the same text. One month from 31 January clips to 28 February.
TEST_F(DateTimeEditing, PreviewShowsWhatTheKeysProduceFromNow) {
    CustomDateTimeEditor editor(context());
    EXPECT_EQ(editor.windowTitle(), "Custom Date Time Editor");
    EXPECT_TRUE(editor.previewEdit().isReadOnly());
    struct Case { QString keys; QString preview; };
    const Case cases[] = {
        {"{AdjustDay}-1{/AdjustDay}{DayLongName}, then {DayLongName}", "Friday, then Friday"},
        {"{AdjustMonth}+1{/AdjustMonth}{ShortDate}", "02/28/2026"},
        {"Week {WeekLongNumber}\n{Hour12ShortNumber}{AM_PM_string}{/AM_PM_string}", "Week 05\n3pm"},
        {QString::fromUtf8("\u263A {MonthLongName} {Enter}"), QString::fromUtf8("\u263A January {Enter}")},
        {"", ""},
    };
    // Setting the text must refresh the preview synchronously, because the check follows
    // immediately with no event processing in between.
    for (const Case& c : cases) {
        editor.keysEdit().setPlainText(c.keys);
        EXPECT_EQ(editor.previewEdit().toPlainText(), c.preview) << c.keys.toStdString();
    }
    // The keys, not the preview, are the result.
    editor.keysEdit().setPlainText("{DayLongName}");
    EXPECT_EQ(editor.keys(), "{DayLongName}");
}

// Positions are counted in UTF-16 units, as QString measures them. The symbol outside the BMP
// takes two units, which checks that the byte offsets of the produced pieces are converted back
// correctly.
TEST_F(DateTimeEditing, TheTokenUnderTheCaretIsHighlightedInThePreview) {
    CustomDateTimeEditor editor(context());
    // Characters beyond one byte (one outside the BMP) before the tokens keep the positions in step.
    const QString keys = QString::fromUtf8("\u263A\U0001D11E {DayLongName}{AdjustDay}1{/AdjustDay} {DayLongName}!");
    editor.keysEdit().setPlainText(keys);
    // The first and last {DayLongName} print different days, because the {AdjustDay}1 between them
    // moves the register by one day, from Saturday to Sunday.
    const int first = int(keys.indexOf("{DayLongName}")), adjust = int(keys.indexOf("{AdjustDay}"));
    const int last = int(keys.lastIndexOf("{DayLongName}"));
    struct Case { int caret; QString marked; };
    const Case cases[] = {
        {0, QString::fromUtf8("\u263A\U0001D11E ")},  // at the start: the first token
        {first + 3, "Saturday"},                     // inside a token
        {adjust, "Saturday"},                        // right after a token: the one just typed
        {adjust + 5, ""},                            // a register token prints nothing
        {last + 1, "Sunday"},
        {int(keys.size()), "!"},
    };
    // Caret at the start of {AdjustDay} sits right after the first token, so "Saturday" is marked.
    // Caret inside the adjustment marks its empty output. One past the last token's brace marks
    // "Sunday". Caret at the end marks the trailing "!".
    for (const Case& c : cases) {
        putCaret(editor, c.caret);
        EXPECT_EQ(highlighted(editor), c.marked) << c.caret;
    }
    // Typing moves the highlight with the preview.
    editor.keysEdit().insertPlainText("{YearLongNumber}");
    // The inserted token goes in at the caret left at the end of the text, and the highlight
    // follows it to "2026".
    EXPECT_EQ(highlighted(editor), "2026");
}

TEST_F(DateTimeEditing, MenusInsertTheirTokensAtTheCaret) {
    CustomDateTimeEditor editor(context());
    QStringList titles;
    for (QAction* action : editor.menus().actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList({"Adjust", "Year", "Month", "Week", "Day", "Hour", "Minute", "Second", "Millisecond"}));
    // The Adjust menu has 16 entries, which are not checked one by one here.
    EXPECT_EQ(menuOf(editor.menus(), "Adjust")->actions().size(), 16);

    struct Case { const char* menu; const char* caption; const char* inserted; };
    const Case cases[] = {
        {"Adjust", "1 Year ago", "{AdjustYear}-1{/AdjustYear}"},
        {"Adjust", "1 Week later", "{AdjustWeek}+1{/AdjustWeek}"},
        {"Adjust", "1 Millisecond ago", "{AdjustMilli}-1{/AdjustMilli}"},
        {"Month", "Month short name", "{MonthShortName}"},
        {"Day", "Day ordinal indicator", "{DayOrdinalIndicator}"},
        {"Hour", "AM PM indicator", "{AM_PM_string}{/AM_PM_string}"},
        {"Hour", "24-hour clock short number (no leading zero)", "{Hour24ShortNumber}"},
        {"Millisecond", "Millisecond long number", "{MilliLongNumber}"},
    };
    // Each case starts from "<x>" with the x selected. An insert that ignored the selection, or
    // put the token in the wrong place, would not yield exactly "<token>".
    for (const Case& c : cases) {
        // Inserted between "<" and ">", replacing the selected "x".
        editor.keysEdit().setPlainText("<x>");
        QTextCursor cursor = editor.keysEdit().textCursor();
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        editor.keysEdit().setTextCursor(cursor);
        QMenu* menu = menuOf(editor.menus(), c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        QAction* item = itemOf(*menu, c.caption);
        ASSERT_NE(item, nullptr) << c.caption;
        item->trigger();
        EXPECT_EQ(editor.keys(), std::string("<") + c.inserted + ">") << c.caption;
    }
}

// Value captions come from the live clock. Adjust entries and the AM PM entry have no tab or
// value.
TEST_F(DateTimeEditing, TokenMenusShowTheValuesOfNowEachTimeTheyOpen) {
    CustomDateTimeEditor editor(context());
    EXPECT_EQ(openedCaptions(*menuOf(editor.menus(), "Year")),
              QStringList({"Year Long Number\t2026", "Year Short Number\t26"}));
    EXPECT_EQ(openedCaptions(*menuOf(editor.menus(), "Hour")),
              QStringList({"12-hour clock long number\t03", "12-hour clock short number (no leading zero)\t3",
                           "AM PM indicator", "24-hour clock long number\t15",
                           "24-hour clock short number (no leading zero)\t15"}));
    EXPECT_EQ(openedCaptions(*menuOf(editor.menus(), "Adjust")).front(), "1 Year ago");
    // The keys typed so far do not shift the values shown.
    editor.keysEdit().setPlainText("{AdjustDay}1{/AdjustDay}");
    // Even with {AdjustDay}1 in the keys, the Day menu shows 1 February, which is the moved clock,
    // unshifted. The menus resolve their own items, not the typed keys.
    clock_.set({2026, 2, 1, 9, 0, 0, 0});
    EXPECT_EQ(openedCaptions(*menuOf(editor.menus(), "Day")),
              QStringList({"Day long number\t01", "Day short number (no leading zero)\t1", "Day ordinal indicator\tst",
                           "Day long name\tSunday", "Day short name\tSun"}));
}

// kCustomDateTimeHelpTopic must reach openHelp. Without openHelp the Help button still exists but
// is disabled.
TEST_F(DateTimeEditing, HelpOpensTheEditorsTopicWhenThereIsHelp) {
    CustomDateTimeEditor withHelp(context(true));
    QPushButton* help = withHelp.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(helpTopics, std::vector<int>{kCustomDateTimeHelpTopic});
    CustomDateTimeEditor without(context());
    EXPECT_FALSE(without.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->isEnabled());
}

// The date items cover yesterday, today and tomorrow relative to 31 January 2026, so tomorrow
// rolls over into February. Times are in 12-hour form.
TEST_F(DateTimeEditing, LongFormMenusInsertDatesAndShowThemWhenOpened) {
    QWidget window;
    auto* bar = new QMenuBar(&window);
    std::vector<std::string> inserted;
    // The bar belongs to the window and the menus belong to the bar, so both are freed with the
    // window at the end of the test.
    auto* menus = new DateTimeMenus(*bar, context(), [&](const std::string& keys) { inserted.push_back(keys); });
    EXPECT_EQ(openedCaptions(menus->dateMenu()),
              QStringList({"Yesterday Short Date\t01/30/2026", "Yesterday Long Date\tFriday, January 30, 2026",
                           "Today Short Date\t01/31/2026", "Today Long Date\tSaturday, January 31, 2026",
                           "Tomorrow Short Date\t02/01/2026", "Tomorrow Long Date\tSunday, February 1, 2026",
                           "Custom Date..."}));
    EXPECT_EQ(openedCaptions(menus->timeMenu()),
              QStringList({"Short Time\t03:04 PM", "Long Time\t03:04:05 PM", "Custom Time..."}));
    // Each opening reads the clock again.
    clock_.set({2026, 3, 1, 0, 0, 0, 0});
    EXPECT_EQ(openedCaptions(menus->dateMenu()).front(), "Yesterday Short Date\t02/28/2026");

    // Triggering inserts the raw keys with their day offsets. The resolved text is never inserted.
    itemOf(menus->dateMenu(), "Yesterday Short Date")->trigger();
    itemOf(menus->dateMenu(), "Today Long Date")->trigger();
    itemOf(menus->dateMenu(), "Tomorrow Short Date")->trigger();
    itemOf(menus->timeMenu(), "Long Time")->trigger();
    EXPECT_EQ(inserted, (std::vector<std::string>{"{Short_Date}-1{/Short_Date}", "{Long_Date}0{/Long_Date}",
                                                  "{Short_Date}+1{/Short_Date}", "{LongTime}"}));
}

// Runs only when a screenshot directory is compiled in, and is skipped otherwise.
TEST_F(DateTimeEditing, Screenshot) {
#ifdef TES_SCREENSHOT_DIR
    CustomDateTimeEditor editor(context(true));
    editor.keysEdit().setPlainText(
        "Meeting on {DayLongName}, {MonthLongName} {DayShortNumber}{DayOrdinalIndicator}\n"
        "{AdjustWeek}+1{/AdjustWeek}Follow-up: {DayShortName} {ShortDate} at {Hour12ShortNumber}{AM_PM_string}{/AM_PM_string}");
    // Places the caret two characters into {ShortDate}, so the saved picture shows that token's
    // date highlighted in the preview.
    putCaret(editor, int(editor.keysEdit().toPlainText().indexOf("{ShortDate}")) + 2);
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    editor.show();
    QApplication::processEvents();
    EXPECT_TRUE(editor.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/custom-date-time-editor.png")));
    // The Hour menu's captions are refreshed with the fixed clock's values before the picture is
    // taken.
    const QPixmap hourMenu = qt::withMenuOpen(editor, editor.menus(), *menuOf(editor.menus(), "Hour"));
    EXPECT_TRUE(hourMenu.save(QStringLiteral(TES_SCREENSHOT_DIR "/custom-date-time-editor-hour-menu.png")));
#else
    GTEST_SKIP();
#endif
}

}  // namespace
}  // namespace tes::gui
