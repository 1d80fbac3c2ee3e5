#include "ui/PicList.h"

#include "host/EventPump.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "host/Rounding.h"

#include <QEvent>

using namespace ui::piclist;

c_PicList::c_PicList(QObject* parent) : QObject(parent) {
    m_arrowTimer.setInterval(50);
    m_arrowTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_arrowTimer, &QTimer::timeout, this, &c_PicList::arrowStep);
}

c_PicList::~c_PicList() {
    for (const QMetaObject::Connection& connection : m_connections) {
        disconnect(connection);
    }
}

void c_PicList::Create(host::PictureArea& area, const QString& headers, int layoutMode,
                       bool keyboard) {
    for (const QMetaObject::Connection& connection : m_connections) {
        disconnect(connection);
    }
    m_connections.clear();
    if (m_area) {
        m_area->removeEventFilter(this);
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }

    m_area = &area;
    m_window = qobject_cast<host::Form*>(area.window());
    area.setBackColor(ui::ToQRgb(m_colors[NormalFill]));
    area.setBorder(false);
    m_headerText = headers;
    m_captions = headers.split(QLatin1Char('\\'));
    m_columns = {};
    m_columns.widths.assign(m_captions.size(), 0);
    m_columns.lefts.assign(m_captions.size(), 0);
    m_headerFontSize = 14;
    m_listFontSize = 10;
    m_layoutMode = layoutMode;
    m_keyboard = keyboard;
    m_scrollerWidth = m_scroller.TileSize();

    m_connections = {
        connect(&area, &host::PictureArea::mouseDown, this, &c_PicList::onMouseDown),
        connect(&area, &host::PictureArea::mouseMove, this, &c_PicList::onMouseMove),
        connect(&area, &host::PictureArea::mouseUp, this, &c_PicList::onMouseUp),
        connect(&area, &host::PictureArea::dblClick, this, &c_PicList::onDoubleClick),
        connect(&area, &host::PictureArea::resized, this, &c_PicList::onResized),
    };
    area.installEventFilter(this); // the wheel
    m_filteredArea = &area;
    m_filteredWindow = m_window.data();
    if (m_window) {
        m_window->setKeyPreview(true);
        m_window->installEventFilter(this); // the window losing the keyboard
        m_connections << connect(m_window, &host::Form::keyDown, this, &c_PicList::onKeyDown)
                      << connect(m_window, &host::Form::keyUp, this, &c_PicList::onKeyUp)
                      << connect(m_window, &host::Form::keyPressed, this, &c_PicList::onKeyPressed);
    }

    painting([this] {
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
    if (m_model.LineCount() == 0 || m_selectedHeader == 0) {
        return;
    }
    const int movedTo = m_model.SortByColumn(m_selectedHeader - 1, mode);
    m_model.SelectScrolledIntoView(movedTo);
    if (!m_area || deferIfPainting()) {
        return;
    }
    painting([this] {
        PaintRows();
        PaintScroller();
    });
    host::DoEvents();
}

QString c_PicList::HeaderSelectedText() const {
    if (m_selectedHeader < 1 || m_selectedHeader > m_captions.size()) {
        return {};
    }
    return m_captions[m_selectedHeader - 1];
}

int c_PicList::ScrollerMax() const {
    return host::RoundToInt(m_model.ScrollerMax());
}

void c_PicList::ScrollUp() {
    m_model.SetScrollerValue(m_model.ScrollerValue() - 1);
    if (!m_area || deferIfPainting()) {
        return;
    }
    painting([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::ScrollDown() {
    m_model.SetScrollerValue(m_model.ScrollerValue() + 1);
    if (!m_area || deferIfPainting()) {
        return;
    }
    painting([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::SetScrollerWidth(double width) {
    m_scrollerWidth = width;
    if (!m_area || deferIfPainting()) {
        return;
    }
    painting([this] {
        LayoutHeaders();
        PaintRows();
        PaintScroller();
    });
}

void c_PicList::SetHeaderFontSize(double points) {
    m_headerFontSize = points;
    if (!m_area || deferIfPainting()) {
        return;
    }
    painting([this] {
        LayoutHeaders();
        PaintRows();
    });
}

void c_PicList::SetListFontSize(double points) {
    m_listFontSize = points;
    if (!m_area || deferIfPainting()) {
        return;
    }
    painting([this] { PaintRows(); });
}

void c_PicList::SetColors(const ColorTable& colors) {
    m_colors = colors;
    if (m_area) {
        m_area->setBackColor(ui::ToQRgb(m_colors[NormalFill]));
    }
    Refresh();
}

void c_PicList::Refresh() {
    if (!m_doRefresh || !m_area || deferIfPainting()) {
        return;
    }
    painting([this] {
        LayoutHeaders();
        PaintRows();
        const double inUse = m_scrollerInUse;
        PaintScroller();
        if (m_scrollerInUse != inUse) {
            // The scroller came or went: the columns make room for it or take its place.
            LayoutHeaders();
            PaintRows();
            PaintScroller();
        }
    });
    if (m_area) {
        m_area->showImage();
    }
    host::DoEvents();
}

void c_PicList::LockRefresh() {
    if (m_area) {
        m_area->setUpdatesEnabled(false);
    }
}

void c_PicList::UnLockRefresh() {
    if (m_area) {
        m_area->setUpdatesEnabled(true);
        m_area->update();
    }
}

void c_PicList::AddSubHeaderText(const QString& texts, const QString& fontName, double fontSize,
                                 ui::Color textColor, ui::Color fillColor) {
    m_subText = texts;
    m_subCells = texts.split(QLatin1Char('\\'));
    m_subFontName = fontName;
    m_subFontSize = fontSize;
    m_subTextColor = textColor;
    m_subFillColor = fillColor;
    Refresh();
}

void c_PicList::endPainting() {
    if (--m_paintDepth > 0) {
        return;
    }
    if (m_area) {
        m_area->update();
    }
    if (m_flushing) {
        return;
    }
    // What the list's own events asked for while it was painting happens now, in order.
    m_flushing = true;
    while (m_refreshPending || !m_deferredInput.empty()) {
        if (m_refreshPending) {
            m_refreshPending = false;
            Refresh();
        } else {
            const std::function<void()> input = std::move(m_deferredInput.front());
            m_deferredInput.erase(m_deferredInput.begin());
            input();
        }
    }
    m_flushing = false;
}

bool c_PicList::deferIfPainting() {
    if (m_paintDepth == 0) {
        return false;
    }
    m_refreshPending = true;
    return true;
}

bool c_PicList::deferInput(std::function<void()> input) {
    if (m_paintDepth == 0) {
        return false;
    }
    m_deferredInput.push_back(std::move(input));
    return true;
}
