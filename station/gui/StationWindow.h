#pragma once
// The station: the word, phrase and glossary tables side by side (top and bottom alignments) or
// stacked (left and right), in the client's table order, with splitters between them and a hidden
// holder for the tables not shown. It never takes the keyboard focus from the client: a frameless
// tool window that does not accept focus and shows without activating.
//
// The host creates it once with the two suggestion lists and the active glossary list, gives it the
// settings (applySettings) whenever the [Station] settings or the client's station settings change,
// calls refresh() after each suggestion update, and places it with placeAt() at the rectangle the
// docking geometry computes from sizeRules(). What the user does with the mouse comes back through
// the actions.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "engine/suggest/ExpansionListDef.h"
#include "glossary/pool/GlossaryListDef.h"
#include "settings/TesOptions.h"
#include "station/DockGeometry.h"
#include "station/RowsMenu.h"
#include "station/StationLayout.h"
#include "station/gui/StationDelegate.h"
#include "station/gui/StationTable.h"

class QMenu;
class QSplitter;

namespace tes::station::gui {

class ExpansionTableModel;
class GlossaryTableModel;

struct stationSettingsT {
    stationOptionsT station;      // [Station]
    int alignment = 2;            // "Station alignment" of the client
    int order = 1;                // "Station table order"
    visibilityT visible;          // the three visibility switches
    int stationLines = 6;         // "Nb station Lines"
    std::array<int, tableKindCount> tableLines{6, 6, 6};  // "Nb word/phrase/glossary table Lines"
    double scale = 1.0;           // screen dots per inch / 96
};

struct stationActionsT {
    // Left press on a row of the word or phrase table: highlight it, bring the client back to the
    // foreground and expand it (SuggestionEngine::highlightRow, then the expander).
    std::function<void(tableKindT table, int row)> expandRow;
    // Left press on an empty word or phrase table.
    std::function<void()> bringMainWindowToFront;
    // Left press on the current glossary / another glossary of the glossary table.
    std::function<void(int index)> openGlossaryInViewer;
    std::function<void(int index)> makeGlossaryCurrent;
    // Right press on a row beyond the number column of the word or phrase table.
    std::function<void(tableKindT table, int row)> showEntryInViewer;
    std::function<void(QPoint global)> showOptionsMenu;
    std::function<void(QPoint global)> showGlossaryMenu;
    // A rows-menu choice, already applied to the station's own copy of the settings: store it for the
    // current client.
    std::function<void(rowsSettingT setting, int rows)> rowsChosen;
    // The rows menu's "Add Glossary Entry..." (the menu offers it when this is set).
    std::function<void()> addGlossaryEntry;
    // The rows menu's last item: the client configurator for the current client.
    std::function<void()> openClientConfigurator;
    // The rows menu closed (chosen or dismissed): the client back to the foreground if needed.
    std::function<void()> rowsMenuClosed;
    // The rows menu's "&Productivity..." item (shown when set).
    std::function<void()> showProductivity;
    // A released splitter of the horizontal station: store these [Station] values.
    std::function<void(const splitterWriteBackT&)> splitterReleased;
    // A released splitter of the vertical station: the client's line count of a table.
    std::function<void(tableKindT table, int rows)> tableLinesDragged;
    // The phrase table's short column resized by the user: "Expansion Short Column width".
    std::function<void(int width)> shortColumnResized;
    // What fits the word and phrase tables now (SuggestionEngine::setTableRows).
    std::function<void(int wordRows, int phraseRows)> tableRowsChanged;
};

class StationWindow final : public QWidget {
public:
    StationWindow(const engine::expansionListT& words, const engine::expansionListT& phrases,
                  const glossaryListT& glossaries, QWidget* parent = nullptr);
    ~StationWindow() override;

    void setActions(stationActionsT actions) { actions_ = std::move(actions); }
    // New fonts, colours, widths, order and line counts: the station is laid out again.
    void applySettings(const stationSettingsT& settings);
    const stationSettingsT& settings() const { return settings_; }

    // After each suggestion update: the tables read their rows again and repaint.
    void refresh();
    void refreshGlossaries();

    bool horizontal() const;
    stationInputT layoutInput() const;
    stationLayoutT currentLayout() const;
    // Size rules for the docking geometry.
    station::stationSizeT sizeRules() const;
    void placeAt(const platform::Rect& rect);

    // The mouse hook's click message (0x8001): a left press at a global point. 1 when it was over a
    // row of a table (the press is then handled), else 0.
    int clickAt(QPoint global);

    StationTable& table(tableKindT kind) const;
    ExpansionTableModel& expansionModel(tableKindT kind) const;
    GlossaryTableModel& glossaryModel() const { return *glossaryModel_; }
    QSplitter& splitter() const { return *splitter_; }
    // Visible tables in slot order.
    std::vector<tableKindT> shownTables() const;

    // The program icons of window-pick rows (the desktop supplies them).
    void setWindowIconProvider(StationDelegate::windowIconProviderT provider) {
        delegate_->setWindowIconProvider(std::move(provider));
    }

    // How a popup menu is run (tests replace it): returns the chosen action or null.
    std::function<QAction*(QMenu&, QPoint)> runMenu;
    // The rows menu of a table at a point.
    void showRowsMenu(tableKindT table, QPoint global);
    // A rows-menu choice.
    void chooseRows(tableKindT table, int rows);
    // The line count the rows menu changes for that setting, as shown now.
    int currentRows(rowsSettingT setting) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void applyColumns();
    void placeTables();
    void splitterReleasedByUser();
    void leftPress(const tablePressT& press);
    void rightPress(const tablePressT& press);
    tableMetricsT metricsOf(tableKindT kind) const;

    const engine::expansionListT& words_;
    const engine::expansionListT& phrases_;
    const glossaryListT& glossaries_;
    stationSettingsT settings_;
    stationFontsT fonts_;
    // Row and header heights and number-column widths, derived from [Station] and the fonts.
    stationDerivedT derived_;
    stationActionsT actions_;
    std::unique_ptr<ExpansionTableModel> wordModel_;
    std::unique_ptr<ExpansionTableModel> phraseModel_;
    std::unique_ptr<GlossaryTableModel> glossaryModel_;
    std::unique_ptr<StationDelegate> delegate_;
    QSplitter* splitter_ = nullptr;  // owned by the window
    QWidget* holder_ = nullptr;      // hidden parent of the tables not shown
    std::array<StationTable*, tableKindCount> tables_{};
    bool applying_ = false;
    int lastWordRows_ = -1;
    int lastPhraseRows_ = -1;
};

}  // namespace tes::station::gui
