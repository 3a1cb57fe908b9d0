/*
 * Presents the glossary list as a three-column Qt table of number, display name and path, read
 * from the list through rowText on each request. The row at the list's current index comes out
 * highlighted, and the delegate turns that into the highlight colours. The list is held by
 * reference and must outlive the model, and refresh resets the attached views.
 */
#include "station/gui/GlossaryTableModel.h"

#include "station/gui/QtConvert.h"

namespace tes::station::gui {

GlossaryTableModel::GlossaryTableModel(const glossaryListT& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int GlossaryTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.count(); }

int GlossaryTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

glossaryRowTextT GlossaryTableModel::rowText(int row) const {
    // An out-of-range row gives an empty row text, so callers need no bounds check of their own.
    if (row < 0 || row >= list_.count()) return {};
    const std::string& path = list_.path(row);
    // glossaryDisplayName derives the name from the path, and the path itself fills the third
    // column.
    return glossaryRowText(row, glossaryDisplayName(path), path, row == list_.currentIndex());
}

QVariant GlossaryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.count()) return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // The whole row text is built for each cell, and only the requested column is used.
    const glossaryRowTextT row = rowText(index.row());
    switch (index.column()) {
    case 0: return toQString(row.number);
    case 1: return toQString(row.name);
    case 2: return toQString(row.path);
    default: return {};
    }
}

QVariant GlossaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Only the name column has a heading.
    return section == 1 ? QStringLiteral("Glossary") : QString();
}

Qt::ItemFlags GlossaryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void GlossaryTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

}  // namespace tes::station::gui
