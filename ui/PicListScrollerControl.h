#pragma once

#include "ui/PicListLayout.h"
#include "ui/PicListScroller.h"

#include <QObject>
#include <QTimer>

namespace ui::piclist {

// The scroller at a list view's right edge as the pointer works it: its tiles and width,
// whether it is shown, the thumb as last drawn, the hovered part, and what the held button
// holds (an arrow, which repeats, or the thumb, which follows the pointer).
class ScrollerControl : public QObject {
    Q_OBJECT

public:
    // A held arrow steps once at once and then every kRepeatMs.
    static constexpr int kRepeatMs = 50;

    // Loads the tiles; a missing bitmap ends the program.
    explicit ScrollerControl(QObject* parent = nullptr);

    const PicListScroller& Tiles() const { return m_tiles; }
    int TileSize() const { return m_tiles.TileSize(); }

    double Width() const { return m_width; }
    void SetWidth(double width) { m_width = width; }
    // The width the scroller takes from the columns: its width while shown, else 0.
    double InUse() const { return m_inUse; }
    void SetShown(bool shown) { m_inUse = shown ? m_width : 0; }

    const Thumb& ThumbBox() const { return m_thumb; }
    void SetThumbBox(const Thumb& thumb) { m_thumb = thumb; }
    // Where the pointer was last, for a thumb drag.
    double PointerY() const { return m_pointerY; }
    void SetPointerY(double y) { m_pointerY = y; }

    int HoveredPart() const { return m_hovered; }
    void SetHoveredPart(int part) { m_hovered = part; }

    bool Holding() const { return m_held != Held::Nothing; }
    bool HoldingThumb() const { return m_held == Held::Thumb; }
    bool HoldingArrow() const { return m_held == Held::UpArrow || m_held == Held::DownArrow; }
    bool Repeating() const { return m_repeat.isActive(); }
    // The look of an arrow's or the thumb's tile: pressed while held, else hovered or normal.
    PicListScroller::Look TileLook(int part) const;

    // An arrow pressed: one step now, then one per tick until Release. Pressed again while it
    // repeats, it goes on as it was, so a jittery pointer does not speed it up.
    void HoldArrow(int part);
    void HoldThumb();
    void Release();

    // One repetition of the held arrow; without one the repetition stops.
    void Repeat_Timer();

signals:
    // Scroll by Lines (-1 up, 1 down).
    void ArrowStep(int lines);

private:
    enum class Held { Nothing, UpArrow, DownArrow, Thumb };

    PicListScroller m_tiles;
    double m_width = 0;
    double m_inUse = 0;
    Thumb m_thumb;
    double m_pointerY = 0;
    int m_hovered = 0;
    Held m_held = Held::Nothing;
    QTimer m_repeat;
};

} // namespace ui::piclist
