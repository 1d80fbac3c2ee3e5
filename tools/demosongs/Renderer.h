#pragma once

#include "Arranger.h"
#include "Tune.h"
#include "tools/mp3kit/Mp3Kit.h"

// Mixes an arrangement to stereo: every note rendered by its sound and placed in the field,
// an echo where the tune asks for one, the room, a fade at the very end, and one gain for
// the whole piece that brings it to a common loudness, with a look-ahead limiter taking
// the sharpest peaks (at most 6 dB) so that nothing clips.
namespace demosongs {

// Seconds the room rings on after the closing chord.
constexpr double kTailSeconds = 2.0;

struct Mix {
    std::vector<float> left;
    std::vector<float> right;
};

Mix MixArrangement(const Arrangement& arrangement, const Tune& tune);

// The finished 16-bit stereo piece at 44.1 kHz.
mp3kit::Pcm RenderTune(const Tune& tune);

} // namespace demosongs
