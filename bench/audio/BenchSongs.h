#pragma once

#include "tools/mp3kit/Mp3Kit.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

// Something closer to music than a pure tone, so that the encoder spends real bit rates:
// a chord that changes every half second over quiet noise.
inline mp3kit::Pcm benchMusic(double seconds, int sampleRate = 44100) {
    mp3kit::Pcm pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = 2;
    const auto frames = std::size_t(seconds * sampleRate);
    pcm.samples.resize(frames * 2);
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> hiss(-0.05, 0.05);
    const double roots[] = {220.0, 246.9, 196.0, 261.6, 174.6, 293.7};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        const double root = roots[std::size_t(t * 2.0) % 6];
        double value = 0.0;
        for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            value += 0.12 * std::sin(2.0 * std::numbers::pi * root * ratio * t);
        }
        const double left = value + hiss(noise);
        const double right = value * 0.8 + hiss(noise);
        pcm.samples[i * 2] = std::int16_t(std::lround(std::clamp(left, -1.0, 1.0) * 32767.0));
        pcm.samples[i * 2 + 1] = std::int16_t(std::lround(std::clamp(right, -1.0, 1.0) * 32767.0));
    }
    return pcm;
}
