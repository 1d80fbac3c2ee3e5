#include "UiFixture.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/ScreenFrame.h"
#include "ui/Surface.h"

#include <QSignalSpy>
#include <QtTest>

using fixture::pixelOf;
using ui::RGB;

namespace {

// The sizes of the program's own close and minimise pictures, one look each.
constexpr int kCloseWidth = 46;
constexpr int kCloseHeight = 52;
constexpr int kMinWidth = 40;
constexpr int kMinHeight = 42;
const QList<ui::Color> kCloseLooks = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
const QList<ui::Color> kMinLooks = {RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};
// A point on the opaque left half of either picture, and one on its transparent right half.
const QPoint kOpaque(5, 5);
const QPoint kTransparent(30, 5);

ui::Color backgroundColor(int x, int y) {
    return RGB(x % 256, y % 256, 77);
}

QImage backgroundPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, ui::ToQRgb(backgroundColor(x, y)));
        }
    }
    return picture;
}

void click(host::PictureArea* area, QPoint at) {
    QTest::mouseMove(area, at);
    QTest::mouseClick(area, Qt::LeftButton, {}, at);
}

} // namespace

class ScreenFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsSitInTheTopRightCorner_data();
    void buttonsSitInTheTopRightCorner();
    void pointerOverAButtonShowsItsHoverLook();
    void closeButtonAndWindowManagerRaiseCloseClicked();
    void minimiseMinimisesWithoutClosing();
    void backgroundIsCopiedOrLoaded();

private:
    void makeWindow(int width, int height, bool withMinimise);

    std::unique_ptr<fixture::ProgramFolder> m_folder;
    std::unique_ptr<host::Form> mWindow;
    host::PictureArea* m_close = nullptr;
    host::PictureArea* m_min = nullptr;
    std::unique_ptr<ui::ScreenFrame> mFrame;
};

void ScreenFrameTest::init() {
    m_folder = std::make_unique<fixture::ProgramFolder>();
    QVERIFY(m_folder->saveBitmap(QStringLiteral("Images/X.bmp"),
                                 fixture::threeLooks(kCloseWidth, kCloseHeight, kCloseLooks)));
    QVERIFY(m_folder->saveBitmap(QStringLiteral("Images/bMin.bmp"),
                                 fixture::threeLooks(kMinWidth, kMinHeight, kMinLooks)));
    QVERIFY(m_folder->saveBitmap(QStringLiteral("Images/Back.bmp"), backgroundPicture(800, 600)));
    QCursor::setPos(QPoint(10, 590)); // away from every button
}

void ScreenFrameTest::cleanup() {
    mFrame.reset();
    mWindow.reset();
    m_folder.reset();
}

void ScreenFrameTest::makeWindow(int width, int height, bool withMinimise) {
    mWindow = std::make_unique<host::Form>();
    mWindow->SetClientSize(width, height);
    m_close = new host::PictureArea(mWindow.get());
    m_min = new host::PictureArea(mWindow.get());
    mFrame = std::make_unique<ui::ScreenFrame>();
    mFrame->Create(*mWindow, *m_close, withMinimise ? m_min : nullptr);
    mFrame->LoadBackground(QStringLiteral("Images\\Back.bmp"));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    mFrame->Refresh();
}

void ScreenFrameTest::buttonsSitInTheTopRightCorner_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("withMinimise");
    QTest::newRow("a screen") << 800 << 600 << true;
    QTest::newRow("the small player, close only") << 300 << 80 << false;
}

void ScreenFrameTest::buttonsSitInTheTopRightCorner() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, withMinimise);
    makeWindow(width, height, withMinimise);

    QCOMPARE(m_close->geometry(), QRect(width - kCloseWidth, 0, kCloseWidth, kCloseHeight));
    QCOMPARE(pixelOf(*m_close, kOpaque.x(), kOpaque.y()), kCloseLooks[0]);
    // Through the picture's black the window's background shows.
    QCOMPARE(pixelOf(*m_close, kTransparent.x(), kTransparent.y()),
             backgroundColor(width - kCloseWidth + kTransparent.x(), kTransparent.y()));
    if (withMinimise) {
        QCOMPARE(m_min->geometry(),
                 QRect(width - kCloseWidth - 6 - kMinWidth, 10, kMinWidth, kMinHeight));
        QCOMPARE(pixelOf(*m_min, kOpaque.x(), kOpaque.y()), kMinLooks[0]);
        QCOMPARE(pixelOf(*m_min, kTransparent.x(), kTransparent.y()),
                 backgroundColor(m_min->x() + kTransparent.x(), 10 + kTransparent.y()));
    } else {
        // An area the frame was not given stays as it was: no picture, not moved.
        QCOMPARE(m_min->pos(), QPoint(0, 0));
        QVERIFY(m_min->Image().isNull() || m_min->Image().size() != QSize(kMinWidth, kMinHeight));
    }
}

void ScreenFrameTest::pointerOverAButtonShowsItsHoverLook() {
    makeWindow(800, 600, true);
    QTest::mouseMove(m_close, kOpaque);
    QCOMPARE(pixelOf(*m_close, kOpaque.x(), kOpaque.y()), kCloseLooks[1]);
    QTest::mouseMove(m_min, kOpaque);
    QCOMPARE(pixelOf(*m_min, kOpaque.x(), kOpaque.y()), kMinLooks[1]);
    QCOMPARE(pixelOf(*m_close, kOpaque.x(), kOpaque.y()), kCloseLooks[0]);
    // A repaint keeps the look shown.
    mFrame->Refresh();
    QCOMPARE(pixelOf(*m_min, kOpaque.x(), kOpaque.y()), kMinLooks[1]);
}

void ScreenFrameTest::closeButtonAndWindowManagerRaiseCloseClicked() {
    makeWindow(800, 600, true);
    QSignalSpy closed(mFrame.get(), &ui::ScreenFrame::CloseClicked);
    click(m_close, kTransparent); // beside the picture's shape: nothing
    QCOMPARE(closed.count(), 0);
    click(m_close, kOpaque);
    QCOMPARE(closed.count(), 1);
    mWindow->close(); // what Alt+F4 sends
    QCOMPARE(closed.count(), 2);
    // What close means is the screen's: the frame neither hides nor minimises the window.
    QVERIFY(mWindow->isVisible());
    QVERIFY(!mWindow->isMinimized());
}

void ScreenFrameTest::minimiseMinimisesWithoutClosing() {
    makeWindow(800, 600, true);
    QSignalSpy closed(mFrame.get(), &ui::ScreenFrame::CloseClicked);
    click(m_min, kOpaque);
    QVERIFY(mWindow->isMinimized());
    QVERIFY(mWindow->isVisible());
    QCOMPARE(closed.count(), 0);
}

void ScreenFrameTest::backgroundIsCopiedOrLoaded() {
    makeWindow(800, 600, true);
    QCOMPARE(pixelOf(*mWindow, 400, 300), backgroundColor(400, 300));

    // A shared background, larger than the window, is copied from its top-left corner.
    QImage larger(900, 700, QImage::Format_RGB32);
    larger.fill(QColor(10, 20, 30));
    larger.setPixel(799, 599, qRgb(1, 2, 3));
    QVERIFY(m_folder->saveBitmap(QStringLiteral("Images/Shared.bmp"), larger));
    c_Surface shared;
    shared.CreateSurface(mWindow->HDC(), 900, 700, QStringLiteral("Images\\Shared.bmp"));
    mFrame->CopyBackground(shared);
    QCOMPARE(pixelOf(*mWindow, 0, 0), RGB(10, 20, 30));
    QCOMPARE(pixelOf(*mWindow, 799, 599), RGB(1, 2, 3));
    QCOMPARE(mWindow->Image().size(), QSize(800, 600));
}

QTEST_MAIN(ScreenFrameTest)
#include "test_screenframe.moc"
