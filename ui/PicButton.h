#pragma once

#include "ui/MouseBinding.h"

#include <QColor>
#include <QObject>
#include <QString>

// A button that draws itself over its window's picture: a rounded, lit face (ui/LitFace.h)
// with a centred, shadowed sans-serif caption, in one of three colour families and three looks
// (normal, hover, pressed). The whole area is active. Releasing a mouse button over it raises
// Clicked.
class c_PicButton : public QObject {
    Q_OBJECT

public:
    enum Look : int { Normal = 0, Hover = 1, Pressed = 2 };
    enum Scheme : int { Blue = 0, Green = 1, Red = 2 };

    // Starts with the blue scheme; draws nothing until Create.
    explicit c_PicButton(QObject* parent = nullptr);
    ~c_PicButton() override;

    // Takes the area (again, if the button had one) and paints the normal look.
    void Create(host::PictureArea& area, const QString& caption);
    // Takes the colour family of a scheme (any other number keeps the one set) and, with
    // Repaint, paints the normal look.
    void SetColors(int scheme, bool repaint);

    QString Caption() const { return mCaption; }
    // Stores the caption and paints the normal look.
    void SetCaption(const QString& caption);
    // The keyboard's focus shows as the lit look the pointer gives.
    void ShowFocus(bool focused);
    void Click();

signals:
    void Clicked();

protected:
    // A moved area shows another part of its window behind the rounded corners: the look is
    // drawn again there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(int look);
    void Area_MouseDown(int buttons, int shift, double x, double y);
    void Area_MouseMove(int buttons, int shift, double x, double y);
    void Area_MouseUp(int buttons, int shift, double x, double y);

    ui::MouseBinding mMouse;
    QString mCaption;
    int mLook = Normal;
    QColor mBase;
};
