#pragma once

#include "ui/Colors.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace host {
class OffscreenCanvas;
}

// A numbered set of off-screen surfaces, each optionally loaded from a bitmap file of the
// program folder. Indices run from 0 in creation order and are never reused; the surfaces are
// released together, when the set is. Surfaces are true-colour (RGB32).
class c_Surface {
public:
    c_Surface();
    ~c_Surface();
    c_Surface(const c_Surface&) = delete;
    c_Surface& operator=(const c_Surface&) = delete;

    // Surfaces created so far, failed ones included.
    int Count() const { return int(mSurfaces.size()); }
    // The size given at creation; a bitmap loaded later keeps its own size for drawing.
    int Width(int index) const;
    int Height(int index) const;
    std::uint32_t HDC(int index) const;
    QString FileName(int index) const;

    // Adds surface number Count of Width by Height pixels and answers its drawing handle. With
    // a file name, the surface then holds that bitmap. A size that cannot be made gives 0 and
    // an empty record, and still uses up the index. A bitmap that cannot be loaded ends the
    // program (host::FatalFileError) before the index is used. The reference handle is the
    // target the surface is meant for; with true-colour surfaces it changes nothing.
    std::uint32_t CreateSurface(std::uint32_t reference, int width, int height,
                                const QString& fileName);
    // Replaces the pixels of a surface by a bitmap file of the program folder ("Images\X.bmp",
    // "\Images\X.bmp"); a missing or unreadable file ends the program (host::FatalFileError).
    void LoadBmpToSurface(int index, const QString& fileName);
    // Recolours a surface over its creation size: KeyReplacement where a pixel equals KeyColor,
    // OtherColor everywhere else. (0, 0, kWhite) turns a button bitmap into its mask.
    void CreateMask(int index, ui::Color keyColor, ui::Color otherColor, ui::Color keyReplacement);
    // Releases every surface; the handles are dead afterwards, Count keeps its value.
    void FreeSurfaces();

    // Reads a bitmap file of the program folder the way LoadBmpToSurface does: a missing or
    // unreadable file ends the program with a message naming it.
    static QImage LoadBitmap(const QString& fileName);

    // An index outside 0 .. Count - 1 is a caller error: these throw std::out_of_range.

private:
    struct Entry {
        std::unique_ptr<host::OffscreenCanvas> canvas;
        std::uint32_t handle = 0;
        int width = 0;
        int height = 0;
        QString fileName;
    };

    std::vector<Entry> mSurfaces;
};
