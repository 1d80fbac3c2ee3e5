/*
 * Runs the built command-line tool as a separate process and judges it by what a script would see:
 * exit code, standard output, standard error and the files left behind. Each test gets a new
 * temporary folder from init(), fills it through file(), and mostly starts the tool through
 * tool(). Where a raw byte in an argument or a file-size limit is needed, the test goes through
 * /bin/sh instead. Exit code 0 stands for success, 1 for trouble with a file and 2 for wrong
 * usage.
 */
#include "FileFixtures.h"
#include "Mp3Fixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using fixtures::tagBlock;

// quizotune-tool run as a process, the way scripts use it.
class ToolTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row, so no row sees files of
    // another. The assignment makes the new folder first; destroying the old QTemporaryDir then
    // removes the previous one.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void startsWithoutTheWidgetKit();
    void exitCodesTellUsageFromFileErrors_data();
    void exitCodesTellUsageFromFileErrors();
    void scanWritesThePlaylistAndCounts();
    void scanKeepsThePlayedFlagsOfSongsStillThere();
    void scanReportsAPlaylistItCannotWrite();
    void scanNeverWritesAPlaylistUnderAnotherName();
    void scanWritesOnlyToARegularFile_data();
    void scanWritesOnlyToARegularFile();
    void tagsPrintsOneRecordPerFile();
    void settagChangesOnlyTheFieldsGiven();
    void settagOnAnId3v2SongKeepsItPlayable();
    void settagSaysWhyItWroteNothing_data();
    void settagSaysWhyItWroteNothing();
    void playlistPrintsFlagsAndLeavesTheFileAlone();
    void probePrintsLengthsAndMinusOneForWhatIsNoSong();

private:
    // The -1 stays when the tool does not start, crashes or runs into the time limit. The tests
    // expect only 0, 1 or 2, so such a run cannot pass for a proper exit.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Waits up to 30 seconds and reads both channels only after the end, since QProcess buffers
    // the output meanwhile. On an early return the QProcess destructor kills a tool that is still
    // running.
    Run tool(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(QUIZOTUNE_TOOL), arguments);
        Run run;
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
            return run;
        }
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }
    // Creates the parent folders too, so "music/cd1/c.mp3" works in an empty folder. Returns the
    // full path, or a null QString if the bytes could not be written.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return fixtures::writeBytes(path, bytes) ? path : QString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void ToolTest::startsWithoutTheWidgetKit() {
    // The dynamic loader lists every library the tool would load, its libraries' libraries too.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With this variable set, glibc's loader prints the libraries and exits without running the
    // program, so --help is never acted on.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUIZOTUNE_TOOL), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(30000));
    const QByteArray loaded = process.readAllStandardOutput();
    // Guards the next check: an empty or failed listing would not mention the widget library
    // either.
    QVERIFY2(loaded.contains("libQt6Core.so"), loaded.constData());
    QVERIFY2(!loaded.contains("libQt6Widgets.so"), loaded.constData());
}

void ToolTest::exitCodesTellUsageFromFileErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("scan without folder") << QStringList{"scan"} << 2;
    QTest::newRow("scan with three") << QStringList{"scan", "a", "b", "c"} << 2;
    QTest::newRow("settag without change") << QStringList{"settag", "x.mp3"} << 2;
    QTest::newRow("settag unknown option") << QStringList{"settag", "x.mp3", "--year", "1"} << 2;
    QTest::newRow("settag missing value") << QStringList{"settag", "x.mp3", "--title"} << 2;
    QTest::newRow("playlist with two") << QStringList{"playlist", "a", "b"} << 2;
    // "@missing" is a placeholder because Qt Test calls the _data function before init(), when the
    // folder for the row does not exist yet. The test puts the real path in.
    QTest::newRow("scan missing folder") << QStringList{"scan", "@missing"} << 1;
    QTest::newRow("tags missing file") << QStringList{"tags", "@missing"} << 1;
    QTest::newRow("settag missing file") << QStringList{"settag", "@missing", "--title", "T"} << 1;
    QTest::newRow("playlist missing file") << QStringList{"playlist", "@missing"} << 1;
}

void ToolTest::exitCodesTellUsageFromFileErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    arguments.replaceInStrings(QStringLiteral("@missing"), m_dir->filePath("missing"));
    const Run run = tool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Even a failing command must keep standard output empty, so that a script reading records
    // does not take an error text for one.
    QCOMPARE(run.out, QByteArray());
    QVERIFY(run.err.startsWith("quizotune-tool: ") || run.err.startsWith("Usage:"));
}

void ToolTest::scanWritesThePlaylistAndCounts() {
    file("music/b.mp3", fixtures::audioBytes(300) + tagBlock("Bee"));
    file("music/a.MP3", fixtures::audioBytes(300));
    file("music/cd1/c.mp3", fixtures::audioBytes(300) + tagBlock("", "Band"));
    // Titled by its ID3v2 tag only, as most taggers write them.
    file("music/cd1/d.mp3",
         fixtures::id3v2Tag(3, fixtures::id3v2Frame(3, "TIT2", fixtures::id3v2Text(1, "Dee"))) +
             fixtures::audioBytes(300));
    file("music/cover.jpg", "jpeg");
    file("music/line\nfeed.mp3", fixtures::audioBytes(300)); // no playlist line can hold it
    const QString playlist = m_dir->filePath("quick.m3u");

    const Run run = tool({"scan", m_dir->filePath("music"), playlist});
    // Four songs count: the upper-case extension is accepted, while the picture and the name with
    // a line feed are left out. Two are untitled: a.MP3 has no tag, and c.mp3 has a tag with an
    // empty title. The ID3v2 title of d.mp3 counts as a title.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("songs\t4\nuntitled\t2\n"));
    QCOMPARE(run.err, QByteArray());
    const QByteArray music = QFile::encodeName(m_dir->filePath("music"));
    QCOMPARE(fixtures::readBytes(playlist),
             "#EXTM3U\r\n#Quizotune:0\r\n" + music + "/a.MP3\r\n#Quizotune:0\r\n" + music +
                 "/b.mp3\r\n#Quizotune:0\r\n" + music + "/cd1/c.mp3\r\n#Quizotune:0\r\n" + music +
                 "/cd1/d.mp3\r\n");

    // Asking for help is a success and prints to standard output, whereas a call with no command
    // at all exits with 2.
    const Run alone = tool({"help"});
    QCOMPARE(alone.exitCode, 0);
    for (const char* command : {"scan", "tags", "settag", "playlist"}) {
        QVERIFY2(alone.out.contains(QByteArray("\n  ") + command + ' '), command);
    }
}

void ToolTest::scanKeepsThePlayedFlagsOfSongsStillThere() {
    file("music/a.mp3", fixtures::audioBytes(300));
    file("music/b.mp3", fixtures::audioBytes(300));
    const QByteArray music = QFile::encodeName(m_dir->filePath("music"));
    // The last game asked a and a song since deleted.
    const QString playlist =
        file("quick.m3u", "#EXTM3U\r\n#Quizotune:1\r\n" + music + "/a.mp3\r\n#Quizotune:1\r\n" +
                              music + "/gone.mp3\r\n");
    file("music/c.mp3", fixtures::audioBytes(300));
    QCOMPARE(tool({"scan", m_dir->filePath("music"), playlist}).exitCode, 0);
    // Song a keeps its 1 by path, not by position. The deleted song's entry goes, and its 1 passes
    // to no other song: b and c are new to the list and start at 0.
    QCOMPARE(fixtures::readBytes(playlist),
             "#EXTM3U\r\n#Quizotune:1\r\n" + music + "/a.mp3\r\n#Quizotune:0\r\n" + music +
                 "/b.mp3\r\n#Quizotune:0\r\n" + music + "/c.mp3\r\n");
}

void ToolTest::scanReportsAPlaylistItCannotWrite() {
    file("music/a.mp3", fixtures::audioBytes(300));
    // The folder "no/folder" does not exist, and the tool is expected to fail there. The scan
    // itself worked, so its counts are still printed beside the error.
    const Run run = tool({"scan", m_dir->filePath("music"), m_dir->filePath("no/folder/q.m3u")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Error Writing Playlist file:"), run.err.constData());
    QCOMPARE(run.out, QByteArray("songs\t1\nuntitled\t1\n"));
}

void ToolTest::scanNeverWritesAPlaylistUnderAnotherName() {
    file("music/a.mp3", fixtures::audioBytes(300));
    QDir().mkpath(m_dir->filePath("lists"));
    // A name that is not UTF-8 (byte FF) reaches the tool through a shell, as scripts give it.
    QProcess process;
    // QProcess takes its arguments as QStrings, so the shell makes the byte itself: octal 377 is
    // FF. In the script, $0 is the tool, $1 the music folder and $2 the target folder. Because of
    // exec the tool replaces the shell, and the exit code below is the tool's own.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", R"(exec "$0" scan "$1" "$2/$(printf '\377').m3u")", QUIZOTUNE_TOOL,
                   m_dir->filePath("music"), m_dir->filePath("lists")});
    QVERIFY(process.waitForFinished(30000));
    // The names as the file system holds them: Qt's listing would decode them lossily.
    QList<QByteArray> written;
    DIR* dir = ::opendir(QFile::encodeName(m_dir->filePath("lists")).constData());
    QVERIFY(dir != nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') {
            written.append(entry->d_name);
        }
    }
    ::closedir(dir);
    // Two outcomes are accepted: the playlist is written under exactly the byte FF, or the tool
    // refuses with 1 and leaves the folder empty. A replacement name such as one with U+FFFD fails
    // in either branch.
    if (process.exitCode() == 0) {
        QCOMPARE(written, QList<QByteArray>{"\xFF.m3u"});
    } else {
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(written, QList<QByteArray>{}); // no file under some other name
    }
}

void ToolTest::scanWritesOnlyToARegularFile_data() {
    QTest::addColumn<QString>("target"); // what q.m3u links to
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo"
                            << "it is not a regular file";
    QTest::newRow("a device") << "device"
                              << "it is not a regular file";
    QTest::newRow("a folder") << "music"
                              << "it is a folder";
}

// Points q.m3u at something that is no regular file, runs a scan into it, and then checks that the
// link, its target and the folder are as they were. Opening a FIFO for writing normally blocks
// until a reader comes; a tool that tried it would hit the time limit and come back as -1.
void ToolTest::scanWritesOnlyToARegularFile() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    file("music/a.mp3", fixtures::audioBytes(300));
    // Made for every row, needed or not, so that the expected folder listing at the end stays the
    // same.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("fifo")).constData(), 0644), 0);
    const QString device = fixtures::scratchDevice(m_dir->path());
    QVERIFY(!device.isEmpty());
    const QString playlist = m_dir->filePath("q.m3u");
    // "fifo" and "music" are relative link targets, resolved from the folder that holds the link;
    // only the device needs its full path.
    QVERIFY(QFile::link(target == "device" ? device : target, playlist));
    struct stat before {};
    // stat() follows the link, so these values describe the target and not q.m3u itself.
    QCOMPARE(::stat(QFile::encodeName(playlist).constData(), &before), 0);

    const Run run = tool({"scan", m_dir->filePath("music"), playlist});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "quizotune-tool: Error Writing Playlist file:" + QFile::encodeName(playlist) +
                          ": " + reason.toUtf8() + "\n");
    QCOMPARE(run.out, QByteArray("songs\t1\nuntitled\t1\n"));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(playlist).constData(), &after), 0);
    // Same mode, device number and inode mean that the target is still the same node, neither
    // replaced by a regular file nor given other permissions.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
    // The link must survive as well: renaming a finished file over q.m3u would leave the target
    // alone but destroy the link.
    QCOMPARE(QFileInfo(playlist).symLinkTarget(),
             target == "device" ? device : m_dir->filePath(target));
    // The complete listing also shows that no temporary file is left. The device is in it only
    // when scratchDevice() made one in this folder, and it goes first because the listing is
    // sorted by name.
    QStringList entries{"fifo", "music", "q.m3u"};
    if (device.startsWith(m_dir->path())) {
        entries.prepend("device");
    }
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             entries);
}

void ToolTest::tagsPrintsOneRecordPerFile() {
    const QString tagged =
        file("Tagged.mp3", fixtures::audioBytes(300) +
                               tagBlock("Tab\there", "Band", "Album", "1999", "Line\nbreak", 17));
    const QString plain = file("My_Song.mp3", fixtures::audioBytes(300));
    const QString modern = file(
        "modern.mp3",
        fixtures::id3v2Tag(4, fixtures::id3v2Frame(4, "TIT2", fixtures::id3v2Text(3, "Caf\u00E9")) +
                                  fixtures::id3v2Frame(4, "TPE1", fixtures::id3v2Text(0, "Band"))) +
            fixtures::audioBytes(300));
    const Run run = tool({"tags", tagged, plain, modern});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // Three records, each ended by a line feed, split into four pieces, the last one empty.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[3], QByteArray());
    // The nine fields are path, title, artist, album, year, comment, genre, the title to show and
    // where that came from. A tab inside a value would shift the fields and a line feed would
    // break the record, so the tab becomes a space and the line feed is dropped.
    QCOMPARE(lines[0], QFile::encodeName(tagged) +
                           "\tTab here\tBand\tAlbum\t1999\tLinebreak\tRock\tTab here\tid3v1");
    // Without a tag the six tag fields are empty, but their tabs remain. The title to show comes
    // from the file name: the extension goes, and the underscore becomes a space.
    QCOMPARE(lines[1], QFile::encodeName(plain) + "\t\t\t\t\t\t\tMy Song\tname");
    QCOMPARE(lines[2],
             QFile::encodeName(modern) + "\tCaf\xC3\xA9\tBand\t\t\t\t\tCaf\xC3\xA9\tid3v2");
}

void ToolTest::settagChangesOnlyTheFieldsGiven() {
    fixtures::SongOptions song;
    song.seconds = 0.3;
    const QByteArray audio = fixtures::steppedMp3(song);
    QVERIFY(!audio.isEmpty());
    const QString path =
        file("song.mp3", audio + tagBlock("Old", "Band", "Album", "1999", "Note", 8));
    const Run run = tool({"settag", path, "--title", QStringLiteral("Caf\u00E9")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The new title is stored as Latin-1, with one byte E9 for the accented letter. Audio, artist,
    // album, year, comment and genre must come back byte for byte.
    QCOMPARE(fixtures::readBytes(path),
             audio + tagBlock("Caf\xE9", "Band", "Album", "1999", "Note", 8));

    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // A read-only file must give an error and keep its old block, which is the last 128 bytes.
    QCOMPARE(tool({"settag", path, "--artist", "Other"}).exitCode, 1);
    QCOMPARE(fixtures::readBytes(path).right(128),
             tagBlock("Caf\xE9", "Band", "Album", "1999", "Note", 8));
}

void ToolTest::settagOnAnId3v2SongKeepsItPlayable() {
    // A real song tagged at its head only, with no padding: the new title makes the tag grow.
    fixtures::SongOptions options;
    options.seconds = 2.0;
    const QString made = m_dir->filePath("made.mp3");
    QVERIFY(fixtures::writeMp3(made, options));
    const QByteArray audio = fixtures::readBytes(made);
    // The body of "Short" takes 13 bytes: one for the encoding, two for the byte order mark and
    // ten for the letters. The new title has 19 characters and needs at least 20 bytes with its
    // encoding byte, so without padding the audio has to move.
    const QByteArray head =
        fixtures::id3v2Tag(3, fixtures::id3v2Frame(3, "TIT2", fixtures::id3v2Text(1, "Short")) +
                                  fixtures::id3v2Frame(3, "TPE1", fixtures::id3v2Text(0, "Band")));
    const QString song = file("song.mp3", head + audio);
    // The whole output is kept, path included; the later comparison works because the song stays
    // under the same path.
    const QByteArray length = tool({"probe", song}).out;

    QCOMPARE(tool({"settag", song, "--title", "A much longer title"}).exitCode, 0);
    const QByteArray written = fixtures::readBytes(song);
    QVERIFY(written.startsWith("ID3\x03"));
    // The file must now be the grown tag, the untouched audio and a 128-byte ID3v1 block. Counting
    // back from the end finds the audio without knowing the new size of the tag.
    QCOMPARE(written.sliced(written.size() - 128 - audio.size(), audio.size()), audio);
    QCOMPARE(tool({"probe", song}).out, length);
    const QList<QByteArray> fields = tool({"tags", song}).out.split('\t');
    // value() gives an empty result for a missing field, so a short record fails the comparison
    // instead of stopping the test program.
    QCOMPARE(fields.value(1), QByteArray("A much longer title"));
    QCOMPARE(fields.value(2), QByteArray("Band"));
    QCOMPARE(fields.value(8), QByteArray("id3v1\n"));

    // With the ID3v1 block taken off again, the ID3v2 tag tells the same.
    QVERIFY(QFile::resize(song, written.size() - 128));
    const QList<QByteArray> headOnly = tool({"tags", song}).out.split('\t');
    QCOMPARE(headOnly.value(1), QByteArray("A much longer title"));
    QCOMPARE(headOnly.value(8), QByteArray("id3v2\n"));
}

void ToolTest::settagSaysWhyItWroteNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("limit"); // the shell's file-size limit, in blocks of 512 bytes
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message"); // after the file's name
    fixtures::SongOptions song;
    song.seconds = 1.0;
    const QByteArray audio = fixtures::steppedMp3(song);
    QTest::newRow("not a song") << QByteArray("Shopping list\n").repeated(20) << "unlimited" << 1
                                << QByteArray(": it does not open as an MP3\n");
    // The limit lies at least 512 bytes below the file's size. With 16,500 bytes in all, 16500 /
    // 512 is 32, less one is 31 blocks, or 15,872 bytes. Neither a full copy nor a new block at
    // the end of the file fits under it.
    QTest::newRow("the disk is full")
        << audio + tagBlock("Old", "Band") << QString::number((audio.size() + 128) / 512 - 1) << 1
        << QByteArray(": the disk is full\n");
    // Its title frame is not edited; the ID3v1 tag takes the title, and it says so.
    QTest::newRow("an ID3v2 tag left as it is")
        << fixtures::id3v2Tag(3, fixtures::id3v2Frame(3, "TIT2", fixtures::id3v2Text(0, "Old")), 20,
                              char(0x80)) +
               audio
        << "unlimited" << 0
        << QByteArray(" was changed: its ID3v2 tag is in a form that is not "
                      "edited here\n");
}

void ToolTest::settagSaysWhyItWroteNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, limit);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    const QString path = file("song.mp3", bytes);
    // As a full disk would, the limit stops write(); the signal it sends is ignored.
    QProcess process;
    // A signal ignored in the shell stays ignored after exec, so write() returns an error that the
    // tool can report instead of being killed. The arguments after the tool's path arrive through
    // "$@" unchanged, including the space in the title.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", "trap '' XFSZ; ulimit -f " + limit + "; exec \"$0\" \"$@\"",
                   QStringLiteral(QUIZOTUNE_TOOL), "settag", path, "--title", "New title"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.endsWith(QFile::encodeName(path) + message), err.constData());
    if (exitCode != 0) {
        // A failed change must leave the song exactly as it was, not cut short or half written.
        QCOMPARE(fixtures::readBytes(path), bytes);
    } else {
        // On success the old bytes, ID3v2 tag included, remain as the front part, so the title can
        // only have been added behind them. Reading it back gives the new title although the ID3v2
        // frame still says "Old".
        QCOMPARE(fixtures::readBytes(path).first(bytes.size()), bytes);
        QCOMPARE(tool({"tags", path}).out.split('\t').value(1), QByteArray("New title"));
    }
    // Shows that no temporary copy remains, even when the write broke off midway.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"song.mp3"});
}

void ToolTest::playlistPrintsFlagsAndLeavesTheFileAlone() {
    const QByteArray text("#EXTM3U\n#Quizotune:1\n/m/a.mp3\n#EXTINF:1,x\n  /m/\xFF.mp3\n");
    const QString path = file("list.m3u", text);
    const Run run = tool({"playlist", path});
    QCOMPARE(run.exitCode, 0);
    // The second song has no flag line and counts as 0. The #EXTINF line is skipped, the leading
    // spaces are dropped, and byte FF is printed as it stands.
    QCOMPARE(run.out, QByteArray("1\t/m/a.mp3\n0\t/m/\xFF.mp3\n"));
    // The input has bare line feeds, so a rewrite with the CR LF ends that scan uses would show up
    // here.
    QCOMPARE(fixtures::readBytes(path), text);
}

void ToolTest::probePrintsLengthsAndMinusOneForWhatIsNoSong() {
    fixtures::SongOptions options;
    options.seconds = 3.0;
    // Bit rates vary and no Xing header gives the total, so the length cannot simply be read from
    // such a header.
    options.encoding = fixtures::Encoding::VbrWithoutXing;
    const QString song = m_dir->filePath("song.mp3");
    QVERIFY(fixtures::writeMp3(song, options));
    const QString text = file("text.mp3", "just some words\n");

    const Run run = tool({"probe", song, text});
    // One file that is no song makes the exit code 1, yet both files get their record and the good
    // one its length.
    QCOMPARE(run.exitCode, 1);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), 3); // two records and the end of the last line
    const QList<QByteArray> songFields = lines[0].split('\t');
    QCOMPARE(songFields[0], QFile::encodeName(song));
    QVERIFY2(qAbs(songFields[1].toDouble() - 3.0) < 0.05, lines[0].constData());
    // One digit, the point and three decimals, as in "3.000".
    QCOMPARE(songFields[1].size(), 5); // three decimals
    QCOMPARE(lines[1], QFile::encodeName(text) + "\t-1.000");
    QVERIFY(run.err.contains("text.mp3"));
}

// Starts a QCoreApplication without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(ToolTest)
#include "test_tool.moc"
