#pragma once

#include "ui/PicListColors.h"
#include "ui/PicListLayout.h"
#include "ui/PicListModel.h"
#include "ui/PicListScroller.h"

#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace host {
class Form;
class PictureArea;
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
    void AddItem(const QString& text, const QString& key) { m_model.AddItem(text, key); }
    void ClearLines() { m_model.ClearLines(); }
    int LineCount() const { return m_model.LineCount(); }
    QString LineText(int index) const { return m_model.LineText(index); }
    void SetLineText(int index, const QString& text) { m_model.SetLineText(index, text); }
    QString LineKey(int index) const { return m_model.LineKey(index); }
    void SetLineKey(int index, const QString& key) { m_model.SetLineKey(index, key); }
    QString LineTextByKey(const QString& key) const { return m_model.LineTextByKey(key); }
    int LineSelectedNum() const { return m_model.LineSelectedNum(); }
    void SetLineSelectedNum(int index) { m_model.SetLineSelectedNum(index); }
    QString LineSelectedText() { return m_model.LineSelectedText(); }
    void SetLineSelectedText(const QString& record) { m_model.SetLineSelectedText(record); }
    QString LineSelectedKey() { return m_model.LineSelectedKey(); }
    void RemoveItemByNum(int index) { m_model.RemoveItemByNum(index); }
    // Removes every line with the key, then repaints.
    void RemoveItemByKey(const QString& key);

    // Sorts by the selected header's column (ui::piclist::SortMode, 0 to 3) and keeps the selected
    // line selected, scrolled to about the middle of the view. Nothing without a selected header.
    void SortByHeader(int mode);
    // The caption of the selected header, "" when none is selected.
    QString HeaderSelectedText() const;
    // 1-based number of the selected header, 0 for none.
    int HeaderSelectedNum() const { return m_selectedHeader; }

    int ScrollerValue() const { return m_model.ScrollerValue(); }
    // The rows the last paint showed: lines ScrollerValue - 1 to ScrollerValue - 1 + VisibleRows.
    int VisibleRows() const { return m_model.VisibleRows(); }
    void SetScrollerValue(int value) { m_model.SetScrollerValue(value); }
    int ScrollerMax() const;
    void ScrollUp();
    void ScrollDown();
    double ScrollerWidth() const { return m_scrollerWidth; }
    void SetScrollerWidth(double width);

    double HeaderFontSize() const { return m_headerFontSize; }
    void SetHeaderFontSize(double points);
    double ListFontSize() const { return m_listFontSize; }
    void SetListFontSize(double points);
    void SetListGridColor(ui::Color color) { m_colors[ui::piclist::Grid] = color; }
    // Replaces the whole colour table (ui::piclist::ColorRole), then repaints.
    void SetColors(const ui::piclist::ColorTable& colors);
    const ui::piclist::ColorTable& Colors() const { return m_colors; }

    // While false, Refresh and resizing draw nothing.
    bool DoRefresh() const { return m_doRefresh; }
    void SetDoRefresh(bool on) { m_doRefresh = on; }
    // Lays out and repaints everything, shows it, and lets pending events run. Asked for while
    // the list is painting (from one of its own events), it happens once that painting is done.
    void Refresh();
    // Holds back, and lets through, the screen update of the list's area.
    void LockRefresh();
    void UnLockRefresh();

    // The sub-header row: cells joined by "\", their font, text colour and fill.
    void AddSubHeaderText(const QString& texts, const QString& fontName, double fontSize,
                          ui::Color textColor, ui::Color fillColor);
    QString SubHeaderText() const { return m_subText; }

    // True while Shift or Ctrl is held, as the window's keys and the pointer report it.
    bool ShiftDown = false;
    bool CtrlDown = false;

signals:
    // Print one cell of line LineNum: its text, the area (its font is the list font), the
    // column's width, and the point to print at (column left + 2, line top). The text colour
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
    enum RowLook : int { NormalLook = 0, HoveredLook = 1, SelectedLook = 2 };

    // Painting (PicListPaint.cpp).
    void LayoutHeaders();
    void PaintHeaders();
    void PaintRows();
    void PaintRow(int line, RowLook look);
    void PaintScroller();
    void PaintThumb();
    void paintHeaderCells();
    void paintSubHeaderCells();
    void announceHeaderSelection();
    void paintTrackAndThumb(double left);
    double scrollerLeft() const;
    int tileLook(int part) const;
    void useFont(const QFont& font);
    QFont headerFont() const;
    QFont listFont() const;
    QFont subHeaderFont() const;
    int textWidth(const QString& text) const;
    int textHeight() const;
    double areaWidth() const;
    double areaHeight() const;

    // Nested painting: what is asked for during painting waits until it is done.
    template <typename Paint> void painting(Paint&& paint) {
        ++m_paintDepth;
        paint();
        endPainting();
    }
    void endPainting();
    bool deferIfPainting();
    bool deferInput(std::function<void()> input);

    // Pointer and keys (PicListInput.cpp).
    void onMouseDown(int buttons, int shift, double x, double y);
    void onMouseMove(int buttons, int shift, double x, double y);
    void onMouseUp(int buttons, int shift, double x, double y);
    void takeModifiers(int buttons, int shift);
    void onDoubleClick();
    void onResized();
    void onKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void onKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void onKeyPressed(QChar character);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pointerMove(int buttons, double x, double y, bool pressed);
    void pointerOverScroller(int buttons, double y);
    void pointerOverHeaders(int buttons, double x, double y, bool pressed);
    void pointerOverRows(int buttons, double y);
    void leaveArea();
    void leaveRows();
    void startArrow(int part);
    void arrowStep();
    void dragThumb();
    void stopScrolling();
    void keyArrow(bool up);
    void editKey(int character);

    QPointer<host::PictureArea> m_area;
    QPointer<host::Form> m_window;
    // The same two, only to tell whose event the filter sees: they are compared, never used,
    // since the filter also sees the events a widget sends while it is being destroyed.
    const QObject* m_filteredArea = nullptr;
    const QObject* m_filteredWindow = nullptr;
    QList<QMetaObject::Connection> m_connections;
    PicListScroller m_scroller;
    PicListModel m_model;

    // Headers and columns.
    QString m_headerText;
    QStringList m_captions;
    ui::piclist::Columns m_columns;
    int m_layoutMode = ui::piclist::ShareSpare;
    bool m_keyboard = false;
    int m_selectedHeader = 0; // 1-based; 0 = none
    int m_previousSelectedHeader = 0;
    int m_hoveredHeader = 0;
    int m_previousHoveredHeader = 0;

    // Lines and looks.
    int m_lastNotifiedLine = 0;
    int m_hoveredLine = -1; // -1 = none
    int m_previousHoveredLine = -1;
    double m_rowHeight = 1;
    ui::piclist::ColorTable m_colors = ui::piclist::DefaultColors();
    double m_headerFontSize = 14;
    double m_listFontSize = 10;
    bool m_doRefresh = true;

    // Scroller.
    double m_scrollerWidth = 0;
    double m_scrollerInUse = 0;
    ui::piclist::Thumb m_thumb;
    int m_hoveredPart = 0;
    int m_scrollMode = 0;
    double m_lastPointerY = 0;
    QTimer m_arrowTimer;
    bool m_away = true;
    bool m_skipPress = false;

    // Sub-header.
    QString m_subText;
    QStringList m_subCells;
    QString m_subFontName;
    double m_subFontSize = 0;
    ui::Color m_subTextColor = 0;
    ui::Color m_subFillColor = 0;
    double m_subHeight = 0;
    bool m_editing = false;
    int m_editColumn = 0;
    bool m_changed = false;

    int m_paintDepth = 0;
    bool m_refreshPending = false;
    bool m_flushing = false;
    std::vector<std::function<void()>> m_deferredInput;
};
