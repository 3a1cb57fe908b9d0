#pragma once
// The entry selection dialog of the bulk operations: every entry of a glossary's hierarchy in a
// table, marked for processing with the Mark and Unmark buttons, the space bar or the Edit menu. The
// marks live in bit 1 of each entry's tag (markedTag); OK with nothing marked asks first.
#include <QDialog>
#include <functional>
#include <string>

#include "glossary/GlossaryDef.h"

class QKeyEvent;
class QLabel;
class QTableView;

namespace tes::gui {

class PairsTableModel;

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

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Space toggles, M marks and U unmarks the selected entries.
    bool markKey(const QKeyEvent& event);
    void marksChanged();

    glossaryT& glossary_;
    std::string verb_;
    PairsTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
};

// The Edit menu's word-count items: code c marks entries of c / 10 to c % 10 words (0 as the upper
// bound: no bound; code 0 marks every entry).
bool wordCountMatches(int code, int words);

}  // namespace tes::gui
