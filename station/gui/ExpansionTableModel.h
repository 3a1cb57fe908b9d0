#pragma once
// The word or the phrase table's model: a virtual view over the suggestion list. Rows are read from
// the list when the view asks for them; nothing of the entries is copied.
#include <QAbstractTableModel>

#include "engine/suggest/ExpansionListDef.h"
#include "station/RowText.h"
#include "station/StationLayout.h"

namespace tes::station::gui {

enum expansionColumn { NumberColumn = 0, ShortColumn = 1, LongColumn = 2 };

class ExpansionTableModel final : public QAbstractTableModel {
public:
    ExpansionTableModel(const engine::expansionListT& list, tableKindT kind, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    tableKindT kind() const { return kind_; }
    const engine::expansionListT& list() const { return list_; }
    expansionRowTextT rowText(int row) const { return expansionRowText(list_, row); }
    // The list changed: the view reads its rows again.
    void refresh();

private:
    const engine::expansionListT& list_;
    tableKindT kind_;
};

}  // namespace tes::station::gui
