#pragma once

#include "host/Canvas.h"

#include <QWidget>

namespace host {

// A borderless top-level window with a persistent image: everything drawn on the image stays
// until drawn over and is what every repaint shows. The f_ windows derive from it.
class Form : public QWidget, public Canvas {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

    // Client size in pixels; the persistent image follows it, keeping what was drawn.
    void SetClientSize(int width, int height);
    // Loads a picture onto the persistent image (the window's background picture).
    void SetPicture(const QImage& picture);

    void SetFormFont(const QString& name, double points, bool bold = false, bool italic = false);

    // Passes every key to KeyDown / KeyUp before the window's controls see it.
    void SetKeyPreview(bool on);

    QFont CanvasFont() const override { return font(); }
    void ShowImage() override { update(); }

    // A window that was never placed opens centred on the screen, so that one screen follows
    // another in the same place.
    void setVisible(bool visible) override;

signals:
    // The window manager asked to close the window (Alt+F4, the title bar's close button):
    // the screen treats it as its own close button. The window is not closed by itself.
    void CloseRequested();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // The characters a key press types, after its KeyDown (Enter 13, Escape 27, Backspace 8).
    void KeyPressed(QChar character);
    // A mouse button went down on the window's own background, not on one of its controls
    // (buttons held and shift state added up as PictureArea's are; position in pixels).
    void MouseDown(int buttons, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FitImage() override;
    void changeEvent(QEvent* event) override;

private:
    bool mKeyPreview = false;
};

} // namespace host
