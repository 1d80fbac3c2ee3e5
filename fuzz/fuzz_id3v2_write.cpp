// The ID3v2 title writer on any file: a file it cannot edit stays byte for byte as it was; one
// it edits keeps every byte after its tag (the audio) and reads back the title written.
#include "fuzz/FuzzFile.h"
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

// The frames of a tag that are neither title nor artist, as bytes.
QList<QByteArray> otherFrames(const QByteArray& bytes) {
    media::Id3v2Frames tag = media::Id3v2Frames::FromHeader(bytes);
    tag.walk(bytes, media::Id3v2Frames::kHeaderSize, qMin(tag.tagBytes, bytes.size()));
    QList<QByteArray> others;
    for (const media::Id3v2Frames::Frame& frame : tag.frames) {
        if (frame.id != tag.titleId() && frame.id != tag.artistId()) {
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

    bool written;
    {
        const media::SongFile song(file.path(), O_RDWR);
        written = media::WriteId3v2TitleAndArtist(song, file.path(), title, artist);
    }
    const QByteArray after = file.read();
    const media::Id3v2Frames old = media::Id3v2Frames::FromHeader(before);
    if (!written || old.version == 0) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    const media::Id3v2Frames edited = media::Id3v2Frames::FromHeader(after);
    FUZZ_CHECK(edited.version == old.version && edited.tagBytes >= old.tagBytes);
    FUZZ_CHECK(after.mid(edited.tagBytes) == before.mid(old.tagBytes));
    // Every other frame keeps its bytes and its order.
    FUZZ_CHECK(otherFrames(before) == otherFrames(after));

    const media::Id3v2Head head = media::ReadId3v2Head(media::SongFile(file.path(), O_RDONLY));
    if (head.title != title || head.artist != artist) {
        dprintf(2, "wrote \"%s\" / \"%s\", read \"%s\" / \"%s\"\n", qPrintable(title),
                qPrintable(artist), qPrintable(head.title), qPrintable(head.artist));
    }
    FUZZ_CHECK(head.title == title);
    FUZZ_CHECK(head.artist == artist);
    return 0;
}
