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

    const Scroller& Tiles() const { return mTiles; }
    int TileSize() const { return mTiles.TileSize(); }

    double Width() const { return mWidth; }
    void SetWidth(double width) { mWidth = width; }
    // The width the scroller takes from the columns: its width while shown, else 0.
    double InUse() const { return mInUse; }
    void SetShown(bool shown) { mInUse = shown ? mWidth : 0; }

    const Thumb& ThumbBox() const { return mThumb; }
    void SetThumbBox(const Thumb& thumb) { mThumb = thumb; }
    // Where the pointer was last, for a thumb drag.
    double PointerY() const { return mPointerY; }
    void SetPointerY(double y) { mPointerY = y; }

    int HoveredPart() const { return mHovered; }
    void SetHoveredPart(int part) { mHovered = part; }

    bool Holding() const { return mHeld != Held::Nothing; }
    bool HoldingThumb() const { return mHeld == Held::Thumb; }
    bool HoldingArrow() const { return mHeld == Held::UpArrow || mHeld == Held::DownArrow; }
    bool Repeating() const { return mRepeat.isActive(); }
    // The look of an arrow's or the thumb's tile: pressed while held, else hovered or normal.
    Scroller::Look TileLook(int part) const;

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

    Scroller mTiles;
    double mWidth = 0;
    double mInUse = 0;
    Thumb mThumb;
    double mPointerY = 0;
    int mHovered = 0;
    Held mHeld = Held::Nothing;
    QTimer mRepeat;
};

} // namespace ui::piclist
