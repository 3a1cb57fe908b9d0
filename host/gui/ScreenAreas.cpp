/*
 * Lists the available area of each screen as a rectT, the primary screen first and then the others
 * in Qt's order.
 */
#include "host/gui/ScreenAreas.h"

#include <QGuiApplication>
#include <QScreen>

namespace tes::host {

std::vector<rectT> screenWorkAreas() {
    auto area = [](const QScreen* screen) {
        const QRect r = screen->availableGeometry();
        // QRect's right and bottom are inclusive, so one is added: a 1920-pixel-wide screen at x 0
        // gives right 1920.
        return rectT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    };
    std::vector<rectT> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) areas.push_back(area(primary));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(area(screen));
    return areas;
}

}  // namespace tes::host
