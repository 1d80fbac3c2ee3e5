#include "media/PlaylistFormat.h"

namespace media {

namespace {

constexpr QByteArrayView kMarker("#Quizotune:");
constexpr QByteArrayView kHeader("#EXTM3U");
constexpr QByteArrayView kLineEnd("\r\n");
// UTF-8 byte order mark that some players put before "#EXTM3U".
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

QByteArrayView trimmedOfSpaces(QByteArrayView line) {
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line[first] == ' ') {
        ++first;
    }
    while (last > first && line[last - 1] == ' ') {
        --last;
    }
    return line.sliced(first, last - first);
}

} // namespace

PlaylistSongs ParsePlaylist(QByteArrayView text) {
    if (text.startsWith(kByteOrderMark)) {
        text = text.sliced(kByteOrderMark.size());
    }
    // The lists are sized once for the most songs the lines can hold and trimmed at the end:
    // growing them step by step copies every path again at each step.
    // Every path line holds at least two characters and a line break.
    const qsizetype lines = qMin(text.count('\n') + 1, text.size() / 3 + 1);
    PlaylistSongs songs;
    songs.files.reserve(lines);
    songs.played.reserve(lines);

    qint16 pendingFlag = 0; // the flag of the slot the next path fills
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0) {
            end = text.size();
        }
        QByteArrayView line = text.sliced(start, end - start);
        start = next;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.size() < 2) {
            continue;
        }
        if (line[0] == '#') {
            if (line.contains(kMarker)) {
                // The flag is the character after an 11-character marker at the line's start.
                const char flag = line.size() > kMarker.size() ? line[kMarker.size()] : '\0';
                pendingFlag = (flag >= '0' && flag <= '9') ? qint16(flag - '0') : qint16(0);
            }
            continue;
        }
        const QByteArrayView path = trimmedOfSpaces(line);
        if (path.isEmpty()) {
            continue;
        }
        songs.files.append(path.toByteArray());
        songs.played.append(pendingFlag);
        pendingFlag = 0;
    }
    songs.files.squeeze();
    songs.played.squeeze();
    return songs;
}

QByteArray FormatPlaylist(const QList<QByteArray>& files, const QList<qint16>& played) {
    qsizetype size = kHeader.size() + kLineEnd.size();
    for (const QByteArray& file : files) {
        size += kMarker.size() + 6 + kLineEnd.size() + 1 + file.size() + kLineEnd.size();
    }
    QByteArray text;
    text.reserve(size);
    text.append(kHeader).append(kLineEnd);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files[i].contains('\n')) {
            continue; // split over two lines it would read back as other songs or a marker
        }
        text.append(kMarker);
        const int flag = i < played.size() ? played[i] : 0;
        if (flag >= 0 && flag <= 9) {
            text.append(char('0' + flag));
        } else {
            text.append(QByteArray::number(flag));
        }
        text.append(kLineEnd);
        // A path of one character, or one starting with "#", would read back as no song (too
        // short, a comment); behind a space, which the reader trims, it reads as itself.
        if (files[i].size() < 2 || files[i].startsWith('#')) {
            text.append(' ');
        }
        text.append(files[i]).append(kLineEnd);
    }
    return text;
}

} // namespace media
