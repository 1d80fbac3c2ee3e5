// A game from a chosen playlist of 10,000 songs to its first question on screen (read,
// shuffle, open and seek the song, draw the choices from their tags, draw the screen), and the
// CPU a question costs while it waits for the answer with the answer timer running.
// Goals: the first question at most 50 ms (median), a waiting question at most 2 % of one core.
#include "bench/BenchClock.h"
#include "bench/BenchGoal.h"
#include "bench/audio/BenchSongs.h"
#include "chooser/ChooserWindow.h"
#include "games/GameScreen.h"
#include "games/MultipleChoiceGame.h"
#include "host/EventPump.h"
#include "host/PictureArea.h"
#include "host/ProgramFolder.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"
#include "tests/support/ScreenFolder.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Songs = 10000;
constexpr int RealSongs = 8; // distinct MP3 files; the other names are hard links to them

template <typename Window> Window* visible() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void click(host::PictureArea* area) {
    const QPoint middle(area->width() / 2, area->height() / 2 + 4);
    QTest::mouseMove(area, middle);
    QTest::mouseClick(area, Qt::LeftButton, {}, middle);
}

// RealSongs three-minute MP3 files with titles of their own (one encoding, copied with another
// tag), and a playlist of Songs names in 100 folders, hard links to them.
bool makeSongs(const QString& folder, const QString& playlistPath) {
    mp3kit::EncodeOptions options;
    options.quality = 9; // fast to make; decoding costs the same
    const QString first = folder + QStringLiteral("/real0.mp3");
    if (!mp3kit::WriteMp3(first, benchMusic(180.0), options)) {
        return false;
    }
    QFile encoded(first);
    if (!encoded.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray audio = encoded.readAll();
    QList<QByteArray> real;
    for (int i = 0; i < RealSongs; ++i) {
        const QString path = folder + QStringLiteral("/real%1.mp3").arg(i);
        mp3kit::Id3v1Tag tag;
        tag.title = "Song number " + QByteArray::number(i);
        tag.artist = "Bench";
        QFile song(path);
        if (!song.open(QIODevice::WriteOnly) || song.write(audio + mp3kit::Id3v1Bytes(tag)) < 0) {
            return false;
        }
        real << QFile::encodeName(path);
    }
    c_M3U playlist;
    for (int i = 0; i < Songs; ++i) {
        const QString dir = folder + QStringLiteral("/Artist %1").arg(i / 100, 3, 10, QChar('0'));
        QDir().mkpath(dir);
        const QByteArray name =
            QFile::encodeName(dir + QStringLiteral("/%1 - Track.mp3").arg(i, 5, 10, QChar('0')));
        if (::link(real[i % RealSongs].constData(), name.constData()) != 0) {
            return false;
        }
        playlist.AddNative(name);
    }
    return playlist.WriteFile(playlistPath);
}

struct Result {
    double toQuestionMs = 0;
    double cpuPercent = 0;
};

// One game up to its first question; with WaitMs > 0 it then presses Play and waits that long
// for an answer, measuring the process's CPU meanwhile. The window is closed at the end.
Result playToFirstQuestion(ScriptedInteraction& person, const QString& playlist, int waitMs) {
    Result result;
    QElapsedTimer clock;
    bool chosen = false;
    // Polls until the question is up, then stops: it costs nothing while the CPU is measured.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!chosen) {
            if (f_Quick* chooser = visible<f_Quick>()) {
                const QFileInfo file(playlist);
                person.openAnswers << host::FileSelection{file.path(), {file.fileName()}};
                chosen = true;
                clock.start();
                click(chooser->pUsePlayList);
            }
            return;
        }
        f_Multi* window = visible<f_Multi>();
        if (!window || !window->pPlay->isVisible()) {
            return;
        }
        window->repaint(); // on screen, whether or not it was painted already
        result.toQuestionMs = double(clock.nsecsElapsed()) / 1e6;
        poll.stop();
        if (waitMs <= 0) {
            window->close();
            return;
        }
        click(window->pPlay);
        QTimer::singleShot(300, [&result, window, waitMs] {
            const double cpuBefore = bench::processCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            host::WaitMilliseconds(waitMs);
            result.cpuPercent = 100.0 * (bench::processCpuSeconds() - cpuBefore) /
                                (double(wall.nsecsElapsed()) / 1e9);
            window->close();
        });
    });
    poll.start(0);
    c_gMulti game;
    game.Players = 1;
    game.Run();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QUIZOTUNE_AUDIO", "null");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int waitMs = argc > 2 ? std::max(500, std::atoi(argv[2])) : 5000;

    const ScreenFolder folder(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    QDir(folder.path()).mkpath(QStringLiteral("Songs"));
    const QString playlist = folder.file(QStringLiteral("PlayList/Bench.m3u"));
    if (!folder.complete() || !makeSongs(folder.file(QStringLiteral("Songs")), playlist)) {
        std::printf("could not make the songs\n");
        return 1;
    }
    ScopedInteraction person;

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        times.push_back(playToFirstQuestion(*person, playlist, 0).toQuestionMs);
    }
    bench::Goals goals;
    std::printf("playlist of %d songs to the first question: median %.1f ms, best %.1f ms "
                "(%d runs)\n",
                Songs, bench::median(times), bench::best(times), runs);
    goals.atMost("chosen playlist of 10,000 songs to the first question", bench::median(times), 50,
                 "ms");

    const Result playing = playToFirstQuestion(*person, playlist, waitMs);
    std::printf("waiting for an answer, clip playing, timer running: %.2f %% of one core "
                "(%.1f s)\n",
                playing.cpuPercent, waitMs / 1000.0);
    goals.atMost("a question waiting, clip playing", playing.cpuPercent, 2, "% of one core");
    media::SetAudio(std::make_unique<ScriptedPlayer>());
    const Result silent = playToFirstQuestion(*person, playlist, waitMs);
    std::printf("the same without decoding (scripted player): %.2f %% of one core\n",
                silent.cpuPercent);
    media::ReleaseSharedObjects();
    return goals.exitCode();
}
