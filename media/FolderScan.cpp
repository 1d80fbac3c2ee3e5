#include "media/FolderScan.h"

#include "media/NameOrder.h"
#include "media/SongFormat.h"
#include "media/SongPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace media {

namespace {

// A folder's entries with their names in one buffer: a scan lists thousands of names, and an
// allocation for each one cost more than sorting them. Names are sorted by the heads of their
// keys; a whole key is made only for names whose heads tie.
class Listing {
public:
    struct Entry {
        std::uint64_t head = 0; // NameSortKeyHead of the name
        std::uint32_t name = 0; // the name's bytes in names
        std::uint32_t nameLength = 0;
        std::uint32_t id = 0; // its place in the order of listing, for its whole key
        bool folder = false;
    };

    void Add(QByteArrayView name, bool folder) {
        Entry entry;
        entry.head = NameSortKeyHead(name);
        entry.name = std::uint32_t(mNames.size());
        entry.nameLength = std::uint32_t(name.size());
        entry.id = std::uint32_t(mEntries.size());
        entry.folder = folder;
        mNames.append(name.data(), std::size_t(name.size()));
        mEntries.push_back(entry);
    }

    // In CompareNames order, ties broken by the names' bytes.
    void Sort() {
        mKeySpans.assign(mEntries.size(), {0, kUnknown});
        std::sort(mEntries.begin(), mEntries.end(), [this](const Entry& a, const Entry& b) {
            if (a.head != b.head) {
                return a.head < b.head;
            }
            MakeKey(a);
            MakeKey(b); // before either is looked at: making one may move the others
            const int order = Key(a).compare(Key(b));
            return order != 0 ? order < 0 : Name(a) < Name(b);
        });
    }

    const std::vector<Entry>& Entries() const { return mEntries; }
    QByteArrayView NameOf(const Entry& entry) const {
        return QByteArrayView(mNames.data() + entry.name, entry.nameLength);
    }

private:
    static constexpr std::uint32_t kUnknown = ~std::uint32_t(0);

    void MakeKey(const Entry& entry) {
        auto& [at, length] = mKeySpans[entry.id];
        if (length == kUnknown) {
            at = std::uint32_t(mKeys.size());
            AppendNameSortKey(NameOf(entry), mKeys);
            length = std::uint32_t(mKeys.size() - at);
        }
    }
    std::u16string_view Key(const Entry& entry) const {
        const auto [at, length] = mKeySpans[entry.id];
        return std::u16string_view(mKeys).substr(at, length);
    }
    std::string_view Name(const Entry& entry) const {
        return std::string_view(mNames).substr(entry.name, entry.nameLength);
    }

    std::vector<Entry> mEntries;
    std::string mNames;
    std::u16string mKeys;                                           // whole keys, made when needed
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mKeySpans; // by id: where in mKeys
};

// The folder, "/" unless it ends with one, and the name; where the name begins.
QByteArray Joined(const QByteArray& folder, QByteArrayView name, qsizetype* nameAt = nullptr) {
    const bool slash = !folder.endsWith('/');
    QByteArray path(folder.size() + (slash ? 1 : 0) + name.size(), Qt::Uninitialized);
    char* out = std::copy(folder.cbegin(), folder.cend(), path.data());
    if (slash) {
        *out++ = '/';
    }
    if (nameAt != nullptr) {
        *nameAt = out - path.constData();
    }
    std::copy(name.begin(), name.end(), out);
    return path;
}

class Walk {
public:
    Walk(const FolderScan::FileHandler& onFile, const FolderScan::Pump& pump, bool recursive)
        : mOnFile(onFile), mPump(pump), mRecursive(recursive) {}

    ScanResult Run(const QByteArray& root) {
        Visit(root, true);
        return mResult;
    }

private:
    bool PumpEvents() {
        if (mPump && mPump() == ScanStep::Stop) {
            mResult.stopped = true;
        }
        return !mResult.stopped;
    }

    // Lists a folder whole, so that its entries can be put in order; nothing when it cannot be
    // read or was visited before.
    bool List(const QByteArray& folder, Listing& listing) {
        DIR* dir = ::opendir(folder.constData());
        if (dir == nullptr) {
            ++mResult.unreadableFolders;
            return false;
        }
        struct stat info {};
        if (::fstat(::dirfd(dir), &info) != 0 ||
            !mVisited.insert({info.st_dev, info.st_ino}).second) {
            ::closedir(dir);
            return false;
        }
        ++mResult.folders;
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
                if (::stat(Joined(folder, name).constData(), &target) != 0) {
                    continue;
                }
                isFolder = S_ISDIR(target.st_mode);
                if (!isFolder && !(S_ISREG(target.st_mode) && FolderScan::IsSongName(name))) {
                    continue;
                }
            }
            listing.Add(name, isFolder);
        }
        ::closedir(dir);
        listing.Sort();
        return true;
    }

    void Visit(const QByteArray& folder, bool root) {
        if (!PumpEvents()) {
            return;
        }
        Listing listing;
        const bool listed = List(folder, listing);
        if (root) {
            mResult.rootListed = listed;
        }
        int numberInFolder = 0;
        for (const Listing::Entry& entry : listing.Entries()) {
            if (!entry.folder) {
                ScannedFile file;
                file.nativePath = Joined(folder, listing.NameOf(entry), &file.nameAt);
                file.numberInFolder = ++numberInFolder;
                ++mResult.songs;
                if (mOnFile && mOnFile(file) == ScanStep::Stop) {
                    mResult.stopped = true;
                }
            }
            if (mResult.stopped || !PumpEvents()) {
                return;
            }
        }
        if (!mRecursive) {
            return;
        }
        for (const Listing::Entry& entry : listing.Entries()) {
            if (entry.folder) {
                Visit(Joined(folder, listing.NameOf(entry)), false);
                if (mResult.stopped) {
                    return;
                }
            }
        }
    }

    const FolderScan::FileHandler& mOnFile;
    const FolderScan::Pump& mPump;
    const bool mRecursive;
    std::set<std::pair<dev_t, ino_t>> mVisited;
    ScanResult mResult;
};

} // namespace

QString ScannedFile::Path() const {
    return PathText(nativePath);
}

ScanResult FolderScan::Scan(const QString& folder) {
    return ScanNative(PathBytes(folder));
}

ScanResult FolderScan::ScanNative(const QByteArray& folder) {
    return Walk(mOnFile, mPump, mRecursive).Run(folder);
}

bool FolderScan::IsSongName(QByteArrayView name) {
    return HasSongExtension(name);
}

} // namespace media
