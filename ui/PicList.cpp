#include "ui/PicList.h"

#include "host/EventPump.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "host/Rounding.h"
#include "host/Units.h"

#include <QEvent>
#include <QFontMetrics>

using namespace ui::piclist;

c_PicList::c_PicList(QObject* parent)
    : QObject(parent), m_paint(
                           [this] {
                               if (Area()) {
                                   Area()->update();
                               }
                           },
                           [this] { Refresh(); }) {
    connect(&m_scroller, &ScrollerControl::ArrowStep, this, &c_PicList::Scroller_ArrowStep);
}

c_PicList::~c_PicList() {
    m_mouse.Unbind();
    for (const QMetaObject::Connection& connection : m_keyConnections) {
        disconnect(connection);
    }
}

void c_PicList::Create(host::PictureArea& area, const QString& headers, int layoutMode,
                       bool keyboard) {
    for (const QMetaObject::Connection& connection : m_keyConnections) {
        disconnect(connection);
    }
    m_keyConnections.clear();
    if (Area()) {
        Area()->removeEventFilter(this);
    }
    m_mouse.Unbind();
    if (m_window) {
        m_window->removeEventFilter(this);
    }

    m_window = qobject_cast<host::Form*>(area.window());
    area.setBackColor(ui::ToQRgb(m_colors[NormalFill]));
    area.setBorder(false);
    m_headers.captions = headers.split(QLatin1Char('\\'));
    m_headers.columns = {};
    m_headers.columns.widths.assign(m_headers.captions.size(), 0);
    m_headers.columns.lefts.assign(m_headers.captions.size(), 0);
    m_headers.layoutMode = layoutMode;
    m_headerFontSize = 14;
    m_listFontSize = 10;
    m_keyboard = keyboard;
    m_scroller.SetWidth(m_scroller.TileSize());

    m_mouse.Bind(area, this, &c_PicList::Area_MouseDown, &c_PicList::Area_MouseMove,
                 &c_PicList::Area_MouseUp);
    m_mouse.Also(&host::PictureArea::dblClick, this, &c_PicList::Area_DblClick);
    m_mouse.Also(&host::PictureArea::resized, this, &c_PicList::Area_Resize);
    area.installEventFilter(this); // the wheel
    m_filteredWindow = m_window.data();
    if (m_window) {
        m_window->setKeyPreview(true);
        m_window->installEventFilter(this); // the window losing the keyboard
        m_keyConnections << connect(m_window, &host::Form::keyDown, this, &c_PicList::Form_KeyDown)
                         << connect(m_window, &host::Form::keyUp, this, &c_PicList::Form_KeyUp)
                         << connect(m_window, &host::Form::keyPressed, this,
                                    &c_PicList::Form_KeyPress);
    }

    m_paint.Run([this] {
        LayoutHeaders();
        PaintRows();
    });
}

void c_PicList::RemoveItemByKey(const QString& key) {
    m_model.RemoveItemsByKey(key);
    Refresh();
    m_model.SetScrollerValue(m_model.ScrollerValue());
    Refresh();
}

void c_PicList::SortByHeader(int mode) {
    if (m_model.LineCount() == 0 || m_headers.selected == 0) {
        return;
    }
    const int movedTo = m_model.SortByColumn(m_headers.selected - 1, mode);
    m_model.SelectScrolledIntoView(movedTo);
    const bool painted = Repaint([this] {
        PaintRows();
        PaintScroller();
    });
    if (painted) {
        host::DoEvents();
    }
}

QString c_PicList::HeaderSelectedText() const {
    if (m_headers.selected < 1 || m_headers.selected > m_headers.captions.size()) {
        return {};
    }
    return m_headers.captions[m_headers.selected - 1];
}

int c_PicList::ScrollerMax() const {
    return host::RoundToInt(m_model.ScrollerMax());
}

void c_PicList::ScrollUp() {
    ScrollBy(-1);
}

void c_PicList::ScrollDown() {
    ScrollBy(1);
}

void c_PicList::ScrollBy(int lines) {
    m_model.SetScrollerValue(m_model.ScrollerValue() + lines);
    Repaint([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::SetScrollerWidth(double width) {
    m_scroller.SetWidth(width);
    Repaint([this] {
        LayoutHeaders();
        PaintRows();
        PaintScroller();
    });
}

void c_PicList::SetHeaderFontSize(double points) {
    m_headerFontSize = points;
    Repaint([this] {
        LayoutHeaders();
        PaintRows();
    });
}

void c_PicList::SetListFontSize(double points) {
    m_listFontSize = points;
    Repaint([this] { PaintRows(); });
}

void c_PicList::SetColors(const ColorTable& colors) {
    m_colors = colors;
    if (Area()) {
        Area()->setBackColor(ui::ToQRgb(m_colors[NormalFill]));
    }
    Refresh();
}

void c_PicList::Refresh() {
    if (!m_doRefresh) {
        return;
    }
    const bool painted = Repaint([this] {
        LayoutHeaders();
        PaintRows();
        const double inUse = m_scroller.InUse();
        PaintScroller();
        if (m_scroller.InUse() != inUse) {
            // The scroller came or went: the columns make room for it or take its place.
            LayoutHeaders();
            PaintRows();
            PaintScroller();
        }
    });
    if (!painted) {
        return;
    }
    if (Area()) {
        Area()->showImage();
    }
    host::DoEvents();
}

void c_PicList::LockRefresh() {
    if (Area()) {
        Area()->setUpdatesEnabled(false);
    }
}

void c_PicList::UnLockRefresh() {
    if (Area()) {
        Area()->setUpdatesEnabled(true);
        Area()->update();
    }
}

void c_PicList::AddSubHeaderText(const QString& texts, const QString& fontName, double fontSize,
                                 ui::Color textColor, ui::Color fillColor) {
    m_subHeader.Set(texts, fontName, fontSize, textColor, fillColor);
    Refresh();
}

QFont c_PicList::HeaderFont() const {
    return host::MakeFont(QStringLiteral("Arial"), m_headerFontSize);
}

QFont c_PicList::ListFont() const {
    return host::MakeFont(QStringLiteral("Times New Roman"), m_listFontSize);
}

void c_PicList::UseFont(const QFont& font) {
    if (Area()->font() != font) {
        Area()->setFont(font);
    }
}

int c_PicList::TextWidth(const QString& text) const {
    return QFontMetrics(Area()->font()).horizontalAdvance(text);
}

int c_PicList::TextHeight() const {
    return QFontMetrics(Area()->font()).height();
}

double c_PicList::AreaWidth() const {
    return Area()->width();
}

double c_PicList::AreaHeight() const {
    return Area()->height();
}

void c_PicList::LayoutHeaders() {
    if (!Area()) {
        return;
    }
    m_paint.Run([this] {
        m_subHeader.SetHeight(0);
        if (m_subHeader.Shown()) {
            UseFont(m_subHeader.Font());
            m_subHeader.SetHeight(TextHeight() + 6);
        }
        UseFont(HeaderFont());
        HeaderInput input;
        input.areaWidth = AreaWidth();
        input.scrollerWidth = m_scroller.InUse();
        for (const QString& caption : m_headers.captions) {
            input.captionWidths.push_back(TextWidth(caption));
        }
        input.allCaptionsWidth = TextWidth(m_headers.captions.join(QString()));
        input.headerTextHeight = TextHeight();
        input.subHeaderHeight = m_subHeader.Height();
        input.mode = m_headers.layoutMode;
        m_headers.columns = LayoutColumns(input);

        PaintHeaderCells();
        PaintSubHeaderCells();
        AnnounceHeaderSelection();

        if (m_subHeader.TakeChange()) {
            emit SubHeaderChanged(m_subHeader.Column(), m_subHeader.Text());
        }
    });
}

void c_PicList::PaintHeaders() {
    if (!Area()) {
        return;
    }
    m_paint.Run([this] {
        UseFont(HeaderFont());
        PaintHeaderCells();
        PaintSubHeaderCells();
        AnnounceHeaderSelection();
    });
}

void c_PicList::PaintHeaderCells() {
    Columns& columns = m_headers.columns;
    if (m_headers.captions.size() < 2) {
        // A single header spans the whole width.
        columns.widths = {AreaWidth() - m_scroller.InUse() - 1};
        columns.lefts = {0};
        columns.headerBottom = TextHeight() + 6;
    }
    DrawHeaderCells(*Area(), m_headers.captions, columns, m_headers.selected, m_hover.header,
                    m_colors);
}

void c_PicList::PaintSubHeaderCells() {
    if (!m_subHeader.Shown()) {
        return;
    }
    UseFont(m_subHeader.Font());
    DrawSubHeaderCells(*Area(), m_subHeader.Cells(), m_headers.columns, m_subHeader.Height(),
                       m_subHeader.TextColor(), m_subHeader.FillColor(), m_colors);
}

void c_PicList::AnnounceHeaderSelection() {
    m_hover.shownHeader = m_hover.header;
    if (m_headers.TakeSelectionChange()) {
        emit HeaderSelChanged();
    }
}

void c_PicList::PaintRows() {
    if (!Area()) {
        return;
    }
    m_paint.Run([this] {
        UseFont(ListFont());
        m_rowHeight = std::max(1, TextHeight()); // the height of any text
        const double top = m_headers.columns.headerBottom;
        ClearRows(*Area(), top, AreaWidth() - m_scroller.InUse(), m_colors);

        const int visible = ui::piclist::VisibleRows(AreaHeight(), top, m_rowHeight);
        m_model.SetVisibleRows(visible);
        m_model.SetScrollerValue(m_model.ScrollerValue()); // lines may have gone
        const int first = m_model.ScrollerValue() - 1;
        for (int i = 0; i <= visible && i <= m_model.LineCount() - 1; ++i) {
            const int line = first + i;
            PaintRow(line, line == m_model.LineSelectedNum() ? SelectedLook : NormalLook);
        }
        m_hover.shownLine = -1; // the hovered look is gone; the next move draws it again
    });
}

void c_PicList::PaintRow(int line, RowLook look) {
    if (!Area() || line < 0 || line > m_model.LineCount() - 1) {
        return;
    }
    const int row = line - m_model.ScrollerValue() + 1;
    if (row < 0 || row > m_model.VisibleRows()) {
        return; // scrolled out of the view, above or below
    }
    const double y = row * m_rowHeight + m_headers.columns.headerBottom;
    m_paint.Run([&] {
        const QStringList fields = m_model.LineFields(line);
        const Columns& columns = m_headers.columns;
        DrawRow(*Area(), look, y, AreaWidth() - m_scroller.InUse() - 1, m_rowHeight, m_colors, [&] {
            for (int c = 0; c < int(columns.widths.size()); ++c) {
                emit LinePrint(fields.value(c), Area(), columns.widths[c], columns.lefts[c] + 2, y,
                               line);
            }
        });
        if (m_model.LineSelectedNum() != m_lastNotifiedLine) {
            m_lastNotifiedLine = m_model.LineSelectedNum();
            emit LineSelChanged();
        }
    });
}

double c_PicList::ScrollerLeft() const {
    return m_headers.columns.lefts.back() + m_headers.columns.widths.back() + 1;
}

void c_PicList::PaintScroller() {
    if (!Area()) {
        return;
    }
    m_paint.Run([this] {
        if (m_model.ScrollerMax() == 1) {
            m_model.SetScrollerValue(1);
            m_scroller.SetShown(false);
            return;
        }
        m_model.SetScrollerValue(m_model.ScrollerValue());
        m_scroller.SetShown(true);
        const double left = ScrollerLeft();
        const double tile = m_scroller.TileSize();
        const double width = m_scroller.Width();
        PaintTrackAndThumb(left);
        m_scroller.Tiles().PaintTile(*Area(), PicListScroller::UpRow, m_scroller.TileLook(UpArrow),
                                     left, 0, width, tile);
        m_scroller.Tiles().PaintTile(*Area(), PicListScroller::DownRow,
                                     m_scroller.TileLook(DownArrow), left, AreaHeight() - tile,
                                     width, tile);
    });
}

void c_PicList::PaintThumb() {
    if (!Area() || m_scroller.InUse() == 0) {
        return; // the hidden scroller lies beyond the area's right edge
    }
    m_paint.Run([this] { PaintTrackAndThumb(ScrollerLeft()); });
}

void c_PicList::PaintTrackAndThumb(double left) {
    const double tile = m_scroller.TileSize();
    DrawTrack(*Area(), left, m_scroller.Width(), tile, m_colors);
    const Thumb thumb = ThumbAt(AreaHeight(), tile, m_model.ScrollerMax(), m_model.ScrollerValue());
    m_scroller.SetThumbBox(thumb);
    m_scroller.Tiles().PaintTile(*Area(), PicListScroller::ThumbRow, m_scroller.TileLook(ThumbPart),
                                 left, thumb.top, m_scroller.Width(), thumb.height);
}
