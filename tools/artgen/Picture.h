#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace artgen {

// One file the generator writes.
struct Picture {
    enum class Kind {
        Solid,  // a whole picture (background, panel): 24-bit BMP, no transparency
        Button, // three looks stacked; pure black is transparent: 24-bit BMP
        Tiles,  // the scroller's 3 x 3 grid of tiles: 24-bit BMP
        Icon,   // the window icon: PNG with alpha
    };

    QString fileName;
    QImage image;
    Kind kind = Kind::Solid;
    QString caption; // what it shows, for the contact sheet
};

using Pictures = std::vector<Picture>;

// The picture families, one file each.
QImage DrawBackground();
Pictures DrawMenuButtons();
Pictures DrawWindowButtons();
Pictures DrawGameButtons();
Pictures DrawPlayerPictures();
Picture DrawScrollerTiles();
Pictures DrawIcons();
// The program's icon at one size of the desktop's icon theme (16 to 256 pixels square).
QImage DrawThemeIcon(int size);

// Every picture, in the order the contact sheet shows them.
Pictures DrawAllPictures();

} // namespace artgen
