#include "ui/PicListScrollerControl.h"

namespace ui::piclist {

ScrollerControl::ScrollerControl(QObject* parent) : QObject(parent) {
    mWidth = mTiles.TileSize();
    mRepeat.setInterval(kRepeatMs);
    mRepeat.setTimerType(Qt::PreciseTimer);
    connect(&mRepeat, &QTimer::timeout, this, &ScrollerControl::Repeat_Timer);
}

Scroller::Look ScrollerControl::TileLook(int part) const {
    const bool held = (part == UpArrow && mHeld == Held::UpArrow) ||
                      (part == DownArrow && mHeld == Held::DownArrow) ||
                      (part == ThumbPart && mHeld == Held::Thumb);
    if (held) {
        return Scroller::Pressed;
    }
    return mHovered == part ? Scroller::Hovered : Scroller::Normal;
}

void ScrollerControl::HoldArrow(int part) {
    const Held arrow = part == UpArrow ? Held::UpArrow : Held::DownArrow;
    if (mHeld == arrow && mRepeat.isActive()) {
        return;
    }
    mHeld = arrow;
    Repeat_Timer();
    mRepeat.start();
}

void ScrollerControl::HoldThumb() {
    Release();
    mHeld = Held::Thumb;
}

void ScrollerControl::Release() {
    mRepeat.stop();
    mHeld = Held::Nothing;
}

void ScrollerControl::Repeat_Timer() {
    if (!HoldingArrow()) {
        mRepeat.stop();
        return;
    }
    emit ArrowStep(mHeld == Held::UpArrow ? -1 : 1);
}

} // namespace ui::piclist
