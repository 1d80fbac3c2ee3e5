#include "Renderer.h"

#include "Dsp.h"
#include "Instruments.h"
#include "Reverb.h"

#include <algorithm>
#include <cmath>

namespace demosongs {

namespace {

constexpr float kTargetRms = 0.16f; // about -16 dBFS
constexpr float kPeakLimit = 0.84f; // headroom for the encoder's ripple
constexpr double kFadeSeconds = 0.5;

// A ping-pong echo: each repeat changes side and is quieter.
void addEcho(Mix& mix, double delaySeconds, float level) {
    const std::size_t delay = std::size_t(delaySeconds * dsp::kRate);
    std::vector<float> left(delay, 0.0f), right(delay, 0.0f);
    std::size_t index = 0;
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        const float fromLeft = left[index];
        const float fromRight = right[index];
        left[index] = 0.5f * (mix.left[i] + mix.right[i]) + 0.35f * fromRight;
        right[index] = 0.35f * fromLeft;
        mix.left[i] += level * fromRight;
        mix.right[i] += level * fromLeft;
        index = index + 1 == delay ? 0 : index + 1;
    }
}

} // namespace

Mix mixArrangement(const Arrangement& arrangement, const Tune& tune) {
    const std::size_t frames = std::size_t((arrangement.seconds + kTailSeconds) * dsp::kRate);
    Mix mix{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    std::vector<float> scratch;
    for (const Event& event : arrangement.events) {
        const Track& track = arrangement.tracks[std::size_t(event.track)];
        const Sound& voice = sound(track.colour);
        const std::size_t start = std::size_t(std::lround(event.time * dsp::kRate));
        if (start >= frames) {
            continue;
        }
        scratch.resize(std::min(noteFrames(voice, event.gate), frames - start));
        voice.render({event.hz, event.gate, event.velocity, event.seed}, scratch);
        // Constant-power panning.
        const float angle = (event.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        const float gain = track.gain * voice.gain;
        const float left = gain * std::cos(angle);
        const float right = gain * std::sin(angle);
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            mix.left[start + i] += left * scratch[i];
            mix.right[start + i] += right * scratch[i];
        }
    }
    if (tune.echo > 0) {
        addEcho(mix, 0.75 * 60.0 / tune.bpm, tune.echo);
    }
    addReverb(mix.left, mix.right, tune.reverb);
    const std::size_t fade = std::min(frames, std::size_t(kFadeSeconds * dsp::kRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        mix.left[frames - 1 - i] *= g;
        mix.right[frames - 1 - i] *= g;
    }
    return mix;
}

mp3kit::Pcm renderTune(const Tune& tune) {
    const Mix mix = mixArrangement(arrange(tune), tune);
    double energy = 0;
    float peak = 1e-9f;
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        energy += double(mix.left[i]) * mix.left[i] + double(mix.right[i]) * mix.right[i];
        peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
    }
    const float rms = float(std::sqrt(energy / std::max<std::size_t>(1, 2 * mix.left.size())));
    const float gain = std::min(kTargetRms / std::max(rms, 1e-9f), kPeakLimit / peak);

    mp3kit::Pcm pcm;
    pcm.sampleRate = dsp::kRate;
    pcm.channels = 2;
    pcm.samples.resize(2 * mix.left.size());
    const float scale = gain * 32767.0f;
    const auto toSample = [scale](float value) {
        const float scaled = std::clamp(value * scale, -32767.0f, 32767.0f);
        return std::int16_t(scaled + (scaled < 0 ? -0.5f : 0.5f));
    };
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        pcm.samples[2 * i] = toSample(mix.left[i]);
        pcm.samples[2 * i + 1] = toSample(mix.right[i]);
    }
    return pcm;
}

} // namespace demosongs
