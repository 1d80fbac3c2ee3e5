#pragma once

#include "host/Canvas.h"

#include <QAccessible>
#include <QWidget>

namespace host {

// Mouse buttons held, added together as the screens expect.
enum MouseButtons : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// A child rectangle of a window with a persistent image of its own, working in pixels. Buttons
// and lists live on picture areas and receive their pointer events.
class PictureArea : public QWidget, public Canvas {
    Q_OBJECT

public:
    explicit PictureArea(QWidget* parent);

    // With auto size on, loading a picture sizes the area to it.
    void SetAutoSize(bool on) { mAutoSize = on; }
    bool AutoSize() const { return mAutoSize; }
    void SetPicture(const QImage& picture);
    // Draws part of a picture, scaled, onto the persistent image.
    void PaintPicture(const QImage& picture, const QRectF& target, const QRectF& source);

    void SetBorder(bool on);
    bool Border() const { return mBorder; }
    void SetAreaFont(const QString& name, double points, bool bold = false, bool italic = false);

    // Makes the area a named button to screen readers; an empty name makes it a plain area.
    void SetButtonName(const QString& name);
    bool IsButton() const { return mButton; }
    // What an area that is no button stands for to screen readers (a list, say), and its name;
    // without one it is a text when named (the time), else a picture.
    void SetReaderRole(QAccessible::Role role, const QString& name);
    QAccessible::Role ReaderRole() const { return mReaderRole; }

    // The mouse capture: while held, the area keeps getting pointer moves after the pointer
    // has left it (a move outside its rectangle is reported once, as the pointer leaves).
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return mCapture; }
    // True when the area itself, not a window over it, lies under the point (in area pixels).
    bool IsTopmostAt(double x, double y) const;

    QFont CanvasFont() const override { return font(); }
    void ShowImage() override { update(); }

signals:
    void MouseDown(int buttons, int shift, double x, double y);
    void MouseMove(int buttons, int shift, double x, double y);
    void MouseUp(int buttons, int shift, double x, double y);
    void DblClick();
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void FitImage() override;

private:
    bool mAutoSize = false;
    bool mBorder = false;
    bool mCapture = false;
    bool mButton = false;
    QAccessible::Role mReaderRole = QAccessible::NoRole;
};

// The shift state of a pointer or key event: 1 Shift, 2 Ctrl, 4 Alt, added.
int ShiftState(Qt::KeyboardModifiers modifiers);
// Mouse buttons as the screens add them up (MouseButtons).
int HeldButtons(Qt::MouseButtons buttons);
// Makes screen readers see picture areas as buttons, texts or pictures and the program's
// windows as windows; every picture area and form does it as it is made.
void InstallAccessibleParts();

} // namespace host
