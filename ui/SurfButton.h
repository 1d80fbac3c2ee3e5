#pragma once

#include "ui/MouseBinding.h"
#include "ui/Surface.h"

#include <QObject>
#include <QString>

#include <memory>

// A bitmap button of any shape on a picture area. The bitmap holds three looks stacked
// vertically (normal, hover, pressed); its pure black pixels are transparent, showing the
// window behind, and do not react to the pointer. A caption is drawn centred in white over a
// black shadow. Releasing a mouse button over an opaque pixel raises Clicked.
class c_SurfButton : public QObject {
    Q_OBJECT

public:
    // The looks; Repaint asks Refresh for the look already shown.
    enum Look : int { Normal = 0, Hover = 1, Pressed = 2, Repaint = 99 };

    explicit c_SurfButton(QObject* parent = nullptr);
    ~c_SurfButton() override;

    // Makes the area a button showing the bitmap file ("Images\X.bmp"): the area takes the
    // bitmap's width and a third of its height. Paints nothing; call Refresh(Repaint) once the
    // window's background is in place. A missing bitmap ends the program.
    void Create(host::PictureArea& area, const QString& fileName, const QString& caption);
    // Makes the area a button with Source's picture, mask and size and a caption of its own;
    // both buttons share one surface set.
    void Clone(host::PictureArea& area, c_SurfButton& source, const QString& caption);

    QString Caption() const { return mCaption; }
    // Stores the caption and asks for the normal look; a button already showing it is not
    // repainted, so the new text shows with the next Refresh(Repaint).
    void SetCaption(const QString& caption);

    // The area's size in its window's units (twips); Height is one look's.
    double Width() const;
    double Height() const;

    // Repaints in Look, or in the look shown when Look is Repaint. Nothing while frozen.
    void Refresh(int look);
    // True when (x, y), in area pixels, lies on an opaque pixel of the normal look.
    bool IsTouching(double x, double y) const;
    void Click();

    // While frozen the button neither repaints nor reacts to the pointer.
    bool Frozen() const { return mFrozen; }
    void SetFrozen(bool frozen) { mFrozen = frozen; }

    // Surface 0: the bitmap as loaded; surface 1: its mask; callers may add more (the main
    // menu adds a save buffer for SlideSprite). Created on first use.
    c_Surface& Surf();

signals:
    void Clicked();

private:
    void TakeArea(host::PictureArea& area, const QString& caption);
    void Paint(int look);
    void Area_MouseDown(int buttons, int shift, double x, double y);
    void Area_MouseMove(int buttons, int shift, double x, double y);
    void Area_MouseUp(int buttons, int shift, double x, double y);

    ui::MouseBinding mMouse;
    std::shared_ptr<c_Surface> mSurf;
    QString mCaption;
    int mLook = Normal;
    bool mFrozen = false;
};
