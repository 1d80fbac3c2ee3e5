// quizotune-tool probe reports what the player plays: the whole of a damaged or joined song.
#include "tests/support/Mp3Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ProbeTest : public QObject {
    Q_OBJECT

private slots:
    void probeGivesTheWholeLengthOfDamagedAndJoinedSongs();
};

void ProbeTest::probeGivesTheWholeLengthOfDamagedAndJoinedSongs() {
    QTemporaryDir dir;
    fixtures::SongOptions options;
    options.seconds = 4.0;
    const QByteArray song = fixtures::steppedMp3(options);
    QVERIFY(!song.isEmpty());
    struct Case {
        QString name;
        QByteArray bytes;
        double seconds;
        int parts = 1; // each brings its own encoder delay, padding and info frame
    };
    const QList<Case> cases = {
        {"holed.mp3", fixtures::damaged(song, {fixtures::Damage{0.5, QByteArray(4096, '\0')}}),
         4.0},
        {"lookalike.mp3",
         fixtures::damaged(song, {fixtures::Damage{0.3, fixtures::garbageLookingLikeAFrame(
                                                            100, 1, 48000, false)}}),
         4.0},
        {"joined.mp3", song + fixtures::id3v2TagOfSize("Second", 1000) + song, 8.0, 2},
    };
    QStringList arguments = {"probe"};
    for (const Case& each : cases) {
        QVERIFY(fixtures::writeBytes(dir.filePath(each.name), each.bytes));
        arguments << dir.filePath(each.name);
    }

    QProcess process;
    process.start(QStringLiteral(QUIZOTUNE_TOOL), arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    QCOMPARE(lines.size(), cases.size() + 1);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        QCOMPARE(fields.size(), 2);
        // Within three frames of the good audio for each part: a joined file's info frame counts
        // only its first part, so it is left out, and every part keeps its delay and padding.
        QVERIFY2(qAbs(fields[1].toDouble() - cases[i].seconds) <
                     3 * 1152 / 44100.0 * cases[i].parts,
                 lines[i].constData());
    }
}

QTEST_GUILESS_MAIN(ProbeTest)
#include "test_probe.moc"
