#include "EditorFixture.h"

#include "editor/PlayerWindow.h"
#include "editor/PreviewPlayer.h"
#include "ui/Colors.h"
#include "ui/Surface.h"

#include <QtTest>

namespace {

QByteArray songBytes(const QByteArray& title) {
    return fixtures::audioBytes(2000) + fixtures::tagBlock(title, "Artist");
}

// Columns of the title area where the title's green shows.
QList<int> greenColumns(host::Canvas& area) {
    QList<int> columns;
    const QImage& image = area.Image();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (qGreen(pixel) > 200 && qRed(pixel) < 120) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

class PreviewPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsOnTopAtTheTopLeftAndStaysPut();
    void shortTitleIsCentredLongTitleScrolls();
    void untitledSongShowsItsPath();
    void markerFollowsPlayPauseAndStop();
    void markerAtTheEndStandsClearOfTheCloseButton();
    void fastForwardWhileHeld();
    void closeStopsAndHides();
    void releasingThePlayerStopsItsSong();

private:
    std::unique_ptr<fixture::EditorHome> m_home;
    std::unique_ptr<c_player> m_player;
    QByteArray m_song;
};

void PreviewPlayerTest::init() {
    m_home = std::make_unique<fixture::EditorHome>();
    m_home->player->defaultLength = 100.0;
    m_song = m_home->nativePath("song.mp3");
    QVERIFY(fixtures::writeBytes(m_song, songBytes("Greensleeves")));
    m_player = std::make_unique<c_player>();
}

void PreviewPlayerTest::cleanup() {
    m_player.reset();
    m_home.reset();
}

void PreviewPlayerTest::showsOnTopAtTheTopLeftAndStaysPut() {
    f_Player& window = m_player->Frm();
    QVERIFY(!window.isVisible()); // made, not shown
    QCOMPARE(window.windowTitle(), QStringLiteral("Mp3 Player"));
    QCOMPARE(window.size(), QSize(300, 80));
    window.move(200, 150);
    m_player->Show();
    QVERIFY(window.isVisible());
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.pos(), QPoint(0, 0));

    window.move(40, 30); // dragged away; showing again leaves it there
    m_player->Show();
    QCOMPARE(window.pos(), QPoint(40, 30));

    // The controls stand where the player's picture expects them.
    QCOMPARE(window.pTitle->geometry(), QRect(10, 10, 241, 25));
    QCOMPARE(window.TrackStartX(), 10);
    QCOMPARE(window.TrackEndX(), 251);
    QCOMPARE(window.pPlay->pos(), QPoint(10, 55));
    QCOMPARE(window.pPause->pos(), QPoint(46, 55));
    QCOMPARE(window.pStop->pos(), QPoint(82, 55));
    QCOMPARE(window.pFF->pos(), QPoint(138, 55));
    QCOMPARE(window.pX->pos(), QPoint(254, 0));
}

void PreviewPlayerTest::shortTitleIsCentredLongTitleScrolls() {
    f_Player& window = m_player->Frm();
    m_player->Show();
    m_player->OpenFile(m_song);
    QVERIFY(!window.Scrolling());
    const QList<int> green = greenColumns(*window.pTitle);
    QVERIFY(!green.isEmpty());
    const int textWidth = window.pTitle->TextWidth(QStringLiteral("Greensleeves"));
    const double left = (241 - textWidth) / 2.0;
    QVERIFY2(qAbs(green.first() - left) <= 2, qPrintable(QString::number(green.first())));
    fixture::saveShot(window, QStringLiteral("player-short-title.png"));

    // Without a title in its tag, a song shows its path: here wider than the box.
    const QByteArray longSong =
        m_home->nativePath("A Very Long Song Title That Is Much Wider Than The Box.mp3");
    QVERIFY(fixtures::writeBytes(longSong, fixtures::audioBytes(100)));
    m_player->OpenFile(longSong);
    QVERIFY(window.Scrolling());
    QCOMPARE(window.ScrollX(), 0);
    window.PosTimer_Timer();
    QCOMPARE(window.ScrollX(), -3);
    const int textWidthLong = window.pTitle->TextWidth(QFile::decodeName(longSong));
    int ticks = 1;
    int lastLeft = 0;
    while (window.ScrollX() != 241 && ticks < 10000) {
        lastLeft = window.ScrollX();
        window.PosTimer_Timer();
        ++ticks;
    }
    // It leaves wholly before it re-enters: the last x on the way out is the first one at
    // which the whole text is still to the left of the area's edge or touching it.
    QCOMPARE(ticks, textWidthLong / 3 + 1);
    QVERIFY(lastLeft >= -textWidthLong && lastLeft - 3 < -textWidthLong);
    QCOMPARE(window.ScrollX(), 241); // back in from the right edge
    for (int i = 0; i < 30; ++i) {
        window.PosTimer_Timer();
    }
    QCOMPARE(window.ScrollX(), 241 - 90);
    QVERIFY(!greenColumns(*window.pTitle).isEmpty());
    fixture::saveShot(window, QStringLiteral("player-scrolling-title.png"));

    // The next song replaces the title.
    m_player->OpenFile(m_song);
    QVERIFY(!window.Scrolling());
}

void PreviewPlayerTest::untitledSongShowsItsPath() {
    const QByteArray bare = m_home->nativePath("b.mp3");
    QVERIFY(fixtures::writeBytes(bare, fixtures::audioBytes(500)));
    m_player->OpenFile(bare);
    QCOMPARE(m_home->player->opened.last(), bare);
    QCOMPARE(m_player->Frm().Scrolling(),
             m_player->Frm().pTitle->TextWidth(QFile::decodeName(bare)) > 241);
    const QList<int> green = greenColumns(*m_player->Frm().pTitle);
    QVERIFY(m_player->Frm().Scrolling() || !green.isEmpty());
}

void PreviewPlayerTest::markerFollowsPlayPauseAndStop() {
    f_Player& window = m_player->Frm();
    ScriptedPlayer& audio = *m_home->player;
    m_player->Show();
    m_player->OpenFile(m_song);
    QCOMPARE(audio.opened.last(), m_song);
    QCOMPARE(audio.State(), 0); // opened, not started
    QCOMPARE(window.sPos->x(), 10);
    QCOMPARE(window.sPos->y(), 38); // centred on the track at y 45

    m_player->bPlay_Clicked();
    QCOMPARE(audio.State(), 2);
    QCOMPARE(window.PosTimer->Interval(), 100);
    m_home->person->advance(10'000);
    window.PosTimer_Timer();
    QCOMPARE(window.sPos->x(), 34); // 10 % of 241 pixels from x 10

    m_player->bPause_Clicked();
    m_home->person->advance(30'000);
    window.PosTimer_Timer();
    QCOMPARE(window.sPos->x(), 34);
    QCOMPARE(window.PosTimer->Interval(), 100); // pause keeps the timer

    m_player->bPause_Clicked(); // again: resumes
    m_home->person->advance(30'000);
    window.PosTimer_Timer();
    QCOMPARE(window.sPos->x(), 106); // 40 %

    m_player->bStop_Clicked();
    QCOMPARE(window.PosTimer->Interval(), 0);
    QCOMPARE(audio.Position(), 0.0);
    QCOMPARE(window.sPos->x(), 10); // back at the start with the song, with no tick to come

    window.SetPos(100);
    QCOMPARE(window.sPos->x(), 251);
}

void PreviewPlayerTest::markerAtTheEndStandsClearOfTheCloseButton() {
    f_Player& window = m_player->Frm();
    m_player->Show();
    m_player->OpenFile(m_song);
    window.SetPos(100);
    const QRect marker = window.sPos->geometry();
    QCOMPARE(marker, QRect(window.TrackEndX(), 38, 5, 15)); // its left edge at the track's end
    fixture::saveShot(window, QStringLiteral("player-marker-at-end.png"));

    // The whole marker shows, in its green: no button is drawn over any of it.
    const QImage shot = window.grab().toImage();
    int hidden = 0;
    for (int y = marker.top(); y <= marker.bottom(); ++y) {
        for (int x = marker.left(); x <= marker.right(); ++x) {
            hidden += shot.pixel(x, y) == qRgb(50, 255, 50) ? 0 : 1;
        }
    }
    QCOMPARE(hidden, 0);

    // The close button's picture (where its area differs from the panel behind it) keeps a
    // gap of a few pixels from the marker's right edge.
    const QImage panel = c_Surface::LoadBitmap(QStringLiteral("\\Images\\PlayBack.bmp"))
                             .convertToFormat(QImage::Format_RGB32);
    const QImage close = window.pX->Image();
    int buttonLeft = window.width();
    for (int y = 0; y < close.height(); ++y) {
        for (int x = 0; x < close.width(); ++x) {
            if (close.pixel(x, y) != panel.pixel(window.pX->x() + x, window.pX->y() + y)) {
                buttonLeft = std::min(buttonLeft, window.pX->x() + x);
            }
        }
    }
    QVERIFY2(buttonLeft - marker.right() > 3, qPrintable(QString::number(buttonLeft)));
}

void PreviewPlayerTest::fastForwardWhileHeld() {
    f_Player& window = m_player->Frm();
    ScriptedPlayer& audio = *m_home->player;
    m_player->Show();
    m_player->OpenFile(m_song);
    m_player->bPlay_Clicked();
    QTest::mousePress(window.pFF, Qt::LeftButton, {}, QPoint(18, 12));
    QCOMPARE(audio.Rate(), 2.0);
    m_home->person->advance(10'000);
    QCOMPARE(audio.Position(), 20.0);
    QTest::mouseRelease(window.pFF, Qt::LeftButton, {}, QPoint(18, 12));
    QCOMPARE(audio.Rate(), 1.0);
    m_home->person->advance(10'000);
    QCOMPARE(audio.Position(), 30.0);
}

void PreviewPlayerTest::closeStopsAndHides() {
    f_Player& window = m_player->Frm();
    ScriptedPlayer& audio = *m_home->player;
    m_player->Show();
    m_player->OpenFile(m_song);
    m_player->bPlay_Clicked();
    m_home->person->advance(5'000);
    window.move(70, 70);
    m_player->bX_Clicked();
    QVERIFY(!window.isVisible());
    QCOMPARE(audio.State(), 0);
    QCOMPARE(audio.Position(), 0.0);
    QCOMPARE(window.PosTimer->Interval(), 0); // a hidden player does not tick

    m_player->Show(); // the next preview opens it at the top-left corner again
    QCOMPARE(window.pos(), QPoint(0, 0));
}

void PreviewPlayerTest::releasingThePlayerStopsItsSong() {
    m_player->Show();
    m_player->OpenFile(m_song);
    m_player->bPlay_Clicked();
    QCOMPARE(m_home->player->State(), 2);
    m_player.reset();
    QCOMPARE(m_home->player->State(), 0);
}

QTEST_MAIN(PreviewPlayerTest)
#include "test_preview_player.moc"
