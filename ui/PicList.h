#pragma once

#include "ui/MouseBinding.h"
#include "ui/PicListColors.h"
#include "ui/PicListDraw.h"
#include "ui/PicListHeaderRow.h"
#include "ui/PicListHover.h"
#include "ui/PicListModel.h"
#include "ui/PicListPaintGuard.h"
#include "ui/PicListScrollerControl.h"
#include "ui/PicListSubHeader.h"

#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <utility>

namespace host {
class Form;
} // namespace host

// The program's own list view, drawn into one picture area: a row of column headers (with an
// optional sub-header row the user can type into), framed lines, and a scroller at the right
// edge while not all lines fit. The list does not print cell texts itself: for every cell it
// draws it raises LinePrint inside its open drawing context, and the owner prints the text
// with ApiDraw::SetDrawTextColor / PrintText.
class c_PicList : public QObject {
    Q_OBJECT

public:
    // Loads the scroller tiles ("Images\sBar.bmp"); a missing bitmap ends the program.
    explicit c_PicList(QObject* parent = nullptr);
    ~c_PicList() override;

    // Takes the area and its window (whose keys the list then sees first), sets the area up,
    // and lays out and paints the headers (captions joined by "\") and rows. Layout mode 0
    // shares the spare width among the columns, 1 gives it to the first; with the keyboard
    // flag the list answers Shift, Ctrl, Up and Down.
    void Create(host::PictureArea& area, const QString& headers, int layoutMode, bool keyboard);

    // Lines. A record is the cells and the key joined by "\"; AddItem, ClearLines,
    // RemoveItemByNum and the setters repaint nothing: the owner calls Refresh after a batch.
    void AddItem(const QString& text, const QString& key) { mModel.AddItem(text, key); }
    void ClearLines() { mModel.ClearLines(); }
    int LineCount() const { return mModel.LineCount(); }
    QString LineText(int index) const { return mModel.LineText(index); }
    void SetLineText(int index, const QString& text) { mModel.SetLineText(index, text); }
    QString LineKey(int index) const { return mModel.LineKey(index); }
    void SetLineKey(int index, const QString& key) { mModel.SetLineKey(index, key); }
    QString LineTextByKey(const QString& key) const { return mModel.LineTextByKey(key); }
    int LineSelectedNum() const { return mModel.LineSelectedNum(); }
    void SetLineSelectedNum(int index) { mModel.SetLineSelectedNum(index); }
    QString LineSelectedText() { return mModel.LineSelectedText(); }
    void SetLineSelectedText(const QString& record) { mModel.SetLineSelectedText(record); }
    QString LineSelectedKey() { return mModel.LineSelectedKey(); }
    void RemoveItemByNum(int index) { mModel.RemoveItemByNum(index); }
    // Removes every line with the key, then repaints.
    void RemoveItemByKey(const QString& key);

    // Sorts by the selected header's column (ui::piclist::SortMode, 0 to 3) and keeps the selected
    // line selected, scrolled to about the middle of the view. Nothing without a selected header.
    void SortByHeader(int mode);
    // The caption of the selected header, "" when none is selected.
    QString HeaderSelectedText() const;
    // 1-based number of the selected header, 0 for none.
    int HeaderSelectedNum() const { return mHeaders.selected; }

    int ScrollerValue() const { return mModel.ScrollerValue(); }
    // The rows the last paint showed: lines ScrollerValue - 1 to ScrollerValue - 1 + VisibleRows.
    int VisibleRows() const { return mModel.VisibleRows(); }
    void SetScrollerValue(int value) { mModel.SetScrollerValue(value); }
    int ScrollerMax() const;
    void ScrollUp();
    void ScrollDown();
    double ScrollerWidth() const { return mScroller.Width(); }
    void SetScrollerWidth(double width);

    double HeaderFontSize() const { return mHeaderFontSize; }
    void SetHeaderFontSize(double points);
    // The rows' font is Liberation Sans, 12 points (16 pixels) unless set.
    double ListFontSize() const { return mListFontSize; }
    void SetListFontSize(double points);
    void SetListGridColor(ui::Color color) { mColors[ui::piclist::Grid] = color; }
    // Replaces the whole colour table (ui::piclist::ColorRole), then repaints.
    void SetColors(const ui::piclist::ColorTable& colors);
    const ui::piclist::ColorTable& Colors() const { return mColors; }

    // While false, Refresh and resizing draw nothing.
    bool DoRefresh() const { return mDoRefresh; }
    void SetDoRefresh(bool on) { mDoRefresh = on; }
    // Lays out and repaints everything, shows it, and lets pending events run. Asked for while
    // the list is painting (from one of its own events), it happens once that painting is done.
    void Refresh();
    // Holds back, and lets through, the screen update of the list's area.
    void LockRefresh();
    void UnLockRefresh();

    // The sub-header row: cells joined by "\", their font, text colour and fill.
    void AddSubHeaderText(const QString& texts, const QString& fontName, double fontSize,
                          ui::Color textColor, ui::Color fillColor);
    QString SubHeaderText() const { return mSubHeader.Text(); }

    // True while Shift or Ctrl is held, as the window's keys and the pointer report it.
    bool ShiftDown = false;
    bool CtrlDown = false;

signals:
    // Print one cell of line LineNum: its text, the area (its font is the list font), the
    // column's width, and the point to print at (column left + 2, line top + the row's text
    // inset, ui::piclist::kRowTextInset). The text colour
    // of the line is set; the handler may change it.
    void LinePrint(const QString& text, host::PictureArea* pic, double width, double x, double y,
                   int lineNum);
    // The selected line changed; LineSelectedNum, ShiftDown and CtrlDown are current.
    void LineSelChanged();
    void HeaderSelChanged();
    // A header was pressed (and is now the selected one), or the pointer was dragged onto
    // another header with the button held.
    void HeaderSelClicked();
    void SubHeaderClicked(int index, const QString& text, double x, double y, double width);
    // Editing a sub-header cell ended after a change; Text is the whole sub-header.
    void SubHeaderChanged(int index, const QString& text);
    void LineRightClicked();
    void LineDoubleClicked();
    void HeaderDoubleClicked();

private:
    // A press that comes with a double click is the double click's, not a press of its own.
    enum class PressKind { Plain, OfDoubleClick };

    host::PictureArea* Area() const { return mMouse.Area(); }

    // Painting.
    void LayoutHeaders();
    void PaintHeaders();
    void PaintRows();
    void PaintRow(int line, ui::piclist::RowLook look);
    void PaintScroller();
    void PaintThumb();
    void PaintHeaderCells();
    void PaintSubHeaderCells();
    void AnnounceHeaderSelection();
    void PaintTrackAndThumb(double left);
    double ScrollerLeft() const;
    void UseFont(const QFont& font);
    QFont HeaderFont() const;
    QFont ListFont() const;
    int TextWidth(const QString& text) const;
    int TextHeight() const;
    double AreaWidth() const;
    double AreaHeight() const;
    // Paints unless the area is gone; asked for while the list paints, a refresh follows.
    template <typename Paint> bool Repaint(Paint&& paint) {
        return Area() != nullptr && mPaint.RunOrRefreshLater(std::forward<Paint>(paint));
    }
    void ScrollBy(int lines);

    // Pointer and keys (PicListInput.cpp).
    void Area_MouseDown(int buttons, int shift, double x, double y);
    void Area_MouseMove(int buttons, int shift, double x, double y);
    void Area_MouseUp(int buttons, int shift, double x, double y);
    void Area_DblClick();
    void Area_Resize();
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Form_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void Form_KeyPress(QChar character);
    void Scroller_ArrowStep(int lines);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void TakeModifiers(int buttons, int shift);
    void PointerMove(int buttons, double x, double y, bool pressed);
    void PointerOverScroller(int buttons, double y);
    void PointerOverHeaders(int buttons, double x, double y, bool pressed);
    void PointerOverRows(int buttons, double y);
    void LeaveArea();
    void LeaveRows();
    void DragThumb();
    void KeyArrow(bool up);
    void EditKey(int character);

    ui::MouseBinding mMouse;
    QPointer<host::Form> mWindow;
    // The window, only to tell its events in the filter; compared, never used (see IsArea).
    const QObject* mFilteredWindow = nullptr;
    QList<QMetaObject::Connection> mKeyConnections;
    bool mKeyboard = false;
    ui::piclist::Model mModel;
    ui::piclist::HeaderRow mHeaders;
    ui::piclist::SubHeaderEditor mSubHeader;
    ui::piclist::ScrollerControl mScroller;
    ui::piclist::Hover mHover;
    ui::piclist::PaintGuard mPaint;
    PressKind mNextPress = PressKind::Plain;
    int mLastNotifiedLine = 0;
    double mRowHeight = 1;
    ui::piclist::ColorTable mColors = ui::piclist::DefaultColors();
    double mHeaderFontSize = 14;
    double mListFontSize = 12;
    bool mDoRefresh = true;
};
