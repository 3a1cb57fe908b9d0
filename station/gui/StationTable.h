#pragma once
// One table of the station: fixed-height rows under a header, no keyboard focus, no selection, and
// the navigation keys ignored (the highlight moves only through the engine's navigation commands).
// Presses are handed to the station, which knows what they do.
#include <QTableView>
#include <functional>

#include "station/StationLayout.h"

namespace tes::station::gui {

struct tablePressT {
    tableKindT table = tableKindT::Word;
    int row = -1;              // -1: not over a row
    bool numberColumn = false;  // over the number column (or its header)
    bool header = false;
    QPoint global;
};

class StationTable final : public QTableView {
public:
    StationTable(tableKindT kind, QAbstractItemModel* model, QWidget* parent = nullptr);

    tableKindT kind() const { return kind_; }
    // Rows the model shows.
    int shownRows() const;
    // The press at a point of the viewport (the mouse hook's path gives a global point).
    tablePressT pressAt(QPoint viewportPoint) const;

    std::function<void(const tablePressT&)> onLeftPress;
    std::function<void(const tablePressT&)> onRightPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    tableKindT kind_;
};

}  // namespace tes::station::gui
