/*
 * Measures how loud a sound is, scales it to a wanted level and cuts seamless loops. Normalise
 * builds on Loudness and Peak; Loop stands apart and leaves its source sound unchanged.
 */
#include "assets/SoundTools.h"

#include <algorithm>
#include <cmath>

namespace floemark {

using engine::Sound;

float SoundTools::Peak(const Sound& sound) {
    float m = 0;
    for (float v : sound.samples()) m = std::max(m, std::fabs(v));
    return m;
}

float SoundTools::Loudness(const Sound& sound, Measure measure) {
    const auto& s = sound.samples();
    if (s.empty()) return 0;
    if (measure == Measure::Average) {
        double sum = 0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    const size_t window = std::min(s.size(), static_cast<size_t>(Sound::kFrequency / 20));
    double sum = 0, best = 0;
    // The running sum adds the new sample and drops the one leaving the window, so the cost
    // doesn't grow with the window. A sound under 50 ms is measured whole.
    for (size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(0.0, best) / static_cast<double>(window)));
}

void SoundTools::Normalise(Sound& sound, float loudness, Measure measure, float peak) {
    const float now = Loudness(sound, measure), top = Peak(sound);
    if (now <= 0 || top <= 0) return;
    // The smaller gain wins: at level 0.05 and peak 0.6, a target of 0.11 asks for 2.2, but a
    // ceiling of 0.9 allows 1.5.
    sound.Gain(std::min(loudness / now, peak / top));
}

Sound SoundTools::Loop(const Sound& sound, float seconds, float fade) {
    const auto& s = sound.samples();
    const size_t n = std::min(s.size(), static_cast<size_t>(std::lround(seconds * Sound::kFrequency)));
    // The fade is limited to the samples left after the loop, and must not be longer than the loop
    // itself.
    const size_t f = std::min(s.size() - n, static_cast<size_t>(std::lround(fade * Sound::kFrequency)));
    std::vector<float> out(s.begin(), s.begin() + static_cast<long>(n));
    // Sample n would follow sample n - 1; it is folded onto sample 0, and the fold fades
    // out as the loop's own start fades in.
    for (size_t i = 0; i < f; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(f);
        out[i] = s[i] * t + s[n + i] * (1 - t);
    }
    return Sound(std::move(out));
}

}  // namespace floemark
