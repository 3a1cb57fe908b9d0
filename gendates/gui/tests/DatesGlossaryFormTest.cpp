// The TesGenDates window: the preview follows the format and the year, the menus insert tokens with
// today's values in their captions, and Generate writes the chosen year's glossary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>

#include "base/testing/QtTestApp.h"
#include "gendates/gui/DatesGlossaryForm.h"
#include "glossary/GlossaryParse_xglo.h"
#include "production/dates/gui/tests/MenuScreenshot.h"

namespace tes::gendates {
namespace {

// The clock is fixed at 28 February 2026 and the locale is "C", so weekday names and numbers below
// are exact. Each test gets a new form, hidden unless the test shows it.
class datesFormTest : public ::testing::Test {
protected:
    const dates::FixedDateClock clock_{{.year = 2026, .month = 2, .day = 28}};
    const dates::DateLocale locale_{"C"};
    TGenericDatesGlossaryForm form_{clock_, locale_};

    QString preview() const { return form_.previewEdit().toPlainText(); }
    // Finds a top-level menu by its exact title; null when no menu has it.
    QMenu* menu(const char* title) const {
        for (QAction* a : form_.menus().actions())
            if (a->text() == QLatin1String(title)) return a->menu();
        return nullptr;
    }
};

TEST_F(datesFormTest, thePreviewFollowsTheFormatAndTheYear) {
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("Create Dates Glossary"));
    // 31 years are listed, with the clock's 2026 selected.
    EXPECT_EQ(form_.yearList().count(), 31);
    EXPECT_EQ(form_.yearList().currentText(), QStringLiteral("2026"));
    form_.formatEdit().setPlainText(QStringLiteral("{DayLongName} {DayShortNumber}{DayOrdinalIndicator}\n{YearLongNumber}"));
    // 28 February 2026 is a Saturday; the "\n" yields a second preview line.
    EXPECT_EQ(preview(), QStringLiteral("Saturday 28th\n2026"));
    form_.yearList().setCurrentText(QStringLiteral("2028"));
    // Changing the year alone re-evaluates the preview: 28 February 2028 is a Monday.
    EXPECT_EQ(preview(), QStringLiteral("Monday 28th\n2028"));

    // The caret's line is the preview's.
    QTextCursor end = form_.formatEdit().textCursor();
    end.movePosition(QTextCursor::End);
    form_.formatEdit().setTextCursor(end);
    EXPECT_EQ(form_.previewEdit().textCursor().blockNumber(), 1);
    EXPECT_EQ(form_.previewEdit().textCursor().positionInBlock(), 0);
}

TEST_F(datesFormTest, menuItemsShowTheirValueAndInsertTheirToken) {
    // 2030 is chosen before the menus open, so only the Year caption takes it; Day captions keep
    // today's 28 February 2026.
    form_.yearList().setCurrentText(QStringLiteral("2030"));
    QMenu* year = menu("Year");
    QMenu* day = menu("Day");
    ASSERT_NE(year, nullptr);
    ASSERT_NE(day, nullptr);
    // Emitting aboutToShow runs the caption refresh without opening a menu.
    Q_EMIT year->aboutToShow();
    Q_EMIT day->aboutToShow();
    EXPECT_EQ(year->actions()[0]->text(), QStringLiteral("Year Long Number\t2030"));
    QStringList dayTexts;
    // Separators are recorded as "-" so their positions are checked as well.
    for (QAction* a : day->actions()) dayTexts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(dayTexts, (QStringList{"Day long number\t28", "Day short number (no leading zero)\t28", "-",
                                     "Day ordinal indicator\tth", "-", "Day long name\tSaturday", "Day short name\tSat"}));
    form_.formatEdit().setPlainText(QStringLiteral("On , ok"));
    QTextCursor caret = form_.formatEdit().textCursor();
    // Position 3 is just after "On ".
    caret.setPosition(3);
    form_.formatEdit().setTextCursor(caret);
    // Index 5 counts the two separators: 0 and 1 are numbers, 2 a separator, 3 the indicator, 4 a
    // separator, 5 "Day long name".
    day->actions()[5]->trigger();
    EXPECT_EQ(form_.formatEdit().toPlainText(), QStringLiteral("On {DayLongName}, ok"));
    // Unlike the caption, the preview uses the reference day in 2030, hence Thursday.
    EXPECT_EQ(preview(), QStringLiteral("On Thursday, ok"));  // 28 February 2030
}

TEST_F(datesFormTest, generateWritesTheYearAndOffersToShowIt) {
    const QString folder = QDir::temp().filePath(QStringLiteral("tes-gendates-form"));
    // Starts from an empty folder so an earlier run's file cannot satisfy the load below.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const std::string file = folder.toStdString() + "/Dates.xglo";
    std::string askedIn;
    std::vector<std::string> questions;
    std::vector<std::string> shown;
    form_.outputFolder = folder.toStdString();
    form_.pickOutputFile = [&](const std::string& initial) -> std::optional<std::string> {
        askedIn = initial;
        return file;
    };
    form_.askYesNo = [&](const std::string& caption, const std::string& text) {
        questions.push_back(caption + ": " + text);
        return true;
    };
    form_.showFile = [&](const std::string& f) { shown.push_back(f); };
    // 2028 is a leap year, which the 366 entries and the 29feb lookup rely on.
    form_.yearList().setCurrentText(QStringLiteral("2028"));
    form_.formatEdit().setPlainText(QStringLiteral("{DayShortName} {Short_Date}1{/Short_Date}"));
    ASSERT_TRUE(form_.generate());
    EXPECT_EQ(askedIn, folder.toStdString());
    EXPECT_EQ(questions, std::vector<std::string>{"Created dates glossary: Do you want to see the resulting glossary"});
    EXPECT_EQ(shown, std::vector<std::string>{file});

    glossaryT glossary(file);
    glossaryContextT context;
    context.userFolder = folder.toStdString();
    ASSERT_TRUE(loadGlossary(glossary, context));
    EXPECT_EQ(glossary.entryCount(), 366);
    int index = -1;
    ASSERT_TRUE(glossary.pairs.findShort("29feb", anyIncludeIndex, index));
    // The day offset counts from the entry's day: the next day is 1 March.
    EXPECT_EQ(glossary.pairs.at(index)->longView(), "Tue " + *locale_.shortDate({.year = 2028, .month = 3, .day = 1}));

    // A cancelled save dialog makes generate return false.
    form_.pickOutputFile = [](const std::string&) { return std::nullopt; };
    EXPECT_FALSE(form_.generate());
    QDir(folder).removeRecursively();
}

TEST_F(datesFormTest, escapeInTheFormatClosesTheWindow) {
    form_.show();
    form_.formatEdit().setFocus();
    // The key goes to the editor, where the form's event filter rejects the dialog.
    QTest::keyClick(&form_.formatEdit(), Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Rejected);
}

TEST_F(datesFormTest, screenshot) {
#ifdef TES_SCREENSHOT_DIR
    form_.formatEdit().setPlainText(QStringLiteral(
        "{DayLongName}, {MonthLongName} {DayShortNumber}{DayOrdinalIndicator}, {YearLongNumber}\n"
        "Week {WeekShortNumber} ({Short_Date}0{/Short_Date})"));
    form_.yearList().setCurrentText(QStringLiteral("2028"));
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    form_.show();
    QApplication::processEvents();
    EXPECT_TRUE(form_.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/tesgendates.png")));
    QMenu* day = menu("Day");
    ASSERT_NE(day, nullptr);
    const QPixmap dayMenu = testing::qt::withMenuOpen(form_, form_.menus(), *day);
    EXPECT_TRUE(dayMenu.save(QStringLiteral(TES_SCREENSHOT_DIR "/tesgendates-day-menu.png")));
#else
    GTEST_SKIP();
#endif
}

}  // namespace
}  // namespace tes::gendates
