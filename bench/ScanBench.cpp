// The QuickPlay scan of generated trees of 10,000 song files against a bare baseline, both
// warm. In the ID3v1 tree the baseline lists the folders and reads the last 128 bytes of each
// file; in the ID3v2 tree (tags at the head only, as most taggers write them) it also reads the
// first 4 KB. The mixed tree holds a quarter each of MP3s with ID3v2 tags, FLAC, M4A and Ogg
// Vorbis songs, and its baseline opens each file and reads its first 64 KB.
//
//   bench_scan [FOLDER] [RUNS]    (FOLDER: where the trees are made; a temporary folder if none)
//
// Goals: the median of the runs' ratios at most 1.15 for the ID3v1 tree, 4.5 for the ID3v2
// tree, 4 for the mixed tree.

#include "BenchClock.h"
#include "BenchGoal.h"
#include "BenchTree.h"

#include "media/Playlist.h"
#include "media/QuickScan.h"
#include "media/SongFormat.h"
#include "tests/support/FormatFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kHeadBytes = 4096;
constexpr int kMixedHeadBytes = 64 * 1024;

enum class Tags { Id3v1, Id3v2, Mixed };

QByteArray synchsafe(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7) {
        bytes[i] = char(value & 0x7F);
    }
    return bytes;
}

// A text frame as taggers write them: 2.3 in UTF-16 with a byte order mark, 2.4 in UTF-8.
QByteArray textFrame(int version, const QByteArray& id, const QString& text) {
    QByteArray body;
    if (version == 3) {
        body = QByteArray("\x01\xFF\xFE", 3);
        for (const QChar c : text) {
            body += char(c.unicode() & 0xFF);
            body += char(c.unicode() >> 8);
        }
    } else {
        body = '\x03' + text.toUtf8();
    }
    const quint32 size = quint32(body.size());
    QByteArray sizeBytes = synchsafe(size);
    if (version == 3) {
        sizeBytes =
            QByteArray(1, char(size >> 24)) + char(size >> 16) + char(size >> 8) + char(size);
    }
    return id + sizeBytes + QByteArray(2, '\0') + body;
}

// The tag of one song at the head of its file, with the usual frames and 1 KB of padding;
// one in four is version 2.4.
QByteArray id3v2Head(int artist, int album, int song) {
    const int version = song % 4 == 3 ? 4 : 3;
    const QByteArray frames =
        textFrame(version, "TIT2", QStringLiteral("Song %1 \u2013 a title").arg(song)) +
        textFrame(version, "TPE1", QStringLiteral("Artist %1").arg(artist)) +
        textFrame(version, "TALB", QStringLiteral("Album %1").arg(album)) +
        textFrame(version, "TRCK", QString::number(song + 1)) +
        textFrame(version, version == 3 ? "TYER" : "TDRC", QStringLiteral("2001")) +
        textFrame(version, "TCON", QStringLiteral("Rock"));
    const int padding = 1024;
    return "ID3" + QByteArray(1, char(version)) + QByteArray(2, '\0') +
           synchsafe(quint32(frames.size() + padding)) + frames + QByteArray(padding, '\0');
}

// The mixed tree: artist/album/song as the others, song n an MP3 with an ID3v2 head, a FLAC, an
// M4A or an Ogg Vorbis song by n % 4. The three encoded songs are one-second tunes tagged in
// their own kinds (10 to 17 KB), made once and copied.
bool makeMixedTree(const QByteArray& root) {
    const QByteArray made = root.left(root.lastIndexOf('/')) + "/mixed-songs";
    if (!QDir().mkpath(QFile::decodeName(made))) {
        return false;
    }
    const std::pair<fixtures::Format, const char*> kinds[] = {
        {fixtures::Format::Flac, ".flac"},
        {fixtures::Format::M4a, ".m4a"},
        {fixtures::Format::OggVorbis, ".ogg"}};
    QList<QByteArray> encoded;
    for (const auto& [format, extension] : kinds) {
        fixtures::TuneOptions options;
        options.seconds = 1.0;
        const QString path = QFile::decodeName(made + "/tune" + extension);
        const QString error = fixtures::writeTune(path, format, options);
        QFile file(path);
        if (!error.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_scan: %s\n", qPrintable(error));
            return false;
        }
        encoded.append(file.readAll());
    }
    const QByteArray audio = bench::fillerAudio();
    return bench::makeTreeOf(root, [&](int artist, int album, int song) {
        const int kind = song % 4;
        if (kind == 0) {
            return bench::SongFile{".mp3", id3v2Head(artist, album, song) + audio};
        }
        return bench::SongFile{kinds[kind - 1].second, encoded[kind - 1]};
    });
}

bool makeTree(const QByteArray& root, Tags tags) {
    switch (tags) {
    case Tags::Id3v1:
        return bench::makeTree(root);
    case Tags::Id3v2:
        return bench::makeTree(root, id3v2Head);
    case Tags::Mixed:
        return makeMixedTree(root);
    }
    return false;
}

// The least any scan has to do: list every folder and read the last 128 bytes of each song,
// and for the ID3v2 tree its first 4 KB as well; in the mixed tree, open every song and read
// its first 64 KB.
int baseline(const QByteArray& folder, Tags tags) {
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) {
        return 0;
    }
    int songs = 0;
    std::vector<QByteArray> subfolders;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        const QByteArray path = folder + '/' + name;
        if (entry->d_type == DT_DIR) {
            subfolders.push_back(path);
        } else if (tags == Tags::Mixed && media::HasSongExtension(name)) {
            static char head[kMixedHeadBytes];
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::read(fd, head, kMixedHeadBytes) > 0) {
                ++songs;
            }
            if (fd >= 0) {
                ::close(fd);
            }
        } else if (tags != Tags::Mixed && name.size() >= 4 &&
                   qstrnicmp(name.constData() + name.size() - 4, ".mp3", 4) == 0) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            char block[128];
            char head[kHeadBytes];
            if (fd >= 0 && ::lseek(fd, -128, SEEK_END) >= 0 && ::read(fd, block, 128) == 128 &&
                (tags == Tags::Id3v1 || ::pread(fd, head, kHeadBytes, 0) > 0)) {
                ++songs;
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ::closedir(dir);
    for (const QByteArray& subfolder : subfolders) {
        songs += baseline(subfolder, tags);
    }
    return songs;
}

// Times the scan of one tree against its baseline, prints the figures and checks the goals: the
// same songs found, and the ratio.
void measure(const char* name, const QByteArray& root, Tags tags, int runs, bench::Goals& goals) {
    int baselineSongs = 0;
    int scanSongs = 0;
    int untitled = 0;
    std::vector<double> baselineTimes;
    std::vector<double> scanTimes;
    std::vector<double> walkTimes;
    std::vector<double> writeTimes;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        const double bare = bench::timeMs([&] { baselineSongs = baseline(root, tags); });
        c_M3U list;
        const double scan = bench::timeMs([&] {
            const media::QuickScanResult result = media::QuickScan(root, list);
            scanSongs = list.Count();
            untitled = result.untitled;
        });
        const double write =
            bench::timeMs([&] { list.WriteFile(QFile::decodeName(root) + "/Quick.m3u"); });
        const double walk = bench::timeMs([&] {
            media::FolderScan folders(
                [](const media::ScannedFile&) { return media::ScanStep::Continue; });
            folders.ScanNative(root);
        });
        if (run >= 0) {
            baselineTimes.push_back(bare);
            scanTimes.push_back(scan);
            walkTimes.push_back(walk);
            writeTimes.push_back(write);
        }
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < scanTimes.size(); ++i) {
        ratios.push_back(scanTimes[i] / baselineTimes[i]);
    }
    const char* const baselineWork[] = {"list folders, read the last 128 bytes of each song",
                                        "list folders, read the last 128 bytes of each song and "
                                        "its first 4 KB",
                                        "list folders, open each song and read its first 64 KB"};
    const double limits[] = {1.15, 4.5, 4.0};
    std::printf("%s tree\n", name);
    std::printf("songs\t%d (baseline %d), untitled %d; %d warm runs, each figure median / best\n",
                scanSongs, baselineSongs, untitled, runs);
    std::printf("baseline\t%.2f / %.2f ms\t(%s)\n", bench::median(baselineTimes),
                bench::best(baselineTimes), baselineWork[int(tags)]);
    std::printf("quickscan\t%.2f / %.2f ms\t(scan in order, every tag read, playlist in memory)\n",
                bench::median(scanTimes), bench::best(scanTimes));
    std::printf("walk only\t%.2f / %.2f ms\t(the folder scan without reading tags)\n",
                bench::median(walkTimes), bench::best(walkTimes));
    std::printf("playlist\t%.2f / %.2f ms\t(QuickPlay then writes the list: WriteFile)\n",
                bench::median(writeTimes), bench::best(writeTimes));
    std::printf("ratio\t%.2f / %.2f\t(median of the runs' ratios / best over best)\n",
                bench::median(ratios), bench::best(scanTimes) / bench::best(baselineTimes));
    const QByteArray what = QByteArray(name) + " tree: the scan over the baseline";
    goals.holds(QByteArray(QByteArray(name) + " tree: the scan finds every song").constData(),
                scanSongs == baselineSongs && scanSongs > 0);
    goals.atMost(what.constData(), bench::median(ratios), limits[int(tags)], "x");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QTemporaryDir> temporary;
    QByteArray root;
    if (argc > 1) {
        root = QByteArray(argv[1]) + "/quizotune-scan-bench";
    } else {
        temporary = std::make_unique<QTemporaryDir>();
        root = QFile::encodeName(temporary->path());
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    bench::Goals goals;
    for (const auto& [name, tags] :
         {std::pair{"ID3v1", Tags::Id3v1}, {"ID3v2", Tags::Id3v2}, {"mixed", Tags::Mixed}}) {
        const QByteArray tree = root + "/" + QByteArray(name).toLower();
        if (!QFileInfo::exists(QFile::decodeName(tree + "/Artist 0")) && !makeTree(tree, tags)) {
            std::fprintf(stderr, "bench_scan: cannot make the tree under %s\n", tree.constData());
            return 1;
        }
        measure(name, tree, tags, runs, goals);
    }
    return goals.exitCode();
}
