// The ID3v2 frame walk and the title and artist lookup on any bytes: every frame found lies
// inside the tag, right after the one before, and the lookup finds the first of its id.
#include "fuzz/FuzzFile.h"
#include "media/Id3v2Frames.h"
#include "media/Id3v2Head.h"
#include "media/SongFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    media::Id3v2Frames tag = media::Id3v2Frames::FromHeader(bytes);
    if (tag.version != 0) {
        FUZZ_CHECK(tag.tagBytes >= media::Id3v2Frames::kHeaderSize);
        const qsizetype from = media::Id3v2Frames::kHeaderSize;
        const qsizetype to = qMin(tag.tagBytes, bytes.size());
        tag.WalkFrames(bytes, from, to);
        qsizetype at = from;
        for (const media::Id3v2Frames::Frame& frame : tag.frames) {
            FUZZ_CHECK(frame.offset == at && frame.size >= tag.FrameHeaderSize());
            FUZZ_CHECK(frame.id == bytes.sliced(at, frame.id.size()));
            at += frame.size;
        }
        FUZZ_CHECK(at == tag.framesEnd && tag.framesEnd <= qMax(from, to));
        for (const QByteArray& id : {tag.TitleId(), tag.ArtistId()}) {
            const media::Id3v2Frames::Frame* found = tag.Find(id);
            for (const media::Id3v2Frames::Frame& frame : tag.frames) {
                if (frame.id == id) {
                    FUZZ_CHECK(found == &frame);
                    break;
                }
            }
        }
    }

    static const fuzz::InputFile file;
    file.write(data, size);
    const media::Id3v2Head head = media::ReadId3v2Head(media::SongFile(file.path(), O_RDONLY));
    if (tag.version == 0) {
        FUZZ_CHECK(head.title.isEmpty() && head.artist.isEmpty());
    }
    return 0;
}
