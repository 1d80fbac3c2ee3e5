#include "Reverb.h"

#include <array>
#include <cstddef>

namespace demosongs {

namespace {

// The room runs at half the rate: its answer is dark anyway, and that halves its cost.
// Delays in frames at 22.05 kHz, mutually prime so that the echoes do not pile up.
constexpr std::array<std::size_t, 4> kCombs = {558, 639, 711, 779};
constexpr std::array<std::size_t, 2> kAllpasses = {278, 221};
constexpr std::size_t kStereoSpread = 11;
constexpr std::size_t kPreDelay = 330; // 15 ms
constexpr float kInputGain = 0.03f;
constexpr float kFeedback = 0.8f;
constexpr float kDamping = 0.25f;

// The four combs of a side run together over the whole piece: their states stay in
// registers and their independent feedback chains overlap.
void Combs(const std::vector<float>& in, std::vector<float>& out, std::size_t spread) {
    std::array<std::vector<float>, kCombs.size()> buffers;
    std::array<std::size_t, kCombs.size()> lengths{};
    std::array<std::size_t, kCombs.size()> indexes{};
    std::array<float, kCombs.size()> stores{};
    for (std::size_t c = 0; c < kCombs.size(); ++c) {
        lengths[c] = kCombs[c] + spread;
        buffers[c].assign(lengths[c], 0.0f);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < kCombs.size(); ++c) {
            float& slot = buffers[c][indexes[c]];
            const float delayed = slot;
            stores[c] = delayed * (1.0f - kDamping) + stores[c] * kDamping;
            slot = in[i] + stores[c] * kFeedback;
            indexes[c] = indexes[c] + 1 == lengths[c] ? 0 : indexes[c] + 1;
            sum += delayed;
        }
        out[i] = sum;
    }
}

void Allpass(std::vector<float>& signal, std::size_t length) {
    std::vector<float> buffer(length, 0.0f);
    std::size_t index = 0;
    for (float& sample : signal) {
        const float delayed = buffer[index];
        buffer[index] = sample + delayed * 0.5f;
        sample = delayed - sample;
        index = index + 1 == length ? 0 : index + 1;
    }
}

} // namespace

void AddReverb(std::vector<float>& left, std::vector<float>& right, float wet) {
    const std::size_t frames = left.size();
    const std::size_t half = frames / 2;
    std::vector<float> in(half, 0.0f);
    for (std::size_t k = kPreDelay; k < half; ++k) {
        const std::size_t i = 2 * (k - kPreDelay);
        in[k] = kInputGain * 0.25f * (left[i] + right[i] + left[i + 1] + right[i + 1]);
    }
    std::vector<float> room(half);
    for (std::size_t side = 0; side < 2; ++side) {
        Combs(in, room, side * kStereoSpread);
        for (const std::size_t length : kAllpasses) {
            Allpass(room, length + side * kStereoSpread);
        }
        std::vector<float>& out = side == 0 ? left : right;
        for (std::size_t k = 0; k + 1 < half; ++k) {
            out[2 * k] += wet * room[k];
            out[2 * k + 1] += wet * 0.5f * (room[k] + room[k + 1]);
        }
    }
}

} // namespace demosongs
