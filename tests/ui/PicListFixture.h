#pragma once

#include "UiFixture.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "host/Rounding.h"
#include "host/Units.h"
#include "ui/ApiDraw.h"
#include "ui/PicList.h"
#include "ui/PicListLayout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include <memory>

// What the list view tests share: a scroller bitmap drawn in code, a window with the list's
// picture area, and an owner that prints the cells and writes down the events.
namespace fixture {

// The colour of each scroller tile, distinct from every colour of the list's table.
constexpr ui::Color TileColor(int row, int look) {
    return ui::RGB(30 + 70 * look, 170 + 20 * row, 90 + 50 * row);
}

// Scroller tiles: three looks across, up arrow, thumb and down arrow down, S pixels square,
// each filled with its own colour.
inline QImage ScrollerTiles(int tile) {
    QImage picture(3 * tile, 3 * tile, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int row = 0; row < 3; ++row) {
        for (int look = 0; look < 3; ++look) {
            const QRect box(look * tile, row * tile, tile, tile);
            painter.fillRect(box, QColor::fromRgb(ui::ToQRgb(TileColor(row, look))));
        }
    }
    return picture;
}

// Prints every cell with the list's text colour, and writes down what the list raised.
struct ListOwner {
    struct Cell {
        QString text;
        double width;
        double x;
        double y;
        int line;
    };
    QList<Cell> cells;
    QStringList events;

    void attach(c_PicList& list) {
        QObject::connect(&list, &c_PicList::LinePrint,
                         [this](const QString& text, host::PictureArea* pic, double width, double x,
                                double y, int line) {
                             cells.append({text, width, x, y, line});
                             QString shown = text;
                             while (!shown.isEmpty() && pic->TextWidth(shown) > width) {
                                 shown.chop(1);
                             }
                             ApiDraw::PrintText(shown, x, y);
                         });
        const auto log = [this](const char* name) {
            return [this, name] { events << QString::fromLatin1(name); };
        };
        QObject::connect(&list, &c_PicList::LineSelChanged, log("LineSelChanged"));
        QObject::connect(&list, &c_PicList::HeaderSelChanged, log("HeaderSelChanged"));
        QObject::connect(&list, &c_PicList::HeaderSelClicked, log("HeaderSelClicked"));
        QObject::connect(&list, &c_PicList::LineRightClicked, log("LineRightClicked"));
        QObject::connect(&list, &c_PicList::LineDoubleClicked, log("LineDoubleClicked"));
        QObject::connect(&list, &c_PicList::HeaderDoubleClicked, log("HeaderDoubleClicked"));
        QObject::connect(&list, &c_PicList::SubHeaderClicked,
                         [this](int index, const QString& text, double, double, double) {
                             events
                                 << QStringLiteral("SubHeaderClicked %1 %2").arg(index).arg(text);
                         });
        QObject::connect(
            &list, &c_PicList::SubHeaderChanged, [this](int index, const QString& text) {
                events << QStringLiteral("SubHeaderChanged %1 %2").arg(index).arg(text);
            });
    }
    // The distinct lines printed since the last clear, in order.
    QList<int> printedLines() const {
        QList<int> lines;
        for (const Cell& cell : cells) {
            if (lines.isEmpty() || lines.last() != cell.line) {
                lines << cell.line;
            }
        }
        return lines;
    }
};

// The editor's captions: "Song Title" and "Artist" padded so that their columns come out wider.
inline const QString kEditorHeaders = QStringLiteral("File Name\\") + QString(15, ' ') +
                                      QStringLiteral("Song Title") + QString(15, ' ') +
                                      QStringLiteral("\\") + QString(10, ' ') +
                                      QStringLiteral("Artist") + QString(10, ' ');
inline const QString kThreeHeaders = QStringLiteral("Name\\Title\\Artist");

inline QFontMetrics headerMetrics() {
    return QFontMetrics(host::MakeFont(QStringLiteral("Arial"), 14));
}
inline int headerBottom() {
    return headerMetrics().height() + 6;
}
inline int rowHeight() {
    const int text = QFontMetrics(host::MakeFont(QStringLiteral("Liberation Sans"), 12)).height();
    return int(ui::piclist::RowHeight(text));
}
inline int visibleRows(int areaHeight) {
    return host::RoundToInt(double(areaHeight - headerBottom()) / rowHeight() - 1.9);
}
// Pixels of the rectangle within a small distance of the colour (text is smoothed).
inline int countNear(host::Canvas& canvas, const QRect& rect, ui::Color color) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const ui::Color pixel = fixture::pixelOf(canvas, x, y);
            const int distance = std::abs(ui::RedOf(pixel) - ui::RedOf(color)) +
                                 std::abs(ui::GreenOf(pixel) - ui::GreenOf(color)) +
                                 std::abs(ui::BlueOf(pixel) - ui::BlueOf(color));
            count += distance < 60 ? 1 : 0;
        }
    }
    return count;
}

// The middle of line `line` shown as row `row`, near the right end where no text lies.
inline QPointF rowPoint(int row, double x) {
    return QPointF(x, headerBottom() + row * rowHeight() + rowHeight() / 2.0);
}

// A window holding the list's picture area at (10, 10), shown off screen.
class ListScreen {
public:
    ListScreen(int width, int height, const QString& headers, int layoutMode = 1, int tile = 16) {
        m_folder.saveBitmap(QStringLiteral("Images/sBar.bmp"), ScrollerTiles(tile));
        form.SetClientSize(width + 20, height + 20);
        area = new host::PictureArea(&form);
        area->setGeometry(10, 10, width, height);
        form.show();
        form.activateWindow();
        exposed = QTest::qWaitForWindowExposed(&form);
        list = std::make_unique<c_PicList>();
        owner.attach(*list);
        list->Create(*area, headers, layoutMode, true);
    }

    void addLines(int count,
                  const QString& pattern = QStringLiteral("File %1\\Title %1\\Artist %1")) {
        for (int i = 0; i < count; ++i) {
            list->AddItem(pattern.arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("/music/%1.mp3").arg(i));
        }
    }

    ui::Color pixel(int x, int y) const { return pixelOf(*area, x, y); }

    // Pointer events as the area reports them, in area pixels.
    void press(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        m_buttons |= button;
        QTest::mousePress(area, button, {}, QPointF(x, y).toPoint());
    }
    void release(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        m_buttons &= ~Qt::MouseButtons(button);
        QTest::mouseRelease(area, button, {}, QPointF(x, y).toPoint());
    }
    // A move straight to the area, with the buttons still held (QTest moves the cursor for a
    // move without buttons, which sends nothing when it is there already).
    void move(double x, double y) {
        const QPointF at(x, y);
        QMouseEvent event(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, m_buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        press(x, y, button);
        release(x, y, button);
    }
    // Press, release, then the second press as the window system reports it, and its release.
    void doubleClick(double x, double y) {
        click(x, y);
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPointF(x, y).toPoint());
        release(x, y);
    }

    host::Form form;
    host::PictureArea* area = nullptr;
    bool exposed = false;
    std::unique_ptr<c_PicList> list;
    ListOwner owner;

private:
    ProgramFolder m_folder;
    Qt::MouseButtons m_buttons;
};

} // namespace fixture
