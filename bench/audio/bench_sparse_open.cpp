// OpenFile + Length of files that are mostly empty: a 2 GB sparse file (made with ftruncate,
// as `truncate -s 2G` does) with 30 s of audio at its start, the same audio followed by 64 MB of
// zeros written out, and by 64 MB of random bytes. Arguments: [runs] [folder] (a folder on the
// file system to measure; a temporary one when none is named).
#include "bench/audio/BenchSongs.h"
#include "bench/audio/OpenTimes.h"
#include "media/audio/AudioPlayer.h"
#include "tests/support/Mp3Fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void measure(const char* label, const QString& path, int runs) {
    const OpenTimes times = timeOpenAndLength(path, runs);
    std::printf("%-42s Length %7.3f s   open + length median %8.2f ms  max %8.2f ms\n", label,
                times.length, times.median(), times.worst());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QUIZOTUNE_AUDIO", "null");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir temporary(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/sparse-XXXXXX"
                                     : QString());
    const auto file = [&](const char* name) { return temporary.filePath(QLatin1String(name)); };
    if (!mp3kit::WriteMp3(file("song.mp3"), benchMusic(30.0), mp3kit::EncodeOptions{})) {
        std::printf("could not encode the song\n");
        return 1;
    }
    QFile song(file("song.mp3"));
    if (!song.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray audio = song.readAll();
    const QByteArray sparse = QFile::encodeName(file("sparse.mp3"));
    if (!fixtures::writeBytes(file("sparse.mp3"), audio) ||
        ::truncate(sparse.constData(), off_t(2) << 30) != 0 ||
        !fixtures::writeBytes(file("zeros.mp3"), audio + QByteArray(64 << 20, '\0')) ||
        !fixtures::writeBytes(file("random.mp3"), audio + fixtures::garbage(64 << 20, 5))) {
        std::printf("could not write the files\n");
        return 1;
    }
    measure("30 s, 128 kbit/s", file("song.mp3"), runs);
    measure("30 s, then a 2 GB sparse file", file("sparse.mp3"), runs);
    measure("30 s, then 64 MB of zeros", file("zeros.mp3"), runs);
    measure("30 s, then 64 MB of random bytes", file("random.mp3"), runs);
    return 0;
}
