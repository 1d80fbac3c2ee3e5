#include "ui/SurfButton.h"

#include "host/PictureArea.h"
#include "host/Rounding.h"
#include "host/Units.h"
#include "ui/ApiDraw.h"
#include "ui/ButtonCaption.h"

#include <QFontMetrics>
#include <QPainter>

c_SurfButton::c_SurfButton(QObject* parent) : QObject(parent) {}

c_SurfButton::~c_SurfButton() = default;

void c_SurfButton::Create(host::PictureArea& area, const QString& fileName,
                          const QString& caption) {
    TakeArea(area, caption);
    const QImage bitmap = c_Surface::LoadBitmap(fileName);
    const int width = bitmap.width();
    const int height = bitmap.height();
    area.SetAutoSize(true);
    area.SetPicture(bitmap);
    // A set of its own, even if an earlier one is shared with clones.
    mSurf = std::make_shared<c_Surface>();
    mSurf->CreateSurface(area.HDC(), width, height, fileName);
    mSurf->CreateSurface(area.HDC(), width, height, QString());
    ApiDraw::BitBlt(mSurf->HDC(1), 0, 0, width, height, area.HDC(), 0, 0, ApiDraw::SRCCOPY);
    mSurf->CreateMask(1, ui::kBlack, ui::kBlack, ui::kWhite);
    area.resize(width, height / 3);
}

void c_SurfButton::Clone(host::PictureArea& area, c_SurfButton& source, const QString& caption) {
    TakeArea(area, caption);
    area.resize(host::RoundToInt(source.Width() / host::kTwipsPerPixelX),
                host::RoundToInt(source.Height() / host::kTwipsPerPixelY));
    source.Surf();
    mSurf = source.mSurf;
}

void c_SurfButton::TakeArea(host::PictureArea& area, const QString& caption) {
    mMouse.Bind(area, this, &c_SurfButton::Area_MouseDown, &c_SurfButton::Area_MouseMove,
                &c_SurfButton::Area_MouseUp);
    mCaption = caption;
    mLook = Normal;
    // A bitmap button without a caption has its words in the picture; its screen names it.
    if (!caption.isEmpty()) {
        area.SetButtonName(caption);
    }
}

void c_SurfButton::SetCaption(const QString& caption) {
    mCaption = caption;
    if (host::PictureArea* area = mMouse.Area(); area && !caption.isEmpty()) {
        area->SetButtonName(caption);
    }
    Paint(Normal);
}

double c_SurfButton::Width() const {
    const host::PictureArea* area = mMouse.Area();
    return area ? double(area->width()) * host::kTwipsPerPixelX : 0.0;
}

double c_SurfButton::Height() const {
    const host::PictureArea* area = mMouse.Area();
    return area ? double(area->height()) * host::kTwipsPerPixelY : 0.0;
}

void c_SurfButton::Refresh(int look) {
    if (mFrozen) {
        return;
    }
    const int shown = look == Repaint ? mLook : look;
    mLook = Repaint;
    Paint(shown);
}

bool c_SurfButton::IsTouching(double x, double y) const {
    if (!mSurf || mSurf->Count() < 2) {
        return false;
    }
    if (x > mSurf->Width(1) || y > mSurf->Height(1)) {
        return false;
    }
    // Outside the mask (negative, or on its right or bottom edge) the pixel is no colour.
    return ApiDraw::GetPixel(mSurf->HDC(1), host::RoundToInt(x), host::RoundToInt(y)) == ui::kBlack;
}

void c_SurfButton::Click() {
    emit Clicked();
}

c_Surface& c_SurfButton::Surf() {
    if (!mSurf) {
        mSurf = std::make_shared<c_Surface>();
    }
    return *mSurf;
}

void c_SurfButton::Paint(int look) {
    if (mFrozen || look == mLook || !mMouse.Area()) {
        return;
    }
    mLook = look;
    host::PictureArea& area = *mMouse.Area();
    const int width = area.width();
    const int height = area.height();
    // The window's picture behind the area, then the look, masked.
    if (auto* window = dynamic_cast<host::Canvas*>(area.parentWidget())) {
        ApiDraw::BitBlt(area.HDC(), 0, 0, width, height, window->HDC(), area.x(), area.y(),
                        ApiDraw::SRCCOPY);
    }
    if (mSurf && mSurf->Count() >= 2) {
        ApiDraw::DrawMasked(area.HDC(), 0, 0, width, height, mSurf->HDC(0), 0, look * height,
                            mSurf->HDC(1), 0, look * height);
    }
    if (!mCaption.isEmpty()) {
        // The captions of the button pictures are sans-serif; the drawn ones match them, at
        // the size the screen gave the area.
        const QFont font = ui::CaptionFont(area.font());
        const QFontMetrics metrics(font);
        // The button pictures round off their ends: half the height is kept clear at each.
        const QString shown = ui::FittedCaption(font, mCaption, width, height / 2);
        const int x =
            host::RoundToInt(float(width) / 2 - float(metrics.horizontalAdvance(shown)) / 2);
        const int y = host::RoundToInt(float(height) / 2 - float(metrics.height()) / 2 - 2);
        QPainter painter(&area.Image());
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 2, y + 2 + metrics.ascent()), shown);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(x, y + metrics.ascent()), shown);
    }
    area.ShowImage();
}

void c_SurfButton::Area_MouseDown(int, int, double x, double y) {
    if (mFrozen) {
        return;
    }
    if (IsTouching(x, y)) {
        Paint(Pressed);
    }
}

void c_SurfButton::Area_MouseMove(int, int, double x, double y) {
    if (!mMouse.Area()) {
        return;
    }
    if (mMouse.Follow(x, y)) {
        // A pressed look stays on screen while the pointer is elsewhere.
        if (mLook != Pressed && mLook != Normal) {
            Paint(Normal);
        }
        return;
    }
    if (IsTouching(x, y)) {
        if (mLook == Normal && !mFrozen) {
            Paint(Hover);
        }
    } else if (mLook != Normal) {
        Paint(Normal);
    }
}

void c_SurfButton::Area_MouseUp(int, int, double x, double y) {
    if (mFrozen || !mMouse.Area()) {
        return;
    }
    if (!mMouse.HearsRelease(x, y)) {
        return;
    }
    Paint(Normal);
    if (IsTouching(x, y)) {
        emit Clicked();
    }
}
