#include "ui/PicList.h"

#include "host/PictureArea.h"
#include "host/Units.h"
#include "ui/ApiDraw.h"

#include <QFontMetrics>

using namespace ui::piclist;
using ApiDraw::Opaque;
using ApiDraw::PenDot;
using ApiDraw::PenSolid;
using ApiDraw::Transparent;

QFont c_PicList::headerFont() const {
    return host::MakeFont(QStringLiteral("Arial"), m_headerFontSize);
}

QFont c_PicList::listFont() const {
    return host::MakeFont(QStringLiteral("Times New Roman"), m_listFontSize);
}

QFont c_PicList::subHeaderFont() const {
    return host::MakeFont(m_subFontName, m_subFontSize);
}

// The font is set only when it differs from the area's current one.
void c_PicList::useFont(const QFont& font) {
    if (m_area->font() != font) {
        m_area->setFont(font);
    }
}

// Measures in whatever font the area holds at the moment, as textHeight does, so useFont has to
// come first.
int c_PicList::textWidth(const QString& text) const {
    return QFontMetrics(m_area->font()).horizontalAdvance(text);
}

int c_PicList::textHeight() const {
    return QFontMetrics(m_area->font()).height();
}

double c_PicList::areaWidth() const {
    return m_area->width();
}

double c_PicList::areaHeight() const {
    return m_area->height();
}

void c_PicList::LayoutHeaders() {
    if (!m_area) {
        return;
    }
    painting([this] {
        m_subHeight = 0;
        if (!m_subText.isEmpty()) {
            useFont(subHeaderFont());
            m_subHeight = textHeight() + 6;
        }
        useFont(headerFont());
        ui::piclist::HeaderInput input;
        input.areaWidth = areaWidth();
        input.scrollerWidth = m_scrollerInUse;
        for (const QString& caption : m_captions) {
            input.captionWidths.push_back(textWidth(caption));
        }
        input.allCaptionsWidth = textWidth(QString(m_headerText).remove(QLatin1Char('\\')));
        input.headerTextHeight = textHeight();
        input.subHeaderHeight = m_subHeight;
        input.mode = m_layoutMode;
        m_columns = ui::piclist::LayoutColumns(input);

        paintHeaderCells();
        paintSubHeaderCells();
        announceHeaderSelection();

        if (m_changed) {
            QString text;
            for (const QString& cell : m_subCells) {
                text += cell.trimmed() + QLatin1Char('\\');
            }
            m_subText = text;
            m_changed = false;
            emit SubHeaderChanged(m_editColumn, m_subText);
        }
    });
}

// Repaints with the stored columns and measures no new widths for two or more captions;
// LayoutHeaders must have run since the captions changed.
void c_PicList::PaintHeaders() {
    if (!m_area) {
        return;
    }
    painting([this] {
        useFont(headerFont());
        paintHeaderCells();
        paintSubHeaderCells();
        announceHeaderSelection();
    });
}

void c_PicList::paintHeaderCells() {
    const std::uint32_t target = m_area->hDC();
    // The geometry is set here again, so this case does not depend on an earlier layout. With no
    // caption at all, value(0) gives an empty text and the bare header is still painted.
    if (m_captions.size() < 2) {
        // A single header always shows the normal colours.
        m_columns.widths = {areaWidth() - m_scrollerInUse - 1};
        m_columns.lefts = {0};
        m_columns.headerBottom = textHeight() + 6;
        const double width = m_columns.widths[0];
        const double bottom = m_columns.headerBottom;
        const QString caption = m_captions.value(0);
        ApiDraw::BeginDraw(target, PenSolid, m_colors[HeaderLight], 1, m_colors[HeaderFill],
                           Opaque);
        ApiDraw::DrawBevelBox(m_colors[HeaderLight], m_colors[HeaderDark], m_colors[HeaderFill], 0,
                              0, width, bottom - 1);
        ApiDraw::FillDiagonalGradient(1, 1, width - 1, bottom - 2, m_colors[HeaderLight],
                                      m_colors[HeaderFill]);
        ApiDraw::DrawShadowText(caption, m_colors[HeaderText], m_colors[HeaderShadow],
                                width / 2 - textWidth(caption) / 2.0 + 2, 2, 2);
        ApiDraw::EndDraw();
        return;
    }
    const double bottom = m_columns.headerBottom;
    // Indexes m_columns by caption, so the columns must have been laid out for at least this many
    // captions.
    for (int c = 0; c < int(m_captions.size()); ++c) {
        // Header numbers count from 1, so a selected or hovered number of 0 matches no header.
        const int header = c + 1;
        ui::Color fill = m_colors[HeaderFill];
        ui::Color text = m_colors[HeaderText];
        // Selection is tested first and wins over hovering.
        if (header == m_selectedHeader) {
            fill = m_colors[SelectedHeaderFill];
            text = m_colors[SelectedHeaderText];
        } else if (header == m_hoveredHeader) {
            fill = m_colors[HoverHeaderFill];
            text = m_colors[HoverHeaderText];
        }
        const double left = m_columns.lefts[c];
        const double width = m_columns.widths[c];
        const QString& caption = m_captions[c];
        ApiDraw::BeginDraw(target, PenSolid, m_colors[HeaderLight], 1, fill, Opaque);
        ApiDraw::DrawBevelBox(m_colors[HeaderLight], m_colors[HeaderDark], fill, left, 0,
                              left + width, bottom);
        ApiDraw::FillDiagonalGradient(left + 1, 1, left + width - 1, bottom - 1,
                                      m_colors[HeaderLight], fill);
        ApiDraw::DrawShadowText(caption, text, m_colors[HeaderShadow],
                                left + width / 2 - textWidth(caption) / 2.0 + 2, 2, 3);
        ApiDraw::EndDraw();
    }
}

void c_PicList::paintSubHeaderCells() {
    if (m_subText.isEmpty()) {
        return;
    }
    useFont(subHeaderFont());
    const std::uint32_t target = m_area->hDC();
    const double bottom = m_columns.headerBottom;
    // The cells and the columns may differ in number; the surplus of either is left out.
    const int columns = std::min(int(m_columns.widths.size()), int(m_subCells.size()));
    for (int c = 0; c < columns; ++c) {
        const double left = m_columns.lefts[c];
        const double width = m_columns.widths[c];
        QString shown = m_subCells[c];
        // Drops characters from the end until the text fits the box, which is inset by 2 pixels on
        // both sides. Only the local copy is shortened; the stored cell keeps its full text.
        while (!shown.isEmpty() && textWidth(shown) > width - 4) {
            shown.chop(1);
        }
        ApiDraw::BeginDraw(target, PenSolid, m_colors[HeaderLight], 1, m_subFillColor, Opaque);
        // Dark and light are swapped against the header cells, so the bevel runs the other way.
        ApiDraw::DrawBevelBox(m_colors[HeaderDark], m_colors[HeaderLight], m_subFillColor, left + 2,
                              bottom - m_subHeight, left + width - 2, bottom - 2);
        ApiDraw::SetDrawBkMode(Transparent);
        ApiDraw::SetDrawTextColor(m_subTextColor);
        ApiDraw::PrintText(shown, left + width / 2 - textWidth(shown) / 2.0,
                           bottom - m_subHeight + 2);
        ApiDraw::EndDraw();
    }
}

// Signals a changed header selection once. The previous value is updated before the signal, so a
// receiver that repaints the headers does not trigger it again.
void c_PicList::announceHeaderSelection() {
    m_previousHoveredHeader = m_hoveredHeader;
    if (m_selectedHeader != m_previousSelectedHeader) {
        m_previousSelectedHeader = m_selectedHeader;
        emit HeaderSelChanged();
    }
}

void c_PicList::PaintRows() {
    if (!m_area) {
        return;
    }
    painting([this] {
        useFont(listFont());
        m_rowHeight = std::max(1, textHeight()); // the height of any text, kRowSample's too
        const double top = m_columns.headerBottom;
        ApiDraw::BeginDraw(m_area->hDC(), PenSolid, m_colors[NormalFill], 1, m_colors[NormalFill],
                           Opaque);
        ApiDraw::FillBox(0, top, areaWidth() - m_scrollerInUse, areaHeight());
        ApiDraw::EndDraw();

        const int visible = ui::piclist::VisibleRows(areaHeight(), top, m_rowHeight);
        m_model.SetVisibleRows(visible);
        m_model.SetScrollerValue(m_model.ScrollerValue()); // lines may have gone
        const int first = m_model.ScrollerValue() - 1;
        for (int i = 0; i <= visible && i <= m_model.LineCount() - 1; ++i) {
            const int line = first + i;
            PaintRow(line, line == m_model.LineSelectedNum() ? SelectedLook : NormalLook);
        }
        m_previousHoveredLine = -1; // the hovered look is gone; the next move draws it again
    });
}

// Draws one line where the current scroll position puts it, so it can also be called alone to
// change a line's look. It relies on the row height and visible rows left by PaintRows.
void c_PicList::PaintRow(int line, RowLook look) {
    if (!m_area || line < 0 || line > m_model.LineCount() - 1) {
        return;
    }
    const int row = line - m_model.ScrollerValue() + 1;
    if (row < 0 || row > m_model.VisibleRows()) {
        return; // scrolled out of the view, above or below
    }
    const double y = row * m_rowHeight + m_columns.headerBottom;
    painting([&] {
        ui::Color fill = m_colors[NormalFill];
        ui::Color text = m_colors[NormalText];
        ui::Color pen = m_colors[Grid];
        ApiDraw::PenStyle style = PenSolid;
        if (look == HoveredLook) {
            fill = m_colors[HoverFill];
            text = m_colors[HoverText];
            pen = m_colors[HoverPen];
            style = PenDot;
        } else if (look == SelectedLook) {
            fill = m_colors[SelectedFill];
            text = m_colors[SelectedText];
            pen = m_colors[SelectedPen];
            style = PenDot;
        }
        ApiDraw::BeginDraw(m_area->hDC(), style, pen, 1, fill, Opaque);
        // The box ends at the y where the next row's box begins.
        ApiDraw::DrawBevelBox(m_colors[Grid], m_colors[Grid], fill, 0, y,
                              areaWidth() - m_scrollerInUse - 1, y + m_rowHeight);
        ApiDraw::SetDrawBkMode(Transparent);
        ApiDraw::SetDrawTextColor(text);
        const QStringList fields = m_model.LineFields(line);
        for (int c = 0; c < int(m_columns.widths.size()); ++c) {
            // The cell's text is left to the receivers of LinePrint, which run between BeginDraw
            // and EndDraw with text colour and transparent background already set. A record with
            // too few fields gives empty texts.
            emit LinePrint(fields.value(c), m_area, m_columns.widths[c], m_columns.lefts[c] + 2, y,
                           line);
        }
        ApiDraw::EndDraw();
        // A changed selection is announced by the first row painted after it, whichever line that
        // is; while no visible row is painted, nothing is sent. The number is stored before the
        // signal, so painting from a receiver does not repeat it.
        if (m_model.LineSelectedNum() != m_lastNotifiedLine) {
            m_lastNotifiedLine = m_model.LineSelectedNum();
            emit LineSelChanged();
        }
    });
}

// Needs at least one column. In an area 300 wide laid out with a 16 pixel scroller this is 284;
// laid out without one it is 300, outside the area.
double c_PicList::scrollerLeft() const {
    return m_columns.lefts.back() + m_columns.widths.back() + 1;
}

// The scroll mode is compared with the same part numbers as the hovered part, and pressed wins
// over hovered.
int c_PicList::tileLook(int part) const {
    if (m_scrollMode == part) {
        return PicListScroller::Pressed;
    }
    return m_hoveredPart == part ? PicListScroller::Hovered : PicListScroller::Normal;
}

void c_PicList::PaintScroller() {
    if (!m_area) {
        return;
    }
    painting([this] {
        if (m_model.ScrollerMax() == 1) {
            m_model.SetScrollerValue(1);
            m_scrollerInUse = 0;
            return;
        }
        m_model.SetScrollerValue(m_model.ScrollerValue());
        m_scrollerInUse = m_scrollerWidth;
        const double left = scrollerLeft();
        const double tile = m_scroller.TileSize();
        paintTrackAndThumb(left);
        m_scroller.PaintTile(*m_area, PicListScroller::UpRow,
                             PicListScroller::Look(tileLook(ui::piclist::UpArrow)), left, 0,
                             m_scrollerWidth, tile);
        m_scroller.PaintTile(*m_area, PicListScroller::DownRow,
                             PicListScroller::Look(tileLook(ui::piclist::DownArrow)), left,
                             areaHeight() - tile, m_scrollerWidth, tile);
    });
}

void c_PicList::PaintThumb() {
    if (!m_area || m_scrollerInUse == 0) {
        return; // the hidden scroller lies beyond the area's right edge
    }
    painting([this] { paintTrackAndThumb(scrollerLeft()); });
}

void c_PicList::paintTrackAndThumb(double left) {
    const double tile = m_scroller.TileSize();
    ApiDraw::BeginDraw(m_area->hDC(), PenSolid, m_colors[TrackFrame], 1, m_colors[TrackFill],
                       Opaque);
    ApiDraw::DrawBevelBox(m_colors[TrackFrame], m_colors[TrackFrame], m_colors[TrackFill], left,
                          tile, left + m_scrollerWidth - 1, areaHeight() - tile);
    ApiDraw::EndDraw();
    m_thumb =
        ui::piclist::ThumbAt(areaHeight(), tile, m_model.ScrollerMax(), m_model.ScrollerValue());
    m_scroller.PaintTile(*m_area, PicListScroller::ThumbRow,
                         PicListScroller::Look(tileLook(ui::piclist::ThumbPart)), left,
                         m_thumb.top, m_scrollerWidth, m_thumb.height);
}
