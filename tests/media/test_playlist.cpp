#include "media/Playlist.h"
#include "media/PlaylistFormat.h"

#include "FileFixtures.h"
#include "ScriptedInteraction.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "host/SafeFile.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

// A QTest data column can only carry a type known to Qt's meta-type system; the rows of
// kindOfFileTellsM3UFromOtherFiles_data hold this enum.
Q_DECLARE_METATYPE(media::PlaylistKind)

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
    void writeBackWritesChangedFlagsOnce();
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

    void writeBackKeepsEveryLineButTheFlags_data();
    void writeBackKeepsEveryLineButTheFlags();
    void songsAddedToAReadListGoAtItsEnd();
    void kindOfFileTellsM3UFromOtherFiles_data();
    void kindOfFileTellsM3UFromOtherFiles();
    void filesThatAreNoPlaylistAreRefusedAndNeverWritten_data();
    void filesThatAreNoPlaylistAreRefusedAndNeverWritten();
    void writesAndReadsOnlyARegularFile_data();
    void writesAndReadsOnlyARegularFile();
    void whatIsWrittenCanBeReadBackUpTo64MB();
    void aFullDiskKeepsTheOldFileAndSaysSo();
    void aMillionSongsReadAndWriteBack();
};

// Each row gives a file's text, the paths expected from it and their flags. The two lists run in
// parallel: played[i] belongs to files[i].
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
    // The tab before c.mp3 stays in the path, while the blanks around "/m/a b.mp3" go and the one
    // inside it stays.
    QTest::newRow("paths trimmed of spaces only") << QByteArray("  /m/a b.mp3  \r\n\tc.mp3\r\n")
                                                  << Paths{"/m/a b.mp3", "\tc.mp3"} << Flags{0, 0};
    // The skipped line does not use up the marker: "A" is too short to be a song, so the 1 is
    // still waiting when Bb comes and goes to Bb.
    QTest::newRow("one-character path skipped")
        << QByteArray("#Quizotune:1\r\nA\r\nBb\r\n") << Paths{"Bb"} << Flags{1};
    QTest::newRow("short and blank lines skipped")
        << QByteArray("\r\nx\r\n  \r\n\r\n   \r\nab\r\n") << Paths{"ab"} << Flags{0};
    // A marker in another case is passed over like any line that begins with #, so A.mp3 keeps the
    // flag 0 of a song without a marker.
    QTest::newRow("lower-case marker is a comment")
        << QByteArray("#quizotune:1\r\nA.mp3\r\n") << Paths{"A.mp3"} << Flags{0};
    // The marker counts for one song only: A.mp3 takes the 1, and B.mp3, with no marker of its
    // own, is back at 0.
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
    // "#Quizotune:" is eleven characters, so the flag stands right after it. An x there, or
    // nothing at all, gives 0; the third marker begins with "# " and is thus a plain comment.
    QTest::newRow("flag is the twelfth character")
        << QByteArray("#Quizotune:x\r\nAa\r\n#Quizotune:\r\nBb\r\n# #Quizotune:1\r\nCc\r\n")
        << Paths{"Aa", "Bb", "Cc"} << Flags{0, 0, 0};
    // Unless the mark is stepped over, the first line would no longer begin with # and "#EXTM3U"
    // would be taken for a song.
    QTest::newRow("byte order mark before the header")
        << QByteArray("\xEF\xBB\xBF#EXTM3U\r\nA.mp3\r\n") << Paths{"A.mp3"} << Flags{0};
    QTest::newRow("bytes that are not UTF-8 kept")
        << QByteArray("/m/\xFF\xFE.mp3\r\n") << Paths{"/m/\xFF\xFE.mp3"} << Flags{0};
    // "a1" is also the shortest line that still counts as a song. The same path listed 250 times
    // stays 250 songs; duplicates are not merged.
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
    // With no songs the text is the header alone, nine bytes with its line end.
    // whatIsWrittenCanBeReadBackUpTo64MB subtracts the same nine bytes.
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
    // The length of a line is judged before trimming: " 2" has two characters and passes, then is
    // stored as "2". The blank that made both lines songs is gone from the stored paths, so the
    // writer has to put them in a form that reads as songs again.
    const media::PlaylistSongs read = media::ParsePlaylist(" #1.mp3\r\n 2\r\n");
    QCOMPARE(media::ParsePlaylist(media::FormatPlaylist(read.files, read.played)).files,
             (Paths{"#1.mp3", "2"}));
}

void PlaylistTest::pathWithALineBreakIsLeftOutOfTheFile() {
    // Linux names may hold a line feed; written as two lines such a path would come back as
    // other songs, or as a marker that marks the next song played.
    const Paths files{"/m/a\n#Quizotune:1.mp3", "/m/b.mp3", "/m/c\nd.mp3", "/m/e\r.mp3"};
    // The first and third path hold a line feed and are dropped together with their flags 0 and 1,
    // so the flags left still match: 0 for b.mp3 and 1 for the last. A lone carriage return ends
    // no line when read, which is why that path may stay.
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
    // A.mp3 is already marked as played in the file, so B.mp3 is the only song left whatever the
    // shuffle gave. The path comes back joined to the playlist's folder, though the file lists the
    // bare name.
    QCOMPARE(list.NextUnplayed(), dir.filePath("B.mp3"));
    QCOMPARE(list.Played(1), 1);

    // Nothing is left: all flags cleared, reshuffled, and one song drawn again.
    const QString again = list.NextUnplayed();
    QVERIFY2(again == dir.filePath("A.mp3") || again == dir.filePath("B.mp3"), qPrintable(again));
    // Both flags were 1 before this draw. A sum of 1 shows that they were cleared first and that
    // the song just drawn was then marked.
    QCOMPARE(list.Played(0) + list.Played(1), 1);
    QCOMPARE(list.Played(again == dir.filePath("A.mp3") ? 0 : 1), 1);
    // This is 0 although one flag is set by now, so TotalPlayed cannot be read as the number of
    // set flags.
    QCOMPARE(list.TotalPlayed(), 0);
}

void PlaylistTest::everySongIsDrawnOnceBeforeAnyRepeats() {
    c_M3U list;
    for (int i = 0; i < 7; ++i) {
        list.Add(QStringLiteral("song%1.mp3").arg(i));
    }
    list.RandomizeList();
    // A set of seven after seven draws means no song came twice in that round. The first draw of
    // rounds two and three finds nothing unplayed and has to start the list over by itself.
    for (int round = 0; round < 3; ++round) {
        QSet<QString> drawn;
        for (int i = 0; i < 7; ++i) {
            drawn.insert(list.NextUnplayed());
        }
        QCOMPARE(drawn.size(), 7);
        // An empty path could hide among the seven entries, so the size check alone would not
        // notice it.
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
        // The twenty draws of the previous attempt left every song played. With the flags still
        // set, the next draw would clear and reshuffle by itself, and the order made by the
        // RandomizeList call below would not be the one looked at.
        list.ClearAllPlayed();
        list.RandomizeList();
        QStringList drawn;
        for (int i = 0; i < 20; ++i) {
            drawn.append(list.NextUnplayed());
        }
        QStringList sorted = drawn;
        // Both lists are sorted as text, so "10.mp3" comes before "2.mp3" in each; equal results
        // mean that the same songs were drawn, none lost and none twice.
        std::sort(sorted.begin(), sorted.end());
        QStringList expected = fileOrder;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
        // A fair shuffle may give the file order by chance, so a single match is no failure; only
        // five matches out of five would be.
        shuffled += drawn != fileOrder ? 1 : 0;
    }
    QVERIFY(shuffled > 0);
}

void PlaylistTest::emptyListAndOutOfRangeIndexesGiveEmptyPaths() {
    c_M3U list;
    // Shuffling and drawing must cope with no songs at all: the draw ends with an empty path
    // instead of starting the list over without end.
    list.RandomizeList();
    QCOMPARE(list.NextUnplayed(), QString());
    QCOMPARE(list.Count(), 0);
    list.Add(QStringLiteral("a.mp3"));
    // With one song, index 0 is valid, and -1 and 1 are the nearest indexes outside on either
    // side.
    QCOMPARE(list.FileName(-1), QString());
    QCOMPARE(list.FileName(1), QString());
    QCOMPARE(list.FileName(0), QStringLiteral("a.mp3"));
    QCOMPARE(list.Played(0), 0);
}

void PlaylistTest::textPathsAreStoredAsFileSystemBytes() {
    c_M3U list;
    // A text path is turned into file system bytes when added: U+00E9 becomes C3 A9 and U+266B
    // becomes E2 99 AB. The byte FF in the next path can occur in no UTF-8 text, so a trip through
    // QString would not keep it.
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
    const QByteArray lines[] = {"#EXTM3U\n", "#EXTINF:1,x\n", "  a.mp3 \n", "b.mp3\n", "c.mp3\n"};
    QVERIFY(fixtures::writeBytes(path, QByteArrayList(std::begin(lines), std::end(lines)).join()));
    QSet<QString> drawn;
    {
        c_M3U list;
        list.ReadFile(path);
        list.RandomizeList();
        // Two draws from three unplayed songs never repeat, so exactly two songs end up marked.
        // Which two depends on the shuffle, and the expected text is therefore built from what was
        // drawn.
        drawn.insert(list.NextUnplayed());
        drawn.insert(list.NextUnplayed());
    }
    // A marker before each drawn song, ending as its line does; every other byte as it was.
    QByteArray expected;
    for (const QByteArray& line : lines) {
        // The padded "  a.mp3 " is trimmed just for the comparison with the drawn paths, which are
        // full paths in the playlist's folder; the line itself goes into the expected text with
        // its blanks. If a and c were drawn, a marker stands before those two lines and b.mp3 gets
        // none, not even one with 0.
        const QByteArray song = line.trimmed();
        if (!song.startsWith('#') && drawn.contains(dir.filePath(QString(song)))) {
            expected += "#Quizotune:1\n";
        }
        expected += line;
    }
    QCOMPARE(fixtures::readBytes(path), expected);
    const media::PlaylistSongs songs = media::ParsePlaylist(expected);
    QCOMPARE(songs.files, (Paths{"a.mp3", "b.mp3", "c.mp3"}));
    QCOMPARE(std::count(songs.played.begin(), songs.played.end(), 1), 2);
}

void PlaylistTest::releaseOfAListOnlyWrittenDoesNotWriteAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("built.m3u");
    {
        c_M3U list;
        list.Add(QStringLiteral("a.mp3"));
        QVERIFY(list.WriteFile(path));
        // The file is taken away between writing and release, so a second write would show up as a
        // file that exists again.
        QVERIFY(QFile::remove(path));
    }
    QVERIFY(!QFile::exists(path));
}

void PlaylistTest::writeBackWritesChangedFlagsOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.m3u");
    const QByteArray file = "#EXTM3U\r\na.mp3\r\nb.mp3\r\n";
    QVERIFY(fixtures::writeBytes(path, file));
    const auto inode = [&path] {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    {
        // Nothing drawn: the file is not replaced.
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        const ino_t before = inode();
        QVERIFY(list.WriteBack());
        QCOMPARE(inode(), before);
    }
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        list.RandomizeList();
        const QString drawn = list.NextUnplayed();
        QVERIFY(list.WriteBack());
        QCOMPARE(fixtures::readBytes(path),
                 QByteArray(file).replace(QFile::encodeName(QFileInfo(drawn).fileName()),
                                          "#Quizotune:1\r\n" +
                                              QFile::encodeName(QFileInfo(drawn).fileName())));
        // Unbound: neither a second call nor the release writes again.
        list.NextUnplayed();
        QVERIFY(QFile::remove(path));
        QVERIFY(list.WriteBack());
        QVERIFY(!QFile::exists(path));
    }
    QVERIFY(!QFile::exists(path));
}

void PlaylistTest::writingAnEmptyListLeavesTheFileAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.m3u");
    QVERIFY(fixtures::writeBytes(path, "#EXTM3U\r\nold.mp3\r\n"));
    c_M3U list;
    // With no songs, WriteFile reports success without touching the file, so callers cannot empty
    // a playlist on disk this way.
    QVERIFY(list.WriteFile(path));
    QCOMPARE(fixtures::readBytes(path), QByteArray("#EXTM3U\r\nold.mp3\r\n"));
}

void PlaylistTest::writeReplacesAReadOnlyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.m3u");
    QVERIFY(fixtures::writeBytes(path, "#EXTM3U\r\nold.mp3\r\n"));
    // This is mode 0440. The write must succeed all the same, and the owner's write bit, 0200,
    // added to it gives the 0640 expected at the end.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ScopedInteraction seam;
    c_M3U list;
    list.Add(QStringLiteral("new.mp3"));
    QVERIFY(list.WriteFile(path));
    QCOMPARE(fixtures::readBytes(path), QByteArray("#EXTM3U\r\n#Quizotune:0\r\nnew.mp3\r\n"));
    QVERIFY(seam->messages.isEmpty());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640)); // made writable for its owner, the rest kept
}

void PlaylistTest::failedWriteShowsMessageAndKeepsTheOldFile() {
    QTemporaryDir dir;
    ScopedInteraction seam;
    c_M3U list;
    list.Add(QStringLiteral("a.mp3"));

    const QString missingFolder = dir.filePath("no/such/folder/x.m3u");
    // The parent folders are not created for the caller; a path into a missing folder is an error
    // that is shown.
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
    // The folder holds a file so that a write which cleared or replaced the folder would be
    // noticed.
    QVERIFY(!list.WriteFile(folderName));
    QCOMPARE(seam->messages.size(), 2);
    QCOMPARE(fixtures::readBytes(folderName + "/inside"), QByteArray("x"));
    // The listing takes hidden files but no folders, so an empty result means that neither failed
    // write left a temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void PlaylistTest::failedReadLeavesNothingToWriteBack() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.m3u");
    {
        c_M3U list;
        // A song from before the read must be gone after a failed one. If the list kept it along
        // with the file name, the release would create the missing file with that song in it.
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
        // The helper looks every 10 ms and steps in after about three seconds, well past the one
        // second allowed below, so a read that does wait shows as a slow test and not as one that
        // hangs.
        for (int waited = 0; waited < 3000 && !returned.load(); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!returned.load()) {
            // Without O_NONBLOCK this open would itself wait for a reader if none is there; with
            // it the call fails at once and the thread can end.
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
        // Once the name is forgotten, the release has no file to write back to, so the time
        // measured is that of the read.
        list.ForgetFileName();
    }
    // Taken before the thread is joined, since the join may last for the rest of a 10 ms sleep
    // that has nothing to do with the read.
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
        // E9 alone is an accented letter in Latin-1 but no valid UTF-8. Nothing is drawn here, so
        // the release must leave the file's bytes exactly as they were.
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
        // The entry is joined to the folder as it stands; the ".." is not resolved. The absolute
        // third path is returned without the folder.
        QCOMPARE(list.NativeFileName(1), folder + "/../b \xE9.mp3");
        QCOMPARE(list.NativeFileName(2), QByteArray("/m/c.mp3"));
        QCOMPARE(list.FileName(0), QFile::decodeName(folder) + "/songs/a.mp3");
        list.RandomizeList();
        QSet<QByteArray> drawn;
        // Three draws go through the whole list, so all three songs have changed flags to write
        // back when the block ends.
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
    // The result counts songs found in the file, not songs marked as played: E9.mp3, a.mp3 and
    // b.mp3 are found, the last with flag 0. gone.mp3 is in the file only and is not added to the
    // list.
    QCOMPARE(list.KeepPlayedFrom(path), 3);
    // Matched by bytes: the Latin-1 name keeps its flag; a look-alike in other bytes is new.
    // Of a path listed twice, the first counts.
    QCOMPARE((Flags{qint16(list.Played(0)), qint16(list.Played(1)), qint16(list.Played(2)),
                    qint16(list.Played(3)), qint16(list.Played(4))}),
             (Flags{1, 0, 1, 0, 0}));

    c_M3U again;
    again.AddNative("/m/a.mp3");
    // A missing file is no error here: nothing is carried over and the flags stay at 0.
    QCOMPARE(again.KeepPlayedFrom(dir.filePath("missing.m3u")), 0);
    QCOMPARE(again.Played(0), 0);
}

void PlaylistTest::onlyARegularFileOfAtMost64MBIsReadAndNothingElseIsWritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    // The device reports no size yet never stops giving bytes, so looking at the size alone would
    // not stop the read.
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
    // The limit is 67,108,864 bytes and the row "huge" has one more.
    const qint64 size = (qint64(64) << 20) + (kind == "huge" ? 1 : 0);
    if (kind == "zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // A song line, then blank lines up to the size, then one more song line.
        QVERIFY(fixtures::writeBytes(path, head + QByteArray(size - head.size() - 12, '\n') +
                                               "\r\n/m/b.mp3\r\n"));
    }
    {
        c_M3U list;
        QCOMPARE(list.ReadFile(path), read);
        QCOMPARE(list.Count(), read ? 2 : 0);
        if (read) {
            QCOMPARE(list.NativeFileName(1), QByteArray("/m/b.mp3"));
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
    // QDir::System is needed for the link to a device to be listed at all. The single name shows
    // that no temporary file was left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"list.m3u"});
}

namespace {

// Draws until every song is played, so that the flags a write-back must set are known.
void drawAll(c_M3U& list) {
    list.RandomizeList();
    // The songs still unplayed are counted before the first draw. One draw too many would find
    // none left, clear every flag and mark a single song again.
    int unplayed = 0;
    for (int i = 0; i < list.Count(); ++i) {
        unplayed += list.Played(i) == 0 ? 1 : 0;
    }
    for (int i = 0; i < unplayed; ++i) {
        list.NextUnplayed();
    }
}

// A file replaced by a new one of the same name gets another inode number, while one left alone
// keeps it. 0 stands for a file that cannot be examined.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Gathers what a rewrite could spoil: a byte order mark, both kinds of line end, an empty line and
// one of blanks, a comment, a padded path, a byte that is not UTF-8 and a last line without an
// end.
const QByteArray kOtherPlayer("\xEF\xBB\xBF#EXTM3U\r\n"
                              "#PLAYLIST:Mix\r\n"
                              "#EXTINF:213,Band - Song\r\n"
                              "/m/a.mp3\r\n"
                              "\r\n"
                              "#EXTINF:10,Other\n"
                              "songs/b \xE9.mp3\n"
                              "   \n"
                              "# a comment\r\n"
                              " c.mp3 \r\n"
                              "/m/last.mp3");

} // namespace

void PlaylistTest::writeBackKeepsEveryLineButTheFlags_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("draw"); // none, all, clear
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("another player's m3u8, nothing drawn") << kOtherPlayer << "none" << kOtherPlayer;
    // A marker goes directly before the path, after any #EXTINF line, and ends as the path's line
    // does: LF before "songs/b", CRLF before "/m/a.mp3". The last path has no line end; its marker
    // gets CRLF and the file still stops right after the path.
    QTest::newRow("another player's m3u8, every song drawn")
        << kOtherPlayer << "all"
        << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n#PLAYLIST:Mix\r\n#EXTINF:213,Band - Song\r\n"
                      "#Quizotune:1\r\n/m/a.mp3\r\n\r\n#EXTINF:10,Other\n"
                      "#Quizotune:1\nsongs/b \xE9.mp3\n   \n# a comment\r\n"
                      "#Quizotune:1\r\n c.mp3 \r\n#Quizotune:1\r\n/m/last.mp3");
    // The leading blank must stay on writing. Without it "a" would be too short to be a song and
    // "#x.mp3" would be a comment.
    QTest::newRow("entries beginning with spaces stay songs")
        << QByteArray("#EXTM3U\n a\n #x.mp3\n") << "all"
        << QByteArray("#EXTM3U\n#Quizotune:1\n a\n#Quizotune:1\n #x.mp3\n");
    // A list is read without its header too, so none is added on writing.
    QTest::newRow("plain list without a header")
        << QByteArray("a.mp3\nb.mp3\n") << "all"
        << QByteArray("#Quizotune:1\na.mp3\n#Quizotune:1\nb.mp3\n");
    // Clearing turns the marker above #EXTINF and the bare one above b.mp3 to 0 where they stand,
    // each with its own line end. The line with a word after the digit stays as it was, and c.mp3,
    // which had flag 0 and no marker, does not gain one.
    QTest::newRow("its own markers rewritten in place, others left")
        << QByteArray("#EXTM3U\n#Quizotune:1\n#EXTINF:1,x\na.mp3\n#Quizotune:1 kept\n"
                      "#Quizotune:1\r\nb.mp3\nc.mp3\n")
        << "clear"
        << QByteArray("#EXTM3U\n#Quizotune:0\n#EXTINF:1,x\na.mp3\n#Quizotune:1 kept\n"
                      "#Quizotune:0\r\nb.mp3\nc.mp3\n");
    const Paths ours{"/m/a.mp3", "rel/b.mp3", "/m/c d.mp3"};
    // Each song already has a marker here, so writing back changes digits only and gives the same
    // bytes as formatting the list afresh with the new flags.
    QTest::newRow("this program's own form") << media::FormatPlaylist(ours, {0, 1, 0}) << "all"
                                             << media::FormatPlaylist(ours, {1, 1, 1});
    QTest::newRow("this program's own form, cleared")
        << media::FormatPlaylist(ours, {1, 1, 0}) << "clear"
        << media::FormatPlaylist(ours, {0, 0, 0});
}

void PlaylistTest::writeBackKeepsEveryLineButTheFlags() {
    QFETCH(QByteArray, text);
    QFETCH(QString, draw);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.m3u8");
    QVERIFY(fixtures::writeBytes(path, text));
    // Noted before the list is read, so that the rows with nothing to change can prove the file
    // was not even replaced by an identical copy.
    const ino_t before = inodeOf(path);
    // Made before the inner block so that it outlives the list: messages from the write during
    // release are caught as well.
    ScopedInteraction seam;
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        if (draw == "all") {
            drawAll(list);
        } else if (draw == "clear") {
            list.ClearAllPlayed();
        }
    }
    QCOMPARE(fixtures::readBytes(path), expected);
    QVERIFY(seam->messages.isEmpty());
    if (expected == text) {
        QCOMPARE(inodeOf(path), before); // nothing to write back: not even replaced
    }
    // What was read is what is written back: the same songs, now with their flags.
    const media::PlaylistSongs read = media::ParsePlaylist(text);
    const media::PlaylistSongs written = media::ParsePlaylist(expected);
    QCOMPARE(written.files, read.files);
    // Without a draw the flags must equal those read; otherwise each song has the same flag, 1
    // after drawing all and 0 after clearing.
    QCOMPARE(written.played,
             draw == "none" ? read.played : Flags(read.files.size(), draw == "all" ? 1 : 0));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.m3u8"});
}

void PlaylistTest::songsAddedToAReadListGoAtItsEnd() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.m3u");
    QVERIFY(fixtures::writeBytes(path, "#EXTINF:1,x\n/m/a.mp3"));
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        list.AddNative("/m/b.mp3");
    }
    // Adding a song is reason enough to write back, even with nothing drawn. The old last line
    // first gets the line end it lacked, LF as in the line before. The added song brings its own
    // marker although its flag is 0, while a.mp3, unplayed and without a marker, gets none.
    QCOMPARE(fixtures::readBytes(path),
             QByteArray("#EXTINF:1,x\n/m/a.mp3\n#Quizotune:0\n/m/b.mp3\n"));
}

void PlaylistTest::kindOfFileTellsM3UFromOtherFiles_data() {
    using media::PlaylistKind;
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<PlaylistKind>("kind");
    QTest::newRow("empty") << QByteArray() << PlaylistKind::M3U;
    QTest::newRow("extended m3u") << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n/m/a.mp3\r\n")
                                  << PlaylistKind::M3U;
    QTest::newRow("angle bracket inside a path") << QByteArray("a<b>.mp3\n") << PlaylistKind::M3U;
    QTest::newRow("a song named like a section")
        << QByteArray("[playlist] live.mp3\n") << PlaylistKind::M3U;
    QTest::newRow("not UTF-8") << QByteArray("/m/\xFF\xFE.mp3\n") << PlaylistKind::M3U;
    QTest::newRow("xspf") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist>")
                          << PlaylistKind::Xml;
    QTest::newRow("xml after a byte order mark and blanks")
        << QByteArray("\xEF\xBB\xBF \r\n\t<playlist version=\"1\">") << PlaylistKind::Xml;
    QTest::newRow("asx") << QByteArray("<asx version=\"3.0\">") << PlaylistKind::Xml;
    QTest::newRow("pls") << QByteArray("[playlist]\r\nFile1=/m/a.mp3\r\nNumberOfEntries=1\r\n")
                         << PlaylistKind::Pls;
    QTest::newRow("pls after blank lines, other case")
        << QByteArray("\n\n  [Playlist]  \nFile1=a.mp3\n") << PlaylistKind::Pls;
    QTest::newRow("NUL amid text")
        << QByteArray("#EXTM3U\n/m/a.mp3\n\0x", 19) << PlaylistKind::Binary;
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE#\0E\0X\0T\0", 10) << PlaylistKind::Binary;
    QTest::newRow("utf-16 xml") << QByteArray("\xFF\xFE<\0p\0", 6) << PlaylistKind::Xml;
    QTest::newRow("utf-16 xml, big end first")
        << QByteArray("\xFE\xFF\0<\0p", 6) << PlaylistKind::Xml;
}

void PlaylistTest::kindOfFileTellsM3UFromOtherFiles() {
    QFETCH(QByteArray, text);
    QFETCH(media::PlaylistKind, kind);
    QCOMPARE(media::KindOfPlaylist(text), kind);
}

void PlaylistTest::filesThatAreNoPlaylistAreRefusedAndNeverWritten_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("what");
    QTest::newRow("other xml") << QByteArray("\xEF\xBB\xBF  <html><body>a.mp3</body></html>")
                               << "it is XML, but no XSPF playlist";
    QTest::newRow("broken xspf") << QByteArray("<playlist><trackList><track><location>/m/a.mp3")
                                 << "its XML is broken at line 1: Premature end of document.";
    QTest::newRow("binary") << QByteArray("ID3\x03\0\0\0\0\0\0/m/a.mp3\r\n", 20)
                            << "it holds binary data";
}

void PlaylistTest::filesThatAreNoPlaylistAreRefusedAndNeverWritten() {
    QFETCH(QByteArray, text);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath("other.m3u");
    QVERIFY(fixtures::writeBytes(path, text));
    const QString message = "Error Reading Playlist file:" + path +
                            ":\r\nit is not a playlist this program reads (" + what + ").";
    ScopedInteraction seam;
    {
        c_M3U list;
        QVERIFY(!list.ReadFile(path));
        QCOMPARE(list.Count(), 0);
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text, message);
        list.Add(QStringLiteral("/m/new.mp3")); // release must not write this there
    }
    QCOMPARE(c_M3U::RefusalMessage(path), message);
    c_M3U quick;
    quick.AddNative("/m/a.mp3");
    QCOMPARE(quick.KeepPlayedFrom(path), 0);
    QCOMPARE(fixtures::readBytes(path), text);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"other.m3u"});
    QCOMPARE(c_M3U::RefusalMessage(dir.filePath("missing.m3u")), QString());
}

void PlaylistTest::writesAndReadsOnlyARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to a device") << "null"
                                      << "it is not a regular file";
    QTest::newRow("fifo") << "fifo"
                          << "it is not a regular file";
    QTest::newRow("link to a fifo") << "fifolink"
                                    << "it is not a regular file";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
}

void PlaylistTest::writesAndReadsOnlyARegularFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString path = dir.filePath("list.m3u");
    const QString device = fixtures::scratchDevice(dir.path());
    QVERIFY(!device.isEmpty());
    if (kind == "null") {
        QVERIFY(QFile::link(device, path));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (kind == "fifolink") {
        QVERIFY(QFile::link(fifo, path));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    ScopedInteraction seam;
    c_M3U list;
    list.Add(QStringLiteral("/m/a.mp3"));
    QVERIFY(!list.WriteFile(path));
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text, "Error Writing Playlist file:" + path + ":\r\n" + reason);
    // Chosen to play, it is refused with its name and why, not taken for a list too short.
    QCOMPARE(c_M3U::RefusalMessage(path), "Error Reading Playlist file:" + path + ":\r\n" + reason);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(device).constData(), &info), 0);
    QVERIFY(S_ISCHR(info.st_mode));
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(kind == "folder" ? S_ISDIR(info.st_mode)
            : kind == "fifo" ? S_ISFIFO(info.st_mode)
                             : S_ISLNK(info.st_mode));
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QStringList entries{"fifo", "list.m3u"};
    if (device.startsWith(dir.path())) {
        entries.prepend("device");
    }
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             entries);
}

void PlaylistTest::whatIsWrittenCanBeReadBackUpTo64MB() {
    // Songs of 1,000-byte paths filling the written form to 64 MB exactly.
    constexpr qint64 limit = qint64(64) << 20;
    constexpr qint64 perSong = 14 + 1000 + 2; // marker line, path line
    // The header takes 9 bytes and each song 1,016. (67,108,864 - 9) / 1,016 gives 66,052 songs
    // with 23 bytes left over.
    const qint64 songs = (limit - 9) / perSong;
    QTemporaryDir dir;
    const QString path = dir.filePath("big.m3u");
    ScopedInteraction seam;
    {
        c_M3U list;
        for (qint64 i = 0; i < songs; ++i) {
            // The number makes each path different; the x's below fill it up to 1,000 bytes. The
            // last path takes the 23 spare bytes too, 1,023 in all, so that the file meets the
            // limit to the byte.
            QByteArray song = "/m/" + QByteArray::number(i).rightJustified(8, '0');
            song +=
                QByteArray(1000 - song.size() + (i == songs - 1 ? (limit - 9) % perSong : 0), 'x');
            list.AddNative(song);
        }
        QVERIFY(list.WriteFile(path));
        QCOMPARE(QFileInfo(path).size(), limit);
        // Even this short path needs 14 bytes of marker and 4 of path line, 18 more than there is
        // room for.
        list.AddNative("/a");
        QVERIFY(!list.WriteFile(path)); // one song more: could not be read back
    }
    // Counted after the list is gone: the one message is that of the refused write, so the release
    // added none.
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text,
             "Error Writing Playlist file:" + path +
                 ":\r\nit would be larger than 64 MB, more than a playlist may hold");
    // The file written before must still be there in full after the refused write.
    QCOMPARE(QFileInfo(path).size(), limit);
    c_M3U again;
    QVERIFY(again.ReadFile(path));
    QCOMPARE(again.Count(), int(songs));
    again.ForgetFileName();
}

namespace {

// Runs check in a child process with a folder on a file system of 64 KB of its own, so that
// the disk really fills up: a private mount namespace (in a user namespace of its own where
// the test is not root). 0 when check held, 1 when it did not, 77 when no such file system
// can be made here.
int onAFullDisk(const std::function<bool(const QString& folder)>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Both ids are read before unshare. In a new user namespace they have no meaning until the
        // maps below are written, and the calls would then return a placeholder id.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        // Root may make a mount namespace directly. Another user needs a user namespace with it,
        // which gives the process the right to mount inside it.
        if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            ::_exit(77);
        }
        if (uid != 0) {
            // The same ids inside, so that the files made are the test's own.
            auto put = [](const char* file, const QByteArray& text) {
                QFile f(QString::fromLatin1(file));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            // The order counts: the kernel lets a process without privileges write gid_map only
            // after setgroups has been denied.
            if (!put("/proc/self/setgroups", "deny") ||
                !put("/proc/self/uid_map",
                     QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
                !put("/proc/self/gid_map",
                     QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")) {
                ::_exit(77);
            }
        }
        // mkdtemp writes the final name over the X's in this very buffer, so folder holds the real
        // path from then on.
        QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/full-disk-XXXXXX";
        // Mounts are made private first; otherwise the small file system could spread to the
        // namespace the test came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mkdtemp(folder.data()) == nullptr ||
            ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0) {
            ::_exit(77);
        }
        // The child leaves by _exit, so it does not run the parent's exit handlers or flush output
        // buffers copied by fork a second time.
        const bool held = check(QFile::decodeName(folder));
        ::umount(folder.constData());
        ::rmdir(folder.constData());
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and counts as 1, a failure, so a crash is not
    // mistaken for the skip code 77.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

void PlaylistTest::aFullDiskKeepsTheOldFileAndSaysSo() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.m3u");
    const QByteArray old("#EXTM3U\r\n#Quizotune:1\r\n/m/old.mp3\r\n");
    c_M3U list;
    // Written out, these songs take about 149,000 bytes, far more than the 4,096 allowed in the
    // first part and the 64 KB disk in the second.
    for (int i = 0; i < 3000; ++i) {
        list.AddNative("/m/a song of a collection " + QByteArray::number(i) + ".mp3");
    }

    // In this process: the file-size limit stops write() where a full disk would.
    QVERIFY(fixtures::writeBytes(path, old));
    {
        ScopedInteraction seam;
        struct rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        // By default SIGXFSZ ends the process. When it is ignored, the write beyond the limit
        // fails with EFBIG instead, and the list can report it.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
        // afterwards.
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The result is kept and checked only after limit and handler are restored: a failing
        // QVERIFY returns at once and would leave both changed for the tests that follow.
        const bool written = list.WriteFile(path);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        QVERIFY(!written);
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text,
                 "Error Writing Playlist file:" + path + ":\r\n" + host::ReasonForErrno(EFBIG));
    }
    QCOMPARE(fixtures::readBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.m3u"});

    // On a disk that is really full.
    const int outcome = onAFullDisk([&](const QString& folder) {
        const QString full = folder + "/list.m3u";
        if (!fixtures::writeBytes(full, old)) {
            return false;
        }
        ScopedInteraction seam;
        const bool written = list.WriteFile(full);
        // value(0) gives an empty message when none was shown, so that case ends in a mismatch and
        // not in an access past the end.
        const QString shown = seam->messages.value(0).text;
        const QString expected = "Error Writing Playlist file:" + full + ":\r\nthe disk is full";
        if (written || shown != expected || fixtures::readBytes(full) != old ||
            QDir(folder).entryList(QDir::Files | QDir::Hidden) != QStringList{"list.m3u"}) {
            // stderr is not buffered, so this line gets out although _exit flushes nothing.
            std::fprintf(stderr, "full disk: written %d, shown \"%s\"\n", int(written),
                         qPrintable(shown));
            return false;
        }
        return true;
    });
    if (outcome == 77) {
        QSKIP("no file system of its own can be mounted here; the file-size limit above stands "
              "in for the full disk");
    }
    QCOMPARE(outcome, 0);
}

void PlaylistTest::aMillionSongsReadAndWriteBack() {
    // Another program's list (LF, no markers) of a million songs; a game draws a few of them.
    QByteArray text("#EXTM3U\n");
    // The longest line, such as "/m/999999.mp3" with its line end, has 14 bytes, so 20 per song is
    // enough to avoid growing the buffer in the loop.
    text.reserve(20 * 1000000);
    for (int i = 0; i < 1000000; ++i) {
        text += "/m/" + QByteArray::number(i) + ".mp3\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("million.m3u");
    QVERIFY(fixtures::writeBytes(path, text));
    ScopedInteraction seam;
    QSet<QByteArray> drawn;
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        QCOMPARE(list.Count(), 1000000);
        QCOMPARE(list.NativeFileName(999999), QByteArray("/m/999999.mp3"));
        list.RandomizeList();
        for (int i = 0; i < 10; ++i) {
            // The paths are absolute, so what is drawn equals the entry in the file and the two
            // sets at the end can be compared directly.
            drawn.insert(list.NextUnplayedNative());
        }
    }
    QVERIFY(seam->messages.isEmpty());
    const QByteArray written = fixtures::readBytes(path);
    // sizeof counts the closing NUL, hence the - 1: each marker is 13 bytes and ten of them make
    // the file 130 bytes longer.
    QCOMPARE(written.size(), text.size() + 10 * qsizetype(sizeof "#Quizotune:1\n" - 1));
    QByteArray expected = written;
    // With the markers taken out again the text must equal the original, so nothing but whole
    // marker lines was added.
    expected.replace("#Quizotune:1\n", "");
    QCOMPARE(expected, text);
    const media::PlaylistSongs songs = media::ParsePlaylist(written);
    QCOMPARE(songs.files.size(), 1000000);
    QSet<QByteArray> marked;
    for (qsizetype i = 0; i < songs.files.size(); ++i) {
        if (songs.played[i] == 1) {
            marked.insert(songs.files[i]);
        }
    }
    // The size proves there are ten markers; this proves that they stand before the songs that
    // were drawn.
    QCOMPARE(marked, drawn);
}

// The tests need an event-free core application and no display, as messages go to
// ScopedInteraction. The .moc file is included below because the class with Q_OBJECT is declared
// in a source file.
QTEST_GUILESS_MAIN(PlaylistTest)
#include "test_playlist.moc"
