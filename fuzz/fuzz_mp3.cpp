// The MP3 decoder on any file: open, length, seeks and decoding stay within the song, and a
// file it refuses leaves it closed.
#include "fuzz/FuzzFile.h"
#include "media/audio/Mp3Decoder.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file;
    file.write(data, size);
    media::Mp3Decoder decoder;
    if (!decoder.Open(file.path())) {
        FUZZ_CHECK(!decoder.IsOpen() && decoder.Read(nullptr, 16) == 0);
        return 0;
    }
    const std::int64_t length = decoder.LengthFrames();
    FUZZ_CHECK(decoder.SampleRate() > 0 && length >= 0);

    std::vector<std::int16_t> pcm(4096 * media::Mp3Decoder::channels);
    const std::size_t frames = pcm.size() / media::Mp3Decoder::channels;
    std::int64_t decoded = 0;
    while (!decoder.AtEnd() && decoded <= length) {
        const std::size_t got = decoder.Read(pcm.data(), frames);
        FUZZ_CHECK(got <= frames);
        FUZZ_CHECK(got == frames || decoder.AtEnd());
        decoded += std::int64_t(got);
    }
    // Damage that libmpg123 cannot decode ends the song early (what came before it plays), but
    // the decoder never gives more than the length it answered.
    if (!decoder.AtEnd() || decoded > length) {
        dprintf(2, "length %lld, decoded %lld, at end %d\n", (long long)length, (long long)decoded,
                int(decoder.AtEnd()));
    }
    FUZZ_CHECK(decoder.AtEnd() && decoded <= length);
    // A seek past either end is clamped; one into the song lands where asked or fails.
    for (const std::int64_t to : {length / 2, length + 100000, std::int64_t(-5), length - 1}) {
        const std::int64_t reached = decoder.Seek(to);
        if (reached < -1 || reached > length) {
            dprintf(2, "seek to %lld of %lld reached %lld\n", (long long)to, (long long)length,
                    (long long)reached);
        }
        FUZZ_CHECK(reached >= -1 && reached <= length);
        const std::size_t got = decoder.Read(pcm.data(), 1152);
        FUZZ_CHECK(got <= 1152);
    }
    return 0;
}
