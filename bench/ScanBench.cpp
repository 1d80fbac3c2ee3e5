// The QuickPlay scan of a generated tree of 10,000 tagged MP3-named files against a bare
// baseline that only lists the folders and reads the last 128 bytes of each file, both warm.
//
//   bench_scan [FOLDER] [RUNS]    (FOLDER: where the tree is made; a temporary folder if none)

#include "BenchClock.h"
#include "BenchTree.h"

#include "media/Playlist.h"
#include "media/QuickScan.h"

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

// The least any scan has to do: list every folder and read the last 128 bytes of each song.
int baseline(const QByteArray& folder) {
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
        } else if (name.size() >= 4 &&
                   qstrnicmp(name.constData() + name.size() - 4, ".mp3", 4) == 0) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            char block[128];
            if (fd >= 0 && ::lseek(fd, -128, SEEK_END) >= 0 && ::read(fd, block, 128) == 128) {
                ++songs;
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ::closedir(dir);
    for (const QByteArray& subfolder : subfolders) {
        songs += baseline(subfolder);
    }
    return songs;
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
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    if (!QFileInfo::exists(QFile::decodeName(root + "/Artist 0")) && !bench::makeTree(root)) {
        std::fprintf(stderr, "bench_scan: cannot make the tree under %s\n", root.constData());
        return 1;
    }

    int baselineSongs = 0;
    int scanSongs = 0;
    int untitled = 0;
    std::vector<double> baselineTimes;
    std::vector<double> scanTimes;
    std::vector<double> walkTimes;
    std::vector<double> writeTimes;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        const double bare = bench::timeMs([&] { baselineSongs = baseline(root); });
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
    std::printf("songs\t%d (baseline %d), untitled %d; %d warm runs, each figure median / best\n",
                scanSongs, baselineSongs, untitled, runs);
    std::printf("baseline\t%.2f / %.2f ms\t(list folders, read the last 128 bytes of each song)\n",
                bench::median(baselineTimes), bench::best(baselineTimes));
    std::printf("quickscan\t%.2f / %.2f ms\t(scan in order, every tag read, playlist in memory)\n",
                bench::median(scanTimes), bench::best(scanTimes));
    std::printf("walk only\t%.2f / %.2f ms\t(the folder scan without reading tags)\n",
                bench::median(walkTimes), bench::best(walkTimes));
    std::printf("playlist\t%.2f / %.2f ms\t(QuickPlay then writes the list: WriteFile)\n",
                bench::median(writeTimes), bench::best(writeTimes));
    std::printf("ratio\t%.2f / %.2f\t(median of the runs' ratios / best over best; goal: at "
                "most 1.30)\n",
                bench::median(ratios), bench::best(scanTimes) / bench::best(baselineTimes));
    return scanSongs == baselineSongs ? 0 : 1;
}
