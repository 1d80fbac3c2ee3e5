#include "media/Playlist.h"

#include "app/host/Interaction.h"
#include "app/host/OpenFile.h"
#include "app/host/Random.h"
#include "media/PlaylistFormat.h"
#include "media/SongPath.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>

#include <utility>

namespace {

// No playlist is larger (about 700,000 songs); what is, is no playlist.
constexpr qint64 kMaxPlaylistBytes = qint64(64) << 20;

// The whole of a regular file of at most kMaxPlaylistBytes; false for anything else.
bool readBounded(const QByteArray& path, QByteArray& text) {
    const int fd = host::OpenForReading(path, true);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    const qint64 size = file.size();
    if (size > kMaxPlaylistBytes) {
        return false;
    }
    text = file.read(size);
    if (!file.atEnd()) { // it grew meanwhile
        text += file.read(kMaxPlaylistBytes + 1 - text.size());
    }
    return file.error() == QFileDevice::NoError && text.size() <= kMaxPlaylistBytes;
}

} // namespace

c_M3U::~c_M3U() {
    if (!mFileName.isEmpty()) {
        WriteFile(mFileName);
    }
}

void c_M3U::Add(const QString& path) {
    AddNative(media::PathBytes(path));
}

void c_M3U::AddNative(const QByteArray& path) {
    mFiles.append(path);
    mPlayed.append(0);
    mOrder.append(0);
    ++mCount;
}

QString c_M3U::FileName(int index) const {
    return media::PathText(NativeFileName(index));
}

QByteArray c_M3U::NativeFileName(int index) const {
    return index >= 0 && index < mCount ? mFiles[index] : QByteArray();
}

int c_M3U::Played(int index) const {
    return index >= 0 && index < mCount ? mPlayed[index] : 0;
}

QString c_M3U::NextUnplayed() {
    return media::PathText(NextUnplayedNative());
}

QByteArray c_M3U::NextUnplayedNative() {
    if (mCount == 0) {
        return {};
    }
    for (;;) {
        if (mTotalPlayed > mCount - 1) {
            mTotalPlayed = 0;
            ClearAllPlayed();
            RandomizeList();
        }
        for (int i = 0; i < mCount; ++i) {
            const int song = mOrder[i];
            if (mPlayed[song] == 0) {
                mPlayed[song] = 1;
                return mFiles[song];
            }
        }
        mTotalPlayed = mCount; // every song played: start over
    }
}

void c_M3U::RandomizeList() {
    host::Randomize();
    if (mCount < 1) {
        return;
    }
    for (int i = 0; i < mCount; ++i) {
        mOrder[i] = i;
    }
    host::Random& random = host::random();
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < mCount; ++i) {
            const int r = qBound(0, int(random.Rnd() * mCount), mCount - 1);
            std::swap(mOrder[i], mOrder[r]);
        }
    }
}

void c_M3U::ClearAllPlayed() {
    mPlayed.fill(0);
}

bool c_M3U::ReadFile(const QString& fileName) {
    const QByteArray path = media::PathBytes(fileName);
    QByteArray text;
    const bool read = readBounded(path, text);
    // A name that holds no file yet is where the list will go. A file that is there but
    // could not be read (a device, a link to /dev/zero, a huge file) is never written to.
    const bool missing = !read && ::access(path.constData(), F_OK) != 0 && errno == ENOENT;
    mFileName = read || missing ? fileName : QString();
    // A file that could not be read leaves the list empty, so that release never writes
    // another list's songs over it.
    media::PlaylistSongs songs = read ? media::ParsePlaylist(text) : media::PlaylistSongs{};
    mFiles = std::move(songs.files);
    mPlayed = std::move(songs.played);
    mCount = int(mFiles.size());
    mOrder = QList<qint32>(mCount, 0);
    return read;
}

int c_M3U::KeepPlayedFrom(const QString& fileName) {
    QByteArray text;
    if (!readBounded(media::PathBytes(fileName), text)) {
        return 0;
    }
    const media::PlaylistSongs old = media::ParsePlaylist(text);
    QHash<QByteArray, qint16> flags;
    flags.reserve(old.files.size());
    for (qsizetype i = old.files.size() - 1; i >= 0; --i) {
        flags.insert(old.files[i], old.played[i]); // of a path listed twice, the first counts
    }
    int found = 0;
    for (int i = 0; i < mCount; ++i) {
        const auto flag = flags.constFind(mFiles[i]);
        if (flag != flags.constEnd()) {
            mPlayed[i] = *flag;
            ++found;
        }
    }
    return found;
}

bool c_M3U::WriteFile(const QString& fileName) {
    if (mCount < 1) {
        return true;
    }
    if (media::HoldsEscapedBytes(fileName)) {
        // QSaveFile would write it under another name.
        host::MsgBox(QStringLiteral("Error Writing Playlist file:") + fileName +
                     QStringLiteral(":\r\nThe name is not valid UTF-8."));
        return false;
    }
    // The new text goes to a temporary file in the same folder that is then renamed over the
    // old one. QSaveFile refuses an existing file that is not writable, so a read-only file
    // is made writable first, and given its permissions back if the write fails.
    const QFileDevice::Permissions before = QFile::permissions(fileName);
    const bool madeWritable = QFile::exists(fileName) && !(before & QFileDevice::WriteOwner) &&
                              QFile::setPermissions(fileName, before | QFileDevice::WriteOwner);
    QSaveFile file(fileName);
    const QByteArray text = media::FormatPlaylist(mFiles, mPlayed);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
        return true;
    }
    if (madeWritable) {
        QFile::setPermissions(fileName, before);
    }
    host::MsgBox(QStringLiteral("Error Writing Playlist file:") + fileName + QStringLiteral(":") +
                 QStringLiteral("\r\n") + file.errorString());
    return false;
}
