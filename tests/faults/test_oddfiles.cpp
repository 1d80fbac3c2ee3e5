#include "FaultStage.h"
#include "GamePlay.h"
#include "ProcessRun.h"

#include "FileFixtures.h"
#include "Mp3Fixtures.h"
#include "ScreenFolder.h"
#include "ScriptedInteraction.h"
#include "games/MultipleChoiceGame.h"
#include "host/LoadingNotice.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

faults::Stage gStage;

QByteArray tool() {
    return QUIZOTUNE_TOOL;
}

// Ends the process with a message when what it watches takes longer than the limit: a hang in
// a read or an open shows as a failure, not as a test stopped by its time-out.
class Watchdog {
public:
    Watchdog(const char* what, int seconds)
        : m_thread([this, what, seconds] {
              for (int tenths = 0; tenths < seconds * 10; ++tenths) {
                  if (mDone) {
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
              std::fprintf(stderr, "FAIL: %s did not end within %d s\n", what, seconds);
              std::_Exit(3);
          }) {}
    ~Watchdog() {
        mDone = true;
        m_thread.join();
    }

private:
    std::atomic<bool> mDone{false};
    std::thread m_thread;
};

struct Ran {
    int exit;
    qint64 ms;
    QByteArray output;
};

Ran runTool(const QList<QByteArray>& arguments, int limitMs) {
    QList<QByteArray> command{tool()};
    command += arguments;
    const QByteArray output = gStage.work + "/tool-output.txt";
    QElapsedTimer clock;
    clock.start();
    const int exit = faults::Wait(faults::Start(command, output), limitMs);
    return {exit, clock.elapsed(), fixtures::readBytes(output)};
}

} // namespace

// Files that are no songs although named like them, songs that are gone, and a playlist of a
// million songs: the scan, the tool's commands and a whole game end, and leave such files
// alone.
class OddFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandsEndOnFilesThatAreNoSongs_data();
    void commandsEndOnFilesThatAreNoSongs();
    void aScanEndsAmongFilesThatAreNoSongs();
    void aGameEndsWhenItsSongsAreGoneOrNoSongs_data();
    void aGameEndsWhenItsSongsAreGoneOrNoSongs();
    void aPlaylistOfAMillionSongs();

private:
    // Plays one multiple-choice game of the list by whatever it shows: the questions asked
    // and the messages shown.
    struct Played {
        int questions = -1;
        QStringList messages;
    };
    Played playAGame(const QString& playlist);

    QByteArray m_odd; // a folder of one good song, a FIFO, a device and a 2 GB sparse file
};

void OddFilesTest::initTestCase() {
    QVERIFY2(gStage.refusal.isEmpty(), qPrintable(gStage.refusal.join(QStringLiteral("; "))));
    m_odd = gStage.work + "/odd";
    QVERIFY(::mkdir(m_odd.constData(), 0755) == 0);
    QVERIFY(fixtures::writeMp3(QString::fromLocal8Bit(m_odd + "/good.mp3")));
    QVERIFY(::mkfifo((m_odd + "/fifo.mp3").constData(), 0644) == 0);
    // A device by a link, always; a node is made only by root (FaultStage).
    QVERIFY(::symlink("/dev/zero", (m_odd + "/zero.mp3").constData()) == 0);
    if (!gStage.device.isEmpty()) {
        QVERIFY(::rename(gStage.device.constData(), (m_odd + "/device.mp3").constData()) == 0);
    }
    qInfo("running as uid %u, %s", ::geteuid(),
          gStage.device.isEmpty() ? "with no device node of its own (not started as root)"
                                  : "with a device node of its own");
    const int fd = ::open((m_odd + "/sparse.mp3").constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(::ftruncate(fd, qint64(2) << 30) == 0);
    ::close(fd);
    // A song whose length only a scan can tell, with 2 GB of nothing after it.
    fixtures::SongOptions vbr;
    vbr.encoding = fixtures::Encoding::VbrWithoutXing;
    const QByteArray tailed = m_odd + "/tailed.mp3";
    QVERIFY(fixtures::writeMp3(QString::fromLocal8Bit(tailed), vbr));
    QVERIFY(::truncate(tailed.constData(), qint64(2) << 30) == 0);
}

void OddFilesTest::commandsEndOnFilesThatAreNoSongs_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("FIFO") << QByteArray("fifo.mp3");
    QTest::newRow("device by a link") << QByteArray("zero.mp3");
    // Where the test ran as root (CI), a device node of its own as well.
    if (!gStage.device.isEmpty()) {
        QTest::newRow("device node") << QByteArray("device.mp3");
    }
    QTest::newRow("2 GB sparse file") << QByteArray("sparse.mp3");
    QTest::newRow("song with a 2 GB sparse tail") << QByteArray("tailed.mp3");
}

void OddFilesTest::commandsEndOnFilesThatAreNoSongs() {
    QFETCH(QByteArray, name);
    const QByteArray path = m_odd + '/' + name;
    struct stat before {};
    QVERIFY(::lstat(path.constData(), &before) == 0);
    for (const QByteArray& command : {QByteArray("tags"), QByteArray("probe")}) {
        const Ran ran = runTool({command, path}, 10000);
        QVERIFY2(ran.exit != -1000, qPrintable(command + " did not end within 10 s"));
        QVERIFY2(ran.exit == 0 || ran.exit == 1, qPrintable(command + ": " + ran.output));
        qInfo("%s %s: exit %d in %lld ms", command.constData(), name.constData(), ran.exit,
              static_cast<long long>(ran.ms));
        if (command == "probe" && name != "tailed.mp3") {
            QVERIFY2(ran.output.contains("-1.000"), ran.output.constData());
        }
    }
    if (name == "fifo.mp3" || name == "zero.mp3" || name == "device.mp3") {
        // Nothing is written to what is not a regular file.
        const Ran ran = runTool({"settag", path, "--title", "No song"}, 10000);
        QCOMPARE(ran.exit, 1);
        struct stat after {};
        QVERIFY(::lstat(path.constData(), &after) == 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
    }
}

void OddFilesTest::aScanEndsAmongFilesThatAreNoSongs() {
    const QByteArray list = gStage.work + "/odd.m3u";
    const Ran ran = runTool({"scan", m_odd, list}, 20000);
    QVERIFY2(ran.exit == 0, ran.output.constData());
    qInfo("scan: %lld ms", static_cast<long long>(ran.ms));
    c_M3U read;
    QVERIFY(read.ReadFile(QString::fromLocal8Bit(list)));
    read.ForgetFileName();
    QList<QByteArray> listed;
    for (int i = 0; i < read.Count(); ++i) {
        listed << read.NativeFileName(i);
    }
    QVERIFY(listed.contains(m_odd + "/good.mp3"));
}

void OddFilesTest::aGameEndsWhenItsSongsAreGoneOrNoSongs_data() {
    QTest::addColumn<int>("gone");
    QTest::addColumn<bool>("oddOnes");
    QTest::newRow("half of the songs deleted after the scan") << 6 << false;
    QTest::newRow("every song deleted after the scan") << 12 << false;
    QTest::newRow("songs among a FIFO, a device and a 2 GB sparse file") << 0 << true;
}

OddFilesTest::Played OddFilesTest::playAGame(const QString& playlist) {
    ScopedInteraction interaction;
    interaction->holdClock();
    const QFileInfo file(playlist);
    interaction->openAnswers << host::FileSelection{file.path(), {file.fileName()}};
    ScriptedPlayer notes;
    media::SetAudio(std::make_unique<faults::RecordingPlayer>(notes));
    faults::AutoPlayer person;
    {
        Watchdog watchdog("the game", 60);
        c_gMulti game;
        game.Players = 1;
        game.Run();
        if (game.ExitProgram) {
            qWarning("the game ended the program");
            return {};
        }
    }
    media::ReleaseSharedObjects();
    Played played{person.questions, {}};
    for (const ScriptedInteraction::Shown& shown : interaction->messages) {
        played.messages << shown.text;
    }
    return played;
}

void OddFilesTest::aGameEndsWhenItsSongsAreGoneOrNoSongs() {
    QFETCH(int, gone);
    QFETCH(bool, oddOnes);
    ScreenFolder program{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
    QVERIFY(program.complete());
    QStringList songs;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("Songs")));
    for (int i = 0; i < 12; ++i) {
        fixtures::SongOptions song;
        song.seconds = 1;
        song.tag = fixtures::tag("Odd title " + QByteArray::number(i));
        songs << program.file(QStringLiteral("Songs/song%1.mp3").arg(i));
        QVERIFY(fixtures::writeMp3(songs.last(), song));
    }
    // The list as the scan writes it.
    const QString playlist = program.file(QStringLiteral("PlayList/Game.m3u"));
    const Ran scan = runTool({"scan", QFile::encodeName(program.file(QStringLiteral("Songs"))),
                              QFile::encodeName(playlist)},
                             20000);
    QVERIFY2(scan.exit == 0, scan.output.constData());
    c_M3U list;
    QVERIFY(list.ReadFile(playlist));
    QCOMPARE(list.Count(), 12);
    if (oddOnes) {
        for (const char* name : {"fifo.mp3", "zero.mp3", "sparse.mp3", "tailed.mp3"}) {
            list.AddNative(m_odd + '/' + name);
        }
        if (!gStage.device.isEmpty()) {
            list.AddNative(m_odd + "/device.mp3");
        }
        QVERIFY(list.WriteFile(playlist));
    }
    list.ForgetFileName();
    for (int i = 0; i < gone; ++i) {
        QVERIFY(QFile::remove(songs[i]));
    }
    const Played played = playAGame(playlist);
    qInfo("%d questions asked; shown: %s", played.questions,
          qPrintable(played.messages.join(QStringLiteral(" | "))));
    // A whole game, or one that ends early saying why (too few songs play).
    QVERIFY(played.questions >= 0);
    if (played.questions < 6) {
        QVERIFY2(!played.messages.isEmpty(), "the game ended early without a word");
    } else {
        QCOMPARE(played.questions, 6);
    }
    // The played flags went back into the list, which still names every song.
    c_M3U after;
    QVERIFY(after.ReadFile(playlist));
    after.ForgetFileName();
    QCOMPARE(after.Count(), list.Count());
    if (oddOnes) {
        struct stat info {};
        QVERIFY(::lstat((m_odd + "/fifo.mp3").constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    }
}

void OddFilesTest::aPlaylistOfAMillionSongs() {
    ScreenFolder program{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
    QVERIFY(program.complete());
    // Eight songs, each named 125 000 times, relative to the list's folder.
    QByteArray text = "#EXTM3U\r\n";
    text.reserve(24 << 20);
    for (int i = 0; i < 8; ++i) {
        fixtures::SongOptions song;
        song.seconds = 1;
        song.tag = fixtures::tag("Million title " + QByteArray::number(i));
        QVERIFY(fixtures::writeMp3(program.file(QStringLiteral("PlayList/s%1.mp3").arg(i)), song));
    }
    constexpr int Songs = 1000000;
    for (int i = 0; i < Songs; ++i) {
        text += "#Quizotune:0\r\ns" + QByteArray::number(i % 8) + ".mp3\r\n";
    }
    const QString playlist = program.file(QStringLiteral("PlayList/Million.m3u"));
    QVERIFY(fixtures::writeBytes(playlist, text));

    const Ran listed = runTool({"playlist", QFile::encodeName(playlist)}, 30000);
    QCOMPARE(listed.exit, 0);
    QCOMPARE(listed.output.count('\n'), Songs);
    qInfo("quizotune-tool playlist of a million songs: %lld ms", static_cast<long long>(listed.ms));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(playAGame(playlist).questions, 6);
    qInfo("a game of a million songs, its list read and written back: %lld ms",
          static_cast<long long>(clock.elapsed()));
    c_M3U after;
    QVERIFY(after.ReadFile(playlist));
    after.ForgetFileName();
    QCOMPARE(after.Count(), Songs);
    int played = 0;
    for (int i = 0; i < Songs; ++i) {
        played += after.Played(i);
    }
    // The six songs asked, and any the game passed over as asked already.
    QVERIFY2(played >= 6 && played <= 100, qPrintable(QString::number(played)));
}

int main(int argc, char** argv) {
    gStage = faults::PrepareStage("oddfiles", 0);
    QApplication app(argc, argv);
    OddFilesTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    host::ReleaseLoadNotice();
    if (failures == 0) {
        faults::RemoveTree(gStage.work);
    }
    return failures;
}

#include "test_oddfiles.moc"
