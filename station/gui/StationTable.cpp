/*
 * Builds a read-only table view that never takes focus or selects, and turns mouse presses into
 * tablePressT values handed to the onLeftPress and onRightPress callbacks. pressAt fills in the
 * table kind, the global point, the row under the point (-1 outside the rows) and whether the
 * point is in a shown number column. The header's context-menu signal builds a header press the
 * same way. Navigation keys, and wheel events outside the glossary table, are ignored so they
 * travel to the parent instead of moving the view.
 */
#include "station/gui/StationTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tes::station::gui {

StationTable::StationTable(tableKindT kind, QAbstractItemModel* model, QWidget* parent)
    : QTableView(parent), kind_(kind) {
    setModel(model);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(kind == tableKindT::Glossary ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right press on the header arrives through this signal, not mousePressEvent, because the
    // header is its own widget. The press keeps row -1 and has header set.
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        if (!onRightPress) return;
        tablePressT press;
        press.table = kind_;
        press.header = true;
        // Column 0 counts as the number column only while it is shown.
        press.numberColumn = !isColumnHidden(0) && horizontalHeader()->logicalIndexAt(point) == 0;
        press.global = horizontalHeader()->mapToGlobal(point);
        onRightPress(press);
    });
}

int StationTable::shownRows() const { return model() ? model()->rowCount() : 0; }

tablePressT StationTable::pressAt(QPoint viewportPoint) const {
    tablePressT press;
    press.table = kind_;
    press.global = viewport()->mapToGlobal(viewportPoint);
    const QModelIndex index = indexAt(viewportPoint);
    press.row = index.isValid() ? index.row() : -1;
    press.numberColumn = !isColumnHidden(0) && columnAt(viewportPoint.x()) == 0;
    return press;
}

// Both buttons are turned into presses and the event is always accepted, so the base view never
// starts a selection or an edit from it. Other buttons are accepted with no action.
void StationTable::mousePressEvent(QMouseEvent* event) {
    const tablePressT press = pressAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && onLeftPress) onLeftPress(press);
    if (event->button() == Qt::RightButton && onRightPress) onRightPress(press);
    event->accept();
}

// Accepted with no action, so a double click never reaches QTableView's own handling.
void StationTable::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void StationTable::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    // An ignored key event goes on to the parent widget.
    case Qt::Key_Down: event->ignore(); return;
    default: QTableView::keyPressEvent(event);
    }
}

void StationTable::wheelEvent(QWheelEvent* event) {
    // The word and phrase lists scroll through the engine only.
    if (kind_ == tableKindT::Glossary) QTableView::wheelEvent(event);
    else event->ignore();
}

}  // namespace tes::station::gui
