#pragma once
// The options dialog ("Options", modal): the [Advice], [Expansion], [Continuations], [Spacing] and
// [Capitalization] settings on three pages, with the trigger selection grid. OK writes every page
// that passed validation (each page left, and the one shown) through the settings' setters; a
// drop-down is written only when the user changed it, so that a stored value it cannot show stays
// as it is. What the engine must do afterwards comes back through onConfirmed.
#include <QDialog>
#include <array>
#include <functional>
#include <set>
#include <string>

#include "host/gui/MainMenus.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tes::host {

class TriggerSelectionForm;

// What changed with OK, for the engine's refresh.
struct optionsConfirmedT {
    bool expansionWritten = false;      // the trigger table is built again
    bool displaySinglesChanged = false; // "Display Singles in Phrase Table"
};

// The login autostart, owned by the desktop integration: the check box is shown only with both.
struct autostartHookT {
    std::function<bool()> enabled;
    std::function<bool(bool on)> set;
};

class OptionsForm final : public QDialog {
public:
    // warn shows the "Invalid option" warning (caption, text).
    OptionsForm(optionsPageT page, optionsFocusT focus, autostartHookT autostart,
                std::function<void(const std::string& caption, const std::string& text)> warn,
                QWidget* parent = nullptr);

    std::function<void(const optionsConfirmedT&)> onConfirmed;
    std::function<void(int context)> openHelp;

    void accept() override;

    // The controls, for tests.
    QTabWidget& pages() const { return *pages_; }
    QComboBox& singleLines() const { return *singleLines_; }
    QCheckBox& displaySingles() const { return *displaySingles_; }
    QComboBox& minLetters() const { return *minLetters_; }
    QComboBox& wildcards() const { return *wildcards_; }
    TriggerSelectionForm& triggers() const { return *triggers_; }
    QCheckBox& suggestContinuations() const { return *suggestContinuations_; }
    QComboBox& minWords() const { return *minWords_; }
    QComboBox& minLength() const { return *minLength_; }
    QCheckBox& refine() const { return *refine_; }
    QCheckBox& autoSpaces() const { return *autoSpaces_; }
    QLineEdit& spaces(int index) const { return *spaces_[static_cast<std::size_t>(index)]; }
    QCheckBox& autoCapitals() const { return *autoCapitals_; }
    QCheckBox& capsAfter(int index) const { return *capsAfter_[static_cast<std::size_t>(index)]; }
    QCheckBox* autostart() const { return autostart_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* displayPage();
    QWidget* expansionPage();
    QWidget* spacingPage();
    bool validate(int page);
    void write(int page);
    void pageChanged(int page);

    QTabWidget* pages_ = nullptr;
    int shownPage_ = 0;
    bool returning_ = false;
    std::set<int> passed_;  // pages the user left after they validated
    autostartHookT autostartHook_;
    std::function<void(const std::string&, const std::string&)> warn_;
    QComboBox* singleLines_ = nullptr;
    QCheckBox* displaySingles_ = nullptr;
    QComboBox* minLetters_ = nullptr;
    QComboBox* wildcards_ = nullptr;
    TriggerSelectionForm* triggers_ = nullptr;
    QCheckBox* suggestContinuations_ = nullptr;
    QComboBox* minWords_ = nullptr;
    QComboBox* minLength_ = nullptr;
    QCheckBox* refine_ = nullptr;
    QCheckBox* autoSpaces_ = nullptr;
    std::array<QLineEdit*, 6> spaces_{};
    QCheckBox* autoCapitals_ = nullptr;
    std::array<QCheckBox*, 3> capsAfter_{};
    QCheckBox* autostart_ = nullptr;
};

}  // namespace tes::host
