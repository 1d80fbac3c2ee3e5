#include "Renderer.h"

#include "Dsp.h"
#include "Instruments.h"
#include "Reverb.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace demosongs {

namespace {

constexpr float kTargetRms = 0.16f;   // about -16 dBFS
constexpr float kPeakLimit = 0.84f;   // headroom for the encoder's ripple
constexpr float kMostLimiting = 2.0f; // 6 dB: plucked sounds have sharp peaks
constexpr double kFadeSeconds = 0.5;
constexpr std::size_t kLookahead = 88; // 2 ms
constexpr double kReleaseSeconds = 0.08;

// The gain per frame that keeps every peak of Mix x Gain under the limit: the least gain
// any frame within the look-ahead needs, averaged so that it moves smoothly, and recovering
// slowly. Each frame's gain stays at or below what that frame needs.
std::vector<float> LimiterGains(const Mix& mix, float gain) {
    const std::size_t frames = mix.left.size();
    std::vector<float> needed(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float level = gain * std::max(std::abs(mix.left[i]), std::abs(mix.right[i]));
        needed[i] = level > kPeakLimit ? kPeakLimit / level : 1.0f;
    }
    // The least need within 2 x look-ahead around each frame (a sliding minimum).
    std::vector<float> least(frames);
    std::deque<std::size_t> window;
    for (std::size_t i = 0; i < frames + kLookahead; ++i) {
        if (i < frames) {
            while (!window.empty() && needed[window.back()] >= needed[i]) {
                window.pop_back();
            }
            window.push_back(i);
        }
        if (i >= kLookahead) {
            const std::size_t centre = i - kLookahead;
            while (window.front() + kLookahead < centre) {
                window.pop_front();
            }
            least[centre] = needed[window.front()];
        }
    }
    // Averaged over the look-ahead: every window averaged contains the frame itself.
    std::vector<float> gains(frames);
    const std::size_t half = kLookahead / 2;
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < frames + half; ++i) {
        if (i < frames) {
            sum += least[i];
            ++count;
        }
        if (i >= 2 * half + 1 && i - (2 * half + 1) < frames) {
            sum -= least[i - (2 * half + 1)];
            --count;
        }
        if (i >= half) {
            gains[i - half] = float(sum / double(count));
        }
    }
    const float release = 1.0f - std::exp(-1.0f / float(kReleaseSeconds * dsp::kRate));
    float current = 1.0f;
    for (float& g : gains) {
        current = std::min(g, current + (1.0f - current) * release);
        g = current;
    }
    return gains;
}

// A ping-pong echo: each repeat changes side and is quieter.
void AddEcho(Mix& mix, double delaySeconds, float level) {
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

Mix MixArrangement(const Arrangement& arrangement, const Tune& tune) {
    const std::size_t frames = std::size_t((arrangement.seconds + kTailSeconds) * dsp::kRate);
    Mix mix{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    std::vector<float> scratch;
    for (const Event& event : arrangement.events) {
        const Track& track = arrangement.tracks[std::size_t(event.track)];
        const Sound& voice = SoundOf(track.colour);
        const std::size_t start = std::size_t(std::lround(event.time * dsp::kRate));
        if (start >= frames) {
            continue;
        }
        scratch.resize(std::min(NoteFrames(voice, event.gate), frames - start));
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
        AddEcho(mix, 0.75 * 60.0 / tune.bpm, tune.echo);
    }
    AddReverb(mix.left, mix.right, tune.reverb);
    dsp::DcBlocker leftOffset, rightOffset;
    for (std::size_t i = 0; i < frames; ++i) {
        mix.left[i] = leftOffset.Step(mix.left[i]);
        mix.right[i] = rightOffset.Step(mix.right[i]);
    }
    const std::size_t fade = std::min(frames, std::size_t(kFadeSeconds * dsp::kRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        mix.left[frames - 1 - i] *= g;
        mix.right[frames - 1 - i] *= g;
    }
    return mix;
}

mp3kit::Pcm RenderTune(const Tune& tune) {
    const Mix mix = MixArrangement(Arrange(tune), tune);
    double energy = 0;
    float peak = 1e-9f;
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        energy += double(mix.left[i]) * mix.left[i] + double(mix.right[i]) * mix.right[i];
        peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
    }
    const float rms = float(std::sqrt(energy / std::max<std::size_t>(1, 2 * mix.left.size())));
    const float gain =
        std::min(kTargetRms / std::max(rms, 1e-9f), kMostLimiting * kPeakLimit / peak);
    const std::vector<float> limits = LimiterGains(mix, gain);

    mp3kit::Pcm pcm;
    pcm.sampleRate = dsp::kRate;
    pcm.channels = 2;
    pcm.samples.resize(2 * mix.left.size());
    const auto toSample = [](float value) {
        const float scaled = std::clamp(value * 32767.0f, -32767.0f, 32767.0f);
        return std::int16_t(scaled + (scaled < 0 ? -0.5f : 0.5f));
    };
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        const float g = gain * limits[i];
        pcm.samples[2 * i] = toSample(mix.left[i] * g);
        pcm.samples[2 * i + 1] = toSample(mix.right[i] * g);
    }
    return pcm;
}

} // namespace demosongs
