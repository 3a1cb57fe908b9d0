// The station's widgets (offscreen): the models read the suggestion lists after typing, the tables
// take the client's order and visibility, sizes follow the line counts, the station never takes the
// focus, presses and menus reach the host's actions, and rows are painted in their colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QSplitter>
#include <QTest>

#include "engine/DefaultServices.h"
#include "engine/TypingEngine.h"
#include "engine/suggest/SuggestionEngine.h"
#include "station/tests/StationGlossaries.h"
#include "station/gui/ExpansionTableModel.h"
#include "station/gui/GlossaryTableModel.h"
#include "station/gui/QtConvert.h"
#include "station/gui/StationDelegate.h"
#include "station/gui/StationTable.h"
#include "station/gui/StationWindow.h"
#include "base/testing/QtTestApp.h"

namespace tes::station::gui {
namespace {

// Drives the station's widgets offscreen: a typing engine feeds a suggestion engine over one
// glossary, and a StationWindow shows its word and phrase lists next to a two-entry glossary list.
// The fixture creates all of these and wires the host's callbacks through stationActionsT; type()
// feeds bytes to the engine and refreshes the station, and rewire() passes the actions again after
// a test has replaced callbacks. The tests check model text against the suggestion lists, sizes
// against deriveStationValues, splitter order and orientation, focus flags, routing of left and
// right presses, and painted colours. runMenu is replaced in the menu tests so that an item is
// chosen without opening a popup. Separate tests cover the window-pick icon and the delegate's
// ellipsis.
class StationWidgets : public ::testing::Test {
protected:
    StationWidgets() {
        glossaries.current = current.get();
        services.suggestions = &suggest;
        activeList.add("/tmp/station-test/medical.xglo", current.get());
        // Both entries point to the same glossary; the second has an '&' in its path, which the
        // glossary table must show as plain text.
        activeList.add("/tmp/station-test/R&D notes.xglo", current.get());
        activeList.setCurrent(0);
        // When the station's row counts change, the suggestion engine's lists follow, which lets
        // tests read tableRows() back from the lists.
        actions.tableRowsChanged = [this](int w, int p) { suggest.setTableRows(w, p); };
        // Created in the constructor body, after every member it reads has been constructed.
        station = std::make_unique<StationWindow>(suggest.wordList(), suggest.phraseList(), activeList);
        station->setActions(actions);
        settings.station.fontName = "DejaVu Sans";
        settings.station.fontSize = 10;
        station->resize(900, 200);
        station->applySettings(settings);
    }

    void type(std::string_view keys) {
        for (const char c : keys) typing.processCharacter(engine::TypedChar::fromByte(c));
        // Refreshed after every call so the models reflect the lists after each batch of keys.
        station->refresh();
    }
    void rewire() { station->setActions(actions); }

    std::unique_ptr<glossaryT> current = test::wordsAndPhrases({
        {"h", "hypertrophy"},
        {"h", "hypothesis"},
        {"h", "hyperbole"},
        {"hypt", "hypertrophy of the left ventricle"},
        {"hyp", "hypotension & shock"},
        {"hypn", "hypertension\nsevere"},
    });
    // Members are constructed in declaration order, and that order is required: the typing engine
    // needs services, and the suggestion engine needs the typing context and the glossaries.
    engine::FixedSuggestionGlossaries glossaries;
    engine::EngineServices services;
    engine::TypingEngine typing{services};
    engine::SuggestionEngine suggest{typing.context(), glossaries, {}};
    glossaryListT activeList;
    stationActionsT actions;
    stationSettingsT settings;
    std::unique_ptr<StationWindow> station;
};

TEST_F(StationWidgets, ModelRowsAreTheListRows) {
    type("hyp");
    for (const tableKindT kind : {tableKindT::Word, tableKindT::Phrase}) {
        const engine::expansionListT& list = kind == tableKindT::Word ? suggest.wordList() : suggest.phraseList();
        const ExpansionTableModel& model = station->expansionModel(kind);
        ASSERT_GT(list.rowCount(), 0);
        ASSERT_EQ(model.rowCount(), list.rowCount());
        for (int i = 0; i < list.rowCount(); ++i) {
            const engine::rowViewT row = list.row(i);
            // The number column counts from 1, so row index 0 shows "1".
            EXPECT_EQ(model.data(model.index(i, NumberColumn), Qt::DisplayRole).toString(), QString::number(i + 1));
            EXPECT_EQ(model.data(model.index(i, ShortColumn), Qt::DisplayRole).toString(), toQString(row.shortForm));
            EXPECT_EQ(model.data(model.index(i, LongColumn), Qt::DisplayRole).toString(), toQString(cellText(row.longForm)));
        }
    }
    // The two-line long form shows on one row.
    const ExpansionTableModel& phrases = station->expansionModel(tableKindT::Phrase);
    bool joined = false;
    for (int i = 0; i < phrases.rowCount(); ++i)
        joined |= phrases.data(phrases.index(i, LongColumn), Qt::DisplayRole).toString() == QString::fromUtf8("hypertension¶severe");
    EXPECT_TRUE(joined);
    EXPECT_EQ(phrases.headerData(ShortColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "Short");
    EXPECT_EQ(phrases.headerData(LongColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "Phrase");
    EXPECT_EQ(station->expansionModel(tableKindT::Word).headerData(LongColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "Word");

    // After more keys the same models show the new lists.
    type("t");
    EXPECT_EQ(station->expansionModel(tableKindT::Phrase).rowCount(), suggest.phraseList().rowCount());
    type(" ");
    // After the space the word model has no rows at all.
    EXPECT_EQ(station->expansionModel(tableKindT::Word).rowCount(), 0);
}

TEST_F(StationWidgets, RowHeightsAndNumberColumnsAreTheDerivedStationValues) {
    // Two sizes make sure each applySettings recomputes the sizes instead of keeping the first
    // ones.
    for (const int size : {10, 20}) {
        settings.station.fontSize = size;
        settings.station.expansionNumberFontSize = size;
        station->applySettings(settings);
        const QtFontMeasurer measurer;
        // The same derivation at 96 dpi with the Qt measurer, so every table size must equal these
        // numbers exactly.
        const stationDerivedT derived = deriveStationValues(settings.station, 96, &measurer);
        const StationTable& words = station->table(tableKindT::Word);
        EXPECT_EQ(words.verticalHeader()->defaultSectionSize(), derived.rowHeight) << size;
        EXPECT_EQ(words.horizontalHeader()->height(), derived.headerRowHeight) << size;
        EXPECT_EQ(words.columnWidth(0), derived.expansionNumberColumnWidth) << size;
        EXPECT_EQ(station->table(tableKindT::Glossary).columnWidth(0), derived.glossaryNumberColumnWidth) << size;
    }
}

TEST_F(StationWidgets, GlossaryTableRows) {
    const GlossaryTableModel& model = station->glossaryModel();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "1");
    // The display name comes from the file name "medical.xglo", capitalised and without its
    // extension.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "Medical");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::DisplayRole).toString(), "/tmp/station-test/R&D notes.xglo");
    // Only the entry passed to setCurrent is highlighted.
    EXPECT_TRUE(model.rowText(0).highlighted);
    EXPECT_FALSE(model.rowText(1).highlighted);
}

TEST_F(StationWidgets, OrderAndVisibilityInTheSplitter) {
    // With order 5 and the word table hidden, only the glossary and phrase tables are in the
    // splitter, in that order.
    settings.order = 5;
    settings.visible.word = false;
    station->applySettings(settings);
    QSplitter& splitter = station->splitter();
    ASSERT_EQ(splitter.count(), 2);
    EXPECT_EQ(splitter.widget(0), &station->table(tableKindT::Glossary));
    EXPECT_EQ(splitter.widget(1), &station->table(tableKindT::Phrase));
    EXPECT_NE(station->table(tableKindT::Word).parentWidget(), &splitter);
    EXPECT_EQ(splitter.orientation(), Qt::Horizontal);
    const QList<int> sizes = splitter.sizes();
    EXPECT_EQ(sizes[0], settings.station.glossaryTableWidth);
    // The phrase table gets the remaining width less four pixels; for example, a station 900 wide
    // with a glossary width of 200 leaves 696.
    EXPECT_EQ(sizes[1], station->width() - settings.station.glossaryTableWidth - 4);

    settings.alignment = 3;  // left: stacked
    settings.visible.word = true;
    station->applySettings(settings);
    EXPECT_EQ(splitter.orientation(), Qt::Vertical);
    EXPECT_EQ(splitter.count(), 3);
}

TEST_F(StationWidgets, HeightsFollowLineCountsAndNoLinesKeepTheHeader) {
    settings.alignment = 4;
    // tableLines index 0 is the word table and index 1 the phrase table, so the phrase table gets
    // zero lines and keeps only its header.
    settings.tableLines = {4, 0, 2};
    station->applySettings(settings);
    const stationLayoutT layout = station->currentLayout();
    EXPECT_EQ(station->height(), layout.height);
    const QList<int> sizes = station->splitter().sizes();
    const stationInputT in = station->layoutInput();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes[0], in.metricsOf(tableKindT::Phrase).heightForRows(0));  // order 1: phrase first
    // Zero lines still leaves a non-zero height, the header's.
    EXPECT_GT(sizes[0], 0);
    EXPECT_EQ(sizes[1], in.metricsOf(tableKindT::Word).heightForRows(4));
    // The station's size rules for docking.
    const station::stationSizeT rules = station->sizeRules();
    EXPECT_EQ(rules.minHeight, layout.limits.minHeight);
    EXPECT_EQ(rules.contentHeight(), layout.height);

    settings.alignment = 2;
    settings.stationLines = 5;
    station->applySettings(settings);
    // In this alignment stationLines is used: three lines of station height equal three word-table
    // rows, and the word list follows the count of 5.
    EXPECT_EQ(station->sizeRules().heightFor(3), station->layoutInput().metricsOf(tableKindT::Word).heightForRows(3));
    EXPECT_EQ(suggest.wordList().tableRows(), 5);
}

TEST_F(StationWidgets, NeverTakesTheFocus) {
    EXPECT_TRUE(station->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(station->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(station->windowType(), Qt::Tool);
    EXPECT_TRUE(station->testAttribute(Qt::WA_ShowWithoutActivating));
    for (const tableKindT kind : {tableKindT::Word, tableKindT::Phrase, tableKindT::Glossary})
        EXPECT_EQ(station->table(kind).focusPolicy(), Qt::NoFocus);
    station->show();
    type("hyp");
    // A click on a table row must still leave no widget with the keyboard focus.
    QTest::mouseClick(station->table(tableKindT::Word).viewport(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(StationWidgets, LeftPressesReachTheActions) {
    std::vector<std::pair<tableKindT, int>> expanded;
    int mainToFront = 0;
    std::vector<int> opened, madeCurrent;
    actions.expandRow = [&](tableKindT t, int r) { expanded.emplace_back(t, r); };
    actions.bringMainWindowToFront = [&] { ++mainToFront; };
    actions.openGlossaryInViewer = [&](int i) { opened.push_back(i); };
    actions.makeGlossaryCurrent = [&](int i) { madeCurrent.push_back(i); };
    rewire();
    station->show();

    // Empty word table: the main window comes to the front.
    StationTable& words = station->table(tableKindT::Word);
    // The word table is still empty here, so the press has no row to expand and raises the main
    // window instead.
    QTest::mouseClick(words.viewport(), Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(mainToFront, 1);

    type("hyp");
    const int rowHeight = words.verticalHeader()->defaultSectionSize();
    // The middle of the second row gives row index 1, since rows count from 0.
    QTest::mouseClick(words.viewport(), Qt::LeftButton, {}, QPoint(60, rowHeight + rowHeight / 2));
    ASSERT_EQ(expanded.size(), 1U);
    EXPECT_EQ(expanded[0], std::make_pair(tableKindT::Word, 1));

    // The mouse hook's message: a global point over the first phrase row.
    StationTable& phrases = station->table(tableKindT::Phrase);
    // clickAt takes a global point and returns 1 when it handles the press, and 0 for a point
    // outside the station.
    EXPECT_EQ(station->clickAt(phrases.viewport()->mapToGlobal(QPoint(120, rowHeight / 2))), 1);
    EXPECT_EQ(expanded.back(), std::make_pair(tableKindT::Phrase, 0));
    EXPECT_EQ(station->clickAt(QPoint(-5000, -5000)), 0);

    StationTable& glossaryTable = station->table(tableKindT::Glossary);
    QTest::mouseClick(glossaryTable.viewport(), Qt::LeftButton, {}, QPoint(40, rowHeight / 2));
    // A press on the current glossary (row 0) opens it in the viewer, and a press on another row
    // (row 1) makes that one current.
    QTest::mouseClick(glossaryTable.viewport(), Qt::LeftButton, {}, QPoint(40, rowHeight + rowHeight / 2));
    EXPECT_EQ(opened, std::vector<int>{0});
    EXPECT_EQ(madeCurrent, std::vector<int>{1});
}

TEST_F(StationWidgets, RightPressesAndTheRowsMenu) {
    std::vector<std::string> calls;
    actions.showEntryInViewer = [&](tableKindT, int r) { calls.push_back("entry " + std::to_string(r)); };
    actions.showOptionsMenu = [&](QPoint) { calls.push_back("options"); };
    actions.showGlossaryMenu = [&](QPoint) { calls.push_back("glossary menu"); };
    actions.rowsChosen = [&](rowsSettingT s, int rows) {
        calls.push_back("rows " + std::to_string(static_cast<int>(s)) + " " + std::to_string(rows));
    };
    actions.rowsMenuClosed = [&] { calls.push_back("closed"); };
    rewire();
    QStringList captions;
    QStringList checked;
    station->runMenu = [&](QMenu& menu, QPoint) -> QAction* {
        captions.clear();
        checked.clear();
        for (QAction* a : menu.actions()) {
            captions << a->text();
            if (a->isChecked()) checked << a->text();
        }
        // The captions run from 20 down to 1, so index 12 is 20 − 12 = 8 lines.
        return menu.actions().at(12);  // "&8 Rows"
    };
    station->show();
    type("hyp");
    const int rowHeight = station->table(tableKindT::Word).verticalHeader()->defaultSectionSize();

    // Number column of the word table: the rows menu; in the horizontal station it sets "Nb station Lines".
    QTest::mouseClick(station->table(tableKindT::Word).viewport(), Qt::RightButton, {}, QPoint(5, rowHeight / 2));
    // Twenty captions, all line counts, with no separator: neither the entry editor nor the
    // configurator action is set in this test.
    ASSERT_EQ(captions.size(), 20);
    EXPECT_EQ(captions.first(), "20 Rows");
    EXPECT_EQ(captions.last(), "&1 Line");
    // Only the caption of the count in use is checked.
    EXPECT_EQ(checked, QStringList{QString("&%1 Rows").arg(settings.stationLines)}) << "the count shown now";
    EXPECT_EQ(station->settings().stationLines, 8);
    // Choosing 8 updates both the station's settings and, through tableRowsChanged, the word list.
    EXPECT_EQ(suggest.wordList().tableRows(), 8);
    // Beyond the number column: the entry.
    QTest::mouseClick(station->table(tableKindT::Phrase).viewport(), Qt::RightButton, {}, QPoint(150, rowHeight / 2));
    // An empty area of the phrase table: the options menu; of the glossary table: the glossary menu.
    QTest::mouseClick(station->table(tableKindT::Phrase).viewport(), Qt::RightButton, {}, QPoint(150, 7 * rowHeight + 3));
    QTest::mouseClick(station->table(tableKindT::Glossary).viewport(), Qt::RightButton, {}, QPoint(60, rowHeight / 2));
    // "rows 0 8" is rowsSettingT value 0 with 8 rows, and "closed" follows the choice; the other
    // three entries come from the three presses after the menu.
    EXPECT_EQ(calls, (std::vector<std::string>{"rows 0 8", "closed", "entry 0", "options", "glossary menu"}));
}

TEST_F(StationWidgets, TheRowsMenuOpensTheProductivityWindow) {
    std::vector<std::string> calls;
    actions.rowsChosen = [&](rowsSettingT, int) { calls.push_back("rows"); };
    actions.rowsMenuClosed = [&] { calls.push_back("closed"); };
    actions.showProductivity = [&] { calls.push_back("productivity"); };
    rewire();
    station->runMenu = [&](QMenu& menu, QPoint) -> QAction* {
        EXPECT_EQ(menu.actions().last()->text(), "&Productivity...");
        return menu.actions().last();
    };
    station->showRowsMenu(tableKindT::Word, QPoint(0, 0));
    // The menu-closed callback runs before the productivity window opens.
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "productivity"}));
}

TEST_F(StationWidgets, TheRowsMenuOffersTheEntryEditorWhenThereIsOne) {
    int added = 0, closed = 0;
    actions.addGlossaryEntry = [&] { ++added; };
    actions.rowsMenuClosed = [&] { ++closed; };
    rewire();
    station->runMenu = [](QMenu& menu, QPoint) -> QAction* {
        EXPECT_EQ(menu.actions().size(), 22);  // 20 line counts, a separator, the editor
        return menu.actions().last();
    };
    station->showRowsMenu(tableKindT::Word, {});
    EXPECT_EQ(added, 1);
    // Choosing the editor leaves the line count unchanged and does not call rowsMenuClosed.
    EXPECT_EQ(closed, 0);  // the editor has the keyboard, not the client
    EXPECT_EQ(station->settings().stationLines, settings.stationLines);
}

TEST_F(StationWidgets, TheRowsMenuEndsWithTheClientConfigurator) {
    std::vector<std::string> calls;
    actions.rowsChosen = [&](rowsSettingT, int) { calls.push_back("rows"); };
    actions.rowsMenuClosed = [&] { calls.push_back("closed"); };
    actions.openClientConfigurator = [&] { calls.push_back("configurator"); };
    rewire();
    const int stationLines = station->settings().stationLines;
    station->runMenu = [](QMenu& menu, QPoint) -> QAction* {
        const QList<QAction*> items = menu.actions();
        EXPECT_EQ(items.size(), 22);
        // Index 20 is the separator after the twenty line counts; the configurator is the last
        // item.
        EXPECT_TRUE(items.at(20)->isSeparator());
        return items.last();
    };
    station->showRowsMenu(tableKindT::Word, QPoint(10, 10));
    // The dialog takes the focus: no line count, and the client is not brought back.
    EXPECT_EQ(calls, (std::vector<std::string>{"configurator"}));
    EXPECT_EQ(station->settings().stationLines, stationLines);
}

TEST_F(StationWidgets, VerticalRowsMenuSetsTheTablesLines) {
    settings.alignment = 3;
    station->applySettings(settings);
    station->chooseRows(tableKindT::Phrase, 3);
    // In the left-aligned (vertical) station a choice sets the table's own lines; tableLines[1] is
    // the phrase table, and stationLines stays as it was.
    EXPECT_EQ(station->settings().tableLines[1], 3);
    EXPECT_EQ(station->settings().stationLines, settings.stationLines);
    EXPECT_EQ(suggest.phraseList().tableRows(), 3);
}

TEST_F(StationWidgets, RowsArePaintedInTheirColours) {
    settings.station.oddRowColor = rgbColor(0xF0, 0xF8, 0xFF);
    settings.station.evenRowColor = rgbColor(0xE0, 0xE0, 0xE0);
    // With the highlight the same colour as odd rows, the highlighted row can only be told apart
    // by its frame.
    settings.station.highlightColor = settings.station.oddRowColor;  // framed
    station->applySettings(settings);
    station->show();
    type("h");
    type("y");
    ASSERT_GE(suggest.wordList().rowCount(), 3);
    StationTable& words = station->table(tableKindT::Word);
    const QImage image = words.viewport()->grab().toImage();
    const int rowHeight = words.verticalHeader()->defaultSectionSize();
    // Four pixels inside the long column's right edge, so the pixel is on the row background and
    // not on text.
    const int x = words.columnViewportPosition(LongColumn) + words.columnWidth(LongColumn) - 4;
    EXPECT_EQ(image.pixelColor(x, rowHeight / 2), toQColor(settings.station.highlightColor));
    EXPECT_EQ(image.pixelColor(x, rowHeight + rowHeight / 2), toQColor(settings.station.evenRowColor));
    // The highlighted first row, an even second row, then an odd third row: parity counts rows
    // from 1.
    EXPECT_EQ(image.pixelColor(x, 2 * rowHeight + rowHeight / 2), toQColor(settings.station.oddRowColor));
    // The frame around the highlighted first row, in the highlight's contrast colour (black).
    EXPECT_EQ(image.pixelColor(x, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(x, rowHeight - 1), QColor(Qt::black));
    // The frame covers only the first row's top and bottom pixel rows, so the third row's top is
    // not black.
    EXPECT_NE(image.pixelColor(x, 2 * rowHeight), QColor(Qt::black));
    // The number column's background.
    EXPECT_EQ(image.pixelColor(2, rowHeight + 2), toQColor(settings.station.expansionNumberColumnColor));
}

TEST_F(StationWidgets, ReleasedSplitterWritesBack) {
    std::vector<splitterWriteBackT> stored;
    actions.splitterReleased = [&](const splitterWriteBackT& b) { stored.push_back(b); };
    rewire();
    settings.order = 3;  // word, phrase, glossary
    station->applySettings(settings);
    station->show();
    QSplitter& splitter = station->splitter();
    const int total = splitter.sizes()[0] + splitter.sizes()[1];
    // The first two tables get halves of their combined width; for an odd total such as 701 the
    // split is 350 and 351.
    splitter.setSizes({total / 2, total - total / 2, splitter.sizes()[2]});
    QSplitterHandle* handle = splitter.handle(1);
    // Releasing the handle between the first two tables sends exactly one write-back.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1, 5));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].wordVsPhraseRatio, 50);
    EXPECT_EQ(stored[0].glossaryWidth, settings.station.glossaryTableWidth);
    // The new ratio is stored in the station's own settings as well as sent to the host.
    EXPECT_EQ(station->settings().station.wordVsPhraseWidthRatio, 50);
}

}  // namespace
}  // namespace tes::station::gui

namespace tes::station::gui {
namespace {

// A window-pick row gets its program's icon before the text.
TEST(WindowPickRowTest, IconDrawnBeforeTheText) {
    auto glossary = test::wordsAndPhrases({{"w", "xterm: station-client"}});
    engine::expansionListT list;
    // A single phrase-list entry of the window-pick kind, with five table rows.
    list.current().entries.push_back(
        engine::listEntryT::make(glossary->pairs.at(0), engine::rowkind::WindowPickItem, 1, 0, glossary.get()));
    list.setTableRows(5);
    engine::expansionListT none;
    glossaryListT noGlossaries;
    // Empty word list and no glossaries, so only the phrase table has content.
    StationWindow station(none, list, noGlossaries);
    int asked = 0;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The provider counts its calls and checks that it is asked only for window-pick entries; its
    // red square is easy to find in the grab.
    station.setWindowIconProvider([&](const engine::listEntryT& e) {
        ++asked;
        EXPECT_EQ(e.kind, engine::rowkind::WindowPickItem);
        return QIcon(red);
    });
    station.resize(900, 200);
    station.show();
    station.refresh();
    StationTable& phrases = station.table(tableKindT::Phrase);
    const QImage image = phrases.viewport()->grab().toImage();
    EXPECT_GT(asked, 0);
    const int rowHeight = phrases.verticalHeader()->defaultSectionSize();
    // Eight pixels into the long column, halfway down the first row: the icon, not text, is at the
    // start of the cell.
    EXPECT_EQ(image.pixelColor(phrases.columnViewportPosition(LongColumn) + 8, rowHeight / 2), QColor(Qt::red));
}

}  // namespace
// The width of "hypothetical" fits "hyp" whole and only part of the second piece, so that piece is
// cut and ends with U+2026, the third is dropped, and the joined text still fits the width.
TEST(StationDelegate, PiecesWiderThanTheCellEndInAnEllipsis) {
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QStringList pieces{QStringLiteral("hyp"), QStringLiteral("othetical reasoning"), QStringLiteral(" and more")};
    EXPECT_EQ(piecesThatFit(pieces, metrics, 10000), pieces) << "room for all";
    const int width = metrics.horizontalAdvance(QStringLiteral("hypothetical"));
    const QStringList shown = piecesThatFit(pieces, metrics, width);
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("hyp"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("othe"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QChar(0x2026))) << shown[1].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown.join(QString())), width);
}

}  // namespace tes::station::gui
