#include "media/Playlist.h"

#include "host/Interaction.h"
#include "host/Random.h"
#include "host/SafeFile.h"
#include "media/ForeignPlaylist.h"
#include "media/PlayedStore.h"
#include "media/PlaylistFormat.h"
#include "media/SongPath.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <utility>

namespace {

// No playlist is larger (about 700,000 songs of 70-byte paths); what is, is no playlist. The
// same bound holds for what is written, so every list written can be read back.
constexpr qint64 kMaxPlaylistBytes = qint64(64) << 20;

QString RefusalText(const QString& fileName, const QString& words) {
    return QStringLiteral("Error Reading Playlist file:") + fileName +
           QStringLiteral(":\r\nit is not a playlist this program reads (") + words +
           QStringLiteral(").");
}

// The message for a file that is there but could not be read; empty when it was read or
// holds no file at all.
QString ReadError(const QString& fileName, const host::ReadResult& result) {
    const QByteArray path = media::PathBytes(fileName);
    if (result.bytes || (::access(path.constData(), F_OK) != 0 && errno == ENOENT)) {
        return {};
    }
    return QStringLiteral("Error Reading Playlist file:") + fileName + QStringLiteral(":\r\n") +
           result.reason;
}

// The folder of a list, absolute and ending in "/", that the songs a PLS or XSPF list names
// relative to itself are found from.
QByteArray FolderOfList(const QString& fileName) {
    return media::PathBytes(QFileInfo(fileName).absolutePath()) + '/';
}

// What the text of a file is as a playlist: its kind, the songs of a PLS or XSPF list, and the
// words that refuse it when it is none.
struct ListText {
    media::PlaylistKind kind = media::PlaylistKind::M3U;
    std::optional<media::ForeignSongs> foreign;
    QString problem;
};

ListText ReadListText(const QString& fileName, QByteArrayView text) {
    ListText list;
    list.kind = media::KindOfPlaylist(text);
    switch (list.kind) {
    case media::PlaylistKind::Pls:
        list.foreign = media::ParsePls(text, FolderOfList(fileName));
        break;
    case media::PlaylistKind::Xml:
        list.foreign = media::ParseXspf(text, FolderOfList(fileName));
        list.problem = list.foreign->problem;
        break;
    case media::PlaylistKind::Binary:
        list.problem = QStringLiteral("it holds binary data");
        break;
    case media::PlaylistKind::M3U:
        break;
    }
    return list;
}

} // namespace

c_M3U::~c_M3U() {
    WriteBack();
}

bool c_M3U::WriteBack() {
    const QString fileName = std::exchange(mFileName, QString());
    if (fileName.isEmpty() || mCount < 1) {
        return true;
    }
    if (!mStoreFile.isEmpty()) {
        return WriteFlagsToStore(fileName);
    }
    const QByteArray written = Text();
    if (!mText.isEmpty() && written == mText) {
        return true; // no flag changed: the file stays as it is
    }
    return WriteText(fileName, written);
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
    return index >= 0 && index < mCount ? Reachable(mFiles[index]) : QByteArray();
}

QByteArray c_M3U::Reachable(const QByteArray& file) const {
    return file.startsWith('/') ? file : mFolder + file;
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
                return Reachable(mFiles[song]);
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
    host::Random& random = host::SharedRandom();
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
    host::ReadResult result = host::ReadRegularFile(path, kMaxPlaylistBytes);
    bool refused = false;
    ListText list;
    if (result.bytes) {
        list = ReadListText(fileName, *result.bytes);
        if (!list.problem.isEmpty()) {
            host::MsgBox(RefusalText(fileName, list.problem));
            result.bytes.reset();
            list.foreign.reset();
            refused = true;
        }
    }
    const bool read = result.bytes.has_value();
    // A name that holds no file yet is where the list will go. A file that is there but
    // could not be read (a device, a link to /dev/zero, a huge file) or is no playlist is
    // never written to.
    const bool missing =
        !read && !refused && ::access(path.constData(), F_OK) != 0 && errno == ENOENT;
    mFileName = read || missing ? fileName : QString();
    mStoreFile.clear();
    mStoreText.clear();
    if (list.foreign) {
        return ReadForeign(fileName, std::move(list.foreign->files));
    }
    mText = read ? std::move(*result.bytes) : QByteArray();
    // A file that could not be read leaves the list empty, so that release never writes
    // another list's songs over it.
    media::PlaylistSongs songs = media::ParsePlaylist(mText, true);
    mFiles = std::move(songs.files);
    mPlayed = std::move(songs.played);
    mLines = std::move(songs.lines);
    // Other programs name songs relative to the playlist's folder (on Windows the open dialog
    // made that folder current). The paths are handed out from there and kept as written.
    mFolder = read ? path.left(path.lastIndexOf('/') + 1) : QByteArray();
    mCount = int(mFiles.size());
    mOrder = QList<qint32>(mCount, 0);
    return read;
}

bool c_M3U::ReadForeign(const QString& fileName, QList<QByteArray> files) {
    // The songs come with full paths; the list's own text is not kept, it is never written.
    mText.clear();
    mLines.clear();
    mFolder.clear();
    mFiles = std::move(files);
    mCount = int(mFiles.size());
    mPlayed = QList<qint16>(mCount, 0);
    mOrder = QList<qint32>(mCount, 0);
    mStoreFile = media::PlayedStoreFile(media::PlayedStoreFolder(), fileName);
    const host::ReadResult kept = host::ReadRegularFile(mStoreFile, kMaxPlaylistBytes);
    if (kept.bytes && media::KindOfPlaylist(*kept.bytes) == media::PlaylistKind::M3U) {
        mStoreText = *kept.bytes;
        const QHash<QByteArray, qint16> flags = media::PlayedFlagsOf(mStoreText);
        for (int i = 0; i < mCount; ++i) {
            mPlayed[i] = flags.value(mFiles[i], 0);
        }
    }
    return true;
}

bool c_M3U::WriteFlagsToStore(const QString& listPath) {
    const QByteArray text = media::PlayedStoreText(listPath, mFiles, mPlayed);
    const bool nonePlayed =
        std::all_of(mPlayed.cbegin(), mPlayed.cend(), [](qint16 flag) { return flag == 0; });
    if (text == mStoreText || (mStoreText.isEmpty() && nonePlayed)) {
        return true; // nothing to keep, or kept as it is
    }
    QDir().mkpath(media::PlayedStoreFolder());
    if (!WriteText(media::PathText(mStoreFile), text)) {
        return false;
    }
    mStoreText = text;
    return true;
}

QString c_M3U::ReadErrorMessage(const QString& fileName) {
    return ReadError(fileName,
                     host::ReadRegularFile(media::PathBytes(fileName), kMaxPlaylistBytes));
}

QString c_M3U::RefusalMessage(const QString& fileName) {
    const host::ReadResult result =
        host::ReadRegularFile(media::PathBytes(fileName), kMaxPlaylistBytes);
    if (!result.bytes) {
        // Else the game would only say that the list holds too few songs.
        return ReadError(fileName, result);
    }
    const ListText list = ReadListText(fileName, *result.bytes);
    return list.problem.isEmpty() ? QString() : RefusalText(fileName, list.problem);
}

int c_M3U::KeepPlayedFrom(const QString& fileName) {
    const host::ReadResult result =
        host::ReadRegularFile(media::PathBytes(fileName), kMaxPlaylistBytes);
    if (!result.bytes || media::KindOfPlaylist(*result.bytes) != media::PlaylistKind::M3U) {
        return 0;
    }
    const media::PlaylistSongs old = media::ParsePlaylist(*result.bytes);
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

QByteArray c_M3U::Text() const {
    return mText.isEmpty() || !mStoreFile.isEmpty()
               ? media::FormatPlaylist(mFiles, mPlayed)
               : media::RewritePlaylist(mText, mLines, mFiles, mPlayed);
}

bool c_M3U::WriteFile(const QString& fileName) {
    if (mCount < 1) {
        return true;
    }
    if (!mStoreFile.isEmpty() &&
        media::PlayedStoreFile(media::PlayedStoreFolder(), fileName) == mStoreFile) {
        return WriteFlagsToStore(fileName); // the list is another program's: never rewritten
    }
    return WriteText(fileName, Text());
}

bool c_M3U::WriteText(const QString& fileName, const QByteArray& text) {
    auto failed = [&fileName](const QString& reason) {
        host::MsgBox(QStringLiteral("Error Writing Playlist file:") + fileName +
                     QStringLiteral(":\r\n") + reason);
        return false;
    };
    if (text.size() > kMaxPlaylistBytes) {
        return failed(QStringLiteral("it would be larger than 64 MB, more than a playlist may "
                                     "hold"));
    }
    // A read-only playlist is made writable, as it always was, and given its permissions back
    // if the write fails. Only a regular file: the replacement refuses anything else.
    const QByteArray path = media::PathBytes(fileName);
    struct stat before {};
    const bool madeWritable = ::stat(path.constData(), &before) == 0 && S_ISREG(before.st_mode) &&
                              (before.st_mode & S_IWUSR) == 0 &&
                              ::chmod(path.constData(), (before.st_mode & 07777) | S_IWUSR) == 0;
    const host::FileOutcome outcome = host::ReplaceFile(path, text);
    if (outcome) {
        return true;
    }
    if (madeWritable) {
        ::chmod(path.constData(), before.st_mode & 07777);
    }
    return failed(outcome.reason);
}
