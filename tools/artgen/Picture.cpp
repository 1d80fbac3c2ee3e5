/*
 * Joins the picture families into one list, background first, in the order they are named.
 */
#include "tools/artgen/Picture.h"

namespace artgen {

Pictures DrawAllPictures() {
    Pictures all;
    all.push_back({QStringLiteral("Back.bmp"), DrawBackground(), Picture::Kind::Solid,
                   QStringLiteral("the night stage")});
    // Taken by value: the elements of an initializer list are const and could not be moved from.
    for (Pictures family : {DrawMenuButtons(), DrawWindowButtons(), DrawGameButtons(),
                            DrawPlayerPictures(), Pictures{DrawScrollerTiles()}, DrawIcons()}) {
        for (Picture& picture : family) {
            all.push_back(std::move(picture));
        }
    }
    return all;
}

} // namespace artgen
