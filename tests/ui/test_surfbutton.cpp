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
const QPoint Opaque(3, 5);
const QPoint Transparent(15, 5);

ui::Color windowColor(int x, int y) {
    return RGB(x, y, 99);
}

} // namespace

class SurfButtonTest : public QObject {
    Q_OBJECT

private slots:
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
    ui::Color look() { return pixelOf(*m_area, Opaque.x(), Opaque.y()); }
    void hover(QPoint at) { QTest::mouseMove(m_area, at); }
    void press(QPoint at) { QTest::mousePress(m_area, Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(m_area, Qt::LeftButton, {}, at); }

    std::unique_ptr<fixture::ProgramFolder> m_folder;
    std::unique_ptr<host::Form> m_window;
    host::PictureArea* m_area = nullptr;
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
    m_window = std::make_unique<host::Form>();
    m_window->SetClientSize(200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            ApiDraw::SetPixel(m_window->HDC(), x, y, windowColor(x, y));
        }
    }
    m_area = new host::PictureArea(m_window.get());
    m_area->move(50, 40);
    m_area->setFont(fixture::crispFont(10));
    m_button = std::make_unique<c_SurfButton>();
    m_button->Create(*m_area, QStringLiteral("images\\btn.BMP"), QString());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_button->Refresh(c_SurfButton::Repaint);
}

void SurfButtonTest::cleanup() {
    m_button.reset();
    m_window.reset();
    m_folder.reset();
}

void SurfButtonTest::createSizesAreaToOneLook() {
    QCOMPARE(m_area->size(), QSize(W, H));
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
    QCOMPARE(pixelOf(*m_area, Transparent.x(), Transparent.y()),
             windowColor(50 + Transparent.x(), 40 + Transparent.y()));
    QCOMPARE(pixelOf(*m_area, W - 1, H - 1), windowColor(50 + W - 1, 40 + H - 1));
    m_button->Refresh(c_SurfButton::Pressed);
    QCOMPARE(look(), PressedColor);
    // Repaint redraws the look shown, over a background that has changed meanwhile.
    ApiDraw::SetPixel(m_window->HDC(), 50 + 15, 40 + 5, ui::kWhite);
    m_button->Refresh(c_SurfButton::Repaint);
    QCOMPARE(look(), PressedColor);
    QCOMPARE(pixelOf(*m_area, 15, 5), ui::kWhite);
}

void SurfButtonTest::touchingFollowsNormalLookShape_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("touching");
    QTest::newRow("opaque") << QPointF(2, 2) << true;
    QTest::newRow("opaque edge, rounded") << QPointF(9.4, 11) << true;
    QTest::newRow("transparent") << QPointF(9.6, 2) << false;
    QTest::newRow("left of the mask") << QPointF(-1, 2) << false;
    QTest::newRow("right edge of the mask") << QPointF(W, 2) << false;
    QTest::newRow("below the mask") << QPointF(2, 3 * H + 1) << false;
}

void SurfButtonTest::touchingFollowsNormalLookShape() {
    QFETCH(QPointF, at);
    QFETCH(bool, touching);
    QCOMPARE(m_button->IsTouching(at.x(), at.y()), touching);
    m_button->Refresh(c_SurfButton::Hover);
    QCOMPARE(m_button->IsTouching(at.x(), at.y()), touching);
}

void SurfButtonTest::hoverPressReleaseClicksOnce() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    hover(Opaque);
    QCOMPARE(look(), HoverColor);
    QVERIFY(m_area->HasCapture());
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
    QVERIFY(!m_area->HasCapture());
    QCOMPARE(clicks.count(), 1);
}

void SurfButtonTest::transparentPixelsDoNotReact() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    const QImage before = m_area->Image().copy();
    hover(Transparent);
    press(Transparent);
    release(Transparent);
    QCOMPARE(m_area->Image(), before);
    QCOMPARE(clicks.count(), 0);
}

void SurfButtonTest::pressedLookStaysWhenPointerLeaves() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    hover(Opaque);
    press(Opaque);
    QTest::mouseMove(m_area, QPoint(-8, 5)); // the button is held
    QCOMPARE(look(), PressedColor);
    QVERIFY(!m_area->HasCapture());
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
    QTest::mouseMove(m_area, Transparent);
    QCOMPARE(look(), NormalColor);
    press(Opaque);
    release(Transparent);
    QCOMPARE(look(), NormalColor);
    QCOMPARE(clicks.count(), 0);
}

void SurfButtonTest::frozenButtonNeitherChangesNorClicks() {
    QSignalSpy clicks(m_button.get(), &c_SurfButton::Clicked);
    m_button->SetFrozen(true);
    const QImage before = m_area->Image().copy();
    hover(Opaque);
    press(Opaque);
    release(Opaque);
    m_button->Refresh(c_SurfButton::Pressed);
    m_button->SetCaption(QStringLiteral("Frozen"));
    m_button->Refresh(c_SurfButton::Repaint);
    QCOMPARE(m_area->Image(), before);
    QCOMPARE(clicks.count(), 0);
    // Thawed, it reacts again from the look it kept.
    m_button->SetFrozen(false);
    m_button->SetCaption(QString());
    hover(Opaque + QPoint(1, 1));
    QCOMPARE(look(), HoverColor);
}

void SurfButtonTest::captionOnNormalLookWaitsForRefresh() {
    const QImage before = m_area->Image().copy();
    m_button->SetCaption(QStringLiteral("OK"));
    QCOMPARE(m_button->Caption(), QStringLiteral("OK"));
    QCOMPARE(m_area->Image(), before);
    m_button->Refresh(c_SurfButton::Repaint);
    QVERIFY(fixture::countColor(*m_area, m_area->rect(), ui::kWhite) > 5);
    QVERIFY(fixture::countColor(*m_area, m_area->rect(), ui::kBlack) > 5); // the shadow
    // An empty caption draws no text.
    m_button->SetCaption(QString());
    m_button->Refresh(c_SurfButton::Repaint);
    QCOMPARE(m_area->Image(), before);
}

void SurfButtonTest::captionSetWhileHoveredRepaintsAtOnce() {
    hover(Opaque);
    QCOMPARE(look(), HoverColor);
    m_button->SetCaption(QStringLiteral("A wide caption"));
    QVERIFY(fixture::countColor(*m_area, m_area->rect(), NormalColor) > 0);
    QCOMPARE(fixture::countColor(*m_area, m_area->rect(), HoverColor), 0);
    // Wider than the button: cut short, clear of the rounded ends (half the height each).
    QCOMPARE(fixture::countColor(*m_area, QRect(0, 0, H / 2, H), ui::kWhite), 0);
    QCOMPARE(fixture::countColor(*m_area, QRect(W - H / 2, 0, H / 2, H), ui::kWhite), 0);
}

void SurfButtonTest::clonesShareOneSurfaceSet() {
    auto* cloneArea = new host::PictureArea(m_window.get());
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
    cover.setGeometry(QRect(m_area->mapToGlobal(QPoint(0, 0)), QSize(W, H)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QVERIFY(!m_area->IsTopmostAt(Opaque.x(), Opaque.y()));
    const QPoint at = Opaque + QPoint(1, 0);
    QMouseEvent move(QEvent::MouseMove, at, m_area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_area, &move);
    QCOMPARE(look(), NormalColor);
    QVERIFY(!m_area->HasCapture());
    cover.hide();
    QVERIFY(m_area->IsTopmostAt(Opaque.x(), Opaque.y()));
}

void SurfButtonTest::missingBitmapEndsTheProgram() {
    ScopedInteraction scripted;
    host::PictureArea area(m_window.get());
    c_SurfButton button;
    QVERIFY_THROWS_EXCEPTION(ProgramExit,
                             button.Create(area, QStringLiteral("\\Images\\Gone.bmp"), QString()));
    QCOMPARE(scripted->messages.size(), 1);
    QVERIFY(scripted->messages[0].text.contains(QStringLiteral("Gone.bmp")));
}

QTEST_MAIN(SurfButtonTest)
#include "test_surfbutton.moc"
