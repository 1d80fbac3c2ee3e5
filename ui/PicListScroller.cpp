#include "ui/PicListScroller.h"

#include "host/Interaction.h"
#include "host/PictureArea.h"
#include "host/ProgramFolder.h"
#include "host/Rounding.h"
#include "ui/Surface.h"

namespace {

const QString kBitmap = QStringLiteral("\\Images\\sBar.bmp");

} // namespace

PicListScroller::PicListScroller() : m_tiles(c_Surface::LoadBitmap(kBitmap)) {
    m_tile = m_tiles.width() / 3;
    if (m_tile < 1 || m_tiles.height() < 3 * m_tile) {
        host::FatalFileError(host::ProgramFile(kBitmap),
                             QStringLiteral("not a grid of three by three scroller tiles"));
    }
    m_tiles.convertTo(QImage::Format_RGB32);
}

void PicListScroller::PaintTile(host::PictureArea& area, Row row, Look look, double x, double y,
                                double width, double height) const {
    const int left = host::RoundToInt(x);
    const int top = host::RoundToInt(y);
    const int right = host::RoundToInt(x + width);
    const int bottom = host::RoundToInt(y + height);
    if (right <= left || bottom <= top) {
        return;
    }
    const QRect source(look * m_tile, row * m_tile, m_tile, m_tile);
    const int cap = m_tile / 3;
    if (row != ThumbRow || bottom - top <= 2 * cap || cap == 0) {
        area.PaintPicture(m_tiles, QRect(left, top, right - left, bottom - top), source);
    } else {
        const int w = right - left;
        area.PaintPicture(m_tiles, QRect(left, top, w, cap),
                          source.adjusted(0, 0, 0, cap - m_tile));
        area.PaintPicture(m_tiles, QRect(left, top + cap, w, bottom - top - 2 * cap),
                          source.adjusted(0, cap, 0, -cap));
        area.PaintPicture(m_tiles, QRect(left, bottom - cap, w, cap),
                          source.adjusted(0, m_tile - cap, 0, 0));
    }
}
