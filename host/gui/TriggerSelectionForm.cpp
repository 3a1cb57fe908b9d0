/*
 * Builds a grid editor for trigger keys: three rows of toggle cells (word markers, phrase markers,
 * phrase expanders) with one column per character, and a fourth row with Space, Enter and Tab
 * switches. on_ and special_ hold the state, and cells_ and specialCells_ are the buttons painted
 * from it. A click goes through toggle or toggleSpecial, which change the state and then repaint
 * every cell through refresh. keys() reads the state back into a triggerKeysT.
 */
#include "host/gui/TriggerSelectionForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "base/Text.h"

namespace tes::host {

namespace {

constexpr char markerOn[] = "#22AA00";
constexpr char expanderOn[] = "#FF8800";
constexpr char labelBackground[] = "#F0F0F0";

const std::string& rowKeys(const triggerKeysT& keys, int row) {
    // Row 0 is the word markers and row 1 the phrase markers; any other row number means the
    // phrase expanders.
    return row == 0 ? keys.wordMarkers : row == 1 ? keys.phraseMarkers : keys.phraseExpanders;
}

}  // namespace

std::string triggerColumns(const triggerKeysT& keys) {
    // The columns start with triggerGridCharacters. Key characters not already present are
    // appended once each, row by row in string order: grid "ab" with word markers "bx" and
    // expanders "xy" gives "abxy".
    std::string columns(triggerGridCharacters);
    for (int row = 0; row < triggerRowCount; ++row)
        for (const char c : rowKeys(keys, row))
            if (columns.find(c) == std::string::npos) columns.push_back(c);
    return columns;
}

TriggerSelectionForm::TriggerSelectionForm(const triggerKeysT& keys, QWidget* parent)
    : QWidget(parent), columns_(triggerColumns(keys)) {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    static const char* const rowLabels[] = {"Word Markers:", "Phrase Markers:", "Phrase Expanders:"};
    auto addLabel = [&](const char* text, int row) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setStyleSheet(QStringLiteral("background-color: %1; padding: 0 4px;").arg(labelBackground));
        grid->addWidget(label, row, 0);
    };
    // Each cell is at least one text line plus 6 pixels in both width and height.
    const int cellSize = fontMetrics().height() + 6;
    auto makeCell = [&](const QString& text) {
        // Tab reaches every cell and Space toggles it, as a click does.
        auto* cell = new QPushButton(text, this);
        // Not an auto-default button, so a focused cell does not become the default button that
        // Enter would press in a dialog.
        cell->setAutoDefault(false);
        cell->setMinimumSize(cellSize, cellSize);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return cell;
    };
    for (int row = 0; row < triggerRowCount; ++row) {
        addLabel(rowLabels[row], row);
        // The row's state is sized to the column count, all off, before the keys are read in.
        on_[static_cast<std::size_t>(row)].assign(columns_.size(), false);
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            const char c = columns_[column];
            // A character listed in several rows starts on in each of them; a single role is
            // enforced only when a cell is switched on.
            on_[static_cast<std::size_t>(row)][column] = rowKeys(keys, row).find(c) != std::string::npos;
            QString text = QString::fromStdString(toUtf8(std::string(1, c)));
            // Doubled so that Qt shows a literal ampersand instead of reading it as a mnemonic.
            if (c == '&') text = QStringLiteral("&&");
            QPushButton* cell = makeCell(text);
            // The lambda captures the character, not the column; toggle looks the column up again.
            connect(cell, &QPushButton::clicked, this, [this, row, c] { toggle(static_cast<triggerRowT>(row), c); });
            cells_[static_cast<std::size_t>(row)].push_back(cell);
            grid->addWidget(cell, row, static_cast<int>(column) + 1);
        }
    }
    addLabel("Special Expanders:", triggerRowCount);
    special_ = {keys.spaceExpands, keys.enterExpands, keys.tabExpands};
    static const char* const specialNames[] = {"Space", "Enter", "Tab"};
    // Example: 20 columns give a span of 6, so Space and Enter take 6 columns each and Tab takes
    // the remaining 8.
    const int span = static_cast<int>(columns_.size()) / 3;
    for (int i = 0; i < 3; ++i) {
        QPushButton* cell = makeCell(QString::fromLatin1(specialNames[i]));
        connect(cell, &QPushButton::clicked, this, [this, i] { toggleSpecial(i); });
        specialCells_[static_cast<std::size_t>(i)] = cell;
        const int width = i < 2 ? span : static_cast<int>(columns_.size()) - 2 * span;  // the last takes the rest
        // Grid column 0 holds the labels, so the cells start at column 1.
        grid->addWidget(cell, triggerRowCount, 1 + i * span, 1, width);
    }
    refresh();
}

void TriggerSelectionForm::toggle(triggerRowT row, char character) {
    const std::size_t column = columns_.find(character);
    // A character outside the grid is ignored.
    if (column == std::string::npos) return;
    const auto r = static_cast<std::size_t>(row);
    const bool on = !on_[r][column];
    // A character has one role: switched on here, it goes off in the other rows.
    if (on)
        for (auto& cells : on_) cells[column] = false;
    on_[r][column] = on;
    refresh();
}

void TriggerSelectionForm::toggleSpecial(int index) {
    // An index outside 0 to 2 is ignored.
    if (index < 0 || index >= 3) return;
    special_[static_cast<std::size_t>(index)] = !special_[static_cast<std::size_t>(index)];
    refresh();
}

QPushButton* TriggerSelectionForm::cell(triggerRowT row, char character) const {
    const std::size_t column = columns_.find(character);
    // nullptr for a character that has no column.
    return column == std::string::npos ? nullptr : cells_[static_cast<std::size_t>(row)][column];
}

triggerKeysT TriggerSelectionForm::keys() const {
    triggerKeysT keys;
    // The row order matches rowKeys.
    std::array<std::string*, triggerRowCount> rows{&keys.wordMarkers, &keys.phraseMarkers, &keys.phraseExpanders};
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < columns_.size(); ++column)
            if (on_[row][column]) rows[row]->push_back(columns_[column]);
    keys.spaceExpands = special_[0];
    keys.enterExpands = special_[1];
    keys.tabExpands = special_[2];
    return keys;
}

void TriggerSelectionForm::paintCell(QPushButton* cell, bool on, bool marker) const {
    // The cell with the keyboard focus has a blue frame.
    const QString focus = QStringLiteral(" QPushButton:focus { border: 2px solid #2A52BE; }");
    // A cell that is on is green in the marker rows and orange otherwise; a cell that is off is
    // white. The focus frame is added in both cases.
    cell->setStyleSheet((on ? QStringLiteral("QPushButton { background-color: %1; color: white; border: 1px solid #808080; }")
                                  .arg(marker ? markerOn : expanderOn)
                            : QStringLiteral("QPushButton { background-color: white; color: black; border: 1px solid #C0C0C0; }")) +
                        focus);
}

void TriggerSelectionForm::refresh() {
    for (std::size_t row = 0; row < cells_.size(); ++row)
        for (std::size_t column = 0; column < columns_.size(); ++column)
            paintCell(cells_[row][column], on_[row][column], row != static_cast<std::size_t>(triggerRowT::PhraseExpanders));
    // The special cells are painted as expanders, orange when on.
    for (std::size_t i = 0; i < specialCells_.size(); ++i) paintCell(specialCells_[i], special_[i], false);
}

}  // namespace tes::host
