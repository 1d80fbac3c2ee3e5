#include "Dsp.h"
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

// Plucked strings by Karplus-Strong: a delay line one period long, excited with a burst of
// noise and fed back through a gentle low-pass; an all-pass filter tunes the fraction of a
// sample that the integer delay cannot.
namespace demosongs::sounds {

using namespace dsp;

namespace {

class PluckedString {
public:
    // Brightness: weight of the older sample in the loop's two-point filter, from 0 (bright,
    // long) to 0.5 (the classic dark average).
    PluckedString(double hz, double t60, float brightness) : mHz(hz), mWeight(brightness) {
        const double period = kRate / hz;
        const double delay = period - brightness; // the two-point filter delays by Weight
        const std::size_t length = std::max<std::size_t>(2, std::size_t(std::floor(delay - 0.5)));
        const double fraction = delay - double(length);
        mAllpass = float((1.0 - fraction) / (1.0 + fraction));
        mLine.assign(length, 0.0f);
        Damp(t60);
    }

    // The string's shape when let go: a triangle with its apex where it is plucked
    // (Position along the string, near 0 at the bridge: thin and twangy), roughened with
    // some Noise (the pick or quill), the whole smoothed by a low-pass of Softness (0
    // bright .. near 1 dull).
    void MakePluck(Noise& noise, float amount, float softness, double position, float roughness) {
        const std::size_t length = mLine.size();
        const double apex = std::clamp(position, 0.02, 0.5) * double(length - 1);
        OnePole filter(softness);
        std::vector<float> shape(length);
        for (std::size_t i = 0; i < length; ++i) {
            const double x = double(i);
            const double triangle =
                x <= apex ? x / apex : (double(length - 1) - x) / (double(length - 1) - apex);
            shape[i] = filter.Step(float(triangle) + roughness * noise.Next());
        }
        const float mean = std::accumulate(shape.begin(), shape.end(), 0.0f) / float(length);
        float peak = 1e-6f;
        for (float& sample : shape) {
            sample -= mean;
            peak = std::max(peak, std::abs(sample));
        }
        for (std::size_t i = 0; i < length; ++i) {
            mLine[i] += amount * shape[i] / peak;
        }
        // The filters' memory as if the string had been swinging: without it the first
        // sample round the loop is halved, a click once per period.
        mPrevious = mLine.back();
        mAllpassIn = mAllpassOut = mLine.back();
    }

    // Sets the loop gain so that the fundamental falls by 60 dB in T60 seconds.
    void Damp(double t60) {
        const double w = 2.0 * std::numbers::pi * mHz / kRate;
        const double s = mWeight;
        const double response =
            std::sqrt((1 - s) * (1 - s) + s * s + 2 * s * (1 - s) * std::cos(w));
        mGain = float(std::min(0.99999, std::pow(0.001, 1.0 / (mHz * t60)) / response));
    }

    float Next() {
        const float out = mLine[mIndex];
        const float filtered = mGain * ((1.0f - mWeight) * out + mWeight * mPrevious);
        mPrevious = out;
        const float tuned = mAllpass * filtered + mAllpassIn - mAllpass * mAllpassOut;
        mAllpassIn = filtered;
        mAllpassOut = tuned;
        mLine[mIndex] = tuned;
        mIndex = mIndex + 1 == mLine.size() ? 0 : mIndex + 1;
        return out;
    }

private:
    double mHz;
    float mWeight;
    float mGain = 0.99f;
    float mAllpass = 0;
    float mAllpassIn = 0, mAllpassOut = 0;
    float mPrevious = 0;
    std::vector<float> mLine;
    std::size_t mIndex = 0;
};

struct Pluck {
    float brightness; // loop filter weight
    double t60;       // ring while held, seconds
    double damped;    // ring after the key is released
    float softness;   // low-pass of the initial shape at full velocity
    double position;  // pluck position along the string
    float roughness;  // noise in the initial shape
};

// Renders one string; returns nothing, leaves the samples in Out.
void RenderString(const PlayedNote& note, const Pluck& pluck, std::span<float> out, float level) {
    PluckedString string(note.hz, pluck.t60, pluck.brightness);
    Noise noise(note.seed);
    const float softness = std::min(0.95f, pluck.softness + 0.3f * (1.0f - note.velocity));
    string.MakePluck(noise, level * (0.2f + 0.8f * note.velocity), softness, pluck.position,
                     pluck.roughness);
    const std::size_t gateFrames = std::size_t(note.gate * kRate);
    // The line starts away from zero (the shape less its mean); a short ramp turns that
    // step into the pick's attack instead of a click.
    const std::size_t attack = std::size_t(0.001 * kRate);
    DcBlocker offset;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == gateFrames) {
            string.Damp(pluck.damped);
        }
        out[i] = offset.Step(string.Next());
        if (i < attack) {
            out[i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / float(attack));
        }
    }
}

double Scaled(double seconds, double hz, double reference, double power, double low, double high) {
    return std::clamp(seconds * std::pow(reference / hz, power), low, high);
}

} // namespace

void NylonGuitar(const PlayedNote& note, std::span<float> out) {
    const double ring = Scaled(5.0, note.hz, 110.0, 0.45, 1.5, 6.0);
    RenderString(note, {0.42f, ring, 0.25, 0.3f, 0.2, 0.15f}, out, 0.9f);
    OnePole warm(0.15f);
    for (float& sample : out) {
        sample = warm.Step(sample);
    }
    FadeTail(out);
}

// A bright string plucked near the bridge, through the ring of a drum head.
void Banjo(const PlayedNote& note, std::span<float> out) {
    const double ring = Scaled(1.6, note.hz, 196.0, 0.4, 0.6, 2.5);
    RenderString(note, {0.18f, ring, 0.12, 0.1f, 0.1, 0.3f}, out, 0.8f);
    Svf head;
    head.Set(1500.0, 1.8);
    for (float& sample : out) {
        head.Step(sample);
        sample = 0.7f * sample + 0.6f * head.Band();
    }
    FadeTail(out);
}

// A quill-plucked 8' string with a quieter 4' string an octave above.
void Harpsichord(const PlayedNote& note, std::span<float> out) {
    const double ring = Scaled(4.0, note.hz, 262.0, 0.5, 1.0, 6.0);
    RenderString(note, {0.12f, ring, 0.1, 0.15f, 0.12, 0.2f}, out, 0.8f);
    std::vector<float> octave(out.size());
    PlayedNote upper = note;
    upper.hz = note.hz * 2.0;
    upper.seed = note.seed * 2654435761u + 1u;
    RenderString(upper, {0.2f, ring * 0.6, 0.08, 0.15f, 0.12, 0.2f}, octave, 0.3f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += octave[i];
    }
    FadeTail(out);
}

void UprightBass(const PlayedNote& note, std::span<float> out) {
    RenderString(note, {0.5f, 2.5, 0.15, 0.6f, 0.25, 0.05f}, out, 1.0f);
    FadeTail(out);
}

void Pizzicato(const PlayedNote& note, std::span<float> out) {
    const double ring = Scaled(0.8, note.hz, 196.0, 0.3, 0.3, 1.2);
    RenderString(note, {0.5f, ring, 0.08, 0.4f, 0.2, 0.1f}, out, 1.0f);
    FadeTail(out);
}

} // namespace demosongs::sounds
