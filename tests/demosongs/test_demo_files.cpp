#include "tools/demosongs/Catalogue.h"
#include "tools/demosongs/DemoPlaylist.h"
#include "tools/demosongs/DemoSongs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <mpg123.h>

#include <cmath>
#include <memory>

using namespace demosongs;

// The finished demo songs and their playlist: what the build puts into the program folder,
// what rendering two of them gives, and the playlist written again for another folder.
class DemoFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void renderedSongsAreTaggedLongEnoughAndUnclipped();
    void builtProgramFolderHoldsTheSetAndItsPlaylist();
    void playlistOnlyWritesPathsForAnotherFolder();
    void playlistOnlyStagesAnInstall();
    void playlistOnlyRefusesAFolderWithoutSongs();
};

namespace {

const QString kGenerator = QStringLiteral(QUIZOTUNE_DEMOSONGS_EXE);
const QString kProgramFolder = QStringLiteral(QUIZOTUNE_PROGRAM_DIR);
constexpr double kBytesPerSecond = 128000.0 / 8.0;

// Samples are interleaved, left then right. A file that cannot be opened leaves rate and channels
// at 0, which the test's comparisons then report.
struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<short> samples;
};

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

Decoded decode(const QString& path) {
    Decoded decoded;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, nullptr));
    if (!handle) {
        return decoded;
    }
    mpg123_param(handle.get(), MPG123_FLAGS, MPG123_QUIET, 0);
    // Clears the allowed output formats so that the one added next is the only one. The loop below
    // reads the buffer as 16-bit shorts, and another encoding would be misread there.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle.get(), QFile::encodeName(path).constData()) != MPG123_OK ||
        mpg123_getformat(handle.get(), &decoded.rate, &decoded.channels, nullptr) != MPG123_OK) {
        return decoded;
    }
    std::vector<unsigned char> buffer(mpg123_outblock(handle.get()));
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        const auto* words = reinterpret_cast<const short*>(buffer.data());
        // Kept before the result is looked at, because the read that reports the end of the file
        // can still deliver bytes. An error ends the loop too, and the song then comes out too
        // short.
        decoded.samples.insert(decoded.samples.end(), words, words + done / sizeof(short));
        if (result != MPG123_OK) {
            break;
        }
    }
    return decoded;
}

// A fixed-width tag field up to its first NUL (a field that fills its width has none).
QByteArray field(const QByteArray& tag, int offset, int width) {
    const QByteArray bytes = tag.mid(offset, width);
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks a demo song's ID3v1 tag and that its size fits 128 kbit/s for its length.
void checkSongFile(const QString& path, const Tune& tune) {
    const QByteArray bytes = readAll(path);
    QVERIFY2(bytes.size() > 128, qPrintable(path));
    const QByteArray tag = bytes.right(128);
    QCOMPARE(tag.left(3), QByteArray("TAG"));
    QCOMPARE(field(tag, 3, 30), QString::fromUtf8(tune.title).toLatin1());
    QCOMPARE(field(tag, 33, 30), QByteArray(tune.composer));
    const double seconds = SongSeconds(tune);
    QVERIFY2(std::abs(bytes.size() - seconds * kBytesPerSecond) < 0.03 * seconds * kBytesPerSecond,
             qPrintable(
                 QStringLiteral("%1: %2 bytes for %3 s").arg(path).arg(bytes.size()).arg(seconds)));
}

// The playlist the folder's songs must have: header, then marker and absolute path per
// song, every line ending CR LF.
QByteArray expectedPlaylist(const QString& folder, const QStringList& names) {
    QByteArray text = "#EXTM3U\r\n";
    for (const QString& name : names) {
        text += "#Quizotune:0\r\n" + QFile::encodeName(folder + "/Demo Songs/" + name) + "\r\n";
    }
    return text;
}

// Gives the exit code, or -1 when the program does not start, crashes or runs longer than a
// minute, so none of these can pass for the codes 0, 1 and 2 the tests expect.
int runGenerator(const QStringList& arguments, const QString& workingFolder = {}) {
    QProcess process;
    if (!workingFolder.isEmpty()) {
        process.setWorkingDirectory(workingFolder);
    }
    process.start(kGenerator, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

// The files hold plain text, not sound: the playlist runs are expected to go by the names alone.
void makeSongs(const QString& programFolder, const QStringList& names) {
    QVERIFY(QDir().mkpath(programFolder + "/Demo Songs"));
    for (const QString& name : names) {
        QFile file(programFolder + "/Demo Songs/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not really music");
    }
}

} // namespace

// Qt Test calls this once before the tests, and a failure here skips them all, so a missing
// generator is reported once.
void DemoFilesTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QFile::exists(kGenerator), qPrintable(kGenerator));
}

void DemoFilesTest::renderedSongsAreTaggedLongEnoughAndUnclipped() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::vector<Tune>& tunes = Catalogue();
    for (const char* title : {"Für Elise", "Oh My Darling, Clementine"}) {
        const auto tune = std::find_if(tunes.begin(), tunes.end(), [&](const Tune& t) {
            return QString::fromUtf8(t.title) == QString::fromUtf8(title);
        });
        QVERIFY(tune != tunes.end());
        QString error;
        QVERIFY2(WriteSong(*tune, folder.path(), &error), qPrintable(error));
        const QString path = folder.filePath(SongFileName(*tune));
        checkSongFile(path, *tune);

        const Decoded decoded = decode(path);
        QCOMPARE(decoded.rate, 44100L);
        QCOMPARE(decoded.channels, 2);
        const double seconds = double(decoded.samples.size()) / 2 / 44100;
        QVERIFY2(std::abs(seconds - SongSeconds(*tune)) < 0.1,
                 qPrintable(QString::number(seconds)));
        double energy = 0, difference = 0;
        int peak = 0;
        for (std::size_t i = 0; i + 1 < decoded.samples.size(); i += 2) {
            const int left = decoded.samples[i], right = decoded.samples[i + 1];
            peak = std::max({peak, std::abs(left), std::abs(right)});
            energy += double(left) * left;
            difference += double(left - right) * (left - right);
        }
        const double rms = std::sqrt(energy / (decoded.samples.size() / 2)) / 32768.0;
        // Loud enough to hear, never at full scale, and not the same on both sides.
        QVERIFY2(rms > 0.05, qPrintable(QString::number(rms)));
        QVERIFY2(peak < 32000, qPrintable(QString::number(peak)));
        QVERIFY(difference > 0.001 * energy);
    }
}

void DemoFilesTest::builtProgramFolderHoldsTheSetAndItsPlaylist() {
    const QString songs = kProgramFolder + "/Demo Songs";
    QStringList names = QDir(songs).entryList({"*.mp3"}, QDir::Files);
    QVERIFY2(names.size() >= 12, qPrintable(songs));
    QCOMPARE(names.size(), qsizetype(Catalogue().size()));
    for (const Tune& tune : Catalogue()) {
        QVERIFY2(names.contains(SongFileName(tune)), tune.title);
        checkSongFile(songs + "/" + SongFileName(tune), tune);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QFile::encodeName(a) < QFile::encodeName(b);
    });
    const QByteArray playlist = readAll(kProgramFolder + "/PlayList/Demo.m3u");
    QCOMPARE(playlist, expectedPlaylist(QDir(kProgramFolder).absolutePath(), names));
    // Every line ends CR LF, and every path names a file that is there.
    QCOMPARE(playlist.count('\n'), playlist.count("\r\n"));
    const QList<QByteArray> lines = playlist.split('\n');
    for (qsizetype i = 2; i < lines.size(); i += 2) {
        const QString path = QFile::decodeName(lines[i].chopped(1));
        QVERIFY2(QDir::isAbsolutePath(path) && QFile::exists(path), qPrintable(path));
    }
}

void DemoFilesTest::playlistOnlyWritesPathsForAnotherFolder() {
    QTemporaryDir folder;
    const QString moved = folder.filePath("Moved Quizotune");
    // An extension in capitals counts as a song, a text file does not, and the names are given out
    // of order.
    makeSongs(moved, {"Zebra.mp3", "Frère Jacques.mp3", "Alpha.MP3", "notes.txt"});
    QVERIFY(QDir().mkpath(moved + "/PlayList"));
    QFile old(moved + "/PlayList/Demo.m3u");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("#EXTM3U\r\n#Quizotune:1\r\n/elsewhere/Demo Songs/Zebra.mp3\r\n");
    old.close();

    // Given relative to the current folder, the paths still come out absolute.
    QCOMPARE(runGenerator({"--playlist-only", "Moved Quizotune"}, folder.path()), 0);
    const QString absolute = QDir(moved).absolutePath();
    QCOMPARE(readAll(moved + "/PlayList/Demo.m3u"),
             expectedPlaylist(absolute, {"Alpha.MP3", "Frère Jacques.mp3", "Zebra.mp3"}));
}

void DemoFilesTest::playlistOnlyStagesAnInstall() {
    QTemporaryDir staging;
    makeSongs(staging.path(), {"One.mp3", "Two.mp3"});
    // Songs are looked for and the playlist is written under the --into folder, while the paths
    // inside name the folder given first. No PlayList folder exists there yet, so the generator
    // has to create it.
    QCOMPARE(runGenerator({"--playlist-only", "/opt/quizotune", "--into", staging.path()}), 0);
    QCOMPARE(readAll(staging.filePath("PlayList/Demo.m3u")),
             expectedPlaylist("/opt/quizotune", {"One.mp3", "Two.mp3"}));
    QVERIFY(!QFile::exists("/opt/quizotune/PlayList/Demo.m3u"));
}

void DemoFilesTest::playlistOnlyRefusesAFolderWithoutSongs() {
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.filePath("PlayList")));
    QFile kept(folder.filePath("PlayList/Demo.m3u"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    QCOMPARE(runGenerator({"--playlist-only", folder.path()}), 1);
    QCOMPARE(readAll(folder.filePath("PlayList/Demo.m3u")), QByteArray("kept"));
    // Code 2 stands for a command line it cannot use: first without a folder, then with an unknown
    // option.
    QCOMPARE(runGenerator({"--playlist-only"}), 2);
    QCOMPARE(runGenerator({"--playlist-only", folder.path(), "--stage", folder.path()}), 2);
}

QTEST_GUILESS_MAIN(DemoFilesTest)
#include "test_demo_files.moc"
