#include "host/PictureArea.h"

#include "host/Units.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

namespace host {

int HeldButtons(Qt::MouseButtons buttons) {
    int held = 0;
    if (buttons & Qt::LeftButton) {
        held += LeftButton;
    }
    if (buttons & Qt::RightButton) {
        held += RightButton;
    }
    if (buttons & Qt::MiddleButton) {
        held += MiddleButton;
    }
    return held;
}

int ShiftState(Qt::KeyboardModifiers modifiers) {
    // The bits add up: Shift with Alt gives 1 + 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0) +
           (modifiers & Qt::AltModifier ? 4 : 0);
}

namespace {

// A picture area as screen readers see it: one that stands for a button is a button with its
// name, whose press action clicks it as the pointer would; another shows a text (the time)
// when it has a name, else a picture. Asked each time, since an area becomes a button when a
// button is made on it.
class AreaAccessible : public QAccessibleWidget {
public:
    explicit AreaAccessible(PictureArea* area) : QAccessibleWidget(area) {}

    QAccessible::Role role() const override {
        const auto* area = static_cast<const PictureArea*>(widget());
        if (area->IsButton()) {
            return QAccessible::Button;
        }
        if (area->ReaderRole() != QAccessible::NoRole) {
            return area->ReaderRole();
        }
        return area->accessibleName().isEmpty() ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QStringList actionNames() const override {
        return static_cast<const PictureArea*>(widget())->IsButton() ? QStringList{pressAction()}
                                                                     : QStringList{};
    }

    void doAction(const QString& action) override {
        auto* area = static_cast<PictureArea*>(widget());
        if (action != pressAction() || !area->IsButton()) {
            return;
        }
        const double x = area->width() / 2.0;
        const double y = area->height() / 2.0;
        emit area->MouseMove(0, 0, x, y);
        emit area->MouseDown(LeftButton, 0, x, y);
        emit area->MouseUp(LeftButton, 0, x, y);
    }
};

// Picture areas, and the program's own windows, which Qt would make an unnamed "client" that
// screen readers list as a filler.
QAccessibleInterface* AreaAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureArea::staticMetaObject.className())) {
        auto* area = qobject_cast<PictureArea*>(object);
        return area ? new AreaAccessible(area) : nullptr;
    }
    if (className == QLatin1String("QWidget") && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleParts() {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AreaAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    InstallAccessibleParts();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFont(MakeFont(QStringLiteral("Arial"), 8));
    mImage = QImage(1, 1, QImage::Format_RGB32);
    mImage.fill(BackColor());
}

void PictureArea::SetPicture(const QImage& picture) {
    if (mAutoSize) {
        resize(picture.size());
    }
    mImage =
        ScaledPicture(picture, Scale(), QSize(ToImage(picture.width()), ToImage(picture.height())));
    ResizeImageKeeping(size());
    update();
}

void PictureArea::PaintPicture(const QImage& picture, const QRectF& target, const QRectF& source) {
    QPainter painter(&mImage);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Scale() != 1);
    painter.drawImage(target, picture, source);
    update();
}

void PictureArea::SetBorder(bool on) {
    mBorder = on;
    update();
}

void PictureArea::SetAreaFont(const QString& name, double points, bool bold, bool italic) {
    setFont(MakeFont(name, points, bold, italic));
}

void PictureArea::SetButtonName(const QString& name) {
    mButton = !name.isEmpty();
    setAccessibleName(name);
}

void PictureArea::SetReaderRole(QAccessible::Role role, const QString& name) {
    mReaderRole = role;
    setAccessibleName(name);
}

void PictureArea::SetCapture() {
    mCapture = true;
}

void PictureArea::ReleaseCapture() {
    mCapture = false;
}

bool PictureArea::IsTopmostAt(double x, double y) const {
    if (const QGraphicsProxyWidget* proxy = window()->graphicsProxyWidget()) {
        // On the stage the desktop sees only the stage: ask its scene which window is in
        // front there, and that window which of its parts.
        const QPointF inWindow = mapTo(window(), QPointF(x, y));
        const QGraphicsItem* front =
            proxy->scene()->itemAt(proxy->mapToScene(inWindow), QTransform());
        return front == proxy && window()->childAt(inWindow.toPoint()) == this;
    }
    return QApplication::widgetAt(mapToGlobal(QPointF(x, y)).toPoint()) == this;
}

void PictureArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    DrawScaledImage(painter, event->rect(), mImage);
    if (mBorder) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureArea::resizeEvent(QResizeEvent* event) {
    FitImage();
    QWidget::resizeEvent(event);
    emit Resized();
}

void PictureArea::FitImage() {
    ResizeImageKeeping(size());
}

void PictureArea::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseDown(HeldButtons(event->buttons() | event->button()), ShiftState(event->modifiers()),
                   at.x(), at.y());
}

void PictureArea::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseMove(HeldButtons(event->buttons()), ShiftState(event->modifiers()), at.x(), at.y());
}

void PictureArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseUp(HeldButtons(event->button()), ShiftState(event->modifiers()), at.x(), at.y());
}

void PictureArea::mouseDoubleClickEvent(QMouseEvent* event) {
    emit DblClick();
    mousePressEvent(event);
}

void PictureArea::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // X11 reports a window that appears or moves under a resting pointer with an entry and no
    // motion; the area's owners hear it as a move, so the pointer's spot lights up at once.
    const QPointF at = event->position();
    emit MouseMove(HeldButtons(QApplication::mouseButtons()),
                   ShiftState(QApplication::keyboardModifiers()), at.x(), at.y());
}

void PictureArea::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (mCapture) {
        // The pointer is elsewhere now; tell the holder where, so that it can let go.
        const QPointF at = mapFromGlobal(QCursor::pos().toPointF());
        QPointF outside = rect().contains(at.toPoint()) ? QPointF(-1, -1) : at;
        emit MouseMove(HeldButtons(QApplication::mouseButtons()),
                       ShiftState(QApplication::keyboardModifiers()), outside.x(), outside.y());
    }
}

} // namespace host
