#include "GamePlay.h"

#include "FileFixtures.h"
#include "Mp3Fixtures.h"
#include "ScreenFolder.h"
#include "ScriptedInteraction.h"
#include "games/BettingGame.h"
#include "games/HighScoreTable.h"
#include "games/MultipleChoiceGame.h"
#include "host/LoadingNotice.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QtTest>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUIZOTUNE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIZOTUNE_UNDER_ASAN 1
#endif
#endif
#ifndef QUIZOTUNE_UNDER_ASAN
#define QUIZOTUNE_UNDER_ASAN 0
#endif

namespace {

// What the process holds. Qt's global thread pool is counted apart: it grows on demand up
// to its fixed maximum and retires idle threads, and each of its threads holds one file (the
// eventfd that wakes it).
struct Use {
    qint64 residentBytes = 0;
    int threads = 0; // not counting the pool's
    int pooled = 0;
    int files = 0; // not counting the pool threads' own
};

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

Use useNow() {
    Use use;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        use.residentBytes = fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
    }
    for (const QString& task : entriesOf(QStringLiteral("/proc/self/task"))) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        const bool pooled =
            name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)";
        (pooled ? use.pooled : use.threads) += 1;
    }
    use.files = int(entriesOf(QStringLiteral("/proc/self/fd")).size()) - use.pooled;
    return use;
}

} // namespace

// Many games in a row, both kinds and up to four players, on the real player with the silent
// sink: what the process holds after question 500 is what it held after question 50.
class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void fiveHundredQuestionsLeaveNothingGrowing();
};

void SoakTest::fiveHundredQuestionsLeaveNothingGrowing() {
    QVERIFY(qEnvironmentVariable("QUIZOTUNE_AUDIO") == QLatin1String("null"));
    ScreenFolder program{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
    QVERIFY(program.complete());
    ScopedInteraction interaction;
    interaction->holdClock();
    ScriptedPlayer notes;
    media::SetAudio(std::make_unique<faults::RecordingPlayer>(notes));

    // Twelve songs of 30 s, so that every question seeks into its song.
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("Songs")));
    c_M3U list;
    for (int i = 0; i < 12; ++i) {
        fixtures::SongOptions song;
        song.seconds = 30;
        song.hertz = 300 + 40 * i;
        song.channels = 1;
        song.sampleRate = 22050;
        song.tag = fixtures::tag("Soak title " + QByteArray::number(i));
        const QString path = program.file(QStringLiteral("Songs/song%1.mp3").arg(i));
        QVERIFY(fixtures::writeMp3(path, song));
        list.Add(path);
    }
    const QString playlist = program.file(QStringLiteral("PlayList/Soak.m3u"));
    QVERIFY(list.WriteFile(playlist));

    constexpr int Questions = 500;
    int asked = 0;
    Use atFifty;
    Use atEnd;
    QElapsedTimer clock;
    clock.start();
    faults::EndOfGame person;
    // One game after another: multiple choice, then betting, with 1 .. 4 players in turn.
    for (int game = 0; asked < Questions; ++game) {
        const bool betting = game % 2 == 1;
        const int players = 1 + (game / 2) % 4;
        notes.opened.clear();
        GameDriver d(*interaction, notes, &faults::ShownTitle);
        d.choosePlaylist(playlist);
        for (int turn = 0; turn < 6 * players; ++turn) {
            if (betting) {
                d.bet(1 + turn % 4);
            }
            d.play();
            if (!betting && turn % 5 == 0) { // the betting game offers no hint
                d.hint();
            }
            d.answer(turn % 3 == 0 ? GameDriver::Answer::Wrong : GameDriver::Answer::Right,
                     300 + 97 * (turn % 7));
            d.custom(
                QStringLiteral("count"), [](f_Multi&) { return true; },
                [&](f_Multi&) {
                    // The driver's own pictures of the screens would be measured with the game.
                    d.questionShots.clear();
                    d.resultShots.clear();
                    d.betShots.clear();
                    ++asked;
                    if (asked == 50) {
                        atFifty = useNow();
                    } else if (asked == Questions) {
                        atEnd = useNow();
                    }
                });
            d.cont();
        }
        bool ended = false;
        if (betting) {
            c_gBet quiz;
            quiz.Players = qint16(players);
            quiz.Run();
            ended = quiz.ExitProgram;
        } else {
            c_gMulti quiz;
            quiz.Players = qint16(players);
            quiz.Run();
            ended = quiz.ExitProgram;
        }
        QVERIFY2(
            d.finished(),
            qPrintable(
                QStringLiteral("game %1 stopped before the step %2").arg(game).arg(d.pending())));
        QVERIFY(!ended);
        QVERIFY(interaction->messages.isEmpty());
    }
    qInfo("%d questions in %lld ms; after question 50: %lld kB resident, %d threads (and %d of "
          "the pool), %d files; after question %d: %lld kB, %d threads (and %d), %d files",
          asked, static_cast<long long>(clock.elapsed()),
          static_cast<long long>(atFifty.residentBytes / 1024), atFifty.threads, atFifty.pooled,
          atFifty.files, Questions, static_cast<long long>(atEnd.residentBytes / 1024),
          atEnd.threads, atEnd.pooled, atEnd.files);
    QVERIFY(atFifty.residentBytes > 0);
#if !QUIZOTUNE_UNDER_ASAN
    // AddressSanitizer holds freed memory back in its quarantine until that fills, so resident
    // memory grows there by design; threads and files still say what leaks.
    QVERIFY2(qAbs(atEnd.residentBytes - atFifty.residentBytes) <= atFifty.residentBytes / 10,
             "the resident memory moved by more than 10 %");
#endif
    QVERIFY2(atEnd.threads <= atFifty.threads, "threads grew");
    QVERIFY2(atEnd.files <= atFifty.files, "open files grew");
    QVERIFY(atEnd.pooled <= QThreadPool::globalInstance()->maxThreadCount());

    // Every file the games wrote reads back whole.
    for (const char* name : {"H1.dat", "H2.dat"}) {
        const QByteArray bytes = fixtures::readBytes(program.file(QLatin1String(name)));
        const std::optional<games::HighScoreTable> table = games::HighScoreTable::FromBytes(bytes);
        QVERIFY2(table, name);
        QVERIFY(table->At(0).name.startsWith(QStringLiteral("Zed")));
    }
    c_M3U after;
    QVERIFY(after.ReadFile(playlist));
    after.ForgetFileName();
    QCOMPARE(after.Count(), 12);
    media::ReleaseSharedObjects();
    host::ReleaseLoadNotice();
}

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
