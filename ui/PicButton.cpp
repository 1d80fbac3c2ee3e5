#include "ui/PicButton.h"

#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/LitFace.h"

#include <QEvent>
#include <QPainter>

c_PicButton::c_PicButton(QObject* parent) : QObject(parent) {
    // Fills the tables before any paint can read them; there is no area yet, so no repaint is
    // asked for.
    SetColors(Blue, false);
}

c_PicButton::~c_PicButton() = default;

void c_PicButton::Create(host::PictureArea& area, const QString& caption) {
    mMouse.Bind(area, this, &c_PicButton::Area_MouseDown, &c_PicButton::Area_MouseMove,
                &c_PicButton::Area_MouseUp);
    mCaption = caption;
    area.SetButtonName(caption);
    area.installEventFilter(this);
    Paint(Normal);
}

bool c_PicButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move && watched == mMouse.Area()) {
        Paint(mLook);
    }
    return false;
}

void c_PicButton::SetColors(int scheme, bool repaint) {
    switch (scheme) {
    case Blue:
        mBase = ui::kLitBlue;
        break;
    case Green:
        mBase = ui::kLitGreen;
        break;
    case Red:
        mBase = ui::kLitRed;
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
    // A click from code only emits the signal; the look does not change.
    emit Clicked();
}

void c_PicButton::Paint(int look) {
    mLook = look;
    if (!mMouse.Area()) {
        return;
    }
    host::PictureArea& area = *mMouse.Area();
    const int width = area.width();
    const int height = area.height();
    // The rounded corners and the shadow show the window's picture behind the area.
    if (auto* window = dynamic_cast<host::Canvas*>(area.parentWidget())) {
        ApiDraw::BitBlt(area.HDC(), 0, 0, width, height, window->HDC(), area.x(), area.y(),
                        ApiDraw::SRCCOPY);
    } else {
        area.Image().fill(ui::kLitMatte);
    }
    {
        QPainter painter(&area.Image());
        const QRectF box(0, 0, width, height);
        ui::PaintLitFace(painter, box, mBase, look);
        ui::PaintLitCaption(painter, box, mBase, look, mCaption, area.font());
    }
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
