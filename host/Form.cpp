#include "host/Form.h"

#include "host/FullScreen.h"
#include "host/PictureArea.h"
#include "host/ProgramFolder.h"
#include "host/ScreenPlace.h"
#include "host/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace host {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(QStringLiteral("Quizotune"));
    SetBackColor(qRgb(0, 0, 0));
    setFont(MakeFont(QStringLiteral("Arial"), 8));
    mImage = QImage(1, 1, QImage::Format_RGB32);
    mImage.fill(BackColor());
    InstallFullScreenKey();
    InstallAccessibleParts();
}

void Form::SetClientSize(int width, int height) {
    setFixedSize(width, height);
    ResizeImageKeeping(QSize(width, height));
}

void Form::SetPicture(const QImage& picture) {
    QPainter painter(&mImage);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Scale() != 1);
    painter.drawImage(0, 0, picture);
    update();
}

void Form::SetFormFont(const QString& name, double points, bool bold, bool italic) {
    setFont(MakeFont(name, points, bold, italic));
}

void Form::SetKeyPreview(bool on) {
    if (on == mKeyPreview) {
        return;
    }
    mKeyPreview = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void Form::setVisible(bool visible) {
    if (Stage* stage = CurrentStage(); visible && stage && !parentWidget()) {
        stage->Take(*this); // a window shown while full screen is on goes onto the stage
        stage->BringToFront(*this);
    } else if (visible && isWindow() && !graphicsProxyWidget() && !testAttribute(Qt::WA_Moved)) {
        move(CentredOnScreen(size()));
    }
    QWidget::setVisible(visible);
}

void Form::changeEvent(QEvent* event) {
    // On the stage, the minimise button minimises the stage; the window itself stays as it is.
    if (event->type() == QEvent::WindowStateChange && graphicsProxyWidget() &&
        (windowState() & Qt::WindowMinimized)) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        if (Stage* stage = CurrentStage()) {
            stage->showMinimized();
        }
    }
    QWidget::changeEvent(event);
}

void Form::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    DrawScaledImage(painter, event->rect(), mImage);
}

void Form::resizeEvent(QResizeEvent* event) {
    FitImage();
    QWidget::resizeEvent(event);
}

void Form::FitImage() {
    ResizeImageKeeping(size());
}

void Form::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit CloseRequested();
}

void Form::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseDown(HeldButtons(event->buttons() | event->button()), ShiftState(event->modifiers()),
                   at.x(), at.y());
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    // A key event travels to the focus widget (or to the window when nothing has focus) and
    // then up its parents; take it once, where it starts, and only for this window.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (graphicsProxyWidget()) {
        // On the stage the stage has the program's focus and hands keys to this window's.
        target = focusWidget() ? focusWidget() : this;
    }
    if (watched != target || (target != this && !isAncestorOf(target))) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        emit KeyDown(key->key(), key->modifiers());
        for (const QChar character : key->text()) {
            emit KeyPressed(character);
        }
    } else {
        emit KeyUp(key->key(), key->modifiers());
    }
    return false;
}

} // namespace host
