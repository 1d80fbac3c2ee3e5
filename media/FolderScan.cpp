#include "media/FolderScan.h"

#include "media/NameOrder.h"
#include "media/SongPath.h"

#include <QList>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

namespace media {

namespace {

struct Entry {
    QByteArray name;
    QString key; // NameSortKey of the name
    bool folder = false;
};

bool listedBefore(const Entry& a, const Entry& b) {
    const int order = a.key.compare(b.key);
    return order != 0 ? order < 0 : a.name < b.name;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith('/')) {
        path.append('/');
    }
    return path.append(name);
}

class Walk {
public:
    Walk(const FolderScan::FileHandler& onFile, const FolderScan::Pump& pump, bool recursive)
        : m_onFile(onFile), m_pump(pump), m_recursive(recursive) {}

    ScanResult run(const QByteArray& root) {
        visit(root, true);
        return m_result;
    }

private:
    bool pump() {
        if (m_pump && m_pump() == ScanStep::Stop) {
            m_result.stopped = true;
        }
        return !m_result.stopped;
    }

    // Lists a folder whole, so that its entries can be put in order; nothing when it cannot be
    // read or was visited before.
    bool list(const QByteArray& folder, QList<Entry>& entries) {
        DIR* dir = ::opendir(folder.constData());
        if (dir == nullptr) {
            ++m_result.unreadableFolders;
            return false;
        }
        struct stat info {};
        if (::fstat(::dirfd(dir), &info) != 0 ||
            !m_visited.insert({info.st_dev, info.st_ino}).second) {
            ::closedir(dir);
            return false;
        }
        ++m_result.folders;
        while (const dirent* item = ::readdir(dir)) {
            const QByteArrayView name(item->d_name);
            if (name == "." || name == "..") {
                continue;
            }
            bool isFolder = item->d_type == DT_DIR;
            if (item->d_type == DT_REG && !FolderScan::IsSongName(name)) {
                continue;
            }
            if (!isFolder && item->d_type != DT_REG) {
                // A link or an unknown type: what it leads to decides; a dangling link, a
                // vanished entry, a FIFO or a device is no song.
                struct stat target {};
                if (::stat(joined(folder, name.toByteArray()).constData(), &target) != 0) {
                    continue;
                }
                isFolder = S_ISDIR(target.st_mode);
                if (!isFolder && !(S_ISREG(target.st_mode) && FolderScan::IsSongName(name))) {
                    continue;
                }
            }
            entries.append({name.toByteArray(), NameSortKey(name), isFolder});
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end(), listedBefore);
        return true;
    }

    void visit(const QByteArray& folder, bool root) {
        if (!pump()) {
            return;
        }
        QList<Entry> entries;
        const bool listed = list(folder, entries);
        if (root) {
            m_result.rootListed = listed;
        }
        int numberInFolder = 0;
        for (const Entry& entry : entries) {
            if (!entry.folder) {
                ScannedFile file;
                file.nativePath = joined(folder, entry.name);
                file.nativeName = entry.name;
                file.numberInFolder = ++numberInFolder;
                ++m_result.songs;
                if (m_onFile && m_onFile(file) == ScanStep::Stop) {
                    m_result.stopped = true;
                }
            }
            if (m_result.stopped || !pump()) {
                return;
            }
        }
        if (!m_recursive) {
            return;
        }
        for (const Entry& entry : entries) {
            if (entry.folder) {
                visit(joined(folder, entry.name), false);
                if (m_result.stopped) {
                    return;
                }
            }
        }
    }

    const FolderScan::FileHandler& m_onFile;
    const FolderScan::Pump& m_pump;
    const bool m_recursive;
    std::set<std::pair<dev_t, ino_t>> m_visited;
    ScanResult m_result;
};

} // namespace

QString ScannedFile::path() const {
    return PathText(nativePath);
}

ScanResult FolderScan::Scan(const QString& folder) {
    return ScanNative(PathBytes(folder));
}

ScanResult FolderScan::ScanNative(const QByteArray& folder) {
    return Walk(m_onFile, m_pump, m_recursive).run(folder);
}

bool FolderScan::IsSongName(QByteArrayView name) {
    return name.size() >= 4 && name.last(4).compare(".mp3", Qt::CaseInsensitive) == 0;
}

} // namespace media
