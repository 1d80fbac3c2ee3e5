#include "ui/PicListScrollerControl.h"

namespace ui::piclist {

ScrollerControl::ScrollerControl(QObject* parent) : QObject(parent) {
    m_width = m_tiles.TileSize();
    m_repeat.setInterval(kRepeatMs);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, &ScrollerControl::Repeat_Timer);
}

PicListScroller::Look ScrollerControl::TileLook(int part) const {
    const bool held = (part == UpArrow && m_held == Held::UpArrow) ||
                      (part == DownArrow && m_held == Held::DownArrow) ||
                      (part == ThumbPart && m_held == Held::Thumb);
    if (held) {
        return PicListScroller::Pressed;
    }
    return m_hovered == part ? PicListScroller::Hovered : PicListScroller::Normal;
}

void ScrollerControl::HoldArrow(int part) {
    const Held arrow = part == UpArrow ? Held::UpArrow : Held::DownArrow;
    if (m_held == arrow && m_repeat.isActive()) {
        return;
    }
    m_held = arrow;
    Repeat_Timer();
    m_repeat.start();
}

void ScrollerControl::HoldThumb() {
    Release();
    m_held = Held::Thumb;
}

void ScrollerControl::Release() {
    m_repeat.stop();
    m_held = Held::Nothing;
}

void ScrollerControl::Repeat_Timer() {
    if (!HoldingArrow()) {
        m_repeat.stop();
        return;
    }
    emit ArrowStep(m_held == Held::UpArrow ? -1 : 1);
}

} // namespace ui::piclist
