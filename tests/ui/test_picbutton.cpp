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
// On the face, left of the caption, halfway down.
const QPoint Probe(8, 18);
// What the window shows behind the button.
const ui::Color WindowColor = RGB(70, 90, 70);
// The caption's ink on the normal look.
const ui::Color Ink = RGB(246, 246, 255);

int brightness(ui::Color color) {
    return ui::RedOf(color) + ui::GreenOf(color) + ui::BlueOf(color);
}

// The colour family a pixel belongs to: its strongest channel, well clear of the others.
int family(ui::Color color) {
    const int r = ui::RedOf(color), g = ui::GreenOf(color), b = ui::BlueOf(color);
    if (b > r + 60 && b > g) {
        return c_PicButton::Blue;
    }
    if (g > r + 60 && g > b) {
        return c_PicButton::Green;
    }
    if (r > b + 60 && r > g) {
        return c_PicButton::Red;
    }
    return -1;
}

QString describe(ui::Color color) {
    return QStringLiteral("RGB(%1, %2, %3)")
        .arg(ui::RedOf(color))
        .arg(ui::GreenOf(color))
        .arg(ui::BlueOf(color));
}

// Pixels of the rectangle within Tolerance of the colour in every channel.
int countNear(host::Canvas& canvas, const QRect& rect, ui::Color color, int tolerance) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const ui::Color pixel = pixelOf(canvas, x, y);
            count += std::abs(ui::RedOf(pixel) - ui::RedOf(color)) <= tolerance &&
                             std::abs(ui::GreenOf(pixel) - ui::GreenOf(color)) <= tolerance &&
                             std::abs(ui::BlueOf(pixel) - ui::BlueOf(color)) <= tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}

// Pixels of the rectangle darker than the given brightness.
int countDarker(host::Canvas& canvas, const QRect& rect, int than) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += brightness(pixelOf(canvas, x, y)) < than ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class PicButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAreLitRoundedAndKeepTheirFamily_data();
    void looksAreLitRoundedAndKeepTheirFamily();
    void hoverComesOnlyFromNormalLook();
    void leavingWhilePressedGivesNoClick();
    void comingBackAndReleasingInsideClicks();
    void captionRepaintsAtOnceInNormalLook();
    void longCaptionShrinksBeforeItIsCut();
    void unknownSchemeKeepsColoursButRepaints();
    void schemeSetBeforeCreateIsUsed();
    void emptyCaptionStillPaintsButton();
    void buttonOnHiddenAreaShowsWithWindow();
    void movedButtonShowsItsNewPlaceAtTheCorners();

private:
    // 0 normal, 1 hover, 2 pressed: the face lighter or darker than the normal look's.
    int look() const {
        const int now = brightness(pixelOf(*mArea, Probe.x(), Probe.y()));
        return now > mNormal + 40 ? 1 : now < mNormal - 40 ? 2 : 0;
    }
    void hover(QPoint at) { QTest::mouseMove(mArea, at); }
    void press(QPoint at) { QTest::mousePress(mArea, Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(mArea, Qt::LeftButton, {}, at); }

    std::unique_ptr<host::Form> mWindow;
    host::PictureArea* mArea = nullptr;
    std::unique_ptr<c_PicButton> m_button;
    int mNormal = 0;
};

void PicButtonTest::init() {
    // Each test starts with the pointer away from its window: a pointer already at a spot
    // gives no move event when a test moves it there.
    QCursor::setPos(QPoint(700, 500));
    mWindow = std::make_unique<host::Form>();
    mWindow->SetClientSize(300, 100);
    mWindow->Image().fill(ui::ToQRgb(WindowColor));
    mArea = new host::PictureArea(mWindow.get());
    mArea->setGeometry(20, 30, SW, SH);
    mArea->setFont(fixture::crispFont(14));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    m_button = std::make_unique<c_PicButton>();
    m_button->Create(*mArea, QStringLiteral("Go"));
    mNormal = brightness(pixelOf(*mArea, Probe.x(), Probe.y()));
}

void PicButtonTest::cleanup() {
    m_button.reset();
    mWindow.reset();
}

void PicButtonTest::looksAreLitRoundedAndKeepTheirFamily_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("look");
    for (int scheme : {c_PicButton::Blue, c_PicButton::Green, c_PicButton::Red}) {
        const char* names[] = {"blue", "green", "red"};
        const char* looks[] = {"normal", "hover", "pressed"};
        for (int look = 0; look < 3; ++look) {
            QTest::addRow("%s %s", names[scheme], looks[look]) << scheme << look;
        }
    }
}

void PicButtonTest::looksAreLitRoundedAndKeepTheirFamily() {
    QFETCH(int, scheme);
    QFETCH(int, look);
    m_button->SetColors(scheme, true);
    const int normal = brightness(pixelOf(*mArea, Probe.x(), Probe.y()));
    if (look >= 1) {
        hover(Inside);
    }
    if (look == 2) {
        press(Inside);
    }
    const ui::Color face = pixelOf(*mArea, Probe.x(), Probe.y());
    QVERIFY2(family(face) == scheme, qPrintable(describe(face)));
    // Hover lights the face, pressing darkens it.
    if (look == 1) {
        QVERIFY(brightness(face) > normal + 40);
    } else if (look == 2) {
        QVERIFY(brightness(face) < normal - 40);
    }
    // Lit from above: the top of the face is lighter than its bottom (pressed, it is shaded).
    const int shift = look == 2 ? 2 : 0;
    const int top = brightness(pixelOf(*mArea, SW / 2, 5 + shift));
    const int bottom = brightness(pixelOf(*mArea, SW / 2, SH - 8 + shift));
    if (look != 2) {
        QVERIFY2(top > bottom + 60, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
    }
    // Rounded: the corners show the window's picture.
    QCOMPARE(pixelOf(*mArea, 0, 0), WindowColor);
    QCOMPARE(pixelOf(*mArea, SW - 1, shift), WindowColor);
    // A soft shadow under the resting face; the pressed face sinks into it.
    const int under = brightness(pixelOf(*mArea, SW / 2, SH - 1));
    QVERIFY(under < brightness(WindowColor));
    QCOMPARE(pixelOf(*mArea, SW / 2, 1) == WindowColor, look == 2);
    // The caption over its darker shadow in the middle.
    const QRect middle(30, 8, 40, 26);
    QVERIFY(countNear(*mArea, middle, ui::kWhite, 40) > 5);
    QVERIFY(countDarker(*mArea, middle, brightness(face) - 60) > 5);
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
    QVERIFY(countColor(*mArea, mArea->rect(), Ink) > 5);
}

void PicButtonTest::longCaptionShrinksBeforeItIsCut() {
    // A caption a little wider than the face at the screen's size is drawn smaller, whole: it
    // then covers more of the face's width than a short one, and its ends stay on the face.
    auto inkColumns = [this] {
        int first = SW, last = -1;
        for (int x = 0; x < SW; ++x) {
            for (int y = 0; y < SH; ++y) {
                if (pixelOf(*mArea, x, y) == Ink) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return std::pair(first, last);
    };
    m_button->SetCaption(QStringLiteral("Load PlayList"));
    const auto [first, last] = inkColumns();
    QVERIFY2(first >= 8 && last <= SW - 9,
             qPrintable(QStringLiteral("%1 %2").arg(first).arg(last)));
    QVERIFY(last - first > SW / 2);
    QCOMPARE(m_button->Caption(), QStringLiteral("Load PlayList"));
}

void PicButtonTest::unknownSchemeKeepsColoursButRepaints() {
    m_button->SetColors(c_PicButton::Red, true);
    mNormal = brightness(pixelOf(*mArea, Probe.x(), Probe.y()));
    hover(Inside);
    QCOMPARE(look(), 1);
    m_button->SetColors(3, true);
    QCOMPARE(family(pixelOf(*mArea, Probe.x(), Probe.y())), int(c_PicButton::Red));
    QCOMPARE(look(), 0); // red normal, not hover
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
    QCOMPARE(family(pixelOf(*area, Probe.x(), Probe.y())), int(c_PicButton::Green));
}

void PicButtonTest::emptyCaptionStillPaintsButton() {
    m_button->SetCaption(QString());
    // The face all across its middle, no caption colour.
    QCOMPARE(countNear(*mArea, mArea->rect(), ui::kWhite, 40), 0);
    for (int x = 6; x < SW - 6; x += 4) {
        QVERIFY2(family(pixelOf(*mArea, x, SH / 2)) == c_PicButton::Blue,
                 qPrintable(QString::number(x)));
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
    const ui::Color face = pixelOf(*area, Probe.x(), Probe.y());
    QCOMPARE(family(face), int(c_PicButton::Red));
    QCOMPARE(window.grab().toImage().pixel(10 + Probe.x(), 10 + Probe.y()), ui::ToQRgb(face));
}

void PicButtonTest::movedButtonShowsItsNewPlaceAtTheCorners() {
    // Screens create their buttons, then place them.
    const ui::Color elsewhere = RGB(120, 40, 40);
    mWindow->Image().fill(ui::ToQRgb(elsewhere));
    mArea->move(150, 50);
    QCOMPARE(pixelOf(*mArea, 0, 0), elsewhere);
    QCOMPARE(family(pixelOf(*mArea, Probe.x(), Probe.y())), int(c_PicButton::Blue));
}

QTEST_MAIN(PicButtonTest)
#include "test_picbutton.moc"
