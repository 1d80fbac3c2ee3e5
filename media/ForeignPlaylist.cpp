#include "media/ForeignPlaylist.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace media {

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && IsBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Each "%" and two hex digits becomes its byte, so a name that is not UTF-8 comes out as the
// file system holds it; a "%" without two hex digits stays as written.
QByteArray PercentDecoded(QByteArrayView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.append(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.append(text[i]);
    }
    return bytes;
}

// The length of a URI scheme and its ":" at the start ("file:" is 5), or 0. One letter before
// a ":" is a drive ("C:\Music"), not a scheme.
qsizetype SchemeLength(QByteArrayView entry) {
    qsizetype i = 0;
    while (i < entry.size()) {
        const char c = entry[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!(letter || (i > 0 && other))) {
            break;
        }
        ++i;
    }
    return i >= 2 && i < entry.size() && entry[i] == ':' ? i + 1 : 0;
}

// A URI reference without its query and fragment, which name no part of a file.
QByteArrayView WithoutQuery(QByteArrayView reference) {
    qsizetype end = reference.size();
    for (const char mark : {'?', '#'}) {
        const qsizetype at = reference.indexOf(mark);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    return reference.first(end);
}

} // namespace

QByteArray LocalSongPath(QByteArrayView entry, QByteArrayView folder, bool uriReference) {
    entry = Trimmed(entry);
    QByteArray path;
    if (const qsizetype scheme = SchemeLength(entry); scheme > 0) {
        if (entry.first(scheme).compare(QByteArrayView("file:"), Qt::CaseInsensitive) != 0) {
            return {}; // a stream or a web address: no song of this machine
        }
        QByteArrayView rest = entry.sliced(scheme);
        if (rest.startsWith("//")) {
            rest = rest.sliced(2);
            const qsizetype slash = rest.indexOf('/');
            const QByteArrayView host = rest.first(slash < 0 ? rest.size() : slash);
            if (!host.isEmpty() &&
                host.compare(QByteArrayView("localhost"), Qt::CaseInsensitive) != 0) {
                return {}; // a file of another machine
            }
            rest = slash < 0 ? QByteArrayView() : rest.sliced(slash);
        }
        path = PercentDecoded(WithoutQuery(rest));
    } else if (uriReference) {
        path = PercentDecoded(WithoutQuery(entry));
    } else {
        path = entry.toByteArray();
    }
    if (path.isEmpty() || path.contains('\0')) {
        return {};
    }
    return path.startsWith('/') ? path : folder.toByteArray() + path;
}

ForeignSongs ParsePls(QByteArrayView text, QByteArrayView folder) {
    if (text.startsWith(kByteOrderMark)) {
        text = text.sliced(kByteOrderMark.size());
    }
    struct Entry {
        qint64 number;
        QByteArray path;
    };
    QList<Entry> entries;
    bool inPlaylist = true; // keys before any section count as the list's
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            end = text.size();
        }
        const QByteArrayView line = Trimmed(text.sliced(start, end - start));
        start = end + 1;
        if (line.startsWith('[') && line.endsWith(']')) {
            inPlaylist = Trimmed(line.sliced(1, line.size() - 2))
                             .compare(QByteArrayView("playlist"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inPlaylist || equals < 0) {
            continue;
        }
        const QByteArrayView key = Trimmed(line.first(equals));
        if (key.size() < 5 ||
            key.first(4).compare(QByteArrayView("file"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        bool isNumber = false;
        const qint64 number = key.sliced(4).toLongLong(&isNumber);
        const bool digitsOnly =
            std::all_of(key.begin() + 4, key.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!isNumber || !digitsOnly) {
            continue;
        }
        QByteArray path = LocalSongPath(line.sliced(equals + 1), folder, false);
        if (!path.isEmpty()) {
            entries.append({number, std::move(path)});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    ForeignSongs songs;
    songs.files.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i].number == entries[i - 1].number) {
            continue;
        }
        songs.files.append(std::move(entries[i].path));
    }
    return songs;
}

ForeignSongs ParseXspf(QByteArrayView text, QByteArrayView folder) {
    QXmlStreamReader xml(QByteArray::fromRawData(text.data(), text.size()));
    ForeignSongs songs;
    // Where the reader stands: 1 in <playlist>, 2 in its <trackList>, 3 in one of its
    // <track>s; deeper elements and other elements at those places are passed over.
    int depth = 0;
    bool trackHasSong = false;
    if (!xml.readNextStartElement()) {
        songs.problem = xml.hasError() ? QString() : QStringLiteral("it holds no XML element");
    } else if (xml.name() != QLatin1String("playlist")) {
        songs.problem = QStringLiteral("it is XML, but no XSPF playlist");
    } else {
        depth = 1;
        while (!xml.atEnd() && !xml.hasError()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token != QXmlStreamReader::StartElement) {
                continue;
            }
            const QStringView name = xml.name();
            if ((depth == 1 && name == QLatin1String("trackList")) ||
                (depth == 2 && name == QLatin1String("track"))) {
                ++depth;
                trackHasSong = false;
            } else if (depth == 3 && name == QLatin1String("location")) {
                // readElementText ends on the element's end: the depth stays.
                const QByteArray location = xml.readElementText().toUtf8();
                if (!trackHasSong) {
                    QByteArray path = LocalSongPath(location, folder, true);
                    if (!path.isEmpty()) {
                        songs.files.append(std::move(path));
                        trackHasSong = true;
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError()) {
        songs.files.clear();
        songs.problem = QStringLiteral("its XML is broken at line %1: %2")
                            .arg(xml.lineNumber())
                            .arg(xml.errorString());
    }
    return songs;
}

} // namespace media
