#include "ui/PicButton.h"

#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/ButtonCaption.h"

using ui::RGB;

c_PicButton::c_PicButton(QObject* parent) : QObject(parent) {
    SetColors(Blue, false);
}

c_PicButton::~c_PicButton() = default;

void c_PicButton::Create(host::PictureArea& area, const QString& caption) {
    mMouse.Bind(area, this, &c_PicButton::Area_MouseDown, &c_PicButton::Area_MouseMove,
                &c_PicButton::Area_MouseUp);
    mCaption = caption;
    area.SetButtonName(caption);
    Paint(Normal);
}

void c_PicButton::SetColors(int scheme, bool repaint) {
    // Per table: normal, hover, pressed. Pressed runs the gradient the other way and swaps the
    // edges, so the button looks pushed in.
    switch (scheme) {
    case Blue:
        mGradientStart = {RGB(0, 0, 250), RGB(150, 0, 250), RGB(0, 0, 100)};
        mGradientEnd = {RGB(0, 0, 100), RGB(50, 0, 100), RGB(0, 0, 250)};
        mCaptionColor = {RGB(220, 220, 255), RGB(255, 255, 255), RGB(255, 0, 100)};
        mShadowColor = {RGB(0, 0, 0), RGB(30, 30, 30), RGB(0, 0, 0)};
        mLightEdge = {RGB(200, 200, 255), RGB(200, 200, 255), RGB(0, 0, 0)};
        mDarkEdge = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(200, 200, 255)};
        break;
    case Green:
        mGradientStart = {RGB(0, 200, 50), RGB(150, 200, 50), RGB(0, 50, 20)};
        mGradientEnd = {RGB(0, 50, 20), RGB(0, 50, 20), RGB(0, 200, 50)};
        mCaptionColor = {RGB(220, 255, 220), RGB(255, 200, 200), RGB(255, 0, 0)};
        mShadowColor = {RGB(0, 30, 10), RGB(0, 30, 10), RGB(0, 0, 0)};
        mLightEdge = {RGB(200, 255, 200), RGB(200, 255, 200), RGB(0, 55, 0)};
        mDarkEdge = {RGB(0, 55, 0), RGB(0, 55, 0), RGB(200, 255, 200)};
        break;
    case Red:
        mGradientStart = {RGB(200, 0, 0), RGB(200, 0, 100), RGB(100, 0, 0)};
        mGradientEnd = {RGB(100, 0, 0), RGB(100, 0, 50), RGB(200, 0, 0)};
        mCaptionColor = {RGB(255, 220, 220), RGB(255, 255, 255), RGB(0, 0, 0)};
        mShadowColor = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(250, 220, 220)};
        mLightEdge = {RGB(255, 220, 220), RGB(255, 220, 220), RGB(0, 0, 50)};
        mDarkEdge = {RGB(0, 0, 50), RGB(0, 0, 50), RGB(255, 220, 220)};
        break;
    default:
        break;
    }
    if (repaint) {
        Paint(Normal);
    }
}

void c_PicButton::SetCaption(const QString& caption) {
    mCaption = caption;
    if (host::PictureArea* area = mMouse.Area()) {
        area->SetButtonName(caption);
    }
    Paint(Normal);
}

void c_PicButton::ShowFocus(bool focused) {
    Paint(focused ? Hover : Normal);
}

void c_PicButton::Click() {
    emit Clicked();
}

void c_PicButton::Paint(int look) {
    mLook = look;
    if (!mMouse.Area()) {
        return;
    }
    host::PictureArea& area = *mMouse.Area();
    const std::size_t l = std::size_t(look);
    const int width = area.width();
    const int height = area.height();
    ApiDraw::BeginDraw(area.HDC(), ApiDraw::PenSolid, mLightEdge[l], 4, mGradientStart[l],
                       ApiDraw::Opaque);
    ApiDraw::MoveToPoint(2, height - 2);
    ApiDraw::LineToPoint(2, 1);
    ApiDraw::MoveToPoint(2, 2);
    ApiDraw::LineToPoint(width - 1, 2);
    ApiDraw::FillDiagonalGradient(3, 3, width - 3, height - 3, mGradientStart[l], mGradientEnd[l]);
    // The short diagonal strokes mitre the dark edges against the light ones.
    ApiDraw::SetDrawPen(ApiDraw::PenSolid, mDarkEdge[l], 4);
    ApiDraw::MoveToPoint(width + 4, -1);
    ApiDraw::LineToPoint(width - 2, 5);
    ApiDraw::LineToPoint(width - 2, height - 1);
    ApiDraw::MoveToPoint(width - 2, height - 2);
    ApiDraw::LineToPoint(5, height - 2);
    ApiDraw::LineToPoint(-1, height + 4);
    const QString shown = ui::FittedCaption(area, mCaption, width, 8); // clear of the bevel
    const float x = float(width) / 2 - float(area.TextWidth(shown)) / 2;
    const float y = float(height) / 2 - float(area.TextHeight(shown)) / 2 - 2;
    ApiDraw::SetDrawBkMode(ApiDraw::Transparent);
    ApiDraw::SetDrawTextColor(mShadowColor[l]);
    ApiDraw::PrintText(shown, x + 2, y + 2);
    ApiDraw::SetDrawTextColor(mCaptionColor[l]);
    ApiDraw::PrintText(shown, x, y);
    ApiDraw::EndDraw();
    area.ShowImage();
}

void c_PicButton::Area_MouseDown(int, int, double, double) {
    Paint(Pressed);
}

void c_PicButton::Area_MouseMove(int, int, double x, double y) {
    if (!mMouse.Area()) {
        return;
    }
    if (mMouse.Follow(x, y)) {
        Paint(Normal);
    } else if (mLook == Normal) {
        Paint(Hover);
    }
}

void c_PicButton::Area_MouseUp(int, int, double x, double y) {
    if (!mMouse.HearsRelease(x, y)) {
        return;
    }
    Paint(Normal);
    emit Clicked();
}
