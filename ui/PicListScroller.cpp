#include "ui/PicListScroller.h"

#include "host/Interaction.h"
#include "host/PictureArea.h"
#include "host/ProgramFolder.h"
#include "host/Rounding.h"
#include "ui/Surface.h"

namespace ui::piclist {

namespace {

const QString kBitmap = QStringLiteral("\\Images\\sBar.bmp");

} // namespace

Scroller::Scroller() : mTiles(c_Surface::LoadBitmap(kBitmap)) {
    mTile = mTiles.width() / 3;
    if (mTile < 1 || mTiles.height() < 3 * mTile) {
        host::FatalFileError(host::ProgramFile(kBitmap),
                             QStringLiteral("not a grid of three by three scroller tiles"));
    }
    mTiles.convertTo(QImage::Format_RGB32);
}

void Scroller::PaintTile(host::PictureArea& area, Row row, Look look, double x, double y,
                         double width, double height) const {
    const int left = host::RoundToInt(x);
    const int top = host::RoundToInt(y);
    const int right = host::RoundToInt(x + width);
    const int bottom = host::RoundToInt(y + height);
    if (right <= left || bottom <= top) {
        return;
    }
    const QRect source(look * mTile, row * mTile, mTile, mTile);
    const int cap = mTile / 3;
    if (row != ThumbRow || bottom - top <= 2 * cap || cap == 0) {
        area.PaintPicture(mTiles, QRect(left, top, right - left, bottom - top), source);
    } else {
        const int w = right - left;
        area.PaintPicture(mTiles, QRect(left, top, w, cap), source.adjusted(0, 0, 0, cap - mTile));
        area.PaintPicture(mTiles, QRect(left, top + cap, w, bottom - top - 2 * cap),
                          source.adjusted(0, cap, 0, -cap));
        area.PaintPicture(mTiles, QRect(left, bottom - cap, w, cap),
                          source.adjusted(0, mTile - cap, 0, 0));
    }
}

} // namespace ui::piclist
