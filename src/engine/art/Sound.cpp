/*
 * Makes sounds as arrays of float samples. Tone picks a wave function and Render runs it over the
 * buffer, multiplying each value by the volume and the Shaper's level. The other methods change a
 * sound in place and return it, so calls can be chained, and their order matters: Gain and LowPass
 * touch only what has been added so far. Levels may pass -1..1 while mixing, since only ToClip
 * limits them.
 */
#include "engine/art/Sound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

// sin(2 pi u) for u in [0, 1): a parabola with one refinement step, within 0.1 % of the
// true sine and many times cheaper than std::sin.
inline float FastSine(float u) {
    float v = u - 0.5f;
    // The parabola: u = 0.25 gives v = -0.25 and y = -(-2 + 1) = 1, and u = 0.5 gives 0. The
    // refinement below leaves 0, 1 and -1 where they are and bends only the values between.
    float y = -(8.0f * v - 16.0f * v * std::fabs(v));
    return 0.225f * (y * std::fabs(y) - y) + y;
}

inline uint32_t XorShift(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// The envelope's level at sample i of n.
struct Shaper {
    int attack, decayEnd, releaseStart, n;
    float sustain;
    Shaper(const Envelope& e, int samples) : n(samples) {
        auto count = [](float s) { return std::max(0, static_cast<int>(std::lround(s * Sound::kFrequency))); };
        attack = count(e.attack);
        decayEnd = attack + count(e.decay);
        // Negative when the release is longer than the tone, and the fade then begins part way
        // down: 441 samples with a release of 882 give -441, so sample 0 is already scaled by 441
        // / 882 = 0.5.
        releaseStart = n - count(e.release);
        sustain = std::clamp(e.sustain, 0.0f, 1.0f);
    }
    float At(int i) const {
        float level;
        if (i < attack) level = static_cast<float>(i) / static_cast<float>(attack);
        else if (i < decayEnd)
            level = 1.0f - (1.0f - sustain) * static_cast<float>(i - attack) / static_cast<float>(decayEnd - attack);
        else level = sustain;
        // The release scales the level instead of replacing it, so in a short tone it also fades
        // the attack or decay it overlaps.
        if (i >= releaseStart && n > releaseStart)
            level *= static_cast<float>(n - i) / static_cast<float>(n - releaseStart);
        return level;
    }
};

template <class WaveFn>
void Render(std::vector<float>& out, const Tone& t, WaveFn wave) {
    const int n = static_cast<int>(out.size());
    const Shaper shape(t.envelope, n);
    const float f0 = std::max(t.frequency, 0.0f);
    const float f1 = t.endFrequency > 0 ? t.endFrequency : f0;
    // A glide even in musical pitch: the frequency is multiplied by the same factor each
    // sample, so an octave takes as long at the bottom as at the top.
    const double ratio = f0 > 0 && n > 1 ? std::pow(static_cast<double>(f1) / f0, 1.0 / (n - 1)) : 1.0;
    double step = static_cast<double>(f0) / Sound::kFrequency;
    // The phase is summed step by step, not worked out from time and frequency, so the wave stays
    // continuous while the pitch glides.
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)] = wave(static_cast<float>(phase)) * t.volume * shape.At(i);
        phase += step;
        if (phase >= 1.0) phase -= std::floor(phase);
        // The n - 1 factors up to the last sample multiply to f1 / f0; a glide from 440 to 880 Hz
        // is near 622 Hz half-way.
        step *= ratio;
    }
}

}  // namespace

Sound Sound::Tone(const engine::Tone& t) {
    int n = std::max(0, static_cast<int>(std::lround(t.seconds * kFrequency)));
    std::vector<float> out(static_cast<size_t>(n));
    switch (t.wave) {
        case Wave::Sine: Render(out, t, [](float u) { return FastSine(u); }); break;
        case Wave::Square: {
            float duty = std::clamp(t.duty, 0.01f, 0.99f);
            Render(out, t, [duty](float u) { return u < duty ? 1.0f : -1.0f; });
            break;
        }
        case Wave::Triangle: Render(out, t, [](float u) { return 1.0f - 4.0f * std::fabs(u - 0.5f); }); break;
        case Wave::Saw: Render(out, t, [](float u) { return 2.0f * u - 1.0f; }); break;
        case Wave::Noise: {
            // XorShift turns 0 into 0, which would hold the noise at one constant value, so a seed
            // of 0 becomes 1.
            uint32_t state = t.seed ? t.seed : 1;
            float held = 0;
            // Starting at 1 makes the first phase, 0, look like a wrap, so a value is drawn at
            // once. At 11025 Hz the phase moves by 0.25 and each value lasts four samples.
            float last = 1;
            bool white = t.frequency <= 0 || t.frequency >= kFrequency;
            Render(out, t, [&](float u) {
                // A new value each time the phase wraps: noise "pitched" by its frequency.
                if (white || u < last) held = static_cast<float>(XorShift(state) >> 8) / 8388608.0f - 1.0f;
                last = u;
                return held;
            });
            break;
        }
    }
    return Sound(std::move(out));
}

Sound Sound::Silence(float seconds) {
    return Sound(std::vector<float>(static_cast<size_t>(std::max(0L, std::lround(seconds * kFrequency)))));
}

Sound& Sound::Mix(const Sound& other, float atSeconds, float gain) {
    size_t at = static_cast<size_t>(std::max(0L, std::lround(atSeconds * kFrequency)));
    // Growing first fills with zeros, so a gap between this sound's end and the start of the other
    // is silent.
    if (samples_.size() < at + other.samples_.size()) samples_.resize(at + other.samples_.size());
    for (size_t i = 0; i < other.samples_.size(); ++i) samples_[at + i] += other.samples_[i] * gain;
    return *this;
}

Sound& Sound::Then(const Sound& other) {
    samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
    return *this;
}

Sound& Sound::Gain(float gain) {
    for (float& s : samples_) s *= gain;
    return *this;
}

Sound& Sound::LowPass(float cutoffHz) {
    if (cutoffHz <= 0) return *this;
    // The share of the distance to the input covered each sample: about 0.13 for a 1000 Hz cutoff.
    // A lower cutoff gives a smaller share and a duller sound.
    float a = 1.0f - std::exp(-2.0f * kPi * cutoffHz / kFrequency);
    float y = 0;
    for (float& s : samples_) {
        y += a * (s - y);
        s = y;
    }
    return *this;
}

AudioClipRef Sound::ToClip(std::string name) const {
    // Clips a copy, so this sound keeps its full levels and can still be mixed or turned down
    // afterwards.
    std::vector<float> clipped(samples_);
    for (float& s : clipped) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::Make(std::move(name), std::move(clipped));
}

}  // namespace engine
