#include "media/FolderScan.h"
#include "media/Id3Tag.h"
#include "media/NameOrder.h"
#include "media/Playlist.h"
#include "media/QuickScan.h"

#include "FileFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using media::FolderScan;
using media::ScannedFile;
using media::ScanStep;

class FolderScanTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesCompareAsAFileManagerShowsThem_data();
    void namesCompareAsAFileManagerShowsThem();
    void songsOfAFolderComeBeforeItsSubfolders();
    void withoutRecursionOnlyTheFolderItself();
    void aFolderListsInNameOrderThenByBytes();
    void handlerOrPumpCanStopTheScan();
    void linksAreFollowedButLoopsEnd();
    void folderThatCannotBeReadEndsOnlyItsPart();
    void nameThatIsNotUtf8StillOpens();
    void quickScanListsSongsAndCountsMissingTitles();

private:
    // Creates the files (names relative to the scan root, folders made as needed).
    void make(const QStringList& files) {
        for (const QString& file : files) {
            const QString path = m_dir->filePath(file);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(fixtures::writeBytes(path, fixtures::audioBytes(200)));
        }
    }
    void link(const QString& target, const QString& name) {
        QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                           QFile::encodeName(m_dir->filePath(name)).constData()),
                 0);
    }
    // The songs a scan finds, relative to the root.
    QStringList scan(FolderScan& scan, media::ScanResult* result = nullptr) {
        const media::ScanResult got = scan.Scan(m_dir->path());
        if (result != nullptr) {
            *result = got;
        }
        return m_found;
    }
    FolderScan collector() {
        m_found.clear();
        return FolderScan([this](const ScannedFile& file) {
            m_found.append(file.Path().mid(m_dir->path().size() + 1));
            return ScanStep::Continue;
        });
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_found;
};

void FolderScanTest::cleanup() {
    // The path goes in as bytes because one test makes names that are not UTF-8, which a QString
    // cannot carry back to the file system unchanged.
    fixtures::removeTree(QFile::encodeName(m_dir->path()));
}

void FolderScanTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row holds two names of which the first must sort before the second.
void FolderScanTest::namesCompareAsAFileManagerShowsThem_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("letter case ignored") << "apple.mp3"
                                         << "Banana.mp3";
    // By characters "10" would come before "2"; the run of digits counts as one number.
    QTest::newRow("numbers by value") << "Track 2.mp3"
                                      << "Track 10.mp3";
    // The zero adds nothing to the value, so this compares 7 with 8.
    QTest::newRow("leading zeros") << "07 x.mp3"
                                   << "8 x.mp3";
    QTest::newRow("prefix first") << "Song"
                                  << "Song 2";
    QTest::newRow("dot before letters") << ".hidden.mp3"
                                        << "a.mp3";
    QTest::newRow("numbers before letters") << "99 Luftballons.mp3"
                                            << "A song.mp3";
    QTest::newRow("dash before a number") << "a-1.mp3"
                                          << "a1.mp3";
    // The numbers 2 and 10 decide before the letters after them, which alone would give the
    // opposite order.
    QTest::newRow("number then more text") << "cd2 b.mp3"
                                           << "cd10 a.mp3";
    QTest::newRow("accented after plain") << "e.mp3"
                                          << "\u00E9.mp3";
}

void FolderScanTest::namesCompareAsAFileManagerShowsThem() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(media::CompareNames(before, after) < 0);
    // Both directions are tested because a sort needs an order that is consistent when its
    // arguments are swapped.
    QVERIFY(media::CompareNames(after, before) > 0);
    QCOMPARE(media::CompareNames(before, before), 0);
    // Names that differ only in letter case compare equal. The first names of the rows are plain
    // ASCII, so this says nothing about accented letters.
    QCOMPARE(media::CompareNames(before.toUpper(), before), 0);
}

void FolderScanTest::songsOfAFolderComeBeforeItsSubfolders() {
    make({"b.mp3", "A.MP3", "Track 10.mp3", "Track 9.Mp3", ".hidden.mp3", "notes.txt",
          "song.mp3.txt", "mp3", "sub1/x.mp3", "sub1/deep/y.mp3", "sub1/w.mp3", "Sub2/z.mp3",
          ".hid/h.mp3", "empty/nothing.txt"});
    QVERIFY(QDir().mkpath(m_dir->filePath("folder.mp3")));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("pipe.mp3")).constData(), 0644), 0);

    FolderScan walk = collector();
    QList<int> numbers;
    int pumps = 0;
    walk = FolderScan([&](const ScannedFile& file) {
        m_found.append(file.Path().mid(m_dir->path().size() + 1));
        numbers.append(file.numberInFolder);
        return ScanStep::Continue;
    });
    walk.SetPump([&] {
        ++pumps;
        return ScanStep::Continue;
    });
    media::ScanResult result;
    QCOMPARE(scan(walk, &result), (QStringList{".hidden.mp3", "A.MP3", "b.mp3", "Track 9.Mp3",
                                               "Track 10.mp3", ".hid/h.mp3", "sub1/w.mp3",
                                               "sub1/x.mp3", "sub1/deep/y.mp3", "Sub2/z.mp3"}));
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 5, 1, 1, 2, 1, 1}));
    QVERIFY(result.rootListed);
    QCOMPARE(result.songs, 10);
    QCOMPARE(result.folders, 7);
    QVERIFY(!result.stopped);
    QVERIFY(pumps >= 7 + 10); // before every folder, after every entry
}

void FolderScanTest::withoutRecursionOnlyTheFolderItself() {
    make({"a.mp3", "sub/b.mp3"});
    FolderScan walk = collector();
    walk.SetRecursive(false);
    QCOMPARE(scan(walk), QStringList{"a.mp3"});
}

void FolderScanTest::aFolderListsInNameOrderThenByBytes() {
    // Names alike in their first characters, runs of digits of every length (the longest
    // past any short cut), names equal but for case or leading zeros, names beyond ASCII.
    const QStringList names{"a.mp3",
                            "A.mp3",
                            "ab.mp3",
                            "a b.mp3",
                            "abc.mp3",
                            "abcd.mp3",
                            "abcde.mp3",
                            ".mp3",
                            "Track 9.mp3",
                            "Track 10.mp3",
                            "Track 010.mp3",
                            "track 10.mp3",
                            "x1.mp3",
                            "x01.mp3",
                            "x001.mp3",
                            "0.mp3",
                            "00.mp3",
                            "9.mp3",
                            "10.mp3",
                            "12345678901234567890.mp3",
                            "1234567890123456789.mp3",
                            "12345678901234567891.mp3",
                            "aaaa1.mp3",
                            "aaaa01.mp3",
                            "aaa10.mp3",
                            "Song 2 - b.mp3",
                            "Song 02 - a.mp3",
                            "Song 2 - a.mp3",
                            "\u00e9.mp3",
                            "E.mp3",
                            "\u00c9t\u00e9.mp3",
                            "e\u00e9.mp3",
                            "\u00e9a.mp3",
                            "Z.mp3"};
    // The names share one folder, so the file system must tell letter case apart: "a.mp3" and
    // "A.mp3" have to be two files.
    make(names);
    QStringList expected = names;
    // Names that CompareNames() holds equal are ordered by their UTF-8 bytes, which gives one
    // definite list whatever order the folder returns them in. "A.mp3" and "a.mp3" tie, and 0x41
    // before 0x61 puts the capital first.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int order = media::CompareNames(a, b);
        return order != 0 ? order < 0 : a.toUtf8() < b.toUtf8();
    });
    FolderScan walk = collector();
    QCOMPARE(scan(walk), expected);
}

void FolderScanTest::handlerOrPumpCanStopTheScan() {
    make({"a.mp3", "b.mp3", "c.mp3", "sub/d.mp3"});
    QStringList found;
    FolderScan byHandler([&](const ScannedFile& file) {
        found.append(QString::fromUtf8(file.NativeName()));
        return found.size() == 2 ? ScanStep::Stop : ScanStep::Continue;
    });
    const media::ScanResult stopped = byHandler.Scan(m_dir->path());
    QCOMPARE(found, (QStringList{"a.mp3", "b.mp3"}));
    QVERIFY(stopped.stopped);

    found.clear();
    int pumps = 0;
    FolderScan byPump([&](const ScannedFile& file) {
        found.append(QString::fromUtf8(file.NativeName()));
        return ScanStep::Continue;
    });
    byPump.SetPump([&] { return ++pumps == 3 ? ScanStep::Stop : ScanStep::Continue; });
    QVERIFY(byPump.Scan(m_dir->path()).stopped);
    QCOMPARE(found, (QStringList{"a.mp3", "b.mp3"})); // pumps: folder, a, b
}

void FolderScanTest::linksAreFollowedButLoopsEnd() {
    // A second temporary folder, so that the link "c" leads out of the scanned tree.
    QTemporaryDir outside;
    QVERIFY(fixtures::writeBytes(outside.filePath("far.mp3"), "x"));
    make({"a/song.mp3", "b/other.mp3"});
    link(m_dir->path(), "a/up");           // back to the root: a loop
    link(".", "b/self");                   // a folder into itself
    link(m_dir->filePath("a"), "b/again"); // a folder already visited
    link(outside.path(), "c");             // a folder elsewhere, not yet seen
    // Only folders are held to one visit; a link to a song is a song of its own, although the same
    // file was reported under a/ before.
    link(m_dir->filePath("a/song.mp3"), "b/linked.mp3");
    link(m_dir->filePath("gone.mp3"), "dangling.mp3");

    FolderScan walk = collector();
    // The folder a is walked before b, so b/again leads to a folder already seen. The songs behind
    // "c" carry the link's path, not that of the real folder, and the dangling link is passed
    // over.
    QCOMPARE(scan(walk), (QStringList{"a/song.mp3", "b/linked.mp3", "b/other.mp3", "c/far.mp3"}));
}

void FolderScanTest::folderThatCannotBeReadEndsOnlyItsPart() {
    make({"1/a.mp3", "2/b.mp3", "2/deeper/c.mp3", "3/d.mp3"});
    // A folder taken away after its parent was listed cannot be read, whoever runs the test.
    m_found.clear();
    FolderScan walk([this](const ScannedFile& file) {
        m_found.append(file.Path().mid(m_dir->path().size() + 1));
        if (file.NativeName() == "a.mp3") {
            QDir(m_dir->filePath("2")).removeRecursively();
        }
        return ScanStep::Continue;
    });
    media::ScanResult result;
    QCOMPARE(scan(walk, &result), (QStringList{"1/a.mp3", "3/d.mp3"}));
    QCOMPARE(result.unreadableFolders, 1);
    QVERIFY(result.rootListed);

    FolderScan missing = collector();
    const media::ScanResult none = missing.Scan(m_dir->filePath("no such folder"));
    QVERIFY(!none.rootListed);
    QCOMPARE(none.songs, 0);
}

void FolderScanTest::nameThatIsNotUtf8StillOpens() {
    const QByteArray folder = QFile::encodeName(m_dir->path()) + "/Caf\xE9";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const QByteArray path = folder + "/\xFF\xFE song.mp3";
    QVERIFY(fixtures::writeBytes(path, fixtures::audioBytes(100) + fixtures::tagBlock("Odd")));

    QList<ScannedFile> found;
    FolderScan walk([&](const ScannedFile& file) {
        found.append(file);
        return ScanStep::Continue;
    });
    walk.Scan(m_dir->path());
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].nativePath, path);
    QCOMPARE(found[0].NativeName().toByteArray(), QByteArray("\xFF\xFE song.mp3"));
    QVERIFY(found[0].Path().endsWith(" song.mp3"));
    const int fd = ::open(found[0].nativePath.constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    ::close(fd);

    c_ID3 tag;
    QVERIFY(tag.GetIdTagNative(found[0].nativePath));
    QCOMPARE(tag.Title, QStringLiteral("Odd"));

    // The playlist keeps the bytes through a file and back.
    const QString playlist = m_dir->filePath("odd.m3u");
    {
        c_M3U list;
        list.AddNative(found[0].nativePath);
        QVERIFY(list.WriteFile(playlist));
    }
    c_M3U read;
    QVERIFY(read.ReadFile(playlist));
    QCOMPARE(read.NativeFileName(0), path);
}

void FolderScanTest::quickScanListsSongsAndCountsMissingTitles() {
    make({"untagged.mp3", "sub/x.txt"});
    QVERIFY(fixtures::writeBytes(m_dir->filePath("a tagged.mp3"),
                                 fixtures::audioBytes(300) + fixtures::tagBlock("Song A")));
    // This block has an artist but an empty title, so the song counts as untitled in spite of its
    // tag.
    QVERIFY(fixtures::writeBytes(m_dir->filePath("sub/blank title.mp3"),
                                 fixtures::audioBytes(300) + fixtures::tagBlock("", "Band")));
    // Three bytes are too few for any tag; the file is still listed as a song.
    QVERIFY(fixtures::writeBytes(m_dir->filePath("sub/tiny.mp3"), "ID3"));

    c_M3U list;
    const media::QuickScanResult result = media::QuickScan(QFile::encodeName(m_dir->path()), list);
    QCOMPARE(result.songs, 4);
    // The song without a tag, the blank title and the tiny file; only "a tagged.mp3" has a title.
    QCOMPARE(result.untitled, 3);
    QCOMPARE(list.Count(), 4);
    // The list keeps the scan's order: the root's two songs by name, then those of sub.
    QCOMPARE(list.FileName(0), m_dir->filePath("a tagged.mp3"));
    QCOMPARE(list.FileName(1), m_dir->filePath("untagged.mp3"));
    QCOMPARE(list.FileName(2), m_dir->filePath("sub/blank title.mp3"));
    QCOMPARE(list.FileName(3), m_dir->filePath("sub/tiny.mp3"));
}

QTEST_GUILESS_MAIN(FolderScanTest)
#include "test_folderscan.moc"
