#include "FaultStage.h"
#include "FileCompare.h"
#include "ProcessRun.h"
#include "SaverTables.h"

#include "FileFixtures.h"
#include "Mp3Fixtures.h"
#include "media/Playlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <random>

namespace {

faults::Stage gStage;

qint64 envNumber(const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

QByteArray tool() {
    return QUIZOTUNE_TOOL;
}

// Every entry of a folder.
QList<QByteArray> entries(const QByteArray& folder) {
    QList<QByteArray> names;
    const QDir dir(QString::fromLocal8Bit(folder));
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        names << QFile::encodeName(name);
    }
    return names;
}

// One saver under kills: the command that writes the target, and the versions the target may
// be found in afterwards, the first of them the one it starts from.
struct Saver {
    QString name;
    QList<QByteArray> command;
    QByteArray target;
    QList<QByteArray> versions; // files holding each allowed version
    qint64 runForUs = 0;        // a writer that never ends: the span its kills fall in
    int kills = 200;
};

// The seed every test of this run draws its delays from: given, or new and logged.
std::uint64_t seed() {
    static const std::uint64_t chosen = [] {
        const qint64 given = envNumber("QUIZOTUNE_KILL_SEED", -1);
        return given >= 0 ? std::uint64_t(given) : std::uint64_t(std::random_device{}());
    }();
    return chosen;
}

} // namespace

// Kills the program while it saves a user's file, at moments drawn from a logged seed, and
// checks after each kill that the file is byte for byte the old one or the new one.
class KillTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playlistOfAScan();
    void highScores();
    void tagOfASong();
    void tagThatGrowsInALargeSong();

private:
    QByteArray path(const QByteArray& name) const { return gStage.work + '/' + name; }
    // Runs the saver to its end a few times from its first version: the new version it writes
    // is added to the allowed ones, and the kills fall over a little more than its run.
    void learnNewVersion(Saver& saver);
    void killRepeatedly(const Saver& saver);
    void restore(const Saver& saver);
};

void KillTest::initTestCase() {
    QVERIFY2(gStage.refusal.isEmpty(), qPrintable(gStage.refusal.join(QStringLiteral("; "))));
    qInfo("seed %llu (set QUIZOTUNE_KILL_SEED to draw the same delays), running as uid %u",
          static_cast<unsigned long long>(seed()), ::geteuid());
}

void KillTest::restore(const Saver& saver) {
    if (!faults::SameFiles(saver.target, saver.versions.first())) {
        QVERIFY(faults::CopyFile(saver.versions.first(), saver.target));
    }
}

void KillTest::learnNewVersion(Saver& saver) {
    QList<qint64> runs;
    const QByteArray learned = saver.target + ".learned-new";
    for (int run = 0; run < 3; ++run) {
        restore(saver);
        QElapsedTimer clock;
        clock.start();
        const int exit = faults::Wait(faults::Start(saver.command));
        runs << clock.nsecsElapsed() / 1000;
        QCOMPARE(exit, 0);
        if (run == 0) {
            QVERIFY(faults::CopyFile(saver.target, learned));
            QVERIFY2(!faults::SameFiles(learned, saver.versions.first()),
                     "the saver changed nothing");
        } else {
            QVERIFY2(faults::SameFiles(saver.target, learned),
                     "the saver writes differently each time");
        }
    }
    saver.versions << learned;
    std::sort(runs.begin(), runs.end());
    saver.runForUs = runs[1] * 6 / 5;
}

void KillTest::killRepeatedly(const Saver& saver) {
    std::mt19937_64 draw(seed() ^ qHash(saver.name));
    const QByteArray folder = saver.target.left(saver.target.lastIndexOf('/'));
    const QList<QByteArray> before = entries(folder);
    QList<int> found(saver.versions.size(), 0);
    int kills = 0;
    int struck = 0;
    int leftovers = 0;
    // Half the kills fall anywhere in the run, half in its second half, where a one-off
    // saver writes.
    const auto killWithin = [&](qint64 span, bool late) {
        restore(saver);
        const qint64 us = std::uniform_int_distribution<qint64>(late ? span / 2 : 0, span)(draw);
        const pid_t pid = faults::Start(saver.command);
        QVERIFY(pid > 0);
        faults::SleepMicroseconds(us);
        ::kill(pid, SIGKILL);
        const int ended = faults::Wait(pid);
        ++kills;
        struck += ended == -SIGKILL;
        const qsizetype version =
            std::find_if(saver.versions.begin(), saver.versions.end(),
                         [&](const QByteArray& v) { return faults::SameFiles(saver.target, v); }) -
            saver.versions.begin();
        if (version == saver.versions.size()) {
            const QByteArray kept = saver.target + ".after-kill";
            faults::CopyFile(saver.target, kept);
            QFAIL(qPrintable(
                QStringLiteral("kill %1 after %2 us (seed %3) left %4 neither old "
                               "nor new; kept as %5")
                    .arg(kills)
                    .arg(us)
                    .arg(seed())
                    .arg(QString::fromLocal8Bit(saver.target), QString::fromLocal8Bit(kept))));
        }
        ++found[version];
        // A write cut short may leave its unfinished file beside; the next write clears it.
        const QList<QByteArray> now = entries(folder);
        const qsizetype extra = now.size() - before.size();
        leftovers += extra > 0;
        QVERIFY2(extra <= 1, "leftovers of killed writes pile up beside the file");
    };
    qint64 span = saver.runForUs;
    for (int kill = 0; kill < saver.kills && !QTest::currentTestFailed(); ++kill) {
        killWithin(span, kill % 2 == 1);
    }
    // A machine busier or idler than while the run was timed can put every kill before the
    // write or after it: the span then grows or shrinks until both are seen.
    for (int round = 0;
         round < 6 && !QTest::currentTestFailed() && (found.first() == 0 || found.last() == 0);
         ++round) {
        span = found.last() == 0 ? span * 2 : span / 2;
        for (int kill = 0; kill < 20 && !QTest::currentTestFailed(); ++kill) {
            killWithin(span, kill % 2 == 1);
        }
    }
    QStringList versions;
    for (qsizetype v = 0; v < found.size(); ++v) {
        versions << QString::number(found[v]);
    }
    qInfo("%s: %d kills over 0..%lld us, %d struck while it ran; versions found %s "
          "(first the old); %d left an unfinished file beside",
          qPrintable(saver.name), kills, static_cast<long long>(span), struck,
          qPrintable(versions.join(QStringLiteral(" / "))), leftovers);
    // Kills that all fell before the write, or all after it, would prove nothing.
    QVERIFY2(found.first() > 0 && found.last() > 0, "the kills missed the write");
}

void KillTest::playlistOfAScan() {
    // A folder of 3000 songs, and the list of an earlier scan: half of them, some played.
    const QByteArray songs = path("songs");
    QVERIFY(QDir().mkpath(QString::fromLocal8Bit(songs)));
    c_M3U earlier;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray song = songs + "/song " + QByteArray::number(i) + ".mp3";
        QVERIFY(
            fixtures::writeBytes(song, fixtures::audioBytes(400) +
                                           fixtures::tagBlock("Title " + QByteArray::number(i))));
        if (i % 2 == 0) {
            earlier.AddNative(song);
        }
    }
    const QByteArray list = path("Quick.m3u");
    for (int i = 0; i < 500; ++i) {
        earlier.NextUnplayedNative();
    }
    QVERIFY(earlier.WriteFile(QString::fromLocal8Bit(list)));
    const QByteArray old = path("Quick.m3u.old");
    QVERIFY(faults::CopyFile(list, old));

    Saver saver{QStringLiteral("playlist of quizotune-tool scan"),
                {tool(), "scan", songs, list},
                list,
                {old}};
    saver.kills = int(envNumber("QUIZOTUNE_KILLS", 200));
    learnNewVersion(saver);
    if (!QTest::currentTestFailed()) {
        killRepeatedly(saver);
    }
}

void KillTest::highScores() {
    const QByteArray file = path("H1.dat");
    QVERIFY(fixtures::writeBytes(file, faults::SaverTable(false).ToBytes()));
    const QByteArray first = path("H1.dat.first");
    const QByteArray second = path("H1.dat.second");
    QVERIFY(fixtures::writeBytes(first, faults::SaverTable(false).ToBytes()));
    QVERIFY(fixtures::writeBytes(second, faults::SaverTable(true).ToBytes()));
    // The writer saves the two tables in turn until it is killed: either is the old one of
    // the save it was killed in, the other the new one.
    Saver saver{QStringLiteral("high scores of games::SaveHighScores"),
                {QUIZOTUNE_HIGHSCORE_WRITER, file},
                file,
                {first, second}};
    saver.kills = int(envNumber("QUIZOTUNE_KILLS", 200));
    saver.runForUs = 40000;
    killRepeatedly(saver);
}

void KillTest::tagOfASong() {
    // Both tags change: the ID3v1 tag at the end and the padded ID3v2 tag at the head.
    fixtures::SongOptions options;
    options.seconds = 3;
    options.tag = fixtures::tag("Old title", "Old artist");
    const QByteArray song = path("song.mp3");
    QVERIFY(fixtures::writeBytes(song, fixtures::id3v2TagOfSize("Old title", 4096) +
                                           fixtures::steppedMp3(options)));
    const QByteArray old = path("song.mp3.old");
    QVERIFY(faults::CopyFile(song, old));
    Saver saver{QStringLiteral("tag of quizotune-tool settag"),
                {tool(), "settag", song, "--title", "New title", "--artist", "New artist"},
                song,
                {old}};
    saver.kills = int(envNumber("QUIZOTUNE_KILLS", 200));
    learnNewVersion(saver);
    if (!QTest::currentTestFailed()) {
        killRepeatedly(saver);
    }
}

void KillTest::tagThatGrowsInALargeSong() {
    // A song of about 200 MB of audio frames under an ID3v2 tag without room to spare; a
    // title of 3000 characters makes the tag grow, so every byte after it must move.
    fixtures::SongOptions options;
    options.seconds = 20;
    options.encoding = fixtures::Encoding::CbrWithoutInfo;
    const QByteArray frames = fixtures::steppedMp3(options);
    QVERIFY(!frames.isEmpty());
    const qint64 megabytes = envNumber("QUIZOTUNE_GROW_MB", 200);
    const QByteArray song = path("large.mp3");
    {
        QFile file(QString::fromLocal8Bit(song));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray head = fixtures::id3v2TagOfSize("Old title", 0);
        QVERIFY(file.write(head) == head.size());
        for (qint64 written = 0; written < megabytes << 20; written += frames.size()) {
            QVERIFY(file.write(frames) == frames.size());
        }
        const QByteArray tail = fixtures::tagBlock("Old title", "Old artist");
        QVERIFY(file.write(tail) == tail.size());
    }
    const QByteArray old = path("large.mp3.old");
    QVERIFY(faults::CopyFile(song, old));
    const QByteArray title(3000, 'T');
    Saver saver{QStringLiteral("growing tag of quizotune-tool settag in a large song"),
                {tool(), "settag", song, "--title", title},
                song,
                {old}};
    saver.kills = int(envNumber("QUIZOTUNE_GROW_KILLS", 50));
    learnNewVersion(saver);
    if (QTest::currentTestFailed()) {
        return;
    }

    // The new version holds the old audio, byte for byte, after its larger tag.
    const faults::MappedFile before(old);
    const faults::MappedFile after(saver.versions.last());
    const auto tagBytes = [](const char* head) {
        qint64 size = 0;
        for (int i = 6; i < 10; ++i) {
            size = (size << 7) | (head[i] & 0x7F);
        }
        return size + 10;
    };
    QVERIFY(before.ok() && after.ok());
    const qint64 oldTag = tagBytes(before.data());
    const qint64 newTag = tagBytes(after.data());
    QVERIFY(newTag > oldTag);
    QCOMPARE(after.size() - newTag, before.size() - oldTag);
    QVERIFY(std::memcmp(after.data() + newTag, before.data() + oldTag,
                        size_t(before.size() - oldTag - 128)) == 0);
    killRepeatedly(saver);
}

int main(int argc, char** argv) {
    gStage = faults::PrepareStage("kills", 0);
    QCoreApplication app(argc, argv);
    KillTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    if (failures == 0) {
        faults::RemoveTree(gStage.work);
    }
    return failures;
}

#include "test_kills.moc"
