// A tag edit of a long song: the whole file is written anew beside it and renamed over it.
//
//   bench_tagwrite [FOLDER] [MEGABYTES] [RUNS]   (FOLDER: where the song is written; a
//                                                  temporary folder if none; 500 MB, 3 runs)

#include "BenchClock.h"

#include "media/Id3Tag.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QByteArray synchsafe(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7) {
        bytes[i] = char(value & 0x7F);
    }
    return bytes;
}

// An ID3v2.3 tag holding the title, with the given padding.
QByteArray id3v2(const QByteArray& title, int padding) {
    const QByteArray body = '\0' + title;
    const quint32 size = quint32(body.size());
    const QByteArray frame = "TIT2" + QByteArray(1, char(size >> 24)) + char(size >> 16) +
                             char(size >> 8) + char(size) + QByteArray(2, '\0') + body;
    return "ID3\x03" + QByteArray(2, '\0') + synchsafe(quint32(frame.size() + padding)) + frame +
           QByteArray(padding, '\0');
}

// The song: the tag, megabytes of bytes standing in for audio, an ID3v1 block. Flushed, so
// that the runs do not time the writing of this file.
bool writeSong(const QByteArray& path, int megabytes, int padding) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    const QByteArray head = id3v2("Old", padding);
    ok = ok && ::write(fd, head.constData(), size_t(head.size())) == head.size();
    QByteArray chunk(1 << 20, '\0');
    for (int i = 0; i < chunk.size(); ++i) {
        chunk[i] = char((i * 7 + 3) & 0xFF);
    }
    for (int i = 0; ok && i < megabytes; ++i) {
        ok = ::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size();
    }
    const QByteArray tail =
        "TAG" + QByteArray("Old").leftJustified(30) + QByteArray(94, ' ') + char(255);
    ok = ok && ::write(fd, tail.constData(), size_t(tail.size())) == tail.size();
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QTemporaryDir> temporary;
    QByteArray folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        temporary = std::make_unique<QTemporaryDir>();
        folder = QFile::encodeName(temporary->path());
    }
    const int megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const QByteArray path = folder + "/bench-song.mp3";

    std::vector<double> fits;
    std::vector<double> grows;
    for (int run = 0; run < runs; ++run) {
        for (const bool grow : {false, true}) {
            if (!writeSong(path, megabytes, grow ? 0 : 256)) {
                std::fprintf(stderr, "cannot write %s\n", path.constData());
                return 1;
            }
            c_ID3 tag;
            tag.GetIdTagNative(path);
            tag.Title = QStringLiteral("A new title, run %1").arg(run);
            bool written = false;
            const double ms = bench::timeMs([&] { written = tag.PutIdTagNative(path); });
            if (!written) {
                std::fprintf(stderr, "the write failed: %s\n", qPrintable(tag.LastError()));
                return 1;
            }
            (grow ? grows : fits).push_back(ms);
        }
    }
    ::unlink(path.constData());
    std::printf("song of %d MB, %d runs (median, best)\n", megabytes, runs);
    std::printf("  title fits the ID3v2 padding: %8.1f ms %8.1f ms\n", bench::median(fits),
                bench::best(fits));
    std::printf("  the ID3v2 tag grows:          %8.1f ms %8.1f ms\n", bench::median(grows),
                bench::best(grows));
    return 0;
}
