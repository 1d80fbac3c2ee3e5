#include "../support/ScriptedInteraction.h"
#include "games/GameRules.h"
#include "games/SongDraw.h"
#include "media/Playlist.h"

#include <QtTest>

using games::SongDraw;

namespace {

// A list of songs "s1" ... "sN"; those in broken do not open.
struct Draws {
    QList<QByteArray> asked;  // the songs the questions asked, in order
    QList<QByteArray> opened; // every song the opener was given
    bool outOfSongs = false;
};

// The first playedBefore songs of the list's order were asked by an earlier game.
Draws drawFrom(int songs, const QSet<QByteArray>& broken, int playedBefore, int questions) {
    c_M3U list;
    for (int i = 1; i <= songs; ++i) {
        list.AddNative("s" + QByteArray::number(i));
    }
    list.RandomizeList(); // as a game starts
    for (int i = 0; i < playedBefore; ++i) {
        list.NextUnplayedNative();
    }
    SongDraw draw;
    Draws result;
    const auto open = [&](const QByteArray& song) {
        result.opened << song;
        return !broken.contains(song);
    };
    for (int question = 0; question < questions; ++question) {
        const QByteArray song = draw.Next(list, open);
        if (song.isEmpty()) {
            break;
        }
        result.asked << song;
        // The song left open is the one asked.
        if (result.opened.last() != song) {
            qWarning() << "left open" << result.opened.last() << "but asked" << song;
            return {};
        }
    }
    result.outOfSongs = draw.OutOfSongs();
    if (draw.Questions() != result.asked.size()) {
        qWarning() << "counted" << draw.Questions() << "questions for" << result.asked.size();
        return {};
    }
    return result;
}

QSet<QByteArray> songsOf(const QList<QByteArray>& songs) {
    return QSet<QByteArray>(songs.cbegin(), songs.cend());
}

} // namespace

class SongDrawTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_seam = std::make_unique<ScopedInteraction>(); }
    void cleanup() { m_seam.reset(); }
    void drawsOnlySongsThatOpenAndNoneTwice_data();
    void drawsOnlySongsThatOpenAndNoneTwice();

private:
    std::unique_ptr<ScopedInteraction> m_seam;
};

void SongDrawTest::drawsOnlySongsThatOpenAndNoneTwice_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<QList<QByteArray>>("broken");
    QTest::addColumn<int>("playedBefore");
    QTest::addColumn<int>("questions");
    // How many questions are asked before the list is out of songs (-1: never), and how many
    // different songs they ask at most before one comes again.
    QTest::addColumn<int>("askedBeforeOut");
    QTest::addColumn<int>("different");

    QTest::newRow("every song opens: each once")
        << 12 << QList<QByteArray>{} << 0 << 12 << -1 << 12;
    QTest::newRow("broken songs are passed over")
        << 12 << QList<QByteArray>{"s2", "s5"} << 0 << 10 << -1 << 10;
    QTest::newRow("enough songs: the list starts over after all are asked")
        << games::kMinimumSongs << QList<QByteArray>{} << 0 << 3 * games::kMinimumSongs << -1
        << games::kMinimumSongs;
    QTest::newRow("the list starts over mid-game: the songs this game asked are passed over")
        << 12 << QList<QByteArray>{} << 4 << 12 << -1 << 12;
    QTest::newRow("too few that play: out once they are asked")
        << 12 << QList<QByteArray>{"s1", "s3", "s5", "s7", "s9", "s11"} << 0 << 20 << 6 << 6;
    QTest::newRow("none plays") << 12 << QList<QByteArray>{"s1", "s2", "s3", "s4",  "s5",  "s6",
                                                           "s7", "s8", "s9", "s10", "s11", "s12"}
                                << 0 << 5 << 0 << 0;
    QTest::newRow("an empty list") << 0 << QList<QByteArray>{} << 0 << 3 << 0 << 0;
}

void SongDrawTest::drawsOnlySongsThatOpenAndNoneTwice() {
    QFETCH(int, songs);
    QFETCH(QList<QByteArray>, broken);
    QFETCH(int, playedBefore);
    QFETCH(int, questions);
    QFETCH(int, askedBeforeOut);
    QFETCH(int, different);
    const QSet<QByteArray> brokenSet = songsOf(broken);
    const Draws draws = drawFrom(songs, brokenSet, playedBefore, questions);

    QCOMPARE(draws.outOfSongs, askedBeforeOut >= 0);
    QCOMPARE(draws.asked.size(), askedBeforeOut >= 0 ? askedBeforeOut : questions);
    QVERIFY(!songsOf(draws.asked).intersects(brokenSet));
    // Runs of `different` questions ask `different` songs: none comes again before every one
    // that plays has been asked.
    for (int from = 0; different > 0 && from + different <= draws.asked.size(); from += different) {
        QCOMPARE(songsOf(draws.asked.mid(from, different)).size(), different);
    }
    QCOMPARE(songsOf(draws.asked).size(), different);
}

QTEST_GUILESS_MAIN(SongDrawTest)
#include "test_songdraw.moc"
