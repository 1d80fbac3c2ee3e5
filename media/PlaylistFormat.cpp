#include "media/PlaylistFormat.h"

#include <cstring>

namespace media {

namespace {

constexpr QByteArrayView kMarker("#Quizotune:");
constexpr QByteArrayView kHeader("#EXTM3U");
constexpr QByteArrayView kLineEnd("\r\n");
// UTF-8 byte order mark that some players put before "#EXTM3U".
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

QByteArrayView TrimmedOfSpaces(QByteArrayView line) {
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

// The flag a marker line sets: the character after an 11-character marker at the line's start.
qint16 FlagOf(QByteArrayView markerLine) {
    const char flag = markerLine.size() > kMarker.size() ? markerLine[kMarker.size()] : '\0';
    return (flag >= '0' && flag <= '9') ? qint16(flag - '0') : qint16(0);
}

void AppendMarker(QByteArray& text, int flag) {
    text.append(kMarker);
    if (flag >= 0 && flag <= 9) {
        text.append(char('0' + flag));
    } else {
        text.append(QByteArray::number(flag));
    }
}

// The line end of the line that starts at from: CR LF or LF; none for a last line without one.
QByteArrayView LineEndAt(QByteArrayView text, qsizetype from) {
    const qsizetype end = text.indexOf('\n', from);
    if (end < 0) {
        return {};
    }
    return end > from && text[end - 1] == '\r' ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

PlaylistSongs ParsePlaylist(QByteArrayView text, bool keepLines) {
    const qsizetype offset = text.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    text = text.sliced(offset);
    // The lists are sized once for the most songs the lines can hold and trimmed at the end:
    // growing them step by step copies every path again at each step.
    // Every path line holds at least two characters and a line break.
    const qsizetype lines = qMin(text.count('\n') + 1, text.size() / 3 + 1);
    PlaylistSongs songs;
    songs.files.reserve(lines);
    songs.played.reserve(lines);
    if (keepLines) {
        songs.lines.reserve(lines);
    }

    qint16 pendingFlag = 0; // the flag of the slot the next path fills
    SongLines pending;      // where the next path's marker stands
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lineStart = start;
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
                pendingFlag = FlagOf(line);
                pending.marker = qint32(offset + lineStart);
                pending.markerLength = qint32(line.size());
            }
            continue;
        }
        const QByteArrayView path = TrimmedOfSpaces(line);
        if (path.isEmpty()) {
            continue;
        }
        songs.files.append(path.toByteArray());
        songs.played.append(pendingFlag);
        if (keepLines) {
            pending.path = qint32(offset + lineStart);
            songs.lines.append(pending);
        }
        pendingFlag = 0;
        pending = SongLines();
    }
    songs.files.squeeze();
    songs.played.squeeze();
    songs.lines.squeeze();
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
        AppendMarker(text, i < played.size() ? played[i] : 0);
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

QByteArray RewritePlaylist(QByteArrayView text, const QList<SongLines>& lines,
                           const QList<QByteArray>& files, const QList<qint16>& played) {
    // Lines added where the text has none of its own end as its first line does.
    QByteArrayView fileLineEnd = LineEndAt(text, 0);
    if (fileLineEnd.isEmpty()) {
        fileLineEnd = kLineEnd;
    }
    auto flagAt = [&played](qsizetype i) { return i < played.size() ? played[i] : qint16(0); };
    QByteArray out;
    out.reserve(text.size() + 64);
    qsizetype copied = 0; // the text before this offset is in out
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SongLines& song = lines[i];
        const qint16 flag = flagAt(i);
        if (song.marker >= 0) {
            if (FlagOf(text.sliced(song.marker, song.markerLength)) == flag) {
                continue;
            }
            out.append(text.sliced(copied, song.marker - copied));
            AppendMarker(out, flag);
            copied = song.marker + song.markerLength; // its line end stays
        } else if (flag != 0) {
            out.append(text.sliced(copied, song.path - copied));
            AppendMarker(out, flag);
            const QByteArrayView end = LineEndAt(text, song.path);
            out.append(end.isEmpty() ? fileLineEnd : end);
            copied = song.path;
        }
    }
    out.append(text.sliced(copied));
    if (files.size() > lines.size() && !out.isEmpty() && !out.endsWith('\n')) {
        out.append(fileLineEnd);
    }
    for (qsizetype i = lines.size(); i < files.size(); ++i) {
        if (files[i].contains('\n')) {
            continue;
        }
        AppendMarker(out, flagAt(i));
        out.append(fileLineEnd).append(files[i]).append(fileLineEnd);
    }
    return out;
}

PlaylistKind KindOfPlaylist(QByteArrayView text) {
    QByteArrayView rest =
        text.startsWith(kByteOrderMark) ? text.sliced(kByteOrderMark.size()) : text;
    while (!rest.isEmpty() && IsBlank(rest.front())) {
        rest = rest.sliced(1);
    }
    // UTF-16 text is XML only so: the reader takes its encoding from the byte order mark.
    if (rest.startsWith('<') || text.startsWith(QByteArrayView("\xFF\xFE<\0", 4)) ||
        text.startsWith(QByteArrayView("\xFE\xFF\0<", 4))) {
        return PlaylistKind::Xml;
    }
    QByteArrayView first = rest.first(rest.indexOf('\n') < 0 ? rest.size() : rest.indexOf('\n'));
    while (!first.isEmpty() && IsBlank(first.back())) {
        first.chop(1);
    }
    if (first.compare(QByteArrayView("[playlist]"), Qt::CaseInsensitive) == 0) {
        return PlaylistKind::Pls;
    }
    if (!text.isEmpty() && std::memchr(text.data(), '\0', size_t(text.size())) != nullptr) {
        return PlaylistKind::Binary;
    }
    return PlaylistKind::M3U;
}

host::FileFilter ReadablePlaylistFilter() {
    return {QStringLiteral("Playlist Files"),
            QStringLiteral("*.m3u;*.m3u8;*.pls;*.xspf"),
            {{QStringLiteral("M3U"), QStringLiteral("*.m3u")},
             {QStringLiteral("M3U8 (UTF-8)"), QStringLiteral("*.m3u8")},
             {QStringLiteral("PLS"), QStringLiteral("*.pls")},
             {QStringLiteral("XSPF"), QStringLiteral("*.xspf")}}};
}

} // namespace media
