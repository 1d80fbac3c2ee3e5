#include "ui/PicListDraw.h"

#include "host/PictureArea.h"
#include "ui/ApiDraw.h"

#include <QFontMetrics>

namespace ui::piclist {

using ApiDraw::Opaque;
using ApiDraw::PenDot;
using ApiDraw::PenSolid;
using ApiDraw::Transparent;

namespace {

int TextWidth(const host::PictureArea& area, const QString& text) {
    return QFontMetrics(area.font()).horizontalAdvance(text);
}

} // namespace

void DrawHeaderCells(host::PictureArea& area, const QStringList& captions, const Columns& columns,
                     int selected, int hovered, const ColorTable& colors) {
    const std::uint32_t target = area.HDC();
    const double bottom = columns.headerBottom;
    if (captions.size() < 2) {
        const double width = columns.widths[0];
        const QString caption = captions.value(0);
        ApiDraw::BeginDraw(target, PenSolid, colors[HeaderLight], 1, colors[HeaderFill], Opaque);
        ApiDraw::DrawBevelBox(colors[HeaderLight], colors[HeaderDark], colors[HeaderFill], 0, 0,
                              width, bottom - 1);
        ApiDraw::FillDiagonalGradient(1, 1, width - 1, bottom - 2, colors[HeaderLight],
                                      colors[HeaderFill]);
        ApiDraw::DrawShadowText(caption, colors[HeaderText], colors[HeaderShadow],
                                width / 2 - TextWidth(area, caption) / 2.0 + 2, 2, 2);
        ApiDraw::EndDraw();
        return;
    }
    for (int c = 0; c < int(captions.size()); ++c) {
        const int header = c + 1;
        ui::Color fill = colors[HeaderFill];
        ui::Color text = colors[HeaderText];
        if (header == selected) {
            fill = colors[SelectedHeaderFill];
            text = colors[SelectedHeaderText];
        } else if (header == hovered) {
            fill = colors[HoverHeaderFill];
            text = colors[HoverHeaderText];
        }
        const double left = columns.lefts[c];
        const double width = columns.widths[c];
        const QString& caption = captions[c];
        ApiDraw::BeginDraw(target, PenSolid, colors[HeaderLight], 1, fill, Opaque);
        ApiDraw::DrawBevelBox(colors[HeaderLight], colors[HeaderDark], fill, left, 0, left + width,
                              bottom);
        ApiDraw::FillDiagonalGradient(left + 1, 1, left + width - 1, bottom - 1,
                                      colors[HeaderLight], fill);
        ApiDraw::DrawShadowText(caption, text, colors[HeaderShadow],
                                left + width / 2 - TextWidth(area, caption) / 2.0 + 2, 2, 3);
        ApiDraw::EndDraw();
    }
}

void DrawSubHeaderCells(host::PictureArea& area, const QStringList& cells, const Columns& columns,
                        double height, ui::Color text, ui::Color fill, const ColorTable& colors) {
    const std::uint32_t target = area.HDC();
    const double bottom = columns.headerBottom;
    const int count = std::min(int(columns.widths.size()), int(cells.size()));
    for (int c = 0; c < count; ++c) {
        const double left = columns.lefts[c];
        const double width = columns.widths[c];
        QString shown = cells[c];
        while (!shown.isEmpty() && TextWidth(area, shown) > width - 4) {
            shown.chop(1);
        }
        ApiDraw::BeginDraw(target, PenSolid, colors[HeaderLight], 1, fill, Opaque);
        ApiDraw::DrawBevelBox(colors[HeaderDark], colors[HeaderLight], fill, left + 2,
                              bottom - height, left + width - 2, bottom - 2);
        ApiDraw::SetDrawBkMode(Transparent);
        ApiDraw::SetDrawTextColor(text);
        ApiDraw::PrintText(shown, left + width / 2 - TextWidth(area, shown) / 2.0,
                           bottom - height + 2);
        ApiDraw::EndDraw();
    }
}

void DrawEditedCell(host::PictureArea& area, const QString& shown, double left, double width,
                    double bottom, double height, ui::Color text, ui::Color fill,
                    const ColorTable& colors) {
    ApiDraw::BeginDraw(area.HDC(), PenSolid, text, 1, fill, Opaque);
    ApiDraw::DrawBevelBox(colors[HeaderLight], colors[HeaderDark], fill, left + 2, bottom - height,
                          left + width - 2, bottom - 2);
    ApiDraw::SetDrawTextColor(text);
    ApiDraw::SetDrawBkMode(Transparent);
    ApiDraw::PrintText(shown, left + 4, bottom - height + 2);
    ApiDraw::EndDraw();
}

void ClearRows(host::PictureArea& area, double top, double right, const ColorTable& colors) {
    ApiDraw::BeginDraw(area.HDC(), PenSolid, colors[NormalFill], 1, colors[NormalFill], Opaque);
    ApiDraw::FillBox(0, top, right, area.height());
    ApiDraw::EndDraw();
}

void DrawRow(host::PictureArea& area, RowLook look, double y, double right, double rowHeight,
             const ColorTable& colors, const std::function<void()>& printCells) {
    ui::Color fill = colors[NormalFill];
    ui::Color text = colors[NormalText];
    ui::Color pen = colors[Grid];
    ApiDraw::PenStyle style = PenSolid;
    if (look == HoveredLook) {
        fill = colors[HoverFill];
        text = colors[HoverText];
        pen = colors[HoverPen];
        style = PenDot;
    } else if (look == SelectedLook) {
        fill = colors[SelectedFill];
        text = colors[SelectedText];
        pen = colors[SelectedPen];
        style = PenDot;
    }
    ApiDraw::BeginDraw(area.HDC(), style, pen, 1, fill, Opaque);
    ApiDraw::DrawBevelBox(colors[Grid], colors[Grid], fill, 0, y, right, y + rowHeight);
    ApiDraw::SetDrawBkMode(Transparent);
    ApiDraw::SetDrawTextColor(text);
    printCells();
    ApiDraw::EndDraw();
}

void DrawTrack(host::PictureArea& area, double left, double width, double tile,
               const ColorTable& colors) {
    ApiDraw::BeginDraw(area.HDC(), PenSolid, colors[TrackFrame], 1, colors[TrackFill], Opaque);
    ApiDraw::DrawBevelBox(colors[TrackFrame], colors[TrackFrame], colors[TrackFill], left, tile,
                          left + width - 1, area.height() - tile);
    ApiDraw::EndDraw();
}

} // namespace ui::piclist
