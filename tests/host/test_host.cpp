#include "app/host/Rounding.h"

#include <QtTest>

class HostTest : public QObject {
    Q_OBJECT

private slots:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
};

void HostTest::roundsHalvesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<long long>("rounded");
    QTest::newRow("half down to even") << 2.5 << 2LL;
    QTest::newRow("half up to even") << 3.5 << 4LL;
    QTest::newRow("negative half") << -2.5 << -2LL;
    QTest::newRow("negative odd half") << -1.5 << -2LL;
    QTest::newRow("below half") << 2.49 << 2LL;
    QTest::newRow("above half") << 2.51 << 3LL;
    QTest::newRow("zero half") << 0.5 << 0LL;
}

void HostTest::roundsHalvesToEven() {
    QFETCH(double, value);
    QFETCH(long long, rounded);
    QCOMPARE(host::RoundHalfEven(value), rounded);
}

QTEST_GUILESS_MAIN(HostTest)
#include "test_host.moc"
