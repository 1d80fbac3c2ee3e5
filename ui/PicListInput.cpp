#include "ui/PicList.h"

#include "host/EventPump.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/PointerAway.h"

#include <QWheelEvent>

using namespace ui::piclist;
using ui::piclist::DownArrow;
using ui::piclist::ThumbPart;
using ui::piclist::TrackPart;
using ui::piclist::UpArrow;

namespace {

constexpr int kWheelLines = 3;

bool isArrow(int part) {
    return part == UpArrow || part == DownArrow;
}

} // namespace

void c_PicList::onMouseDown(int buttons, int shift, double x, double y) {
    if (deferInput([=, this] { onMouseDown(buttons, shift, x, y); })) {
        return;
    }
    const bool overScroller = m_scrollerInUse > 0 && x >= scrollerLeft() - 1;
    if (m_skipPress && !overScroller) {
        // The second press of a double click is the double click itself, not another press.
        m_skipPress = false;
        return;
    }
    m_skipPress = false;
    takeModifiers(buttons, shift);
    pointerMove(buttons, x, y, true);
}

void c_PicList::onMouseMove(int buttons, int shift, double x, double y) {
    if (deferInput([=, this] { onMouseMove(buttons, shift, x, y); })) {
        return;
    }
    takeModifiers(buttons, shift);
    pointerMove(buttons, x, y, false);
}

void c_PicList::onMouseUp(int buttons, int shift, double x, double y) {
    if (deferInput([=, this] { onMouseUp(buttons, shift, x, y); })) {
        return;
    }
    // Qt hands the release to the list wherever the pointer is, so a repetition or a drag
    // always ends here, also when the button is let go outside the area.
    if (m_scrollMode != 0) {
        stopScrolling();
        painting([this] { PaintScroller(); }); // the pressed look goes
    }
    pointerMove(0, x, y, false);
}

void c_PicList::onDoubleClick() {
    if (deferInput([this] { onDoubleClick(); })) {
        return;
    }
    m_skipPress = true;
    if (m_model.LineSelectedNum() == m_hoveredLine && m_model.LineCount() > 0) {
        emit LineDoubleClicked();
    }
    if (m_selectedHeader == m_hoveredHeader && m_selectedHeader >= 1) {
        emit HeaderDoubleClicked();
    }
}

void c_PicList::onResized() {
    if (!m_doRefresh || !m_area || deferInput([this] { onResized(); })) {
        return;
    }
    if (m_model.ScrollerValue() > m_model.ScrollerMax()) {
        m_model.SetScrollerValue(int(m_model.ScrollerMax()));
        painting([this] { PaintRows(); });
    }
    Refresh();
    Refresh();
}

void c_PicList::takeModifiers(int buttons, int shift) {
    // A key pressed while another window had the keyboard (a dialog just closed) never reached
    // this one; the pointer event says what is held as the selection changes.
    if (m_keyboard && buttons != 0) {
        ShiftDown = (shift & 1) != 0;
        CtrlDown = (shift & 2) != 0;
    }
}

bool c_PicList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_filteredArea && event->type() == QEvent::Wheel) {
        const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (int i = 0; turn != 0 && i < kWheelLines; ++i) {
            turn > 0 ? ScrollUp() : ScrollDown();
        }
        return true;
    }
    if (watched == m_filteredWindow && event->type() == QEvent::WindowDeactivate) {
        // Keys let go in another window never reach this one.
        ShiftDown = false;
        CtrlDown = false;
    }
    return QObject::eventFilter(watched, event);
}

void c_PicList::pointerMove(int buttons, double x, double y, bool pressed) {
    if (!m_area) {
        return;
    }
    m_lastPointerY = y;
    if (m_scrollMode == ThumbPart) {
        // A drag follows the pointer wherever it goes, until the button is let go.
        if (buttons == 0) {
            stopScrolling();
        } else {
            dragThumb();
            return;
        }
    }
    if (buttons == 0 && isArrow(m_scrollMode)) {
        stopScrolling(); // a move without a button held: the release went astray
    }
    if (!m_area->HasCapture()) {
        m_area->SetCapture();
    }
    if (ui::IsPointerAway(*m_area, x, y)) {
        leaveArea();
        return;
    }
    m_away = false;
    if (m_scrollerInUse > 0 && x >= m_columns.lefts.back() + m_columns.widths.back()) {
        pointerOverScroller(buttons, y);
    } else if (y <= m_columns.headerBottom) {
        pointerOverHeaders(buttons, x, y, pressed);
    } else {
        pointerOverRows(buttons, y);
    }
}

void c_PicList::leaveArea() {
    if (m_area->HasCapture()) {
        m_area->ReleaseCapture();
    }
    if (m_away) {
        return; // the hovered looks are gone already
    }
    m_away = true;
    m_hoveredPart = 0;
    m_hoveredLine = -1;
    m_hoveredHeader = 0;
    m_editing = false;
    painting([this] {
        LayoutHeaders();
        PaintScroller();
        PaintRows();
    });
    m_previousHoveredLine = -1;
    m_previousHoveredHeader = 0;
}

void c_PicList::leaveRows() {
    // Off the rows no line is under the pointer: a double click on a header is not one on the
    // line last hovered.
    m_hoveredLine = -1;
    if (m_previousHoveredLine < 0) {
        return;
    }
    const int previous = m_previousHoveredLine;
    m_previousHoveredLine = -1;
    painting([&] {
        useFont(listFont());
        PaintRow(previous, previous == m_model.LineSelectedNum() ? SelectedLook : NormalLook);
    });
}

void c_PicList::pointerOverScroller(int buttons, double y) {
    leaveRows();
    const auto part = ui::piclist::PartAt(y, m_scroller.TileSize(), m_thumb, areaHeight());
    if (buttons == 0) {
        if (part == m_hoveredPart && m_scrollMode == 0) {
            return; // nothing to redraw
        }
        m_hoveredPart = part;
        stopScrolling();
        painting([this] { PaintScroller(); });
        return;
    }
    m_hoveredPart = 0;
    switch (part) {
    case TrackPart: {
        stopScrolling();
        const double scale =
            ui::piclist::TrackScale(areaHeight(), m_scroller.TileSize(), m_model.ScrollerMax());
        m_model.SetScrollerValue(
            ui::piclist::TrackJump(y, m_columns.headerBottom, scale, m_model.ScrollerMax()));
        painting([this] {
            PaintScroller();
            PaintRows();
        });
        break;
    }
    case UpArrow:
    case DownArrow:
        startArrow(part);
        break;
    case ThumbPart:
        stopScrolling();
        m_scrollMode = ThumbPart;
        painting([this] { PaintScroller(); }); // pressed
        dragThumb();
        break;
    }
}

void c_PicList::startArrow(int part) {
    if (m_scrollMode == part && m_arrowTimer.isActive()) {
        return; // already repeating this way; a jittery pointer must not speed it up
    }
    m_scrollMode = part;
    arrowStep();
    m_arrowTimer.start();
}

void c_PicList::arrowStep() {
    if (!isArrow(m_scrollMode) || !m_area) {
        m_arrowTimer.stop();
        return;
    }
    if (m_paintDepth > 0) {
        return; // a tick inside the list's own painting waits for the next one
    }
    const int step = m_scrollMode == UpArrow ? -1 : 1;
    m_model.SetScrollerValue(m_model.ScrollerValue() + step);
    painting([this] {
        PaintScroller();
        PaintRows();
    });
}

void c_PicList::dragThumb() {
    const double scale =
        ui::piclist::TrackScale(areaHeight(), m_scroller.TileSize(), m_model.ScrollerMax());
    const std::optional<int> value =
        ui::piclist::ThumbDrag(m_lastPointerY, m_scroller.TileSize(), m_thumb.height, scale,
                                 m_model.ScrollerValue(), m_model.ScrollerMax());
    if (!value || *value == m_model.ScrollerValue()) {
        return;
    }
    m_model.SetScrollerValue(*value);
    painting([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::stopScrolling() {
    m_arrowTimer.stop();
    m_scrollMode = 0;
}

void c_PicList::pointerOverHeaders(int buttons, double x, double y, bool pressed) {
    leaveRows();
    const int column = ui::piclist::ColumnAt(x, m_columns.lefts);
    const double bottom = m_columns.headerBottom;
    if (y >= bottom - m_subHeight) {
        if (buttons != 0 && m_subHeight > 0 && column < m_subCells.size()) {
            emit SubHeaderClicked(column, m_subCells[column], m_columns.lefts[column] + 4,
                                  bottom - m_subHeight + 2, m_columns.widths[column] - 4);
            m_editing = true;
            m_editColumn = column;
            PaintHeaders();
            editKey(0);
            return;
        }
        if (buttons == 0 || m_subHeight == 0) {
            return;
        }
    }
    if (buttons != 0) {
        const int header = column + 1;
        const bool moved = header != m_selectedHeader;
        m_selectedHeader = header;
        // A press sorts once; holding the button, only a move onto another header counts.
        if (pressed || moved) {
            emit HeaderSelClicked();
        }
    }
    m_hoveredHeader = column + 1;
    if (m_selectedHeader != m_previousSelectedHeader ||
        m_hoveredHeader != m_previousHoveredHeader) {
        PaintHeaders();
    }
}

void c_PicList::pointerOverRows(int buttons, double y) {
    if (m_hoveredPart > 0) {
        m_hoveredPart = 0;
        painting([this] { PaintScroller(); });
    }
    if (m_hoveredHeader > 0) {
        m_hoveredHeader = 0;
        PaintHeaders();
    }
    const int line = ui::piclist::LineAt(y, m_columns.headerBottom, m_rowHeight,
                                           m_model.ScrollerValue(), m_model.VisibleRows());
    if (line >= m_model.LineCount() || line < 0) {
        return;
    }
    if (buttons == 0) {
        m_hoveredLine = line;
        if (line == m_previousHoveredLine) {
            return;
        }
        const int previous = m_previousHoveredLine;
        m_previousHoveredLine = line;
        painting([&] {
            useFont(listFont());
            PaintRow(previous, NormalLook);
            PaintRow(line, HoveredLook);
            PaintRow(m_model.LineSelectedNum(), SelectedLook); // the selected look wins
        });
        return;
    }
    m_model.SetLineSelectedNum(line);
    if (m_model.LineSelectedNum() != m_lastNotifiedLine) {
        const int previous = m_lastNotifiedLine;
        painting([&] {
            useFont(listFont());
            PaintRow(previous, NormalLook);
            PaintRow(m_model.LineSelectedNum(), SelectedLook); // raises LineSelChanged
        });
    }
    if (buttons == host::RightButton) {
        emit LineRightClicked();
    }
}

void c_PicList::onKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!m_keyboard || deferInput([=, this] { onKeyDown(key, modifiers); })) {
        return;
    }
    if (m_editing) {
        if (key == Qt::Key_Left || key == Qt::Key_Delete) {
            editKey(8);
        }
        return;
    }
    switch (key) {
    case Qt::Key_Shift:
        ShiftDown = true;
        break;
    case Qt::Key_Control:
        CtrlDown = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
        CtrlDown = modifiers.testFlag(Qt::ControlModifier);
        keyArrow(key == Qt::Key_Up);
        break;
    default:
        break;
    }
}

void c_PicList::onKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Another key let go while Shift or Ctrl is still held leaves them held.
    ShiftDown = key != Qt::Key_Shift && modifiers.testFlag(Qt::ShiftModifier);
    CtrlDown = key != Qt::Key_Control && modifiers.testFlag(Qt::ControlModifier);
}

void c_PicList::onKeyPressed(QChar character) {
    if (!m_keyboard || !m_editing || deferInput([=, this] { onKeyPressed(character); })) {
        return;
    }
    editKey(character.unicode());
}

void c_PicList::keyArrow(bool up) {
    if (!m_area) {
        return;
    }
    const int selected = m_model.LineSelectedNum();
    const int visible = m_model.VisibleRows();
    if (up) {
        if (selected == m_model.ScrollerValue() - 1) {
            m_model.SetScrollerValue(m_model.ScrollerValue() - 1);
        }
        m_model.SetLineSelectedNum(selected - 1);
    } else {
        if (selected == m_model.ScrollerValue() + visible - 1) {
            m_model.SetScrollerValue(m_model.ScrollerValue() + 1);
        }
        m_model.SetLineSelectedNum(std::min(selected + 1, m_model.ScrollerValue() + visible - 1));
    }
    painting([this] {
        PaintRows();
        PaintThumb();
    });
    host::DoEvents();
}

void c_PicList::editKey(int character) {
    if (!m_area || m_editColumn >= m_subCells.size()) {
        return;
    }
    QString& cell = m_subCells[m_editColumn];
    if (character == 8) {
        cell = cell.size() < 2 ? QString() : cell.chopped(1);
        m_changed = true;
    } else if (character >= 32 && character <= 126) {
        cell += QChar(character);
        m_changed = true;
    } else if (character == 13 || character == 27) {
        // Escape keeps what was typed, as Enter does.
        m_editing = false;
        LayoutHeaders();
        m_area->showImage();
        return;
    }
    const double left = m_columns.lefts[m_editColumn];
    const double width = m_columns.widths[m_editColumn];
    const double bottom = m_columns.headerBottom;
    const QString cursor = QStringLiteral("|");
    painting([&] {
        useFont(subHeaderFont());
        while (!cell.isEmpty() && textWidth(cell + cursor) > width - 4) {
            cell.chop(1);
        }
        ApiDraw::BeginDraw(m_area->hDC(), ApiDraw::PenSolid, m_subTextColor, 1, m_subFillColor,
                           ApiDraw::Opaque);
        ApiDraw::DrawBevelBox(m_colors[HeaderLight], m_colors[HeaderDark], m_subFillColor, left + 2,
                              bottom - m_subHeight, left + width - 2, bottom - 2);
        ApiDraw::SetDrawTextColor(m_subTextColor);
        ApiDraw::SetDrawBkMode(ApiDraw::Transparent);
        ApiDraw::PrintText(cell + cursor, left + 4, bottom - m_subHeight + 2);
        ApiDraw::EndDraw();
    });
    m_area->showImage();
}
