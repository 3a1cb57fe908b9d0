/*
 * Presents an expansion list as a flat three-column Qt table of number, short form and long form.
 * Each data call reads the row from the list again and formats it with cellText, so the model
 * keeps no copy of the entries. list_ is a reference, so the list must outlive the model. After
 * the list changes, refresh makes the attached views read everything again.
 */
#include "station/gui/ExpansionTableModel.h"

#include "station/gui/QtConvert.h"

namespace tes::station::gui {

ExpansionTableModel::ExpansionTableModel(const engine::expansionListT& list, tableKindT kind, QObject* parent)
    : QAbstractTableModel(parent), list_(list), kind_(kind) {}

// Child indexes have no rows, which keeps the model a flat table.
int ExpansionTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.rowCount(); }

int ExpansionTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ExpansionTableModel::data(const QModelIndex& index, int role) const {
    // An index past the list's current row count yields an empty value.
    if (!index.isValid() || index.row() >= list_.rowCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == NumberColumn ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case NumberColumn: return QString::number(index.row() + 1);
    case ShortColumn: return toQString(cellText(list_.row(index.row()).shortForm));
    case LongColumn: return toQString(cellText(list_.row(index.row()).longForm));
    default: return {};
    }
}

QVariant ExpansionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    // Only the phrase table labels its short-form column; the word table leaves that heading
    // blank.
    case ShortColumn: return kind_ == tableKindT::Phrase ? QStringLiteral("Short") : QString();
    case LongColumn: return kind_ == tableKindT::Phrase ? QStringLiteral("Phrase") : QStringLiteral("Word");
    default: return QString();
    }
}

Qt::ItemFlags ExpansionTableModel::flags(const QModelIndex& index) const {
    // Cells are enabled, but they are neither selectable nor editable.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ExpansionTableModel::refresh() {
    // Nothing happens between the two calls because the data already lives in the list. The reset
    // only makes views drop what they hold and ask again.
    beginResetModel();
    endResetModel();
}

}  // namespace tes::station::gui
