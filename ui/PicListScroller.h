#pragma once

#include "ui/Colors.h"

#include <QImage>

namespace host {
class PictureArea;
}

// The tiles of a list view's scroller, from "Images\sBar.bmp": a grid of S by S tiles, three
// across (normal, hovered, pressed look) and three down (up arrow, thumb, down arrow).
namespace ui::piclist {

class Scroller {
public:
    enum Row : int { UpRow = 0, ThumbRow = 1, DownRow = 2 };
    enum Look : int { Normal = 0, Hovered = 1, Pressed = 2 };

    // Loads the bitmap; a missing, unreadable or too small one ends the program with a message.
    Scroller();

    // S: a third of the bitmap's width, the remainder dropped.
    int TileSize() const { return mTile; }

    // Copies a tile to the box (x, y, width, height) of the area, scaled. The thumb keeps the
    // top and bottom thirds of its tile as they are and stretches the middle, so its edges stay
    // crisp however long it gets.
    void PaintTile(host::PictureArea& area, Row row, Look look, double x, double y, double width,
                   double height) const;

private:
    QImage mTiles;
    int mTile = 0;
};

} // namespace ui::piclist
