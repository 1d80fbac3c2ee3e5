#include "ui/PicList.h"

#include "host/EventPump.h"
#include "host/Form.h"
#include "host/PictureArea.h"

#include <QFontMetrics>
#include <QWheelEvent>

using namespace ui::piclist;

namespace {

constexpr int kWheelLines = 3;

} // namespace

void c_PicList::Area_MouseDown(int buttons, int shift, double x, double y) {
    if (m_paint.HoldBack([=, this] { Area_MouseDown(buttons, shift, x, y); })) {
        return;
    }
    const bool overScroller = m_scroller.InUse() > 0 && x >= ScrollerLeft() - 1;
    const PressKind kind = std::exchange(m_nextPress, PressKind::Plain);
    if (kind == PressKind::OfDoubleClick && !overScroller) {
        return; // the double click itself; a held arrow steps again
    }
    TakeModifiers(buttons, shift);
    PointerMove(buttons, x, y, true);
}

void c_PicList::Area_MouseMove(int buttons, int shift, double x, double y) {
    if (m_paint.HoldBack([=, this] { Area_MouseMove(buttons, shift, x, y); })) {
        return;
    }
    TakeModifiers(buttons, shift);
    PointerMove(buttons, x, y, false);
}

void c_PicList::Area_MouseUp(int buttons, int shift, double x, double y) {
    if (m_paint.HoldBack([=, this] { Area_MouseUp(buttons, shift, x, y); })) {
        return;
    }
    // Qt hands the release to the list wherever the pointer is, so a repetition or a drag
    // always ends here, also when the button is let go outside the area.
    if (m_scroller.Holding()) {
        m_scroller.Release();
        m_paint.Run([this] { PaintScroller(); }); // the pressed look goes
    }
    PointerMove(0, x, y, false);
}

void c_PicList::Area_DblClick() {
    if (m_paint.HoldBack([this] { Area_DblClick(); })) {
        return;
    }
    m_nextPress = PressKind::OfDoubleClick;
    if (m_model.LineSelectedNum() == m_hover.line && m_model.LineCount() > 0) {
        emit LineDoubleClicked();
    }
    if (m_headers.selected == m_hover.header && m_headers.selected >= 1) {
        emit HeaderDoubleClicked();
    }
}

void c_PicList::Area_Resize() {
    if (!m_doRefresh || !Area() || m_paint.HoldBack([this] { Area_Resize(); })) {
        return;
    }
    if (m_model.ScrollerValue() > m_model.ScrollerMax()) {
        m_model.SetScrollerValue(int(m_model.ScrollerMax()));
        m_paint.Run([this] { PaintRows(); });
    }
    Refresh();
    Refresh();
}

void c_PicList::TakeModifiers(int buttons, int shift) {
    // A key pressed while another window had the keyboard (a dialog just closed) never reached
    // this one; the pointer event says what is held as the selection changes.
    if (m_keyboard && buttons != 0) {
        ShiftDown = (shift & 1) != 0;
        CtrlDown = (shift & 2) != 0;
    }
}

bool c_PicList::eventFilter(QObject* watched, QEvent* event) {
    if (m_mouse.IsArea(watched) && event->type() == QEvent::Wheel) {
        const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (int i = 0; turn != 0 && i < kWheelLines; ++i) {
            ScrollBy(turn > 0 ? -1 : 1);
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

void c_PicList::PointerMove(int buttons, double x, double y, bool pressed) {
    if (!Area()) {
        return;
    }
    m_scroller.SetPointerY(y);
    if (m_scroller.HoldingThumb()) {
        // A drag follows the pointer wherever it goes, until the button is let go.
        if (buttons == 0) {
            m_scroller.Release();
        } else {
            DragThumb();
            return;
        }
    }
    if (buttons == 0 && m_scroller.HoldingArrow()) {
        m_scroller.Release(); // a move without a button held: the release went astray
    }
    if (m_mouse.Follow(x, y)) {
        LeaveArea();
        return;
    }
    m_hover.away = false;
    const Columns& columns = m_headers.columns;
    if (m_scroller.InUse() > 0 && x >= columns.lefts.back() + columns.widths.back()) {
        PointerOverScroller(buttons, y);
    } else if (y <= columns.headerBottom) {
        PointerOverHeaders(buttons, x, y, pressed);
    } else {
        PointerOverRows(buttons, y);
    }
}

void c_PicList::LeaveArea() {
    if (m_hover.away) {
        return; // the hovered looks are gone already
    }
    m_hover.away = true;
    m_scroller.SetHoveredPart(0);
    m_hover.line = -1;
    m_hover.header = 0;
    m_subHeader.End();
    m_paint.Run([this] {
        LayoutHeaders();
        PaintScroller();
        PaintRows();
    });
    m_hover.shownLine = -1;
    m_hover.shownHeader = 0;
}

void c_PicList::LeaveRows() {
    // Off the rows no line is under the pointer: a double click on a header is not one on the
    // line last hovered.
    m_hover.line = -1;
    if (m_hover.shownLine < 0) {
        return;
    }
    const int previous = std::exchange(m_hover.shownLine, -1);
    m_paint.Run([&] {
        UseFont(ListFont());
        PaintRow(previous, previous == m_model.LineSelectedNum() ? SelectedLook : NormalLook);
    });
}

void c_PicList::PointerOverScroller(int buttons, double y) {
    LeaveRows();
    const auto part = PartAt(y, m_scroller.TileSize(), m_scroller.ThumbBox(), AreaHeight());
    if (buttons == 0) {
        if (part == m_scroller.HoveredPart() && !m_scroller.Holding()) {
            return; // nothing to redraw
        }
        m_scroller.SetHoveredPart(part);
        m_scroller.Release();
        m_paint.Run([this] { PaintScroller(); });
        return;
    }
    m_scroller.SetHoveredPart(0);
    switch (part) {
    case TrackPart: {
        m_scroller.Release();
        const double scale = TrackScale(AreaHeight(), m_scroller.TileSize(), m_model.ScrollerMax());
        m_model.SetScrollerValue(
            TrackJump(y, m_headers.columns.headerBottom, scale, m_model.ScrollerMax()));
        m_paint.Run([this] {
            PaintScroller();
            PaintRows();
        });
        break;
    }
    case UpArrow:
    case DownArrow:
        m_scroller.HoldArrow(part);
        break;
    case ThumbPart:
        m_scroller.HoldThumb();
        m_paint.Run([this] { PaintScroller(); }); // pressed
        DragThumb();
        break;
    }
}

void c_PicList::Scroller_ArrowStep(int lines) {
    if (!Area()) {
        m_scroller.Release();
        return;
    }
    if (m_paint.Busy()) {
        return; // a tick inside the list's own painting waits for the next one
    }
    m_model.SetScrollerValue(m_model.ScrollerValue() + lines);
    m_paint.Run([this] {
        PaintScroller();
        PaintRows();
    });
}

void c_PicList::DragThumb() {
    const double scale = TrackScale(AreaHeight(), m_scroller.TileSize(), m_model.ScrollerMax());
    const std::optional<int> value =
        ThumbDrag(m_scroller.PointerY(), m_scroller.TileSize(), m_scroller.ThumbBox().height, scale,
                  m_model.ScrollerValue(), m_model.ScrollerMax());
    if (!value || *value == m_model.ScrollerValue()) {
        return;
    }
    m_model.SetScrollerValue(*value);
    m_paint.Run([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::PointerOverHeaders(int buttons, double x, double y, bool pressed) {
    LeaveRows();
    const int column = ColumnAt(x, m_headers.columns.lefts);
    const double bottom = m_headers.columns.headerBottom;
    const double subHeight = m_subHeader.Height();
    if (y >= bottom - subHeight) {
        if (buttons != 0 && subHeight > 0 && column < m_subHeader.Cells().size()) {
            emit SubHeaderClicked(column, m_subHeader.Cells()[column],
                                  m_headers.columns.lefts[column] + 4, bottom - subHeight + 2,
                                  m_headers.columns.widths[column] - 4);
            m_subHeader.Begin(column);
            PaintHeaders();
            EditKey(0);
            return;
        }
        if (buttons == 0 || subHeight == 0) {
            return;
        }
    }
    if (buttons != 0) {
        const int header = column + 1;
        const bool moved = header != m_headers.selected;
        m_headers.selected = header;
        // A press sorts once; holding the button, only a move onto another header counts.
        if (pressed || moved) {
            emit HeaderSelClicked();
        }
    }
    m_hover.header = column + 1;
    if (m_headers.selected != m_headers.announced || m_hover.header != m_hover.shownHeader) {
        PaintHeaders();
    }
}

void c_PicList::PointerOverRows(int buttons, double y) {
    if (m_scroller.HoveredPart() > 0) {
        m_scroller.SetHoveredPart(0);
        m_paint.Run([this] { PaintScroller(); });
    }
    if (m_hover.header > 0) {
        m_hover.header = 0;
        PaintHeaders();
    }
    const int line = LineAt(y, m_headers.columns.headerBottom, m_rowHeight, m_model.ScrollerValue(),
                            m_model.VisibleRows());
    if (line >= m_model.LineCount() || line < 0) {
        return;
    }
    if (buttons == 0) {
        m_hover.line = line;
        if (line == m_hover.shownLine) {
            return;
        }
        const int previous = std::exchange(m_hover.shownLine, line);
        m_paint.Run([&] {
            UseFont(ListFont());
            PaintRow(previous, NormalLook);
            PaintRow(line, HoveredLook);
            PaintRow(m_model.LineSelectedNum(), SelectedLook); // the selected look wins
        });
        return;
    }
    m_model.SetLineSelectedNum(line);
    if (m_model.LineSelectedNum() != m_lastNotifiedLine) {
        const int previous = m_lastNotifiedLine;
        m_paint.Run([&] {
            UseFont(ListFont());
            PaintRow(previous, NormalLook);
            PaintRow(m_model.LineSelectedNum(), SelectedLook); // raises LineSelChanged
        });
    }
    if (buttons == host::RightButton) {
        emit LineRightClicked();
    }
}

void c_PicList::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!m_keyboard || m_paint.HoldBack([=, this] { Form_KeyDown(key, modifiers); })) {
        return;
    }
    if (m_subHeader.Editing()) {
        if (key == Qt::Key_Left || key == Qt::Key_Delete) {
            EditKey(8);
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
        KeyArrow(key == Qt::Key_Up);
        break;
    default:
        break;
    }
}

void c_PicList::Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Another key let go while Shift or Ctrl is still held leaves them held.
    ShiftDown = key != Qt::Key_Shift && modifiers.testFlag(Qt::ShiftModifier);
    CtrlDown = key != Qt::Key_Control && modifiers.testFlag(Qt::ControlModifier);
}

void c_PicList::Form_KeyPress(QChar character) {
    if (!m_keyboard || !m_subHeader.Editing() ||
        m_paint.HoldBack([=, this] { Form_KeyPress(character); })) {
        return;
    }
    EditKey(character.unicode());
}

void c_PicList::KeyArrow(bool up) {
    if (!Area()) {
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
    m_paint.Run([this] {
        PaintRows();
        PaintThumb();
    });
    host::DoEvents();
}

void c_PicList::EditKey(int character) {
    if (!Area() || !m_subHeader.HasEditedCell()) {
        return;
    }
    if (m_subHeader.Type(character) == SubHeaderEditor::KeyOutcome::Ended) {
        LayoutHeaders();
        Area()->showImage();
        return;
    }
    const int column = m_subHeader.Column();
    const double left = m_headers.columns.lefts[column];
    const double width = m_headers.columns.widths[column];
    m_paint.Run([&] {
        UseFont(m_subHeader.Font());
        m_subHeader.FitEditedCell(QFontMetrics(Area()->font()), width - 4);
        DrawEditedCell(*Area(), m_subHeader.EditedCellShown(), left, width,
                       m_headers.columns.headerBottom, m_subHeader.Height(),
                       m_subHeader.TextColor(), m_subHeader.FillColor(), m_colors);
    });
    Area()->showImage();
}
