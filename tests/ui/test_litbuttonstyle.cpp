#include "UiFixture.h"

#include "ui/LitButtonStyle.h"
#include "ui/LitFace.h"

#include <QPushButton>
#include <QtTest>

// A dialog's push buttons drawn in the program's lit look instead of the platform's.
class LitButtonStyleTest : public QObject {
    Q_OBJECT

private slots:
    void pushButtonsAreDrawnLitAndRounded();
};

void LitButtonStyleTest::pushButtonsAreDrawnLitAndRounded() {
    QWidget dialog;
    dialog.resize(200, 100);
    QPalette palette = dialog.palette();
    const QColor behind(200, 200, 200);
    palette.setColor(QPalette::Window, behind);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    auto* button = new QPushButton(QStringLiteral("&Apply"), &dialog);
    button->setGeometry(20, 20, 120, 40);
    button->setFont(fixture::crispFont(14));
    ui::DrawButtonsLit(dialog, ui::kLitBlue);

    auto shot = [&] { return dialog.grab().toImage(); };
    auto at = [](const QImage& image, int x, int y) { return QColor(image.pixel(20 + x, 20 + y)); };
    const QImage normal = shot();
    // Rounded: the dialog shows at the corners; the face is blue, lighter at the top.
    QCOMPARE(at(normal, 0, 0), behind);
    const QColor face = at(normal, 8, 18);
    QVERIFY2(face.blue() > face.red() + 60, qPrintable(face.name()));
    QVERIFY(at(normal, 60, 4).lightness() > at(normal, 60, 32).lightness() + 20);
    // The keyboard's focus lights it as the pointer would; a press darkens it.
    button->setFocus();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(at(shot(), 8, 18).lightness() > face.lightness() + 10);
    button->setDown(true);
    QVERIFY(at(shot(), 8, 20).lightness() < face.lightness() - 10);
}

QTEST_MAIN(LitButtonStyleTest)
#include "test_litbuttonstyle.moc"
