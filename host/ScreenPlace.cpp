/*
 * Each axis is placed on its own, so a window can be centred across and still pinned to the top.
 */
#include "host/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>

namespace host {

QPoint PlaceInArea(const QRect& area, QSize size) {
    // QRect::right() is x + width - 1, hence the + 1: a 2000 wide window in an area 0 to 1919 gets
    // x = 1920 - 2000 = -80.
    const int x = size.width() <= area.width() ? area.x() + (area.width() - size.width()) / 2
                                               : area.right() + 1 - size.width();
    const int y =
        size.height() <= area.height() ? area.y() + (area.height() - size.height()) / 2 : area.y();
    return {x, y};
}

QPoint CentredOnScreen(QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    return PlaceInArea(screen->availableGeometry(), size);
}

} // namespace host
