#include "UiFixture.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/PicButton.h"

#include <QSignalSpy>
#include <QtTest>

using fixture::countColor;
using fixture::pixelOf;
using ui::RGB;

namespace {

constexpr int SW = 100;
constexpr int SH = 40;
const QPoint Inside(50, 20);

bool near(ui::Color actual, ui::Color expected, int tolerance) {
    return std::abs(ui::RedOf(actual) - ui::RedOf(expected)) <= tolerance &&
           std::abs(ui::GreenOf(actual) - ui::GreenOf(expected)) <= tolerance &&
           std::abs(ui::BlueOf(actual) - ui::BlueOf(expected)) <= tolerance;
}

QString describe(ui::Color color) {
    return QStringLiteral("RGB(%1, %2, %3)")
        .arg(ui::RedOf(color))
        .arg(ui::GreenOf(color))
        .arg(ui::BlueOf(color));
}

} // namespace

class PicButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schemesGiveTheirColours_data();
    void schemesGiveTheirColours();
    void hoverComesOnlyFromNormalLook();
    void leavingWhilePressedGivesNoClick();
    void comingBackAndReleasingInsideClicks();
    void captionRepaintsAtOnceInNormalLook();
    void unknownSchemeKeepsColoursButRepaints();
    void schemeSetBeforeCreateIsUsed();
    void emptyCaptionStillPaintsButton();
    void buttonOnHiddenAreaShowsWithWindow();

private:
    // 0 normal, 1 hover, 2 pressed, read from the blue scheme's pixels.
    int look() const {
        if (pixelOf(*mArea, 1, 20) == ui::kBlack) {
            return 2;
        }
        return ui::RedOf(pixelOf(*mArea, 5, 5)) > 75 ? 1 : 0;
    }
    void hover(QPoint at) { QTest::mouseMove(mArea, at); }
    void press(QPoint at) { QTest::mousePress(mArea, Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(mArea, Qt::LeftButton, {}, at); }

    std::unique_ptr<host::Form> mWindow;
    host::PictureArea* mArea = nullptr;
    std::unique_ptr<c_PicButton> m_button;
};

void PicButtonTest::init() {
    // Each test starts with the pointer away from its window: a pointer already at a spot
    // gives no move event when a test moves it there.
    QCursor::setPos(QPoint(700, 500));
    mWindow = std::make_unique<host::Form>();
    mWindow->SetClientSize(300, 100);
    mArea = new host::PictureArea(mWindow.get());
    mArea->setGeometry(20, 30, SW, SH);
    mArea->setFont(fixture::crispFont(14));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    m_button = std::make_unique<c_PicButton>();
    m_button->Create(*mArea, QStringLiteral("Go"));
}

void PicButtonTest::cleanup() {
    m_button.reset();
    mWindow.reset();
}

void PicButtonTest::schemesGiveTheirColours_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("look");
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("end");
    QTest::addColumn<uint>("caption");
    QTest::addColumn<uint>("shadow");
    QTest::addColumn<uint>("light");
    QTest::addColumn<uint>("dark");
    QTest::newRow("blue normal") << 0 << 0 << RGB(0, 0, 250) << RGB(0, 0, 100) << RGB(220, 220, 255)
                                 << RGB(0, 0, 0) << RGB(200, 200, 255) << RGB(0, 0, 0);
    QTest::newRow("blue hover") << 0 << 1 << RGB(150, 0, 250) << RGB(50, 0, 100)
                                << RGB(255, 255, 255) << RGB(30, 30, 30) << RGB(200, 200, 255)
                                << RGB(0, 0, 0);
    QTest::newRow("blue pressed") << 0 << 2 << RGB(0, 0, 100) << RGB(0, 0, 250) << RGB(255, 0, 100)
                                  << RGB(0, 0, 0) << RGB(0, 0, 0) << RGB(200, 200, 255);
    QTest::newRow("green normal") << 1 << 0 << RGB(0, 200, 50) << RGB(0, 50, 20)
                                  << RGB(220, 255, 220) << RGB(0, 30, 10) << RGB(200, 255, 200)
                                  << RGB(0, 55, 0);
    QTest::newRow("green hover") << 1 << 1 << RGB(150, 200, 50) << RGB(0, 50, 20)
                                 << RGB(255, 200, 200) << RGB(0, 30, 10) << RGB(200, 255, 200)
                                 << RGB(0, 55, 0);
    QTest::newRow("green pressed") << 1 << 2 << RGB(0, 50, 20) << RGB(0, 200, 50) << RGB(255, 0, 0)
                                   << RGB(0, 0, 0) << RGB(0, 55, 0) << RGB(200, 255, 200);
    QTest::newRow("red normal") << 2 << 0 << RGB(200, 0, 0) << RGB(100, 0, 0) << RGB(255, 220, 220)
                                << RGB(0, 0, 0) << RGB(255, 220, 220) << RGB(0, 0, 50);
    QTest::newRow("red hover") << 2 << 1 << RGB(200, 0, 100) << RGB(100, 0, 50)
                               << RGB(255, 255, 255) << RGB(0, 0, 0) << RGB(255, 220, 220)
                               << RGB(0, 0, 50);
    QTest::newRow("red pressed") << 2 << 2 << RGB(100, 0, 0) << RGB(200, 0, 0) << RGB(0, 0, 0)
                                 << RGB(250, 220, 220) << RGB(0, 0, 50) << RGB(255, 220, 220);
}

void PicButtonTest::schemesGiveTheirColours() {
    QFETCH(int, scheme);
    QFETCH(int, look);
    QFETCH(uint, start);
    QFETCH(uint, end);
    QFETCH(uint, caption);
    QFETCH(uint, shadow);
    QFETCH(uint, light);
    QFETCH(uint, dark);
    m_button->SetColors(scheme, true);
    if (look >= 1) {
        hover(Inside);
    }
    if (look == 2) {
        press(Inside);
    }
    // Light along the left and top, dark along the right and bottom, four pixels wide.
    QCOMPARE(pixelOf(*mArea, 1, SH / 2), light);
    QCOMPARE(pixelOf(*mArea, SW / 2, 1), light);
    QCOMPARE(pixelOf(*mArea, SW - 2, SH / 2), dark);
    QCOMPARE(pixelOf(*mArea, SW / 2, SH - 2), dark);
    // The gradient from start at the top-left towards end at the bottom-right.
    QVERIFY2(near(pixelOf(*mArea, 5, 5), start, 12), qPrintable(describe(pixelOf(*mArea, 5, 5))));
    QVERIFY2(near(pixelOf(*mArea, SW - 7, SH - 7), end, 12),
             qPrintable(describe(pixelOf(*mArea, SW - 7, SH - 7))));
    // The caption over its shadow in the middle.
    const QRect middle(30, 8, 40, 26);
    QVERIFY(countColor(*mArea, middle, caption) > 5);
    QVERIFY(countColor(*mArea, middle, shadow) > 5);
    if (look == 2) {
        release(Inside);
    }
}

void PicButtonTest::hoverComesOnlyFromNormalLook() {
    QCOMPARE(look(), 0);
    hover(Inside);
    QCOMPARE(look(), 1);
    QVERIFY(mArea->HasCapture());
    press(Inside);
    QCOMPARE(look(), 2);
    QTest::mouseMove(mArea, Inside + QPoint(10, 5)); // held down, inside
    QCOMPARE(look(), 2);
    QSignalSpy clicks(m_button.get(), &c_PicButton::Clicked);
    release(Inside + QPoint(10, 5));
    QCOMPARE(look(), 0);
    QCOMPARE(clicks.count(), 1);
    hover(QPoint(SW + 20, 20));
    QVERIFY(!mArea->HasCapture());
    QCOMPARE(look(), 0);
}

void PicButtonTest::leavingWhilePressedGivesNoClick() {
    QSignalSpy clicks(m_button.get(), &c_PicButton::Clicked);
    hover(Inside);
    press(Inside);
    QTest::mouseMove(mArea, QPoint(SW + 5, 20));
    QCOMPARE(look(), 0);
    release(QPoint(SW + 5, 20));
    QCOMPARE(look(), 0);
    QCOMPARE(clicks.count(), 0);
}

void PicButtonTest::comingBackAndReleasingInsideClicks() {
    QSignalSpy clicks(m_button.get(), &c_PicButton::Clicked);
    hover(Inside);
    press(Inside);
    QTest::mouseMove(mArea, QPoint(-5, 20));
    QCOMPARE(look(), 0);
    QTest::mouseMove(mArea, Inside);
    QCOMPARE(look(), 1);
    release(Inside);
    QCOMPARE(look(), 0);
    QCOMPARE(clicks.count(), 1);
    m_button->Click();
    QCOMPARE(clicks.count(), 2);
}

void PicButtonTest::captionRepaintsAtOnceInNormalLook() {
    hover(Inside);
    QCOMPARE(look(), 1);
    const QImage before = mArea->Image().copy();
    m_button->SetCaption(QStringLiteral("Betting"));
    QCOMPARE(m_button->Caption(), QStringLiteral("Betting"));
    QCOMPARE(look(), 0);
    QVERIFY(mArea->Image() != before);
    QVERIFY(countColor(*mArea, mArea->rect(), RGB(220, 220, 255)) > 5);
}

void PicButtonTest::unknownSchemeKeepsColoursButRepaints() {
    m_button->SetColors(c_PicButton::Red, true);
    hover(Inside);
    m_button->SetColors(3, true);
    QCOMPARE(pixelOf(*mArea, 1, SH / 2), RGB(255, 220, 220));
    QVERIFY(near(pixelOf(*mArea, 5, 5), RGB(200, 0, 0), 12)); // red normal, not hover
}

void PicButtonTest::schemeSetBeforeCreateIsUsed() {
    auto* area = new host::PictureArea(mWindow.get());
    area->setGeometry(150, 30, SW, SH);
    area->show();
    area->Image().fill(Qt::white);
    c_PicButton button;
    button.SetColors(c_PicButton::Green, false);
    QCOMPARE(countColor(*area, area->rect(), ui::kWhite), SW * SH);
    button.Create(*area, QStringLiteral("Add"));
    QCOMPARE(pixelOf(*area, 1, SH / 2), RGB(200, 255, 200));
    QCOMPARE(pixelOf(*area, SW - 2, SH / 2), RGB(0, 55, 0));
}

void PicButtonTest::emptyCaptionStillPaintsButton() {
    m_button->SetCaption(QString());
    // Gradient everywhere inside the border, no caption colour.
    QCOMPARE(countColor(*mArea, mArea->rect(), RGB(220, 220, 255)), 0);
    for (int x = 5; x < SW - 5; x += 10) {
        QVERIFY(ui::BlueOf(pixelOf(*mArea, x, SH / 2)) >= 100);
        QCOMPARE(ui::RedOf(pixelOf(*mArea, x, SH / 2)), 0);
    }
}

void PicButtonTest::buttonOnHiddenAreaShowsWithWindow() {
    // A screen lays out and paints its buttons before it shows its window.
    host::Form window;
    window.SetClientSize(200, 100);
    auto* area = new host::PictureArea(&window);
    area->setGeometry(10, 10, SW, SH);
    c_PicButton button;
    button.Create(*area, QStringLiteral("Load"));
    button.SetColors(c_PicButton::Red, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(area->Image().size(), QSize(SW, SH));
    QCOMPARE(pixelOf(*area, 1, SH / 2), RGB(255, 220, 220));
    QCOMPARE(pixelOf(*area, SW - 2, SH / 2), RGB(0, 0, 50));
    QCOMPARE(window.grab().toImage().pixel(10 + 1, 10 + SH / 2), ui::ToQRgb(RGB(255, 220, 220)));
}

QTEST_MAIN(PicButtonTest)
#include "test_picbutton.moc"
