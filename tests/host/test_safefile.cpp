/*
 * Checks the replacing, bounded reading and range copying of host/SafeFile.h on a real file
 * system, with links, fifos and devices among the targets. Qt Test calls init() before each test
 * and before each row of a data table, so a test starts in an empty folder and can create fixed
 * names without clashes. The usual course is to prepare files, call host::ReplaceFile(), then
 * compare the target's bytes and often the folder's whole listing, since a leftover temporary file
 * counts as a failure too.
 */
#include "FileFixtures.h"
#include "host/SafeFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>

class SafeFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void replacesAndCreatesRegularFiles();
    void writesThroughALinkAndKeepsTheLink();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void keepsTheOldFileWhenTheWriteFails();
    void keepsPermissions();
    void removesLeftoversOfKilledWrites();
    void readsOnlyBoundedRegularFiles_data();
    void readsOnlyBoundedRegularFiles();
    void copiesRanges();

private:
    QByteArray path(const char* name) const { return QFile::encodeName(m_dir->filePath(name)); }
    // Hidden shows dot names and System shows fifos, devices and broken links, so leftovers of
    // these kinds show up in the comparisons.
    QStringList entries() const {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SafeFileTest::init() {
    // Assigning destroys the previous QTemporaryDir, which deletes its folder with what the last
    // test left there.
    m_dir = std::make_unique<QTemporaryDir>();
}

void SafeFileTest::replacesAndCreatesRegularFiles() {
    QVERIFY(fixtures::writeBytes(path("a.m3u"), "old"));
    QVERIFY(host::ReplaceFile(path("a.m3u"), QByteArray("new text")));
    QCOMPARE(fixtures::readBytes(path("a.m3u")), QByteArray("new text"));
    QVERIFY(host::ReplaceFile(path("b.m3u"), QByteArray("made")));
    QCOMPARE(fixtures::readBytes(path("b.m3u")), QByteArray("made"));
    QCOMPARE(entries(), (QStringList{"a.m3u", "b.m3u"}));
}

void SafeFileTest::writesThroughALinkAndKeepsTheLink() {
    QDir(m_dir->path()).mkdir("real");
    QVERIFY(fixtures::writeBytes(path("real/list.m3u"), "old"));
    // The target is relative, so it resolves from the link's own folder and not from the working
    // directory.
    QVERIFY(::symlink("real/list.m3u", path("link.m3u").constData()) == 0);
    QVERIFY(host::ReplaceFile(path("link.m3u"), QByteArray("new")));
    // A rename onto the link's own name would leave a regular file here and the old text in
    // real/list.m3u.
    QVERIFY(QFileInfo(m_dir->filePath("link.m3u")).isSymLink());
    QCOMPARE(fixtures::readBytes(path("real/list.m3u")), QByteArray("new"));
}

void SafeFileTest::refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << QByteArray("folder") << "it is a folder";
    QTest::newRow("fifo") << QByteArray("fifo") << "it is not a regular file";
    QTest::newRow("link to a device") << QByteArray("null") << "it is not a regular file";
    QTest::newRow("link to a fifo") << QByteArray("fifolink") << "it is not a regular file";
    // The test makes this link point to "gone", a name it never creates.
    QTest::newRow("broken link") << QByteArray("broken") << "it is a link to nothing";
    QTest::newRow("missing folder") << QByteArray("none/x.m3u") << "no such file or folder";
}

void SafeFileTest::refusesWhatIsNotARegularFile() {
    QFETCH(QByteArray, name);
    QFETCH(QString, reason);
    QDir(m_dir->path()).mkdir("folder");
    QVERIFY(::mkfifo(path("fifo").constData(), 0644) == 0);
    // As root a device of our own, so that a fault here could never replace the system's.
    const bool root = ::geteuid() == 0;
    // Making a device node needs root; for others the name is a link to the system's /dev/null.
    // The stat() at the end follows links, so it sees a character device in both cases.
    QVERIFY(root ? ::mknod(path("device").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
                 : ::symlink("/dev/null", path("device").constData()) == 0);
    QVERIFY(::symlink("device", path("null").constData()) == 0);
    QVERIFY(::symlink("fifo", path("fifolink").constData()) == 0);
    QVERIFY(::symlink("gone", path("broken").constData()) == 0);
    // Taken after the last fixture is made, so the comparison below fails on one entry more or
    // less.
    const QStringList before = entries();

    const host::FileOutcome outcome = host::ReplaceFile(path(name.constData()), QByteArray("x"));
    QVERIFY(!outcome);
    QCOMPARE(outcome.reason, reason);
    QCOMPARE(entries(), before);
    struct stat info {};
    QVERIFY(::stat(path("device").constData(), &info) == 0 && S_ISCHR(info.st_mode));
}

void SafeFileTest::keepsTheOldFileWhenTheWriteFails() {
    QVERIFY(fixtures::writeBytes(path("s.mp3"), "old song"));
    // The writer gets a descriptor to write to and returns 0 or an errno value. This one stores
    // half the data and then reports ENOSPC; EIO would mean that even those four bytes failed, and
    // the check of the reason would show it.
    const host::FileOutcome outcome = host::ReplaceFile(
        path("s.mp3"), [](int fd) { return host::WriteAll(fd, "half", 4) ? EIO : ENOSPC; });
    QVERIFY(!outcome);
    QCOMPARE(outcome.reason, QStringLiteral("the disk is full"));
    QCOMPARE(fixtures::readBytes(path("s.mp3")), QByteArray("old song"));
    QCOMPARE(entries(), QStringList{"s.mp3"});

    // A real short write: the file-size limit stops write() as a full disk would.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The default action of SIGXFSZ ends the process; ignored, a write past the limit fails with
    // EFBIG instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops, so it can be raised again without privileges. Of the 5000 bytes
    // 1000 fit. Limit and handler go back before the checks, because a failing QVERIFY returns
    // from the function at once.
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const host::FileOutcome big = host::ReplaceFile(path("s.mp3"), QByteArray(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    QVERIFY(!big);
    QCOMPARE(fixtures::readBytes(path("s.mp3")), QByteArray("old song"));
    QCOMPARE(entries(), QStringList{"s.mp3"});
}

void SafeFileTest::keepsPermissions() {
    QVERIFY(fixtures::writeBytes(path("p.m3u"), "old"));
    QVERIFY(::chmod(path("p.m3u").constData(), 0640) == 0);
    QVERIFY(host::ReplaceFile(path("p.m3u"), QByteArray("new")));
    struct stat info {};
    QVERIFY(::stat(path("p.m3u").constData(), &info) == 0);
    // The mask drops the file type and leaves the permission, setuid, setgid and sticky bits.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void SafeFileTest::removesLeftoversOfKilledWrites() {
    QVERIFY(fixtures::writeBytes(path("H1.dat"), "old"));
    QVERIFY(fixtures::writeBytes(path(".H1.dat.quizotune-Ab12Cd"), "killed"));
    QVERIFY(fixtures::writeBytes(path(".H2.dat.quizotune-Ab12Cd"), "another file's"));
    QVERIFY(fixtures::writeBytes(path(".H1.dat.quizotune-mine.txt"), "not ours"));
    QVERIFY(host::ReplaceFile(path("H1.dat"), QByteArray("new")));
    // Only the leftover with the target's own name and a six-character ending goes: the second
    // belongs to H2.dat, and "mine.txt" does not have the form of such an ending.
    QCOMPARE(entries(),
             (QStringList{".H1.dat.quizotune-mine.txt", ".H2.dat.quizotune-Ab12Cd", "H1.dat"}));
}

void SafeFileTest::readsOnlyBoundedRegularFiles_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("read");
    QTest::newRow("regular") << QByteArray("ten") << true;
    QTest::newRow("at the bound") << QByteArray("sixteen") << true;
    QTest::newRow("over the bound") << QByteArray("seventeen") << false;
    // A plain blocking open() for reading would hang here, since nothing opens the fifo for
    // writing.
    QTest::newRow("fifo, without waiting") << QByteArray("fifo") << false;
    QTest::newRow("link to an endless device") << QByteArray("zero") << false;
    QTest::newRow("folder") << QByteArray("folder") << false;
    QTest::newRow("missing") << QByteArray("gone") << false;
}

void SafeFileTest::readsOnlyBoundedRegularFiles() {
    QFETCH(QByteArray, name);
    QFETCH(bool, read);
    QVERIFY(fixtures::writeBytes(path("ten"), QByteArray(10, 't')));
    QVERIFY(fixtures::writeBytes(path("sixteen"), QByteArray(16, 's')));
    QVERIFY(fixtures::writeBytes(path("seventeen"), QByteArray(17, 's')));
    QVERIFY(::mkfifo(path("fifo").constData(), 0644) == 0);
    QVERIFY(::symlink("/dev/zero", path("zero").constData()) == 0);
    QDir(m_dir->path()).mkdir("folder");
    // The bound of 16 is inclusive: sixteen bytes are read, seventeen are refused whole rather
    // than cut.
    const host::ReadResult result = host::ReadRegularFile(path(name.constData()), 16);
    QCOMPARE(result.bytes.has_value(), read);
    QCOMPARE(result.reason.isEmpty(), read);
    if (read) {
        QCOMPARE(*result.bytes, fixtures::readBytes(path(name.constData())));
    }
}

void SafeFileTest::copiesRanges() {
    QByteArray source(300000, Qt::Uninitialized);
    for (int i = 0; i < source.size(); ++i) {
        // The pattern repeats every 256 bytes, so a copy from the file's start instead of the
        // offset shows: byte 1000 is 7000 mod 256 = 88, while byte 0 is 0.
        source[i] = char(i * 7);
    }
    QVERIFY(fixtures::writeBytes(path("src"), source));
    const int from = ::open(path("src").constData(), O_RDONLY | O_CLOEXEC);
    const host::FileOutcome outcome = host::ReplaceFile(path("dst"), [&](int fd) {
        if (const int error = host::WriteAll(fd, "head", 4)) {
            return error;
        }
        // Bytes 1000 to 200999 follow the four of the head, so the new file has 200004 bytes.
        return host::CopyRange(from, 1000, 200000, fd);
    });
    QVERIFY(outcome);
    QCOMPARE(fixtures::readBytes(path("dst")), "head" + source.mid(1000, 200000));
    // From 299000 on the source has just 1000 bytes, fewer than the 5000 asked for; the copy must
    // report this rather than end early.
    QVERIFY(!host::ReplaceFile(path("dst"),
                               [&](int fd) { return host::CopyRange(from, 299000, 5000, fd); }));
    ::close(from);
}

// The moc output is included after this because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(SafeFileTest)
#include "test_safefile.moc"
