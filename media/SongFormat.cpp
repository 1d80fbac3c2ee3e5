#include "media/SongFormat.h"

#include "host/OpenFile.h"

#include <unistd.h>

#include <array>

namespace media {

namespace {

// Enough for an Ogg page header with its segment table and the start of the first packet,
// and for the chunks a WAV or AIFF file opens with.
constexpr qsizetype kHeadBytes = 4096;

bool StartsWith(QByteArrayView bytes, qsizetype at, QByteArrayView with) {
    return bytes.size() >= at + with.size() && bytes.sliced(at, with.size()) == with;
}

// The size of an ID3v2 tag at the start, header and footer included, or 0.
qsizetype Id3v2Size(QByteArrayView head) {
    if (!StartsWith(head, 0, "ID3") || head.size() < 10) {
        return 0;
    }
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) {
        const auto byte = static_cast<unsigned char>(head[i]);
        if (byte & 0x80) {
            return 0;
        }
        size = (size << 7) | byte;
    }
    const bool footer = (static_cast<unsigned char>(head[5]) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

// The first packet of an Ogg stream begins after the page header and its segment table.
SongFormat OggKind(QByteArrayView head) {
    if (head.size() < 27) {
        return SongFormat::Mp3;
    }
    const qsizetype packet = 27 + static_cast<unsigned char>(head[26]);
    if (StartsWith(head, packet, "\x01vorbis")) {
        return SongFormat::OggVorbis;
    }
    if (StartsWith(head, packet, "OpusHead")) {
        return SongFormat::OggOpus;
    }
    if (StartsWith(head, packet,
                   "\x7f"
                   "FLAC")) {
        return SongFormat::OggFlac;
    }
    return SongFormat::Mp3;
}

constexpr std::array kExtensions{
    QByteArrayView(".mp3"),  QByteArrayView(".flac"), QByteArrayView(".ogg"),
    QByteArrayView(".oga"),  QByteArrayView(".opus"), QByteArrayView(".m4a"),
    QByteArrayView(".mp4"),  QByteArrayView(".wav"),  QByteArrayView(".aif"),
    QByteArrayView(".aiff"), QByteArrayView(".aifc"),
};

bool EndsWithNoCase(QByteArrayView name, QByteArrayView suffix) {
    if (name.size() < suffix.size()) {
        return false;
    }
    const QByteArrayView tail = name.last(suffix.size());
    for (qsizetype i = 0; i < suffix.size(); ++i) {
        // | 0x20 lowers an ASCII letter; the suffixes hold only lower letters, digits and '.'.
        const char c = tail[i];
        const char lowered = (c >= 'A' && c <= 'Z') ? char(c | 0x20) : c;
        if (lowered != suffix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

SongFormat SniffSongFormat(QByteArrayView head) {
    if (const qsizetype tag = Id3v2Size(head); tag > 0 && StartsWith(head, tag, "fLaC")) {
        return SongFormat::Flac; // some taggers put an ID3v2 tag before a FLAC stream
    }
    if (StartsWith(head, 0, "fLaC")) {
        return SongFormat::Flac;
    }
    if (StartsWith(head, 0, "OggS")) {
        return OggKind(head);
    }
    if (StartsWith(head, 4, "ftyp")) {
        return SongFormat::Mp4;
    }
    if ((StartsWith(head, 0, "RIFF") || StartsWith(head, 0, "RIFX")) &&
        StartsWith(head, 8, "WAVE")) {
        return SongFormat::Wav;
    }
    if (StartsWith(head, 0, "FORM") &&
        (StartsWith(head, 8, "AIFF") || StartsWith(head, 8, "AIFC"))) {
        return SongFormat::Aiff;
    }
    return SongFormat::Mp3;
}

SongFormat SongFormatOfFile(const QByteArray& path) {
    const int fd = host::OpenForReading(path, true);
    if (fd < 0) {
        return SongFormat::Mp3;
    }
    const SongFormat format = SongFormatOfDescriptor(fd);
    ::close(fd);
    return format;
}

SongFormat SongFormatOfDescriptor(int fd) {
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, head.data(), std::size_t(head.size()), 0);
    head.resize(got > 0 ? qsizetype(got) : 0);
    // A FLAC stream behind a large ID3v2 tag (a cover picture): its first bytes are read there.
    if (const qsizetype tag = Id3v2Size(head); tag > head.size() - 4) {
        char marker[4];
        if (::pread(fd, marker, sizeof marker, off_t(tag)) == ssize_t(sizeof marker) &&
            QByteArrayView(marker, 4) == "fLaC") {
            return SongFormat::Flac;
        }
    }
    return SniffSongFormat(head);
}

qsizetype SongExtensionLength(QByteArrayView name) {
    for (const QByteArrayView extension : kExtensions) {
        if (EndsWithNoCase(name, extension)) {
            return extension.size();
        }
    }
    return 0;
}

bool HasSongExtension(QByteArrayView name) {
    return SongExtensionLength(name) > 0;
}

QList<SongPatterns> SongFileFilters() {
    QList<SongPatterns> kinds{
        {"MP3", {QStringLiteral("*.mp3")}},
        {"FLAC", {QStringLiteral("*.flac")}},
        {"Ogg Vorbis", {QStringLiteral("*.ogg"), QStringLiteral("*.oga")}},
        {"Opus", {QStringLiteral("*.opus")}},
        {"AAC (M4A)", {QStringLiteral("*.m4a"), QStringLiteral("*.mp4")}},
        {"WAV", {QStringLiteral("*.wav")}},
        {"AIFF", {QStringLiteral("*.aif"), QStringLiteral("*.aiff"), QStringLiteral("*.aifc")}},
    };
    QStringList all;
    for (const SongPatterns& kind : kinds) {
        all += kind.patterns;
    }
    kinds.prepend({"Music files", all});
    return kinds;
}

} // namespace media
