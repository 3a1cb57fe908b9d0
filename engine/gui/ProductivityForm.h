#pragma once
// The Productivity window: the session column (this run's counters) and the history column (the
// stored history plus this run), with printing and the reset of the history. Modal; the figures are
// computed once, when it opens.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Productivity.h"
#include "settings/TesOptions.h"

class QLineEdit;

namespace tes::engine::gui {

// What the window reads and changes: the run counters and the stored [Productivity] keys.
struct productivitySourceT {
    std::function<ProductivityCounters()> run;
    std::function<productivityHistoryT()> stored;
    std::function<void(const productivityHistoryT&)> store;
    std::function<calendarDateT()> today;
    // The Yes/No question of Reset History (tests answer it); true for Yes.
    std::function<bool(const std::string& caption, const std::string& text)> confirm;
    // Prints the text as one document with that title; false when the user cancelled.
    std::function<bool(const std::string& title, const std::string& text)> print;
};

class ProductivityForm final : public QDialog {
public:
    explicit ProductivityForm(productivitySourceT source, QWidget* parent = nullptr);

    // The seven field texts of a column (0: session, 1: history).
    std::vector<std::string> columnTexts(int column) const;
    void resetHistory();
    void print();

private:
    void fill();

    productivitySourceT source_;
    std::array<std::array<QLineEdit*, 7>, 2> fields_{};
};

// The system short date of a calendar date.
std::string shortDateText(const calendarDateT& date);

// Opens the window for the running program (the stored history is the settings'); returns when it
// is closed.
void openProductivityWindow(QWidget* parent, std::function<ProductivityCounters()> run);

}  // namespace tes::engine::gui
