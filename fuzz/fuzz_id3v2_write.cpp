// The tag writer (c_ID3::PutIdTag, the editor's way) on any file: one it refuses stays byte for
// byte as it was; one it writes keeps every byte between the ID3v2 tag and the ID3v1 block (the
// audio) and every other ID3v2 frame, and an ID3v2 tag it edited reads back the title and
// artist written.
#include "fuzz/FuzzFile.h"
#include "media/Id3Tag.h"
#include "media/Id3v2Frames.h"
#include "media/Id3v2Head.h"
#include "media/SongFile.h"

#include <QStringList>

namespace {

// Latin-1, beyond it (UTF-16 or UTF-8 frames), empty (the frame goes) and long enough to make
// the tag grow.
const QStringList& texts() {
    static const QStringList list{
        QStringLiteral("Fuzzed Title"),
        QString(),
        QStringLiteral("Caf\u00e9 \u2019Quoted\u2019 \u65e5\u672c"),
        QString(300, u'x'),
        QStringLiteral("A"),
    };
    return list;
}

media::Id3v2Frames tagOf(const QByteArray& bytes) {
    media::Id3v2Frames tag = media::Id3v2Frames::FromHeader(bytes);
    tag.WalkFrames(bytes, media::Id3v2Frames::kHeaderSize, qMin(tag.tagBytes, bytes.size()));
    return tag;
}

// The bytes between the ID3v2 tag and the ID3v1 block.
QByteArray audio(const QByteArray& bytes) {
    const qsizetype end =
        bytes.size() >= 128 &&
                bytes.sliced(bytes.size() - 128, 3).compare("TAG", Qt::CaseInsensitive) == 0
            ? bytes.size() - 128
            : bytes.size();
    const media::Id3v2Frames tag = media::Id3v2Frames::FromHeader(bytes);
    const qsizetype from = tag.version == 0 ? 0 : qMin(tag.tagBytes, end);
    return bytes.sliced(from, end - from);
}

// The frames of a tag that are neither title nor artist, as bytes.
QList<QByteArray> otherFrames(const QByteArray& bytes) {
    const media::Id3v2Frames tag = tagOf(bytes);
    QList<QByteArray> others;
    for (const media::Id3v2Frames::Frame& frame : tag.frames) {
        if (frame.id != tag.TitleId() && frame.id != tag.ArtistId()) {
            others.append(bytes.mid(frame.offset, frame.size));
        }
    }
    return others;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file;
    file.write(data, size);
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    // The texts are chosen by the input's length, so every input length tries another pair.
    const QString& title = texts()[qsizetype(size % 5)];
    const QString& artist = texts()[qsizetype(size / 5 % 5)];

    c_ID3 tag;
    tag.GetIdTagNative(file.path());
    tag.Title = title;
    tag.Artist = artist;
    const bool written = tag.PutIdTagNative(file.path());
    const QByteArray after = file.read();
    if (!written) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    FUZZ_CHECK(audio(after) == audio(before));
    const media::Id3v2Frames old = media::Id3v2Frames::FromHeader(before);
    const QByteArray oldTag =
        before.first(old.version == 0 ? 0 : qMin(old.tagBytes, before.size()));
    if (old.version == 0 || after.startsWith(oldTag)) {
        return 0; // no ID3v2 tag, or one left as it was
    }
    FUZZ_CHECK(media::Id3v2Frames::FromHeader(after).version == old.version);
    FUZZ_CHECK(otherFrames(before) == otherFrames(after));
    const media::Id3v2Head head = media::ReadId3v2Head(media::SongFile(file.path(), O_RDONLY));
    if (head.title != title || head.artist != artist) {
        dprintf(2, "wrote \"%s\" / \"%s\", read \"%s\" / \"%s\"\n", qPrintable(title),
                qPrintable(artist), qPrintable(head.title), qPrintable(head.artist));
    }
    FUZZ_CHECK(head.title == title && head.artist == artist);
    return 0;
}
