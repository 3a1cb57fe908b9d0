#pragma once
// The glossary table's model: a view over the active glossary list (number, display name, path).
#include <QAbstractTableModel>

#include "glossary/pool/GlossaryListDef.h"
#include "station/RowText.h"

namespace tes::station::gui {

class GlossaryTableModel final : public QAbstractTableModel {
public:
    explicit GlossaryTableModel(const glossaryListT& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const glossaryListT& list() const { return list_; }
    glossaryRowTextT rowText(int row) const;
    void refresh();

private:
    const glossaryListT& list_;
};

}  // namespace tes::station::gui
