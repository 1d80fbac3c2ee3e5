#include "media/Playlist.h"
#include "media/PlaylistFormat.h"

#include "FileFixtures.h"
#include "ScriptedInteraction.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using Paths = QList<QByteArray>;
using Flags = QList<qint16>;

class PlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void readFormAcceptsWhatOtherProgramsWrite_data();
    void readFormAcceptsWhatOtherProgramsWrite();
    void writtenFormIsHeaderThenMarkerAndPathPerSong();
    void writtenFormReadsBackUnchanged();
    void pathWithALineBreakIsLeftOutOfTheFile();

    void drawsUnplayedSongsFirstThenStartsOver();
    void everySongIsDrawnOnceBeforeAnyRepeats();
    void shuffleIsAPermutationAndNotTheFileOrder();
    void emptyListAndOutOfRangeIndexesGiveEmptyPaths();
    void textPathsAreStoredAsFileSystemBytes();

    void releaseWritesDrawnFlagsBackToTheFile();
    void releaseOfAListOnlyWrittenDoesNotWriteAgain();
    void writingAnEmptyListLeavesTheFileAlone();
    void writeReplacesAReadOnlyFile();
    void failedWriteShowsMessageAndKeepsTheOldFile();
    void failedReadLeavesNothingToWriteBack();
    void aPipeWithoutWriterReadsAsNoSongsAtOnce();
    void pathThatIsNotUtf8SurvivesReadAndWriteBack();
    void relativePathsAreFoundFromThePlaylistsFolder();
    void playedFlagsCarryOverToTheSongsStillListed();
    void onlyARegularFileOfAtMost64MBIsReadAndNothingElseIsWritten_data();
    void onlyARegularFileOfAtMost64MBIsReadAndNothingElseIsWritten();
};

void PlaylistTest::readFormAcceptsWhatOtherProgramsWrite_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Paths>("files");
    QTest::addColumn<Flags>("played");

    QTest::newRow("markers set the next song's flag")
        << QByteArray("#EXTM3U\r\n#Quizotune:1\r\nA.mp3\r\n#Quizotune:0\r\nB.mp3\r\n")
        << Paths{"A.mp3", "B.mp3"} << Flags{1, 0};
    QTest::newRow("plain extended m3u")
        << QByteArray("#EXTM3U\r\n#EXTINF:213,Band - Song\r\n/m/a.mp3\r\n#EXTINF:1,x\r\nb.mp3")
        << Paths{"/m/a.mp3", "b.mp3"} << Flags{0, 0};
    QTest::newRow("paths trimmed of spaces only") << QByteArray("  /m/a b.mp3  \r\n\tc.mp3\r\n")
                                                  << Paths{"/m/a b.mp3", "\tc.mp3"} << Flags{0, 0};
    QTest::newRow("one-character path skipped")
        << QByteArray("#Quizotune:1\r\nA\r\nBb\r\n") << Paths{"Bb"} << Flags{1};
    QTest::newRow("short and blank lines skipped")
        << QByteArray("\r\nx\r\n  \r\n\r\n   \r\nab\r\n") << Paths{"ab"} << Flags{0};
    QTest::newRow("lower-case marker is a comment")
        << QByteArray("#quizotune:1\r\nA.mp3\r\n") << Paths{"A.mp3"} << Flags{0};
    QTest::newRow("lone LF line ends") << QByteArray("#EXTM3U\n#Quizotune:1\nA.mp3\nB.mp3\n")
                                       << Paths{"A.mp3", "B.mp3"} << Flags{1, 0};
    QTest::newRow("mixed line ends")
        << QByteArray("#Quizotune:1\nA.mp3\r\nB.mp3\n#Quizotune:1\r\nC.mp3")
        << Paths{"A.mp3", "B.mp3", "C.mp3"} << Flags{1, 0, 1};
    QTest::newRow("marker without a path has no effect")
        << QByteArray("A.mp3\r\n#Quizotune:1\r\n") << Paths{"A.mp3"} << Flags{0};
    QTest::newRow("later of two markers counts")
        << QByteArray(
               "#Quizotune:1\r\n#Quizotune:0\r\nAa\r\n#Quizotune:0\r\n#Quizotune:1\r\nBb\r\n")
        << Paths{"Aa", "Bb"} << Flags{0, 1};
    QTest::newRow("marker holds over a comment")
        << QByteArray("#Quizotune:1\r\n#EXTINF:3,x\r\nAa\r\n") << Paths{"Aa"} << Flags{1};
    QTest::newRow("flag is the twelfth character")
        << QByteArray("#Quizotune:x\r\nAa\r\n#Quizotune:\r\nBb\r\n# #Quizotune:1\r\nCc\r\n")
        << Paths{"Aa", "Bb", "Cc"} << Flags{0, 0, 0};
    QTest::newRow("byte order mark before the header")
        << QByteArray("\xEF\xBB\xBF#EXTM3U\r\nA.mp3\r\n") << Paths{"A.mp3"} << Flags{0};
    QTest::newRow("bytes that are not UTF-8 kept")
        << QByteArray("/m/\xFF\xFE.mp3\r\n") << Paths{"/m/\xFF\xFE.mp3"} << Flags{0};
    QTest::newRow("more songs than one growth step")
        << QByteArray("a1\n").repeated(250) << Paths(250, "a1") << Flags(250, 0);
}

void PlaylistTest::readFormAcceptsWhatOtherProgramsWrite() {
    QFETCH(QByteArray, text);
    QFETCH(Paths, files);
    QFETCH(Flags, played);
    const media::PlaylistSongs songs = media::ParsePlaylist(text);
    QCOMPARE(songs.files, files);
    QCOMPARE(songs.played, played);
}

void PlaylistTest::writtenFormIsHeaderThenMarkerAndPathPerSong() {
    QCOMPARE(media::FormatPlaylist({"/m/a.mp3", "b c.mp3"}, {1, 0}),
             QByteArray("#EXTM3U\r\n#Quizotune:1\r\n/m/a.mp3\r\n#Quizotune:0\r\nb c.mp3\r\n"));
    QCOMPARE(media::FormatPlaylist({}, {}), QByteArray("#EXTM3U\r\n"));
}

void PlaylistTest::writtenFormReadsBackUnchanged() {
    // Also a path that, written as it is, would read as a comment or too short a line: a list
    // read from " #1.mp3" and " 2" would otherwise lose those songs when written back.
    const Paths files{"/m/\xC3\xA9t\xC3\xA9.mp3", "rel/\xFF.mp3", "#odd but a path", "2", "#"};
    const Flags played{0, 1, 1, 0, 1};
    const media::PlaylistSongs songs = media::ParsePlaylist(media::FormatPlaylist(files, played));
    QCOMPARE(songs.files, files);
    QCOMPARE(songs.played, played);
    const media::PlaylistSongs read = media::ParsePlaylist(" #1.mp3\r\n 2\r\n");
    QCOMPARE(media::ParsePlaylist(media::FormatPlaylist(read.files, read.played)).files,
             (Paths{"#1.mp3", "2"}));
}

void PlaylistTest::pathWithALineBreakIsLeftOutOfTheFile() {
    // Linux names may hold a line feed; written as two lines such a path would come back as
    // other songs, or as a marker that marks the next song played.
    const Paths files{"/m/a\n#Quizotune:1.mp3", "/m/b.mp3", "/m/c\nd.mp3", "/m/e\r.mp3"};
    const QByteArray text = media::FormatPlaylist(files, {0, 0, 1, 1});
    QCOMPARE(text, QByteArray("#EXTM3U\r\n#Quizotune:0\r\n/m/b.mp3\r\n"
                              "#Quizotune:1\r\n/m/e\r.mp3\r\n"));
    const media::PlaylistSongs songs = media::ParsePlaylist(text);
    QCOMPARE(songs.files, (Paths{"/m/b.mp3", "/m/e\r.mp3"}));
    QCOMPARE(songs.played, (Flags{0, 1}));
}

void PlaylistTest::drawsUnplayedSongsFirstThenStartsOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("two.m3u");
    QVERIFY(fixtures::writeBytes(path,
                                 "#EXTM3U\r\n#Quizotune:1\r\nA.mp3\r\n#Quizotune:0\r\nB.mp3\r\n"));
    c_M3U list;
    QVERIFY(list.ReadFile(path));
    QCOMPARE(list.Count(), 2);
    list.RandomizeList();
    QCOMPARE(list.NextUnplayed(), dir.filePath("B.mp3"));
    QCOMPARE(list.Played(1), 1);

    // Nothing is left: all flags cleared, reshuffled, and one song drawn again.
    const QString again = list.NextUnplayed();
    QVERIFY2(again == dir.filePath("A.mp3") || again == dir.filePath("B.mp3"), qPrintable(again));
    QCOMPARE(list.Played(0) + list.Played(1), 1);
    QCOMPARE(list.Played(again == dir.filePath("A.mp3") ? 0 : 1), 1);
    QCOMPARE(list.TotalPlayed(), 0);
}

void PlaylistTest::everySongIsDrawnOnceBeforeAnyRepeats() {
    c_M3U list;
    for (int i = 0; i < 7; ++i) {
        list.Add(QStringLiteral("song%1.mp3").arg(i));
    }
    list.RandomizeList();
    for (int round = 0; round < 3; ++round) {
        QSet<QString> drawn;
        for (int i = 0; i < 7; ++i) {
            drawn.insert(list.NextUnplayed());
        }
        QCOMPARE(drawn.size(), 7);
        QVERIFY(!drawn.contains(QString()));
    }
}

void PlaylistTest::shuffleIsAPermutationAndNotTheFileOrder() {
    c_M3U list;
    QStringList fileOrder;
    for (int i = 0; i < 20; ++i) {
        fileOrder.append(QStringLiteral("%1.mp3").arg(i));
        list.Add(fileOrder.last());
    }
    int shuffled = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        list.ClearAllPlayed();
        list.RandomizeList();
        QStringList drawn;
        for (int i = 0; i < 20; ++i) {
            drawn.append(list.NextUnplayed());
        }
        QStringList sorted = drawn;
        std::sort(sorted.begin(), sorted.end());
        QStringList expected = fileOrder;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
        shuffled += drawn != fileOrder ? 1 : 0;
    }
    QVERIFY(shuffled > 0);
}

void PlaylistTest::emptyListAndOutOfRangeIndexesGiveEmptyPaths() {
    c_M3U list;
    list.RandomizeList();
    QCOMPARE(list.NextUnplayed(), QString());
    QCOMPARE(list.Count(), 0);
    list.Add(QStringLiteral("a.mp3"));
    QCOMPARE(list.FileName(-1), QString());
    QCOMPARE(list.FileName(1), QString());
    QCOMPARE(list.FileName(0), QStringLiteral("a.mp3"));
    QCOMPARE(list.Played(0), 0);
}

void PlaylistTest::textPathsAreStoredAsFileSystemBytes() {
    c_M3U list;
    list.Add(QStringLiteral("/m/\u00E9t\u00E9 \u266B.mp3"));
    list.AddNative("/m/\xFF.mp3");
    QCOMPARE(list.NativeFileName(0), QByteArray("/m/\xC3\xA9t\xC3\xA9 \xE2\x99\xAB.mp3"));
    QCOMPARE(list.NativeFileName(1), QByteArray("/m/\xFF.mp3"));
    QCOMPARE(list.FileName(0), QStringLiteral("/m/\u00E9t\u00E9 \u266B.mp3"));
}

void PlaylistTest::releaseWritesDrawnFlagsBackToTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.m3u");
    // A hand-made file: LF line ends, a track line, a padded path.
    QVERIFY(fixtures::writeBytes(path, "#EXTM3U\n#EXTINF:1,x\n  a.mp3 \nb.mp3\nc.mp3\n"));
    QSet<QString> drawn;
    {
        c_M3U list;
        list.ReadFile(path);
        list.RandomizeList();
        drawn.insert(list.NextUnplayed());
        drawn.insert(list.NextUnplayed());
    }
    const media::PlaylistSongs songs = media::ParsePlaylist(fixtures::readBytes(path));
    QCOMPARE(songs.files, (Paths{"a.mp3", "b.mp3", "c.mp3"}));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(songs.played[i],
                 qint16(drawn.contains(dir.filePath(QString(songs.files[i]))) ? 1 : 0));
    }
    QVERIFY(fixtures::readBytes(path).startsWith("#EXTM3U\r\n#Quizotune:"));
}

void PlaylistTest::releaseOfAListOnlyWrittenDoesNotWriteAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("built.m3u");
    {
        c_M3U list;
        list.Add(QStringLiteral("a.mp3"));
        QVERIFY(list.WriteFile(path));
        QVERIFY(QFile::remove(path));
    }
    QVERIFY(!QFile::exists(path));
}

void PlaylistTest::writingAnEmptyListLeavesTheFileAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.m3u");
    QVERIFY(fixtures::writeBytes(path, "#EXTM3U\r\nold.mp3\r\n"));
    c_M3U list;
    QVERIFY(list.WriteFile(path));
    QCOMPARE(fixtures::readBytes(path), QByteArray("#EXTM3U\r\nold.mp3\r\n"));
}

void PlaylistTest::writeReplacesAReadOnlyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.m3u");
    QVERIFY(fixtures::writeBytes(path, "#EXTM3U\r\nold.mp3\r\n"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ScopedInteraction seam;
    c_M3U list;
    list.Add(QStringLiteral("new.mp3"));
    QVERIFY(list.WriteFile(path));
    QCOMPARE(fixtures::readBytes(path), QByteArray("#EXTM3U\r\n#Quizotune:0\r\nnew.mp3\r\n"));
    QVERIFY(seam->messages.isEmpty());
}

void PlaylistTest::failedWriteShowsMessageAndKeepsTheOldFile() {
    QTemporaryDir dir;
    ScopedInteraction seam;
    c_M3U list;
    list.Add(QStringLiteral("a.mp3"));

    const QString missingFolder = dir.filePath("no/such/folder/x.m3u");
    QVERIFY(!list.WriteFile(missingFolder));
    QCOMPARE(seam->messages.size(), 1);
    const QString prefix = "Error Writing Playlist file:" + missingFolder + ":\r\n";
    QVERIFY2(seam->messages[0].text.startsWith(prefix), qPrintable(seam->messages[0].text));
    QVERIFY(seam->messages[0].text.size() > prefix.size()); // the reason follows
    QCOMPARE(seam->messages[0].style, int(host::vbOKOnly));
    QCOMPARE(seam->messages[0].title, QStringLiteral("Quizotune"));

    // A name that is taken by a folder: the write fails and nothing under it changes.
    const QString folderName = dir.filePath("taken.m3u");
    QVERIFY(QDir().mkpath(folderName));
    QVERIFY(fixtures::writeBytes(folderName + "/inside", "x"));
    QVERIFY(!list.WriteFile(folderName));
    QCOMPARE(seam->messages.size(), 2);
    QCOMPARE(fixtures::readBytes(folderName + "/inside"), QByteArray("x"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void PlaylistTest::failedReadLeavesNothingToWriteBack() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.m3u");
    {
        c_M3U list;
        list.Add(QStringLiteral("from before.mp3"));
        QVERIFY(!list.ReadFile(missing));
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.NextUnplayed(), QString());
    }
    QVERIFY(!QFile::exists(missing));

    {
        c_M3U list;
        QVERIFY(!list.ReadFile(dir.path())); // a folder is no playlist
        QCOMPARE(list.Count(), 0);
    }
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void PlaylistTest::aPipeWithoutWriterReadsAsNoSongsAtOnce() {
    // A FIFO named like a playlist: opening it waits for a writer, for ever on the UI thread.
    // Should the read wait, a writer comes after a while to end the wait.
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe.m3u");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    std::atomic<bool> returned{false};
    std::thread rescuer([&] {
        for (int waited = 0; waited < 3000 && !returned.load(); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!returned.load()) {
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });
    QElapsedTimer clock;
    clock.start();
    {
        c_M3U list;
        list.ReadFile(path);
        QCOMPARE(list.Count(), 0);
        list.ForgetFileName();
    }
    const qint64 took = clock.elapsed();
    returned.store(true);
    rescuer.join();
    QVERIFY2(took < 1000, QByteArray::number(took) + " ms");
}

void PlaylistTest::pathThatIsNotUtf8SurvivesReadAndWriteBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("latin.m3u");
    const QByteArray text(
        "#EXTM3U\r\n#Quizotune:0\r\n/m/Caf\xE9.mp3\r\n#Quizotune:1\r\n/m/\xFF\xFE.mp3\r\n");
    QVERIFY(fixtures::writeBytes(path, text));
    {
        c_M3U list;
        list.ReadFile(path);
        QCOMPARE(list.NativeFileName(0), QByteArray("/m/Caf\xE9.mp3"));
    }
    QCOMPARE(fixtures::readBytes(path), text);
}

void PlaylistTest::relativePathsAreFoundFromThePlaylistsFolder() {
    // Other programs write the songs beside or below the playlist relative to its folder.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Lists";
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    const QString path = QFile::decodeName(folder) + "/other.m3u";
    QVERIFY(fixtures::writeBytes(
        path, "\xEF\xBB\xBF#EXTM3U\r\nsongs/a.mp3\n../b \xE9.mp3\r\n/m/c.mp3\n"));
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        QCOMPARE(list.NativeFileName(0), folder + "/songs/a.mp3");
        QCOMPARE(list.NativeFileName(1), folder + "/../b \xE9.mp3");
        QCOMPARE(list.NativeFileName(2), QByteArray("/m/c.mp3"));
        QCOMPARE(list.FileName(0), QFile::decodeName(folder) + "/songs/a.mp3");
        list.RandomizeList();
        QSet<QByteArray> drawn;
        for (int i = 0; i < 3; ++i) {
            drawn.insert(list.NextUnplayedNative());
        }
        QCOMPARE(drawn, (QSet<QByteArray>{folder + "/songs/a.mp3", folder + "/../b \xE9.mp3",
                                          "/m/c.mp3"}));
    }
    // Written back as the other program wrote them, so the list still moves with its songs.
    const media::PlaylistSongs songs = media::ParsePlaylist(fixtures::readBytes(path));
    QCOMPARE(songs.files, (Paths{"songs/a.mp3", "../b \xE9.mp3", "/m/c.mp3"}));
}

void PlaylistTest::playedFlagsCarryOverToTheSongsStillListed() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quick.m3u");
    QVERIFY(fixtures::writeBytes(path, "#EXTM3U\r\n#Quizotune:1\r\n/m/a.mp3\r\n#Quizotune:0\r\n"
                                       "/m/b.mp3\r\n#Quizotune:1\r\n/m/\xE9.mp3\r\n"
                                       "#Quizotune:0\r\n/m/a.mp3\r\n/m/gone.mp3\r\n"));
    c_M3U list;
    for (const char* song :
         {"/m/\xE9.mp3", "/m/new.mp3", "/m/a.mp3", "/m/b.mp3", "/m/e\xCC\x81.mp3"}) {
        list.AddNative(song);
    }
    QCOMPARE(list.KeepPlayedFrom(path), 3);
    // Matched by bytes: the Latin-1 name keeps its flag; a look-alike in other bytes is new.
    // Of a path listed twice, the first counts.
    QCOMPARE((Flags{qint16(list.Played(0)), qint16(list.Played(1)), qint16(list.Played(2)),
                    qint16(list.Played(3)), qint16(list.Played(4))}),
             (Flags{1, 0, 1, 0, 0}));

    c_M3U again;
    again.AddNative("/m/a.mp3");
    QCOMPARE(again.KeepPlayedFrom(dir.filePath("missing.m3u")), 0);
    QCOMPARE(again.Played(0), 0);
}

void PlaylistTest::onlyARegularFileOfAtMost64MBIsReadAndNothingElseIsWritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    QTest::newRow("link to /dev/zero") << "zero" << false;
    QTest::newRow("a byte over 64 MB") << "huge" << false;
    QTest::newRow("64 MB exactly") << "limit" << true;
}

void PlaylistTest::onlyARegularFileOfAtMost64MBIsReadAndNothingElseIsWritten() {
    QFETCH(QString, kind);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.m3u");
    const QByteArray head("#EXTM3U\r\n#Quizotune:1\r\n/m/a.mp3\r\n");
    const qint64 size = (qint64(64) << 20) + (kind == "huge" ? 1 : 0);
    if (kind == "zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // Sparse: a song line, then zeros up to the size, then one more song line.
        QVERIFY(fixtures::writeBytes(path, head));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(size - 12));
        QVERIFY(file.seek(size - 12));
        QCOMPARE(file.write("\r\n/m/b.mp3\r\n"), 12);
    }
    {
        c_M3U list;
        QCOMPARE(list.ReadFile(path), read);
        QCOMPARE(list.Count(), read ? 3 : 0); // the run of zeros reads as one path
        if (read) {
            QCOMPARE(list.NativeFileName(2), QByteArray("/m/b.mp3"));
            list.ForgetFileName();
        } else {
            list.Add(QStringLiteral("/m/new.mp3")); // release must not write this anywhere
        }
    }
    const QFileInfo info(path);
    if (kind == "zero") {
        QCOMPARE(info.symLinkTarget(), QStringLiteral("/dev/zero"));
    } else {
        QCOMPARE(info.size(), size);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"list.m3u"});
}

QTEST_GUILESS_MAIN(PlaylistTest)
#include "test_playlist.moc"
