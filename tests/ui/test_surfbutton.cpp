#include "UiFixture.h"

#include "../support/ScriptedInteraction.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/SurfButton.h"

#include <QSignalSpy>
#include <QtTest>

using fixture::pixelOf;
using ui::RGB;

namespace {

constexpr ui::Color NormalColor = RGB(200, 0, 0);
constexpr ui::Color HoverColor = RGB(0, 200, 0);
constexpr ui::Color PressedColor = RGB(0, 0, 200);
constexpr int W = 20; // the button: opaque in columns 0 .. 9, transparent in 10 .. 19
constexpr int H = 12;
// Both spots lie in row 5, one in each half of the button, so a move between them changes only
// whether the pixel underneath is opaque.
const QPoint Opaque(3, 5);
const QPoint Transparent(15, 5);

// Every pixel of the 200 x 100 window gets its own colour, so a background fetched from the wrong
// offset shows up as a mismatch. Blue stays at 99, which keeps these colours apart from the looks
// and from pure black and white.
ui::Color windowColor(int x, int y) {
    return RGB(x, y, 99);
}

} // namespace

class SurfButtonTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row, and cleanup() after each,
    // so no look, caption or capture carries over.
    void init();
    void cleanup();

    void createSizesAreaToOneLook();
    void refreshPaintsLookOverWindowPicture();
    void touchingFollowsNormalLookShape_data();
    void touchingFollowsNormalLookShape();
    void hoverPressReleaseClicksOnce();
    void transparentPixelsDoNotReact();
    void pressedLookStaysWhenPointerLeaves();
    void releaseOverTransparentPartDoesNotClick();
    void frozenButtonNeitherChangesNorClicks();
    void captionOnNormalLookWaitsForRefresh();
    void captionSetWhileHoveredRepaintsAtOnce();
    void clonesShareOneSurfaceSet();
    void coveredAreaCountsAsAway();
    void missingBitmapEndsTheProgram();

private:
    ui::Color look() { return pixelOf(*mArea, Opaque.x(), Opaque.y()); }
    void hover(QPoint at) { QTest::mouseMove(mArea, at); }
    void press(QPoint at) { QTest::mousePress(mArea, Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(mArea, Qt::LeftButton, {}, at); }

    std::unique_ptr<fixture::ProgramFolder> m_folder;
    std::unique_ptr<host::Form> mWindow;
    host::PictureArea* mArea = nullptr;
    std::unique_ptr<c_SurfButton> m_button;
};

void SurfButtonTest::init() {
    m_folder = std::make_unique<fixture::ProgramFolder>();
    QVERIFY(
        m_folder->saveBitmap(QStringLiteral("Images/Btn.bmp"),
                             fixture::threeLooks(W, H, {NormalColor, HoverColor, PressedColor})));
    // Each test starts with the pointer away from its window: a pointer already at a spot
    // gives no move event when a test moves it there.
    QCursor::setPos(QPoint(700, 500));
    mWindow = std::make_unique<host::Form>();
    mWindow->SetClientSize(200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            ApiDraw::SetPixel(mWindow->HDC(), x, y, windowColor(x, y));
        }
    }
    mArea = new host::PictureArea(mWindow.get());
    mArea->move(50, 40);
    mArea->setFont(fixture::crispFont(10));
    m_button = std::make_unique<c_SurfButton>();
    m_button->Create(*mArea, QStringLiteral("images\\btn.BMP"), QString());
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    m_button->Refresh(c_SurfButton::Repaint);
}

void SurfButtonTest::cleanup() {
    m_button.reset();
    mWindow.reset();
    m_folder.reset();
}

void SurfButtonTest::createSizesAreaToOneLook() {
    QCOMPARE(mArea->size(), QSize(W, H));
    QCOMPARE(m_button->Width(), double(W * 15));
    QCOMPARE(m_button->Height(), double(H * 15));
    QCOMPARE(m_button->Surf().Count(), 2);
    QCOMPARE(m_button->Surf().Width(1), W);
    QCOMPARE(m_button->Surf().Height(1), 3 * H);
    // Surface 1 is the mask: black where opaque, white where transparent.
    QCOMPARE(ApiDraw::GetPixel(m_button->Surf().HDC(1), 2, 2 * H + 1), ui::kBlack);
    QCOMPARE(ApiDraw::GetPixel(m_button->Surf().HDC(1), 12, 2 * H + 1), ui::kWhite);
}

void SurfButtonTest::refreshPaintsLookOverWindowPicture() {
    QCOMPARE(look(), NormalColor);
    QCOMPARE(pixelOf(*mArea, Transparent.x(), Transparent.y()),
             windowColor(50 + Transparent.x(), 40 + Transparent.y()));
    QCOMPARE(pixelOf(*mArea, W - 1, H - 1), windowColor(50 + W - 1, 40 + H - 1));
    m_button->Refresh(c_SurfButton::Pressed);
    QCOMPARE(look(), PressedColor);
    // Repaint redraws the look shown, over a background that has changed meanwhile.
    ApiDraw::SetPixel(mWindow->HDC(), 50 + 15, 40 + 5, ui::kWhite);
    m_button->Refresh(c_SurfButton::Repaint);
    QCOMPARE(look(), PressedColor);
    QCOMPARE(pixelOf(*mArea, 15, 5), ui::kWhite);
}

void SurfButtonTest::touchingFollowsNormalLookShape_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("touching");
    QTest::newRow("opaque") << QPointF(2, 2) << true;
    // Coordinates are rounded to the nearest pixel: 9.4 becomes column 9, the last opaque one,
    // while 9.6 in the next row becomes column 10, which is transparent.
    QTest::newRow("opaque edge, rounded") << QPointF(9.4, 11) << true;
    QTest::newRow("transparent") << QPointF(9.6, 2) << false;
    QTest::newRow("left of the mask") << QPointF(-1, 2) << false;
    // Column 20 is the first one past the mask. Points outside it on any side must count as not
    // touching.
    QTest::newRow("right edge of the mask") << QPointF(W, 2) << false;
    QTest::newRow("below the mask") << QPointF(2, 3 * H + 1) << false;
}

void SurfButtonTest::touchingFollowsNormalLookShape() {
    QFETCH(QPointF, at);
    QFETCH(bool, touching);
    QCOMPARE(m_button->IsTouching(at.x(), at.y()), touching);
    // Asking again under another look shows that the answer does not change with the look
    // displayed.
    m_button->Refresh(c_SurfButton::Hover);
    QCOMPARE(m_button->IsTouching(at.x(), at.y()), touching);
}

void SurfButtonTest::hoverPressReleaseClicksOnce() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    hover(Opaque);
    QCOMPARE(look(), HoverColor);
    QVERIFY(mArea->HasCapture());
    hover(Transparent);
    QCOMPARE(look(), NormalColor);
    hover(Opaque);
    QCOMPARE(look(), HoverColor);
    press(Opaque);
    QCOMPARE(look(), PressedColor);
    release(Opaque);
    QCOMPARE(look(), NormalColor);
    QCOMPARE(clicks.count(), 1);
    // Leaving the area gives the capture back and shows the normal look.
    hover(Opaque + QPoint(1, 0));
    QCOMPARE(look(), HoverColor);
    hover(QPoint(-10, 5));
    QCOMPARE(look(), NormalColor);
    QVERIFY(!mArea->HasCapture());
    QCOMPARE(clicks.count(), 1);
}

void SurfButtonTest::transparentPixelsDoNotReact() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    const QImage before = mArea->Image().copy();
    hover(Transparent);
    press(Transparent);
    release(Transparent);
    QCOMPARE(mArea->Image(), before);
    QCOMPARE(clicks.count(), 0);
}

void SurfButtonTest::pressedLookStaysWhenPointerLeaves() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    hover(Opaque);
    press(Opaque);
    QTest::mouseMove(mArea, QPoint(-8, 5)); // the button is held
    QCOMPARE(look(), PressedColor);
    QVERIFY(!mArea->HasCapture());
    // Released elsewhere: the button does not hear it.
    release(QPoint(-8, 5));
    QCOMPARE(look(), PressedColor);
    QCOMPARE(clicks.count(), 0);
    // Back over a transparent part of the area: the normal look.
    hover(Transparent);
    QCOMPARE(look(), NormalColor);
}

void SurfButtonTest::releaseOverTransparentPartDoesNotClick() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    hover(Opaque);
    press(Opaque);
    QTest::mouseMove(mArea, Transparent);
    QCOMPARE(look(), NormalColor);
    press(Opaque);
    release(Transparent);
    QCOMPARE(look(), NormalColor);
    QCOMPARE(clicks.count(), 0);
}

void SurfButtonTest::frozenButtonNeitherChangesNorClicks() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    m_button->SetFrozen(true);
    const QImage before = mArea->Image().copy();
    hover(Opaque);
    press(Opaque);
    release(Opaque);
    m_button->Refresh(c_SurfButton::Pressed);
    m_button->SetCaption(QStringLiteral("Frozen"));
    m_button->Refresh(c_SurfButton::Repaint);
    QCOMPARE(mArea->Image(), before);
    QCOMPARE(clicks.count(), 0);
    // Thawed, it reacts again from the look it kept.
    m_button->SetFrozen(false);
    m_button->SetCaption(QString());
    hover(Opaque + QPoint(1, 1));
    QCOMPARE(look(), HoverColor);
}

void SurfButtonTest::captionOnNormalLookWaitsForRefresh() {
    const QImage before = mArea->Image().copy();
    m_button->SetCaption(QStringLiteral("OK"));
    QCOMPARE(m_button->Caption(), QStringLiteral("OK"));
    QCOMPARE(mArea->Image(), before);
    m_button->Refresh(c_SurfButton::Repaint);
    QVERIFY(fixture::countColor(*mArea, mArea->rect(), ui::kWhite) > 5);
    QVERIFY(fixture::countColor(*mArea, mArea->rect(), ui::kBlack) > 5); // the shadow
    // An empty caption draws no text.
    m_button->SetCaption(QString());
    m_button->Refresh(c_SurfButton::Repaint);
    QCOMPARE(mArea->Image(), before);
}

void SurfButtonTest::captionSetWhileHoveredRepaintsAtOnce() {
    hover(Opaque);
    QCOMPARE(look(), HoverColor);
    m_button->SetCaption(QStringLiteral("A wide caption"));
    QVERIFY(fixture::countColor(*mArea, mArea->rect(), NormalColor) > 0);
    QCOMPARE(fixture::countColor(*mArea, mArea->rect(), HoverColor), 0);
    // Wider than the button: cut short, clear of the rounded ends (half the height each).
    QCOMPARE(fixture::countColor(*mArea, QRect(0, 0, H / 2, H), ui::kWhite), 0);
    QCOMPARE(fixture::countColor(*mArea, QRect(W - H / 2, 0, H / 2, H), ui::kWhite), 0);
}

void SurfButtonTest::clonesShareOneSurfaceSet() {
    auto* cloneArea = new host::PictureArea(mWindow.get());
    cloneArea->move(100, 40);
    cloneArea->show();
    c_SurfButton clone;
    clone.Clone(*cloneArea, *m_button, QString());
    QCOMPARE(&clone.Surf(), &m_button->Surf());
    QCOMPARE(clone.Surf().Count(), 2);
    QCOMPARE(cloneArea->size(), QSize(W, H));
    clone.Refresh(c_SurfButton::Repaint);
    QCOMPARE(pixelOf(*cloneArea, Opaque.x(), Opaque.y()), NormalColor);
    QCOMPARE(pixelOf(*cloneArea, 15, 5), windowColor(115, 45));

    // Each has its own look and its own clicks.
    QSignalSpy cloneClicks(&clone, &c_SurfButton::Clicked);
    QSignalSpy sourceClicks(m_button.get(), &c_SurfButton::Clicked);
    QTest::mouseMove(cloneArea, Opaque);
    QCOMPARE(pixelOf(*cloneArea, Opaque.x(), Opaque.y()), HoverColor);
    QCOMPARE(look(), NormalColor);
    QTest::mousePress(cloneArea, Qt::LeftButton, {}, Opaque);
    QTest::mouseRelease(cloneArea, Qt::LeftButton, {}, Opaque);
    QTest::mousePress(cloneArea, Qt::LeftButton, {}, Transparent);
    QTest::mouseRelease(cloneArea, Qt::LeftButton, {}, Transparent);
    QCOMPARE(cloneClicks.count(), 1);
    QCOMPARE(sourceClicks.count(), 0);
}

void SurfButtonTest::coveredAreaCountsAsAway() {
    hover(Opaque);
    QCOMPARE(look(), HoverColor);
    // Another window over the button: a move there is not over the area.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(QRect(mArea->mapToGlobal(QPoint(0, 0)), QSize(W, H)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QVERIFY(!mArea->IsTopmostAt(Opaque.x(), Opaque.y()));
    const QPoint at = Opaque + QPoint(1, 0);
    QMouseEvent move(QEvent::MouseMove, at, mArea->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(mArea, &move);
    QCOMPARE(look(), NormalColor);
    QVERIFY(!mArea->HasCapture());
    cover.hide();
    QVERIFY(mArea->IsTopmostAt(Opaque.x(), Opaque.y()));
}

void SurfButtonTest::missingBitmapEndsTheProgram() {
    ScopedInteraction scripted;
    host::PictureArea area(mWindow.get());
    c_SurfButton button;
    QVERIFY_THROWS_EXCEPTION(ProgramExit,
                             button.Create(area, QStringLiteral("\\Images\\Gone.bmp"), QString()));
    QCOMPARE(scripted->messages.size(), 1);
    QVERIFY(scripted->messages[0].text.contains(QStringLiteral("Gone.bmp")));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here as
// well.
QTEST_MAIN(SurfButtonTest)
#include "test_surfbutton.moc"
