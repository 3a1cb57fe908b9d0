#pragma once
// A window's picture with one of its menus open: the menu is a window of its own, drawn over the
// window where it opened.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace tes::testing::qt {

inline QPixmap withMenuOpen(QWidget& window, QMenuBar& bar, QMenu& menu) {
    window.show();
    QApplication::processEvents();
    const QRect title = bar.actionGeometry(menu.menuAction());
    menu.popup(bar.mapToGlobal(title.bottomLeft()));
    QApplication::processEvents();
    const QPixmap shown = window.grab(), popup = menu.grab();
    menu.hide();
    const QPoint at = bar.mapTo(&window, title.bottomLeft());
    QPixmap shot(std::max(shown.width(), at.x() + popup.width()), std::max(shown.height(), at.y() + popup.height()));
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, shown);
    painter.drawPixmap(at, popup);
    return shot;
}

}  // namespace tes::testing::qt
