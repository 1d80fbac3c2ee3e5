#include "tests/support/Mp3Fixtures.h"

#include <QFile>

namespace fixtures {

bool writeMp3(const QString& path, const SongOptions& song) {
    mp3kit::EncodeOptions encoding;
    encoding.vbr =
        song.encoding == Encoding::VbrWithXing || song.encoding == Encoding::VbrWithoutXing;
    encoding.xingHeader = song.encoding == Encoding::Cbr || song.encoding == Encoding::VbrWithXing;
    return mp3kit::writeMp3(
        path, mp3kit::sineTone(song.seconds, song.hertz, song.sampleRate, song.channels), encoding,
        song.tag);
}

mp3kit::Id3v1Tag tag(const QByteArray& title, const QByteArray& artist) {
    mp3kit::Id3v1Tag result;
    result.title = title;
    result.artist = artist;
    return result;
}

mp3kit::Id3v1Tag longTitleTag(const QByteArray& title, const QByteArray& artist) {
    mp3kit::Id3v1Tag result = tag(title, artist);
    if (title.size() > 30) {
        result.title = title.left(29) + '|';
        result.comment = title.mid(29).replace(' ', '|').left(30);
    }
    return result;
}

bool writeTruncatedMp3(const QString& path, const SongOptions& song, double fraction) {
    if (!writeMp3(path, song)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray whole = file.readAll();
    file.close();
    // An odd offset past a round fraction lands inside a frame rather than on its boundary.
    return writeBytes(path, whole.left(qsizetype(whole.size() * fraction) + 77));
}

bool writeBroken(const QString& path, Broken kind) {
    switch (kind) {
    case Broken::Empty:
        return writeBytes(path, {});
    case Broken::FewBytes:
        return writeBytes(path, QByteArray("\xFF\xFB\x90", 3));
    case Broken::TextRenamed: {
        QByteArray text;
        for (int line = 0; line < 200; ++line) {
            text += "These are the words of a song, written down as plain text.\r\n";
        }
        return writeBytes(path, text);
    }
    case Broken::Truncated:
        return writeTruncatedMp3(path, SongOptions{}, 0.5);
    }
    return false;
}

} // namespace fixtures
