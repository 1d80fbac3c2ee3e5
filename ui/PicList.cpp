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
    : QObject(parent), mPaint(
                           [this] {
                               if (Area()) {
                                   Area()->update();
                               }
                           },
                           [this] { Refresh(); }) {
    connect(&mScroller, &ScrollerControl::ArrowStep, this, &c_PicList::Scroller_ArrowStep);
}

c_PicList::~c_PicList() {
    mMouse.Unbind();
    for (const QMetaObject::Connection& connection : mKeyConnections) {
        disconnect(connection);
    }
}

void c_PicList::Create(host::PictureArea& area, const QString& headers, int layoutMode,
                       bool keyboard) {
    for (const QMetaObject::Connection& connection : mKeyConnections) {
        disconnect(connection);
    }
    mKeyConnections.clear();
    if (Area()) {
        Area()->removeEventFilter(this);
    }
    mMouse.Unbind();
    if (mWindow) {
        mWindow->removeEventFilter(this);
    }

    mWindow = qobject_cast<host::Form*>(area.window());
    area.SetBackColor(ui::ToQRgb(mColors[NormalFill]));
    area.SetBorder(false);
    mHeaders.captions = headers.split(QLatin1Char('\\'));
    mHeaders.columns = {};
    mHeaders.columns.widths.assign(mHeaders.captions.size(), 0);
    mHeaders.columns.lefts.assign(mHeaders.captions.size(), 0);
    mHeaders.layoutMode = layoutMode;
    mHeaderFontSize = 14;
    mListFontSize = 12;
    mKeyboard = keyboard;
    mScroller.SetWidth(mScroller.TileSize());

    mMouse.Bind(area, this, &c_PicList::Area_MouseDown, &c_PicList::Area_MouseMove,
                &c_PicList::Area_MouseUp);
    mMouse.Also(&host::PictureArea::DblClick, this, &c_PicList::Area_DblClick);
    mMouse.Also(&host::PictureArea::Resized, this, &c_PicList::Area_Resize);
    area.installEventFilter(this); // the wheel
    mFilteredWindow = mWindow.data();
    if (mWindow) {
        mWindow->SetKeyPreview(true);
        mWindow->installEventFilter(this); // the window losing the keyboard
        mKeyConnections << connect(mWindow, &host::Form::KeyDown, this, &c_PicList::Form_KeyDown)
                        << connect(mWindow, &host::Form::KeyUp, this, &c_PicList::Form_KeyUp)
                        << connect(mWindow, &host::Form::KeyPressed, this,
                                   &c_PicList::Form_KeyPress);
    }

    mPaint.Run([this] {
        LayoutHeaders();
        PaintRows();
    });
}

void c_PicList::RemoveItemByKey(const QString& key) {
    mModel.RemoveItemsByKey(key);
    Refresh();
    mModel.SetScrollerValue(mModel.ScrollerValue());
    Refresh();
}

void c_PicList::SortByHeader(int mode) {
    if (mModel.LineCount() == 0 || mHeaders.selected == 0) {
        return;
    }
    const int movedTo = mModel.SortByColumn(mHeaders.selected - 1, mode);
    mModel.SelectScrolledIntoView(movedTo);
    const bool painted = Repaint([this] {
        PaintRows();
        PaintScroller();
    });
    if (painted) {
        host::DoEvents();
    }
}

QString c_PicList::HeaderSelectedText() const {
    if (mHeaders.selected < 1 || mHeaders.selected > mHeaders.captions.size()) {
        return {};
    }
    return mHeaders.captions[mHeaders.selected - 1];
}

int c_PicList::ScrollerMax() const {
    return host::RoundToInt(mModel.ScrollerMax());
}

void c_PicList::ScrollUp() {
    ScrollBy(-1);
}

void c_PicList::ScrollDown() {
    ScrollBy(1);
}

void c_PicList::ScrollBy(int lines) {
    mModel.SetScrollerValue(mModel.ScrollerValue() + lines);
    Repaint([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::SetScrollerWidth(double width) {
    mScroller.SetWidth(width);
    Repaint([this] {
        LayoutHeaders();
        PaintRows();
        PaintScroller();
    });
}

void c_PicList::SetHeaderFontSize(double points) {
    mHeaderFontSize = points;
    Repaint([this] {
        LayoutHeaders();
        PaintRows();
    });
}

void c_PicList::SetListFontSize(double points) {
    mListFontSize = points;
    Repaint([this] { PaintRows(); });
}

void c_PicList::SetColors(const ColorTable& colors) {
    mColors = colors;
    if (Area()) {
        Area()->SetBackColor(ui::ToQRgb(mColors[NormalFill]));
    }
    Refresh();
}

void c_PicList::Refresh() {
    if (!mDoRefresh) {
        return;
    }
    const bool painted = Repaint([this] {
        LayoutHeaders();
        PaintRows();
        const double inUse = mScroller.InUse();
        PaintScroller();
        if (mScroller.InUse() != inUse) {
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
        Area()->ShowImage();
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
    mSubHeader.Set(texts, fontName, fontSize, textColor, fillColor);
    Refresh();
}

QFont c_PicList::HeaderFont() const {
    return host::MakeFont(QStringLiteral("Arial"), mHeaderFontSize);
}

QFont c_PicList::ListFont() const {
    return host::MakeFont(QStringLiteral("Liberation Sans"), mListFontSize);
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
    mPaint.Run([this] {
        mSubHeader.SetHeight(0);
        if (mSubHeader.Shown()) {
            UseFont(mSubHeader.Font());
            mSubHeader.SetHeight(TextHeight() + 6);
        }
        UseFont(HeaderFont());
        HeaderInput input;
        input.areaWidth = AreaWidth();
        input.scrollerWidth = mScroller.InUse();
        for (const QString& caption : mHeaders.captions) {
            input.captionWidths.push_back(TextWidth(caption));
        }
        input.allCaptionsWidth = TextWidth(mHeaders.captions.join(QString()));
        input.headerTextHeight = TextHeight();
        input.subHeaderHeight = mSubHeader.Height();
        input.mode = mHeaders.layoutMode;
        mHeaders.columns = LayoutColumns(input);

        PaintHeaderCells();
        PaintSubHeaderCells();
        AnnounceHeaderSelection();

        if (mSubHeader.TakeChange()) {
            emit SubHeaderChanged(mSubHeader.Column(), mSubHeader.Text());
        }
    });
}

void c_PicList::PaintHeaders() {
    if (!Area()) {
        return;
    }
    mPaint.Run([this] {
        UseFont(HeaderFont());
        PaintHeaderCells();
        PaintSubHeaderCells();
        AnnounceHeaderSelection();
    });
}

void c_PicList::PaintHeaderCells() {
    Columns& columns = mHeaders.columns;
    if (mHeaders.captions.size() < 2) {
        // A single header spans the whole width.
        columns.widths = {AreaWidth() - mScroller.InUse() - 1};
        columns.lefts = {0};
        columns.headerBottom = TextHeight() + 6;
    }
    DrawHeaderCells(*Area(), mHeaders.captions, columns, mHeaders.selected, mHover.header, mColors);
}

void c_PicList::PaintSubHeaderCells() {
    if (!mSubHeader.Shown()) {
        return;
    }
    UseFont(mSubHeader.Font());
    DrawSubHeaderCells(*Area(), mSubHeader.Cells(), mHeaders.columns, mSubHeader.Height(),
                       mSubHeader.TextColor(), mSubHeader.FillColor(), mColors);
}

void c_PicList::AnnounceHeaderSelection() {
    mHover.shownHeader = mHover.header;
    if (mHeaders.TakeSelectionChange()) {
        emit HeaderSelChanged();
    }
}

void c_PicList::PaintRows() {
    if (!Area()) {
        return;
    }
    mPaint.Run([this] {
        UseFont(ListFont());
        mRowHeight = ui::piclist::RowHeight(TextHeight()); // the height of any text, and air
        const double top = mHeaders.columns.headerBottom;
        ClearRows(*Area(), top, AreaWidth() - mScroller.InUse(), mColors);

        const int visible = ui::piclist::VisibleRows(AreaHeight(), top, mRowHeight);
        mModel.SetVisibleRows(visible);
        mModel.SetScrollerValue(mModel.ScrollerValue()); // lines may have gone
        const int first = mModel.ScrollerValue() - 1;
        for (int i = 0; i <= visible && i <= mModel.LineCount() - 1; ++i) {
            const int line = first + i;
            PaintRow(line, line == mModel.LineSelectedNum() ? SelectedLook : NormalLook);
        }
        mHover.shownLine = -1; // the hovered look is gone; the next move draws it again
    });
}

void c_PicList::PaintRow(int line, RowLook look) {
    if (!Area() || line < 0 || line > mModel.LineCount() - 1) {
        return;
    }
    const int row = line - mModel.ScrollerValue() + 1;
    if (row < 0 || row > mModel.VisibleRows()) {
        return; // scrolled out of the view, above or below
    }
    const double y = row * mRowHeight + mHeaders.columns.headerBottom;
    mPaint.Run([&] {
        const QStringList fields = mModel.LineFields(line);
        const Columns& columns = mHeaders.columns;
        DrawRow(*Area(), look, y, AreaWidth() - mScroller.InUse() - 1, mRowHeight, mColors, [&] {
            for (int c = 0; c < int(columns.widths.size()); ++c) {
                emit LinePrint(fields.value(c), Area(), columns.widths[c], columns.lefts[c] + 2,
                               y + ui::piclist::kRowTextInset, line);
            }
        });
        if (mModel.LineSelectedNum() != mLastNotifiedLine) {
            mLastNotifiedLine = mModel.LineSelectedNum();
            emit LineSelChanged();
        }
    });
}

double c_PicList::ScrollerLeft() const {
    return mHeaders.columns.lefts.back() + mHeaders.columns.widths.back() + 1;
}

void c_PicList::PaintScroller() {
    if (!Area()) {
        return;
    }
    mPaint.Run([this] {
        if (mModel.ScrollerMax() == 1) {
            mModel.SetScrollerValue(1);
            mScroller.SetShown(false);
            return;
        }
        mModel.SetScrollerValue(mModel.ScrollerValue());
        mScroller.SetShown(true);
        const double left = ScrollerLeft();
        const double tile = mScroller.TileSize();
        const double width = mScroller.Width();
        PaintTrackAndThumb(left);
        mScroller.Tiles().PaintTile(*Area(), Scroller::UpRow, mScroller.TileLook(UpArrow), left, 0,
                                    width, tile);
        mScroller.Tiles().PaintTile(*Area(), Scroller::DownRow, mScroller.TileLook(DownArrow), left,
                                    AreaHeight() - tile, width, tile);
    });
}

void c_PicList::PaintThumb() {
    if (!Area() || mScroller.InUse() == 0) {
        return; // the hidden scroller lies beyond the area's right edge
    }
    mPaint.Run([this] { PaintTrackAndThumb(ScrollerLeft()); });
}

void c_PicList::PaintTrackAndThumb(double left) {
    const double tile = mScroller.TileSize();
    DrawTrack(*Area(), left, mScroller.Width(), tile, mColors);
    const Thumb thumb = ThumbAt(AreaHeight(), tile, mModel.ScrollerMax(), mModel.ScrollerValue());
    mScroller.SetThumbBox(thumb);
    mScroller.Tiles().PaintTile(*Area(), Scroller::ThumbRow, mScroller.TileLook(ThumbPart), left,
                                thumb.top, mScroller.Width(), thumb.height);
}
