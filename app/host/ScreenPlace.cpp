/*
 * Finds a window's top left corner on the primary screen: 800 wide on 1920 free pixels starts 560
 * in. Without a screen it answers (0, 0).
 */
#include "app/host/ScreenPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>

namespace host {

QPoint CentredOnScreen(QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QRect area = screen->availableGeometry();
    return {area.x() + std::max(0, (area.width() - size.width()) / 2),
            area.y() + std::max(0, (area.height() - size.height()) / 2)};
}

} // namespace host
