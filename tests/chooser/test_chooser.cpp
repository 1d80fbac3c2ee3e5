#include "../support/FileFixtures.h"
#include "../support/ScreenFolder.h"
#include "../support/ScriptedInteraction.h"
#include "chooser/ChooserKeys.h"
#include "chooser/EditorLink.h"
#include "chooser/QuickPlayTexts.h"
#include "chooser/SongSourceChooser.h"
#include "host/LoadingNotice.h"
#include "host/Settings.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"

#include <QApplication>
#include <QQueue>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace quickplay = media::quickplay;

namespace {

// The person in front of the chooser: each time it is up, takes the next choice. Dialogs are
// answered by the scripted interaction.
class ChooserUser : public QObject {
public:
    // The first five click a picture in the window, Close being the window's own close picture;
    // WindowManager closes the window from outside, without a click.
    enum Choice { QuickPlay, PlayList, Editor, Minimise, Close, WindowManager };

    // With byKeys the choices are made with their keys (Q, P, C, Escape) instead of the mouse.
    explicit ChooserUser(const QList<Choice>& choices, bool byKeys = false) : m_byKeys(byKeys) {
        m_choices.append(choices);
        connect(&mTimer, &QTimer::timeout, this, &ChooserUser::step);
        mTimer.start(0);
        // A timer of its own: a choice runs inside step, and Qt never re-enters a timer.
        connect(&m_watch, &QTimer::timeout, this, &ChooserUser::watch);
        m_watch.start(0);
    }

    int shown = 0;       // how often the chooser was up and a choice was taken
    QImage firstScreen;  // the chooser as first seen
    QStringList notices; // texts of the loading notice seen while it was up
    QImage noticeShot;   // the notice once it counts songs
    // Runs at the start of each watch pass, whether or not the notice is visible; a test can use
    // it to move the scripted clock.
    std::function<void()> eachTick;

private:
    void watch() {
        if (eachTick) {
            eachTick();
        }
        host::f_Load& notice = host::LoadNotice();
        // Only a text that differs from the last one is noted, so a notice that stays up for many
        // passes gives one entry.
        if (notice.isVisible() &&
            (notices.isEmpty() || notices.last() != notice.lLoading->text())) {
            notices << notice.lLoading->text();
            // Waits for the third different text, since the first is the plain one without a
            // count.
            if (noticeShot.isNull() && notices.size() > 2) {
                noticeShot = notice.grab().toImage();
            }
        }
    }

    void step() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* chooser = qobject_cast<f_Quick*>(window);
            // A hidden or minimised chooser is passed over, so while one is out of the way no
            // choice is used up.
            if (chooser && chooser->isVisible() && !chooser->isMinimized()) {
                choose(*chooser);
                // One choice a pass. The choice may have closed windows that are still in the list
                // being walked, so the walk must not go on.
                return;
            }
        }
    }

    void choose(f_Quick& window) {
        if (firstScreen.isNull()) {
            firstScreen = window.grab().toImage();
        }
        ++shown;
        // A chooser still up when the script has run out is closed, and the test sees it.
        const Choice choice = m_choices.isEmpty() ? Close : m_choices.dequeue();
        if (choice == Minimise) {
            click(window.pMin);
            QVERIFY(window.isMinimized());
            window.showNormal();
            return;
        }
        if (choice == WindowManager) {
            window.close();
            return;
        }
        if (m_byKeys) {
            const Qt::Key key = choice == QuickPlay  ? Qt::Key_Q
                                : choice == PlayList ? Qt::Key_P
                                : choice == Editor   ? Qt::Key_C
                                                     : Qt::Key_Escape;
            QTest::keyClick(&window, key);
            return;
        }
        host::PictureArea* area = choice == QuickPlay  ? window.pUseDir
                                  : choice == PlayList ? window.pUsePlayList
                                  : choice == Editor   ? window.pEditor
                                                       : window.pX;
        click(area);
    }

    static void click(host::PictureArea* area) {
        const QPoint middle(area->width() / 2, area->height() / 2 + 4);
        QTest::mouseMove(area, middle);
        QTest::mousePress(area, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(area, Qt::LeftButton, {}, middle);
    }

    QQueue<Choice> m_choices;
    bool m_byKeys = false;
    QTimer mTimer;
    QTimer m_watch;
};

using Choices = QList<ChooserUser::Choice>;

} // namespace

class ChooserTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void quickPlayNeedsTenSongs_data();
    void quickPlayNeedsTenSongs();
    void quickPlayKeepsThePlayedFlagsOfTheLastGame();
    void missingTitlesAskBeforePlaying_data();
    void missingTitlesAskBeforePlaying();
    void folderDialogStartsAtTheLastFolder_data();
    void folderDialogStartsAtTheLastFolder();
    void cancelledDialogsShowTheChooserAgain();
    void playlistChosenInThePlayListFolder();
    void aFileThatIsNoPlaylistIsRefusedAndTheChooserComesBack();
    void editorLeftWithPlayGameComesBack();
    void closingEndsTheProgram_data();
    void closingEndsTheProgram();
    void longScanCountsSongsOnTheNotice();
    void keysStandForTheButtons_data();
    void keysStandForTheButtons();

private:
    // Songs 1 .. Count in Folder, each with a title unless listed as untitled.
    void makeSongs(const QString& folder, int count, QList<int> untitled = {});
    QString quickPlaylist() const { return playlistFolder() + QStringLiteral("/Quick.m3u"); }
    // The user's playlists, apart from the program folder, which may be read-only.
    QString playlistFolder() const { return m_userData->filePath(QStringLiteral("PlayList")); }
    QString mp3Dir() const {
        return host::GetSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"),
                                QStringLiteral("Mp3Dir"));
    }
    static int songsIn(const QString& playlist) {
        c_M3U list;
        list.ReadFile(playlist);
        list.ForgetFileName();
        return list.Count();
    }

    std::unique_ptr<ScreenFolder> m_program;
    std::unique_ptr<QTemporaryDir> m_songs;
    std::unique_ptr<QTemporaryDir> m_userData;
    // The first star gives the ScopedInteraction, the second the scripted person in it. Valid only
    // between init and cleanup.
    ScriptedInteraction& person() { return **m_user; }
    std::unique_ptr<ScopedInteraction> m_user;
};

void ChooserTest::init() {
    QCursor::setPos(QPoint(10, 590));
    m_program = std::make_unique<ScreenFolder>(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    QVERIFY(m_program->complete());
    m_userData = std::make_unique<QTemporaryDir>();
    host::SetUserDataFolder(m_userData->path());
    QVERIFY(QDir().mkpath(playlistFolder()));
    m_songs = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<ScopedInteraction>();
    host::SaveSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"), QStringLiteral("Mp3Dir"),
                      QString());
}

void ChooserTest::cleanup() {
    chooser::SetEditorRunner({});
    media::ReleaseSharedObjects();
    m_user.reset();
    m_songs.reset();
    m_program.reset();
    m_userData.reset();
}

void ChooserTest::makeSongs(const QString& folder, int count, QList<int> untitled) {
    QDir().mkpath(folder);
    for (int song = 1; song <= count; ++song) {
        const QByteArray title = "Song " + QByteArray::number(song);
        // The tag goes behind the audio. An untitled song gets no tag at all, rather than one with
        // an empty title.
        const QByteArray tag = untitled.contains(song) ? QByteArray() : fixtures::tagBlock(title);
        QVERIFY(fixtures::writeBytes(folder + QStringLiteral("/%1.mp3").arg(song),
                                     fixtures::audioBytes(500) + tag));
    }
}

void ChooserTest::quickPlayNeedsTenSongs_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("nine") << 9 << false;
    QTest::newRow("ten") << 10 << false;
    QTest::newRow("nine, by keys") << 9 << true;
    QTest::newRow("ten, by keys") << 10 << true;
}

void ChooserTest::quickPlayNeedsTenSongs() {
    QFETCH(int, songs);
    QFETCH(bool, byKeys);
    // Some songs in a subfolder, and a file that only has ".mp3" inside its name.
    makeSongs(m_songs->path(), songs - 3);
    makeSongs(m_songs->filePath(QStringLiteral("More")), 3);
    QVERIFY(fixtures::writeBytes(m_songs->filePath(QStringLiteral("notes.mp3.txt")), "x"));
    person().folderAnswers << m_songs->path();

    ChooserUser user({ChooserUser::QuickPlay}, byKeys);
    c_Quick chooser;
    const QString chosen = chooser.GetM3U();

    QCOMPARE(songsIn(quickPlaylist()), songs); // written in both cases
    QCOMPARE(mp3Dir(), m_songs->path());
    QVERIFY(host::LoadNotice().isVisible()); // until the game's first question
    if (songs < quickplay::kMinimumSongs) {
        QCOMPARE(person().messages.size(), 1);
        QCOMPARE(person().messages[0].text,
                 QString("Quizotune Requires atleast 10 songs to play.\r\n"
                         "This directory has 9 songs."));
        QCOMPARE(person().messages[0].style, int(host::vbCritical));
        QCOMPARE(person().messages[0].title, QString("Quizotune"));
        QCOMPARE(user.shown, 2); // the chooser again, then closed by the script
        QCOMPARE(chooser.ExitProgram, true);
    } else {
        QVERIFY(person().messages.isEmpty());
        QCOMPARE(user.shown, 1);
        QCOMPARE(chooser.ExitProgram, false);
        QCOMPARE(chosen, quickPlaylist());
    }
}

void ChooserTest::quickPlayKeepsThePlayedFlagsOfTheLastGame() {
    makeSongs(m_songs->path(), 10);
    const QByteArray folder = QFile::encodeName(m_songs->path());
    // The last game asked songs 3 and 7 and one that has gone since.
    QVERIFY(fixtures::writeBytes(
        quickPlaylist(), "#EXTM3U\r\n#Quizotune:1\r\n" + folder + "/3.mp3\r\n#Quizotune:1\r\n" +
                             folder + "/gone.mp3\r\n#Quizotune:1\r\n" + folder + "/7.mp3\r\n"));
    person().folderAnswers << m_songs->path();
    ChooserUser user({ChooserUser::QuickPlay});
    c_Quick chooser;
    QCOMPARE(chooser.GetM3U(), quickPlaylist());

    c_M3U written;
    QVERIFY(written.ReadFile(quickPlaylist()));
    written.ForgetFileName();
    // The folder decides which songs are listed and the old playlist only gives their flags:
    // gone.mp3 is dropped, and the eight songs it did not name come in as not played.
    QCOMPARE(written.Count(), 10);
    for (int i = 0; i < written.Count(); ++i) {
        const bool asked = written.NativeFileName(i).endsWith("/3.mp3") ||
                           written.NativeFileName(i).endsWith("/7.mp3");
        QCOMPARE(written.Played(i), asked ? 1 : 0);
    }
}

void ChooserTest::missingTitlesAskBeforePlaying_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes plays") << int(host::vbYes);
    QTest::newRow("no chooses again") << int(host::vbNo);
}

void ChooserTest::missingTitlesAskBeforePlaying() {
    QFETCH(int, answer);
    makeSongs(m_songs->path(), 12, {4});
    // An old playlist with a single entry, so that finding 12 songs later proves it was replaced.
    QVERIFY(fixtures::writeBytes(quickPlaylist(), "#EXTM3U\r\n#Quizotune:0\r\n/old.mp3\r\n"));
    person().folderAnswers << m_songs->path();
    person().messageAnswers << answer;

    // Close is needed only after No, which brings the chooser back; after Yes it stays unused.
    ChooserUser user({ChooserUser::QuickPlay, ChooserUser::Close});
    c_Quick chooser;
    const QString chosen = chooser.GetM3U();

    QCOMPARE(person().messages.size(), 1);
    QCOMPARE(person().messages[0].text, quickplay::MissingTitlesWarning());
    QVERIFY(person().messages[0].text.startsWith(
        "Warning playlist contains entries with no song titles.\r\nAlthough you can still play, "));
    QCOMPARE(person().messages[0].style, int(host::vbYesNo));
    QCOMPARE(songsIn(quickPlaylist()), 12); // rewritten before the question
    const bool plays = answer == host::vbYes;
    QCOMPARE(user.shown, plays ? 1 : 2);
    QCOMPARE(chooser.ExitProgram, !plays);
    // The path comes back in both cases, even when No was followed by closing. A caller has to
    // look at ExitProgram to know whether to play.
    QCOMPARE(chosen, quickPlaylist());
}

void ChooserTest::folderDialogStartsAtTheLastFolder_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("demoSongs"); // the program folder holds "Demo Songs"
    QTest::newRow("never saved, no demo songs: the Music folder")
        << QString() << host::MusicFolder() << false;
    QTest::newRow("never saved: the demo songs")
        << QString() << QStringLiteral("<program>/Demo Songs") << true;
    QTest::newRow("saved and there")
        << QStringLiteral("<songs>") << QStringLiteral("<songs>") << true;
    QTest::newRow("saved but gone: home")
        << QStringLiteral("/no/such/folder") << QDir::homePath() << true;
    QTest::newRow("not absolute: home") << QStringLiteral(".") << QDir::homePath() << false;
}

void ChooserTest::folderDialogStartsAtTheLastFolder() {
    QFETCH(QString, saved);
    QFETCH(QString, start);
    QFETCH(bool, demoSongs);
    saved.replace(QStringLiteral("<songs>"), m_songs->path());
    start.replace(QStringLiteral("<songs>"), m_songs->path());
    start.replace(QStringLiteral("<program>"), m_program->path());
    const QString demo = m_program->file(QStringLiteral("Demo Songs"));
    QVERIFY(demoSongs ? QDir().mkpath(demo) : QDir(demo).removeRecursively());
    host::SaveSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"), QStringLiteral("Mp3Dir"),
                      saved);
    ChooserUser user({ChooserUser::QuickPlay, ChooserUser::Close});
    c_Quick chooser;
    chooser.GetM3U();
    QCOMPARE(person().folderStartFolders, QStringList{start});
    QCOMPARE(person().folderTitles, QStringList{"Add Folder"});
}

void ChooserTest::cancelledDialogsShowTheChooserAgain() {
    // Neither dialog has an answer queued, which the scripted person treats as cancelling. Each
    // cancel gives one message and shows the chooser again, so the third choice is needed to get
    // out.
    ChooserUser user({ChooserUser::QuickPlay, ChooserUser::PlayList, ChooserUser::Close});
    c_Quick chooser;
    const QString chosen = chooser.GetM3U();

    QCOMPARE(user.shown, 3);
    QCOMPARE(person().messages.size(), 2);
    QCOMPARE(person().messages[0].text, QString("No directory was selected."));
    QCOMPARE(person().messages[0].style, int(host::vbInformation));
    QCOMPARE(person().messages[1].text,
             QString("No Playlist was selected.\r\nYou can create a playlist using the Editor."));
    QCOMPARE(person().messages[1].style, int(host::vbInformation));
    QCOMPARE(person().messages[1].title, QString("Quizotune"));
    QCOMPARE(mp3Dir(), QString()); // a cancelled folder is not remembered
    QVERIFY(!QFile::exists(quickPlaylist()));
    QCOMPARE(chosen, QString());
    QCOMPARE(chooser.ExitProgram, true);
}

void ChooserTest::playlistChosenInThePlayListFolder() {
    const QString folder = playlistFolder();
    person().openAnswers << host::FileSelection{folder, {QStringLiteral("Rock.m3u")}};
    ChooserUser user({ChooserUser::PlayList});
    c_Quick chooser;
    QCOMPARE(chooser.GetM3U(), folder + QStringLiteral("/Rock.m3u"));
    QCOMPARE(user.shown, 1);
    QCOMPARE(chooser.ExitProgram, false);
    QCOMPARE(person().openRequests.size(), 1);
    QCOMPARE(person().openRequests[0].title, QString("Load Playlist"));
    QCOMPARE(person().openRequests[0].filter.description, QString("Playlist Files"));
    QCOMPARE(person().openRequests[0].filter.pattern, QString("*.m3u;*.m3u8;*.pls;*.xspf"));
    QStringList each;
    for (const host::FileFilter& one : person().openRequests[0].filter.more) {
        each << one.description + " " + one.pattern;
    }
    QCOMPARE(each, (QStringList{"M3U *.m3u", "M3U8 (UTF-8) *.m3u8", "PLS *.pls", "XSPF *.xspf"}));
    QCOMPARE(QDir(person().openRequests[0].folder).canonicalPath(), QDir(folder).canonicalPath());
    QCOMPARE(person().openRequests[0].multiple, false);
}

void ChooserTest::aFileThatIsNoPlaylistIsRefusedAndTheChooserComesBack() {
    const QString folder = playlistFolder();
    const QByteArray xspf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<asx version=\"3.0\">"
                          "<entry><ref href=\"a.mp3\"/></entry></asx>\n");
    QVERIFY(fixtures::writeBytes(folder + "/Other.m3u", xspf));
    person().openAnswers << host::FileSelection{folder, {QStringLiteral("Other.m3u")}}
                         << host::FileSelection{folder, {QStringLiteral("Rock.m3u")}};
    ChooserUser user({ChooserUser::PlayList, ChooserUser::PlayList});
    c_Quick chooser;
    QCOMPARE(chooser.GetM3U(), folder + QStringLiteral("/Rock.m3u"));
    QCOMPARE(user.shown, 2);
    QCOMPARE(chooser.ExitProgram, false);
    QCOMPARE(person().messages.size(), 1);
    QCOMPARE(person().messages[0].text, "Error Reading Playlist file:" + folder +
                                            "/Other.m3u:\r\nit is not a playlist this program "
                                            "reads (it is XML, but no XSPF playlist).");
    QCOMPARE(fixtures::readBytes(folder + "/Other.m3u"), xspf);
}

void ChooserTest::editorLeftWithPlayGameComesBack() {
    // The runner's answer tells whether the program should end: false shows the chooser again,
    // true makes GetM3U return with ExitProgram set.
    QList<bool> editorCloses = {false, true}; // Play Game first, then the close button
    int runs = 0;
    chooser::SetEditorRunner([&] {
        ++runs;
        return editorCloses.takeFirst();
    });
    ChooserUser user({ChooserUser::Editor, ChooserUser::Editor});
    c_Quick chooser;
    const QString chosen = chooser.GetM3U();
    QCOMPARE(runs, 2);
    QCOMPARE(user.shown, 2);
    QCOMPARE(chooser.ExitProgram, true);
    QCOMPARE(chosen, QString());
}

void ChooserTest::closingEndsTheProgram_data() {
    QTest::addColumn<Choices>("choices");
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("close button") << Choices{ChooserUser::Close} << false;
    QTest::newRow("Escape") << Choices{ChooserUser::Close} << true;
    QTest::newRow("window manager") << Choices{ChooserUser::WindowManager} << false;
    QTest::newRow("minimised first") << Choices{ChooserUser::Minimise, ChooserUser::Close} << false;
}

void ChooserTest::closingEndsTheProgram() {
    QFETCH(Choices, choices);
    QFETCH(bool, byKeys);
    ChooserUser user(choices, byKeys);
    c_Quick chooser;
    QCOMPARE(chooser.GetM3U(), QString());
    QCOMPARE(chooser.ExitProgram, true);
    QCOMPARE(user.shown, choices.size());
    QVERIFY(person().messages.isEmpty());
    QVERIFY(user.firstScreen.save(m_program->shotPath(QStringLiteral("chooser.png"))));
}

void ChooserTest::keysStandForTheButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    using B = chooser::ChooserButton;
    QTest::newRow("Q") << int(Qt::Key_Q) << int(B::QuickPlay);
    QTest::newRow("P") << int(Qt::Key_P) << int(B::Playlist);
    QTest::newRow("C") << int(Qt::Key_C) << int(B::Editor);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(B::Close);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(B::None);
    QTest::newRow("E") << int(Qt::Key_E) << int(B::None);
}

void ChooserTest::keysStandForTheButtons() {
    QFETCH(int, key);
    QFETCH(int, button);
    QCOMPARE(int(chooser::ButtonForKey(key)), button);
}

void ChooserTest::longScanCountsSongsOnTheNotice() {
    for (int folder = 1; folder <= 4; ++folder) {
        makeSongs(m_songs->filePath(QStringLiteral("CD %1").arg(folder)), 10);
    }
    person().folderAnswers << m_songs->path();
    ChooserUser user({ChooserUser::QuickPlay});
    // Every pass of events the scan lets run is 60 ms on the clock: the count shows every
    // second file or so.
    user.eachTick = [this] { person().advance(60); };
    c_Quick chooser;
    QCOMPARE(chooser.GetM3U(), quickPlaylist());

    QVERIFY2(user.notices.size() >= 10, qPrintable(user.notices.join(" | ")));
    QCOMPARE(user.notices.first(), QString("Loading..."));
    int last = 0;
    for (const QString& text : user.notices.mid(1)) {
        QVERIFY2(text.startsWith("Loading... ") && text.endsWith(" songs"), qPrintable(text));
        const int found = text.mid(11).section(' ', 0, 0).toInt();
        QVERIFY(found > last && found <= 40);
        last = found;
    }
    // Shown again, plain, as the game starts.
    QVERIFY(host::LoadNotice().isVisible());
    QCOMPARE(host::LoadNotice().lLoading->text(), QString("Loading..."));
    QCOMPARE(songsIn(quickPlaylist()), 40);
    QVERIFY(user.noticeShot.save(m_program->shotPath(QStringLiteral("loading_notice_count.png"))));
}

QTEST_MAIN(ChooserTest)
#include "test_chooser.moc"
