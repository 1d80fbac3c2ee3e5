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
    if (mPaint.HoldBack([=, this] { Area_MouseDown(buttons, shift, x, y); })) {
        return;
    }
    const bool overScroller = mScroller.InUse() > 0 && x >= ScrollerLeft() - 1;
    const PressKind kind = std::exchange(mNextPress, PressKind::Plain);
    if (kind == PressKind::OfDoubleClick && !overScroller) {
        return; // the double click itself; a held arrow steps again
    }
    TakeModifiers(buttons, shift);
    PointerMove(buttons, x, y, true);
}

void c_PicList::Area_MouseMove(int buttons, int shift, double x, double y) {
    if (mPaint.HoldBack([=, this] { Area_MouseMove(buttons, shift, x, y); })) {
        return;
    }
    TakeModifiers(buttons, shift);
    PointerMove(buttons, x, y, false);
}

void c_PicList::Area_MouseUp(int buttons, int shift, double x, double y) {
    if (mPaint.HoldBack([=, this] { Area_MouseUp(buttons, shift, x, y); })) {
        return;
    }
    // Qt hands the release to the list wherever the pointer is, so a repetition or a drag
    // always ends here, also when the button is let go outside the area.
    if (mScroller.Holding()) {
        mScroller.Release();
        mPaint.Run([this] { PaintScroller(); }); // the pressed look goes
    }
    PointerMove(0, x, y, false);
}

void c_PicList::Area_DblClick() {
    if (mPaint.HoldBack([this] { Area_DblClick(); })) {
        return;
    }
    mNextPress = PressKind::OfDoubleClick;
    if (mModel.LineSelectedNum() == mHover.line && mModel.LineCount() > 0) {
        emit LineDoubleClicked();
    }
    if (mHeaders.selected == mHover.header && mHeaders.selected >= 1) {
        emit HeaderDoubleClicked();
    }
}

void c_PicList::Area_Resize() {
    if (!mDoRefresh || !Area() || mPaint.HoldBack([this] { Area_Resize(); })) {
        return;
    }
    if (mModel.ScrollerValue() > mModel.ScrollerMax()) {
        mModel.SetScrollerValue(int(mModel.ScrollerMax()));
        mPaint.Run([this] { PaintRows(); });
    }
    Refresh();
    Refresh();
}

void c_PicList::TakeModifiers(int buttons, int shift) {
    // A key pressed while another window had the keyboard (a dialog just closed) never reached
    // this one; the pointer event says what is held as the selection changes.
    if (mKeyboard && buttons != 0) {
        ShiftDown = (shift & 1) != 0;
        CtrlDown = (shift & 2) != 0;
    }
}

bool c_PicList::eventFilter(QObject* watched, QEvent* event) {
    if (mMouse.IsArea(watched) && event->type() == QEvent::Wheel) {
        const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (int i = 0; turn != 0 && i < kWheelLines; ++i) {
            ScrollBy(turn > 0 ? -1 : 1);
        }
        return true;
    }
    if (watched == mFilteredWindow && event->type() == QEvent::WindowDeactivate) {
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
    mScroller.SetPointerY(y);
    if (mScroller.HoldingThumb()) {
        // A drag follows the pointer wherever it goes, until the button is let go.
        if (buttons == 0) {
            mScroller.Release();
        } else {
            DragThumb();
            return;
        }
    }
    if (buttons == 0 && mScroller.HoldingArrow()) {
        mScroller.Release(); // a move without a button held: the release went astray
    }
    if (mMouse.Follow(x, y)) {
        LeaveArea();
        return;
    }
    mHover.away = false;
    const Columns& columns = mHeaders.columns;
    if (mScroller.InUse() > 0 && x >= columns.lefts.back() + columns.widths.back()) {
        PointerOverScroller(buttons, y);
    } else if (y <= columns.headerBottom) {
        PointerOverHeaders(buttons, x, y, pressed);
    } else {
        PointerOverRows(buttons, y);
    }
}

void c_PicList::LeaveArea() {
    if (mHover.away) {
        return; // the hovered looks are gone already
    }
    mHover.away = true;
    mScroller.SetHoveredPart(0);
    mHover.line = -1;
    mHover.header = 0;
    mSubHeader.End();
    mPaint.Run([this] {
        LayoutHeaders();
        PaintScroller();
        PaintRows();
    });
    mHover.shownLine = -1;
    mHover.shownHeader = 0;
}

void c_PicList::LeaveRows() {
    // Off the rows no line is under the pointer: a double click on a header is not one on the
    // line last hovered.
    mHover.line = -1;
    if (mHover.shownLine < 0) {
        return;
    }
    const int previous = std::exchange(mHover.shownLine, -1);
    mPaint.Run([&] {
        UseFont(ListFont());
        PaintRow(previous, previous == mModel.LineSelectedNum() ? SelectedLook : NormalLook);
    });
}

void c_PicList::PointerOverScroller(int buttons, double y) {
    LeaveRows();
    const auto part = PartAt(y, mScroller.TileSize(), mScroller.ThumbBox(), AreaHeight());
    if (buttons == 0) {
        if (part == mScroller.HoveredPart() && !mScroller.Holding()) {
            return; // nothing to redraw
        }
        mScroller.SetHoveredPart(part);
        mScroller.Release();
        mPaint.Run([this] { PaintScroller(); });
        return;
    }
    mScroller.SetHoveredPart(0);
    switch (part) {
    case TrackPart: {
        mScroller.Release();
        const double scale = TrackScale(AreaHeight(), mScroller.TileSize(), mModel.ScrollerMax());
        mModel.SetScrollerValue(
            TrackJump(y, mHeaders.columns.headerBottom, scale, mModel.ScrollerMax()));
        mPaint.Run([this] {
            PaintScroller();
            PaintRows();
        });
        break;
    }
    case UpArrow:
    case DownArrow:
        mScroller.HoldArrow(part);
        break;
    case ThumbPart:
        mScroller.HoldThumb();
        mPaint.Run([this] { PaintScroller(); }); // pressed
        DragThumb();
        break;
    }
}

void c_PicList::Scroller_ArrowStep(int lines) {
    if (!Area()) {
        mScroller.Release();
        return;
    }
    if (mPaint.Busy()) {
        return; // a tick inside the list's own painting waits for the next one
    }
    mModel.SetScrollerValue(mModel.ScrollerValue() + lines);
    mPaint.Run([this] {
        PaintScroller();
        PaintRows();
    });
}

void c_PicList::DragThumb() {
    const double scale = TrackScale(AreaHeight(), mScroller.TileSize(), mModel.ScrollerMax());
    const std::optional<int> value =
        ThumbDrag(mScroller.PointerY(), mScroller.TileSize(), mScroller.ThumbBox().height, scale,
                  mModel.ScrollerValue(), mModel.ScrollerMax());
    if (!value || *value == mModel.ScrollerValue()) {
        return;
    }
    mModel.SetScrollerValue(*value);
    mPaint.Run([this] {
        PaintThumb();
        PaintRows();
    });
}

void c_PicList::PointerOverHeaders(int buttons, double x, double y, bool pressed) {
    LeaveRows();
    const int column = ColumnAt(x, mHeaders.columns.lefts);
    const double bottom = mHeaders.columns.headerBottom;
    const double subHeight = mSubHeader.Height();
    if (y >= bottom - subHeight) {
        if (buttons != 0 && subHeight > 0 && column < mSubHeader.Cells().size()) {
            emit SubHeaderClicked(column, mSubHeader.Cells()[column],
                                  mHeaders.columns.lefts[column] + 4, bottom - subHeight + 2,
                                  mHeaders.columns.widths[column] - 4);
            mSubHeader.Begin(column);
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
        const bool moved = header != mHeaders.selected;
        mHeaders.selected = header;
        // A press sorts once; holding the button, only a move onto another header counts.
        if (pressed || moved) {
            emit HeaderSelClicked();
        }
    }
    mHover.header = column + 1;
    if (mHeaders.selected != mHeaders.announced || mHover.header != mHover.shownHeader) {
        PaintHeaders();
    }
}

void c_PicList::PointerOverRows(int buttons, double y) {
    if (mScroller.HoveredPart() > 0) {
        mScroller.SetHoveredPart(0);
        mPaint.Run([this] { PaintScroller(); });
    }
    if (mHover.header > 0) {
        mHover.header = 0;
        PaintHeaders();
    }
    const int line = LineAt(y, mHeaders.columns.headerBottom, mRowHeight, mModel.ScrollerValue(),
                            mModel.VisibleRows());
    if (line >= mModel.LineCount() || line < 0) {
        return;
    }
    if (buttons == 0) {
        mHover.line = line;
        if (line == mHover.shownLine) {
            return;
        }
        const int previous = std::exchange(mHover.shownLine, line);
        mPaint.Run([&] {
            UseFont(ListFont());
            PaintRow(previous, NormalLook);
            PaintRow(line, HoveredLook);
            PaintRow(mModel.LineSelectedNum(), SelectedLook); // the selected look wins
        });
        return;
    }
    mModel.SetLineSelectedNum(line);
    if (mModel.LineSelectedNum() != mLastNotifiedLine) {
        const int previous = mLastNotifiedLine;
        mPaint.Run([&] {
            UseFont(ListFont());
            PaintRow(previous, NormalLook);
            PaintRow(mModel.LineSelectedNum(), SelectedLook); // raises LineSelChanged
        });
    }
    if (buttons == host::RightButton) {
        emit LineRightClicked();
    }
}

void c_PicList::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!mKeyboard || mPaint.HoldBack([=, this] { Form_KeyDown(key, modifiers); })) {
        return;
    }
    if (mSubHeader.Editing()) {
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
    if (!mKeyboard || !mSubHeader.Editing() ||
        mPaint.HoldBack([=, this] { Form_KeyPress(character); })) {
        return;
    }
    EditKey(character.unicode());
}

void c_PicList::KeyArrow(bool up) {
    if (!Area()) {
        return;
    }
    const int selected = mModel.LineSelectedNum();
    const int visible = mModel.VisibleRows();
    if (up) {
        if (selected == mModel.ScrollerValue() - 1) {
            mModel.SetScrollerValue(mModel.ScrollerValue() - 1);
        }
        mModel.SetLineSelectedNum(selected - 1);
    } else {
        if (selected == mModel.ScrollerValue() + visible - 1) {
            mModel.SetScrollerValue(mModel.ScrollerValue() + 1);
        }
        mModel.SetLineSelectedNum(std::min(selected + 1, mModel.ScrollerValue() + visible - 1));
    }
    mPaint.Run([this] {
        PaintRows();
        PaintThumb();
    });
    host::DoEvents();
}

void c_PicList::EditKey(int character) {
    if (!Area() || !mSubHeader.HasEditedCell()) {
        return;
    }
    if (mSubHeader.Type(character) == SubHeaderEditor::KeyOutcome::Ended) {
        LayoutHeaders();
        Area()->ShowImage();
        return;
    }
    const int column = mSubHeader.Column();
    const double left = mHeaders.columns.lefts[column];
    const double width = mHeaders.columns.widths[column];
    mPaint.Run([&] {
        UseFont(mSubHeader.Font());
        mSubHeader.FitEditedCell(QFontMetrics(Area()->font()), width - 4);
        DrawEditedCell(*Area(), mSubHeader.EditedCellShown(), left, width,
                       mHeaders.columns.headerBottom, mSubHeader.Height(), mSubHeader.TextColor(),
                       mSubHeader.FillColor(), mColors);
    });
    Area()->ShowImage();
}
