#include "UiFixture.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/PicButton.h"
#include "ui/SurfButton.h"
#include "ui/Surface.h"

#include <QSignalSpy>
#include <QtTest>

using fixture::pixelOf;
using ui::RGB;

namespace {

constexpr int PillWidth = 160;
constexpr int PillHeight = 44;
const QList<ui::Color> PillColors = {RGB(230, 170, 30), RGB(255, 230, 90), RGB(200, 90, 20)};

// A rounded button bitmap of three looks, pure black around the shape.
QImage pillBitmap() {
    QImage picture(PillWidth, 3 * PillHeight, QImage::Format_RGB32);
    // Black marks what is to be transparent. The painter draws without antialiasing, so the rim
    // has no blended near-black pixels, which would count as part of the shape.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (int look = 0; look < 3; ++look) {
        // The looks lie below one another, 44 pixels apart, so the three shapes start at y = 2, 46
        // and 90.
        const QRect shape(2, look * PillHeight + 2, PillWidth - 4, PillHeight - 4);
        painter.setPen(QPen(QColor::fromRgb(ui::ToQRgb(RGB(255, 250, 220))), 3));
        painter.setBrush(QColor::fromRgb(ui::ToQRgb(PillColors[look])));
        painter.drawRoundedRect(shape, 18, 18);
    }
    return picture;
}

// The program's background picture when the build made one, else a generated gradient.
void provideBackground(const fixture::ProgramFolder& folder) {
    const QString built = QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR "/Images/Back.bmp");
    if (QFile::exists(built)) {
        QFile::copy(built, folder.path() + QStringLiteral("/Images/Back.bmp"));
        return;
    }
    host::OffscreenCanvas canvas(800, 600);
    ApiDraw::BeginDraw(canvas.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, ui::kBlack, ApiDraw::Opaque);
    ApiDraw::FillDiagonalGradient(0, 0, 800, 600, RGB(20, 30, 90), RGB(90, 10, 60));
    ApiDraw::EndDraw();
    QVERIFY(folder.saveBitmap(QStringLiteral("Images/Back.bmp"), canvas.Image()));
}

QString shotFolder(const fixture::ProgramFolder& folder) {
    const QString fromEnvironment = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR");
    // isEmpty() covers a variable set to nothing as well as one that is not set.
    return fromEnvironment.isEmpty() ? folder.path() : fromEnvironment;
}

} // namespace

class ShowcaseTest : public QObject {
    Q_OBJECT

private slots:
    void screenWithBothButtons();
};

void ShowcaseTest::screenWithBothButtons() {
    QCursor::setPos(QPoint(790, 590));
    fixture::ProgramFolder folder;
    provideBackground(folder);
    QVERIFY(folder.saveBitmap(QStringLiteral("Images/BPill.bmp"), pillBitmap()));

    host::Form window;
    window.SetClientSize(800, 600);
    window.SetFormFont(QStringLiteral("Times New Roman"), 24, true);
    auto* pPlay = new host::PictureArea(&window);
    pPlay->move(120, 300);
    pPlay->SetAreaFont(QStringLiteral("Arial"), 18);
    auto* pChoice = new host::PictureArea(&window);
    pChoice->setGeometry(400, 297, 280, 50);
    pChoice->SetAreaFont(QStringLiteral("Times New Roman"), 14.25);

    // The screen is built while the window is hidden, as every screen does.
    c_Surface background;
    QVERIFY(background.CreateSurface(window.HDC(), 800, 600, QStringLiteral("Images\\Back.bmp")));
    ApiDraw::BitBlt(window.HDC(), 0, 0, 800, 600, background.HDC(0), 0, 0, ApiDraw::SRCCOPY);
    ApiDraw::BeginDraw(window.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, ui::kBlack, ApiDraw::Opaque);
    ApiDraw::DrawBevelBox(RGB(200, 200, 255), RGB(20, 20, 60), RGB(40, 40, 110), 80, 200, 720, 420);
    const QString title = QStringLiteral("Quizotune drawing kit");
    ApiDraw::DrawShadowText(title, RGB(140, 140, 230), ui::kBlack,
                            400 - window.TextWidth(title) / 2, 120, 3);
    ApiDraw::EndDraw();

    auto bPlay = std::make_unique<c_SurfButton>();
    bPlay->Create(*pPlay, QStringLiteral("\\Images\\bpill.BMP"), QStringLiteral("Play"));
    auto bChoice = std::make_unique<c_PicButton>();
    bChoice->Create(*pChoice, QStringLiteral("Normal Play"));
    bChoice->SetColors(c_PicButton::Blue, true);
    QSignalSpy playClicks(bPlay.get(), &c_SurfButton::Clicked);
    QSignalSpy choiceClicks(bChoice.get(), &c_PicButton::Clicked);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bPlay->Refresh(c_SurfButton::Repaint);

    // The surface button: its shape over the window's picture, three looks, one click.
    const QPoint shape(14, PillHeight / 2);
    const QPoint corner(0, 0);
    QCOMPARE(pixelOf(*pPlay, corner.x(), corner.y()), pixelOf(window, 120, 300));
    QCOMPARE(pixelOf(*pPlay, shape.x(), shape.y()), PillColors[0]);
    QTest::mouseMove(pPlay, shape);
    QCOMPARE(pixelOf(*pPlay, shape.x(), shape.y()), PillColors[1]);
    QTest::mousePress(pPlay, Qt::LeftButton, {}, shape);
    QCOMPARE(pixelOf(*pPlay, shape.x(), shape.y()), PillColors[2]);
    QTest::mouseRelease(pPlay, Qt::LeftButton, {}, shape);
    QCOMPARE(pixelOf(*pPlay, shape.x(), shape.y()), PillColors[0]);
    QCOMPARE(playClicks.count(), 1);

    // The drawn button: rounded over the window's picture, lighter hovered, darker pressed;
    // one click.
    QCOMPARE(pixelOf(*pChoice, 0, 0), pixelOf(window, 400, 297));
    const QPoint face(10, 25);
    auto lightness = [&] { return QColor::fromRgb(pChoice->Image().pixel(face)).lightness(); };
    const int normal = lightness();
    QVERIFY(ui::BlueOf(pixelOf(*pChoice, face.x(), face.y())) > 150);
    QTest::mouseMove(pChoice, QPoint(140, 25));
    QVERIFY(lightness() > normal + 10);
    QTest::mousePress(pChoice, Qt::LeftButton, {}, QPoint(140, 25));
    QVERIFY(lightness() < normal - 10);
    QTest::mouseRelease(pChoice, Qt::LeftButton, {}, QPoint(140, 25));
    QCOMPARE(lightness(), normal);
    QCOMPARE(choiceClicks.count(), 1);
    QCOMPARE(playClicks.count(), 1);

    // On screen the window shows what the images hold; save it to look at.
    QTest::mouseMove(pPlay, shape);
    const QImage shot = window.grab().toImage();
    QCOMPARE(QColor(shot.pixel(120 + shape.x(), 300 + shape.y())).rgb(), ui::ToQRgb(PillColors[1]));
    const QString path = shotFolder(folder) + QStringLiteral("/showcase.png");
    QVERIFY2(shot.save(path), qPrintable(path));
    qInfo("showcase saved to %s", qPrintable(path));
}

QTEST_MAIN(ShowcaseTest)
#include "test_showcase.moc"
