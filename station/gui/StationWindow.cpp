/*
 * Implements the station window: three StationTables over their models share one delegate, and the
 * shown tables sit in a QSplitter while the rest wait under a hidden holder. applySettings stores
 * the settings and rebuilds the fonts and derived metrics. relayout then reparents and orders the
 * tables, applyColumns sets their columns and palettes, and placeTables asks the layout functions
 * for sizes, limits and row counts. User input flows back out: presses go through leftPress and
 * rightPress to the actions, splitter drags are written into settings_ and reported, and the rows
 * menu changes line counts. applying_ stops resize and header signals raised while the window
 * changes its own sizes from being handled as user changes.
 */
#include "station/gui/StationWindow.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "station/gui/ExpansionTableModel.h"
#include "station/gui/GlossaryTableModel.h"
#include "station/gui/QtConvert.h"

namespace tes::station::gui {
namespace {

// Pixel width of each splitter handle. It is also passed to the layout as in.splitterWidth, so the
// computed sizes include the handles.
constexpr int splitterWidth = 4;
// Multiplied by settings_.scale and rounded: at scale 1.5 the short column may not go below
// lround(112.5) = 113 pixels.
constexpr int minimumShortColumnWidth = 75;  // at 96 dots per inch

}  // namespace

// The three lists are held by reference and must outlive the window; the models are built over
// those same references.
StationWindow::StationWindow(const engine::expansionListT& words, const engine::expansionListT& phrases,
                             const glossaryListT& glossaries, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      words_(words),
      phrases_(phrases),
      glossaries_(glossaries) {
    // Together with the window flags, this lets the station be shown without taking activation
    // from the client.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Tessary"));

    wordModel_ = std::make_unique<ExpansionTableModel>(words_, tableKindT::Word);
    phraseModel_ = std::make_unique<ExpansionTableModel>(phrases_, tableKindT::Phrase);
    glossaryModel_ = std::make_unique<GlossaryTableModel>(glossaries_);
    // The delegate keeps references to settings_.station and fonts_, so changes made later by
    // applySettings are used at the next paint without rebuilding it.
    delegate_ = std::make_unique<StationDelegate>(settings_.station, fonts_);

    splitter_ = new QSplitter(this);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(splitterWidth);
    splitter_->setFocusPolicy(Qt::NoFocus);
    // Tables parented to this hidden widget are not shown; relayout moves the shown ones into the
    // splitter.
    holder_ = new QWidget(this);
    holder_->hide();

    // tables_ is indexed by tableIndex, so table(kind) finds each view whatever the display order
    // is.
    tables_[static_cast<std::size_t>(tableIndex(tableKindT::Word))] = new StationTable(tableKindT::Word, wordModel_.get(), holder_);
    tables_[static_cast<std::size_t>(tableIndex(tableKindT::Phrase))] = new StationTable(tableKindT::Phrase, phraseModel_.get(), holder_);
    tables_[static_cast<std::size_t>(tableIndex(tableKindT::Glossary))] =
        new StationTable(tableKindT::Glossary, glossaryModel_.get(), holder_);
    for (StationTable* t : tables_) {
        t->setItemDelegate(delegate_.get());
        t->onLeftPress = [this](const tablePressT& press) { leftPress(press); };
        t->onRightPress = [this](const tablePressT& press) { rightPress(press); };
    }
    // Only the phrase table's short column can be resized by the user; this handler holds it to
    // the scaled minimum and records the width.
    connect(table(tableKindT::Phrase).horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // applying_ skips resizes made by applyColumns and by the clamp below, so they are
                // not reported as user changes.
                if (applying_ || logical != ShortColumn) return;
                const int least = static_cast<int>(std::lround(minimumShortColumnWidth * settings_.scale));
                // A drag below the minimum is pushed back up to it. At scale 1.0, a drag to 60
                // resets the column to 75, and 75 is the width stored and reported.
                if (size < least) {
                    applying_ = true;
                    table(tableKindT::Phrase).horizontalHeader()->resizeSection(ShortColumn, least);
                    applying_ = false;
                    size = least;
                }
                settings_.station.expansionShortColumnWidth = size;
                if (actions_.shortColumnResized) actions_.shortColumnResized(size);
            });
    // Builds fonts and layout from the default settings, so the window is usable before the host
    // first calls applySettings.
    applySettings(settings_);
}

StationWindow::~StationWindow() {
    // The views go before their models and delegate.
    for (StationTable*& t : tables_) {
        // Deleting through tables_ works whether a table's parent is currently the holder or the
        // splitter, because Qt removes a deleted child from its parent.
        delete t;
        t = nullptr;
    }
}

StationTable& StationWindow::table(tableKindT kind) const { return *tables_[static_cast<std::size_t>(tableIndex(kind))]; }

// Any kind other than Phrase, Glossary included, gives the word model; the callers here pass only
// Word or Phrase.
ExpansionTableModel& StationWindow::expansionModel(tableKindT kind) const {
    return kind == tableKindT::Phrase ? *phraseModel_ : *wordModel_;
}

bool StationWindow::horizontal() const { return isHorizontalAlignment(settings_.alignment); }

std::vector<tableKindT> StationWindow::shownTables() const { return tableOrder(settings_.order, settings_.visible); }

// Every table kind gets the same header and row heights from derived_; the kind argument is not
// used.
tableMetricsT StationWindow::metricsOf(tableKindT) const { return {derived_.headerRowHeight, derived_.rowHeight}; }

// Metrics are filled in for all three kinds, even hidden ones, while in.tables lists only the
// shown tables in display order.
stationInputT StationWindow::layoutInput() const {
    stationInputT in;
    in.tables = shownTables();
    for (const tableKindT kind : {tableKindT::Word, tableKindT::Phrase, tableKindT::Glossary})
        in.metrics[static_cast<std::size_t>(tableIndex(kind))] = metricsOf(kind);
    in.splitterWidth = splitterWidth;
    in.stationWidth = width();
    in.stationLines = settings_.stationLines;
    in.wordVsPhraseRatio = settings_.station.wordVsPhraseWidthRatio;
    in.glossaryWidth = settings_.station.glossaryTableWidth;
    in.tableLines = settings_.tableLines;
    in.scale = settings_.scale;
    return in;
}

stationLayoutT StationWindow::currentLayout() const {
    const stationInputT in = layoutInput();
    return horizontal() ? layoutHorizontal(in) : layoutVertical(in);
}

station::stationSizeT StationWindow::sizeRules() const {
    const stationInputT in = layoutInput();
    const stationLayoutT layout = horizontal() ? layoutHorizontal(in) : layoutVertical(in);
    station::stationSizeT size;
    size.minWidth = layout.limits.minWidth;
    size.minHeight = layout.limits.minHeight;
    // maxHeight is raised to minHeight when the layout reports a smaller maximum, so the range is
    // never inverted.
    size.maxHeight = std::max(layout.limits.maxHeight, layout.limits.minHeight);
    if (horizontal()) {
        size.lines = settings_.stationLines;
        // Side by side, the height follows stationLines: the lambda copies the input and runs
        // layoutHorizontal again with the asked line count.
        size.heightForLines = [in](int lines) {
            stationInputT with = in;
            with.stationLines = lines;
            return layoutHorizontal(with).height;
        };
    } else {
        // Stacked tables keep their own line counts: the height does not follow one count.
        size.lines = settings_.stationLines;
        const int height = layout.height;
        size.heightForLines = [height](int) { return height; };
    }
    return size;
}

// setGeometry sends the window a resizeEvent when its size changes, and that event re-places the
// tables if the width changed.
void StationWindow::placeAt(const platform::Rect& rect) { setGeometry(rect.left, rect.top, rect.width(), rect.height()); }

void StationWindow::applySettings(const stationSettingsT& settings) {
    settings_ = settings;
    const stationOptionsT& s = settings_.station;
    // Fonts and derived metrics are rebuilt before relayout, because applyColumns and placeTables
    // read fonts_ and derived_.
    fonts_.rows = toQFont(s.fontName, s.fontSize, s.fontStyle);
    fonts_.header = toQFont(s.headerFontName, s.headerFontSize, s.headerFontStyle);
    fonts_.expansionNumber = toQFont(s.expansionNumberFontName, s.expansionNumberFontSize, s.expansionNumberFontStyle);
    fonts_.glossaryNumber = toQFont(s.glossaryNumberFontName, s.glossaryNumberFontSize, s.glossaryNumberFontStyle);
    const QtFontMeasurer measurer;
    // The dots-per-inch argument is 96 times the scale, rounded: scale 1.25 passes 120.
    derived_ = deriveStationValues(s, static_cast<int>(std::lround(96 * settings_.scale)), &measurer);
    relayout();
    refresh();
    refreshGlossaries();
}

void StationWindow::relayout() {
    // applying_ is held while tables are reparented and columns resized, so resizeEvent and the
    // short-column handler do not react. placeTables runs after it is cleared.
    applying_ = true;
    splitter_->setOrientation(horizontal() ? Qt::Horizontal : Qt::Vertical);
    // Reparenting every table to the holder takes it out of the splitter, so the shown ones can be
    // added again in shownTables order.
    for (StationTable* t : tables_) t->setParent(holder_);
    for (const tableKindT kind : shownTables()) {
        splitter_->addWidget(&table(kind));
        // show is needed because a widget moved by setParent is hidden.
        table(kind).show();
    }
    // A QSplitter never shows its handle 0, so only handles 1 to count-1 get the filter that
    // detects a user drag.
    for (int i = 1; i < splitter_->count(); ++i) splitter_->handle(i)->installEventFilter(this);
    applyColumns();
    applying_ = false;
    placeTables();
}

void StationWindow::applyColumns() {
    const stationOptionsT& s = settings_.station;
    // All three tables are configured, hidden ones included, so a table shown later already has
    // its fonts and widths.
    for (StationTable* t : tables_) {
        const tableKindT kind = t->kind();
        const tableMetricsT m = metricsOf(kind);
        const bool glossary = kind == tableKindT::Glossary;
        t->setFont(fonts_.rows);
        QHeaderView* header = t->horizontalHeader();
        header->setFont(fonts_.header);
        header->setFixedHeight(m.headerHeight);
        // A minimum section size of 1 lets rows take derived_.rowHeight even when it is below the
        // style's default minimum.
        t->verticalHeader()->setMinimumSectionSize(1);
        t->verticalHeader()->setDefaultSectionSize(m.rowHeight);

        const bool showNumber = kind == tableKindT::Word     ? s.showWordNumberColumn
                                : kind == tableKindT::Phrase ? s.showPhraseNumberColumn
                                                             : s.showGlossaryNumberColumn;
        t->setColumnHidden(0, !showNumber);
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, glossary ? derived_.glossaryNumberColumnWidth : derived_.expansionNumberColumnWidth);

        // The word table hides the short column. The phrase table lets the user drag it, never
        // below the scaled minimum. The glossary table sizes column 1 to its contents.
        if (kind == tableKindT::Word) {
            t->setColumnHidden(ShortColumn, true);
        } else if (kind == tableKindT::Phrase) {
            header->setSectionResizeMode(ShortColumn, QHeaderView::Interactive);
            const int least = static_cast<int>(std::lround(minimumShortColumnWidth * settings_.scale));
            header->resizeSection(ShortColumn, std::max(s.expansionShortColumnWidth, least));
        } else {
            header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        }
        QPalette palette = t->palette();
        // Base is the table's background colour: the expansion tables use oddRowColor and the
        // glossary table its own row colour.
        palette.setColor(QPalette::Base, toQColor(glossary ? s.glossaryRowColor : s.oddRowColor));
        t->setPalette(palette);
    }
}

// Sets the size limits of each table and of the window, resizes the window to the layout height
// when it differs, then gives the computed widths or heights to the splitter.
void StationWindow::placeTables() {
    const stationInputT in = layoutInput();
    const bool across = horizontal();
    const stationLayoutT layout = across ? layoutHorizontal(in) : layoutVertical(in);
    for (const tablePlaceT& place : layout.tables) {
        StationTable& t = table(place.kind);
        const tableMetricsT& m = in.metricsOf(place.kind);
        if (across) {
            // Side by side, a table has a minimum width and any height. Stacked, its height lies
            // between zero rows and maxTableRows rows of its metrics.
            t.setMinimumSize(in.minWidthOf(place.kind), 0);
            t.setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            t.setMinimumSize(0, m.heightForRows(0));
            t.setMaximumHeight(m.heightForRows(maxTableRows));
        }
    }
    setMinimumSize(layout.limits.minWidth, layout.limits.minHeight);
    setMaximumHeight(std::max(layout.limits.maxHeight, layout.limits.minHeight));
    // A layout height of 0 leaves the window's height as it is, and the width never drops below
    // the layout minimum. This resize can come back in through resizeEvent.
    if (height() != layout.height && layout.height > 0) resize(std::max(width(), layout.limits.minWidth), layout.height);
    splitter_->setGeometry(rect());

    QList<int> sizes;
    // setSizes is positional, so layout.tables is taken to list the tables in the order they were
    // added to the splitter.
    for (const tablePlaceT& place : layout.tables) sizes.push_back(across ? place.width : place.height);
    splitter_->setSizes(sizes);

    // A table missing from the layout counts as 0 rows. The starting values of -1 make the first
    // placement that finds tableRowsChanged set report it; after that it is called only when
    // either count changes.
    int wordRows = 0;
    int phraseRows = 0;
    for (const tablePlaceT& place : layout.tables) {
        if (place.kind == tableKindT::Word) wordRows = place.rows;
        if (place.kind == tableKindT::Phrase) phraseRows = place.rows;
    }
    if ((wordRows != lastWordRows_ || phraseRows != lastPhraseRows_) && actions_.tableRowsChanged) {
        lastWordRows_ = wordRows;
        lastPhraseRows_ = phraseRows;
        actions_.tableRowsChanged(wordRows, phraseRows);
    }
}

void StationWindow::resizeEvent(QResizeEvent* event) {
    // The splitter always follows the window's rectangle. The tables are placed again only on a
    // width change outside applying_, because the layout depends on the width and placeTables
    // itself resizes the window.
    QWidget::resizeEvent(event);
    splitter_->setGeometry(rect());
    if (!applying_ && event->size().width() != event->oldSize().width()) {
        applying_ = true;
        placeTables();
        applying_ = false;
    }
}

bool StationWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a button release on a splitter handle counts as a user drag; the event is still passed
    // on.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QSplitterHandle*>(watched) != nullptr)
        splitterReleasedByUser();
    return QWidget::eventFilter(watched, event);
}

// Side by side, the new widths become a word/phrase ratio and/or a glossary width, each written
// only when present. Stacked, the heights become row counts per shown table, and only changed
// counts are stored and reported. In both cases placeTables then snaps the tables to the stored
// values.
void StationWindow::splitterReleasedByUser() {
    const stationInputT in = layoutInput();
    const QList<int> sizes = splitter_->sizes();
    const std::vector<int> values(sizes.begin(), sizes.end());
    if (horizontal()) {
        const splitterWriteBackT back = horizontalSplitterReleased(in, values);
        if (back.wordVsPhraseRatio) settings_.station.wordVsPhraseWidthRatio = *back.wordVsPhraseRatio;
        if (back.glossaryWidth) settings_.station.glossaryTableWidth = *back.glossaryWidth;
        if (actions_.splitterReleased) actions_.splitterReleased(back);
    } else {
        const std::vector<int> rows = verticalRowsAfterDrag(in, values);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // rows[i] belongs to in.tables[i], the i-th shown table; tableIndex maps it to its
            // slot in tableLines.
            int& lines = settings_.tableLines[static_cast<std::size_t>(tableIndex(in.tables[i]))];
            if (lines == rows[i]) continue;
            lines = rows[i];
            if (actions_.tableLinesDragged) actions_.tableLinesDragged(in.tables[i], rows[i]);
        }
    }
    placeTables();
}

void StationWindow::refresh() {
    wordModel_->refresh();
    phraseModel_->refresh();
}

void StationWindow::refreshGlossaries() { glossaryModel_->refresh(); }

// Stops at the first shown, visible table whose viewport holds the point. It returns 1 after a
// press on a row and 0 when the point is in that table but past its rows, and no later table is
// tried.
int StationWindow::clickAt(QPoint global) {
    for (const tableKindT kind : shownTables()) {
        StationTable& t = table(kind);
        const QPoint local = t.viewport()->mapFromGlobal(global);
        if (!t.isVisible() || !t.viewport()->rect().contains(local)) continue;
        const tablePressT press = t.pressAt(local);
        if (press.row < 0) return 0;
        leftPress(press);
        return 1;
    }
    return 0;
}

void StationWindow::leftPress(const tablePressT& press) {
    // A press on the current glossary opens it in the viewer, and a press on another glossary
    // makes that one current. A point past the last glossary does nothing.
    if (press.table == tableKindT::Glossary) {
        if (press.row < 0 || press.row >= glossaries_.count()) return;
        if (press.row == glossaries_.currentIndex()) {
            if (actions_.openGlossaryInViewer) actions_.openGlossaryInViewer(press.row);
        } else if (actions_.makeGlossaryCurrent) {
            actions_.makeGlossaryCurrent(press.row);
        }
        return;
    }
    const ExpansionTableModel& model = expansionModel(press.table);
    // A press below the rows of a non-empty table does nothing; only a completely empty table
    // brings the main window forward.
    if (press.row >= 0 && press.row < model.rowCount()) {
        if (actions_.expandRow) actions_.expandRow(press.table, press.row);
    } else if (model.rowCount() == 0 && actions_.bringMainWindowToFront) {
        actions_.bringMainWindowToFront();
    }
}

void StationWindow::rightPress(const tablePressT& press) {
    auto call = [&](const std::function<void(QPoint)>& f) {
        if (f) f(press.global);
    };
    // The number column, header included, opens the rows menu in every table before any other rule
    // applies.
    if (press.numberColumn) {
        showRowsMenu(press.table, press.global);
        return;
    }
    // Header presses never count as over a row, whatever their row value, so the glossary case
    // checks press.header on its own.
    const bool overRow = !press.header && press.row >= 0 &&
                         press.row < (press.table == tableKindT::Glossary ? glossaries_.count()
                                                                          : expansionModel(press.table).rowCount());
    // Off a row, the word table opens the rows menu, the phrase table the options menu, and the
    // glossary table its menu only from its header.
    switch (press.table) {
    case tableKindT::Word:
        if (overRow) {
            if (actions_.showEntryInViewer) actions_.showEntryInViewer(press.table, press.row);
        } else {
            showRowsMenu(press.table, press.global);
        }
        break;
    case tableKindT::Phrase:
        if (overRow) {
            if (actions_.showEntryInViewer) actions_.showEntryInViewer(press.table, press.row);
        } else {
            call(actions_.showOptionsMenu);
        }
        break;
    case tableKindT::Glossary:
        if (overRow || press.header) call(actions_.showGlossaryMenu);
        break;
    }
}

void StationWindow::showRowsMenu(tableKindT kind, QPoint global) {
    QMenu menu(this);
    menu.setWindowTitle(QStringLiteral("Tessary rows menu"));
    // rowsMenuTarget picks which line count this table's menu edits for the current alignment;
    // that count's item gets the check mark.
    const int current = currentRows(rowsMenuTarget(horizontal(), kind));
    for (const rowsMenuItemT& item : rowsMenuItems()) {
        QAction* action = menu.addAction(QString::fromUtf8(item.caption.c_str()));
        action->setData(item.rows);
        // A check mark on the count shown now, and no empty boxes on the others.
        action->setCheckable(item.rows == current);
        action->setChecked(item.rows == current);
    }
    // Items after the line counts open windows of the program. The productivity window comes after
    // the menu has given the keyboard back to the client; the others take it themselves.
    struct windowItemT {
        QAction* action;
        const std::function<void()>* open;
        bool afterClose;
    };
    std::vector<windowItemT> windowItems;
    // A window item is added only when its action is set, and the first such item adds the
    // separator. open points at the function held in actions_.
    auto addWindowItem = [&](const std::function<void()>& open, const QString& caption, bool afterClose) {
        if (!open) return;
        if (windowItems.empty()) menu.addSeparator();
        windowItems.push_back({menu.addAction(caption), &open, afterClose});
    };
    addWindowItem(actions_.showProductivity, QStringLiteral("&Productivity..."), true);
    addWindowItem(actions_.addGlossaryEntry, QStringLiteral("&Add Glossary Entry..."), false);
    addWindowItem(actions_.openClientConfigurator, QString::fromUtf8(clientConfiguratorItem), false);
    // When runMenu is set it replaces exec; a dismissed menu gives null.
    QAction* chosen = runMenu ? runMenu(menu, global) : menu.exec(global);
    const auto item = std::find_if(windowItems.begin(), windowItems.end(),
                                   [chosen](const windowItemT& w) { return chosen != nullptr && w.action == chosen; });
    // Items that take the keyboard themselves open at once and skip rowsMenuClosed.
    if (item != windowItems.end() && !item->afterClose) {
        (*item->open)();
        return;
    }
    // A line-count item is applied before rowsMenuClosed, while the productivity item opens only
    // after rowsMenuClosed has run.
    if (chosen != nullptr && item == windowItems.end()) chooseRows(kind, chosen->data().toInt());
    if (actions_.rowsMenuClosed) actions_.rowsMenuClosed();
    if (item != windowItems.end()) (*item->open)();
}

// Slots 0, 1 and 2 of tableLines hold the word, phrase and glossary counts; a value outside the
// enum gives 0.
int StationWindow::currentRows(rowsSettingT setting) const {
    switch (setting) {
    case rowsSettingT::StationLines: return settings_.stationLines;
    case rowsSettingT::WordTableLines: return settings_.tableLines[0];
    case rowsSettingT::PhraseTableLines: return settings_.tableLines[1];
    case rowsSettingT::GlossaryTableLines: return settings_.tableLines[2];
    }
    return 0;
}

void StationWindow::chooseRows(tableKindT kind, int rows) {
    // The count is clamped to 0 to maxTableRows, written to the setting the menu targets,
    // reported, and then the tables are placed again with it.
    rows = std::clamp(rows, 0, maxTableRows);
    const rowsSettingT target = rowsMenuTarget(horizontal(), kind);
    switch (target) {
    case rowsSettingT::StationLines: settings_.stationLines = rows; break;
    case rowsSettingT::WordTableLines: settings_.tableLines[0] = rows; break;
    case rowsSettingT::PhraseTableLines: settings_.tableLines[1] = rows; break;
    case rowsSettingT::GlossaryTableLines: settings_.tableLines[2] = rows; break;
    }
    if (actions_.rowsChosen) actions_.rowsChosen(target, rows);
    placeTables();
}

}  // namespace tes::station::gui
