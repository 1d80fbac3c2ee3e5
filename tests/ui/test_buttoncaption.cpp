#include "host/PictureArea.h"
#include "ui/ButtonCaption.h"

#include <QFontMetrics>
#include <QtTest>

// A caption wider than its button is cut at the right with an ellipsis and keeps its start.
class ButtonCaptionTest : public QObject {
    Q_OBJECT

private slots:
    void captionFitsBetweenTheButtonsEnds_data();
    void captionFitsBetweenTheButtonsEnds();
};

void ButtonCaptionTest::captionFitsBetweenTheButtonsEnds_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("kept");

    QTest::newRow("short title") << QStringLiteral("Greensleeves") << 500 << true;
    QTest::newRow("empty") << QString() << 500 << true;
    QTest::newRow("long ID3v2 title")
        << QStringLiteral("Symphony No. 9 in D minor, Op. 125 \u201cChoral\u201d: IV. Presto "
                          "\u2013 Allegro assai \u2013 Andante maestoso \u2013 Allegro energico")
        << 500 << false;
    QTest::newRow("narrow button") << QStringLiteral("Greensleeves") << 70 << false;
}

void ButtonCaptionTest::captionFitsBetweenTheButtonsEnds() {
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, kept);

    host::PictureArea area(nullptr);
    area.SetAreaFont(QStringLiteral("Times New Roman"), 14);
    const QString shown = ui::FittedCaption(area, caption, width, 10);
    if (kept) {
        QCOMPARE(shown, caption);
        return;
    }
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(area.TextWidth(shown) <= width - 20);
    const QString start = shown.chopped(1);
    QVERIFY(caption.startsWith(start));
}

QTEST_MAIN(ButtonCaptionTest)
#include "test_buttoncaption.moc"
