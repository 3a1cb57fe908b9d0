#pragma once
// The entry selection dialog of the bulk operations: every entry of a glossary's hierarchy in a
// table, marked for processing with the Mark and Unmark buttons, the space bar or the Edit menu. The
// marks live in bit 1 of each entry's tag (markedTag); OK with nothing marked asks first.
#include <QDialog>
#include <functional>
#include <string>

#include "glossary/GlossaryDef.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QLabel;
class QTableView;

namespace tes::gui {

class PairsTableModel;

// The query dialog's search: a criterion on the long or the short form, the text, whole words, case.
enum class queryCriterionT { ExpansionContains, ExpansionStartsWith, ExpansionEndsWith, ShortContains,
                             ShortStartsWith, ShortEndsWith };
struct pairQueryT {
    queryCriterionT criterion = queryCriterionT::ExpansionStartsWith;
    std::string text;  // program text
    bool wholeWord = false;
    bool matchCase = false;
};
bool queryMatches(const pairQueryT& query, const pairT& pair);

// "Query": the search of "Find Entry with Text...". OK is enabled only with a text.
class QueryPairForm final : public QDialog {
public:
    explicit QueryPairForm(QWidget* parent = nullptr);
    pairQueryT query() const;
    void setQuery(const pairQueryT& query);

private:
    QComboBox* criterion_ = nullptr;
    QLineEdit* text_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class SelectPairsForm final : public QDialog {
public:
    // The glossary's entries must not change while the dialog is open.
    SelectPairsForm(glossaryT& glossary, const std::string& caption, const std::string& verb, bool markAll = false,
                    QWidget* parent = nullptr);
    ~SelectPairsForm() override;

    QTableView& table() const { return *table_; }
    // The selected rows marked, unmarked or toggled.
    void markSelected(bool mark);
    void toggleSelected();
    // Every entry for which the test holds marked or unmarked.
    void markWhere(const std::function<bool(const pairT&)>& test, bool mark);
    int markedCount() const;
    QString statusText() const;
    // Selects the next entry after the selected one (once around) for which the test holds; shows
    // the message (the application's title as caption) when there is none. "Find Next" repeats it.
    bool findNext(const std::function<bool(const pairT&)>& test, const std::string& notFound);
    bool findAgain();
    // Ctrl+F: the query dialog, then the search for its text.
    void findWithText();

    // Ctrl+E or a double click: "Edit Selected Entry" (offered when set); the table is read again after.
    std::function<void(const pairT&)> editEntry;
    void editSelected();

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Space toggles, M marks and U unmarks the selected entries.
    bool markKey(const QKeyEvent& event);
    void marksChanged();
    void addSearchMenu(QMenuBar& bar);

    glossaryT& glossary_;
    std::string verb_;
    PairsTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    std::function<bool(const pairT&)> lastTest_;
    std::string lastNotFound_;
    pairQueryT lastQuery_;
};

// The Edit menu's word-count items: code c marks entries of c / 10 to c % 10 words (0 as the upper
// bound: no bound; code 0 marks every entry).
bool wordCountMatches(int code, int words);

}  // namespace tes::gui
