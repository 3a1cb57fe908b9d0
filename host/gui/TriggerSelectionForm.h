#pragma once
// The trigger selection grid of the options dialog: which punctuation characters are word markers,
// phrase markers or phrase expanders, and whether Space, Enter and Tab expand. A character has at
// most one role. Characters of the settings beyond the grid's 26 get columns of their own, so that
// saving keeps them.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QPushButton;

namespace tes::host {

enum class triggerRowT { WordMarkers = 0, PhraseMarkers = 1, PhraseExpanders = 2 };
inline constexpr int triggerRowCount = 3;

struct triggerKeysT {
    std::string wordMarkers;      // [Expansion] "Word Marker Keys"
    std::string phraseMarkers;    // "Phrase Markers Keys"
    std::string phraseExpanders;  // "Phrase Expanders Keys"
    bool spaceExpands = false;
    bool enterExpands = false;
    bool tabExpands = false;
    bool operator==(const triggerKeysT&) const = default;
};

// The grid's 26 characters, in column order.
inline constexpr std::string_view triggerGridCharacters = ",;.:!?[]<>{}()/|\\`'\"#$&*+=";

// The columns for these keys: the 26, then every other character the keys hold, in order of appearance.
std::string triggerColumns(const triggerKeysT& keys);

class TriggerSelectionForm final : public QWidget {
public:
    explicit TriggerSelectionForm(const triggerKeysT& keys, QWidget* parent = nullptr);

    // The keys as the cells show them: each row's characters in column order.
    triggerKeysT keys() const;
    // A click on a cell (tests and the cells themselves).
    void toggle(triggerRowT row, char character);
    void toggleSpecial(int index);  // 0 Space, 1 Enter, 2 Tab
    QPushButton* cell(triggerRowT row, char character) const;

private:
    void paintCell(QPushButton* cell, bool on, bool marker) const;
    void refresh();

    std::string columns_;
    std::array<std::vector<bool>, triggerRowCount> on_;
    std::array<bool, 3> special_{};
    std::array<std::vector<QPushButton*>, triggerRowCount> cells_;
    std::array<QPushButton*, 3> specialCells_{};
};

}  // namespace tes::host
