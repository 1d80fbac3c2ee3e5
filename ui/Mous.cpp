/*
 * Moves windows that have no caption bar of their own, keeps them on top and reads the pointer,
 * leaving the dragging to the window system.
 */
#include "ui/Mous.h"

#include <QCursor>
#include <QWidget>
#include <QWindow>

namespace Mous {

bool DragWindow(QWidget& window) {
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    // The handle is null until the top-level window has been created natively.
    QWindow* handle = window.window()->windowHandle();
    return handle != nullptr && handle->startSystemMove();
}

void SetTopMost(QWidget& window, bool onTop) {
    // Skipping an unchanged flag avoids a needless hide and show.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        // Changing a window's flags hides it; show it again as it was.
        const bool shown = window.isVisible();
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown) {
            window.show();
        }
    }
    window.move(0, 0);
}

int CursorX() {
    return QCursor::pos().x();
}

int CursorY() {
    return QCursor::pos().y();
}

} // namespace Mous
