#include "ScriptedInteraction.h"
#include "app/host/InstanceLock.h"
#include "app/host/ProgramFolder.h"
#include "app/host/Random.h"
#include "app/host/Rounding.h"
#include "app/host/Settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class HostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void programFilesMatchAnyLetterCase_data();
    void programFilesMatchAnyLetterCase();
    void settingsKeepEachApplicationApart();
    void seededRandomRepeatsAndStaysBelowOne();
    void clockSeedingRepeatsUnderAFrozenClock();
    void secondInstanceIsRefusedUntilTheFirstEnds();
    void fatalFileErrorNamesTheFileAndExits();

private:
    QTemporaryDir m_folder;
};

void HostTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_RUNTIME_DIR", m_folder.filePath("run").toLocal8Bit());
    QDir(m_folder.path()).mkpath("run");
    QDir(m_folder.path()).mkpath("Images");
    QFile(m_folder.filePath("Images/BFF.BMP")).open(QIODevice::WriteOnly);
    host::SetProgramFolder(m_folder.path());
}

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

void HostTest::programFilesMatchAnyLetterCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("other case") << "Images\\bff.bmp"
                                << "Images/BFF.BMP";
    QTest::newRow("leading separator") << "\\Images\\BFF.BMP"
                                       << "Images/BFF.BMP";
    QTest::newRow("forward slashes") << "images/Bff.Bmp"
                                     << "Images/BFF.BMP";
    QTest::newRow("missing keeps the name") << "Images\\Nothing.bmp"
                                            << "Images/Nothing.bmp";
}

void HostTest::programFilesMatchAnyLetterCase() {
    QFETCH(QString, name);
    QFETCH(QString, resolved);
    QCOMPARE(host::ProgramFile(name), m_folder.filePath(resolved));
}

void HostTest::settingsKeepEachApplicationApart() {
    host::SaveSetting("Quizotune", "Dirs", "Mp3Dir", "/music/a b");
    host::SaveSetting("Temp", "Dirs", "Mp3Dir", "other");
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Mp3Dir", "x"), QString("/music/a b"));
    QCOMPARE(host::GetSetting("Temp", "Dirs", "Mp3Dir", "x"), QString("other"));
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Missing", "fallback"), QString("fallback"));
}

void HostTest::seededRandomRepeatsAndStaysBelowOne() {
    host::Random first;
    host::Random second;
    first.Seed(42);
    second.Seed(42);
    for (int i = 0; i < 1000; ++i) {
        const double value = first.Rnd();
        QCOMPARE(second.Rnd(), value);
        QVERIFY(value >= 0.0 && value < 1.0);
    }
    QSet<int> indices;
    for (int i = 0; i < 2000; ++i) {
        indices.insert(first.Index(3));
    }
    QCOMPARE(indices, (QSet<int>{0, 1, 2, 3}));
}

void HostTest::clockSeedingRepeatsUnderAFrozenClock() {
    ScopedInteraction user;
    user->frozenSecondsSinceMidnight = 3600.25;
    auto draws = [] {
        host::Random generator;
        QList<double> values;
        for (int seeding = 0; seeding < 2; ++seeding) {
            generator.Randomize();
            values << generator.Rnd() << generator.Rnd();
        }
        return values;
    };
    const QList<double> first = draws();
    QCOMPARE(draws(), first);
    QVERIFY(first[0] != first[2]); // a second seeding in the same tick still draws anew
    user->frozenSecondsSinceMidnight = 3600.26;
    QVERIFY(draws() != first);
}

void HostTest::secondInstanceIsRefusedUntilTheFirstEnds() {
    auto first = std::make_unique<host::InstanceLock>();
    QVERIFY(!first->PrevInstance());
    QVERIFY(host::InstanceLock().PrevInstance());
    first.reset();
    QVERIFY(!host::InstanceLock().PrevInstance());
}

void HostTest::fatalFileErrorNamesTheFileAndExits() {
    ScopedInteraction user;
    try {
        host::FatalFileError("/prog/Images/Back.bmp", "no such file");
        QFAIL("FatalFileError came back");
    } catch (const ProgramExit& exit) {
        QCOMPARE(exit.code, 1);
    }
    QCOMPARE(user->messages.size(), 1);
    QVERIFY(user->messages[0].text.contains("/prog/Images/Back.bmp"));
    QCOMPARE(user->messages[0].style, int(host::vbCritical));
}

QTEST_GUILESS_MAIN(HostTest)
#include "test_host.moc"
